// Wave timelines: track layouts, formations placed on sections and bars, difficulty marks, the
// boss track, refused events, lists that can never end, and the closing entry in a real run.
#include <gmock/gmock.h>

#include "content/audio_assets.hpp"
#include "content/data/data_files.hpp"
#include "content/timeline/timeline.hpp"
#include "enemies/level_fixture.hpp"
#include "enemies/wave_file.hpp"

namespace {

using content::timeline::Compiled;
using content::timeline::Context;
using content::timeline::TrackLayout;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// 120 BPM, so a beat is 0.5 s and a bar 2 s: "a" is bars 0-3 (0-8 s), "b" bars 4-9 (8-20 s).
const char* const kSong = R"({"track": "Song", "bpm": 120, "beatsPerBar": 4, "barSeconds": 2,
    "length": 20, "sections": [
      {"name": "a", "start": 0, "end": 8, "firstBar": 0, "bars": 4},
      {"name": "b", "start": 8, "end": 20, "firstBar": 4, "bars": 6}]})";
// 60 BPM: a bar is 4 s, "x" is the whole 16 s loop.
const char* const kBossSong = R"({"track": "Fight", "bpm": 60, "beatsPerBar": 4,
    "barSeconds": 4, "length": 16, "sections": [
      {"name": "x", "start": 0, "end": 16, "firstBar": 0, "bars": 4}]})";
// The fan puts one enemy on each point, a beat apart, so at 120 BPM it spans one second. The pair
// gives no beats, so both its enemies come together.
const char* const kFormations = R"({"formations": {
    "fan": [{"point": 0, "beat": 0}, {"point": 1, "beat": 1}, {"point": 2, "beat": 2}],
    "pair": [{"point": 0}, {"point": 2}]}})";

// Returns a value, so it can't use a fatal ASSERT. A layout that fails to read is reported and
// replaced by an empty one, which lets the fixture's members still be built.
TrackLayout layout(const char* text) {
    eng::data::Problems problems;
    auto t = content::timeline::readTrackLayout(text, "song.sections.json", problems);
    EXPECT_THAT(problems.lines, IsEmpty());
    return t.value_or(TrackLayout{});
}

class Timeline : public testing::Test {
protected:
    // Takes the bare events, comma-separated, and wraps them in a document. Messages count events
    // from 0 in the order written here.
    Compiled compile(const std::string& events) {
        return content::timeline::compile(R"({"events": [)" + events + "]}", "t.json", context);
    }

    // The context points at these two layouts instead of holding them, so they come first and have
    // to live as long as it does.
    TrackLayout song = layout(kSong);
    TrackLayout fight = layout(kBossSong);
    // Three spawn points means indices 0 to 2, and Drone and Bare are the only enemies that exist.
    // A test may change the context before it calls compile.
    Context context{.levelTrack = &song,
                    .bossTrack = &fight,
                    .enemyExists = [](std::string_view n) { return n == "Drone" || n == "Bare"; },
                    .spawnPointCount = 3,
                    .formationsText = kFormations};
};

// The entries but the closing one, as "Enemy@point@time:marks".
std::vector<std::string> shown(const WaveList& list) {
    std::vector<std::string> out;
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number on an empty
    // list.
    for (std::size_t i = 0; i + 1 < list.wave.size(); ++i) {
        const Wave& w = list.wave[i];
        // The letters follow the entry's flags: an enemy for Normal that is also the boss gives
        // "NB", and one with no flags gives nothing after the colon.
        std::string marks = std::string(w.isNormalEnemy ? "N" : "") + (w.isHardEnemy ? "H" : "") +
                            (w.isInsaneEnemy ? "I" : "") + (w.isBoss ? "B" : "");
        char time[32];
        // %g drops trailing zeros, so 2 seconds prints as "2" and two and a half as "2.5", as the
        // expected strings are written.
        std::snprintf(time, sizeof time, "%g", static_cast<double>(w.timeOfSpawn));
        out.push_back(w.enemyToSpawn + "@" + std::to_string(w.spawnPointIndex) + "@" + time + ":" +
                      marks);
    }
    return out;
}

TEST(TrackLayouts, TheSynthesisersSectionsReadCleanly) {
    for (const char* track : {"Level01", "Boss"}) {
        const std::optional<std::string> text = content::trackLayoutText(track);
        ASSERT_TRUE(text) << track;
        eng::data::Problems problems;
        const auto t = content::timeline::readTrackLayout(*text, track, problems);
        EXPECT_THAT(problems.lines, IsEmpty());
        ASSERT_TRUE(t) << track;
        EXPECT_EQ(t->track, track);
        EXPECT_GT(t->bpm, 0);
        // The last section has to end where the track does, or the closing stretch of music could
        // hold no event.
        EXPECT_NEAR(t->sections.back().end, t->length, 1e-6) << track;
    }
    EXPECT_FALSE(content::trackLayoutText("NoSuchTrack"));
}

TEST(TrackLayouts, AnUnusableLayoutGivesNothingAndSaysWhy) {
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"not json", "can't be read"},
        {R"({"length": 20, "sections": [{"name": "a", "end": 8, "bars": 4}]})", "\"bpm\""},
        {R"({"bpm": 120, "length": 0, "sections": [{"name": "a", "end": 8, "bars": 4}]})",
         "length: must be above 0"},
        {R"({"bpm": 120, "length": 20, "sections": [{"name": "a", "end": 8, "bars": 0}]})",
         "holds no bar"},
    };
    for (const auto& [text, says] : cases) {
        eng::data::Problems problems;
        EXPECT_FALSE(content::timeline::readTrackLayout(text, "x.sections.json", problems)) << text;
        // Fatal because the first line is read next. That line must name the file, while the
        // reason may stand on any line, since one bad layout can raise several.
        ASSERT_FALSE(problems.lines.empty()) << text;
        EXPECT_THAT(problems.lines[0], HasSubstr("x.sections.json")) << text;
        EXPECT_THAT(problems.lines, testing::Contains(HasSubstr(says))) << text;
    }
}

TEST(Formations, TheDesignersSetReadsCleanlyAndSingleIsAlwaysThere) {
    const std::optional<std::string> text = content::dataFile("formations.json");
    ASSERT_TRUE(text);
    eng::data::Problems problems;
    const auto shipped = content::timeline::readFormations(*text, "formations.json", problems);
    EXPECT_THAT(problems.lines, IsEmpty());
    std::vector<std::string> names;
    for (const auto& f : shipped)
        names.push_back(f.name);
    // A superset, so designers can add formations without touching this test.
    EXPECT_THAT(names, testing::IsSupersetOf({"single", "pair", "column", "sweep"}));

    // An empty text is not a problem: it leaves just the built-in single formation.
    const auto none = content::timeline::readFormations("", "formations.json", problems);
    ASSERT_THAT(none, SizeIs(1));
    EXPECT_EQ(none[0].name, "single");
    content::timeline::readFormations(R"({"formations": {"empty": []}})", "f.json", problems);
    // The same problems list has gone through all three reads, so a single line here also proves
    // that the empty text added none.
    EXPECT_THAT(problems.lines, testing::ElementsAre(HasSubstr("f.json: formations.empty")));
}

// The fan starts at bar 1, 2 s, and steps by half a second. Mirrored from point 2, its offsets are
// subtracted, giving points 2, 1, 0 from 8 s. The pair lands at 8 + 2 * 2 + 1.5 * 0.5 = 12.75 s,
// and its repeat 3 beats, or 1.5 s, later at 14.25 s.
TEST_F(Timeline, FormationsSpreadOverSpawnPointsAndBeatsMirroredAndRepeated) {
    const Compiled c = compile(R"(
        {"section": "a", "bar": 1, "formation": "fan", "enemy": "Drone"},
        {"section": "b", "bar": 0, "formation": "fan", "enemy": "Drone", "from": 2, "mirror": true},
        {"section": "b", "bar": 2, "beat": 1.5, "formation": "pair", "enemy": "Bare",
         "repeat": 2, "every": 3})");
    EXPECT_THAT(c.errors, IsEmpty());
    EXPECT_THAT(shown(c.waves),
                testing::ElementsAre("Drone@0@2:N", "Drone@1@2.5:N", "Drone@2@3:N", "Drone@2@8:N",
                                     "Drone@1@8.5:N", "Drone@0@9:N", "Bare@0@12.75:N",
                                     "Bare@2@12.75:N", "Bare@0@14.25:N", "Bare@2@14.25:N"));
}

// Bar 3, beat 3 of "a" is 6 + 1.5 = 7.5 s for two events, and they keep the order they were
// written in. The first event written lands at 8 s and so comes out last. Leaving out bar and beat
// means the section's start.
TEST_F(Timeline, EntriesComeOutByTimeKeepingTheTimelinesOrderWithinATime) {
    const Compiled c = compile(R"(
        {"section": "b", "enemy": "Drone"},
        {"section": "a", "bar": 3, "beat": 3, "enemy": "Bare", "from": 1, "difficulty": "Hard"},
        {"section": "a", "bar": 3, "beat": 3, "enemy": "Drone", "from": 2},
        {"section": "a", "enemy": "Drone"})");
    EXPECT_THAT(c.errors, IsEmpty());
    EXPECT_THAT(shown(c.waves), testing::ElementsAre("Drone@0@0:N", "Bare@1@7.5:H", "Drone@2@7.5:N",
                                                     "Drone@0@8:N"));
}

// The boss enters at 8 + 2 = 10 s of Song. The pair after it is timed on Fight, where a bar is 4 s
// and a beat 1 s: 2 * 4 + 1 = 9 s. So times start afresh at the boss entry, and 9 after 10 is the
// right order; sorting the whole list by time would break it.
TEST_F(Timeline, EventsAfterTheBossEntryPlaceOnTheBossTrack) {
    const Compiled c = compile(R"(
        {"section": "a", "enemy": "Drone"},
        {"section": "b", "bar": 1, "enemy": "Bare", "from": 1, "boss": true},
        {"section": "x", "bar": 2, "beat": 1, "enemy": "Drone", "formation": "pair"})");
    EXPECT_THAT(c.errors, IsEmpty());
    EXPECT_THAT(shown(c.waves),
                testing::ElementsAre("Drone@0@0:N", "Bare@1@10:NB", "Drone@0@9:N", "Drone@2@9:N"));
    // A boss entry that ends the list is closed at the start of the boss music.
    const Compiled last = compile(R"({"section": "b", "enemy": "Bare", "boss": true})");
    // Two entries, the boss and the closing one. The closing time is on the boss clock, hence 0
    // and not the boss's own 8 s.
    ASSERT_THAT(last.waves.wave, SizeIs(2));
    EXPECT_EQ(last.waves.wave[1].timeOfSpawn, 0.0f);
}

TEST_F(Timeline, TheListClosesWithAnEntryThatSpawnsNothingAndTheTextReadsBackTheSame) {
    const Compiled c = compile(R"(
        {"section": "a", "enemy": "Drone", "from": 2, "difficulty": "Hard"},
        {"section": "b", "bar": 5, "beat": 3.5, "enemy": "Bare", "from": 1})");
    ASSERT_THAT(c.waves.wave, SizeIs(3));
    // The closing entry copies the last enemy's name and time, 8 + 5 * 2 + 3.5 * 0.5 = 19.75 s,
    // but carries no difficulty, so it spawns on none. It keeps a real enemy name, which the wave
    // file reader below can check against the templates.
    const Wave& close = c.waves.wave.back();
    EXPECT_EQ(close.enemyToSpawn, "Bare");
    EXPECT_EQ(close.timeOfSpawn, 19.75f);
    EXPECT_FALSE(close.isNormalEnemy || close.isHardEnemy || close.isInsaneEnemy || close.isBoss);

    WaveFileCheck check;
    check.templateExists = context.enemyExists;
    check.spawnPointCount = 3;
    // Reads the generated text with the same rules for names and spawn points that compile was
    // given, so the two have to agree on what is allowed.
    const WaveFileReading back = readWaveFile(c.waveFileText, "t.json", check);
    EXPECT_THAT(back.problems, IsEmpty());
    ASSERT_THAT(back.list.wave, SizeIs(c.waves.wave.size()));
    for (std::size_t i = 0; i < back.list.wave.size(); ++i) {
        const Wave &a = back.list.wave[i], &b = c.waves.wave[i];
        // Times are compared exactly, so the text must carry each one without rounding it away.
        EXPECT_TRUE(a.enemyToSpawn == b.enemyToSpawn && a.spawnPointIndex == b.spawnPointIndex &&
                    a.timeOfSpawn == b.timeOfSpawn && a.isBoss == b.isBoss &&
                    a.isNormalEnemy == b.isNormalEnemy && a.isHardEnemy == b.isHardEnemy &&
                    a.isInsaneEnemy == b.isInsaneEnemy)
            << i;
    }
}

// Each bad event is left out with one line naming the file and the event; the good one stays.
struct Refused {
    const char* name;
    const char* event;
    const char* says;
};

// Uses WithParamInterface because Timeline already derives from testing::Test; TestWithParam would
// bring in a second one.
class RefusedEvents : public Timeline, public testing::WithParamInterface<Refused> {};

TEST_P(RefusedEvents, OneLineAndTheEventIsLeftOut) {
    // The good event goes first, so the refused one is events[1] in the message.
    const Compiled c =
        compile(std::string(R"({"section": "a", "enemy": "Drone"}, )") + GetParam().event);
    ASSERT_THAT(c.errors, SizeIs(1));
    EXPECT_THAT(c.errors[0], HasSubstr("t.json: events[1]: "));
    EXPECT_THAT(c.errors[0], HasSubstr(GetParam().says));
    EXPECT_THAT(shown(c.waves), testing::ElementsAre("Drone@0@0:N"));
}

// Mirrored from point 0, the fan goes to 0, -1, -2, and the message names the first point outside.
// Bar 5, beat 3 of "b" is 19.5 s, so the fan's second enemy falls at 20.0 s: a time equal to the
// track's length is already past the end. Either way the whole event goes, including the enemy
// that would have fitted, and only one line is written.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedEvents,
    testing::Values(
        Refused{"UnknownEnemy", R"({"section": "a", "enemy": "Dragon"})",
                "enemy \"Dragon\" names no enemy template"},
        Refused{"NoEnemy", R"({"section": "a"})", "names no enemy"},
        Refused{"SpawnPointPastTheLast", R"({"section": "a", "enemy": "Drone", "from": 3})",
                "spawn point 3, outside the 3 spawn points (0 to 2)"},
        Refused{"FormationOffTheEdge",
                R"({"section": "a", "enemy": "Drone", "formation": "fan", "mirror": true})",
                "spawn point -1"},
        Refused{"PastTheEndOfTheTrack",
                R"({"section": "b", "bar": 5, "beat": 3, "formation": "fan", "enemy": "Drone"})",
                "at 20.0 s, past the end of Song (20.0 s)"},
        Refused{"UnknownSection", R"({"section": "chorus", "enemy": "Drone"})",
                "section \"chorus\" is not a section of Song (a, b)"},
        Refused{"BarOutsideTheSection", R"({"section": "a", "bar": 4, "enemy": "Drone"})",
                "bar 4 is outside a's 4 bars (0 to 3)"},
        Refused{"BeatOutsideTheBar", R"({"section": "a", "beat": 4, "enemy": "Drone"})",
                "beat 4.0 is outside a bar's 4 beats"},
        Refused{"UnknownFormation", R"({"section": "a", "enemy": "Drone", "formation": "spiral"})",
                "formation \"spiral\" is not in formations.json"},
        Refused{"UnknownDifficulty", R"({"section": "a", "enemy": "Drone", "difficulty": "Easy"})",
                "difficulty \"Easy\" is not Normal, Hard or Insane"}),
    [](const auto& test) { return test.param.name; });

TEST_F(Timeline, BossEntrySplitsTheTimelineByClock) {
    // A level-track event timed after the boss entry would run on the boss clock.
    const Compiled late = compile(R"({"section": "a", "enemy": "Drone"},
        {"section": "b", "bar": 1, "enemy": "Drone"},
        {"section": "a", "bar": 1, "enemy": "Bare", "boss": true})");
    // The boss comes at 2 s although it is written last, and the event at 10 s would fall behind
    // it. Which side of the boss an event belongs to is decided by its place in the text, so its
    // time has to agree.
    EXPECT_THAT(late.errors, testing::ElementsAre(HasSubstr(
                                 "t.json: events[1]: puts an enemy at 10.0 s, after the boss "
                                 "entry (2.0 s)")));
    EXPECT_THAT(shown(late.waves), testing::ElementsAre("Drone@0@0:N", "Bare@0@2:NB"));
    // After the boss entry the level track's sections are not there.
    const Compiled wrong = compile(R"({"section": "a", "enemy": "Bare", "boss": true},
        {"section": "b", "enemy": "Drone"})");
    // Section "b" exists in Song, but once the boss entry is passed names are looked up in Fight
    // alone.
    EXPECT_THAT(wrong.errors, testing::ElementsAre(HasSubstr(
                                  "t.json: events[1]: section \"b\" is not a section of Fight "
                                  "(x); events after the boss entry place on the boss track")));
}

TEST_F(Timeline, AMisspeltKeyIsReportedAndAnEventAfterABossWithoutLayoutRefused) {
    // The fixture's context is changed before compiling, which leaves the level without a boss
    // layout.
    context.bossTrack = nullptr;
    const Compiled c = compile(R"({"section": "a", "enemy": "Drone", "dificulty": "Hard"},
        {"section": "a", "bar": 1, "enemy": "Bare", "boss": true, "formation": "fan"},
        {"section": "a", "bar": 2, "enemy": "Drone"})");
    // An unknown key is reported but its event is kept, with the default in place of the key: the
    // first Drone comes out for Normal. A boss entry does not take a formation, so that key counts
    // as unknown there. Only the third event is refused outright.
    EXPECT_THAT(c.errors, testing::ElementsAre(
                              HasSubstr("events[0].dificulty: unknown key"),
                              HasSubstr("events[1].formation: unknown key"),
                              HasSubstr("events[2]: comes after the boss entry, but the boss "
                                        "track has no section layout")));
    EXPECT_THAT(shown(c.waves), testing::ElementsAre("Drone@0@0:N", "Bare@0@2:NB"));
}

// Lists that can never end as written, on every difficulty or on some, are refused.
struct Ending {
    // The errors are expected in this order, one for each entry in says; an empty says means the
    // list is accepted.
    const char* name;
    const char* events;
    std::vector<const char*> says;
};

class EndlessLists : public Timeline, public testing::WithParamInterface<Ending> {};

TEST_P(EndlessLists, Refused) {
    const Compiled c = compile(GetParam().events);
    // Fatal, since the loop uses the same index for errors and says. The errors are printed
    // because a count alone would not tell what went wrong.
    ASSERT_THAT(c.errors, SizeIs(GetParam().says.size())) << testing::PrintToString(c.errors);
    for (std::size_t i = 0; i < c.errors.size(); ++i) {
        EXPECT_THAT(c.errors[i], HasSubstr("t.json: "));
        EXPECT_THAT(c.errors[i], HasSubstr(GetParam().says[i]));
    }
}

// An enemy for Normal also comes on the harder levels, so HardOnly fails on Normal alone. In
// LastEnemyInsaneOnly the Drone at 0 s is the last enemy on Normal and Hard, yet the list runs to
// 8 s, which gives two lines and none for Insane. "None" is the accepted case: its Insane enemy
// shares 0 s with the Drone, so no entry is timed after the last enemy on any difficulty.
INSTANTIATE_TEST_SUITE_P(
    Table, EndlessLists,
    testing::Values(
        Ending{"Empty", "", {"no enemy ever comes: the level can never end"}},
        Ending{"OnlyUnreachableTimes",
               R"({"section": "b", "bar": 5, "beat": 3, "formation": "fan", "enemy": "Drone"})",
               {"which the music never reaches; the event is left out", "no enemy ever comes"}},
        Ending{"HardOnly",
               R"({"section": "a", "enemy": "Drone", "difficulty": "Hard"})",
               {"no enemy comes on Normal: the level can never end on Normal"}},
        Ending{"LastEnemyInsaneOnly",
               R"({"section": "a", "enemy": "Drone"},
                  {"section": "b", "enemy": "Bare", "difficulty": "Insane"})",
               {"on Normal the last enemy (Drone at 0.0 s) comes before entries it does not "
                "spawn, timed up to 8.0 s",
                "on Hard the last enemy"}},
        Ending{"BossSpawningOnInsaneOnly",
               R"({"section": "a", "enemy": "Drone"},
                  {"section": "b", "enemy": "Bare", "boss": true, "difficulty": "Insane"},
                  {"section": "x", "enemy": "Drone", "difficulty": "Insane"})",
               {"on Normal", "on Hard"}},
        Ending{"None",
               R"({"section": "a", "enemy": "Drone", "difficulty": "Insane"},
                          {"section": "a", "enemy": "Drone"})",
               {}}),
    [](const auto& test) { return test.param.name; });

// The mend, in a real run: the end-of-track flag waits for the closing entry, so killing every
// enemy in the sky before the last one has come does not complete the level.
class ClosingEntry : public LevelFixture {
protected:
    // Deals damage meant to be enough for one blow, then runs a frame so the death is taken in
    // before the test looks at the flags.
    void kill(eng::GameObject& enemy) {
        enemy.getComponent<Health>()->TakeDamage(100);
        stepFrames(1);
    }
};

TEST_F(ClosingEntry, TheLevelCompletesOnlyOnceTheLastEnemyHasCome) {
    const TrackLayout song = layout(kSong);
    // No boss track is set, and the empty formations text leaves only single, which both events
    // use. Enemy names are checked against the templates of the running world.
    Context context{
        .levelTrack = &song,
        .enemyExists = [this](std::string_view n) { return world.templates().find(n) != nullptr; },
        .spawnPointCount = 3,
        .formationsText = ""};
    // The second Drone is at beat 2, 1.0 s, and the closing entry at that same time, so the list
    // has three entries but two enemies.
    const Compiled c = content::timeline::compile(R"({"events": [
        {"section": "a", "enemy": "Drone"},
        {"section": "a", "beat": 2, "enemy": "Drone", "from": 1}]})",
                                                  "t.json", context);
    ASSERT_THAT(c.errors, IsEmpty());
    // The level is built from the compiled text and not from the list, so the run goes through the
    // wave file reader as well.
    build(0, c.waveFileText);
    startRun();
    ASSERT_EQ(enemies().size(), 1u);
    kill(*enemies()[0]);
    // The sky is empty now, but two entries still wait, so the track must not count as done and
    // nothing may be reported.
    EXPECT_FALSE(spawner->trackIsDone);
    EXPECT_EQ(end->completionReports(), 0);

    // Moves the music clock straight to the time of the last two entries.
    setMusicSeconds(1.0);
    stepFrames(2);
    ASSERT_EQ(enemies().size(), 1u);
    // The flag is up while the second Drone still lives: being done with the list is not yet
    // completing the level, which waits for the kill below.
    EXPECT_TRUE(spawner->trackIsDone);
    kill(*enemies()[0]);
    EXPECT_EQ(end->completionReports(), 1);
    // Two and not three, because the closing entry brought no enemy.
    EXPECT_EQ(spawner->enemiesSpawned(), 2);
}

} // namespace
