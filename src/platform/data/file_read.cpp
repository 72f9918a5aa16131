/*
 * Opens a path, judges what the open descriptor refers to, and only then reads it into a string,
 * reporting a failure as a FileFault. The checks and the read share that one descriptor, so they
 * concern the same file even if the path is replaced in between. The text helpers turn a fault and
 * its limit into words that fit after a file's name.
 */
#include "platform/data/file_read.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng::data {

FileBytes readFile(const std::string& path, std::size_t limit) {
    FileBytes out;
    // Not blocking: opening a pipe nobody writes to would wait for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        out.fault =
            errno == ENOENT || errno == ENOTDIR ? FileFault::Missing : FileFault::Unreadable;
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.fault = FileFault::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        out.fault = FileFault::NotAFile;
    } else if (static_cast<unsigned long long>(st.st_size) > limit) {
        out.fault = FileFault::TooLarge;
    } else {
        out.fault = FileFault::None;
        // The string takes the reported size at once so that read can write straight into it; got
        // counts the bytes filled so far.
        out.bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        // One byte past the size it had tells a file that grows while it is read.
        char extra = 0;
        while (true) {
            // For a 10 byte file the first read may fill all 10, and the next asks for one byte
            // into extra: zero means the end, while a byte means growth and gives TooLarge even
            // below the limit.
            char* at = got < out.bytes.size() ? out.bytes.data() + got : &extra;
            const std::size_t want = got < out.bytes.size() ? out.bytes.size() - got : 1;
            const ssize_t n = ::read(fd, at, want);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                out.fault = FileFault::Unreadable;
                break;
            }
            if (n == 0)
                break;
            if (at == &extra) {
                out.fault = FileFault::TooLarge;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        // A file that shrank meanwhile leaves got below the size, so the unfilled tail is cut off;
        // after a fault no partial content is handed out.
        if (out.ok())
            out.bytes.resize(got);
        else
            out.bytes.clear();
    }
    ::close(fd);
    return out;
}

std::string sizeText(std::size_t bytes) {
    // Only exact multiples are shown in MB: 16777216 gives "16 MB" but 1572864 gives "1536 kB".
    // The kB figure rounds down.
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024)
        return std::to_string(bytes / 1024) + " kB";
    return std::to_string(bytes) + " bytes";
}

std::string faultText(FileFault fault, std::size_t limit, const char* kind) {
    switch (fault) {
    case FileFault::None:
        return "was read";
    case FileFault::Missing:
        return "is missing";
    case FileFault::Unreadable:
        return "cannot be read";
    case FileFault::NotAFile:
        return "is not a file";
    case FileFault::TooLarge:
        return "is larger than the " + sizeText(limit) + " a " + kind + " may be";
    }
    return "cannot be read";
}

} // namespace eng::data
