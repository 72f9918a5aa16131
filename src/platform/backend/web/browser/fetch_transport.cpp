#include "platform/backend/web/browser/fetch_transport.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

// The EM_JS body is JavaScript, which clang-format would mangle.
// clang-format off
// The page's address for `url`, a file of its site named with its version (see web/index.html),
// into `out`; its length, or -1 when the page gives none or it does not fit.
EM_JS(int, ruvu_site_address, (const char* url, char* out, int capacity), {
    var name = UTF8ToString(url);
    var address = typeof Module.ruvuSiteAddress === "function" ? Module.ruvuSiteAddress(name) : name;
    if (typeof address !== "string" || lengthBytesUTF8(address) >= capacity)
        return -1;
    return stringToUTF8(address, out, capacity);
});
// clang-format on

namespace eng {

namespace {

// Where the browser fetches `url` from: a file of the page's site at its version, so that the
// browser may keep it for good; any other address as it is.
std::string siteAddress(const std::string& url) {
    std::string out(url.size() + 64, '\0');
    const int n = ruvu_site_address(url.c_str(), out.data(), static_cast<int>(out.size()));
    if (n < 0)
        return url;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

struct Transfer {
    std::uint64_t id = 0;
    std::string url;
    std::size_t maxBytes = 0;
    class FetchTransport* owner = nullptr;
};

class FetchTransport final : public HttpTransport {
public:
    ~FetchTransport() override {
        // The browser may still call back: leave those transfers without an owner.
        for (Transfer* t : live_)
            t->owner = nullptr;
    }

    void start(const HttpTransfer& request) override {
        auto* t = new Transfer{request.id, request.url, request.maxBytes, this};
        live_.push_back(t);
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutSeconds * 1000);
        attr.userData = t;
        attr.onsuccess = &FetchTransport::onSuccess;
        attr.onerror = &FetchTransport::onError;
        emscripten_fetch(&attr, siteAddress(t->url).c_str());
    }

    // The results are moved out before the loop, so a done callback that starts another transfer
    // or polls again cannot disturb the iteration.
    void poll(const Done& done, bool) override {
        // The browser cannot be waited for inside a frame; what ended is delivered now.
        auto ready = std::move(ended_);
        ended_.clear();
        for (auto& [id, result] : ready)
            done(id, std::move(result));
    }

    // Ended transfers count until poll() has taken them, so zero means no result is still waiting
    // here.
    std::size_t inFlight() const override { return live_.size() + ended_.size(); }

private:
    static void onSuccess(emscripten_fetch_t* fetch) { finish(fetch, true); }
    static void onError(emscripten_fetch_t* fetch) { finish(fetch, false); }

    static void finish(emscripten_fetch_t* fetch, bool loaded) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        if (t->owner != nullptr) {
            HttpResult r;
            r.status = fetch->status;
            const std::string where = "GET " + t->url + ": ";
            const auto size = static_cast<std::size_t>(fetch->numBytes);
            // Checked before the status, so an oversized 200 reply is an error too. With maxBytes
            // 1000, a body of 1000 bytes passes and 1001 fails. The whole reply is already in
            // memory by then.
            if (loaded && size > t->maxBytes) {
                r.error =
                    where + "the reply is larger than " + std::to_string(t->maxBytes) + " bytes";
            } else if (loaded && fetch->status >= 200 && fetch->status < 300) {
                r.ok = true;
                r.body.assign(fetch->data, size);
            } else if (fetch->status >= 300) {
                r.error = where + "HTTP error " + std::to_string(fetch->status);
            } else {
                // Status 0: no server answered in time (refused, unreachable or timed out).
                r.error = where + "no reply (refused, unreachable or timed out)";
            }
            t->owner->ended(t, std::move(r));
        }
        // Closing frees fetch->data, so the body has to be copied before this. The Transfer goes
        // last because ended() still reads its id.
        emscripten_fetch_close(fetch);
        delete t;
    }

    void ended(Transfer* t, HttpResult r) {
        std::erase(live_, t);
        ended_.emplace_back(t->id, std::move(r));
    }

    std::vector<Transfer*> live_;
    std::vector<std::pair<std::uint64_t, HttpResult>> ended_;
};

} // namespace

std::unique_ptr<HttpTransport> makeFetchTransport() {
    return std::make_unique<FetchTransport>();
}

void useFetchHttp(World& world) {
    HttpClient& client = http(world);
    client.setTransport(makeFetchTransport());
    client.setPlainPathsAreFiles(false);
}

} // namespace eng
