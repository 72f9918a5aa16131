#pragma once
#include <array>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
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

// The kill credit of the run as a bar on the HUD, full at the three-star quota, with a star
// mark at each of the difficulty's three quotas that lights once the credit passes it.
class StarBar : public eng::Component {
public:
    eng::Ref<VictoryConditions> quotas; // the level's quotas and kill count
    eng::Ref<RunChoice> difficulty;     // the level's control object
    eng::Ref<eng::Image> fill;          // its rect is the bar's; the marks are placed along it
    std::array<eng::Ref<eng::Text>, 3> marks;

    static constexpr eng::Color kLit{1.0f, 0.8f, 0.22f, 1.0f};
    static constexpr eng::Color kUnlit{1.0f, 1.0f, 1.0f, 0.35f};

    // The stars lit now.
    int starsLit() const { return lit_; }

    void start() override;
    void lateUpdate() override;

private:
    std::array<int, 3> quota_{};
    int kills_ = -1;
    int lit_ = 0;
};

// The kills against the next star's quota on the HUD: "Kills 3 / 20", "Ennemis 3 / 20"; once
// the three are lit, the kills alone.
class KillQuotaText : public eng::Component {
public:
    eng::Ref<eng::Text> text;           // with a TranslateText
    eng::Ref<VictoryConditions> quotas; // the level's quotas and kill count
    eng::Ref<RunChoice> difficulty;     // the level's control object

    void start() override;
    void lateUpdate() override;

private:
    Phrase label_; // "Kills {}": the figures go at its mark
    std::array<int, 3> quota_{};
    int shown_ = -1;
};

// The ready panel's goal: the three quotas in stars, "★ 20 · ★★ 35 · ★★★ 50", the first of them
// the one a win needs.
class ReadyGoal : public eng::Component {
public:
    eng::Ref<eng::Text> text; // with a TranslateText
    eng::Ref<VictoryConditions> quotas;
    eng::Ref<RunChoice> difficulty;

    static std::string words(const std::array<int, 3>& quotas);

    void start() override;
};
