/*
 * Checks an HTTP client against a real server on a loopback port, against files on disk, and from
 * a coroutine in a stepped world. The table tests go through fetch(), which starts one request,
 * settles the client and returns the result, so each row can compare success with a body size or
 * an error text. The server answers on a thread of its own, which is stopped and joined when the
 * test ends. The last two tests cover delivery: a routine resumes on a later frame, and a callback
 * waits for poll().
 */
#include "platform/net/http_client.hpp"

#include <gtest/gtest.h>

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/backend/curl/curl_transport.hpp"
#include "platform/core/world.hpp"
#include "platform/net/time_source_process.hpp"
#include "support/scene_fixture.hpp"
#include "support/temp_folder.hpp"

// Binding without listening is what makes the address refuse a connection. It sits outside the
// unnamed namespace because time_source_process.hpp declares it with external linkage.
std::string refusedAddress() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so sin_port is 0, which asks bind() for any free port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    ::close(s);
    return "http://127.0.0.1:" + std::to_string(port);
}

namespace {

// A server of the test's own, on its own thread, with the replies the client must handle.
class TestServer {
public:
    TestServer() {
        server_.Get("/text", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("05-14-2024/10:30:00", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("no", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(eng::kHttpTextCap + 1, 'x'), "text/plain");
        });
        server_.Get("/fits", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(eng::kHttpTextCap, 'x'), "text/plain");
        });
        // Up to 200 naps of 10 ms, about 2 s, far past the 0.3 s timeout of its case. The flag is
        // checked between naps so that the destructor need not wait out the rest.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            for (int i = 0; i < 200 && !stopping_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            r.set_content("late", "text/plain");
        });
        // Redirects: within the server, to another host name, to another port, and for ever.
        const auto redirect = [this](std::string to) {
            // Copies `to`, since the handler outlives this call, and builds the URL per request,
            // because port_ is still 0 while the routes are registered.
            return [this, to](const httplib::Request&, httplib::Response& r) {
                r.set_redirect(to.starts_with("/") ? url(to) : to);
            };
        };
        server_.Get("/here", redirect("/text"));
        server_.Get("/loop", redirect("/loop"));
        server_.Get("/otherHost", [this](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("http://localhost:" + std::to_string(port_) + "/text");
        });
        server_.Get("/otherPort", [](const httplib::Request&, httplib::Response& r) {
            // Were it followed, the error would be a failed connection and not the refusal to
            // follow that the table looks for.
            r.set_redirect(refusedAddress() + "/text");
        });
        // Bound here and not on the thread, so url() has the real port as soon as the constructor
        // returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~TestServer() {
        // Set first, so a running /slow handler gives up; then the listen loop is ended, and the
        // join keeps the members alive until the thread is done with them.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Written by the test's thread and read by a handler on the server's, hence atomic.
    std::atomic<bool> stopping_{false};
};

// Runs one request to its end. settle() must leave the call done even after a failure or a
// timeout.
eng::HttpResult fetch(eng::HttpClient& client, const std::string& url, eng::HttpBody body,
                      double timeout = eng::kHttpTimeoutSeconds) {
    eng::HttpCall call = client.get(url, body, timeout);
    client.settle();
    EXPECT_TRUE(call.done()) << url;
    return call.result();
}

TEST(HttpClient, EveryReplyIsASuccessOrAnErrorWithItsText) {
    TestServer server;
    eng::HttpClient client;
    client.setTransport(eng::makeCurlTransport());
    struct Case {
        std::string url;
        eng::HttpBody body;
        double timeout;
        bool ok;
        std::string errorPart;
        std::size_t size;
    };
    // The two /big rows show that the cap binds text and not bytes. /here must end with the 19
    // characters of /text, and /loop points at itself, so the limit of 5 redirects is what ends
    // it.
    const Case cases[] = {
        {server.url("/text"), eng::HttpBody::Text, 5.0, true, "", 19},
        {server.url("/fits"), eng::HttpBody::Text, 5.0, true, "", eng::kHttpTextCap},
        {server.url("/big"), eng::HttpBody::Text, 5.0, false, "larger than 65536 bytes", 0},
        {server.url("/big"), eng::HttpBody::Bytes, 5.0, true, "", eng::kHttpTextCap + 1},
        {server.url("/missing"), eng::HttpBody::Text, 5.0, false, "HTTP error 404", 0},
        {server.url("/slow"), eng::HttpBody::Text, 0.3, false, "timed out", 0},
        {refusedAddress() + "/set_date.php", eng::HttpBody::Text, 5.0, false, "connect", 0},
        {server.url("/here"), eng::HttpBody::Text, 5.0, true, "", 19},
        {server.url("/otherHost"), eng::HttpBody::Text, 5.0, false, "is not followed", 0},
        {server.url("/otherPort"), eng::HttpBody::Text, 5.0, false, "is not followed", 0},
        {server.url("/loop"), eng::HttpBody::Text, 5.0, false, "more than 5 redirects", 0},
    };
    for (const Case& c : cases) {
        const eng::HttpResult r = fetch(client, c.url, c.body, c.timeout);
        EXPECT_EQ(r.ok, c.ok) << c.url << ": " << r.error;
        if (c.ok) {
            EXPECT_TRUE(r.error.empty()) << c.url;
            EXPECT_EQ(r.body.size(), c.size) << c.url;
        } else {
            EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.url << ": " << r.error;
            // The error names the address first asked for, also after a redirect.
            EXPECT_NE(r.error.find(c.url), std::string::npos) << r.error;
            EXPECT_TRUE(r.body.empty()) << c.url;
        }
    }
    EXPECT_EQ(client.pending(), 0u);
}

TEST(HttpClient, FilesAreReadFromTheirLocationsWithTheSameCaps) {
    ruvu_test::TempFolder folder("ruvu-http-");
    const auto small = folder.path() / "song.ogg";
    const auto big = folder.path() / "big.txt";
    // The length is given because the literal holds a NUL, which would otherwise cut it to three
    // characters. The temporary stream closes at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(small, std::ios::binary) << std::string("Ogg\0S", 5);
    std::ofstream(big) << std::string(eng::kHttpTextCap + 1, 'x');
    const auto pipe = folder.path() / "pipe.ogg";
    // A pipe nobody writes to: a plain blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    eng::HttpClient client; // no transport: files need none
    struct Case {
        std::string location;
        eng::HttpBody body;
        bool ok;
        std::string errorPart;
    };
    const Case cases[] = {
        {small.string(), eng::HttpBody::Bytes, true, ""},
        {"file://" + small.string(), eng::HttpBody::Bytes, true, ""},
        {big.string(), eng::HttpBody::Text, false, "larger than"},
        {big.string(), eng::HttpBody::Bytes, true, ""},
        {(folder.path() / "none.ogg").string(), eng::HttpBody::Bytes, false, "cannot open"},
        {pipe.string(), eng::HttpBody::Bytes, false, "is not a file"}, // and does not wait
        {folder.path().string(), eng::HttpBody::Bytes, false, "is not a file"},
        {"http://127.0.0.1:1/set_date.php", eng::HttpBody::Text, false, "no HTTP transport"},
    };
    for (const Case& c : cases) {
        const eng::HttpResult r = fetch(client, c.location, c.body);
        EXPECT_EQ(r.ok, c.ok) << c.location << ": " << r.error;
        if (!c.ok) {
            EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        }
    }
    EXPECT_EQ(fetch(client, small.string(), eng::HttpBody::Bytes).body, std::string("Ogg\0S", 5));
    // The web's plain locations are the site's, asked of the transport.
    client.setPlainPathsAreFiles(false);
    EXPECT_NE(fetch(client, small.string(), eng::HttpBody::Bytes).error.find("no HTTP transport"),
              std::string::npos);
}

// A behaviour that waits for a reply in a routine, as the game's do.
class Fetcher : public eng::Component {
public:
    std::string url;
    bool resumed = false;
    eng::HttpResult reply;
    void start() override { startRoutine(run()); }
    eng::Routine run() {
        // The routine is suspended here until the reply is in. The flag is set afterwards, so a
        // test that sees it can rely on `reply`.
        reply = co_await eng::http(world()).getText(url);
        resumed = true;
    }
};

TEST(HttpClient, ARoutineResumesWithTheReplyOnTheMainLoop) {
    TimeSourceProcess source({"--date", "05-14-2024/10:30:00"});
    SceneHarness scene;
    eng::useCurlHttp(scene.world, /*settleEachFrame=*/true);
    auto& fetcher = scene.world.createObject("Fetcher").addComponent<Fetcher>();
    fetcher.url = source.url();
    scene.stepFrames(1); // starts the request
    EXPECT_FALSE(fetcher.resumed);
    scene.stepFrames(1); // a settled frame delivers it
    ASSERT_TRUE(fetcher.resumed);
    EXPECT_TRUE(fetcher.reply.ok) << fetcher.reply.error;
    EXPECT_EQ(fetcher.reply.body, "05-14-2024/10:30:00");
    EXPECT_EQ(fetcher.reply.status, 200);
}

// The handler is attached after the request and still hears of it; a second poll() must not call
// it again.
TEST(HttpClient, OnDoneIsCalledOnceWithTheReply) {
    ruvu_test::TempFolder folder("ruvu-http-");
    std::ofstream(folder.path() / "a.txt") << "hello";
    eng::HttpClient client;
    int calls = 0;
    std::string body;
    eng::HttpCall call = client.getText((folder.path() / "a.txt").string());
    call.onDone([&](const eng::HttpResult& r) {
        ++calls;
        body = r.body;
    });
    EXPECT_EQ(calls, 0); // never inside the request
    client.poll();
    client.poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(body, "hello");
}

} // namespace
