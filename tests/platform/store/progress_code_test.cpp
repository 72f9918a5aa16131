// The progress code that carries every stored value to another device, and its file.
#include "platform/store/memory_store.hpp"
#include "platform/store/progress_code.hpp"
#include "platform/store/store_test_support.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace ruvu_test {
namespace {

// Values of every kind, keys that share their beginnings, bytes that are not text.
eng::MemoryStore sample() {
    eng::MemoryStore store;
    store.setInt("Level01", 1);
    store.setInt("Level01_", 42);
    store.setInt("Level01_Hard", std::numeric_limits<std::int32_t>::min());
    store.setInt("Level01_HardBestScore", std::numeric_limits<std::int32_t>::max());
    store.setFloat("OptionVolume", 0.1f);
    // The sign of -0 is lost on a plain ==, and NaN is unequal even to itself, which is why
    // expectSame looks at the bits of floats.
    store.setFloat("SoundVolume", -0.0f);
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.setString("RecordedTime", "2024-05-14");
    // The explicit lengths, 4 and 9, keep the zero bytes; built from the bare literals, the
    // strings would end at the first one. The dots matter too, as a dot also separates the parts
    // of a code.
    store.setString(std::string("k\0.\xff", 4), std::string("a.b\n12:3\0", 9));
    // An empty key with an empty value is an entry like the others and must not be dropped.
    store.setString("", "");
    return store;
}

// Equal, floats by their bits (NaN and -0 included).
void expectSame(const std::vector<eng::StoredEntry>& got, const eng::MemoryStore& want) {
    const std::vector<eng::StoredEntry> expected = want.entries();
    ASSERT_EQ(got.size(), expected.size());
    // Entries are compared by position, so reading a code must also give back the order of
    // entries().
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].key, expected[i].key);
        // The kinds must match before the float branch, where std::get<float> would throw on
        // another kind.
        ASSERT_EQ(got[i].value.index(), expected[i].value.index()) << got[i].key;
        if (const auto* f = std::get_if<float>(&got[i].value))
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*f),
                      std::bit_cast<std::uint32_t>(std::get<float>(expected[i].value)));
        else
            EXPECT_EQ(got[i].value, expected[i].value) << got[i].key;
    }
}

TEST(ProgressCode, CarriesEveryValueExactlyEvenWrapped) {
    const eng::MemoryStore store = sample();
    const std::string code = eng::progressCode(store);
    EXPECT_TRUE(code.starts_with("RUVU1."));
    std::string why;
    const auto read = eng::readProgressCode(code, why);
    ASSERT_TRUE(read) << why;
    expectSame(*read, store);

    std::string wrapped;
    // Breaks and indents fall every 30 characters wherever that lands, and one follows the last
    // piece too, so the reader has to skip white space anywhere.
    for (std::size_t i = 0; i < code.size(); i += 30)
        wrapped += code.substr(i, 30) + "\r\n  ";
    const auto rewrapped = eng::readProgressCode(wrapped, why);
    ASSERT_TRUE(rewrapped) << why;
    expectSame(*rewrapped, store);

    // An empty store gives a list with no entries, which is not the same as the empty optional of
    // a refused code.
    const auto empty = eng::readProgressCode(eng::progressCode(eng::MemoryStore{}), why);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(ProgressCode, RefusesWhatIsNotAWholeCodeOfThisVersion) {
    const std::string code = eng::progressCode(sample());
    std::string changed = code;
    // Choosing between two letters makes sure the character really changes. The sum at the end
    // stays as it was and no longer fits.
    changed[code.size() / 2] = changed[code.size() / 2] == 'A' ? 'B' : 'A';
    std::string sum = code;
    sum.back() = sum.back() == '0' ? '1' : '0';
    const std::string cases[] = {
        "",
        "hello",
        "RUVU1.",
        "RUVU1..",
        "RUVU2" + code.substr(5),
        code.substr(0, code.size() - 1),
        code.substr(0, code.size() / 2) + code.substr(code.size() / 2 + 1),
        changed,
        sum,
        code + "x",
        "RUVU1.!!!!." + code.substr(code.rfind('.') + 1),
    };
    for (const std::string& bad : cases) {
        // A fresh string for each case, so a reason left by the one before cannot pass for this
        // one's.
        std::string why;
        EXPECT_FALSE(eng::readProgressCode(bad, why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(ProgressFile, ExportsBesideTheStoreAndReadsItBack) {
    TempDir dir;
    // The folder "sub" does not exist yet, so the export has to create it.
    eng::ProgressFile port(dir.path() / "sub");
    std::optional<std::string> got;
    std::string error;
    // The results are checked straight after requestCode returns, so a file request must call this
    // before it returns.
    const auto receive = [&](std::optional<std::string> text, std::string e) {
        got = std::move(text);
        error = std::move(e);
    };
    port.requestCode(eng::ProgressPort::Source::File, {}, receive);
    EXPECT_FALSE(got);
    EXPECT_NE(error.find(eng::ProgressFile::kFileName), std::string::npos) << error;

    const auto result = port.exportCode("RUVU1.abc.01234567");
    ASSERT_TRUE(result.ok) << result.detail;
    EXPECT_EQ(result.detail, port.file().string());
    // The file ends in a line break that comes back with the text; readProgressCode skips it like
    // other white space.
    port.requestCode(eng::ProgressPort::Source::File, {}, receive);
    EXPECT_EQ(got, "RUVU1.abc.01234567\n");

    // With a folder under the file's name, reading and writing must both fail. got still holds the
    // earlier code, so finding it empty proves that receive was called again.
    std::filesystem::remove(port.file());
    std::filesystem::create_directory(port.file());
    port.requestCode(eng::ProgressPort::Source::File, {}, receive);
    EXPECT_FALSE(got);
    EXPECT_FALSE(port.exportCode("x").ok) << "a folder in its place";
}

} // namespace
} // namespace ruvu_test
