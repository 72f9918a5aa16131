// The daily reward through the ruvu binary, against the time source on loopback: the main
// menu's summary line says whether it is open, and the campaign bot claims it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/backend/sqlite/sqlite_store.hpp"
#include "platform/net/time_source_process.hpp"
#include "support/ruvu_process.hpp"

namespace {

using nlohmann::json;

// Gives each test a store of its own and a known LC_ALL, which the ruvu processes it starts
// inherit. A test may change the variable midway, since the destructor puts the old state back.
class DailyRewardCli : public RuvuStoreFixture {
protected:
    DailyRewardCli()
        : RuvuStoreFixture("ruvu-daily-") {
        // The device's culture for date text: English (United States).
        const char* all = std::getenv("LC_ALL");
        // Copied before setenv, which may invalidate the pointer getenv returned. An unset
        // variable is kept apart from an empty one, so it can be unset again.
        savedLcAll_ = all != nullptr ? std::optional<std::string>(all) : std::nullopt;
        ::setenv("LC_ALL", "C", 1);
    }
    ~DailyRewardCli() override {
        if (savedLcAll_)
            ::setenv("LC_ALL", savedLcAll_->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }

    // Ten frames of the menu are enough for the summary to report the reward. The output may hold
    // warnings too, so read its JSON through summary().
    RuvuRun menu(const std::string& url) {
        return runRuvu("--headless --scene MainMenu --frames 10 --store " + store +
                           " --time-source " + url,
                       true);
    }
    // Takes the last line that starts with a brace, skipping log lines before it. With no such
    // line break the whole output is parsed, as when the summary is all there is.
    static json summary(const RuvuRun& r) {
        const auto at = r.out.rfind("\n{");
        return json::parse(at == std::string::npos ? r.out : r.out.substr(at + 1));
    }
    // Writes the claim straight into the store file that the next run opens, so a test can choose
    // the exact text of the date.
    void recordClaim(const std::string& text) {
        eng::SqliteStore::open(store)->setString("RecordedTime", text);
    }

private:
    std::optional<std::string> savedLcAll_;
};

TEST_F(DailyRewardCli, TheMenusSummaryFollowsTheSourcesDay) {
    TimeSourceProcess may14({"--date", "05-14-2024/10:30:00"});
    // One minute past midnight: the new day alone must open the reward, though the two sources are
    // less than 14 hours apart.
    TimeSourceProcess may15({"--date", "05-15-2024/00:01:00"});
    EXPECT_EQ(summary(menu(may14.url()))["dailyReward"], "open"); // a new store
    recordClaim("5/14/2024 12:00:00 AM");
    EXPECT_EQ(summary(menu(may14.url()))["dailyReward"], "closed");
    EXPECT_EQ(summary(menu(may15.url()))["dailyReward"], "open");

    // With no answer the state is neither open nor closed, and the log says why.
    const RuvuRun down = menu(refusedAddress() + "/set_date.php");
    EXPECT_EQ(summary(down)["dailyReward"], "unknown");
    EXPECT_NE(down.out.find("warning: The time source gave no date"), std::string::npos)
        << down.out;
}

// The reply holds a line break and an escape character. The log must show both as visible text,
// start no new line with the forged warning and carry no raw escape byte.
TEST_F(DailyRewardCli, AForgedReplyReachesTheLogEscaped) {
    TimeSourceProcess forged({"--record", "x\nwarning: forged\x1b[2J"});
    const RuvuRun r = menu(forged.url());
    EXPECT_NE(r.out.find("'x\\nwarning: forged\\x1b[2J'"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\nwarning: forged"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
}

TEST_F(DailyRewardCli, AnOldFrenchClaimReadsTheSameDayInEnglish) {
    TimeSourceProcess may14({"--date", "05-14-2024/10:30:00"});
    TimeSourceProcess may15({"--date", "05-15-2024/00:01:00"});
    // 14 cannot be a month, so this text has to be read day first even though the run's culture is
    // English.
    recordClaim("14/05/2024 00:00:00"); // as a French device wrote it before
    EXPECT_EQ(summary(menu(may14.url()))["dailyReward"], "closed");
    EXPECT_EQ(summary(menu(may15.url()))["dailyReward"], "open");
}

TEST_F(DailyRewardCli, TheCampaignBotClaimsTheRewardOnANewStore) {
    TimeSourceProcess may14({"--date", "05-14-2024/10:30:00"});
    TimeSourceProcess may15({"--date", "05-15-2024/00:01:00"});
    // Claimed under French, read under English.
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    // The video plays 15 s; the budget ends before the first level pays anything.
    const RuvuRun run = runRuvu("--headless --autoplay --campaign --frames 1300 --store " + store +
                                " --time-source " + may14.url());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(json::parse(run.out)["dailyRewards"], 1);
    const json stored = json::parse(runRuvu("--print-store --store " + store).out);
    // The count defaults to 0 in a new store, so this range bounds the reward itself, both ends
    // included.
    const int count = stored["_count"]["value"];
    EXPECT_GE(count, 54);
    EXPECT_LE(count, 67);
    // Year first, whatever the culture, which lets the English runs below read a claim made under
    // French.
    EXPECT_EQ(stored["RecordedTime"]["value"], "2024-05-14");
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(summary(menu(may14.url()))["dailyReward"], "closed");
    EXPECT_EQ(summary(menu(may15.url()))["dailyReward"], "open");
}

// One wrong scheme, one wrong path and one address without scheme or host; each must end the
// program with code 2.
TEST_F(DailyRewardCli, ATimeSourceMustBeAWebAddressOfTheRecord) {
    for (const char* bad : {"ftp://host/set_date.php", "http://host/date", "set_date.php"})
        EXPECT_EQ(runRuvu(std::string("--headless --frames 1 --time-source ") + bad).exitCode, 2)
            << bad;
}

} // namespace
