#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "run/texts.hpp"

class RunChoice;
class PlayerHealth;
class VictoryConditions;
namespace eng {
class Image;
class Text;
} // namespace eng

// The one-star kill quota of `quotas` on the difficulty `flown` (Insane, Hard, then Normal, as
// the end screen judges it); 0 without either.
int oneStarQuota(const VictoryConditions* quotas, const RunChoice* flown);

// The widgets' partners are handed in by the level's builder.

// The ship's hit points as a bar on the HUD: the fill's share is current over maximum hit
// points, its colour warmer as they fall, the figures written over it.
class HealthBar : public eng::Component {
public:
    eng::Ref<PlayerHealth> health; // the ship's
    eng::Ref<eng::Image> fill;
    eng::Ref<eng::Text> figures; // "12 / 20", may be missing

    // The share shown now, 0 to 1.
    float shown() const { return shown_; }

    void lateUpdate() override;

private:
    int current_ = -1, max_ = -1; // what is written, so it is rewritten only on a change
    float shown_ = 1.0f;
};

// The kills against the one-star quota on the HUD: "Kills 3 / 20", "Ennemis 3 / 20".
class KillQuotaText : public eng::Component {
public:
    eng::Ref<eng::Text> text;           // with a TranslateText
    eng::Ref<VictoryConditions> quotas; // the level's quotas and kill count
    eng::Ref<RunChoice> difficulty;     // the level's control object

    void start() override;
    void lateUpdate() override;

private:
    Phrase label_; // "Kills {}": the figures go at its mark
    int quota_ = 0;
    int shown_ = -1;
};

// The ready panel's goal: "Destroy N enemies", N the one-star quota.
class ReadyGoal : public eng::Component {
public:
    eng::Ref<eng::Text> text; // with a TranslateText
    eng::Ref<VictoryConditions> quotas;
    eng::Ref<RunChoice> difficulty;

    // The goal's words for `quota` (one enemy, or many).
    static Phrase words(eng::World& world, int quota);

    void start() override;
};
