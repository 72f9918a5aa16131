/*
 * Turns a store's entries into one line of text and back, and carries that text through a file.
 * Export runs payload, then base64 and checksum; reading undoes the steps and compares the
 * checksum before it parses an entry, so a damaged code gives no entries instead of some. Parsing
 * moves one shared position through the decoded bytes, and each key is rebuilt from the one before
 * it. ProgressFile handles the text without looking inside it, and ProgressExchange creates one on
 * first use when no port was set.
 */
#include "platform/store/progress_code.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <variant>

namespace eng {
namespace fs = std::filesystem;

namespace {

// Reading demands exactly this text before the first dot, so a change to the payload layout needs
// a new value here.
constexpr std::string_view kVersion = "RUVU1";
// A code is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxCode = 1 << 20;
// The order is part of the format, since both directions index it. It holds no '.', which lets
// dots separate the three parts of a code.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Writes no '=' padding: two or four leftover bits are filled with zeros on the right. The single
// byte "A" (01000001) gives 010000 and 01 filled to 010000, hence "QQ".
std::string base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : bytes) {
        // Older bits fall off the top of the word; only the low `count` bits, at most 12 here, are
        // still needed.
        bits = (bits << 8) | static_cast<unsigned char>(c);
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += kAlphabet[(bits >> count) & 63];
        }
    }
    if (count > 0)
        out += kAlphabet[(bits << (6 - count)) & 63];
    return out;
}

// Leftover bits that do not fill a byte are the encoder's filling and are dropped: "QQ" carries 12
// bits, of which the first 8 give back "A".
std::optional<std::string> unbase64(std::string_view text) {
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        // The length of 64 leaves out the array's terminating zero, so a zero byte in the text is
        // refused like any other foreign character.
        const char* at = std::char_traits<char>::find(kAlphabet, 64, c);
        if (at == nullptr)
            return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(at - kAlphabet);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// FNV-1a: enough to tell a code cut short or mistyped from a whole one.
std::uint32_t checksum(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (const char c : bytes) {
        // The cast keeps a byte above 127 from being sign-extended into the high bits where char
        // is signed, which would make the sum differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// A float's bits and back (std::bit_cast is missing from the web build's library).
std::uint32_t bitsOf(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits) {
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Always eight digits, as parseHex requires: 1.0f travels as "3f800000". The ninth char is for the
// terminator snprintf writes.
std::string hex8(std::uint32_t v) {
    std::array<char, 9> text{};
    std::snprintf(text.data(), text.size(), "%08x", static_cast<unsigned>(v));
    return text.data();
}

void putLength(std::string& out, std::size_t n) {
    out += std::to_string(n);
    out += ':';
}

// Entries in key order as "<type><shared>:<length>:<rest of key><length>:<value>": the key
// shares its first <shared> bytes with the one before (the keys of a level differ only at their
// ends), the value is its text, or a float's 32 bits in hex (exact, the same in every locale).
std::string payload(const PreferenceStore& store) {
    // With lvl1 = 5 and lvl2 = 7 as integers, the first entry is "i0:4:lvl11:5" and the second
    // "i3:1:21:7", which keeps "lvl" and adds "2".
    std::string out;
    // Views a key inside `entries`, so that vector must stay unchanged and the loop must go by
    // reference, not by copy.
    std::string_view before;
    const std::vector<StoredEntry> entries = store.entries();
    for (const StoredEntry& e : entries) {
        std::string value;
        char type = 's';
        if (const auto* i = std::get_if<std::int32_t>(&e.value)) {
            type = 'i';
            value = std::to_string(*i);
        } else if (const auto* f = std::get_if<float>(&e.value)) {
            type = 'f';
            value = hex8(bitsOf(*f));
        } else {
            value = std::get<std::string>(e.value);
        }
        std::size_t shared = 0;
        while (shared < before.size() && shared < e.key.size() && before[shared] == e.key[shared])
            ++shared;
        out += type;
        putLength(out, shared);
        putLength(out, e.key.size() - shared);
        out += std::string_view(e.key).substr(shared);
        before = e.key;
        putLength(out, value.size());
        out += value;
    }
    return out;
}

// The next "<number>:" of `text` from `at`, or nothing.
std::optional<std::size_t> takeNumber(std::string_view text, std::size_t& at) {
    std::size_t n = 0;
    std::size_t digits = 0;
    // Eight digits at most keep n below 100,000,000, so it cannot overflow; a ninth digit stands
    // where ':' must be and fails the read.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 8) {
        n = n * 10 + static_cast<std::size_t>(text[at] - '0');
        ++at;
        ++digits;
    }
    if (digits == 0 || at >= text.size() || text[at] != ':')
        return std::nullopt;
    ++at;
    return n;
}

// The next "<length>:<bytes>" of `text` from `at`, or nothing.
std::optional<std::string_view> takeField(std::string_view text, std::size_t& at) {
    const std::optional<std::size_t> n = takeNumber(text, at);
    // takeNumber leaves `at` no further than the end, so the subtraction cannot wrap, whereas the
    // bytes left may well be fewer than the length claims.
    if (!n || text.size() - at < *n)
        return std::nullopt;
    const std::string_view field = text.substr(at, *n);
    at += *n;
    return field;
}

std::optional<std::uint32_t> parseHex(std::string_view t) {
    if (t.size() != 8)
        return std::nullopt;
    std::uint32_t v = 0;
    for (const char c : t) {
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
}

// Ten digits fit easily in 64 bits, so the sign is applied first and the range tested after. That
// way "-2147483648" is accepted and "2147483648" is not.
std::optional<std::int32_t> parseInt(std::string_view t) {
    const bool negative = !t.empty() && t.front() == '-';
    if (negative)
        t.remove_prefix(1);
    if (t.empty() || t.size() > 10)
        return std::nullopt;
    std::int64_t v = 0;
    for (const char c : t) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    v = negative ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

} // namespace

std::string progressCode(const PreferenceStore& store) {
    // The sum covers the payload, not its base64 form. An empty store still gives a code, which
    // reads back as an empty list and not as nothing.
    const std::string bytes = payload(store);
    return std::string(kVersion) + "." + base64(bytes) + "." + hex8(checksum(bytes));
}

std::optional<std::vector<StoredEntry>> readProgressCode(std::string_view text, std::string& why) {
    if (text.size() > kMaxCode) {
        why = "far too long for a progress code";
        return std::nullopt;
    }
    std::string code;
    // Dropping white space loses no data: spaces within stored strings are inside the base64 part.
    for (const char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            code += c;
    // A single dot makes both positions equal and is refused. A third dot would fall into the
    // middle part, where unbase64 rejects it.
    const std::size_t first = code.find('.');
    const std::size_t last = code.rfind('.');
    if (first == std::string::npos || first == last || code.substr(0, first) != kVersion) {
        why = code.starts_with("RUVU") ? "a code of another version of the game"
                                       : "not a progress code";
        return std::nullopt;
    }
    const std::optional<std::string> bytes =
        unbase64(std::string_view(code).substr(first + 1, last - first - 1));
    const std::optional<std::uint32_t> sum = parseHex(std::string_view(code).substr(last + 1));
    if (!bytes || !sum || checksum(*bytes) != *sum) {
        why = "the code is cut short or changed";
        return std::nullopt;
    }
    std::vector<StoredEntry> entries;
    // Outlives each turn of the loop because the next entry borrows its first bytes. It starts
    // empty, so the first entry can only share 0.
    std::string key;
    for (std::size_t at = 0; at < bytes->size();) {
        const char type = (*bytes)[at++];
        const auto shared = takeNumber(*bytes, at);
        // Each read runs only if the one before succeeded, and the shared length may not exceed
        // the previous key.
        const auto rest = shared && *shared <= key.size() ? takeField(*bytes, at) : std::nullopt;
        if (rest)
            key = key.substr(0, *shared) + std::string(*rest);
        const auto value = rest ? takeField(*bytes, at) : std::nullopt;
        std::optional<StoredValue> stored;
        if (value && type == 's')
            stored = StoredValue{std::string(*value)};
        else if (value && type == 'i')
            if (const auto i = parseInt(*value))
                stored = StoredValue{*i};
        // Not an `else if`: the else would bind to the inner integer test, and floats would never
        // be reached.
        if (value && type == 'f')
            if (const auto bits = parseHex(*value))
                stored = StoredValue{floatOf(*bits)};
        // An unknown type letter ends here too. One unreadable entry refuses the whole code,
        // dropping the entries already read.
        if (!stored) {
            why = "an entry of the code cannot be read";
            return std::nullopt;
        }
        entries.push_back({key, std::move(*stored)});
    }
    return entries;
}

std::string ProgressFile::where() const {
    // If the absolute path cannot be found, the folder is shown as it was given.
    std::error_code ec;
    const fs::path full = fs::absolute(folder_, ec);
    return (ec ? folder_ : full.lexically_normal()).string();
}

ProgressPort::Result ProgressFile::exportCode(const std::string& code) {
    std::error_code ec;
    // The error is not looked at here: a folder that could not be made shows up when the file in
    // it fails to open.
    fs::create_directories(folder_, ec);
    const fs::path target = file();
    fs::path next = target;
    next += ".next";
    {
        // The text goes to a neighbouring ".next" file first, so a failed write leaves an earlier
        // export as it was. The block closes the stream before the rename, which some systems
        // refuse on an open file.
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << code << '\n';
        // Pushes buffered text out so that the test below sees a write error, such as a full disk.
        out.flush();
        if (!out) {
            fs::remove(next, ec);
            return {false, "could not write " + next.string()};
        }
    }
    fs::rename(next, target, ec);
    if (ec) {
        fs::remove(next, ec);
        return {false, "could not write " + target.string() + ": " + ec.message()};
    }
    return {true, target.string()};
}

// Calls `done` exactly once, before returning, on every path.
void ProgressFile::requestCode(Source source, const std::string&, Received done) {
    if (source != Source::File) {
        done(std::nullopt, "no way to paste a code here");
        return;
    }
    const fs::path path = file();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        done(std::nullopt, "no " + path.string() + " to read");
        return;
    }
    // The size is asked first because that call sets `ec`, which the second test reads.
    if (fs::file_size(path, ec) > kMaxCode || ec) {
        done(std::nullopt, path.string() + " is far too large for a progress code");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.eof() && in.fail()) {
        done(std::nullopt, "could not read " + path.string());
        return;
    }
    done(std::move(text), {});
}

// The reference holds until setPort replaces the port.
ProgressPort& ProgressExchange::port() {
    if (!port_)
        port_ = std::make_unique<ProgressFile>(fs::path("."));
    return *port_;
}

} // namespace eng
