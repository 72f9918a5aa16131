#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::data {
struct Problems;
} // namespace eng::data

// The designer's files of data/: the copy built into the game, or a folder given with
// `ruvu --data DIR`, so a designer can edit them without rebuilding.
namespace content {

// Reads data from `folder` from now on; an empty path goes back to the built-in copy.
void useDataFolder(std::string folder);
// The folder in use, empty for the built-in copy.
const std::string& dataFolder();

// The text of <data>/<path> (e.g. "waves/Level01.json"); nothing for a path that is not there.
std::optional<std::string> dataFile(std::string_view path);
// Why dataFile() gave nothing: "is missing", "cannot be read", "is not a file" or "is larger
// than the 16 MB a data file may be".
std::string dataFileFault(std::string_view path);
// For the readers of the designer's files: the folder's copy when it is there and is JSON;
// otherwise, when the game has a built-in copy, one line in `problems` saying why, and that copy.
// Nothing when neither is there.
std::optional<std::string> dataFileOrBuiltIn(std::string_view path,
                                             std::vector<std::string>& problems);
// The copy of <path> built into the game, whatever folder is in use.
std::optional<std::string> builtInDataFile(std::string_view path);
// Every path there, sorted.
std::vector<std::string> dataFileNames();
// How messages name the file: "data/levels.json", or the folder's path.
std::string dataFileLabel(std::string_view path);
// dataFileOrBuiltIn(path), or nothing with the line "<label> <fault>: <consequence>" (e.g.
// "is missing: ...") in `problems`.
std::optional<std::string> requiredDataFile(std::string_view path, std::string_view consequence,
                                            eng::data::Problems& problems);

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
