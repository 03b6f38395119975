// Reads a Jet database from memory with every table, column and value, as the reading program
// does with a file.
#include "jet/reader/JetReader.h"

#include <cstddef>
#include <cstdint>

namespace {

// Looks at every value, so that a value the library hands over wrongly is touched.
class Discard : public korvel::jet::TableSink
{
  public:
    bool tables(const std::vector<korvel::jet::TableInfo>&) override { return true; }
    bool beginTable(const korvel::jet::TableInfo&) override { return true; }
    bool row(const std::vector<korvel::jet::Value>& values) override
    {
        for (const korvel::jet::Value& v : values)
            for (const char c : v.bytes)
                m_sum += static_cast<unsigned char>(c);
        return true;
    }
    bool restartTable(const korvel::jet::TableInfo&) override { return true; }
    bool endTable(const korvel::jet::TableInfo&, std::uint64_t) override { return true; }

    unsigned m_sum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Discard sink;
    korvel::jet::readJetBuffer(data, size, sink);
    return 0;
}
