#include "platform/core/numbers.hpp"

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
    char buf[64];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value)
            break;
    }
    return localise(buf);
}

} // namespace eng
