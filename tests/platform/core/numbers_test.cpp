/*
 * Pins down how numbers are rounded and turned into text, and how the decimal separator is chosen.
 * The separator is one setting for the whole process, so the fixtures save it, start from a dot
 * and put it back; the locale tests do the same with the environment variables it is detected
 * from. Tables of cases feed the parameterised tests, and one sweep reads the written text back to
 * compare exact values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "platform/core/numbers.hpp"

namespace {

struct RoundCase {
    double value;
    int expected;
    // GoogleTest finds this by the argument's type and uses it to name the case in its output.
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.value; }
};

class CoreRoundToInt : public ::testing::TestWithParam<RoundCase> {};

TEST_P(CoreRoundToInt, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(eng::roundToInt(GetParam().value), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Values, CoreRoundToInt,
                         ::testing::Values(RoundCase{7.5, 8}, RoundCase{4.5, 4},
                                           RoundCase{-2.5, -2}, RoundCase{0.5, 0},
                                           RoundCase{1.5, 2}, RoundCase{-0.5, 0},
                                           RoundCase{-3.5, -4}, RoundCase{2.4999, 2},
                                           RoundCase{2.5001, 3}, RoundCase{-7.49, -7},
                                           RoundCase{99.5, 100}));

// Keeps the process-wide separator as each test found it.
class CoreNumbers : public ::testing::Test {
protected:
    CoreNumbers()
        : saved_(eng::NumberFormat::decimalSeparator()) {
        // The expected texts are written with a dot, so they must not depend on the separator in
        // force before the test.
        eng::NumberFormat::setDecimalSeparator('.');
    }
    ~CoreNumbers() override { eng::NumberFormat::setDecimalSeparator(saved_); }

private:
    char saved_;
};

TEST_F(CoreNumbers, FormatFixedWritesExactlyTheDecimalsAsked) {
    EXPECT_EQ(eng::formatFixed(std::fmod(65.25, 60.0), 3), "5.250");
    EXPECT_EQ(eng::formatFixed(0.0, 3), "0.000");
    // Rounding carries into the whole part and gives 60, not 0, even where the value was a
    // remainder of 60.
    EXPECT_EQ(eng::formatFixed(59.99996, 3), "60.000");
    EXPECT_EQ(eng::formatFixed(12.3456, 2), "12.35");
    // -1.25 is an exact tie at one decimal, and the even digit 2 wins.
    EXPECT_EQ(eng::formatFixed(-1.25, 1), "-1.2");
    EXPECT_EQ(eng::formatFixed(42.0, 0), "42");
}

TEST_F(CoreNumbers, TheDecimalSeparatorIsTheDevicesOne) {
    eng::NumberFormat::setDecimalSeparator(',');
    EXPECT_EQ(eng::formatFixed(std::fmod(65.25, 60.0), 3), "5,250");
    EXPECT_EQ(eng::formatFloat(0.5f), "0,5");
    // With no decimals there is no separator, and thousands are not grouped either.
    EXPECT_EQ(eng::formatFixed(1234.0, 0), "1234");
}

struct FloatCase {
    float value;
    const char* text;
    friend void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.text; }
};

// Takes the parameter through the interface class because the fixture already supplies the test
// base.
class CoreFormatFloat : public CoreNumbers, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(CoreFormatFloat, WritesTheShortestTextThatReadsBack) {
    EXPECT_EQ(eng::formatFloat(GetParam().value), GetParam().text);
}

// One third needs eight digits before it reads back as the same float, while 0.1 needs just one.
// 16777216 is written out in full, without an exponent.
INSTANTIATE_TEST_SUITE_P(
    Values, CoreFormatFloat,
    ::testing::Values(FloatCase{0.0f, "0"}, FloatCase{1.0f, "1"}, FloatCase{0.1f, "0.1"},
                      FloatCase{-2.25f, "-2.25"}, FloatCase{1.0f / 3.0f, "0.33333334"},
                      // whole numbers as the loading screen shows percentages
                      FloatCase{20.0f, "20"}, FloatCase{50.0f, "50"}, FloatCase{100.0f, "100"},
                      FloatCase{99.5f, "99.5"}, FloatCase{123456.0f, "123456"},
                      FloatCase{1234567.5f, "1234567.5"}, FloatCase{0.0001f, "0.0001"},
                      FloatCase{0.07f, "0.07"}, FloatCase{16777216.0f, "16777216"}));

TEST_F(CoreNumbers, FormatFloatRoundTripsEveryKindOfValue) {
    // Steps through about eighty magnitudes. The float next to each one is tested too, since one
    // digit too few would make both read back alike.
    for (float v = 1e-4f; v < 1e7f; v *= 1.37f)
        for (float x : {v, -v, std::nextafter(v, 0.0f)}) {
            const std::string text = eng::formatFloat(x);
            // Compared for equality, without a tolerance; strtof expects the dot the fixture has
            // set.
            ASSERT_EQ(std::strtof(text.c_str(), nullptr), x) << text;
        }
}

// Sets, and afterwards restores, the locale variables the separator is read from.
class CoreLocale : public CoreNumbers {
protected:
    // Position i here belongs to position i of the saved values.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    CoreLocale() {
        // Copies the text, because the pointer from getenv may not survive a later setenv.
        for (int i = 0; i < 3; ++i)
            if (const char* v = std::getenv(kNames[i]))
                saved_[i] = v;
    }
    // Runs before the base destructor, which then restores the separator. An empty optional means
    // the variable was unset and is removed again.
    ~CoreLocale() override {
        for (int i = 0; i < 3; ++i)
            set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    static void set(const char* name, const char* value) {
        if (value == nullptr)
            unsetenv(name);
        else
            setenv(name, value, 1);
    }

private:
    std::optional<std::string> saved_[3];
};

// LC_ALL goes before LC_NUMERIC, and that before LANG: with en_US.UTF-8 in the first and de_DE in
// the second, the result is a dot. A bare language such as "ru" is enough to decide.
TEST_F(CoreLocale, TheFirstSetLocaleVariableDecidesTheSeparator) {
    struct Case {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        char separator;
    };
    for (const Case c :
         {Case{"de_DE.UTF-8", nullptr, "en_US.UTF-8", ','}, Case{nullptr, "fr_FR", "en_US", ','},
          Case{"", "", "pt_BR.UTF-8", ','}, Case{nullptr, nullptr, "en_GB.UTF-8", '.'},
          Case{"en_US.UTF-8", "de_DE", nullptr, '.'}, Case{nullptr, nullptr, "C.UTF-8", '.'},
          Case{nullptr, nullptr, nullptr, '.'}, Case{"ru", nullptr, nullptr, ','}}) {
        set("LC_ALL", c.lcAll);
        set("LC_NUMERIC", c.lcNumeric);
        set("LANG", c.lang);
        // Reads the variables when called, so they have to be set beforehand.
        eng::NumberFormat::detectFromEnvironment();
        EXPECT_EQ(eng::NumberFormat::decimalSeparator(), c.separator)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcNumeric ? c.lcNumeric : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

} // namespace
