// The time source facing hostile clients: each attack runs against the real program while a
// normal request has to be answered within a second.
#include "guarded_server.hpp"
#include "static_site.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/time_source_process.hpp"
#include "support/temp_folder.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A raw TCP connection to the server from `source` (another loopback address plays another
// client); -1 when it cannot connect.
int connectFrom(const std::string& base, const char* source) {
    // The last colon is the one before the port; the first belongs to the scheme when the base has
    // one.
    const int port = std::stoi(base.substr(base.rfind(':') + 1));
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    // The port stays 0 from the zero initialisation, so the bind fixes only the address and the
    // kernel picks a free port.
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    // The bind has to come before the connect, which would otherwise choose the source address
    // itself. On failure the descriptor is closed here, so a caller given -1 has nothing to close.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof(from)) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Loops because send may take only part of the bytes. It gives up without reporting an error: the
// server may well close in the middle of a request, and the tests judge by the reply instead.
void sendAll(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would end the whole test program.
        const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        at += static_cast<std::size_t>(n);
    }
}

// Everything the server sends until it closes or `wait` passes.
std::string readReply(int fd, std::chrono::milliseconds wait) {
    std::string out;
    char buffer[65536];
    const auto end = Clock::now() + wait;
    while (Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of 50 ms and looks at the deadline only between them, so a silent
        // connection read with a 5 ms wait still takes about 50 ms.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        // Zero is an orderly close and a negative value an error; both end the reading and keep
        // what has already arrived.
        if (n <= 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

std::string statusLine(const std::string& reply) {
    // Without a line end, find gives npos and the whole reply comes back; an empty reply gives "",
    // which equals none of the expected statuses.
    return reply.substr(0, reply.find("\r\n"));
}

// The normal request: the day, within a second.
void expectAnsweredQuickly(const TimeSourceProcess& server, const char* during) {
    httplib::Client client(server.base());
    // The connection and read limits apply separately and could add up to more than a second, so
    // the elapsed time is checked as well.
    client.set_connection_timeout(1s);
    client.set_read_timeout(1s);
    const auto start = Clock::now();
    const auto r = client.Get("/set_date.php");
    const auto took = Clock::now() - start;
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to its own
    // clean-up.
    ASSERT_TRUE(r) << "no answer during " << during;
    EXPECT_EQ(r->status, 200) << during;
    EXPECT_LT(took, 1s) << during;
}

// A site folder and a second folder beside it, so that the link "out" leads to a real file outside
// the site while "in" stays within it. Each stream is a temporary, closed at the end of its
// statement, so the files are complete before a server starts.
struct Site {
    ruvu_test::TempFolder folder{"ruvu-site-"};
    ruvu_test::TempFolder outside{"ruvu-outside-"};
    Site() {
        std::filesystem::create_directory(folder.path() / "sub");
        std::ofstream(folder.path() / "sub" / "a.txt") << "a";
        // 5 << 20 is 5,242,880 bytes, the Content-Length that the case of 2,000 ranges looks for.
        std::ofstream(folder.path() / "track.data", std::ios::binary) << std::string(5 << 20, 'x');
        std::ofstream(outside.path() / "secret") << "secret";
        std::filesystem::create_symlink(outside.path() / "secret", folder.path() / "out");
        std::filesystem::create_symlink(folder.path() / "sub" / "a.txt", folder.path() / "in");
    }
};

TEST(TimeSourceUnderAttack, ManyRangesHugeHeadsAndStrangePathsAreTurnedDown) {
    // Declared before the server, so it is destroyed after it and the folders outlast the server
    // object.
    Site site;
    TimeSourceProcess server({"--site", site.folder.path().string()});
    struct Case {
        const char* what;
        std::string request;
        const char* status;
    };
    // The first range and 1,999 more make 2,000, each asking for the whole file: some 10 GB if
    // every one were honoured.
    std::string ranges = "bytes=0-";
    for (int i = 1; i < 2000; ++i)
        ranges += ",0-";
    // These lines come to 9,890 bytes, less than half of the single 20 kB header below, yet both
    // are expected to give 431.
    std::string manyHeaders;
    for (int i = 0; i < 1000; ++i)
        manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
    const Case cases[] = {
        // The whole file once, not 2,000 copies of it.
        {"2,000 ranges", "GET /track.data HTTP/1.1\r\nHost: x\r\nRange: " + ranges + "\r\n\r\n",
         "HTTP/1.1 200 OK"},
        {"one range", "GET /track.data HTTP/1.1\r\nHost: x\r\nRange: bytes=0-9\r\n\r\n",
         "HTTP/1.1 206 Partial Content"},
        {"1,000 headers", "GET /sub/a.txt HTTP/1.1\r\nHost: x\r\n" + manyHeaders + "\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"a 20 kB header",
         "GET /sub/a.txt HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20000, 'b') + "\r\n\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"a NUL in the path", "GET /sub/a.txt%00.html HTTP/1.1\r\nHost: x\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"a newline in the path", "GET /sub/a.txt%0a HTTP/1.1\r\nHost: x\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"a link out of the site", "GET /out HTTP/1.1\r\nHost: x\r\n\r\n",
         "HTTP/1.1 404 Not Found"},
        {"a link inside the site", "GET /in HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK"},
        {"a folder", "GET /sub HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404 Not Found"},
        {"a body", "GET /in HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello",
         "HTTP/1.1 400 Bad Request"},
    };
    for (const Case& c : cases) {
        const int fd = connectFrom(server.base(), "127.0.0.1");
        ASSERT_GE(fd, 0);
        sendAll(fd, c.request);
        // The status line and headers come first, so the checks do not need the whole 5 MB body to
        // arrive within the 300 ms.
        const std::string reply = readReply(fd, 300ms);
        ::close(fd);
        EXPECT_EQ(statusLine(reply), c.status) << c.what;
        // Compared as a std::string, since == on two char pointers would compare addresses.
        if (std::string(c.what) == "2,000 ranges") {
            EXPECT_NE(reply.find("Content-Length: 5242880\r\n"), std::string::npos) << c.what;
        }
        expectAnsweredQuickly(server, c.what);
    }
}

TEST(TimeSourceUnderAttack, SlowAndIdleClientsDoNotStarveTheOthers) {
    TimeSourceProcess server({"--head-timeout", "1000", "--idle-timeout", "1000"});
    // Slow clients, each from an address of its own: a header line every 200 ms, for ever.
    std::vector<int> slow;
    for (int i = 0; i < 30; ++i) {
        const std::string source = "127.0.1." + std::to_string(i + 1);
        const int fd = connectFrom(server.base(), source.c_str());
        ASSERT_GE(fd, 0);
        sendAll(fd, "GET /set_date.php HTTP/1.1\r\n");
        slow.push_back(fd);
    }
    std::atomic<bool> stop{false};
    // Reads `slow` by reference, so the vector must not change from here until the join. The
    // ASSERT in the loop above comes before the thread starts; one between here and the join could
    // leave the test early and destroy a joinable thread, which ends the program.
    std::thread trickle([&] {
        for (int n = 0; !stop; ++n) {
            for (const int fd : slow)
                sendAll(fd, "X-" + std::to_string(n) + ": 1\r\n");
            std::this_thread::sleep_for(200ms);
        }
    });
    // Idle clients from one address: connected, silent.
    std::vector<int> idle;
    for (int i = 0; i < 1000; ++i)
        if (const int fd = connectFrom(server.base(), "127.0.0.2"); fd >= 0)
            idle.push_back(fd);
    // All 1,000 must connect even though most are then refused: the refusal is a 503 sent on an
    // open connection, not a failed connect.
    EXPECT_EQ(idle.size(), 1000u);
    expectAnsweredQuickly(server, "slow and idle clients");

    // A slow head is cut at its deadline with 408; the idle ones beyond a client's share are
    // turned away at once, the rest closed when their idle time is up.
    const std::string cut = readReply(slow.front(), 2000ms);
    // The cut comes although a header line arrived every 200 ms, so steady trickling does not
    // extend the time for a head.
    EXPECT_EQ(statusLine(cut), "HTTP/1.1 408 Request Timeout");
    std::size_t refused = 0;
    // A 503 sent earlier still waits in the socket's buffer, so it can be read this late. A
    // connection that was closed without a reply gives an empty string and is not counted.
    for (const int fd : idle) {
        const std::string reply = readReply(fd, 5ms);
        refused += statusLine(reply) == "HTTP/1.1 503 Service Unavailable";
    }
    // Of 1,000 connections from one address, at most 100 may have gone without a refusal.
    EXPECT_GE(refused, 900u);
    // Stop, join, then close: the thread writes to the slow descriptors until it ends, and a
    // number closed too early could be reused for another connection.
    stop = true;
    trickle.join();
    expectAnsweredQuickly(server, "after the attack");
    for (const int fd : slow)
        ::close(fd);
    for (const int fd : idle)
        ::close(fd);
}

TEST(TimeSourceHeads, AreCheckedAndMultiRangeIsDropped) {
    const timesource::Limits limits;
    struct Case {
        std::string head;
        // No value means that the head is accepted; otherwise it is the status to refuse it with.
        std::optional<int> status;
        // Looked at only for accepted heads, so false on a refused one says nothing about its
        // range.
        bool keepsRange;
    };
    // The literal with \x01 is split in two because "\x01b" would be read as the single byte 0x1b.
    const Case cases[] = {
        {"GET / HTTP/1.1\r\nRange: bytes=0-9\r\n\r\n", std::nullopt, true},
        {"GET / HTTP/1.1\r\nRange: bytes=0-9,20-29\r\n\r\n", std::nullopt, false},
        {"GET /%1b[2J HTTP/1.1\r\n\r\n", 400, false},
        {"GET /%zz HTTP/1.1\r\n\r\n", 400, false},
        {"GET / HTTP/1.1\r\nX: a\x01"
         "b\r\n\r\n",
         400, false},
        {"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 400, false},
        {"GET / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", std::nullopt, false},
        {"GARBAGE\r\n\r\n", 400, false},
    };
    for (const Case& c : cases) {
        // A copy, because checkHead edits the head it is given: an accepted head with two ranges
        // comes back without its Range line.
        std::string head = c.head;
        EXPECT_EQ(timesource::checkHead(head, limits), c.status) << c.head;
        if (!c.status) {
            EXPECT_EQ(head.find("Range:") != std::string::npos, c.keepsRange) << c.head;
        }
    }
}

TEST(TimeSourceSite, SendsEachFileCompressedOnceWithItsValidator) {
    struct Accept {
        const char* header;
        bool br;
        bool gzip;
    };
    // A quality of zero refuses an encoding that is named, names match in either case, and an
    // empty header accepts neither.
    const Accept accepts[] = {{"gzip, deflate, br", true, true},
                              {"br;q=0, gzip", false, true},
                              {"GZIP;q=0.5", false, true},
                              {"identity", false, false},
                              {"", false, false}};
    for (const Accept& a : accepts) {
        EXPECT_EQ(timesource::acceptsEncoding(a.header, "br"), a.br) << a.header;
        EXPECT_EQ(timesource::acceptsEncoding(a.header, "gzip"), a.gzip) << a.header;
    }

    ruvu_test::TempFolder site("ruvu-site-");
    std::string wasm;
    // Only 50 different names repeat, so the text shrinks very well. It comes to 236,000 bytes,
    // which puts the limit for a compressed body at 59,000.
    for (int i = 0; i < 20000; ++i)
        wasm += "(func $f" + std::to_string(i % 50) + ") ";
    std::ofstream(site.path() / "ruvu.wasm", std::ios::binary) << wasm;
    TimeSourceProcess server({"--site", site.path().string()});
    httplib::Client client(server.base());
    // Keeps the body as it was sent; a client that unpacked it would hide the compressed size.
    client.set_decompress(false);
    struct Want {
        const char* accept;
        const char* encoding;
    };
    std::string brTag;
    for (const Want& w : {Want{"br, gzip", "br"}, Want{"gzip", "gzip"}, Want{"", ""}}) {
        const auto r = client.Get("/ruvu.wasm", {{"Accept-Encoding", w.accept}});
        ASSERT_TRUE(r) << w.accept;
        EXPECT_EQ(r->get_header_value("Content-Encoding"), w.encoding) << w.accept;
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/wasm");
        // Expected on the plain reply too, so that a cache does not hand one client's encoding to
        // another that cannot read it.
        EXPECT_EQ(r->get_header_value("Vary"), "Accept-Encoding");
        if (*w.encoding != '\0') {
            EXPECT_LT(r->body.size(), wasm.size() / 4) << w.accept;
        } else {
            EXPECT_EQ(r->body, wasm);
        }
        // Kept for the conditional request below, which asks for the same encoding so that the tag
        // fits the reply it came from.
        if (std::string(w.encoding) == "br")
            brTag = r->get_header_value("ETag");
    }
    // Checked each time, and unchanged bytes are not sent again.
    const auto again =
        client.Get("/ruvu.wasm", {{"Accept-Encoding", "br"}, {"If-None-Match", brTag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_EQ(again->get_header_value("Cache-Control"), "no-cache");
}

// A year's keeping is for an address whose version is that of the bytes served: a page of
// another build asking for its own version gets today's file, to be checked on each use.
TEST(TimeSourceSite, KeepsForAYearOnlyTheVersionOfTheBytesItServes) {
    // 31,536,000 seconds is 365 days of 86,400.
    constexpr const char* kYear = "public, max-age=31536000, immutable";
    constexpr const char* kCheck = "no-cache";
    ruvu_test::TempFolder site("ruvu-site-");
    // Replaces the whole file and closes it before returning, so the next request finds the new
    // bytes complete.
    const auto write = [&](const char* name, const char* bytes) {
        std::ofstream(site.path() / name, std::ios::binary) << bytes;
    };
    write("index.html", "<!doctype html>");
    write("ruvu.js", "abc"); // SHA-256 ba7816bf8f01cfea414140de...
    TimeSourceProcess server({"--site", site.path().string()});
    httplib::Client client(server.base());
    struct Case {
        const char* address;
        const char* body;
        const char* cacheControl;
    };
    const auto check = [&](const char* when, std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            const auto r = client.Get(c.address);
            ASSERT_TRUE(r) << when << " " << c.address;
            EXPECT_EQ(r->status, 200) << when << " " << c.address;
            EXPECT_EQ(r->body, c.body) << when << " " << c.address;
            EXPECT_EQ(r->get_header_value("Cache-Control"), c.cacheControl)
                << when << " " << c.address;
        }
    };
    // The version is the first 16 hex digits of the file's SHA-256. One wrong last digit, or only
    // the first 8 digits, still gets the file, but to be checked on each use.
    check("as built", {{"/ruvu.js?v=ba7816bf8f01cfea", "abc", kYear},
                       {"/ruvu.js?v=ba7816bf8f01cfeb", "abc", kCheck}, // another file's
                       {"/ruvu.js?v=ba7816bf", "abc", kCheck},         // too short to be sure
                       {"/ruvu.js?v=", "abc", kCheck},
                       {"/ruvu.js", "abc", kCheck},
                       {"/index.html", "<!doctype html>", kCheck},
                       {"/", "<!doctype html>", kCheck}});
    // A new build of the file: the old page's address is no longer that file's.
    write("ruvu.js", "abcd"); // 88d4266fd4e6338d...
    // The same server is still running, so it has to notice the changed bytes: the address good
    // for a year a moment ago now gets "no-cache", and the new digest's address takes its place.
    check("rebuilt", {{"/ruvu.js?v=ba7816bf8f01cfea", "abcd", kCheck},
                      {"/ruvu.js?v=88d4266fd4e6338d", "abcd", kYear}});
}

} // namespace
