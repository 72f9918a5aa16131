/*
 * Keeps the run's stone total in the world's RunState and puts it on screen. A stone the player
 * touches adds its aValue there, then asks ScoreSystem to rewrite its text from that shared total.
 * ScoreCounter works apart from this, running a text from zero up to a given target.
 */
#include "outcome/score.hpp"

#include <string>

#include "audio/audio_score_collect.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"

void ScoreSystem::start() {
    // RunState outlives scene changes, so without this reset a level would begin with the previous
    // run's total.
    runState(world()).aScore = 0;
    UpdateScore();
}

void ScoreSystem::UpdateScore() {
    if (eng::GameObject* holder = aScoreText.get())
        if (eng::Text* text = holder->getComponent<eng::Text>())
            text->text = std::to_string(runState(world()).aScore);
}

void ScoreCollect::start() {
    // Found once: a level may hold many stones, and none searches the scene after this.
    scoreManager = world().findWithTag("GameController");
    if (eng::GameObject* manager = scoreManager.get()) {
        scoreSystem = manager->getComponent<ScoreSystem>();
        // Reached only when the tagged object exists but carries no ScoreSystem.
        if (!scoreSystem)
            scoreSystem = world().findObjectOfType<ScoreSystem>();
    }
    if (eng::GameObject* sound = world().find("ScoreManager"))
        audioScoreCollect = sound->getComponent<AudioScoreCollect>();
}

void ScoreCollect::onTriggerEnter(eng::Collider& other) {
    // Boundary, shots, other pickups, enemies and anything else pass through.
    if (!other.gameObject().compareTag("Player"))
        return;
    AddScore();
    if (AudioScoreCollect* sound = audioScoreCollect.get())
        sound->CollectSound();
    world().destroy(gameObject());
}

void ScoreCollect::AddScore() {
    // Added before the redraw, which reads the total back; the stone counts even without a
    // ScoreSystem.
    runState(world()).aScore += aValue;
    if (ScoreSystem* score = scoreSystem.get())
        score->UpdateScore();
}

eng::Routine ScoreCounter::CountTo(int target) {
    const int from = 0;
    float timer = 0.0f;
    auto show = [this](int value) {
        if (eng::Text* text = finalScore.get())
            text->text = std::to_string(value);
    };
    // A duration of zero or less skips the loop, and with it the division.
    while (timer < duration) {
        // Truncated: target 50, duration 2 and timer 0.5 show 12.
        const int value = static_cast<int>(static_cast<float>(from) +
                                           static_cast<float>(target - from) * (timer / duration));
        eng::log::info("Count to " + std::to_string(value));
        show(value);
        co_await eng::nextFrame();
        timer += world().time().deltaTime;
    }
    // The loop ends without showing the full target, so it is set exactly here.
    show(target);
    co_await eng::nextFrame();
}
