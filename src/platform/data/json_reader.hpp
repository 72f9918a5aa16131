#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.hpp"

// Strict reading of the designer's JSON files. Every fault (a key nobody reads, a value of the
// wrong kind, a number out of its range, a list too long) becomes one line naming the file and
// the key path, and the reader's default is used, so a damaged file never stops the game.
// Parsing never throws: the web build has no exceptions.
namespace eng::data {

// The lines of one reading; the caller logs them or prints them.
struct Problems {
    std::vector<std::string> lines;
    bool empty() const { return lines.empty(); }
};

// The lines with one per cause: lines that differ only in their list indexes
// ("events[12].enemy" and "events[7].enemy") are told once, the first of them with
// "(and N more like it)"; a line told twice is told once.
std::vector<std::string> onePerCause(std::vector<std::string> lines);
// Logs each cause of `lines` once, as a warning.
void warnOnePerCause(std::vector<std::string> lines);

class Object;

// One value found (or not) at a key path.
class Value {
public:
    bool present() const { return value_ != nullptr; }
    const std::string& path() const { return path_; }
    const nlohmann::json* raw() const { return value_; }

    // Each reader reports a value of the wrong kind or out of range and returns `fallback`;
    // a value that is not there returns `fallback` quietly.
    float number(float fallback, float min, float max) const;
    int whole(int fallback, int min, int max) const;
    bool flag(bool fallback) const;
    std::string text(std::string fallback) const;
    // [x, y, z], each within +-limit.
    Vec3 vec3(Vec3 fallback, float limit = 1.0e5f) const;
    // [r, g, b, a] (or [r, g, b], opaque), each 0 to 1... or brighter, up to 16, for glow.
    Color color(Color fallback) const;

    // An object, or nothing (a value of another kind is reported).
    std::optional<Object> object() const;
    // The items of a list: no more than `maxCount` are read, the rest are reported.
    std::vector<Value> items(std::size_t maxCount) const;
    bool isObject() const { return value_ != nullptr && value_->is_object(); }
    bool isList() const { return value_ != nullptr && value_->is_array(); }

    // Reports a fault at this value.
    void problem(const std::string& what) const;
    // Shown in messages, e.g. `1e+06`.
    std::string shown() const;

private:
    friend class Object;
    friend class Document;
    Value(const nlohmann::json* value, std::string path, std::shared_ptr<struct Context> context)
        : value_(value)
        , path_(std::move(path))
        , context_(std::move(context)) {}
    bool kind(bool ok, const char* wanted) const;

    const nlohmann::json* value_;
    std::string path_;
    std::shared_ptr<struct Context> context_;
};

// The keys of one JSON object. When the last copy goes away, every key that was never asked
// for is reported as unknown, which is how a misspelt key gets noticed.
class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Object(Object&& other) noexcept;
    Object& operator=(Object&&) = delete;

    // The value under `key` (which counts as known from now on).
    Value operator[](std::string_view key);
    bool has(std::string_view key) const;
    // Every key in file order, all counted as known: for objects that map names to things.
    std::vector<std::string> keys();
    // A key that may stand in the file and is read some other way.
    void allow(std::string_view key);
    const std::string& path() const { return path_; }
    // How many faults this reading has found so far, in this object and elsewhere.
    std::size_t problemCount() const;
    void problem(const std::string& what) const;

private:
    friend class Value;
    friend class Document;
    Object(const nlohmann::json& value, std::string path, std::shared_ptr<Context> context);
    std::string childPath(std::string_view key) const;

    const nlohmann::json* value_;
    std::string path_;
    std::shared_ptr<Context> context_;
    std::vector<std::string> asked_;
    bool moved_ = false;
};

// One parsed file. `file` names it in every message, e.g. "data/levels.json".
class Document {
public:
    Document(std::string_view text, std::string file, Problems& problems);
    // False when the text is not a JSON object; the root then reads as empty.
    bool ok() const { return ok_; }
    Object root();
    const std::string& file() const;

private:
    std::shared_ptr<Context> context_;
    nlohmann::json json_;
    bool ok_ = false;
};

// No designer file nests this deep; a deeper one is refused before it is parsed, since parsing,
// printing and freeing nested values all recurse.
constexpr std::size_t kMaxNesting = 64;
// True when `text` opens more than `kMaxNesting` brackets and braces inside each other.
bool nestedTooDeep(std::string_view text);

// Why a text is not JSON ("syntax error ... at line 3, column 7"), empty when it is.
std::string parseError(std::string_view text);

} // namespace eng::data
