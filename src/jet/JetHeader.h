#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korvel::jet {

// What the first page of a Jet or ACE database says about the file, read without the library:
// the parent decides from it before a reader ever starts, and the reader checks it again.
struct JetHeader
{
    bool isJet = false;
    std::size_t pageSize = 0; // 2048 for Jet 3 (Access 97), 4096 from Jet 4 on
};

// The first bytes a file needs for the decision.
inline constexpr std::size_t kJetHeaderBytes = 0x15;

inline JetHeader readJetHeader(const unsigned char* data, std::size_t size)
{
    JetHeader h;
    if (size < kJetHeaderBytes)
        return h;
    static constexpr char jet[] = "Standard Jet DB";
    static constexpr char ace[] = "Standard ACE DB";
    const void* name = data + 4;
    if (std::memcmp(name, jet, sizeof jet - 1) != 0 && std::memcmp(name, ace, sizeof ace - 1) != 0)
        return h;
    h.isJet = true;
    h.pageSize = data[0x14] == 0 ? 2048 : 4096;
    return h;
}

// A whole number of pages, and at least the header page, the page after it and the page
// holding the definition of the table of all objects, without which nothing can be read.
inline bool jetSizeFits(const JetHeader& header, std::uint64_t fileSize)
{
    return header.isJet && fileSize % header.pageSize == 0 && fileSize >= 3 * header.pageSize;
}

} // namespace korvel::jet
