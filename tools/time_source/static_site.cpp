#include "static_site.hpp"

#include <brotli/encode.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <sys/stat.h>

#include "time_record.hpp"

namespace timesource {
namespace {

namespace fs = std::filesystem;

std::string gzipped(const std::string& in) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::string out(deflateBound(&z, in.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(z.total_out);
    deflateEnd(&z);
    return done ? out : std::string();
}

std::string brotlied(const std::string& in, int quality) {
    std::size_t size = BrotliEncoderMaxCompressedSize(in.size());
    if (size == 0)
        return {};
    std::string out(size, '\0');
    if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, in.size(),
                               reinterpret_cast<const uint8_t*>(in.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        return {};
    out.resize(size);
    return out;
}

// Kept only when it saves a tenth: an Ogg track or a PNG gains nothing.
std::shared_ptr<const std::string> worthIt(std::string packed, const std::string& plain) {
    if (packed.empty() || packed.size() > plain.size() - plain.size() / 10)
        return nullptr;
    return std::make_shared<const std::string>(std::move(packed));
}

std::string typeOf(const std::string& path) {
    const std::string ext = fs::path(path).extension().string();
    for (const auto& [e, type] : siteTypes())
        if (ext.size() == e.size() + 1 && ext.compare(1, std::string::npos, e) == 0)
            return type;
    return "application/octet-stream";
}

// Ogg and PNG are compressed already: trying again costs seconds and saves nothing.
bool compressible(const std::string& type) {
    return type.rfind("audio/", 0) != 0 && type.rfind("image/png", 0) != 0;
}

} // namespace

struct StaticSite::Entry {
    long long size = 0;
    long long mtime = 0; // nanoseconds
    std::string etag;    // the version, unclosed; an encoding adds its name
    std::string type;
    std::string version; // contentVersion() of the plain bytes
    bool best = false;   // brotli's best, which takes seconds on the wasm; 9 takes a tenth of one
    std::shared_ptr<const std::string> plain, gzip, brotli;
};

std::string contentVersion(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size && out.size() < 16; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

bool acceptsEncoding(const std::string& acceptEncoding, const std::string& name) {
    std::size_t start = 0;
    while (start <= acceptEncoding.size()) {
        std::size_t end = acceptEncoding.find(',', start);
        if (end == std::string::npos)
            end = acceptEncoding.size();
        std::string item = acceptEncoding.substr(start, end - start);
        start = end + 1;
        item.erase(std::remove_if(item.begin(), item.end(),
                                  [](unsigned char c) { return std::isspace(c); }),
                   item.end());
        std::transform(item.begin(), item.end(), item.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::size_t semi = item.find(';');
        if (item.substr(0, semi) != name)
            continue;
        const std::size_t q = semi == std::string::npos ? semi : item.find("q=", semi);
        return q == std::string::npos || std::strtod(item.c_str() + q + 2, nullptr) > 0.0;
    }
    return false;
}

StaticSite::StaticSite(const std::string& folder) {
    char real[PATH_MAX];
    struct stat st {};
    if (::realpath(folder.c_str(), real) != nullptr && ::stat(real, &st) == 0 &&
        S_ISDIR(st.st_mode))
        root_ = real;
}

std::shared_ptr<const StaticSite::Entry> StaticSite::entry(const std::string& path, bool best) {
    // Its real path, links followed, must lie inside the site and be a regular file.
    char real[PATH_MAX];
    if (::realpath((root_ + path).c_str(), real) == nullptr)
        return nullptr;
    const std::string file = real;
    if (file.compare(0, root_.size() + 1, root_ + "/") != 0)
        return nullptr;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<unsigned long long>(st.st_size) > kLargestFile)
        return nullptr;
    const long long mtime = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    {
        const std::lock_guard lock(mutex_);
        if (auto it = cache_.find(file); it != cache_.end() && it->second->size == st.st_size &&
                                         it->second->mtime == mtime && (it->second->best || !best))
            return it->second;
    }
    // Compressed outside the lock: two first requests for one file may both compress it, but
    // no request waits for another file's compression.
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && !in)
        return nullptr;
    auto e = std::make_shared<Entry>();
    e->size = st.st_size;
    e->mtime = mtime;
    e->type = typeOf(file);
    e->best = best;
    e->version = contentVersion(bytes);
    // Of the bytes, not the file's time: a build that writes the same bytes again costs a 304.
    e->etag = "\"" + e->version;
    if (compressible(e->type)) {
        e->gzip = worthIt(gzipped(bytes), bytes);
        e->brotli = worthIt(brotlied(bytes, best ? BROTLI_MAX_QUALITY : 9), bytes);
    }
    e->plain = std::make_shared<const std::string>(std::move(bytes));
    const std::lock_guard lock(mutex_);
    cache_[file] = e;
    return e;
}

bool StaticSite::serve(const httplib::Request& req, httplib::Response& res) {
    if (root_.empty() || req.path.empty() || req.path[0] != '/')
        return false;
    std::string path = req.path;
    if (path.back() == '/')
        path += "index.html";
    const std::shared_ptr<const Entry> e = entry(path, false);
    if (!e)
        return false;
    // A range is of the plain bytes; otherwise the smallest form the client takes.
    const std::string accepted = req.ranges.empty() ? req.get_header_value("Accept-Encoding") : "";
    std::string encoding;
    std::shared_ptr<const std::string> body = e->plain;
    if (e->brotli && acceptsEncoding(accepted, "br")) {
        encoding = "br";
        body = e->brotli;
    } else if (e->gzip && acceptsEncoding(accepted, "gzip")) {
        encoding = "gzip";
        body = e->gzip;
    }
    std::string etag = e->etag;
    if (!encoding.empty())
        etag.append("-").append(encoding);
    etag.push_back('"');
    res.set_header("ETag", etag);
    res.set_header("Vary", "Accept-Encoding");
    res.set_header("Accept-Ranges", "bytes");
    // An address naming these very bytes never changes its answer; any other is checked each
    // time, so a page of another build cannot keep this file for a year as if it were its own.
    const bool current = !e->version.empty() && req.get_param_value("v") == e->version;
    res.set_header("Cache-Control", current ? "public, max-age=31536000, immutable" : "no-cache");
    const std::string match = req.get_header_value("If-None-Match");
    if (!match.empty() && (match == "*" || match.find(etag) != std::string::npos)) {
        res.status = 304;
        return true;
    }
    if (!encoding.empty())
        res.set_header("Content-Encoding", encoding);
    res.set_content_provider(
        body->size(), e->type,
        [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(body->data() + offset, length);
        });
    return true;
}

void StaticSite::warm() {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            entry(it->path().generic_string().substr(root_.size()), true);
}

} // namespace timesource
