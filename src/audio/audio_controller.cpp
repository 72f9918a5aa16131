/*
 * Shares the level's music source through RunState and swaps its clip on request, leaving the rise
 * in volume to audioFade.
 */
#include "audio/audio_controller.hpp"

#include "audio/audio_fade.hpp"
#include "audio/victory_track.hpp"
#include "platform/core/world.hpp"
#include "run/run_state.hpp"

void audioController::start() {
    runState(world()).BGM = getComponent<eng::AudioSource>();
    if (eng::GameObject* end = world().find("Level End"))
        v_Song = end->getComponent<VictoryTrack>();
}

void audioController::ChangeBGM(eng::ClipRef music) {
    eng::AudioSource* source = runState(world()).BGM.get();
    if (!music || source == nullptr)
        return;
    if (source->clip && source->clip->name == music->name)
        return;
    source->stop();
    source->clip = music;
    if (music == bossMusic)
        source->loop = true;
    // Tested after the boss clip, so a clip that is both does not loop; other music keeps the loop
    // setting it finds.
    if (const VictoryTrack* end = v_Song.get(); end != nullptr && music == end->newTrack)
        source->loop = false;
    audioFade::FadeInCaller(source, 0.5f, 1.0f);
    source->play();
}
