/*
 * Covers how outside data is let in: which paths are read as files, how foreign bytes are written
 * to the log, and how deeply JSON may nest. The common thread is that bad input ends in a named
 * fault or a readable line, without hanging, flooding the log or exhausting the stack.
 */
#include "platform/data/file_read.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.hpp"
#include "platform/data/json_reader.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using eng::data::FileFault;

TEST(FileRead, OnlyRegularFilesOfASaneSizeAreRead) {
    ruvu_test::TempFolder dir("ruvu-read-");
    std::ofstream(dir.path() / "ok") << "bytes";
    // Twice the limit of 1000 bytes that the loop below passes to readFile.
    std::ofstream(dir.path() / "big") << std::string(2000, 'x');
    fs::create_directory(dir.path() / "folder");
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    std::ofstream(dir.path() / "locked") << "secret";
    fs::permissions(dir.path() / "locked", fs::perms::none);
    const bool root = ::geteuid() == 0; // root reads a file whatever its permissions
    struct Case {
        fs::path path;
        FileFault fault;
    };
    const Case cases[] = {
        {dir.path() / "ok", FileFault::None},
        {dir.path() / "missing", FileFault::Missing},
        {dir.path() / "folder" / "missing", FileFault::Missing},
        {dir.path() / "big", FileFault::TooLarge},
        {dir.path() / "folder", FileFault::NotAFile},
        {dir.path() / "pipe", FileFault::NotAFile}, // does not wait for a writer
        {"/dev/zero", FileFault::NotAFile},         // does not read for ever
        {dir.path() / "locked", root ? FileFault::None : FileFault::Unreadable},
    };
    for (const Case& c : cases) {
        const eng::data::FileBytes read = eng::data::readFile(c.path.string(), 1000);
        EXPECT_EQ(read.fault, c.fault) << c.path;
        // The readable files in the table all have content, so success and non-empty bytes must go
        // together; a fault must not hand back part of a file.
        EXPECT_EQ(read.ok(), !read.bytes.empty()) << c.path;
    }
    EXPECT_EQ(eng::data::readFile((dir.path() / "ok").string(), 1000).bytes, "bytes");
    // The limit is given in bytes, 16 << 20 = 16777216, and told in megabytes.
    EXPECT_EQ(eng::data::faultText(FileFault::TooLarge, 16u << 20, "data file"),
              "is larger than the 16 MB a data file may be");
    fs::permissions(dir.path() / "locked", fs::perms::owner_all);
}

TEST(LogText, OutsideBytesAreEscapedAndCut) {
    EXPECT_EQ(eng::log::escaped("05-14-2024/10:30:00"), "05-14-2024/10:30:00");
    // A raw line break would let the text pass for a log line of its own. The backslash is doubled
    // so that an escape can be told from the same characters in the input.
    EXPECT_EQ(eng::log::escaped("a\nwarning: b\x1b[2J\\"), "a\\nwarning: b\\x1b[2J\\\\");
    // The count is the full length before the cut, not the four characters kept.
    EXPECT_EQ(eng::log::escaped(std::string(200, 'q'), 4), "qqqq... (200 bytes)");
}

TEST(JsonNesting, DeepTextIsRefusedBeforeItIsParsed) {
    const std::string deep = std::string(55000, '[') + std::string(55000, ']');
    // Exactly 64 levels, the deepest nesting still accepted.
    const std::string fine = std::string(64, '[') + std::string(64, ']');
    EXPECT_TRUE(eng::data::nestedTooDeep(deep));
    EXPECT_FALSE(eng::data::nestedTooDeep(fine));
    // Brackets inside strings do not count, nor an escaped quote end the string.
    EXPECT_FALSE(eng::data::nestedTooDeep("{\"a\": \"" + deep + "\\\"" + deep + "\"}"));
    EXPECT_EQ(eng::data::parseError(deep), "nested deeper than 64 levels");
    eng::data::Problems problems;
    // The document makes the same check by itself and reports it as a single problem, instead of
    // handing the text to the parser.
    eng::data::Document doc("{\"a\": " + deep + "}", "deep.json", problems);
    EXPECT_FALSE(doc.ok());
    ASSERT_EQ(problems.lines.size(), 1u);
    EXPECT_NE(problems.lines[0].find("nested deeper than 64 levels"), std::string::npos);
}

} // namespace
