/*
 * Keeps the HUD's health bar and kill counter up to date and writes the goal on the ready panel.
 * HealthBar and KillQuotaText compare the game's figures with those they last wrote in lateUpdate,
 * and touch their widgets only after a change. KillQuotaText and ReadyGoal take their quota from
 * oneStarQuota once, in start(), so a later change of difficulty would not show.
 */
#include "flow/hud_widgets.hpp"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "interface/translate_text.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_health.hpp"
#include "run/run_choice.hpp"
#include "run/texts.hpp"

namespace {
// Writes the label with "<kills> / <quota>" at its "{}" over `out`, in the string's own storage:
// it changes with every kill.
void writeKills(std::string& out, std::string_view label, int kills, int quota) {
    // The longest int, -2147483648, takes 11 characters, so to_chars can't run out of room. The
    // buffer can serve twice because append copies the digits out first.
    char digits[16];
    // Without a "{}" find gives npos, which min turns into the label's length: the figures then
    // follow the whole label. For "Kills {}" the mark is 6 and the tail starts at 8, the end.
    const std::size_t mark = std::min(label.find("{}"), label.size());
    out.assign(label.substr(0, mark));
    out.append(digits, std::to_chars(digits, digits + sizeof digits, kills).ptr);
    out.append(" / ");
    out.append(digits, std::to_chars(digits, digits + sizeof digits, quota).ptr);
    out.append(label.substr(std::min(mark + 2, label.size())));
}

} // namespace

int oneStarQuota(const VictoryConditions* quotas, const RunChoice* flown) {
    if (quotas == nullptr || flown == nullptr)
        return 0;
    if (flown->isInsane)
        return quotas->v_InsaneQuota1S;
    if (flown->isHard)
        return quotas->v_HardQuota1S;
    return quotas->v_NormalQuota1S;
}

void HealthBar::lateUpdate() {
    const PlayerHealth* h = health.get();
    if (h == nullptr || (h->CurrentHealth == current_ && h->MaxHealth == max_))
        return;
    current_ = h->CurrentHealth;
    max_ = h->MaxHealth;
    // A maximum of 0 shows an empty bar instead of dividing by zero. 12 of 20 gives 0.6 and green;
    // 10 of 20 is exactly 0.5, not above it, and so already amber.
    shown_ = max_ > 0
                 ? std::clamp(static_cast<float>(current_) / static_cast<float>(max_), 0.0f, 1.0f)
                 : 0.0f;
    if (eng::Image* bar = fill.get()) {
        bar->fillAmount = shown_;
        // Green while healthy, amber past half, red in the last quarter.
        bar->color = shown_ > 0.5f    ? eng::Color{0.3f, 0.9f, 0.45f, 1.0f}
                     : shown_ > 0.25f ? eng::Color{1.0f, 0.72f, 0.2f, 1.0f}
                                      : eng::Color{1.0f, 0.25f, 0.18f, 1.0f};
    }
    if (eng::Text* t = figures.get())
        t->text = std::to_string(std::max(current_, 0)) + " / " + std::to_string(max_);
}

void KillQuotaText::start() {
    quota_ = oneStarQuota(quotas.get(), difficulty.get());
    label_ = phrase(world(), "hud.kills");
    // Room for the longest line up front, so no kill in flight grows a string.
    std::size_t longest = 0;
    // sizeof counts the literal's closing null too, 26 in all, so "Kills {}" with its 8 characters
    // asks for 34.
    for (const std::string& l : label_.byLanguage)
        longest = std::max(longest, l.size() + sizeof "-2147483648 / -2147483648");
    if (eng::Text* t = text.get()) {
        t->text.reserve(longest);
        if (auto* pair = t->getComponent<TranslateText>()) {
            pair->assign(label_);
            pair->englishSelect.reserve(longest);
            pair->frenchSelect.reserve(longest);
            for (std::string& more : pair->moreSelect)
                more.reserve(longest);
        }
    }
}

void KillQuotaText::lateUpdate() {
    const VictoryConditions* v = quotas.get();
    const int kills = v != nullptr ? v->victoryCount : 0;
    // shown_ starts at -1, so a count of 0 is still written on the first frame.
    if (kills == shown_)
        return;
    shown_ = kills;
    eng::Text* t = text.get();
    if (t == nullptr)
        return;
    if (auto* pair = t->getComponent<TranslateText>()) {
        writeKills(pair->englishSelect, label_.english(), kills, quota_);
        writeKills(pair->frenchSelect, label_.french(), kills, quota_);
        // English and French have strings of their own, so moreSelect[0] belongs to language 2.
        for (std::size_t i = 0; i < pair->moreSelect.size(); ++i)
            writeKills(pair->moreSelect[i], label_.in(static_cast<int>(i) + 2), kills, quota_);
        // Called after the strings of all languages are rewritten, so that it finds the new
        // figures.
        pair->ReloadLanguage();
    } else {
        writeKills(t->text, label_.english(), kills, quota_);
    }
}

Phrase ReadyGoal::words(eng::World& world, int quota) {
    return phrase(world, quota == 1 ? "ready.goalOne" : "ready.goal").with(std::to_string(quota));
}

void ReadyGoal::start() {
    showTranslated(text.get(), words(world(), oneStarQuota(quotas.get(), difficulty.get())));
}
