// The strict reader of the designer's files: every fault is one line with the file and the key
// path, and the reader's default stands in.
#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/data/json_reader.hpp"

namespace {

using eng::data::Document;
using eng::data::Object;
using eng::data::Problems;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(JsonReader, CleanFileReadsEveryKindOfValueWithoutAFault) {
    // The problems outlive the inner block on purpose: the document and its objects are finished
    // there, so faults told at their end are in the list when it is checked.
    Problems p;
    {
        Document doc(R"({"n": 2.5, "w": 7, "f": true, "t": "hi", "v": [1, 2, 3],
                         "c": [0.5, 1, 0], "o": {"x": 1}, "l": [1, 2]})",
                     "data/x.json", p);
        Object root = doc.root();
        // The arguments are the default, the lowest and the highest value allowed. The defaults
        // here differ from the file's values, so a silent fallback would show.
        EXPECT_EQ(root["n"].number(0, 0, 10), 2.5f);
        EXPECT_EQ(root["w"].whole(0, 0, 10), 7);
        EXPECT_TRUE(root["f"].flag(false));
        EXPECT_EQ(root["t"].text(""), "hi");
        const eng::Vec3 v = root["v"].vec3({});
        EXPECT_EQ(v.z, 3.0f);
        // The file gives three parts, and the missing alpha counts as 1.
        EXPECT_EQ(root["c"].color({}).a, 1.0f);
        std::optional<Object> o = root["o"].object();
        ASSERT_TRUE(o);
        EXPECT_EQ((*o)["x"].whole(0, 0, 1), 1);
        EXPECT_EQ(root["l"].items(10).size(), 2u);
        // Missing values give the default quietly.
        EXPECT_EQ(root["absent"].whole(42, 0, 100), 42);
    }
    EXPECT_THAT(p.lines, IsEmpty());
}

TEST(JsonReader, UnknownKeysAreNamedWithTheirPathWhenTheObjectIsDone) {
    Problems p;
    {
        Document doc(R"({"levels": [{"name": "A", "nextLevl": "B"}], "extra": 1})",
                     "data/levels.json", p);
        Object root = doc.root();
        // Asking for a key is what makes it known, so "name" is read though its value is not used.
        // The row's object ends with each pass of the loop, before root does, which puts the
        // nested key's line ahead of "extra".
        for (const eng::data::Value& row : root["levels"].items(10)) {
            std::optional<Object> o = row.object();
            (*o)["name"].text("");
        }
    }
    EXPECT_THAT(p.lines, ElementsAre("data/levels.json: levels[0].nextLevl: unknown key, ignored",
                                     "data/levels.json: extra: unknown key, ignored"));
}

struct BadValue {
    const char* json;
    const char* fault;
};

class JsonReaderFault : public testing::TestWithParam<BadValue> {};

// Each bad value: one line naming file and key, and the default (5) is used.
TEST_P(JsonReaderFault, GivesOneLineAndTheDefault) {
    Problems p;
    // Starts at 0, so that the 5 expected below can come from nowhere but the reader's default.
    int read = 0;
    {
        Document doc(std::string(R"({"stones": )") + GetParam().json + "}", "data/e.json", p);
        read = doc.root()["stones"].whole(5, 0, 500);
    }
    EXPECT_EQ(read, 5);
    ASSERT_EQ(p.lines.size(), 1u) << testing::PrintToString(p.lines);
    EXPECT_THAT(p.lines[0], HasSubstr("data/e.json: stones: "));
    EXPECT_THAT(p.lines[0], HasSubstr(GetParam().fault));
}

// The two giant numbers are 2^64 - 1 and 2^63, past the signed 64-bit range. Squeezed into a
// signed type they would turn negative, so they have to be refused by their real size. A null is a
// fault too, unlike a key that is absent.
INSTANTIATE_TEST_SUITE_P(Values, JsonReaderFault,
                         testing::Values(BadValue{"\"three\"", "must be a whole number"},
                                         BadValue{"2.5", "must be a whole number"},
                                         BadValue{"-1", "outside 0 to 500"},
                                         BadValue{"1000000", "outside 0 to 500"},
                                         BadValue{"18446744073709551615", "outside 0 to 500"},
                                         BadValue{"9223372036854775808", "outside 0 to 500"},
                                         BadValue{"null", "must be a whole number"}));

TEST(JsonReader, NumbersOutOfRangeOrNotFiniteAndShapesThatDoNotFitFallBack) {
    Problems p;
    {
        // 5e38 is past the largest float: it must not become infinity.
        Document doc(R"({"huge": 5e38, "far": 2e6, "v": [1, 2], "vbig": [0, 1e9, 0],
                         "c": [2, 0, 0, 1, 1], "list": [1, 2, 3, 4]})",
                     "f.json", p);
        Object root = doc.root();
        // The upper limit is the largest float, about 3.4e38, so the value has to be compared
        // before it is narrowed.
        EXPECT_EQ(root["huge"].number(1.0f, 0.0f, std::numeric_limits<float>::max()), 1.0f);
        EXPECT_EQ(root["far"].number(1.0f, 0.0f, 1e6f), 1.0f);
        // Two numbers do not make a vector, and nothing is pieced together: x is the default 9,
        // not the 1 in the file.
        EXPECT_EQ(root["v"].vec3({9, 9, 9}).x, 9.0f);
        EXPECT_EQ(root["vbig"].vec3({9, 9, 9}).y, 9.0f);
        // Both the count of five and the first part of 2 are out of line, but one value still
        // gives one fault.
        EXPECT_EQ(root["c"].color({}).r, 1.0f);
        // A list that is too long is cut to its limit and reported, where the values above fall
        // back to their defaults.
        EXPECT_EQ(root["list"].items(3).size(), 3u);
    }
    // Six values, six faults, in the order they were read; the list comes last and so has index 5.
    ASSERT_EQ(p.lines.size(), 6u) << testing::PrintToString(p.lines);
    EXPECT_THAT(p.lines[5], HasSubstr("list: lists 4 items, more than the 3 allowed"));
}

TEST(JsonReader, ABrokenFileIsOneLineAndReadsAsEmpty) {
    // JSON has no infinity: a number too large for a double breaks the file.
    for (const char* text : {"{\"a\": 1,", "", "[1, 2]", "\"text\"", "{\"a\": 1e999}"}) {
        Problems p;
        {
            Document doc(text, "data/broken.json", p);
            EXPECT_FALSE(doc.ok());
            // The root can still be asked after a failure. The first text has a readable "a" of 1
            // before it breaks off, yet the default 3 comes back: nothing is kept from a broken
            // file, and the read adds no second line.
            EXPECT_EQ(doc.root()["a"].whole(3, 0, 9), 3);
        }
        ASSERT_EQ(p.lines.size(), 1u) << text;
        EXPECT_THAT(p.lines[0], HasSubstr("data/broken.json: "));
    }
    EXPECT_THAT(eng::data::parseError("{\"a\": 1,"), HasSubstr("line 1"));
    // An empty string means the text parsed.
    EXPECT_EQ(eng::data::parseError("{}"), "");
}

// Faults that differ only in where they stand in a list are one cause, told once with a count;
// other lines stay as they are, in order.
TEST(JsonReader, FaultsAreToldOncePerCause) {
    // The first line of a cause keeps its place and wording. Entries 12, 40 and 41 become one line
    // with 2 more. For "Ghost" the count is 1, from events[17]; the exact repeat of events[3] is
    // dropped without being counted.
    const std::vector<std::string> told = eng::data::onePerCause({
        "w.json: events[3].enemy: \"Ghost\" is no enemy",
        "w.json, entry 12: spawnPointIndex 9 is no spawn point",
        "w.json: events[17].enemy: \"Ghost\" is no enemy",
        "w.json: events[2].bar: 99 is past the section",
        "w.json, entry 40: spawnPointIndex 9 is no spawn point",
        "w.json: events[3].enemy: \"Ghost\" is no enemy",
        "w.json, entry 41: spawnPointIndex 9 is no spawn point",
    });
    EXPECT_EQ(told,
              (std::vector<std::string>{
                  "w.json: events[3].enemy: \"Ghost\" is no enemy (and 1 more like it)",
                  "w.json, entry 12: spawnPointIndex 9 is no spawn point (and 2 more like it)",
                  "w.json: events[2].bar: 99 is past the section"}));
}

} // namespace
