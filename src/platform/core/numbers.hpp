#pragma once
#include <string>

namespace eng {

// Nearest integer, halves to the even neighbour (7.5 -> 8, 4.5 -> 4).
int roundToInt(double value);

// Numbers as the player's device writes them. The decimal separator comes from the
// environment's locale (LC_ALL, LC_NUMERIC, LANG) and may be set for tests.
class NumberFormat {
public:
    static char decimalSeparator();
    static void setDecimalSeparator(char separator);
    static void detectFromEnvironment();
};

// Fixed point with exactly `decimals` decimals ("f3").
std::string formatFixed(double value, int decimals);
// The shortest text that reads back as the same float.
std::string formatFloat(float value);

} // namespace eng
