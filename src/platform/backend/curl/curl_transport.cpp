/*
 * Runs HTTP GET requests through one libcurl multi handle, with no thread of its own. start()
 * builds a Transfer around an easy handle and sets it going, poll() moves the transfers on, and
 * finish() turns an ended one into a result for the callback or restarts it at a redirect's
 * target. The Transfer holds memory that curl writes to, so it must stay at one address until its
 * easy handle is cleaned up. Results are reported from poll(), not from start().
 */
#include "platform/backend/curl/curl_transport.hpp"

#include <curl/curl.h>

#include "platform/core/log.hpp"

#include <string>
#include <vector>

namespace eng {

namespace {

// Held by unique_ptr because curl keeps raw pointers to it and to its error array: when the vector
// grows or erases, the pointer moves but the object does not.
struct Transfer {
    std::uint64_t id = 0;
    std::string url;
    std::size_t maxBytes = 0;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    int redirects = 0;
    char error[CURL_ERROR_SIZE] = {};
};

// Returning anything but the byte count makes curl fail the transfer, which enforces the limit
// even when the server announces no length. With a limit of 10 and 8 bytes held, 2 more fit, while
// 3 more end the transfer.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t.body.size() + n > t.maxBytes) {
        t.tooLarge = true;
        return 0; // curl ends the transfer with a write error
    }
    t.body.append(data, n);
    return n;
}

// "http://host:port" of a location, the default port filled in; empty when it does not parse.
std::string origin(const char* url) {
    std::string out;
    CURLU* u = curl_url();
    if (curl_url_set(u, CURLUPART_URL, url, 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            out = std::string(scheme) + "://" + host + ":" + port;
        // curl_free accepts null, so parts that were not obtained need no check.
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    // Scheme and host ignore case, so lowering them lets finish() compare origins as plain
    // strings.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The fifth redirect of a request is still followed; the sixth ends it with an error.
constexpr int kMaxRedirects = 5;

class CurlTransport final : public HttpTransport {
public:
    CurlTransport() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    ~CurlTransport() override {
        // Transfers still running are dropped without a callback. Each easy handle leaves the
        // multi handle before it is cleaned up, and the Transfers it points into are freed after
        // this body.
        for (auto& t : transfers_) {
            curl_multi_remove_handle(multi_, t->easy);
            curl_easy_cleanup(t->easy);
        }
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void start(const HttpTransfer& request) override {
        auto t = std::make_unique<Transfer>();
        t->id = request.id;
        t->url = request.url;
        t->maxBytes = request.maxBytes;
        t->easy = curl_easy_init();
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed by finish(), and only to the same scheme, host and port.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
        // Keeps curl from using signals for its timeouts, which would reach the whole process.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Refuses a reply whose announced length is over the limit; onBody() covers the rest.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_multi_add_handle(multi_, e);
        transfers_.push_back(std::move(t));
        // Gets the request under way now rather than at the next poll. A transfer that ends here
        // is still reported by poll().
        int running = 0;
        curl_multi_perform(multi_, &running);
    }

    void poll(const Done& done, bool wait) override {
        // A followed redirect starts its transfer again, so waiting goes on until none is left.
        do {
            int running = 0;
            curl_multi_perform(multi_, &running);
            while (wait && running > 0) {
                curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
                curl_multi_perform(multi_, &running);
            }
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE)
                    continue;
                // The message does not survive the handle's removal from the multi handle, so
                // finish() gets the handle and the result code by value.
                finish(msg->easy_handle, msg->data.result, done);
            }
        } while (wait && !transfers_.empty());
    }

    std::size_t inFlight() const override { return transfers_.size(); }

private:
    void finish(CURL* easy, CURLcode code, const Done& done) {
        std::size_t index = 0;
        while (index < transfers_.size() && transfers_[index]->easy != easy)
            ++index;
        if (index == transfers_.size())
            return;
        // Taken out of the list before the callback runs, so that done() may start another request
        // and inFlight() no longer counts this one.
        std::unique_ptr<Transfer> t = std::move(transfers_[index]);
        transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
        curl_multi_remove_handle(multi_, easy);

        HttpResult r;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = static_cast<int>(status);
        const std::string where = "GET " + t->url + ": ";
        char* next = nullptr;
        if (code == CURLE_OK && status >= 300 && status < 400 &&
            curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &next) == CURLE_OK && next != nullptr) {
            // Copied because the string belongs to the easy handle, which is given a new URL or
            // cleaned up below.
            const std::string to = next;
            if (origin(to.c_str()) != origin(t->url.c_str())) {
                r.error = where + "a redirect to " + log::escaped(to) + " is not followed";
            } else if (t->redirects >= kMaxRedirects) {
                r.error = where + "more than " + std::to_string(kMaxRedirects) + " redirects";
            } else {
                ++t->redirects;
                t->url = to;
                // Whatever body the redirect carried must not end up in, or count against, the
                // final reply.
                t->body.clear();
                curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str());
                curl_multi_add_handle(multi_, easy);
                // Goes back to its old place in the list, still in flight, so no callback is made
                // for this hop.
                transfers_.insert(transfers_.begin() + static_cast<std::ptrdiff_t>(index),
                                  std::move(t));
                return;
            }
            curl_easy_cleanup(easy);
            done(t->id, std::move(r));
            return;
        }
        // Checked before the general failure, since a refused body would otherwise show up as a
        // mere write error.
        if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = where + "the reply is larger than " + std::to_string(t->maxBytes) + " bytes";
        } else if (code != CURLE_OK) {
            r.error = where + (t->error[0] != '\0' ? t->error : curl_easy_strerror(code));
        } else if (status < 200 || status >= 300) {
            r.error = where + "HTTP error " + std::to_string(status);
        } else {
            r.ok = true;
            r.body = std::move(t->body);
        }
        curl_easy_cleanup(easy);
        done(t->id, std::move(r));
    }

    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

} // namespace

std::unique_ptr<HttpTransport> makeCurlTransport() {
    return std::make_unique<CurlTransport>();
}

void useCurlHttp(World& world, bool settleEachFrame) {
    HttpClient& client = http(world);
    client.setTransport(makeCurlTransport());
    client.setSettleEachFrame(settleEachFrame);
}

} // namespace eng
