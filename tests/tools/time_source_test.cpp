/*
 * Tests the time source at three levels: direct calls that check dates and build the record, HTTP
 * requests to a running server, and exit codes of the binary started through the shell. The direct
 * calls pass in a fixed moment and can compare exact text. The server is started without a date,
 * so there only the form of its answer is checked.
 */
#include "time_record.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/net/time_source_process.hpp"
#include "support/temp_folder.hpp"

namespace {

TEST(TimeSource, DatesForTestsAreCheckedAndFillTheRecord) {
    struct Case {
        const char* date;
        bool ok;
    };
    // Month, day and time parts need their leading zeros, a slash before the time, and seconds;
    // the day must exist in its month and the hour stays below 24.
    const Case cases[] = {{"05-14-2024", true},           {"05-14-2024/10:30:00", true},
                          {"02-30-2024", false},          {"05-14-2024/24:00:00", false},
                          {"05-14-2024/10:30", false},    {"5-14-2024", false},
                          {"05-14-2024 10:30:00", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(timesource::validDate(c.date), c.ok) << c.date;

    // 2024-05-14 23:59:58 UTC
    const auto now = std::chrono::sys_days{std::chrono::year{2024} / 5 / 14} +
                     std::chrono::hours{23} + std::chrono::minutes{59} + std::chrono::seconds{58};
    EXPECT_EQ(timesource::record(now, std::nullopt), "05-14-2024/23:59:58");
    // A date alone replaces only the day and the clock keeps running; a date with a time replaces
    // both.
    EXPECT_EQ(timesource::record(now, std::string("01-02-2030")), "01-02-2030/23:59:58");
    EXPECT_EQ(timesource::record(now, std::string("01-02-2030/00:01:00")), "01-02-2030/00:01:00");
}

TEST(TimeSource, AnswersTheRecordAndServesTheSiteBesideIt) {
    ruvu_test::TempFolder site("ruvu-site-");
    std::ofstream(site.path() / "index.html") << "<html>ruvu</html>";
    // The length is given because the leading NUL would otherwise end the string at once.
    std::ofstream(site.path() / "ruvu.wasm", std::ios::binary) << std::string("\0asm", 4);
    TimeSourceProcess server({"--site", site.path().string()});
    ASSERT_EQ(server.base().rfind("http://127.0.0.1:", 0), 0u) << server.base();
    httplib::Client client(server.base());

    const auto record = client.Get("/set_date.php");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->status, 200);
    EXPECT_TRUE(timesource::validDate(record->body)) << record->body;
    EXPECT_EQ(record->get_header_value("Cache-Control"), "no-store");

    struct File {
        const char* path;
        int status;
        const char* type;
    };
    const File files[] = {
        {"/", 200, "text/html"}, {"/ruvu.wasm", 200, "application/wasm"}, {"/missing.js", 404, ""}};
    for (const File& f : files) {
        const auto r = client.Get(f.path);
        ASSERT_TRUE(r) << f.path;
        EXPECT_EQ(r->status, f.status) << f.path;
        if (f.status == 200) {
            // Compares only the beginning, so a charset after the type is allowed.
            EXPECT_EQ(r->get_header_value("Content-Type").rfind(f.type, 0), 0u) << f.path;
        }
    }
}

TEST(TimeSource, RefusesBadSettings) {
    // A port above 65535, a month 13, an option without its value and an unknown option.
    for (const char* args : {"--port 70000", "--date 13-01-2024", "--port", "--frobnicate 1"}) {
        const std::string command =
            std::string(RUVU_TIME_SOURCE_BINARY) + " " + args + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        // system() returns a wait status, from which the macro takes the exit code.
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
}

} // namespace
