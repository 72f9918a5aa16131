#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/routine.hpp"
#include "platform/core/system.hpp"

namespace eng {

class World;

// What a GET asks for: text (a small record) or bytes (an audio file). The kind sets the cap.
enum class HttpBody : std::uint8_t { Text, Bytes };

inline constexpr std::size_t kHttpTextCap = 64 * 1024;
inline constexpr std::size_t kHttpBytesCap = 32 * 1024 * 1024;
inline constexpr double kHttpTimeoutSeconds = 5.0;

// The end of one GET. `ok` is false for every failure (refused, timeout, HTTP error status,
// body over the cap, unreadable file, no transport), and `error` then says which, in words.
struct HttpResult {
    bool ok = false;
    int status = 0;    // the HTTP status when a server answered (0 for files and failures before)
    std::string error; // empty on success
    std::string body;  // the text, or the bytes
};

// A transfer a transport runs for the client.
struct HttpTransfer {
    std::uint64_t id = 0;
    std::string url;
    std::size_t maxBytes = kHttpTextCap;
    double timeoutSeconds = kHttpTimeoutSeconds;
};

// The backend's side: libcurl's multi interface on the desktop and headless, Emscripten's fetch
// on the web. Every call comes from the main loop; nothing here may block unless `wait` asks.
class HttpTransport {
public:
    using Done = std::function<void(std::uint64_t id, HttpResult result)>;
    virtual ~HttpTransport() = default;
    virtual void start(const HttpTransfer& transfer) = 0;
    // Hands every transfer that has ended to `done`. With `wait`, first waits (up to the
    // transfers' timeouts) until every transfer in flight has ended.
    virtual void poll(const Done& done, bool wait) = 0;
    virtual std::size_t inFlight() const = 0;
};

namespace detail {
struct HttpCallState {
    bool done = false;
    HttpResult result;
    std::function<void(const HttpResult&)> onDone;
};
} // namespace detail

// One GET under way. Cheap to copy; the reply lands in every copy. A routine waits for it with
// `HttpResult r = co_await call;` (resumed in the frame the reply arrives), or `onDone` takes a
// callback, called on the main loop.
class HttpCall {
public:
    HttpCall() = default;
    explicit HttpCall(std::shared_ptr<detail::HttpCallState> state)
        : state_(std::move(state)) {}

    bool valid() const { return state_ != nullptr; }
    bool done() const { return state_ && state_->done; }
    // The reply once done (an error result before, or for an empty call).
    const HttpResult& result() const;
    // Called once with the reply; at once when it is already there.
    void onDone(std::function<void(const HttpResult&)> callback);

    struct Awaiter {
        std::shared_ptr<detail::HttpCallState> state;
        WaitAwaiter wait{detail::Wait::Condition, 0.0, {}};
        bool await_ready() const noexcept { return !state || state->done; }
        void await_suspend(Routine::Handle h);
        HttpResult await_resume() const;
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    std::shared_ptr<detail::HttpCallState> state_;
};

// The world's HTTP client. Locations are http:// and https:// addresses, handed to the
// transport; file:// locations and, where `plainPathsAreFiles` holds (desktop, headless), plain
// paths are read from the disk, their result delivered on the next frame like a reply. Replies
// are polled once per frame, before the frame's routines run.
class HttpClient : public System {
public:
    HttpClient();
    ~HttpClient() override;

    void setTransport(std::unique_ptr<HttpTransport> transport);
    bool hasTransport() const { return transport_ != nullptr; }
    // Relative locations go to the transport instead (the web: the page's own site).
    void setPlainPathsAreFiles(bool files) { plainPathsAreFiles_ = files; }
    // Each frame waits for the replies in flight (bounded by their timeout), so a headless run
    // with a fixed frame step sees a reply in the frame after its request, whatever the speed.
    void setSettleEachFrame(bool settle) { settleEachFrame_ = settle; }

    HttpCall getText(std::string_view location, double timeoutSeconds = kHttpTimeoutSeconds);
    HttpCall getBytes(std::string_view location, double timeoutSeconds = kHttpTimeoutSeconds);
    HttpCall get(std::string_view location, HttpBody body,
                 double timeoutSeconds = kHttpTimeoutSeconds);

    // Delivers what has ended (the frame loop calls it; tests may call it by hand).
    void poll();
    // Polls until nothing is in flight (tests and tools; never in a frame on the web).
    void settle();
    std::size_t pending() const { return calls_.size(); }

    void beginFrame(World&) override { poll(); }

private:
    struct Waiting {
        std::uint64_t id = 0;
        std::shared_ptr<detail::HttpCallState> state;
    };
    void deliver(std::uint64_t id, HttpResult result);

    std::unique_ptr<HttpTransport> transport_;
    std::vector<Waiting> calls_;
    std::vector<std::pair<std::uint64_t, HttpResult>> local_; // file reads and early failures
    std::uint64_t nextId_ = 1;
    bool plainPathsAreFiles_ = true;
    bool settleEachFrame_ = false;
};

HttpClient& http(World& world);

// Whether a location is read from the disk rather than asked of a server.
bool isFileLocation(std::string_view location, bool plainPathsAreFiles = true);

} // namespace eng
