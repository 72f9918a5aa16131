// The browser's preference store: one readable, typed item per key under the game's prefix,
// and what it does with damaged items, storage that is off and storage that is full. The
// behaviour it shares with every store is checked in preference_store_test.cpp.
#include "platform/backend/web/fake_storage_area.hpp"
#include "platform/backend/web/local_storage_store.hpp"
#include "platform/core/log.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ruvu_test {
namespace {

using eng::LocalStorageStore;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;
using testing::SizeIs;

// The items live in the test's own FakeStorage, held by shared pointer, so they outlast each store
// opened on them. Opening a second store on the same pointer therefore reads back just what
// reached storage, as a page reload would.
class LocalStorage : public testing::Test {
protected:
    std::shared_ptr<FakeStorage> storage_ = std::make_shared<FakeStorage>();
    eng::log::Capture log_{false};
};

TEST_F(LocalStorage, EachKeyIsOneTypedItemUnderThePrefix) {
    auto store = openFakeLocalStorage(storage_);
    store->setInt("Ruvuruzav", 1250);
    store->setFloat("OptionVolume", 0.8f);
    store->setString("Pilot", "Poney Enragé");

    // ElementsAre checks order too. The items sit in a std::map, so they come out sorted by key
    // and not in the order written.
    EXPECT_THAT(storage_->items, ElementsAre(Pair("ruvu:OptionVolume", "f:0.8"),
                                             Pair("ruvu:Pilot", "s:Poney Enragé"),
                                             Pair("ruvu:Ruvuruzav", "i:1250")));
    EXPECT_THAT(log_.warnings(), IsEmpty());
}

TEST_F(LocalStorage, TextThatIsNotUtf8IsEscapedAndComesBack) {
    // The percent sign is itself escaped, to %25, so that a literal one can't be taken for the
    // start of an escape when the text is read back. The byte FF never occurs in UTF-8 and becomes
    // %FF.
    EXPECT_EQ(eng::escapeStorageText("100% \xFF"), "100%25 %FF");
    // The length is given because a plain literal would end at its zero byte.
    EXPECT_EQ(eng::escapeStorageText(std::string("a\0b", 3)), "a%00b");
    // An overlong form and a lone surrogate are not UTF-8 either.
    EXPECT_EQ(eng::escapeStorageText("\xC0\xAF\xED\xA0\x80"), "%C0%AF%ED%A0%80");
    // A well-formed four-byte character passes through unescaped, which keeps ordinary text
    // readable in the storage.
    EXPECT_EQ(eng::escapeStorageText("ok \xF0\x9F\x9A\x80"), "ok \xF0\x9F\x9A\x80");

    const std::string key = std::string("k%\0\xFE", 4);
    // This store is a temporary, gone at the end of the statement. The read below goes through a
    // new one, so key and value must both survive escaping and unescaping.
    openFakeLocalStorage(storage_)->setString(key, "\x80 v");
    EXPECT_THAT(storage_->items, ElementsAre(Pair("ruvu:k%25%00%FE", "s:%80 v")));
    EXPECT_EQ(openFakeLocalStorage(storage_)->getString(key), "\x80 v");
}

TEST_F(LocalStorage, FloatsAreWrittenShortButExact) {
    EXPECT_EQ(eng::encodeStoredValue(eng::StoredValue{0.25f}), "f:0.25");
    EXPECT_EQ(eng::encodeStoredValue(eng::StoredValue{-0.0f}), "f:-0");
    // A third needs all eight digits to read back as the same float, while 0.25 above stops after
    // two.
    EXPECT_EQ(eng::encodeStoredValue(eng::StoredValue{1.0f / 3.0f}), "f:0.33333334");
    EXPECT_EQ(eng::encodeStoredValue(eng::StoredValue{-7}), "i:-7");
}

TEST_F(LocalStorage, DamagedItemsAreSkippedWithAWarningAndKeptUntilRewritten) {
    // Eight of the nine items are damaged, each in its own way: unknown type letter, trailing
    // characters, a number beyond int, no digits, a leading space, a bad escape in the value, no
    // type at all, a bad escape in the key.
    storage_->items = {
        {"ruvu:Type", "x:1"}, {"ruvu:Trailing", "i:12abc"}, {"ruvu:Huge", "i:99999999999"},
        {"ruvu:Empty", "f:"}, {"ruvu:Space", "f: 1"},       {"ruvu:Escape", "s:%G1"},
        {"ruvu:Bare", "12"},  {"ruvu:%zz", "i:3"},          {"ruvu:Good", "i:7"}};
    auto store = openFakeLocalStorage(storage_);

    EXPECT_THAT(store->entries(), SizeIs(1));
    EXPECT_EQ(store->getInt("Good", 0), 7);
    // A damaged item reads as if absent: the caller's default comes back, not the 12 that could be
    // parsed from its front.
    EXPECT_EQ(store->getInt("Trailing", -1), -1);
    EXPECT_EQ(store->getFloat("Empty", 0.5f), 0.5f);
    const auto warnings = log_.warnings();
    ASSERT_THAT(warnings, SizeIs(8));
    // Items are read in key order and '%' sorts before letters, so the damaged key is reported
    // first.
    EXPECT_THAT(warnings[0], HasSubstr("ruvu:%zz"));
    EXPECT_THAT(warnings[0], HasSubstr("damaged"));

    store->setInt("Trailing", 12);
    EXPECT_EQ(storage_->items["ruvu:Trailing"], "i:12");
    // Rewriting one damaged key leaves the other damaged items as they were.
    EXPECT_EQ(storage_->items["ruvu:Huge"], "i:99999999999");
}

TEST_F(LocalStorage, OnlyItsOwnItemsAreReadOrDeleted) {
    // The second key lacks the colon, so it is outside the prefix. The third is inside it but
    // unreadable: it is no entry, yet deleteAll removes it.
    storage_->items = {{"other:Volume", "i:1"}, {"ruvuVolume", "i:2"}, {"ruvu:Broken", "?"}};
    auto store = openFakeLocalStorage(storage_);
    store->setInt("Volume", 3);
    EXPECT_THAT(store->entries(), SizeIs(1));

    store->deleteAll();
    EXPECT_THAT(storage_->items,
                ElementsAre(Pair("other:Volume", "i:1"), Pair("ruvuVolume", "i:2")));
}

TEST_F(LocalStorage, StorageThatIsOffLeavesValuesForThisVisit) {
    storage_->available = false;
    auto store = openFakeLocalStorage(storage_);
    store->setInt("Ruvuruzav", 5);
    store->setInt("Level", 2);

    EXPECT_EQ(store->getInt("Ruvuruzav", 0), 5);
    EXPECT_FALSE(store->persistent());
    // Two writes were made, but the missing storage is reported once.
    EXPECT_THAT(log_.warnings(), ElementsAre(HasSubstr("not available")));
}

TEST_F(LocalStorage, AFullStorageCatchesUpOnTheNextWriteThatFits) {
    auto store = openFakeLocalStorage(storage_);
    store->setInt("First", 1);
    storage_->refuseWrites = true;
    store->setInt("Second", 2);
    store->setInt("Third", 3);
    EXPECT_EQ(store->getInt("Second", 0), 2);
    EXPECT_FALSE(store->persistent());
    // The first refused write warns and names its key; the refusal of "Third" right after adds no
    // warning.
    EXPECT_THAT(log_.warnings(), ElementsAre(HasSubstr("Second")));

    storage_->refuseWrites = false;
    // This write succeeds and takes the two refused ones along, which the reloaded store below
    // confirms from the items alone.
    store->setInt("Fourth", 4);
    EXPECT_TRUE(store->persistent());
    auto reloaded = openFakeLocalStorage(storage_);
    EXPECT_EQ(reloaded->getInt("Second", 0), 2);
    EXPECT_EQ(reloaded->getInt("Third", 0), 3);
    EXPECT_EQ(reloaded->getInt("Fourth", 0), 4);
}

TEST_F(LocalStorage, LeavingThePageSavesWhatFitsAndNamesWhatDoesNot) {
    for (const bool roomAtTheEnd : {true, false}) {
        SCOPED_TRACE(roomAtTheEnd ? "room at the end" : "still full");
        log_.clear();
        auto storage = std::make_shared<FakeStorage>();
        auto store = openFakeLocalStorage(storage);
        storage->refuseWrites = true;
        store->setInt("_count", 269);
        storage->refuseWrites = !roomAtTheEnd;
        // Destroying the store stands for leaving the page and makes the last attempt to save.
        // Whether there is room must be settled before this line.
        store.reset();
        EXPECT_EQ(storage->items.count("ruvu:_count"), roomAtTheEnd ? 1u : 0u);
        // The refused setInt gives the first warning in both rounds; a failed last attempt adds
        // the second.
        ASSERT_THAT(log_.warnings(), SizeIs(roomAtTheEnd ? 1 : 2));
        if (!roomAtTheEnd) {
            EXPECT_THAT(log_.warnings()[1], HasSubstr("\"_count\" could not be saved"));
        }
    }
}

TEST_F(LocalStorage, OneNoticeAVisitAndOnlyRefusedKeysAreWrittenAgain) {
    struct Case {
        const char* label;
        bool available;
    };
    for (const Case c : {Case{"absent", false}, Case{"full", true}}) {
        SCOPED_TRACE(c.label);
        log_.clear();
        auto storage = std::make_shared<FakeStorage>();
        storage->available = c.available;
        auto store = openFakeLocalStorage(storage);
        storage->refuseWrites = true;
        store->setInt("_count", 10);
        storage->refuseWrites = false;
        // With storage present this write fits, yet the refusals that follow it bring no second
        // notice or warning.
        store->setInt("Level01", 1);
        storage->refuseWrites = true;
        store->setInt("_count", 12);
        store->setFloat("OptionVolume", 0.5f);
        EXPECT_EQ(store->getInt("_count"), 12) << "play goes on from memory";
        EXPECT_EQ(storage->notices.size(), 1u);
        EXPECT_EQ(log_.warnings().size(), 1u);
        if (!c.available)
            continue;
        // Another tab wrote a key meanwhile; the catch-up leaves it alone.
        storage->items["ruvu:Language"] = "i:1";
        // "Level01" was already saved, so removing it behind the store's back exposes a catch-up
        // that rewrites everything: the key would reappear.
        storage->items.erase("ruvu:Level01");
        storage->refuseWrites = false;
        store->setInt("LevelSelected", 2);
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(storage->items["ruvu:_count"], "i:12");
        EXPECT_EQ(storage->items["ruvu:OptionVolume"], "f:0.5");
        EXPECT_EQ(storage->items["ruvu:Language"], "i:1");
        EXPECT_EQ(storage->items.count("ruvu:Level01"), 0u) << "saved before: not written again";
    }
}

} // namespace
} // namespace ruvu_test
