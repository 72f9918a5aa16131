#include "platform/backend/web/browser/browser_progress.hpp"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/backend/web/browser/browser_download.hpp"

// The EM_JS bodies are JavaScript, which clang-format would mangle.
// clang-format off

// Asks once for storage the browser will not clear when space runs short; the answer comes
// later into Module.ruvuPersisted (1 granted, 0 refused).
EM_JS(void, ruvu_progress_ask_persist, (), {
    Module.ruvuPersisted = -1;
    try {
        if (!navigator.storage || !navigator.storage.persist)
            return;
        navigator.storage.persisted().then(function(kept) {
            if (kept)
                return true;
            return navigator.storage.persist();
        }).then(function(granted) {
            Module.ruvuPersisted = granted ? 1 : 0;
        }, function() {
            Module.ruvuPersisted = 0;
        });
    } catch (e) {
    }
});

EM_JS(int, ruvu_progress_persisted, (), {
    return typeof Module.ruvuPersisted === "number" ? Module.ruvuPersisted : -1;
});

// A copy of the code on the clipboard where the page may write it (the tap that asked is a
// moment ago); 1 when the copy was asked.
EM_JS(int, ruvu_progress_copy, (const char* code), {
    var text = UTF8ToString(code);
    Module.ruvuLastExport = text;
    try {
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(text).catch(function() {});
            return 1;
        }
    } catch (e) {
    }
    return 0;
});

// The file picker; the chosen file's text goes to ruvu_progress_received, unless the port
// that asked is gone by then.
EM_JS(void, ruvu_progress_pick, (void* port), {
    Module.ruvuProgressPort = port;
    var answer = function(ok) {
        if (Module.ruvuProgressPort === port)
            Module["_ruvu_progress_received"](port, ok);
    };
    try {
        var input = document.createElement("input");
        input.type = "file";
        input.accept = ".txt,text/plain";
        input.addEventListener("change", function() {
            var file = input.files && input.files[0];
            if (!file)
                return;
            var reader = new FileReader();
            reader.onload = function() {
                Module.ruvuProgressText = String(reader.result);
                answer(1);
            };
            reader.onerror = function() {
                Module.ruvuProgressText = "";
                answer(0);
            };
            reader.readAsText(file);
        });
        input.click();
    } catch (e) {
        Module.ruvuProgressText = "";
        answer(0);
    }
});

EM_JS(void, ruvu_progress_forget, (), {
    Module.ruvuProgressPort = 0;
});

// The browser's prompt; 1 with the text kept for ruvu_progress_text, 0 when the player gave up.
EM_JS(int, ruvu_progress_prompt, (const char* ask), {
    try {
        var t = window.prompt(UTF8ToString(ask), "");
        if (t === null || t === "")
            return 0;
        Module.ruvuProgressText = t;
        return 1;
    } catch (e) {
        return 0;
    }
});

// The byte length of the text kept, or copies it into `out`.
EM_JS(int, ruvu_progress_text, (char* out, int capacity), {
    var t = Module.ruvuProgressText || "";
    if (!out)
        return lengthBytesUTF8(t);
    return stringToUTF8(t, out, capacity);
});

// clang-format on

namespace eng {
namespace {

constexpr const char* kFileName = "ruvuruzav-progress.txt";

std::string keptText() {
    const int n = ruvu_progress_text(nullptr, 0);
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    const int written = ruvu_progress_text(buffer.data(), n + 1);
    return {buffer.data(), static_cast<std::size_t>(written)};
}

class BrowserProgress final : public ProgressPort {
public:
    BrowserProgress() { ruvu_progress_ask_persist(); }
    ~BrowserProgress() override { ruvu_progress_forget(); }
    BrowserProgress(const BrowserProgress&) = delete;
    BrowserProgress& operator=(const BrowserProgress&) = delete;

    Result exportCode(const std::string& code) override {
        const std::string file = code + "\n";
        const bool downloaded =
            eng::offerDownload(kFileName, file.data(), file.size(), "text/plain");
        const bool copied = ruvu_progress_copy(code.c_str()) != 0;
        if (!downloaded)
            return {false, "the browser refused the download", false};
        return {true, kFileName, copied};
    }
    void requestCode(Source source, const std::string& ask, Received done) override {
        if (source == Source::Pasted) {
            if (ruvu_progress_prompt(ask.c_str()) != 0)
                done(keptText(), {});
            else
                done(std::nullopt, {});
            return;
        }
        waiting_ = std::move(done);
        ruvu_progress_pick(this);
    }
    std::optional<bool> storageKept() const override {
        const int kept = ruvu_progress_persisted();
        if (kept < 0)
            return std::nullopt;
        return kept == 1;
    }
    bool canPaste() const override { return true; }

    void received(bool ok) {
        Received done = std::move(waiting_);
        waiting_ = nullptr;
        if (!done)
            return;
        if (ok)
            done(keptText(), {});
        else
            done(std::nullopt, "the file could not be read");
    }

private:
    Received waiting_;
};

} // namespace

std::unique_ptr<ProgressPort> browserProgressPort() {
    return std::make_unique<BrowserProgress>();
}

} // namespace eng

extern "C" {

// The picked file's text is ready (ok) or could not be read.
EMSCRIPTEN_KEEPALIVE void ruvu_progress_received(void* port, int ok) {
    static_cast<eng::BrowserProgress*>(port)->received(ok != 0);
}

} // extern "C"
