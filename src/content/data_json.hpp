#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/math.hpp"

// Reading the designer files of data/ without exceptions (the web build has none): a value of
// the wrong kind, or a missing one, is reported and the builder's default is kept.
namespace content::data {

class Reader {
public:
    // Parses data/<path>; a missing or broken file is reported and reads as empty.
    explicit Reader(std::string_view path);

    const nlohmann::json& root() const { return root_; }
    bool ok() const { return ok_; }

    // `where` names the value in messages, e.g. "enemies[2].maxHealth".
    float number(const nlohmann::json& in, const char* key, float fallback,
                 const std::string& where);
    int whole(const nlohmann::json& in, const char* key, int fallback, const std::string& where);
    bool flag(const nlohmann::json& in, const char* key, bool fallback, const std::string& where);
    std::string text(const nlohmann::json& in, const char* key, std::string fallback,
                     const std::string& where);
    eng::Vec3 vec3(const nlohmann::json& in, const char* key, eng::Vec3 fallback,
                   const std::string& where);
    // A vector written as [x, y, z].
    bool vec3(const nlohmann::json& value, eng::Vec3& out, const std::string& where);

    void problem(const std::string& where, const std::string& what);

private:
    std::string path_;
    nlohmann::json root_;
    bool ok_ = false;
};

} // namespace content::data
