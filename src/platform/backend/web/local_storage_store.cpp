/*
 * Keeps preferences in memory and mirrors them, as tagged and escaped text, into a browser storage
 * area. The constructor decodes the items under the prefix into memory, and lookups are answered
 * from there. A write changes memory first and then storage; a key that storage refuses joins a
 * pending set, which the next write and the destructor try again through catchUp. Without usable
 * storage the same object works from memory alone.
 */
#include "platform/backend/web/local_storage_store.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <variant>

#include "platform/core/log.hpp"

namespace eng {
namespace {

// Length of the well-formed UTF-8 sequence starting at `i` (overlong forms, surrogates and
// code points past U+10FFFF excluded, as a browser's decoder would), or 0.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u;
    };
    // A NUL, or an index past the end, reads as 0 and falls through every range below to the final
    // 0, so a NUL gets escaped.
    const unsigned b0 = byte(i);
    const auto cont = [&](std::size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
        const unsigned b = byte(i + k);
        return i + k < s.size() && b >= lo && b <= hi;
    };
    if (b0 >= 0x01 && b0 <= 0x7F)
        return 1;
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return cont(1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        // After E0 a second byte below A0 would be an overlong form, and after ED one above 9F
        // would be a surrogate.
        const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        // The same narrowing for four bytes: F0 needs 90 or more to avoid an overlong form, F4 at
        // most 8F to stay within U+10FFFF.
        const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
        return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string describe(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string out(1, '"');
    out.append(text.substr(0, kShown));
    out += text.size() > kShown ? "...\"" : "\"";
    return out;
}

} // namespace

std::string escapeStorageText(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        // A '%' counts as unreadable so that it is escaped itself: "50%" becomes "50%25", and a
        // '%' in stored text can only start an escape.
        const std::size_t n = bytes[i] == '%' ? 0 : utf8Length(bytes, i);
        if (n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
            continue;
        }
        // Only one byte is consumed, so decoding resumes at the next one: a cut-off sequence E2 82
        // becomes "%E2%82".
        const auto b = static_cast<unsigned char>(bytes[i++]);
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

std::optional<std::string> unescapeStorageText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\0')
            return std::nullopt; // the escaper never leaves one
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A digit missing at the end of the text counts as a bad one, so "%4" is refused rather
        // than read past the end.
        const int hi = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int lo = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        // Skips the two digits; the loop's own step skips the '%'.
        i += 2;
    }
    return out;
}

std::string encodeStoredValue(const StoredValue& value) {
    char buffer[64];
    // Built by appending: GCC 12 warns, wrongly, about "i:" + std::string here.
    std::string out(1, 's');
    out += ':';
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        out[0] = 'i';
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, *i).ptr);
    } else if (const auto* f = std::get_if<float>(&value)) {
        // The shortest text that reads back as the same float (9 digits always do); libc++
        // has no to_chars for floats yet.
        out[0] = 'f';
        // For 0.1f the first try, "0.1", already reads back equal, giving "f:0.1". NaN equals
        // nothing, itself included, so it needs its own test to stop at the first try.
        for (int digits = 1; digits <= 9; ++digits) {
            std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(*f));
            if (std::strtof(buffer, nullptr) == *f || std::isnan(*f))
                break;
        }
        out += buffer;
    } else {
        out += escapeStorageText(std::get<std::string>(value));
    }
    return out;
}

std::optional<StoredValue> decodeStoredValue(std::string_view text) {
    // Two characters are enough: "s:" is a valid empty text, while an empty number is refused
    // further down.
    if (text.size() < 2 || text[1] != ':')
        return std::nullopt;
    const std::string_view body = text.substr(2);
    switch (text[0]) {
    case 'i': {
        std::int32_t v = 0;
        const auto r = std::from_chars(body.data(), body.data() + body.size(), v);
        // The whole body must be the number: "12x" leaves the end pointer short, and a value too
        // large for 32 bits sets the error code.
        if (body.empty() || r.ec != std::errc{} || r.ptr != body.data() + body.size())
            return std::nullopt;
        return StoredValue{v};
    }
    // strtof needs a terminated string, which a view does not promise, hence the copy. It would
    // also skip leading white space, so that is refused beforehand; trailing characters are caught
    // by the end pointer.
    case 'f': {
        // strtof: libc++ has no from_chars for floats yet. It also reads "inf" and "nan".
        const std::string copy(body);
        if (copy.empty() || std::isspace(static_cast<unsigned char>(copy.front())) != 0)
            return std::nullopt;
        char* end = nullptr;
        const float v = std::strtof(copy.c_str(), &end);
        if (end != copy.c_str() + copy.size())
            return std::nullopt;
        return StoredValue{v}; // out of range still gives the nearest float (or infinity)
    }
    case 's':
        if (auto s = unescapeStorageText(body))
            return StoredValue{std::move(*s)};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

LocalStorageStore::LocalStorageStore(std::unique_ptr<StorageArea> area, std::string prefix)
    : area_(std::move(area))
    , prefix_(std::move(prefix)) {
    if (!area_->available()) {
        // From here on put stops after updating memory, and the destructor has nothing to save.
        usable_ = false;
        warnOnce("Browser storage is not available: progress lasts for this visit only.");
        return;
    }
    for (const auto& [item, text] : area_->items(prefix_)) {
        // Cutting off the prefix by length relies on items returning only keys that start with it.
        const auto key = unescapeStorageText(std::string_view(item).substr(prefix_.size()));
        auto value = decodeStoredValue(text);
        if (!key || !value) {
            log::warning("browser storage item " + describe(item) + " is damaged (" +
                         describe(text) + "); ignored, its default is used");
            continue;
        }
        values_.put(*key, std::move(*value));
    }
}

LocalStorageStore::~LocalStorageStore() {
    // The catchUp call in this condition is the last attempt to save; the warning follows only if
    // it fails.
    if (!usable_ || pending_.empty() || catchUp())
        return;
    std::string keys;
    for (const std::string& key : pending_)
        keys += (keys.empty() ? "\"" : ", \"") + escapeStorageText(key) + "\"";
    log::warning("Browser storage is still full as the page goes: " + keys +
                 " could not be saved and are lost.");
}

void LocalStorageStore::put(std::string_view key, StoredValue value) {
    const std::string text = encodeStoredValue(value);
    // Memory is updated before storage is tried, so find sees the new value even after a refusal,
    // and catchUp writes this value if the key was already pending. The text is encoded above
    // because the value is moved away here.
    values_.put(key, std::move(value));
    if (!usable_)
        return;
    // Keys refused earlier go first; if one is refused again, the new key is not tried and waits
    // with them.
    if (catchUp() && area_->setItem(prefix_ + escapeStorageText(key), text)) {
        pending_.erase(std::string(key));
        return;
    }
    pending_.insert(std::string(key));
    warnOnce("Browser storage is full: progress since preference \"" + escapeStorageText(key) +
             "\" lasts for this visit unless space is freed.");
}

void LocalStorageStore::deleteAll() {
    values_.deleteAll();
    // Without this a later catchUp would still walk keys whose values are gone.
    pending_.clear();
    // Damaged items go too: the game starts over.
    for (const auto& item : area_->items(prefix_))
        area_->removeItem(item.first);
}

// The set holds keys only, and the value is looked up at the time of writing, so a key changed
// several times while pending is written once with its latest value. Keys written before a refusal
// leave the set; the refused one and those after it stay.
bool LocalStorageStore::catchUp() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        const StoredValue* value = values_.find(*it);
        if (value != nullptr &&
            !area_->setItem(prefix_ + escapeStorageText(*it), encodeStoredValue(*value)))
            return false;
        it = pending_.erase(it);
    }
    return true;
}

void LocalStorageStore::warnOnce(const std::string& text) {
    // One flag serves both the unavailable and the full warning, so whichever comes first silences
    // the other.
    if (warned_)
        return;
    warned_ = true;
    log::warning(text);
    area_->showNotice(text);
}

} // namespace eng
