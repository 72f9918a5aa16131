/*
 * Keeps two volumes in decibels, written and read by parameter name, and turns them into linear
 * gain by group name. The two sets of names are separate: what is set under a parameter is applied
 * under its group.
 */
#include "platform/audio/audio_mixer.hpp"

#include <cmath>

namespace eng {

bool AudioMixer::setFloat(std::string_view parameter, float decibels) {
    if (parameter == musicParameter)
        musicDb_ = decibels;
    else if (parameter == effectsParameter)
        effectsDb_ = decibels;
    else
        return false;
    return true;
}

bool AudioMixer::getFloat(std::string_view parameter, float& decibels) const {
    if (parameter == musicParameter)
        decibels = musicDb_;
    else if (parameter == effectsParameter)
        decibels = effectsDb_;
    else
        return false;
    return true;
}

float AudioMixer::groupGain(std::string_view group) const {
    // An unmatched group stays at 0 dB, a gain of 1; -20 dB gives 0.1.
    float db = 0.0f;
    if (group == musicGroup)
        db = musicDb_;
    else if (group == effectsGroup)
        db = effectsDb_;
    // Minus infinity (a slider at 0) is silence.
    return std::isfinite(db) ? std::pow(10.0f, db / 20.0f) : (db < 0 ? 0.0f : 1.0f);
}

} // namespace eng
