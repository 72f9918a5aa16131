#pragma once
#include <string>

#include "platform/core/component.hpp"

class RunChoice;
class PlayerHealth;
class VictoryConditions;
namespace eng {
class Image;
class Text;
} // namespace eng

// The level's one-star kill quota on the difficulty being flown (Insane, Hard, then Normal, as
// the end screen judges it); 0 without the control object's quotas.
int oneStarQuota(const eng::World& world);

// The ship's hit points as a bar on the HUD: the fill's share is current over maximum hit
// points, its colour warmer as they fall, the figures written over it.
class HealthBar : public eng::Component {
public:
    eng::Ref<eng::Image> fill;
    eng::Ref<eng::Text> figures; // "12 / 20", may be missing

    // The share shown now, 0 to 1.
    float shown() const { return shown_; }

    void start() override;
    void lateUpdate() override;

private:
    eng::Ref<PlayerHealth> health_;
    int current_ = -1, max_ = -1; // what is written, so it is rewritten only on a change
    float shown_ = 1.0f;
};

// The kills against the one-star quota on the HUD: "Kills 3 / 20", "Ennemis 3 / 20".
class KillQuotaText : public eng::Component {
public:
    eng::Ref<eng::Text> text; // with a TranslateText

    void start() override;
    void lateUpdate() override;

private:
    eng::Ref<VictoryConditions> kills_;
    int quota_ = 0;
    int shown_ = -1;
};

// The ready panel's goal: "Destroy N enemies" / "Détruisez N ennemis", N the one-star quota.
class ReadyGoal : public eng::Component {
public:
    eng::Ref<eng::Text> text; // with a TranslateText

    static std::string english(int quota);
    static std::string french(int quota);

    void start() override;
};
