/*
 * Turns the contents of a preference store into JSON text. Keys and strings may hold arbitrary
 * bytes, so they go through an escaping step before they reach the JSON library, whose dump throws
 * on invalid UTF-8 by default.
 */
#include "platform/store/store_text.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <variant>

namespace eng {
namespace {

// Length of the well-formed UTF-8 sequence at `i` (no overlong forms, surrogates or code
// points past U+10FFFF), or 0.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u;
    };
    const auto cont = [&](std::size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return i + k < s.size() && byte(i + k) >= lo && byte(i + k) <= hi;
    };
    const unsigned b0 = byte(i);
    if (b0 <= 0x7F)
        return 1;
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return cont(1) ? 2 : 0;
    // The second byte carries the extra limits: after E0 it starts at A0, which rules out overlong
    // forms, and after ED it stops at 9F, which rules out surrogates. F0 and F4 below work the
    // same way.
    if (b0 >= 0xE0 && b0 <= 0xEF)
        return cont(1, b0 == 0xE0 ? 0xA0 : 0x80, b0 == 0xED ? 0x9F : 0xBF) && cont(2) ? 3 : 0;
    if (b0 >= 0xF0 && b0 <= 0xF4)
        return cont(1, b0 == 0xF0 ? 0x90 : 0x80, b0 == 0xF4 ? 0x8F : 0xBF) && cont(2) && cont(3)
                   ? 4
                   : 0;
    return 0;
}

} // namespace

std::string printableText(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (const std::size_t n = utf8Length(bytes, i); n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
            continue;
        }
        // Only one byte is consumed, so decoding restarts at the next one: C3 41 becomes \xC3
        // followed by A.
        const auto b = static_cast<unsigned char>(bytes[i++]);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

std::string storeAsJson(const PreferenceStore& store) {
    nlohmann::json out = nlohmann::json::object();
    for (const StoredEntry& e : store.entries()) {
        nlohmann::json value;
        const char* type = "string";
        if (const auto* i = std::get_if<std::int32_t>(&e.value)) {
            type = "int";
            value = *i;
        } else if (const auto* f = std::get_if<float>(&e.value)) {
            type = "float";
            value = *f;
        } else {
            value = printableText(std::get<std::string>(e.value));
        }
        // A braced list of pairs that start with a string becomes a JSON object, not an array.
        out[printableText(e.key)] = {{"type", type}, {"value", value}};
    }
    return out.dump();
}

} // namespace eng
