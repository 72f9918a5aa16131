// The options' progress panel through the real menu, on a store file: export, clear, import.
#include <gtest/gtest.h>

#include <string>

#include "flow_fixture.hpp"
#include "platform/backend/sqlite/sqlite_store.hpp"
#include "platform/core/log.hpp"
#include "platform/store/progress_code.hpp"
#include "platform/store/store_test_support.hpp"
#include "platform/store/store_text.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"

namespace {

// The real menu runs on a SQLite file, with the progress file in the same temporary folder. Tests
// compare the printed contents of that store file before and after a step instead of looking at
// single keys.
class ProgressPanel : public FlowFixture {
protected:
    ProgressPanel() {
        world.setStore(eng::SqliteStore::open(storePath));
        world.system<eng::ProgressExchange>().setPort(
            std::make_unique<eng::ProgressFile>(dir.path()));
    }
    void click(const std::string& path) {
        eng::GameObject* o = world.find(path);
        // ASSERT_NE returns from this helper only; it marks the test failed, but the test goes on
        // with its next line.
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<eng::Button>()->click();
        frames(2);
    }
    void openPanel() {
        load("MainMenu");
        frames(1);
        click("Canvas/SectionBar/OptionsSection");
        click("Canvas/OptionsPanel/ProgressButton");
    }
    // What `ruvu --print-store` prints for the file.
    std::string printed() { return eng::storeAsJson(*eng::SqliteStore::openForReading(storePath)); }
    std::string message() {
        return on<eng::Text>("Canvas/OptionsPanel/ProgressPanel/ProgressMessage").text;
    }
    std::filesystem::path file() { return dir.path() / eng::ProgressFile::kFileName; }

    // Declared before storePath, whose initializer calls dir.path(); members are initialized in
    // the order of declaration.
    ruvu_test::TempDir dir;
    std::filesystem::path storePath = dir.path() / "preferences.db";
};

TEST_F(ProgressPanel, AnExportedProgressComesBackWholeAfterTheStoreIsCleared) {
    store().setInt(keys::language, 1);
    store().setInt(keys::count, 269);
    store().setFloat(keys::optionVolume, 0.25f);
    store().setString(keys::recordedTime, "2024-05-14");
    store().setInt("Level02", 1);
    openPanel();
    click("Canvas/OptionsPanel/ProgressPanel/ExportProgress");
    ASSERT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(message(), "Saved as " + file().string() + ".");
    // Read from the file through a separate opening of it, so the comparison covers what was
    // written and not just what the live store holds.
    const std::string before = printed();

    store().deleteAll();
    // Proves that the clearing reached the file; otherwise the match after the import could come
    // from the old values.
    ASSERT_EQ(printed(), "{}");
    click("Canvas/OptionsPanel/ProgressPanel/ImportProgress");
    frames(2); // the menu is built again on the imported values
    EXPECT_EQ(printed(), before);
    EXPECT_EQ(on<eng::Text>("Canvas/Header/RuvuruzavCount").text, "269");
}

TEST_F(ProgressPanel, ACodeItCannotReadChangesNothingAndSaysSoOnce) {
    store().setInt(keys::language, 1);
    store().setInt(keys::count, 269);
    openPanel();
    click("Canvas/OptionsPanel/ProgressPanel/ExportProgress");
    std::string code = ruvu_test::readBytes(file());
    // Changes one character in the middle and keeps the length: an A becomes B, anything else
    // becomes A, so the result differs from the exported code whatever stood there.
    code[code.size() / 2] = code[code.size() / 2] == 'A' ? 'B' : 'A';
    ruvu_test::writeBytes(file(), code);
    // Sets the store apart from the exported 269, so an import that went through after all would
    // show in the printed text.
    store().setInt(keys::count, 300); // since the export
    const std::string before = printed();

    eng::log::Capture capture;
    click("Canvas/OptionsPanel/ProgressPanel/ImportProgress");
    frames(2);
    EXPECT_EQ(printed(), before);
    EXPECT_EQ(capture.warnings().size(), 1u);
    EXPECT_EQ(message(), "This progress cannot be read (the code is cut short or changed); "
                         "nothing was changed.");
    EXPECT_NE(world.find("Canvas/OptionsPanel/ProgressPanel/ImportProgress"), nullptr)
        << "the menu was not built again";

    // With the file gone the import must again leave the store alone, and its warning brings the
    // count to two.
    std::filesystem::remove(file());
    click("Canvas/OptionsPanel/ProgressPanel/ImportProgress");
    EXPECT_EQ(printed(), before);
    EXPECT_EQ(capture.warnings().size(), 2u);
}

TEST_F(ProgressPanel, SaysWhereTheFilesGoAndOffersNoPasteWithoutAWayIn) {
    store().setInt(keys::language, 1);
    openPanel();
    EXPECT_EQ(on<eng::Text>("Canvas/OptionsPanel/ProgressPanel/ProgressStatus").text,
              "Progress files go to " + dir.path().string());
    // The port set in the constructor works with files, and the panel leaves the paste button out
    // for it.
    EXPECT_EQ(world.find("Canvas/OptionsPanel/ProgressPanel/PasteProgress"), nullptr);
}

} // namespace
