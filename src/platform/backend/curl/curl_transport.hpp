#pragma once
#include <memory>

#include "platform/net/http_client.hpp"

namespace eng {

// HTTP through libcurl's multi interface: transfers advance when the client polls, once per
// frame, on the main loop (no threads of our own).
std::unique_ptr<HttpTransport> makeCurlTransport();

// Gives the world's HTTP client the curl transport; `settleEachFrame` for headless runs.
void useCurlHttp(World& world, bool settleEachFrame);

} // namespace eng
