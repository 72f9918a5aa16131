// Reading wave files: fields by name, and every kind of broken file or entry.
#include <gmock/gmock.h>

#include "enemies/wave_file.hpp"
#include "level_fixture.hpp"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Hands wave file text straight to readWaveFile, with no level running, and looks at the two
// things it returns: the list of usable entries and the problems found. What a level would know,
// its enemy templates and its number of spawn points, comes in through a check, which this
// function fills with two known names and three points. A test that doesn't depend on those leaves
// the check out. Faults in the file as a whole leave an empty list, faults in an entry drop that
// entry, and lesser oddities are reported while the entry is kept.
WaveFileCheck twoKindsThreePoints() {
    WaveFileCheck check;
    check.templateExists = [](std::string_view n) { return n == "Drone" || n == "Bare"; };
    check.spawnPointCount = 3;
    return check;
}

TEST(WaveFile, FillsEntriesByFieldNameInFileOrder) {
    const WaveFileReading r = readWaveFile(R"({"wave": [
        {"isHardEnemy": true, "timeOfSpawn": 12, "spawnPointIndex": 2, "enemyToSpawn": "Bare",
         "isBoss": true, "isNormalEnemy": false, "isInsaneEnemy": true},
        {"enemyToSpawn": "Drone", "spawnPointIndex": 0, "timeOfSpawn": 0.25}]})",
                                           "w.json", twoKindsThreePoints());
    EXPECT_THAT(r.problems, IsEmpty());
    ASSERT_EQ(r.list.wave.size(), 2u);
    const Wave& a = r.list.wave[0];
    EXPECT_EQ(a.enemyToSpawn, "Bare");
    EXPECT_EQ(a.spawnPointIndex, 2);
    // Written as the whole number 12 in the file, which is accepted for a time just like 0.25
    // below.
    EXPECT_EQ(a.timeOfSpawn, 12.0f);
    EXPECT_TRUE(a.isBoss && a.isHardEnemy && a.isInsaneEnemy && !a.isNormalEnemy);
    // Marks left out are marks not set.
    const Wave& b = r.list.wave[1];
    EXPECT_EQ(b.timeOfSpawn, 0.25f);
    EXPECT_FALSE(b.isBoss || b.isNormalEnemy || b.isHardEnemy || b.isInsaneEnemy);
}

// A list that is there but empty is a valid file, unlike one whose "wave" is missing or is not a
// list.
TEST(WaveFile, EmptyListIsNoProblem) {
    const WaveFileReading r = readWaveFile(R"({"wave": []})", "w.json");
    EXPECT_THAT(r.problems, IsEmpty());
    EXPECT_THAT(r.list.wave, IsEmpty());
}

// A file with one fault: the message it gives, and how many entries are still usable.
struct Fault {
    const char* name;
    std::string text;
    const char* message;
    // Of three entries, 2 are left when the broken one is dropped and 3 when it only earns a note;
    // 0 means that the file as a whole was refused.
    std::size_t kept;
};

class WaveFileFaults : public testing::TestWithParam<Fault> {};

TEST_P(WaveFileFaults, EachFaultIsOneMessageWithFileEntryAndWhat) {
    const Fault& f = GetParam();
    const WaveFileReading r = readWaveFile(f.text, "waves/Level09.json", twoKindsThreePoints());
    // Prints all the messages on failure, since a second, unexpected one is the likely thing to
    // look for. It also guards the index 0 below.
    ASSERT_EQ(r.problems.size(), 1u) << testing::PrintToString(r.problems);
    EXPECT_THAT(r.problems[0], HasSubstr("Wave file waves/Level09.json"));
    EXPECT_THAT(r.problems[0], HasSubstr(f.message));
    EXPECT_EQ(r.list.wave.size(), f.kept);
}

const std::string ok = entry("Drone", 1, 1.0);

// Puts the broken entry in the middle, so that it is entry 1 and a good one follows it. The times
// 1.0 and 9.0 leave room for a 2 between them, which keeps the order of times from adding a second
// message.
std::string withSecond(const std::string& broken) {
    return waveFile({ok, broken, entry("Drone", 0, 9.0)});
}

// HugeIndex is 2 to the power of 32, which would turn into the valid index 0 if it were cut to 32
// bits before the range check; the message must show the full number. FractionalIndex reads "not
// number" because 1.5 has the JSON type number and merely isn't whole. MarkAsNumber shows that 1
// is not taken for true. TimeGoesBack has 0.5 after 1.0, which is reported but keeps the entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaveFileFaults,
    testing::Values(
        Fault{"Truncated", R"({"wave": [{"enemyToSpawn": "Dro)",
              "can't be read: parse error at line 1", 0},
        Fault{"Empty", "", "can't be read", 0},
        Fault{"NotAnObject", "[1, 2]", "has no \"wave\" list", 0},
        Fault{"WaveNotAList", R"({"wave": {"enemyToSpawn": "Drone"}})", "has no \"wave\" list", 0},
        Fault{"EntryNotAnObject", withSecond("7"), "entry 1: is number, not an object", 2},
        Fault{"MissingName",
              withSecond(R"({"spawnPointIndex": 0, "timeOfSpawn": 2, "isNormalEnemy": true})"),
              "entry 1: enemyToSpawn is missing; the entry is left out.", 2},
        Fault{"NameNotText",
              withSecond(R"({"enemyToSpawn": 4, "spawnPointIndex": 0, "timeOfSpawn": 2})"),
              "entry 1: enemyToSpawn must be a text, not number", 2},
        Fault{"TimeAsText", withSecond(R"({"enemyToSpawn": "Drone", "spawnPointIndex": 0,
                             "timeOfSpawn": "2"})"),
              "entry 1: timeOfSpawn must be a number, not string", 2},
        Fault{"FractionalIndex", withSecond(R"({"enemyToSpawn": "Drone", "spawnPointIndex": 1.5,
                             "timeOfSpawn": 2})"),
              "entry 1: spawnPointIndex must be a whole number, not number", 2},
        Fault{"NegativeIndex", withSecond(entry("Drone", -1, 2.0)),
              "entry 1: spawnPointIndex -1 is outside the 3 spawn points (0 to 2)", 2},
        Fault{"HugeIndex", withSecond(R"({"enemyToSpawn": "Drone", "spawnPointIndex": 4294967296,
                             "timeOfSpawn": 2})"),
              "entry 1: spawnPointIndex 4294967296 is outside", 2},
        Fault{"UnknownTemplate", withSecond(entry("Dragon", 0, 2.0)),
              "entry 1: enemyToSpawn \"Dragon\" names no enemy template", 2},
        Fault{"MarkAsNumber",
              withSecond(R"({"enemyToSpawn": "Drone", "spawnPointIndex": 0, "timeOfSpawn": 2,
                             "isHardEnemy": 1})"),
              "entry 1: isHardEnemy must be true or false, not number", 2},
        // Notes that keep the entry.
        Fault{"MisspeltField",
              withSecond(R"({"enemyToSpawn": "Drone", "spawnPointIndex": 0, "timeOfSpawn": 2,
                             "isHardEnmy": true})"),
              "entry 1: unknown field \"isHardEnmy\" is ignored.", 3},
        Fault{"TimeGoesBack", withSecond(entry("Drone", 0, 0.5)),
              "entry 1: timeOfSpawn 0.5 is earlier than the entry before it", 3}),
    [](const testing::TestParamInfo<Fault>& p) { return std::string(p.param.name); });

TEST(WaveFile, SeveralFaultsOfOneEntryShareOneMessage) {
    const WaveFileReading r =
        readWaveFile(waveFile({R"({"enemyToSpawn": "Dragon", "spawnPointIndex": 5})"}), "w.json",
                     twoKindsThreePoints());
    // The faults are joined in the order name, index, time, whatever is wrong with each, and the
    // closing words about the dropped entry come once.
    EXPECT_THAT(r.problems,
                ElementsAre("Wave file w.json, entry 0: enemyToSpawn \"Dragon\" names no enemy "
                            "template, spawnPointIndex 5 is outside the 3 spawn points (0 to 2), "
                            "timeOfSpawn is missing; the entry is left out."));
}

TEST(WaveFile, TimesStartOverAfterABossEntry) {
    // The boss music restarts the clock, so a smaller time after it is no mistake.
    const WaveFileReading r =
        readWaveFile(waveFile({entry("Drone", 0, 90.0, "NB"), entry("Drone", 1, 2.0)}), "w.json");
    // A time of 2.0 after 90.0 would give the note about an earlier time if the first entry had no
    // B mark.
    EXPECT_THAT(r.problems, IsEmpty());
    // No check is passed here, so neither the name Drone nor the spawn indexes are held against a
    // level, and both entries stay.
    EXPECT_EQ(r.list.wave.size(), 2u);
}

} // namespace
