/*
 * Builds and checks the fixed-width text in which the time is served. validDate accepts exactly 10
 * or 19 characters, and record relies on those widths to lay a given date over the current UTC
 * time by position alone.
 */
#include "time_record.hpp"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace timesource {

namespace {

// Running past the end counts as no digit. The cast matters because isdigit is undefined for
// negative char values.
bool digitsAt(const std::string& t, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i)
        if (i >= t.size() || std::isdigit(static_cast<unsigned char>(t[i])) == 0)
            return false;
    return true;
}

// Call only after digitsAt has passed for the same range, since stoi throws on text without
// digits.
int number(const std::string& t, std::size_t from, std::size_t count) {
    return std::stoi(t.substr(from, count));
}

} // namespace

bool validDate(const std::string& t) {
    if (t.size() != 10 && t.size() != 19)
        return false;
    if (!digitsAt(t, 0, 2) || t[2] != '-' || !digitsAt(t, 3, 2) || t[5] != '-' ||
        !digitsAt(t, 6, 4))
        return false;
    // ok() knows month lengths and leap years: 02-29-2024 passes, 02-29-2023 does not.
    const std::chrono::year_month_day day{std::chrono::year{number(t, 6, 4)},
                                          std::chrono::month{unsigned(number(t, 0, 2))},
                                          std::chrono::day{unsigned(number(t, 3, 2))}};
    if (!day.ok())
        return false;
    if (t.size() == 10)
        return true;
    return t[10] == '/' && digitsAt(t, 11, 2) && t[13] == ':' && digitsAt(t, 14, 2) &&
           t[16] == ':' && digitsAt(t, 17, 2) && number(t, 11, 2) < 24 && number(t, 14, 2) < 60 &&
           number(t, 17, 2) < 60;
}

std::string record(std::chrono::system_clock::time_point now,
                   const std::optional<std::string>& date) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    // Fills a local tm, so concurrent requests do not share gmtime's static buffer.
    gmtime_r(&seconds, &utc);
    char text[96];
    // tm_mon counts from 0 and tm_year from 1900, so 2 and 124 print as 03 and 2024.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d/%02d:%02d:%02d", utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    std::string out = text;
    // A 10-character date leaves the running clock in place: "03-05-2024/07:08:09" with
    // "12-25-2030" becomes "12-25-2030/07:08:09".
    if (date)
        out.replace(0, date->size(), *date);
    return out;
}

std::vector<std::pair<std::string, std::string>> siteTypes() {
    return {{"html", "text/html"},
            {"js", "text/javascript"},
            {"mjs", "text/javascript"},
            {"wasm", "application/wasm"},
            {"data", "application/octet-stream"},
            {"ogg", "audio/ogg"},
            {"json", "application/json"},
            {"webmanifest", "application/manifest+json"},
            {"png", "image/png"},
            {"svg", "image/svg+xml"},
            {"css", "text/css"}};
}

} // namespace timesource
