/*
 * Builds the two buttons that lead to a rewarded video, one in the menu and one on a level's end
 * screen. Each builder ensures the ad provider, creates the object with GameAds, then lays out its
 * button and ties it to the behaviour that answers the click. Messages need a notification panel:
 * the menu's is passed in already built, while the end screen makes its own.
 */
#include "content/menu/rewards_section.hpp"

#include "content/menu/ad_video.hpp"
#include "content/menu/menu_sections.hpp"
#include "interface/menu_widgets.hpp"
#include "menus/game_ads.hpp"
#include "menus/time_manager.hpp"

namespace content::menu {

eng::Button& buildRewardsSection(Layer& canvas, Layer panel, eng::GameObject& notification) {
    eng::World& world = panel.world();
    ensureAdProvider(world);
    // A second menu visit makes another, which leaves at once: the first one lives on.
    kit::object(world, "TimeManager").addComponent<TimeManager>();
    kit::object(world, "_GameAds").addComponent<GameAds>();

    buildTitledSection(panel, "menu.rewards");
    Stack rows(sectionContent(), kGap);
    panel.text("DailyRewardTitle", rows.take(90), "rewards.dailyTitle", 56);
    panel.text("DailyRewardHint", rows.take(150), "rewards.dailyHint", 38);
    const eng::ScreenRect line = rows.take(kControlHeight);
    constexpr float kMarker = 70.0f;
    // The row is 900 wide, so the button gets 900 - 70 - 30 = 800 and the marker fills the last
    // 70, raised by (130 - 70) / 2 = 30 to sit at mid-height.
    eng::Button& button =
        panel.button("DailyRewardButton",
                     {line.x, line.y, line.width - kMarker - kGap, line.height}, "rewards.watch");
    // Closed until the time source says the day: the device clock never opens it.
    button.interactable = false;
    eng::Image& marker = panel.image(
        "ReadyMarker",
        {line.right() - kMarker, line.y + (line.height - kMarker) * 0.5f, kMarker, kMarker},
        {0.5f, 0.5f, 0.5f, 1.0f}, "Circle");

    eng::GameObject& holder = canvas.group("DailyReward").object();
    auto& daily = holder.addComponent<DailyReward>();
    daily.timerButton = button;
    daily.readyMarker = marker.gameObject();
    auto& caller = holder.addComponent<AdsCaller>();
    caller.m_NotificationCanvas = notification;
    // The text is taken from the panel's board at this moment; without a board the caller's field
    // keeps its default.
    if (const auto* board = notification.getComponent<NotificationCanvasPanelboard>())
        caller.m_NotificationText = board->m_NotificationText;
    bindClick(button, caller, &AdsCaller::StartAds);
    return button;
}

void buildDoubleIt(Layer panel) {
    eng::World& world = panel.world();
    ensureAdProvider(world);
    kit::object(world, "_GameAds").addComponent<GameAds>();
    eng::Button& button =
        panel.button("DoubleButton", {740, 985, 280, kControlHeight}, "rewards.double");
    // Made after the button because later widgets lie over earlier ones: the notice box covers x
    // 140 to 940 and the button starts at 740, so an open notice has to cover it.
    const Notice notice = buildNotificationPanel(panel);
    auto& doubler = button.gameObject().addComponent<DoubleIt>();
    doubler.notificationCanvas = *notice.panel;
    bindClick(button, doubler, &DoubleIt::OnDoubleClick);
}

} // namespace content::menu
