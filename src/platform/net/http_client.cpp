/*
 * Runs GETs without making the caller wait for a reply. Each request gets an id and a shared state
 * kept in calls_; its answer comes from the transport, or waits in local_ when it was read from
 * disk or refused for want of a transport. poll() passes ended answers to deliver(), which finds
 * the state by id, fills it for every HttpCall copy and runs the callback. settle() repeats this
 * until calls_ is empty or nothing is left to answer.
 */
#include "platform/net/http_client.hpp"

#include "platform/core/world.hpp"
#include "platform/data/file_read.hpp"

namespace eng {

namespace {

// Static, so result() can return a reference even for an empty or unfinished call.
const HttpResult& emptyResult() {
    static const HttpResult result{false, 0, "no request", {}};
    return result;
}

std::string filePath(std::string_view location) {
    constexpr std::string_view scheme = "file://";
    if (location.starts_with(scheme))
        location.remove_prefix(scheme.size());
    return std::string(location);
}

HttpResult readFile(std::string_view location, std::size_t cap) {
    HttpResult r;
    const std::string path = filePath(location);
    data::FileBytes read = data::readFile(path, cap);
    if (read.fault == data::FileFault::TooLarge) {
        r.error = "the file " + path + " is larger than " + std::to_string(cap) + " bytes";
    } else if (read.fault == data::FileFault::Missing) {
        r.error = "cannot open the file " + path;
    } else if (!read.ok()) {
        r.error = "the file " + path + " " + data::faultText(read.fault, cap);
    } else {
        r.body = std::move(read.bytes);
        r.ok = true;
    }
    return r;
}

} // namespace

bool isFileLocation(std::string_view location, bool plainPathsAreFiles) {
    if (location.starts_with("file://"))
        return true;
    return plainPathsAreFiles && location.find("://") == std::string_view::npos;
}

const HttpResult& HttpCall::result() const {
    return state_ && state_->done ? state_->result : emptyResult();
}

void HttpCall::onDone(std::function<void(const HttpResult&)> callback) {
    if (!state_ || !callback)
        return;
    if (state_->done)
        callback(state_->result);
    else
        state_->onDone = std::move(callback);
}

void HttpCall::Awaiter::await_suspend(Routine::Handle h) {
    // The condition holds its own reference to the state, which keeps it alive while the routine
    // waits.
    wait.condition = [s = state] { return s->done; };
    wait.await_suspend(h);
}

HttpResult HttpCall::Awaiter::await_resume() const {
    return state ? state->result : emptyResult();
}

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
    transport_ = std::move(transport);
}

HttpCall HttpClient::getText(std::string_view location, double timeoutSeconds) {
    return get(location, HttpBody::Text, timeoutSeconds);
}

HttpCall HttpClient::getBytes(std::string_view location, double timeoutSeconds) {
    return get(location, HttpBody::Bytes, timeoutSeconds);
}

HttpCall HttpClient::get(std::string_view location, HttpBody body, double timeoutSeconds) {
    auto state = std::make_shared<detail::HttpCallState>();
    const std::uint64_t id = nextId_++;
    calls_.push_back({id, state});
    const std::size_t cap = body == HttpBody::Text ? kHttpTextCap : kHttpBytesCap;
    if (isFileLocation(location, plainPathsAreFiles_)) {
        // The disk is read here and now, but the result waits for the next poll(), so the caller
        // has time to attach a callback.
        local_.emplace_back(id, readFile(location, cap));
    } else if (!transport_) {
        local_.emplace_back(
            id, HttpResult{false,
                           0,
                           "GET " + std::string(location) + ": no HTTP transport in this build",
                           {}});
    } else {
        transport_->start(HttpTransfer{id, std::string(location), cap, timeoutSeconds});
    }
    return HttpCall(std::move(state));
}

void HttpClient::deliver(std::uint64_t id, HttpResult result) {
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].id != id)
            continue;
        std::shared_ptr<detail::HttpCallState> state = std::move(calls_[i].state);
        // Erased before the callback runs, since a callback may call get() and grow calls_. An id
        // that is not listed is ignored.
        calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(i));
        state->result = std::move(result);
        state->done = true;
        if (state->onDone) {
            // Moved out of the state, so whatever the callback captured, perhaps a copy of this
            // very call, is released after it runs.
            auto callback = std::move(state->onDone);
            callback(state->result);
        }
        return;
    }
}

void HttpClient::poll() {
    if (calls_.empty())
        return;
    if (!local_.empty()) {
        // Taken out first: a callback that requests another file appends to local_, and that
        // result waits for the next poll().
        auto ready = std::move(local_);
        local_.clear();
        for (auto& [id, result] : ready)
            deliver(id, std::move(result));
    }
    if (transport_ && transport_->inFlight() > 0)
        transport_->poll([this](std::uint64_t id, HttpResult r) { deliver(id, std::move(r)); },
                         settleEachFrame_);
}

void HttpClient::settle() {
    while (!calls_.empty()) {
        const std::size_t before = calls_.size();
        if (!local_.empty() || !transport_ || transport_->inFlight() == 0) {
            poll();
        } else {
            transport_->poll([this](std::uint64_t id, HttpResult r) { deliver(id, std::move(r)); },
                             true);
        }
        // An unchanged count alone is no reason to stop: if one file's callback requests another,
        // calls_ goes from 1 to 0 to 1, but local_ still holds an answer.
        if (calls_.size() == before && (!transport_ || transport_->inFlight() == 0) &&
            local_.empty())
            break; // nothing left that could answer
    }
}

HttpClient& http(World& world) {
    return world.system<HttpClient>();
}

} // namespace eng
