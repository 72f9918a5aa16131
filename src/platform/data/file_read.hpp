#pragma once
#include <cstddef>
#include <string>

// Reading a file that anyone may have replaced: a folder, a pipe, a device or a file far too big
// in its place is turned down before a byte is read, so a read never hangs, never fills memory
// and never throws.
namespace eng::data {

enum class FileFault { None, Missing, Unreadable, NotAFile, TooLarge };

struct FileBytes {
    std::string bytes;
    FileFault fault = FileFault::Missing;
    bool ok() const { return fault == FileFault::None; }
};

// The whole of `path` when it is a regular file of at most `limit` bytes.
FileBytes readFile(const std::string& path, std::size_t limit);

// "is missing", "cannot be read", "is not a file", "is larger than the 16 MB a data file may be".
std::string faultText(FileFault fault, std::size_t limit, const char* kind = "file");

// "16 MB", "900 kB", "12 bytes".
std::string sizeText(std::size_t bytes);

} // namespace eng::data
