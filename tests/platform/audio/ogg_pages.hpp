#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Ogg pages of a file made in a test, to damage it on purpose: find the pages, change a field,
// seal a page again with its checksum.
namespace ogg_pages {

struct Page {
    std::size_t at = 0;     // offset of "OggS"
    std::size_t header = 0; // 27 + segment count
    std::size_t body = 0;
    std::size_t end() const { return at + header + body; }
};

inline std::vector<Page> pages(const std::vector<unsigned char>& file) {
    std::vector<Page> out;
    std::size_t at = 0;
    while (at + 27 <= file.size() && file[at] == 'O' && file[at + 3] == 'S') {
        Page p{at, 27u + file[at + 26], 0};
        for (std::size_t s = 0; s < file[at + 26]; ++s)
            p.body += file[at + 27 + s];
        if (p.end() > file.size())
            break;
        out.push_back(p);
        at = p.end();
    }
    return out;
}

inline void put32(std::vector<unsigned char>& file, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        file[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}

inline void put64(std::vector<unsigned char>& file, std::size_t at, std::uint64_t v) {
    put32(file, at, static_cast<std::uint32_t>(v));
    put32(file, at + 4, static_cast<std::uint32_t>(v >> 32));
}

// Recomputes the page's checksum (the Ogg CRC-32: polynomial 0x04C11DB7, no reflection).
inline void seal(std::vector<unsigned char>& file, const Page& p) {
    put32(file, p.at + 22, 0);
    std::uint32_t crc = 0;
    for (std::size_t i = p.at; i < p.end(); ++i) {
        crc ^= static_cast<std::uint32_t>(file[i]) << 24;
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    put32(file, p.at + 22, crc);
}

// Offsets of the granule position and serial number in a page.
constexpr std::size_t kGranule = 6;
constexpr std::size_t kSerial = 14;

} // namespace ogg_pages
