#pragma once
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/system.hpp"

namespace eng {

class World;

// What the device offers the picture beyond drawing: screen resolution requests, whether depth
// textures can be rendered, and the global shader keywords effects switch on and off.
class DisplaySettings : public System {
public:
    struct Resolution {
        int width = 0;
        int height = 0;
        bool fullScreen = false;
    };
    // The front end's way of following a request (the desktop resizes its window). Without one
    // (the web, headless) a request is logged and the screen stays as it is.
    using ResolutionHandler = std::function<void(const Resolution&)>;
    void setResolutionHandler(ResolutionHandler handler) { handler_ = std::move(handler); }

    void setResolution(int width, int height, bool fullScreen);
    // The last request, or a zero size before any.
    const Resolution& requestedResolution() const { return requested_; }
    int requestCount() const { return requests_; }

    bool supportsDepthTextures = true;

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;

private:
    ResolutionHandler handler_;
    Resolution requested_;
    int requests_ = 0;
    std::set<std::string, std::less<>> keywords_;
};

DisplaySettings& display(World& world);

} // namespace eng
