#pragma once
#include <cstddef>
#include <string>

namespace eng {

// Offers `size` bytes to the player as a file download named `name`, of the given MIME type;
// false when the page cannot (the browser refused, or no document).
bool offerDownload(const std::string& name, const void* bytes, std::size_t size,
                   const char* mimeType);

} // namespace eng
