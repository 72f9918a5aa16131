#pragma once
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"

class AudioScoreCollect;
namespace eng {
class Collider;
class Text;
} // namespace eng

// The run's Ruvuruzav count and its display on the heads-up display; one per level scene.
class ScoreSystem : public eng::Component {
public:
    // Carries the text that shows the count, the world's RunState aScore: the stones collected
    // in the current run, kept after the scene closes until the next level.
    eng::Ref<eng::GameObject> aScoreText;

    void UpdateScore();

    void start() override;
};

// A stone's pickup: touching the ship adds its value to the run and removes it.
class ScoreCollect : public eng::Component {
public:
    int aValue = 0;

    void AddScore();

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    eng::Ref<AudioScoreCollect> audioScoreCollect;
    eng::Ref<ScoreSystem> scoreSystem;
    eng::Ref<eng::GameObject> scoreManager;
};

// The end screen's Ruvuruzav figure, with an optional count-up.
class ScoreCounter : public eng::Component {
public:
    float duration = 0.5f;
    eng::Ref<eng::Text> finalScore;

    void StartCountTo(int target) { startRoutine(CountTo(target)); }
    // Counts from 0 up to `target` over `duration` game seconds, one value per frame.
    eng::Routine CountTo(int target);
};
