/*
 * Wraps bytes from the module's memory in a Blob and clicks a temporary link to it, so the browser
 * downloads them.
 */
#include "platform/backend/web/browser/browser_download.hpp"

#include <emscripten/emscripten.h>

// The EM_JS body is JavaScript, which clang-format would mangle.
// clang-format off
EM_JS(int, ruvu_offer_download, (const char* name, const void* data, int size, const char* type), {
    try {
        // slice copies the bytes out of the heap, so the caller may free them after the return.
        var url = URL.createObjectURL(new Blob([HEAPU8.slice(data, data + size)],
                                               {type: UTF8ToString(type)}));
        var a = document.createElement("a");
        a.href = url;
        a.download = UTF8ToString(name);
        document.body.appendChild(a);
        a.click();
        a.remove();
        // The click only starts the download, so the URL stays valid 10 seconds more.
        setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
        // Means the click raised no exception, not that a file was saved.
        return 1;
    } catch (e) {
        console.warn("ruvu: " + UTF8ToString(name) + " could not be downloaded: " + e);
        return 0;
    }
});
// clang-format on

namespace eng {

bool offerDownload(const std::string& name, const void* bytes, std::size_t size,
                   const char* mimeType) {
    return ruvu_offer_download(name.c_str(), bytes, static_cast<int>(size), mimeType) != 0;
}

} // namespace eng
