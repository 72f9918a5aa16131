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
// it changes with every kill. A negative quota leaves the kills alone.
void writeKills(std::string& out, std::string_view label, int kills, int quota) {
    char digits[16];
    const std::size_t mark = std::min(label.find("{}"), label.size());
    out.assign(label.substr(0, mark));
    out.append(digits, std::to_chars(digits, digits + sizeof digits, kills).ptr);
    if (quota >= 0) {
        out.append(" / ");
        out.append(digits, std::to_chars(digits, digits + sizeof digits, quota).ptr);
    }
    out.append(label.substr(std::min(mark + 2, label.size())));
}

// Whether the run's kill count differs from `shown`, which then takes it: the widgets rewrite
// only on a kill.
bool newKills(const eng::Ref<VictoryConditions>& quotas, int& shown) {
    const VictoryConditions* v = quotas.get();
    const int kills = v != nullptr ? v->victoryCount : 0;
    if (kills == shown)
        return false;
    shown = kills;
    return true;
}

} // namespace

int oneStarQuota(const VictoryConditions* quotas, const RunChoice* flown) {
    return starQuotas(quotas, flown)[0];
}

void HealthBar::lateUpdate() {
    const PlayerHealth* h = health.get();
    if (h == nullptr || (h->CurrentHealth == current_ && h->MaxHealth == max_))
        return;
    current_ = h->CurrentHealth;
    max_ = h->MaxHealth;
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

void StarBar::start() {
    quota_ = starQuotas(quotas.get(), difficulty.get());
    const eng::Image* bar = fill.get();
    if (bar == nullptr)
        return;
    // Each mark centred where its quota falls on the bar, the three-star one at its end.
    const float full = static_cast<float>(std::max(quota_[2], 1));
    for (std::size_t k = 0; k < marks.size(); ++k)
        if (eng::Text* mark = marks[k].get()) {
            const float at = std::clamp(static_cast<float>(quota_[k]) / full, 0.0f, 1.0f);
            mark->rect.x = bar->rect.x + at * bar->rect.width - mark->rect.width * 0.5f;
        }
}

void StarBar::lateUpdate() {
    if (!newKills(quotas, kills_))
        return;
    const int kills = kills_;
    lit_ = starsFor(kills, quota_);
    if (eng::Image* bar = fill.get())
        bar->fillAmount =
            quota_[2] > 0
                ? std::clamp(static_cast<float>(kills) / static_cast<float>(quota_[2]), 0.0f, 1.0f)
                : 1.0f;
    for (std::size_t k = 0; k < marks.size(); ++k)
        if (eng::Text* mark = marks[k].get())
            mark->color = static_cast<int>(k) < lit_ ? kLit : kUnlit;
}

void KillQuotaText::start() {
    quota_ = starQuotas(quotas.get(), difficulty.get());
    label_ = phrase(world(), "hud.kills");
    // Room for the longest line up front, so no kill in flight grows a string.
    std::size_t longest = 0;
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
    if (!newKills(quotas, shown_))
        return;
    const int kills = shown_;
    eng::Text* t = text.get();
    if (t == nullptr)
        return;
    // The next star to earn; none left past the third.
    const int lit = starsFor(kills, quota_);
    const int next = lit < 3 ? quota_[static_cast<std::size_t>(lit)] : -1;
    if (auto* pair = t->getComponent<TranslateText>()) {
        writeKills(pair->englishSelect, label_.english(), kills, next);
        writeKills(pair->frenchSelect, label_.french(), kills, next);
        for (std::size_t i = 0; i < pair->moreSelect.size(); ++i)
            writeKills(pair->moreSelect[i], label_.in(static_cast<int>(i) + 2), kills, next);
        pair->ReloadLanguage();
    } else {
        writeKills(t->text, label_.english(), kills, next);
    }
}

std::string ReadyGoal::words(const std::array<int, 3>& quotas) {
    std::string out;
    for (std::size_t k = 0; k < quotas.size(); ++k) {
        if (k > 0)
            out.append(" \u00B7 ");
        for (std::size_t s = 0; s <= k; ++s)
            out.append("\u2605");
        out.push_back(' ');
        out.append(std::to_string(quotas[k]));
    }
    return out;
}

void ReadyGoal::start() {
    // Figures and stars alone: the same in every language.
    Phrase goal;
    goal.byLanguage.assign(textTable(world()).languages.size(),
                           words(starQuotas(quotas.get(), difficulty.get())));
    showTranslated(text.get(), goal);
}
