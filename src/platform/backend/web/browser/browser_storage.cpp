/*
 * Gives C++ access to the page's window.localStorage through small JavaScript bodies, wrapped as a
 * StorageArea. Listing entries takes two steps: a snapshot collects the matching pairs in
 * Module.ruvuStorageItems, then each string is copied out by its index. That array is shared by
 * the whole page and replaced by the next snapshot, so a listing must finish before another
 * begins. What the browser throws becomes a return code, or is dropped where no caller can act on
 * it.
 */
#include "platform/backend/web/browser/browser_storage.hpp"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>
#include <vector>

// The EM_JS bodies are JavaScript, which clang-format would mangle.
// clang-format off
// Each call catches what the browser throws: storage may be off, full or forbidden to the page.

EM_JS(int, ruvu_storage_snapshot, (const char* prefix), {
    var p = UTF8ToString(prefix);
    var items = [];
    try {
        var s = window.localStorage;
        for (var i = 0; i < s.length; ++i) {
            var k = s.key(i);
            // key() may give null, which has no startsWith. An empty value is kept as an entry
            // with empty text.
            if (k !== null && k.startsWith(p))
                items.push([ k, s.getItem(k) || "" ]);
        }
    } catch (e) {
        // Emptied so that no index can reach pairs of an earlier snapshot. The -1 makes the loop
        // in items() run zero times, so a forbidden storage lists as empty.
        Module.ruvuStorageItems = [];
        return -1;
    }
    Module.ruvuStorageItems = items;
    return items.length;
});

// Byte length of part 0 (key) or 1 (value) of a snapshot item, or copies it into `out`.
EM_JS(int, ruvu_storage_item, (int index, int part, char* out, int capacity), {
    var t = Module.ruvuStorageItems[index][part];
    if (!out)
        return lengthBytesUTF8(t);
    return stringToUTF8(t, out, capacity);
});

EM_JS(int, ruvu_storage_usable, (), {
    try {
        // Merely reaching localStorage throws when the page may not use it. Nothing is written, so
        // a full storage still counts as usable.
        return window.localStorage.length >= 0 ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, ruvu_storage_set, (const char* key, int keyBytes, const char* value, int valueBytes), {
    try {
        // setItem throws when the quota is used up; the 0 is how the caller learns that the value
        // was not stored.
        window.localStorage.setItem(UTF8ToString(key, keyBytes), UTF8ToString(value, valueBytes));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, ruvu_storage_remove, (const char* key, int keyBytes), {
    try {
        window.localStorage.removeItem(UTF8ToString(key, keyBytes));
    } catch (e) {
    }
});

// A banner over the top of the page for a few seconds: the player learns that progress is not
// being saved.
EM_JS(void, ruvu_storage_notice, (const char* text), {
    try {
        var note = document.createElement("div");
        note.textContent = UTF8ToString(text);
        note.setAttribute("role", "status");
        // With pointer-events:none, taps on the banner reach the canvas beneath it.
        note.style.cssText = "position:fixed;left:8px;right:8px;top:8px;padding:10px;" +
            "border-radius:8px;background:rgba(40,20,0,0.88);color:#ffd27a;" +
            "font:15px sans-serif;text-align:center;z-index:10;pointer-events:none";
        document.body.appendChild(note);
        setTimeout(function() { note.remove(); }, 8000);
    } catch (e) {
    }
});

// clang-format on

namespace eng {
namespace {

// Measures first, then copies. "é" takes two UTF-8 bytes: n is 2, the buffer holds 3 with the
// terminator, and written is 2, since stringToUTF8 does not count the terminator.
std::string snapshotPart(int index, int part) {
    const int n = ruvu_storage_item(index, part, nullptr, 0);
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    const int written = ruvu_storage_item(index, part, buffer.data(), n + 1);
    return {buffer.data(), static_cast<std::size_t>(written)};
}

class BrowserStorage final : public StorageArea {
public:
    std::vector<std::pair<std::string, std::string>> items(std::string_view prefix) const override {
        std::vector<std::pair<std::string, std::string>> out;
        // The copy supplies the terminating null that a string_view does not promise.
        const int n = ruvu_storage_snapshot(std::string(prefix).c_str());
        for (int i = 0; i < n; ++i)
            out.emplace_back(snapshotPart(i, 0), snapshotPart(i, 1));
        return out;
    }
    bool available() const override { return ruvu_storage_usable() != 0; }
    bool setItem(const std::string& key, const std::string& value) override {
        return ruvu_storage_set(key.data(), static_cast<int>(key.size()), value.data(),
                                static_cast<int>(value.size())) != 0;
    }
    void removeItem(const std::string& key) override {
        ruvu_storage_remove(key.data(), static_cast<int>(key.size()));
    }
    void showNotice(const std::string& text) override { ruvu_storage_notice(text.c_str()); }
};

} // namespace

std::unique_ptr<StorageArea> browserLocalStorage() {
    return std::make_unique<BrowserStorage>();
}

std::unique_ptr<LocalStorageStore> openLocalStorageStore() {
    return std::make_unique<LocalStorageStore>(browserLocalStorage());
}

} // namespace eng
