// Behaviour every preference store shares, run against each implementation. Stores backed by a
// file are also checked after closing and reopening it.
#include "platform/backend/sqlite/sqlite_store.hpp"
#include "platform/backend/web/fake_storage_area.hpp"
#include "platform/core/log.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/store_test_support.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace ruvu_test {
namespace {

using eng::MemoryStore;
using eng::SqliteStore;
using testing::ElementsAre;
using testing::IsEmpty;

// With no file behind it, reopened() hands back the same object, so the second round of checks
// simply repeats the first.
class MemoryFactory {
public:
    eng::PreferenceStore& current() { return store_; }
    eng::PreferenceStore& reopened() { return store_; }

private:
    MemoryStore store_;
};

class SqliteFactory {
public:
    eng::PreferenceStore& current() { return *store_; }
    eng::PreferenceStore& reopened() {
        // Closing comes first, so the new store loads from the file with no older connection open
        // on it. References obtained earlier from current() are dead from here on.
        store_.reset();
        store_ = SqliteStore::open(path_);
        return *store_;
    }

private:
    TempDir dir_;
    // Members initialise in declaration order: path_ needs dir_, and store_ needs path_.
    // Destruction runs the other way, so the store closes before dir_ goes.
    std::filesystem::path path_ = dir_.path() / "preferences.db";
    std::unique_ptr<SqliteStore> store_ = SqliteStore::open(path_);
};

// The browser's store over a stand-in for localStorage; reopening is a page reload.
class LocalStorageFactory {
public:
    eng::PreferenceStore& current() { return *store_; }
    eng::PreferenceStore& reopened() {
        store_.reset();
        store_ = openFakeLocalStorage(storage_);
        return *store_;
    }

private:
    // Held outside the store so that it survives store_.reset(); it is what carries the values
    // over to the reopened store.
    std::shared_ptr<FakeStorage> storage_ = std::make_shared<FakeStorage>();
    std::unique_ptr<eng::LocalStorageStore> store_ = openFakeLocalStorage(storage_);
};

// Each case runs once per factory in Stores, with a fresh factory every time. The factory hides
// how a store is opened, so the cases use just the shared interface.
template <typename Factory> class PreferenceStore : public testing::Test {
protected:
    // None of these cases is a reason for the store to complain.
    void TearDown() override { EXPECT_THAT(capture_.warnings(), IsEmpty()); }

    // Cases must write this->store(), since the base class depends on the template parameter. Call
    // it again after a reopen instead of keeping the reference, because the store object may have
    // been replaced.
    eng::PreferenceStore& store() { return factory_.current(); }

    // Runs the checks on the live store, then again on what a new launch would read.
    template <typename Check> void checkNowAndAfterReopen(Check check) {
        {
            // The inner block ends this trace before the second round, so a failure there is not
            // labelled "live" too.
            SCOPED_TRACE("live");
            check(factory_.current());
        }
        SCOPED_TRACE("after reopening");
        check(factory_.reopened());
    }

private:
    // Declared before factory_ so that it is already capturing when the factory opens its store;
    // warnings from opening fail the case as well.
    eng::log::Capture capture_;
    Factory factory_;
};

using Stores = testing::Types<MemoryFactory, SqliteFactory, LocalStorageFactory>;
// GoogleTest calls GetName for each type to label its suite. Types that match neither test are
// called "Sqlite", so a new factory needs its own branch.
class StoreNames {
public:
    template <typename T> static std::string GetName(int) {
        if (std::is_same_v<T, LocalStorageFactory>)
            return "LocalStorage";
        return std::is_same_v<T, MemoryFactory> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(PreferenceStore, Stores, StoreNames);

// Keeps the order of the entries, so comparing the result with ElementsAre checks sorting as well
// as content.
std::vector<std::string> keysOf(const std::vector<eng::StoredEntry>& entries) {
    std::vector<std::string> keys;
    for (const auto& entry : entries)
        keys.push_back(entry.key);
    return keys;
}

TYPED_TEST(PreferenceStore, IntsRoundTripIncludingExtremes) {
    const std::vector<std::int32_t> values = {std::numeric_limits<std::int32_t>::min(), -1, 0, 1,
                                              std::numeric_limits<std::int32_t>::max()};
    for (size_t i = 0; i < values.size(); ++i)
        this->store().setInt("int" + std::to_string(i), values[i]);

    // The fallback 42 is not among the values, so a lost key cannot pass for a stored one.
    this->checkNowAndAfterReopen([&](const eng::PreferenceStore& store) {
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(store.getInt("int" + std::to_string(i), 42), values[i]) << values[i];
    });
}

TYPED_TEST(PreferenceStore, FloatsRoundTripBitForBit) {
    using limits = std::numeric_limits<float>;
    const std::vector<float> values = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       -1234.5678f,
                                       1.0f / 3.0f,
                                       limits::denorm_min(),
                                       -limits::min(),
                                       limits::lowest(),
                                       limits::max(),
                                       limits::infinity(),
                                       -limits::infinity()};
    for (size_t i = 0; i < values.size(); ++i)
        this->store().setFloat("float" + std::to_string(i), values[i]);

    this->checkNowAndAfterReopen([&](const eng::PreferenceStore& store) {
        for (size_t i = 0; i < values.size(); ++i) {
            const float read = store.getFloat("float" + std::to_string(i), 42.0f);
            // Comparing with == would let -0.0f come back as 0.0f unnoticed; the bit patterns
            // differ.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(values[i]))
                << values[i] << " read back as " << read;
        }
    });
}

TYPED_TEST(PreferenceStore, NanStaysAFloatNan) {
    // SQLite turns a NaN bound as a double into NULL, so this value cannot simply take the path of
    // other floats there.
    this->store().setFloat("nan", std::numeric_limits<float>::quiet_NaN());

    this->checkNowAndAfterReopen([](const eng::PreferenceStore& store) {
        // NaN is unequal to itself, hence isnan. The int read below must give its fallback, which
        // shows that the entry still counts as a float.
        EXPECT_TRUE(std::isnan(store.getFloat("nan", 1.0f)));
        EXPECT_EQ(store.getInt("nan", 7), 7);
    });
}

TYPED_TEST(PreferenceStore, StringsRoundTripByteForByte) {
    // The explicit lengths 7 and 3 keep the bytes after the embedded NUL, which a plain literal
    // would lose. The key with a quote and the value with ?1 would upset a store that pasted text
    // into its SQL.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"pilot", "Poney Enragé"},
        {"empty", ""},
        {"emoji", "\xF0\x9F\x9A\x80 日本語"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"'); DROP TABLE prefs; --", "?1 ?2 :name"},
        {"long", std::string(100000, 'x')},
    };
    for (const auto& [key, value] : values)
        this->store().setString(key, value);

    this->checkNowAndAfterReopen([&](const eng::PreferenceStore& store) {
        for (const auto& [key, value] : values) {
            EXPECT_TRUE(store.hasKey(key)) << key;
            EXPECT_EQ(store.getString(key, "fallback"), value) << key;
        }
        // Catches keys that were merged or added, which the lookups above could miss.
        EXPECT_EQ(store.entries().size(), values.size());
    });
}

TYPED_TEST(PreferenceStore, EmptyKeyIsAKeyLikeAnyOther) {
    // A default string_view has no data pointer at all.
    this->store().setInt(std::string_view{}, 5);

    this->checkNowAndAfterReopen([](const eng::PreferenceStore& store) {
        EXPECT_EQ(store.getInt("", 0), 5);
        // Exactly one entry shows that the null view and the "" literal reach the same key.
        EXPECT_THAT(keysOf(store.entries()), ElementsAre(""));
    });
}

TYPED_TEST(PreferenceStore, MissingKeyReadsAsFallback) {
    this->store().setInt("present", 1);
    const eng::PreferenceStore& store = this->store();

    EXPECT_FALSE(store.hasKey("absent"));
    EXPECT_EQ(store.find("absent"), nullptr);
    EXPECT_EQ(store.getInt("absent", -7), -7);
    EXPECT_EQ(store.getFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("absent", "Poney"), "Poney");
    // With no fallback argument, the typed reads give zero or an empty string.
    EXPECT_EQ(store.getInt("absent"), 0);
    EXPECT_EQ(store.getFloat("absent"), 0.0f);
    EXPECT_EQ(store.getString("absent"), "");
    // Keys are matched whole and case-sensitively.
    EXPECT_FALSE(store.hasKey("Present"));
    EXPECT_FALSE(store.hasKey("presen"));
}

TYPED_TEST(PreferenceStore, ReadAsAnotherTypeGivesFallback) {
    this->store().setInt("int", 3);
    this->store().setFloat("float", 0.5f);
    this->store().setString("string", "7");

    // Nothing is converted: the string "7" does not read as the int 7, nor the int 3 as 3.0f. Each
    // mismatched read returns the fallback, just as for a missing key.
    this->checkNowAndAfterReopen([](const eng::PreferenceStore& store) {
        EXPECT_EQ(store.getFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(store.getString("int", "none"), "none");
        EXPECT_EQ(store.getInt("float", -1), -1);
        EXPECT_EQ(store.getString("float", "none"), "none");
        EXPECT_EQ(store.getInt("string", -1), -1);
        EXPECT_EQ(store.getFloat("string", -1.0f), -1.0f);
        // The key still exists; only the typed read misses.
        EXPECT_TRUE(store.hasKey("string"));
    });
}

TYPED_TEST(PreferenceStore, OverwriteReplacesValueAndType) {
    this->store().setInt("volume", 80);
    this->store().setInt("volume", 60);
    this->store().setString("speed", "fast");
    this->store().setFloat("speed", 1.5f);

    this->checkNowAndAfterReopen([](const eng::PreferenceStore& store) {
        EXPECT_EQ(store.getInt("volume", -1), 60);
        EXPECT_EQ(store.getFloat("speed", -1.0f), 1.5f);
        EXPECT_EQ(store.getString("speed", "gone"), "gone");
        // One entry for "speed" shows that the float took the string's place; the two types do not
        // live side by side under one key.
        EXPECT_THAT(keysOf(store.entries()), ElementsAre("speed", "volume"));
    });
}

TYPED_TEST(PreferenceStore, DeleteAllForgetsEverything) {
    this->store().setInt("a", 1);
    this->store().setFloat("b", 2.0f);
    this->store().setString("c", "3");
    this->store().deleteAll();

    this->checkNowAndAfterReopen([](const eng::PreferenceStore& store) {
        EXPECT_THAT(store.entries(), IsEmpty());
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_EQ(store.getString("c", "default"), "default");
    });

    // Writes to the store that was just reopened, so clearing must leave it usable and the old
    // keys must not return with the new one.
    this->store().setInt("a", 9);
    this->checkNowAndAfterReopen([](const eng::PreferenceStore& store) {
        EXPECT_EQ(store.getInt("a", 0), 9);
        EXPECT_THAT(keysOf(store.entries()), ElementsAre("a"));
    });
}

TYPED_TEST(PreferenceStore, EntriesAreSortedByKeyBytes) {
    for (const char* key : {"b", "aa", "B", "a", "é", "a.b", "a0"})
        this->store().setString(key, std::string("v-") + key);

    this->checkNowAndAfterReopen([](const eng::PreferenceStore& store) {
        const auto entries = store.entries();
        // Order follows unsigned byte values: 'B' (0x42) precedes 'a' (0x61), and a prefix
        // precedes longer keys. After "a", the second byte decides: '.' (0x2E), '0' (0x30), 'a'
        // (0x61). In UTF-8 "é" starts with 0xC3, so it comes last; compared as signed chars it
        // would come first.
        EXPECT_THAT(keysOf(entries), ElementsAre("B", "a", "a.b", "a0", "aa", "b", "é"));
        // Each value is built from its own key, so a sort that moved keys without their values
        // would show here.
        for (const auto& entry : entries)
            EXPECT_EQ(std::get<std::string>(entry.value), "v-" + entry.key);
    });
}

} // namespace
} // namespace ruvu_test
