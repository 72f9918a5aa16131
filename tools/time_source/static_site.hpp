#pragma once
// The web build's files as the time source serves them: only regular files whose real path lies
// inside the site, each compressed once (gzip and brotli) and kept with its validator, so a
// request costs a lookup, not a compression.
#include <httplib.h>

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace timesource {

// Whether an Accept-Encoding value takes `name` ("br", "gzip"): listed, and not with q=0.
bool acceptsEncoding(const std::string& acceptEncoding, const std::string& name);

// The version of a file's bytes, as the web build writes it into the addresses of the files the
// page loads ("ruvu.wasm?v=..."): the first 16 hex digits of their SHA-256.
std::string contentVersion(const std::string& bytes);

class StaticSite {
public:
    // An empty site() when `folder` is no folder.
    explicit StaticSite(const std::string& folder);
    const std::string& site() const { return root_; }

    // Answers a GET or HEAD for `req.path`; false when no such file may be served (a 404). An
    // address whose `v` is the version of the file's bytes now may be kept for a year; any
    // other (no version, or one of bytes the file no longer has) is checked on each use.
    bool serve(const httplib::Request& req, httplib::Response& res);
    // Reads and compresses every file now, as small as brotli makes it; until then a request
    // gets its file compressed quickly, a little larger.
    void warm();

    // No web build's file comes near this; a bigger one is not sent.
    static constexpr std::size_t kLargestFile = 128u << 20;

private:
    struct Entry;
    std::shared_ptr<const Entry> entry(const std::string& path, bool best);

    std::string root_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Entry>> cache_;
};

} // namespace timesource
