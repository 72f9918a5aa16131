#pragma once
#include "platform/core/component.hpp"

class ArchiveMusic;
namespace eng {
class AudioSource;
}

namespace content {

// In the main menu: decodes the menu theme a piece per frame while the menu runs, so the menu
// comes up before its music, then starts the theme with a short fade-in, unless the jukebox
// has a song playing or on its way (the song wins; its stop brings the theme back).
class MenuThemeLoad : public eng::Component {
public:
    float fadeSeconds = 0.5f;

    void start() override;
    void update() override;

    // Whether the theme is decoded and on the music object.
    bool ready() const;

private:
    void startTheme();
    void fade();

    eng::Ref<ArchiveMusic> archive_;
    eng::Ref<eng::AudioSource> fading_;
    float faded_ = 0.0f; // seconds of the fade-in gone
};

} // namespace content
