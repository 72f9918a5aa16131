#include "platform/core/numbers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace eng {
namespace {
char separator = '.';
bool detected = false;

// Languages whose number format uses a decimal comma.
bool usesDecimalComma(std::string_view locale) {
    static constexpr std::string_view comma[] = {"fr", "de", "es", "it", "pt", "ru", "nl", "pl",
                                                 "tr", "sv", "da", "fi", "nb", "nn", "cs", "sk",
                                                 "hu", "ro", "el", "uk", "id", "vi"};
    std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
    for (auto c : comma)
        if (language == c)
            return true;
    return false;
}

void ensureDetected() {
    if (!detected)
        NumberFormat::detectFromEnvironment();
}

std::string localise(std::string text) {
    if (separator != '.')
        for (char& c : text)
            if (c == '.')
                c = separator;
    return text;
}
} // namespace

int roundToInt(double value) {
    return static_cast<int>(std::nearbyint(value));
}

char NumberFormat::decimalSeparator() {
    ensureDetected();
    return separator;
}

void NumberFormat::setDecimalSeparator(char s) {
    detected = true;
    separator = s;
}

void NumberFormat::detectFromEnvironment() {
    detected = true;
    separator = '.';
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0') {
            separator = usesDecimalComma(v) ? ',' : '.';
            return;
        }
    }
}

std::string formatFixed(double value, int decimals) {
    ensureDetected();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return localise(buf);
}

std::string formatFloat(float value) {
    ensureDetected();
    const auto v = static_cast<double>(value);
    char buf[64];
    if (!std::isfinite(value)) {
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    // The fewest significant digits that read back as the same float (9 always do).
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
        if (std::strtof(buf, nullptr) == value)
            break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // %g would write 100 as "1e+02" (it goes to an exponent once that reaches the digit
    // count); positional text is what players read, so exponents are kept for the very
    // small and for large round numbers (1e+07).
    if (exponent < -4 || exponent >= std::max(digits, 7))
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    else
        std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent), v);
    return localise(buf);
}

} // namespace eng
