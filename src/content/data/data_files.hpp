#pragma once
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace content {

// The text of data/<path> (e.g. "waves/Level01.json"), built into the game; nothing for a path
// that is not there.
std::optional<std::string_view> dataFile(std::string_view path);
// Every embedded path, sorted.
std::vector<std::string_view> dataFileNames();

namespace detail {
struct EmbeddedFile {
    const char* path;
    const unsigned char* bytes;
    std::size_t size;
};
extern const EmbeddedFile embeddedFiles[];
extern const std::size_t embeddedFileCount;
} // namespace detail

} // namespace content
