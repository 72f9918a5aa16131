/*
 * Finds the text of a data file by its relative path, either in the table of files embedded in the
 * program or in a folder on disk. One string, the folder in use, decides which: while it is empty,
 * reads, listings and labels come from the embedded table. With a folder set, dataFile() looks
 * there alone, and the fallback to the embedded copy is made one level up, in dataFileOrBuiltIn(),
 * on which requiredDataFile() builds. The folder must therefore be chosen before the first read
 * that should see it.
 */
#include "content/data/data_files.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/data/file_read.hpp"
#include "platform/data/json_reader.hpp"

#include "platform/data/json_reader.hpp"

namespace content {
namespace {

namespace fs = std::filesystem;

// No designer file comes near this; a bigger one is not a data file.
constexpr std::uintmax_t kLargestFile = 16u << 20;

// Made at the first call, so it is ready however early another file's start-up code asks for it.
std::string& folderInUse() {
    static std::string folder;
    return folder;
}

// A path that stays inside the data folder: relative, without "..".
bool insideFolder(std::string_view path) {
    const fs::path p(path);
    if (p.empty() || p.is_absolute() || p.has_root_name())
        return false;
    // Compares whole path parts: "waves/../a.json" is refused, while a name such as "a..b.json"
    // passes.
    return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

} // namespace

void useDataFolder(std::string folder) {
    folderInUse() = std::move(folder);
}

const std::string& dataFolder() {
    return folderInUse();
}

std::optional<std::string> dataFile(std::string_view path) {
    if (!insideFolder(path))
        return std::nullopt;
    if (folderInUse().empty()) {
        for (std::size_t i = 0; i < detail::embeddedFileCount; ++i) {
            const detail::EmbeddedFile& f = detail::embeddedFiles[i];
            if (path == f.path)
                return std::string(reinterpret_cast<const char*>(f.bytes), f.size);
        }
        return std::nullopt;
    }
    eng::data::FileBytes read =
        eng::data::readFile((fs::path(folderInUse()) / fs::path(path)).string(), kLargestFile);
    if (!read.ok())
        return std::nullopt;
    return std::move(read.bytes);
}

std::optional<std::string> builtInDataFile(std::string_view path) {
    for (std::size_t i = 0; i < detail::embeddedFileCount; ++i) {
        const detail::EmbeddedFile& f = detail::embeddedFiles[i];
        if (path == f.path)
            return std::string(reinterpret_cast<const char*>(f.bytes), f.size);
    }
    return std::nullopt;
}

std::optional<std::string> dataFileOrBuiltIn(std::string_view path,
                                             std::vector<std::string>& problems) {
    std::optional<std::string> text = dataFile(path);
    // The built-in copy has nothing to fall back on, so its text goes back unparsed and a missing
    // file adds no line here.
    if (folderInUse().empty())
        return text;
    std::string why;
    if (!text)
        why = dataFileFault(path);
    else if (const std::string error = eng::data::parseError(*text); !error.empty())
        why = "can't be read (" + error + ")";
    else
        return text;
    std::optional<std::string> builtIn = builtInDataFile(path);
    // Without a built-in copy the caller says what is lost, in its own words.
    if (builtIn)
        problems.push_back(dataFileLabel(path) + " " + why + "; the game's built-in copy is used");
    return builtIn;
}

// dataFile() drops the reason for a failure, so this reads the file a second time to learn it. A
// path that leaves the folder counts as missing.
std::string dataFileFault(std::string_view path) {
    if (!insideFolder(path) || folderInUse().empty())
        return dataFile(path) ? "was read" : "is missing";
    const eng::data::FileBytes read =
        eng::data::readFile((fs::path(folderInUse()) / fs::path(path)).string(), kLargestFile);
    return eng::data::faultText(read.fault, kLargestFile, "data file");
}

std::vector<std::string> dataFileNames() {
    std::vector<std::string> out;
    if (folderInUse().empty()) {
        // An entry with an empty path names no file and is left out.
        for (std::size_t i = 0; i < detail::embeddedFileCount; ++i)
            if (detail::embeddedFiles[i].path[0] != '\0')
                out.emplace_back(detail::embeddedFiles[i].path);
    } else {
        std::error_code ec;
        const fs::path root(folderInUse());
        // The error code keeps the walk from throwing: a folder that can't be opened gives an
        // empty list. Names get forward slashes, as in "waves/Level01.json", on every platform.
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec))
                out.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    // A directory walk has no set order, so sorting keeps the list the same between runs.
    std::sort(out.begin(), out.end());
    return out;
}

std::string dataFileLabel(std::string_view path) {
    if (folderInUse().empty())
        return "data/" + std::string(path);
    return (fs::path(folderInUse()) / fs::path(path)).generic_string();
}

// A call adds at most one line: either the fallback has reported itself, or nothing was found and
// the line is added here.
std::optional<std::string> requiredDataFile(std::string_view path, std::string_view consequence,
                                            eng::data::Problems& problems) {
    std::optional<std::string> text = dataFileOrBuiltIn(path, problems.lines);
    if (!text)
        problems.lines.push_back(dataFileLabel(path) + " " + dataFileFault(path) + ": " +
                                 std::string(consequence));
    return text;
}

} // namespace content
