#pragma once
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/ui/widgets.hpp"

class StarBar;

// What a player sees and taps on a screen, kept by its builder as it makes it: the bots and the
// web page's state report work the interface through these, not by searching names. Each sits
// on its scene's "Canvas" and goes with the scene; a handle tests false once its object is gone.
namespace content {

class ScreenHandles : public eng::Component {
public:
    // The hint to turn a phone held sideways upright.
    eng::Ref<eng::GameObject> turnHintText;
};

class MenuHandles : public ScreenHandles {
public:
    // The section bar's buttons, and the panels they show.
    eng::Ref<eng::Button> playSection;
    eng::Ref<eng::Button> hangarSection;
    eng::Ref<eng::Button> rewardsSection;
    eng::Ref<eng::GameObject> hangarPanel;
    eng::Ref<eng::GameObject> rewardsPanel;
    // The message panel over the sections, and the OK that closes it.
    eng::Ref<eng::GameObject> notificationPanel;
    eng::Ref<eng::Button> notificationOk;
    eng::Ref<eng::GameObject> notificationText; // with a TranslateText
    eng::Ref<eng::Button> dailyRewardButton;
    // The hangar's upgrade buttons, one for each attribute.
    eng::Ref<eng::Button> upgradeThruster;
    eng::Ref<eng::Button> upgradeAttackSpeed;
    eng::Ref<eng::Button> upgradeAttackStrength;
    eng::Ref<eng::Button> upgradeHull;
    // The visualiser's first bar on the left, whose height follows the music.
    eng::Ref<eng::GameObject> visualiserBar;
};

class LevelHandles : public ScreenHandles {
public:
    eng::Ref<eng::GameObject> readyPanel;
    eng::Ref<eng::Button> goButton;
    eng::Ref<eng::GameObject> pausePanel;
    eng::Ref<eng::GameObject> confirmPanel;
    eng::Ref<eng::GameObject> endPanel;
    eng::Ref<eng::Button> endMenuButton;
    // The HUD's star bar, which the run's summary reads even once the HUD is hidden.
    eng::Ref<StarBar> starBar;
};

// Whether the object is there to be seen: alive, active in the hierarchy and not on its way out.
inline bool shown(const eng::GameObject* object) {
    return object != nullptr && !object->destroyPending() && object->activeInHierarchy();
}
inline bool shown(const eng::Ref<eng::GameObject>& object) {
    return shown(object.get());
}
// The button while it is shown, else null.
inline eng::Button* shownButton(const eng::Ref<eng::Button>& button) {
    eng::Button* b = button.get();
    return b != nullptr && shown(&b->gameObject()) ? b : nullptr;
}

} // namespace content
