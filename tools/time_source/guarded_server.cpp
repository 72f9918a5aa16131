/*
 * Counts each accepted connection in, reads a whole request head from the raw socket under a
 * deadline, checks and perhaps rewrites it, and only then lets httplib parse it from memory.
 * process_and_close_socket() asks admit() for a place and passes the socket to serve(), which
 * loops over the requests of one connection. The string `held` in serve() links the steps:
 * received bytes are appended to it, checkHead() filters the head at its front, HeldStream feeds
 * it to httplib, and what stays unread begins the next request. Connection counts are shared
 * between workers under a mutex, and a successful admit() must be matched by one leave().
 */
#include "guarded_server.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace timesource {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kRequestsPerConnection = 100;

// Takes an unsigned char because a negative plain char would compare below 0x20; bytes from 0x80
// up, as in UTF-8, are not controls here.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The target as the file lookup will see it, escapes decoded: no byte of it may be a control.
bool cleanTarget(std::string_view target) {
    for (std::size_t i = 0; i < target.size(); ++i) {
        auto c = static_cast<unsigned char>(target[i]);
        if (c == '%') {
            // A digit past the end counts as -1, like a wrong one, so a cut-off escape is refused.
            // %41 gives 4 * 16 + 1 = 65; %00 gives 0, which isControl() then catches. Decoding
            // happens once: %2500 is a percent sign followed by plain 00.
            const int hi = i + 1 < target.size() ? hexValue(target[i + 1]) : -1;
            const int lo = i + 2 < target.size() ? hexValue(target[i + 2]) : -1;
            if (hi < 0 || lo < 0)
                return false;
            c = static_cast<unsigned char>(hi * 16 + lo);
            i += 2;
        }
        if (isControl(c))
            return false;
    }
    return true;
}

bool startsWithNoCase(std::string_view line, std::string_view name) {
    // The length test must come first, since std::equal reads name.size() characters of `line`.
    return line.size() >= name.size() &&
           std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Waits for the socket to be readable (or writable) until `deadline`.
bool waitFor(socket_t sock, short events, Clock::time_point deadline) {
    while (true) {
        // Worked out again on each pass, so a signal that interrupts poll() does not lengthen the
        // wait. Less than a millisecond left rounds down to 0 and counts as expired.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{sock, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left.count()));
        // An error or hang-up also makes poll() return above zero; the recv() or send() that
        // follows reports it.
        if (n > 0)
            return true;
        if (n == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

// The socket as httplib reads it: the bytes the guard already took in first.
class HeldStream final : public httplib::Stream {
public:
    // Keeps a reference to `held`, which must outlive the stream and not be changed by others
    // while at_ points into it.
    HeldStream(socket_t sock, std::string& held, std::chrono::milliseconds timeout)
        : sock_(sock)
        , held_(held)
        , timeout_(timeout) {}

    bool is_readable() const override {
        return at_ < held_.size() || waitFor(sock_, POLLIN, Clock::now() + timeout_);
    }
    bool is_writable() const override { return waitFor(sock_, POLLOUT, Clock::now() + timeout_); }
    ssize_t read(char* ptr, size_t size) override {
        // Held bytes go out first and without waiting, perhaps fewer than asked for. Only when
        // they are used up is the socket read, so bytes keep their order.
        if (at_ < held_.size()) {
            const std::size_t n = std::min(size, held_.size() - at_);
            std::copy_n(held_.data() + at_, n, ptr);
            at_ += n;
            return static_cast<ssize_t>(n);
        }
        if (!waitFor(sock_, POLLIN, Clock::now() + timeout_))
            return -1;
        return ::recv(sock_, ptr, size, 0);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!waitFor(sock_, POLLOUT, Clock::now() + timeout_))
            return -1;
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; the default SIGPIPE
        // would end the whole process.
        return ::send(sock_, ptr, size, MSG_NOSIGNAL);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        address(::getsockname, ip, port);
    }
    socket_t socket() const override { return sock_; }

    // What httplib left unread: the start of a pipelined request.
    void keepRest() {
        // Drops what was consumed so the unread bytes start at index 0; at_ has to return to 0
        // with them.
        held_.erase(0, at_);
        at_ = 0;
    }

private:
    template <class Get> void address(Get get, std::string& ip, int& port) const {
        sockaddr_storage a{};
        socklen_t len = sizeof(a);
        char text[INET6_ADDRSTRLEN] = {};
        port = -1;
        // On failure `ip` is left as it was and `port` is -1. A family other than IPv4 or IPv6
        // gives an empty `ip` and port -1.
        if (get(sock_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        if (a.ss_family == AF_INET) {
            const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
            ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof(text));
            port = ntohs(v4->sin_port);
        } else if (a.ss_family == AF_INET6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
            ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof(text));
            port = ntohs(v6->sin6_port);
        }
        ip = text;
    }

    socket_t sock_;
    std::string& held_;
    std::size_t at_ = 0;
    std::chrono::milliseconds timeout_;
};

// Where the head in `held` ends (after its blank line), or npos.
std::size_t headEnd(const std::string& held) {
    const std::size_t crlf = held.find("\r\n\r\n");
    const std::size_t lf = held.find("\n\n");
    if (crlf == std::string::npos && lf == std::string::npos)
        return std::string::npos;
    // The earlier ending wins, and held.size() stands in for one not found, as no end can lie
    // beyond it. "GET / HTTP/1.1" with two CRLFs has its match at 14 and ends at 18.
    return std::min(crlf == std::string::npos ? held.size() : crlf + 4,
                    lf == std::string::npos ? held.size() : lf + 2);
}

// Sends without blocking and ignores the result, so a client that does not read cannot hold up the
// worker. The caller closes the connection afterwards.
void refuse(socket_t sock, int status) {
    const char* reason = status == 431   ? "Request Header Fields Too Large"
                         : status == 503 ? "Service Unavailable"
                         : status == 408 ? "Request Timeout"
                                         : "Bad Request";
    const std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(sock, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// The port is left out so that connections from one address share a key in clients_. A failed
// lookup gives an empty string, and such connections share one count too.
std::string peerAddress(socket_t sock) {
    sockaddr_storage a{};
    socklen_t len = sizeof(a);
    char text[INET6_ADDRSTRLEN] = {};
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return {};
    if (a.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&a)->sin_addr, text,
                    sizeof(text));
    else if (a.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&a)->sin6_addr, text,
                    sizeof(text));
    return text;
}

} // namespace

std::optional<int> checkHead(std::string& head, const Limits& limits) {
    if (head.size() > limits.headBytes)
        return 431;
    std::string out;
    out.reserve(head.size());
    std::size_t lines = 0;
    std::size_t start = 0;
    while (start < head.size()) {
        std::size_t end = head.find('\n', start);
        // Without a final newline the line runs to the last character, and `start` then reaches
        // head.size() and ends the loop.
        if (end == std::string::npos)
            end = head.size() - 1;
        std::string_view line(head.data() + start, end + 1 - start);
        start = end + 1;
        std::string_view bare = line;
        while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r'))
            bare.remove_suffix(1);
        if (lines++ == 0) {
            // METHOD SP target SP version
            const std::size_t a = bare.find(' ');
            // In "GET /x HTTP/1.1" the spaces are at 3 and 6, leaving "/x". Equal positions mean a
            // single space, so a part is missing.
            const std::size_t b = bare.rfind(' ');
            if (a == std::string_view::npos || a == b ||
                !cleanTarget(bare.substr(a + 1, b - a - 1)))
                return 400;
        } else if (!bare.empty()) {
            // `lines` already counts this line and the request line, hence the minus one: with a
            // limit of 64 the 65th header is refused.
            if (lines - 1 > limits.headerCount)
                return 431;
            if (std::any_of(bare.begin(), bare.end(), [](char c) {
                    return isControl(static_cast<unsigned char>(c)) && c != '\t';
                }))
                return 400;
            // Only GET and HEAD are served: a body would be left in the stream.
            if (startsWithNoCase(bare, "content-length:") &&
                bare.find_first_not_of(" \t0", 15) != std::string_view::npos)
                return 400;
            // A chunked body carries no length, so the test above would not notice it.
            if (startsWithNoCase(bare, "transfer-encoding:"))
                return 400;
            // Skipping the append removes the header: "bytes=0-9,20-29" goes, "bytes=0-9" stays.
            if (startsWithNoCase(bare, "range:") && bare.find(',') != std::string_view::npos)
                continue;
        }
        out.append(line);
    }
    head = std::move(out);
    return std::nullopt;
}

GuardedServer::GuardedServer(Limits limits)
    : limits_(limits) {
    // Every admitted connection has a worker, and some are left over to turn the rest away.
    const std::size_t workers = limits_.total + 32;
    // serve() keeps a worker for a connection's whole life. The default total of 192 gives 224
    // workers.
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    set_read_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits_.headTime).count());
    set_payload_max_length(0);
    // What httplib announces in its Keep-Alive header; serve() keeps to the same.
    set_keep_alive_max_count(kRequestsPerConnection);
    set_keep_alive_timeout(
        std::chrono::duration_cast<std::chrono::seconds>(limits_.idleTime).count());
}

void GuardedServer::deepenBacklog() {
    ::listen(svr_sock_, 1024);
}

bool GuardedServer::admit(const std::string& client) {
    const std::lock_guard lock(mutex_);
    std::size_t& mine = clients_[client];
    if (open_ >= limits_.total || mine >= limits_.perClient) {
        // The lookup above created an entry for a new address. Without this erase, refused
        // addresses would pile up in the map.
        if (mine == 0)
            clients_.erase(client);
        return false;
    }
    ++mine;
    ++open_;
    return true;
}

void GuardedServer::leave(const std::string& client) {
    // `client` must be the string given to admit(). Entries go at zero, so the map holds only
    // addresses with open connections.
    const std::lock_guard lock(mutex_);
    if (auto it = clients_.find(client); it != clients_.end() && --it->second == 0)
        clients_.erase(it);
    --open_;
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    // Read once and kept, because getpeername() can fail after the peer has gone and leave() needs
    // the same key.
    const std::string client = peerAddress(sock);
    if (admit(client)) {
        serve(sock);
        leave(client);
    } else {
        refuse(sock, 503);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
}

void GuardedServer::serve(socket_t sock) {
    std::string held;
    char buffer[4096];
    for (std::size_t served = 0; served < kRequestsPerConnection; ++served) {
        // The first byte of a request within the idle time, the whole head soon after it.
        auto deadline = Clock::now() + limits_.idleTime;
        std::size_t end = headEnd(held);
        // Bytes left from the previous request mean this one has begun, so it gets the head time.
        // If they hold a whole head, the reading loop is skipped.
        bool started = !held.empty();
        if (started)
            deadline = Clock::now() + limits_.headTime;
        while (end == std::string::npos) {
            // Tested before each read, so `held` may pass the limit by up to one buffer;
            // checkHead() then measures the head itself.
            if (held.size() > limits_.headBytes) {
                refuse(sock, 431);
                return;
            }
            if (!waitFor(sock, POLLIN, deadline)) {
                // A connection that sent nothing is closed without a reply.
                if (started)
                    refuse(sock, 408);
                return;
            }
            const ssize_t n = ::recv(sock, buffer, sizeof(buffer), 0);
            if (n <= 0)
                return;
            // The deadline moves only at the first byte. If later bytes moved it too, a client
            // sending one at a time could hold the worker for long.
            if (!started) {
                started = true;
                deadline = Clock::now() + limits_.headTime;
            }
            held.append(buffer, static_cast<std::size_t>(n));
            end = headEnd(held);
        }
        // A copy, since `held` may also contain the next request, which checkHead() must not see.
        std::string head = held.substr(0, end);
        if (const std::optional<int> status = checkHead(head, limits_)) {
            refuse(sock, *status);
            return;
        }
        // The checked head may be shorter than the one received; the bytes behind it stay in
        // order.
        held.replace(0, end, head);
        HeldStream stream(sock, held, limits_.headTime);
        bool closed = false;
        // The second argument tells httplib to close after this request, true when `served` is 99.
        if (!process_request(stream, served + 1 == kRequestsPerConnection, closed, nullptr) ||
            closed)
            return;
        // Must run before the next headEnd(), or the request just answered would be found again.
        stream.keepRest();
    }
}

} // namespace timesource
