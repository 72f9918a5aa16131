// The web time source: answers GET /set_date.php with "MM-dd-yyyy/HH:mm:ss", the UTC date and
// time now, and can serve a folder (the web build) beside it.
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "guarded_server.hpp"
#include "static_site.hpp"
#include "time_record.hpp"

namespace {

// The defaults in this text are written by hand; the real ones are in Settings and
// timesource::Limits and must be changed together with it.
const char* const kUsage =
    "usage: ruvu_time_source [--port N] [--bind ADDRESS] [--date MM-dd-yyyy[/HH:mm:ss]]\n"
    "                        [--record TEXT] [--site DIR] [--head-timeout MS]\n"
    "                        [--idle-timeout MS]\n"
    "  --port N      port to listen on (default 8642; 0 picks a free one)\n"
    "  --bind ADDR   address to listen on (default 127.0.0.1; 0.0.0.0 for the local network)\n"
    "  --date D      answer this day (and time) instead of now, for tests\n"
    "  --record T    answer T exactly, even when it is no time record, for tests\n"
    "  --site DIR    also serve the files of DIR (the web build's site), each compressed\n"
    "                once (brotli, gzip); only regular files whose real path is inside DIR\n"
    "  --head-timeout MS  time a client has to send a request's head (default 5000)\n"
    "  --idle-timeout MS  time a connection may wait for its next request (default 5000)\n"
    "Prints 'listening on http://ADDRESS:PORT/' once ready.\n";

// An option not given differs from an empty one: an empty `record` is still answered, as an empty
// body.
struct Settings {
    int port = 8642;
    std::string bind = "127.0.0.1";
    std::optional<std::string> date;
    std::optional<std::string> record;
    std::optional<std::string> site;
    timesource::Limits limits;
};

// A whole number in [min, max], or nothing.
std::optional<int> wholeIn(const std::string& v, int min, int max) {
    try {
        std::size_t used = 0;
        const int n = std::stoi(v, &used);
        // std::stoi stops at the first character it cannot use, so "80x" yields 80 with `used` at
        // 2 of 3 and is refused. Text without a number, or one too large for int, throws and ends
        // as nothing too.
        if (used == v.size() && n >= min && n <= max)
            return n;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<Settings> parse(int argc, char** argv, std::string& error) {
    Settings s;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            std::exit(0);
        }
        // Every option besides help takes a value, and this is tested before the name is: an
        // unknown option at the end is reported as missing its value.
        if (i + 1 >= args.size()) {
            error = "missing value after " + a;
            return std::nullopt;
        }
        // Takes the next argument whatever it looks like, so "--record --help" answers the text
        // "--help". A repeated option keeps its last value.
        const std::string& v = args[++i];
        if (a == "--port") {
            const std::optional<int> port = wholeIn(v, 0, 65535);
            if (!port) {
                error = "bad port '" + v + "'";
                return std::nullopt;
            }
            s.port = *port;
        } else if (a == "--head-timeout" || a == "--idle-timeout") {
            const std::optional<int> ms = wholeIn(v, 1, 600000);
            if (!ms) {
                error = "bad time '" + v + "' (milliseconds, 1 to 600000)";
                return std::nullopt;
            }
            (a == "--head-timeout" ? s.limits.headTime : s.limits.idleTime) =
                std::chrono::milliseconds(*ms);
        } else if (a == "--bind") {
            s.bind = v;
        } else if (a == "--date") {
            if (!timesource::validDate(v)) {
                error = "bad date '" + v + "' (MM-dd-yyyy or MM-dd-yyyy/HH:mm:ss)";
                return std::nullopt;
            }
            s.date = v;
        } else if (a == "--record") {
            s.record = v;
        } else if (a == "--site") {
            s.site = v;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Settings> settings = parse(argc, argv, error);
    if (!settings) {
        std::cerr << "ruvu_time_source: " << error << "\n" << kUsage;
        return 2;
    }
    timesource::GuardedServer server(settings->limits);
    // Registered before the site's catch-all below, because httplib takes the first pattern that
    // matches. The handler runs on worker threads and only reads `settings`, so it needs no lock.
    server.Get("/set_date.php", [&](const httplib::Request&, httplib::Response& res) {
        std::string body;
        // A fixed record wins over a fixed date when both are given.
        if (settings->record)
            body = *settings->record;
        else
            body = timesource::record(std::chrono::system_clock::now(), settings->date);
        // A stored answer would give an old time, so caches must not keep it; the next header lets
        // pages of other origins read it.
        res.set_header("Cache-Control", "no-store");
        res.set_header("Access-Control-Allow-Origin", "*");
        res.set_content(body, "text/plain");
    });
    // Declared out here because the handler and the warming thread refer to it until the end of
    // main().
    std::optional<timesource::StaticSite> site;
    if (settings->site) {
        site.emplace(*settings->site);
        // StaticSite's constructor does not fail on a path that is no folder; it leaves its root
        // empty.
        if (site->site().empty()) {
            std::cerr << "ruvu_time_source: no folder " << *settings->site << "\n";
            return 2;
        }
        server.Get(".*", [&site](const httplib::Request& req, httplib::Response& res) {
            if (!site->serve(req, res))
                res.status = 404;
        });
    }
    int port = settings->port;
    // The port picked by the system replaces the 0, so the line printed below names the real one.
    if (port == 0) {
        port = server.bind_to_any_port(settings->bind);
        if (port < 0) {
            std::cerr << "ruvu_time_source: cannot listen on " << settings->bind << "\n";
            return 1;
        }
    } else if (!server.bind_to_port(settings->bind, port)) {
        std::cerr << "ruvu_time_source: cannot listen on " << settings->bind << ":" << port << "\n";
        return 1;
    }
    server.deepenBacklog();
    // Compressing the site takes a few seconds; requests meanwhile wait only for their file.
    std::thread warming;
    // Started only after binding has succeeded: returning with a joinable std::thread would
    // terminate the program.
    if (site)
        warming = std::thread([&site] { site->warm(); });
    // std::endl flushes, so a program reading this through a pipe learns at once that it can
    // connect.
    std::cout << "listening on http://" << settings->bind << ":" << port << "/" << std::endl;
    // Blocks until the server stops.
    const bool ok = server.listen_after_bind();
    // Without a site no thread was started and there is nothing to join. With one, it must finish
    // before `site` is destroyed.
    if (warming.joinable())
        warming.join();
    return ok ? 0 : 1;
}
