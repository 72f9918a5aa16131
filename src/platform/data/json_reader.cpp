/*
 * Turns JSON text into values that are checked as they are read: a getter gives what the file
 * holds if its type and range fit, otherwise a fallback, and notes what it turned down in a shared
 * Problems list. Document owns the parsed tree, while Object and Value only point into it and must
 * not outlive it. An Object remembers which keys were asked for and reports the others when it is
 * destroyed, so the list is complete only after the last Object is gone. The functions at the end
 * fold lines that differ only in list indexes before they are logged.
 */
#include "platform/data/json_reader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "platform/core/log.hpp"

namespace eng::data {

using nlohmann::json;

// Shared by a Document and the Objects and Values made from it. The problem list is only borrowed,
// so it must outlive them, Object destructors included, since those still add lines.
struct Context {
    std::string file;
    Problems* problems;
    // Keys and values come from the file: a line shows their control bytes escaped, and is cut.
    void add(const std::string& path, const std::string& what) const {
        problems->lines.push_back(
            log::escaped(file + (path.empty() ? "" : ": " + path) + ": " + what, 600));
    }
};

namespace {

// A pass over a text that takes every value and stops at the first fault; each use below
// overrides what it looks at.
class PassSax : public nlohmann::json_sax<json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

// Records why a text is not JSON. Parsing without exceptions drops the reason, so a second pass
// over a broken text collects it.
class ErrorSax : public PassSax {
public:
    std::string message;

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        message = ex.what();
        // "[json.exception.parse_error.101] parse error at line 3, ..." reads better without
        // the library's prefix.
        if (auto close = message.find("] "); message.starts_with("[") && close != message.npos)
            message.erase(0, close + 2);
        return false;
    }
};

// Finds the keys an object holds twice, which parsing lets pass with the last one kept.
class DuplicateSax : public PassSax {
public:
    std::vector<std::string> found;

    // Each open object has its own key set on the stack, so {"a":1,"b":{"a":2}} holds no
    // duplicate, and neither do two list items with the same keys.
    bool start_object(std::size_t) override {
        keys_.emplace_back();
        return true;
    }
    bool key(string_t& k) override {
        // The insert comes first so that the set stays complete even after kShown keys have been
        // collected. A key held three times is collected twice.
        if (!keys_.back().insert(k).second && found.size() < kShown)
            found.push_back(k);
        return true;
    }
    bool end_object() override {
        keys_.pop_back();
        return true;
    }
    static constexpr std::size_t kShown = 5;

private:
    std::vector<std::set<std::string>> keys_;
};

// Numbers in messages as the file writes them, whatever the device's decimal separator.
std::string numberText(double v) {
    // A whole number prints without a fraction, 5.0 as "5" where dump would write "5.0". The bound
    // of 1e15 keeps the cast within the range of long long.
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    return json(v).dump();
}

} // namespace

// Runs over the raw text before a tree is built, because walks of a tree such as dump recurse once
// per level. It does not check the syntax: closing brackets are not matched to their kind, and
// surplus ones are passed over so that the unsigned depth cannot wrap.
bool nestedTooDeep(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and a bracket after it is still not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

// An empty result means the text is acceptable JSON. The depth test comes first, since text nested
// too deep may otherwise be well formed and would give no parser message.
std::string parseError(std::string_view text) {
    if (nestedTooDeep(text))
        return "nested deeper than " + std::to_string(kMaxNesting) + " levels";
    if (json::accept(text))
        return {};
    ErrorSax sax;
    json::sax_parse(text, &sax);
    // The message quotes what it last read, which may be megabytes of anything.
    return sax.message.empty() ? "not JSON" : log::escaped(sax.message, 200);
}

// ---- Value ----

void Value::problem(const std::string& what) const {
    context_->add(path_, what);
}

std::string Value::shown() const {
    if (value_ == nullptr)
        return "nothing";
    std::string s = value_->dump();
    // A dump of 50 bytes becomes its first 37 and three dots, 40 in all; one of exactly 40 stays
    // whole.
    if (s.size() > 40)
        s = s.substr(0, 37) + "...";
    return s;
}

// Reads value_ without a null test, so callers check for null first. That order also makes an
// absent key silent: only a value of the wrong type adds a line.
bool Value::kind(bool ok, const char* wanted) const {
    if (!ok)
        problem(std::string("must be ") + wanted + ", not " + value_->type_name() + " " + shown() +
                "; the default is used");
    return ok;
}

// Both limits are inclusive, and integers are accepted as well as fractions. The fallback is
// returned as given, without a range check.
float Value::number(float fallback, float min, float max) const {
    if (value_ == nullptr || !kind(value_->is_number(), "a number"))
        return fallback;
    const double v = value_->get<double>();
    // Compared as a double, before narrowing: with a maximum of 1, the value 1.00000001 is refused
    // although it would round to 1 as a float.
    if (!std::isfinite(v) || v < min || v > max) {
        problem(shown() + " is outside " + numberText(min) + " to " + numberText(max) +
                "; the default " + numberText(fallback) + " is used");
        return fallback;
    }
    return static_cast<float>(v);
}

// Goes by how the number is written: 3 is accepted, but 3.0 is stored as a floating point number
// and refused.
int Value::whole(int fallback, int min, int max) const {
    if (value_ == nullptr || !kind(value_->is_number_integer(), "a whole number"))
        return fallback;
    // Unsigned values past the signed range are out of range too.
    const bool big = value_->is_number_unsigned() &&
                     value_->get<std::uint64_t>() >
                         static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Read as signed, 18446744073709551615 would turn into -1 and could pass a range that includes
    // it. Pinned to the largest signed value, it lies above every possible int maximum.
    const std::int64_t v =
        big ? std::numeric_limits<std::int64_t>::max() : value_->get<std::int64_t>();
    if (v < min || v > max) {
        problem(shown() + " is outside " + std::to_string(min) + " to " + std::to_string(max) +
                "; the default " + std::to_string(fallback) + " is used");
        return fallback;
    }
    return static_cast<int>(v);
}

bool Value::flag(bool fallback) const {
    if (value_ == nullptr || !kind(value_->is_boolean(), "true or false"))
        return fallback;
    return value_->get<bool>();
}

std::string Value::text(std::string fallback) const {
    if (value_ == nullptr || !kind(value_->is_string(), "a text"))
        return fallback;
    return value_->get<std::string>();
}

// All or nothing: one coordinate out of range gives the whole fallback, never a mix of the two.
// The limit applies to both signs and is itself allowed.
Vec3 Value::vec3(Vec3 fallback, float limit) const {
    if (value_ == nullptr)
        return fallback;
    const bool shape =
        value_->is_array() && value_->size() == 3 &&
        std::all_of(value_->begin(), value_->end(), [](const json& c) { return c.is_number(); });
    if (!shape) {
        problem("must be [x, y, z], not " + shown() + "; the default is used");
        return fallback;
    }
    float c[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const double v = (*value_)[i].get<double>();
        if (!std::isfinite(v) || std::abs(v) > limit) {
            problem(shown() + " has a coordinate outside -" + numberText(limit) + " to " +
                    numberText(limit) + "; the default is used");
            return fallback;
        }
        c[i] = static_cast<float>(v);
    }
    return {c[0], c[1], c[2]};
}

Color Value::color(Color fallback) const {
    if (value_ == nullptr)
        return fallback;
    constexpr double kBrightest = 16.0; // emission may be brighter than white
    const bool shape = value_->is_array() && (value_->size() == 3 || value_->size() == 4) &&
                       std::all_of(value_->begin(), value_->end(), [](const json& c) {
                           // The type test must stay first, because get throws for a value that is
                           // not a number.
                           return c.is_number() && std::isfinite(c.get<double>()) &&
                                  c.get<double>() >= 0.0 && c.get<double>() <= kBrightest;
                       });
    if (!shape) {
        problem("must be [r, g, b] or [r, g, b, a] with parts from 0 to 16, not " + shown() +
                "; the default is used");
        return fallback;
    }
    const auto at = [&](std::size_t i) { return static_cast<float>((*value_)[i].get<double>()); };
    // Alpha is optional and defaults to opaque: [1, 0.5, 0] gives 1, 0.5, 0, 1.
    return {at(0), at(1), at(2), value_->size() == 4 ? at(3) : 1.0f};
}

// Empty both for an absent value and for one of another type, but only the latter adds a line.
// Each call makes an Object with its own list of asked keys, so reading one object through two of
// them reports keys that only the other asked for.
std::optional<Object> Value::object() const {
    if (value_ == nullptr || !kind(value_->is_object(), "an object"))
        return std::nullopt;
    return Object(*value_, path_, context_);
}

// With a maximum of 100, a list of 120 gives its first 100 items and one problem line. Each item
// carries its index in its path, such as "events[12]", and points into the tree rather than
// holding a copy.
std::vector<Value> Value::items(std::size_t maxCount) const {
    std::vector<Value> out;
    if (value_ == nullptr || !kind(value_->is_array(), "a list"))
        return out;
    const std::size_t n = std::min(value_->size(), maxCount);
    if (value_->size() > maxCount)
        problem("lists " + std::to_string(value_->size()) + " items, more than the " +
                std::to_string(maxCount) + " allowed; the rest are left out");
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(Value(&(*value_)[i], path_ + "[" + std::to_string(i) + "]", context_));
    return out;
}

// ---- Object ----

Object::Object(const json& value, std::string path, std::shared_ptr<Context> context)
    : value_(&value)
    , path_(std::move(path))
    , context_(std::move(context)) {}

// The source must stay silent once moved from: object() moves a temporary into its optional, and a
// report from that temporary would call every key unknown, as none has been asked for yet. The
// asked keys move along, so earlier lookups still count.
Object::Object(Object&& other) noexcept
    : value_(other.value_)
    , path_(std::move(other.path_))
    , context_(std::move(other.context_))
    , asked_(std::move(other.asked_)) {
    other.moved_ = true;
}

// Catches misspelt keys: if the code asks for "speed" and the file holds "speeed", the latter is
// reported here. This reads the tree and writes to the problem list, so both must still exist.
Object::~Object() {
    if (moved_ || context_ == nullptr)
        return;
    for (const auto& [key, value] : value_->items())
        if (std::find(asked_.begin(), asked_.end(), key) == asked_.end())
            context_->add(childPath(key), "unknown key, ignored");
}

std::string Object::childPath(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

// Marks a key as known without reading it, which keeps the destructor from reporting it. Each key
// is stored once, however often it is asked for.
void Object::allow(std::string_view key) {
    if (std::find(asked_.begin(), asked_.end(), key) == asked_.end())
        asked_.emplace_back(key);
}

// The key counts as asked for even when absent. An absent key gives a Value without a target,
// whose getters return their fallbacks.
Value Object::operator[](std::string_view key) {
    allow(key);
    auto it = value_->find(key);
    return Value(it == value_->end() ? nullptr : &*it, childPath(key), context_);
}

// Does not mark the key: one that is only tested here is still reported as unknown.
bool Object::has(std::string_view key) const {
    return value_->contains(key);
}

// Marks every key as known, which suits an object whose keys are free names rather than a fixed
// set.
std::vector<std::string> Object::keys() {
    std::vector<std::string> out;
    for (const auto& [key, value] : value_->items()) {
        allow(key);
        out.push_back(key);
    }
    return out;
}

// Counts the whole shared list, not just this object's lines. Comparing the count before and after
// a stretch of reading tells whether that stretch added problems.
std::size_t Object::problemCount() const {
    return context_->problems->lines.size();
}

void Object::problem(const std::string& what) const {
    context_->add(path_, what);
}

// ---- Document ----

Document::Document(std::string_view text, std::string file, Problems& problems)
    : context_(std::make_shared<Context>(Context{std::move(file), &problems})) {
    // The false argument makes a syntax error yield a discarded value instead of an exception.
    // Text nested too deep is given the same state by hand, so both take the one error path below.
    if (!nestedTooDeep(text))
        json_ = json::parse(text, nullptr, false);
    else
        json_ = json(json::value_t::discarded);
    if (json_.is_discarded()) {
        context_->add("", "can't be read (" + parseError(text) + "); built-in values are used");
        // An empty object keeps root() usable: every lookup then finds nothing and gives its
        // fallback, while ok_ keeps its earlier value.
        json_ = json::object();
        return;
    }
    if (!json_.is_object()) {
        context_->add("", std::string("must hold an object, not ") + json_.type_name() +
                              "; built-in values are used");
        json_ = json::object();
        return;
    }
    ok_ = true;
    // The finished tree no longer shows repeated keys, so the text is passed over again, and only
    // once it is known to parse.
    DuplicateSax duplicates;
    json::sax_parse(text, &duplicates);
    for (const std::string& key : duplicates.found)
        context_->add("", "holds the key \"" + log::escaped(key, 60) +
                              "\" twice in one object; the last one is used");
}

// Each call starts a new list of asked keys, so one root should be kept for the whole reading.
Object Document::root() {
    return Object(json_, "", context_);
}

const std::string& Document::file() const {
    return context_->file;
}

namespace {

// "events[12].enemy" and "events[7].enemy" name one cause: the line with its list indexes gone,
// and so do a wave file's "entry 12" and "entry 7".
std::string withoutIndexes(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        out += line[i];
        const bool list = line[i] == '[';
        if (!list && !out.ends_with("entry "))
            continue;
        std::size_t end = i + 1;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9')
            ++end;
        // An index needs at least one digit, and in a list a closing bracket right after it. So
        // "events[12].enemy" becomes "events[].enemy", while a value such as [1, 2, 3] quoted in a
        // message stays as it is.
        if (end == i + 1 || (list && (end == line.size() || line[end] != ']')))
            continue;
        // Stops on the last digit, so the loop's own step lands on the character after the number.
        i = end - 1;
    }
    return out;
}

} // namespace

// Keeps the first line of each cause, in order of appearance; causes, more and out run side by
// side, one entry per cause.
std::vector<std::string> onePerCause(std::vector<std::string> lines) {
    std::vector<std::string> out, causes;
    std::vector<std::size_t> more;
    for (std::string& line : lines) {
        std::string cause = withoutIndexes(line);
        const auto seen = std::find(causes.begin(), causes.end(), cause);
        if (seen != causes.end()) {
            const auto first = static_cast<std::size_t>(seen - causes.begin());
            // A plain repeat of the kept line is dropped uncounted. Lines for items 1, 1 and 2
            // leave the first with "(and 1 more like it)".
            if (line != out[first])
                ++more[first];
            continue;
        }
        causes.push_back(std::move(cause));
        more.push_back(0);
        out.push_back(std::move(line));
    }
    // The counts are added only after the loop, since a changed line would no longer equal its
    // later repeats.
    for (std::size_t i = 0; i < out.size(); ++i)
        if (more[i] > 0)
            out[i] += " (and " + std::to_string(more[i]) + " more like it)";
    return out;
}

void warnOnePerCause(std::vector<std::string> lines) {
    for (const std::string& line : onePerCause(std::move(lines)))
        log::warning(line);
}

} // namespace eng::data
