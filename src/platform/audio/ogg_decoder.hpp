#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.hpp"

namespace eng {

// Decodes an Ogg Vorbis file held in memory into a clip named `name`: interleaved float PCM
// with the file's rate and channels. Bad data gives nullptr and a warning naming the clip; a
// file cut short keeps what could be decoded, with a warning.
std::shared_ptr<AudioClip> decodeOggVorbis(std::string name, const unsigned char* data,
                                           std::size_t size);

} // namespace eng
