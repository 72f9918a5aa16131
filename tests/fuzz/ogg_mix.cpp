// Fuzz target: an Ogg file decoded (all at once and a piece at a time) and played through the
// mixer at another rate, looping and not.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/mixer_renderer.hpp"
#include "platform/audio/ogg_decoder.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/store/memory_store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: its objects' handles outlive the slot tables at exit otherwise.
    static eng::World& world = []() -> eng::World& {
        auto* w = new eng::World(1);
        w->setStore(std::make_unique<eng::MemoryStore>());
        return *w;
    }();
    static eng::AudioSource& source =
        world.createObject("Speaker").addComponent<eng::AudioSource>();
    eng::log::Capture quiet;

    auto clip = eng::decodeOggVorbis("Fuzz", data, size);
    eng::OggVorbisDecoding pieces("Fuzz", std::vector<unsigned char>(data, data + size));
    while (!pieces.decodeSome(1000)) {
    }
    (void)pieces.progress();
    auto second = pieces.take();
    if (clip == nullptr)
        return 0;

    eng::MixerRenderer renderer(44100);
    std::vector<float> stereo(2 * 1024);
    eng::AudioSource* const sources[] = {&source};
    for (const bool loop : {false, true}) {
        source.clip = clip;
        source.loop = loop;
        source.play();
        if (second != nullptr)
            source.playOneShot(second, 0.5f);
        for (int block = 0; block < 4; ++block) {
            renderer.mix(sources, &world.system<eng::AudioMixer>(), stereo);
            world.step(1.0 / 43.0);
        }
        source.stop();
    }
    source.clip = nullptr;
    return 0;
}
