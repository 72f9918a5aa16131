// Loading the game's clips by name.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "audio_check.hpp"
#include "content/audio_assets.hpp"
#include "platform/core/log.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

// Points the loader at a folder of the test's own for the test's life.
class AudioFolder : public ::testing::Test {
protected:
    // GoogleTest calls this after the fixture's members are built, so the folder already exists.
    // The variable is set before the cache is cleared, so that no clip loaded from another folder
    // can answer the next request.
    void SetUp() override {
        ::setenv("RUVU_AUDIO_DIR", dir.c_str(), 1);
        content::clearClipCache();
    }
    void TearDown() override {
        ::unsetenv("RUVU_AUDIO_DIR");
        content::clearClipCache();
    }
    // Removed with everything in it when the test ends, passed or failed.
    ruvu_test::TempFolder folder{"ruvu-audio-"};
    // Initialised from `folder`, so it must stay declared after it: members are built in
    // declaration order.
    fs::path dir = folder.path();
};

TEST(AudioAssets, LoadsAGeneratedTrackOnceAndSharesIt) {
    content::clearClipCache();
    eng::log::Capture capture;
    const eng::ClipRef level = content::clip("Level01");
    EXPECT_TRUE(capture.warnings().empty());
    EXPECT_EQ(level->name, "Level01");
    EXPECT_EQ(level->channels, 2);
    EXPECT_FALSE(level->pcm.empty());
    EXPECT_NEAR(level->length(), content::standInSeconds("Level01"), 0.01);
    // A second request has to give back a reference equal to the first.
    EXPECT_EQ(content::clip("Level01"), level);
    EXPECT_EQ(content::audioFolder(), std::string(RUVU_AUDIO_DIR));
}

TEST_F(AudioFolder, TheEnvironmentChoosesTheFolder) {
    EXPECT_EQ(content::audioFolder(), dir.string());
}

TEST_F(AudioFolder, AMissingFileWarnsOnceAndGivesSilenceOfTheTracksLength) {
    eng::log::Capture capture;
    const eng::ClipRef menu = content::clip("MenuTheme");
    // An assertion, not an expectation, because the next line indexes the first warning.
    ASSERT_EQ(capture.warnings().size(), 1u);
    EXPECT_NE(capture.warnings()[0].find("MenuTheme.ogg"), std::string::npos);
    EXPECT_EQ(menu->name, "MenuTheme");
    EXPECT_TRUE(menu->pcm.empty());
    EXPECT_NEAR(menu->length(), content::standInSeconds("MenuTheme"), 1e-6);
    EXPECT_GT(menu->length(), 60.0);

    EXPECT_EQ(content::clip("MenuTheme"), menu);
    EXPECT_EQ(capture.warnings().size(), 1u);
}

TEST_F(AudioFolder, AFileThatDoesNotDecodeGivesSilence) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the loader opens it.
    std::ofstream(dir / "Boss.ogg") << "OggS but not really a stream";
    eng::log::Capture capture;
    const eng::ClipRef boss = content::clip("Boss");
    ASSERT_EQ(capture.warnings().size(), 1u);
    EXPECT_NE(capture.warnings()[0].find("does not decode"), std::string::npos);
    EXPECT_TRUE(boss->pcm.empty());
    EXPECT_NEAR(boss->length(), 60.0, 1e-6);
    EXPECT_GT(content::clip("Laser")->length(), 0.0);
}

TEST_F(AudioFolder, AGoodFileCopiedThereIsRead) {
    fs::copy_file(fs::path(RUVU_AUDIO_DIR) / "Click1.ogg", dir / "Click1.ogg");
    eng::log::Capture capture;
    const eng::ClipRef click = content::clip("Click1");
    EXPECT_TRUE(capture.warnings().empty());
    EXPECT_EQ(click->channels, 1);
    EXPECT_FALSE(click->pcm.empty());
}

} // namespace
