#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/core/system.hpp"

namespace eng {

// The game's mixer: two groups of sources, each with a volume parameter in decibels.
// Sources name their group in AudioSource::outputGroup.
class AudioMixer : public System {
public:
    static constexpr std::string_view musicGroup = "Music";
    static constexpr std::string_view effectsGroup = "Effects";
    static constexpr std::string_view musicParameter = "VolumeParameter";
    static constexpr std::string_view effectsParameter = "SoundVolume";

    // False for a parameter the mixer does not expose.
    bool setFloat(std::string_view parameter, float decibels);
    bool getFloat(std::string_view parameter, float& decibels) const;
    // The linear gain a source of `group` plays at (1 for the master or an unknown group).
    float groupGain(std::string_view group) const;

private:
    float musicDb_ = 0.0f;
    float effectsDb_ = 0.0f;
};

} // namespace eng
