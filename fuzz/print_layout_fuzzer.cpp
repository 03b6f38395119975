// Lays out random print tables through random profiles: widths from 0 to far past the page,
// font sizes from 0 to huge, any line limit, cell texts with and without blanks. The layout
// must end, and with no more pages than the text could fill.
#include "print/ListLayout.h"
#include "print/PrintFields.h"
#include "print/PrintProfile.h"

#include <QGuiApplication>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace korvel::print;

namespace {

QString text(FuzzedDataProvider& in, size_t most)
{
    // blanks often, so that lines break at them as well as inside words
    static const char alphabet[] = "  aW.(iM)\xe4-_ ";
    const std::string raw = in.ConsumeRandomLengthString(most);
    QString s;
    s.reserve(qsizetype(raw.size()));
    for (unsigned char c : raw)
        s +=
            c < 0x20 ? QChar(QLatin1Char(alphabet[c % (sizeof alphabet - 1)])) : QChar(char16_t(c));
    return s;
}

int number(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return 0;
    case 1:
        return in.ConsumeIntegralInRange(1, 60);
    case 2:
        return in.ConsumeIntegralInRange(60, 5000);
    default:
        return in.ConsumeIntegral<int>();
    }
}

} // namespace

// Font lookups fill fontconfig's caches, which are never given back; they are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app(new QGuiApplication(*argc, *argv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    PrintProfile profile;
    profile.orientation = in.ConsumeIntegralInRange(0, 1);
    profile.markLent = in.ConsumeBool();
    profile.markColour = in.ConsumeIntegral<quint32>();
    const int fields = in.ConsumeIntegralInRange(0, 6);
    const QStringList& captions = PrintFields::captions();
    for (int f = 0; f < fields; ++f) {
        ProfileField field;
        field.caption = captions[in.ConsumeIntegralInRange<qsizetype>(0, captions.size() - 1)];
        field.width = QString::number(number(in));
        ProfileFont font;
        font.name = in.ConsumeBool() ? QStringLiteral("Arial") : QStringLiteral("Courier");
        font.size = number(in);
        font.style = ProfileFont::Style(in.ConsumeIntegralInRange(0, 3));
        field.font = font.text();
        field.lines = QString::number(number(in));
        field.fontColour = QString::number(in.ConsumeIntegral<quint32>());
        field.background = QString::number(in.ConsumeIntegral<quint32>());
        profile.fields << field;
    }

    PrintTable table = createprintlist(profile);
    const int rows = in.ConsumeIntegralInRange(0, 12);
    qsizetype characters = 0;
    for (int r = 0; r < rows; ++r) {
        PrintTable::Row row;
        row.key = r;
        for (int f = 0; f < fields; ++f) {
            row.cells << text(in, 600);
            characters += row.cells.last().size();
        }
        row.lent = in.ConsumeBool() ? QStringLiteral("jA") : QString();
        table.rows << row;
    }

    const RecordedPages pages = layOutTable(table, profile);
    // Every page after the first takes at least one character or one row.
    if (pages.pages().isEmpty() || pages.pages().size() > 2 + rows + characters)
        __builtin_trap();
    return 0;
}
