#pragma once
#include "content/menu/menu_kit.hpp"

namespace content::menu {

// The rewards section: the daily reward button with its ready marker, grey until the time
// source has answered; its DailyReward and AdsCaller on "DailyReward", an object of the canvas
// that is always active, so the day is checked when the menu opens, not only once the section
// is shown; the persistent "TimeManager" and the "_GameAds" object that shows the rewarded
// video. Messages go to `notification`, a panel with a PanelFader and a
// NotificationCanvasPanelboard. Returns the daily reward button.
eng::Button& buildRewardsSection(Layer& canvas, Layer panel, eng::GameObject& notification);

// On a level's end screen (`panel`): the double button (DoubleIt), beside the Ruvuruzav figure,
// a notification panel for its messages and the scene's "_GameAds".
void buildDoubleIt(Layer panel);

} // namespace content::menu
