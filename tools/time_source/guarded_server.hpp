#pragma once
// An httplib server fit to face the internet: each connection is admitted against per-client
// and overall bounds, and its request head is read here first, under a deadline and with caps,
// before httplib parses it. httplib alone waits on slow clients, takes any number of ranges and
// headers, and cuts a path at a NUL.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace timesource {

struct Limits {
    std::size_t headBytes = 16 * 1024; // request line and headers together
    std::size_t headerCount = 64;
    std::chrono::milliseconds headTime{5000}; // a whole head, from its first byte
    std::chrono::milliseconds idleTime{5000}; // waiting for a first byte, or the next request
    std::size_t perClient = 16;               // connections open from one address
    std::size_t total = 192;                  // connections open in all (below the workers)
};

// What the guard makes of one request head (up to and including its blank line): nothing when
// it may go on to httplib, perhaps rewritten; otherwise the status it is refused with.
// A Range with more than one range is dropped, so the whole file is sent.
std::optional<int> checkHead(std::string& head, const Limits& limits);

class GuardedServer : public httplib::Server {
public:
    explicit GuardedServer(Limits limits);
    // A deeper listen queue than httplib's five, so a burst of connections does not turn away
    // the one that matters. Call after binding.
    void deepenBacklog();

private:
    bool process_and_close_socket(socket_t sock) override;
    bool admit(const std::string& client);
    void leave(const std::string& client);
    void serve(socket_t sock);

    Limits limits_;
    std::mutex mutex_;
    std::map<std::string, std::size_t> clients_;
    std::size_t open_ = 0;
};

} // namespace timesource
