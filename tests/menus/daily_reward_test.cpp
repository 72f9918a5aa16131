/*
 * Checks the daily reward from the reading of dates up to the button on the screen. The first
 * tests cover the two written forms of a day: the time source's record and the claim kept in the
 * store. The fixture then joins a TimeManager, which fetches the day over HTTP, to a DailyReward,
 * which compares that day with the stored claim and sets its button and marker. Small servers on
 * loopback play the time source, and a test moves to another day by pointing the manager at
 * another server and asking again. The language culture is shared by the whole process, so tests
 * that need one set it themselves.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "menus/time_manager.hpp"
#include "platform/backend/curl/curl_transport.hpp"
#include "platform/core/log.hpp"
#include "platform/net/time_source_process.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"
#include "support/scene_fixture.hpp"

namespace {

using daydate::Culture;

// Month and day need two digits, the year four, with dashes between and nothing after. The day
// must also exist: 02-29 passes in 2024, a leap year, and fails in 2023. The year 9999 is fine for
// the parser; the range of accepted years is applied later, to the source's reply.
TEST(DayDates, TheRecordsDateIsReadStrictly) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {{"05-14-2024", true},  {"02-29-2024", true},   {"02-29-2023", false},
                          {"5-14-2024", false},  {"05/14/2024", false},  {"13-01-2024", false},
                          {"05-14-24", false},   {"05-14-2024 ", false}, {"", false},
                          {"ab-cd-efgh", false}, {"00-10-2024", false},  {"12-31-9999", true}};
    for (const Case& c : cases)
        EXPECT_EQ(daydate::parseRecordDate(c.text).has_value(), c.ok) << c.text;
    // Writing a parsed day gives the same text back, with the month first and the zeros kept.
    EXPECT_EQ(daydate::recordDate(*daydate::parseRecordDate("05-04-2024")), "05-04-2024");
}

// New claims are written year first, which reads the same in any language. In the older forms the
// time of day settles the order: with "AM" the month comes first, with a 24-hour time the day
// does, whatever the culture.
TEST(DayDates, AClaimRecordReadsTheSameDayInEitherLanguage) {
    const daydate::Day may14 = *daydate::parseRecordDate("05-14-2024");
    const daydate::Day june5 = *daydate::parseRecordDate("06-05-2024");
    EXPECT_EQ(daydate::claimRecord(may14), "2024-05-14");
    struct Case {
        const char* text;
        std::optional<daydate::Day> english, french; // read under each culture
    };
    const std::optional<daydate::Day> none;
    // The culture decides only for a bare date with both parts up to 12: "6/5/2024" is 5 June in
    // English and 6 May in French. In "14/05/2024" the 14 cannot be a month, so both read 14 May.
    const Case cases[] = {
        {"2024-05-14", may14, may14},
        {"03-07-2022", daydate::parseRecordDate("03-07-2022"),
         daydate::parseRecordDate("03-07-2022")},
        // What earlier versions wrote under each language.
        {"5/14/2024 12:00:00 AM", may14, may14},
        {"14/05/2024 00:00:00", may14, may14},
        {"6/5/2024 12:00:00 AM", june5, june5},
        {"05/06/2024 00:00:00", june5, june5},
        // A bare date: a part above 12 decides, else the culture.
        {"14/05/2024", may14, may14},
        {"6/5/2024", june5, *daydate::parseRecordDate("05-06-2024")},
        {"5/14/2024 12:00:00 AM trailing", none, none},
        {"14/05/2024 00:00:00x", none, none},
        {"5/14/2024 13:00:00 AM", none, none},
        {"14/05/2024 0:00:00", none, none},
        {"2024-02-30", none, none},
        {"yesterday", none, none},
        {"", none, none},
    };
    for (const Case& c : cases) {
        daydate::setCulture(Culture::English);
        EXPECT_EQ(daydate::parseClaimRecord(c.text), c.english) << c.text;
        daydate::setCulture(Culture::French);
        EXPECT_EQ(daydate::parseClaimRecord(c.text), c.french) << c.text;
    }
    // The culture would otherwise stay French for the tests that run after this one in the same
    // process.
    daydate::setCulture(Culture::English);
}

// A time manager and a daily reward with its button and marker, asking a time source on
// loopback; frames wait for their replies.
class DailyRewardTest : public SceneFixture {
protected:
    void SetUp() override {
        daydate::setCulture(Culture::English);
        eng::useCurlHttp(world, /*settleEachFrame=*/true);
    }
    // The button starts disabled and the marker grey, a state that is neither open nor closed, so
    // a test can tell that nothing has touched them. The address is set before the first frame,
    // when the first request is made.
    void build(const std::string& url) {
        eng::World::BuildScope scope(world);
        manager = &world.createObject("TimeManager").addComponent<TimeManager>();
        manager->_url = url;
        eng::GameObject& o = world.createObject("DailyRewardButton");
        button = &o.addComponent<eng::Button>();
        button->interactable = false;
        marker = &world.createObject("ReadyMarker").addComponent<eng::Image>();
        marker->color = kGrey;
        daily = &o.addComponent<DailyReward>();
        daily->timerButton = *button;
        daily->readyMarker = marker->gameObject();
    }
    // Asks again (as validateTime does) and lets the reply come.
    void check() {
        daily->validateTime();
        stepFrames(2);
    }
    // The state, the button and the marker must agree: green and clickable when open, red and
    // disabled when closed.
    void expectOpen(bool open) {
        EXPECT_EQ(daily->state(), open ? DailyReward::State::Open : DailyReward::State::Closed);
        EXPECT_EQ(button->interactable, open);
        const eng::Color want = open ? eng::Color{0, 1, 0, 1} : eng::Color{1, 0, 0, 1};
        EXPECT_TRUE(marker->color == want);
    }

    static constexpr eng::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
    TimeManager* manager = nullptr;
    DailyReward* daily = nullptr;
    eng::Button* button = nullptr;
    eng::Image* marker = nullptr;
};

TEST_F(DailyRewardTest, ANewStoreOpensOnTheSourcesDayAndAClaimClosesItUntilTheNextDay) {
    // The source sends one line, which the manager splits at the slash: "05-14-2024" becomes the
    // date and "10:30:00" the time.
    TimeSourceProcess may14({"--date", "05-14-2024/10:30:00"});
    build(may14.url());
    stepFrames(3);
    expectOpen(true);
    EXPECT_EQ(manager->_currentDate, "05-14-2024");
    EXPECT_EQ(manager->_currentTime, "10:30:00");
    EXPECT_EQ(manager->_timeData, "05-14-2024/10:30:00");

    // A claim of the same day keeps it closed.
    world.store().setString(keys::recordedTime, "2024-05-14");
    // No frame runs between this call and the check, so the reward closes by comparing the claim
    // with the day already fetched.
    daily->updateTime();
    expectOpen(false);
    check();
    expectOpen(false);

    // One minute past midnight the next day opens it again.
    TimeSourceProcess may15({"--date", "05-15-2024/00:01:00"});
    // The manager and its reward stay the same; only the address changes, so the reward must move
    // from closed to open on the new reply.
    manager->_url = may15.url();
    check();
    expectOpen(true);
}

// A claim that cannot be read counts as made on the source's day: 14 May is written in its place,
// which keeps the reward closed that day and lets it open on the 15th.
TEST_F(DailyRewardTest, AnUnreadableClaimKeepsTheRewardClosedUntilTheNextDay) {
    world.store().setString(keys::recordedTime, "14.05.2024 um Mitternacht");
    TimeSourceProcess may14({"--date", "05-14-2024/10:30:00"});
    build(may14.url());
    // The capture starts before the first frame, so it sees the warning given when the claim is
    // first read.
    eng::log::Capture log;
    stepFrames(3);
    expectOpen(false);
    check();
    expectOpen(false);
    // Two checks give one warning, because the second finds the claim already rewritten in a
    // readable form.
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(world.store().getString(keys::recordedTime), "2024-05-14");

    TimeSourceProcess may15({"--date", "05-15-2024/00:01:00"});
    manager->_url = may15.url();
    check();
    expectOpen(true);
}

TEST_F(DailyRewardTest, OnlyTheSourcesDayCountsNotTheDeviceClock) {
    // The device's clock says 2026 or later; the source's day is before the default claim day.
    TimeSourceProcess past({"--date", "01-01-2022/12:00:00"});
    build(past.url());
    stepFrames(3);
    // Closed and not Unknown: the reply was valid and was compared with a claim day, even though
    // the store holds none.
    expectOpen(false);
}

// Each failure is tried twice, as the first reply ever and after a good one. The first must leave
// the untouched state, the second the open reward.
TEST_F(DailyRewardTest, EveryFailureLeavesButtonAndMarkerAsTheyWereWithOneWarning) {
    TimeSourceProcess good({"--date", "05-14-2024/10:30:00"});
    struct Failure {
        std::string name;
        std::vector<std::string> serverArgs; // empty: no server at all
        std::string path = "/set_date.php";
    };
    const std::vector<Failure> failures = {
        {"no '/'", {"--record", "05-15-2024"}},
        {"a bad date", {"--record", "15-05-2024/10:00:00"}},
        {"no record", {"--record", "<html>moved</html>"}},
        {"an HTTP error", {"--date", "05-15-2024"}, "/missing.php"},
        {"a huge body", {"--record", "05-15-2024/" + std::string(70 * 1024, '0')}},
        {"text after the time", {"--record", "05-15-2024/10:00:00 and more"}},
        {"a bad time", {"--record", "05-15-2024/25:00:00"}},
        {"a day past 2099", {"--record", "12-31-9999/10:00:00"}},
        {"a day before 2020", {"--record", "01-01-1970/00:00:00"}},
        {"no server", {}},
    };
    for (const Failure& f : failures) {
        for (const bool knownBefore : {false, true}) {
            SCOPED_TRACE(f.name + (knownBefore ? ", after a good day" : ", from the start"));
            // The object has to exist in each round, so the case without a server starts one too,
            // with arguments that do not matter, and never uses its address.
            TimeSourceProcess bad(f.serverArgs.empty()
                                      ? std::vector<std::string>{"--date", "01-01-2000"}
                                      : f.serverArgs);
            const std::string badUrl =
                f.serverArgs.empty() ? refusedAddress() + "/set_date.php" : bad.url(f.path);
            build(knownBefore ? good.url() : badUrl);
            eng::log::Capture log;
            stepFrames(3);
            if (knownBefore) {
                expectOpen(true);
                // Clearing here leaves only the warnings of the failed request to be counted
                // below.
                log.clear();
                manager->_url = badUrl;
                check();
                expectOpen(true);
                // The reward would be open on 15 May as well, so the date is the telling check: a
                // reply with a good day but a bad time, such as "05-15-2024/25:00:00", must not be
                // taken in part.
                EXPECT_EQ(manager->_currentDate, "05-14-2024");
            } else {
                EXPECT_EQ(daily->state(), DailyReward::State::Unknown);
                EXPECT_FALSE(button->interactable);
                EXPECT_TRUE(marker->color == kGrey);
                EXPECT_TRUE(manager->_currentDate.empty());
            }
            EXPECT_EQ(log.warnings().size(), 1u)
                << (log.warnings().empty() ? "" : log.warnings()[0]);
            // The manager must be gone before the next round. It lives on by design, and a later
            // one gives way to it, so the next build would otherwise lose its own manager.
            world.destroy(manager->gameObject());
            world.destroy(daily->gameObject());
            world.destroy(marker->gameObject());
            stepFrames(1);
        }
    }
}

TEST_F(DailyRewardTest, OneTimeManagerLivesOnAndALaterCopyLeaves) {
    TimeSourceProcess source({"--date", "05-14-2024/10:30:00"});
    build(source.url());
    stepFrames(2);
    TimeManager* first = TimeManager::sharedInstance(world);
    ASSERT_EQ(first, manager);
    // Being persistent, the manager's object is kept when scenes change, which is why a scene that
    // brings its own copy needs the rule checked below.
    EXPECT_TRUE(world.isPersistent(manager->gameObject()));
    world.createObject("TimeManager2").addComponent<TimeManager>();
    stepFrames(2);
    EXPECT_EQ(TimeManager::sharedInstance(world), first);
    // The later copy takes its whole object with it, not just the component.
    EXPECT_EQ(world.find("TimeManager2"), nullptr);
}

} // namespace
