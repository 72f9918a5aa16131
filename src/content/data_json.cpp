/*
 * Loads one JSON file into a Reader and hands out its values by type, each with the caller's
 * fallback. The constructor leaves root() an object even after a failure, so callers can look up
 * keys without testing ok() first. A getter returns the fallback silently when the key is absent,
 * and also logs a warning when the value has the wrong type. Nothing here throws for such a value:
 * the type is tested before get is called.
 */
#include "content/data_json.hpp"

#include "content/data_files.hpp"
#include "platform/core/log.hpp"

namespace content::data {

using nlohmann::json;

Reader::Reader(std::string_view path)
    : path_(path) {
    const std::optional<std::string_view> text = dataFile(path);
    if (!text) {
        eng::log::warning("data/" + path_ + " is missing; built-in values are used.");
        root_ = json::object();
        return;
    }
    root_ = json::parse(*text, nullptr, false);
    // With exceptions off, a syntax error gives a discarded value. Valid JSON whose top level is
    // an array or a plain value is refused as well.
    if (root_.is_discarded() || !root_.is_object()) {
        eng::log::warning("data/" + path_ + " can't be read; built-in values are used.");
        root_ = json::object();
        return;
    }
    // Tells only that the file parsed to an object; a later problem() does not clear it.
    ok_ = true;
}

void Reader::problem(const std::string& where, const std::string& what) {
    eng::log::warning("data/" + path_ + ", " + where + ": " + what);
}

float Reader::number(const json& in, const char* key, float fallback, const std::string& where) {
    auto it = in.find(key);
    if (it == in.end())
        return fallback;
    if (!it->is_number()) {
        problem(where, "must be a number");
        return fallback;
    }
    return it->get<float>();
}

int Reader::whole(const json& in, const char* key, int fallback, const std::string& where) {
    auto it = in.find(key);
    if (it == in.end())
        return fallback;
    // The test is on how the number is stored: 3 passes, while 3.0 is held as floating point and
    // gets the fallback.
    if (!it->is_number_integer()) {
        problem(where, "must be a whole number");
        return fallback;
    }
    return it->get<int>();
}

bool Reader::flag(const json& in, const char* key, bool fallback, const std::string& where) {
    auto it = in.find(key);
    if (it == in.end())
        return fallback;
    if (!it->is_boolean()) {
        problem(where, "must be true or false");
        return fallback;
    }
    return it->get<bool>();
}

std::string Reader::text(const json& in, const char* key, std::string fallback,
                         const std::string& where) {
    auto it = in.find(key);
    if (it == in.end())
        return fallback;
    if (!it->is_string()) {
        problem(where, "must be a text");
        return fallback;
    }
    return it->get<std::string>();
}

// All three parts are tested before out is written, so a refused value leaves it unchanged.
bool Reader::vec3(const json& value, eng::Vec3& out, const std::string& where) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number()) {
        problem(where, "must be [x, y, z]");
        return false;
    }
    out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    return true;
}

eng::Vec3 Reader::vec3(const json& in, const char* key, eng::Vec3 fallback,
                       const std::string& where) {
    auto it = in.find(key);
    eng::Vec3 v = fallback;
    if (it != in.end() && !vec3(*it, v, where))
        v = fallback;
    return v;
}

} // namespace content::data
