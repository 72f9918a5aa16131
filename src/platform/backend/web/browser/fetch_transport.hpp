#pragma once
#include <memory>

#include "platform/net/http_client.hpp"

namespace eng {

// HTTP through Emscripten's fetch: the browser runs the transfers between frames and the
// client collects what has ended when it polls. Plain locations are the page's own site, each
// asked for at the version of its bytes the page names ("tracks/Level01.ogg?v=..."), so the
// browser keeps it; a file the page names no version for is asked for as it is.
std::unique_ptr<HttpTransport> makeFetchTransport();

// Gives the world's HTTP client the fetch transport.
void useFetchHttp(World& world);

} // namespace eng
