// The hangar through the ruvu binary: what a first visit of the menu stores, and the campaign
// bot buying upgrades with the stones its levels paid in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ship_tables_file.hpp"
#include "run/ship_tables.hpp"
#include "support/ruvu_process.hpp"

namespace {

using nlohmann::json;

class HangarCommandLine : public RuvuStoreFixture {
protected:
    HangarCommandLine()
        : RuvuStoreFixture("ruvu-hangar-") {}

    json stored() {
        const RuvuRun r = runRuvu("--print-store --store " + store);
        EXPECT_EQ(r.exitCode, 0);
        return json::parse(r.out);
    }
};

TEST_F(HangarCommandLine, AFirstMenuStoresShipTwosRunValuesAndLevels) {
    ASSERT_EQ(runRuvu("--headless --scene MainMenu --frames 10 --store " + store).exitCode, 0);
    const json prefs = stored();
    EXPECT_EQ(prefs["_movement"], (json{{"type", "float"}, {"value", 8.05f}}));
    EXPECT_EQ(prefs["_attackSpeed"], (json{{"type", "float"}, {"value", 0.5312f}}));
    EXPECT_EQ(prefs["_attackStrength"], (json{{"type", "int"}, {"value", 5}}));
    EXPECT_EQ(prefs["_velocity"], (json{{"type", "float"}, {"value", 30.0f}}));
    EXPECT_EQ(prefs["_structure"], (json{{"type", "int"}, {"value", 21}}));
    for (const char* key : {"_scLevel_ThrusterSpeed", "_scLevel_AttackSpeed",
                            "_scLevel_AttackPower", "_scLevel_Hull", "_scLevel"})
        EXPECT_EQ(prefs[key], (json{{"type", "int"}, {"value", 1}})) << key;
}

TEST_F(HangarCommandLine, TheCampaignBotSpendsWhatItsLevelsEarned) {
    // Some four levels of the first chapter, the last one cut off.
    const RuvuRun r = runRuvu("--headless --autoplay --campaign --frames 30000 --store " + store);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const json summary = json::parse(r.out);
    ASSERT_GE(summary["levels"].size(), 2u) << summary;
    int stones = 0;
    for (const json& run : summary["levels"])
        stones += run["stones"].get<int>();
    const int spent = summary["spent"].get<int>();
    EXPECT_GT(spent, 0) << summary;

    const json prefs = stored();
    EXPECT_EQ(prefs["_count"]["value"].get<int>(), stones - spent);
    int highest = 0;
    int cheapest = 1 << 30; // the price of the cheapest upgrade left
    for (const char* a : {"ThrusterSpeed", "AttackSpeed", "AttackPower", "Hull"}) {
        const int level = prefs[std::string("_scLevel_") + a]["value"].get<int>();
        highest = std::max(highest, level);
        if (level < ships::maxLevel)
            cheapest = std::min(cheapest, content::gameShips().upgradePrice(level));
    }
    EXPECT_GT(highest, 1);
    // The bot's last visit bought all it could before the level it was flying paid in.
    const json& last = summary["levels"].back();
    if (last["outcome"] == "running") {
        EXPECT_LT(prefs["_count"]["value"].get<int>() - last["stones"].get<int>(), cheapest);
    }
}

} // namespace
