#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace timesource {

// Whether `text` is "MM-dd-yyyy" or "MM-dd-yyyy/HH:mm:ss" with a real calendar day and time.
bool validDate(const std::string& text);

// The record for `now` (UTC): "MM-dd-yyyy/HH:mm:ss". A fixed `date` replaces the day, and also
// the time when it has one.
std::string record(std::chrono::system_clock::time_point now,
                   const std::optional<std::string>& date);

// File extensions the site is served with, and their types (browsers want application/wasm).
std::vector<std::pair<std::string, std::string>> siteTypes();

} // namespace timesource
