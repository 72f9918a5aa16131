/*
 * Builds the reset question of the options and the admin controls, and ties their widgets to the
 * behaviours that act on them. The admin builders read one flag shared by the whole program and
 * return without making anything while it is off. That flag therefore has to be set before a
 * screen is built: changing it later neither adds nor removes controls on a screen that already
 * stands.
 */
#include "content/menu/progress_controls.hpp"

#include <string>

#include "content/menu/menu_sections.hpp"
#include "menus/progress_reset.hpp"

namespace content {
namespace {

bool gAdminControls = false;

} // namespace

void setAdminControls(bool on) {
    gAdminControls = on;
}

bool adminControls() {
    return gAdminControls;
}

namespace menu {

void buildReset(Layer& options, eng::ScreenRect rect) {
    const kit::LabelledButton labelled =
        options.labelledButton("ResetButton", rect, "reset.button");
    labelled.label.fontSize = 36;
    eng::Button& open = labelled.button;

    // Over the whole options panel, so nothing behind the question takes a tap.
    Layer confirm = options.group("ResetConfirm");
    auto& shade = confirm.image("Shade", panelArea(), {0.0f, 0.0f, 0.03f, 0.6f}, "");
    shade.raycastTarget = true;
    const eng::ScreenRect box{140, 760, 800, 480};
    // Built as shown although the question starts out of sight: its inactive parent hides it
    // together with the shade, so activating that one object brings up both.
    Layer question = confirm.panel("ResetNotification", box, true);
    eng::Image& back = *question.backdrop();
    back.raycastTarget = true;
    back.color = {0.04f, 0.06f, 0.16f, 0.98f}; // the options behind must not read through
    eng::Text& text = question.text("ResetQuestion", {box.x + 40, box.y + 200, box.width - 80, 240},
                                    "reset.question", 44);
    // The answers span x 200 to 880; two columns with the default gap of 30 are 325 wide each, Yes
    // from 200 and No from 555.
    const eng::ScreenRect answers{box.x + 60, box.y + 40, box.width - 120, kControlHeight};
    question.button("YesButton", column(answers, 0, 2), "reset.yes");
    question.button("NoButton", column(answers, 1, 2), "reset.no").goesBack = true;
    confirm.object().setActive(false);

    auto& reset = open.gameObject().addComponent<Reset>();
    reset.notificationCanvas = question.object();
    reset.optionPanel = confirm.object();
    reset.notificationText = text;
    bindClick(open, reset, &Reset::ResetButton);
}

void buildAdminButtons(Layer& canvas, AdminPanelControl& admin) {
    if (!adminControls())
        return;
    Layer buttons = canvas.group("AdminPanel");
    struct Amount {
        int amount;
        const char* label;
        const char* name;
    };
    const Amount amounts[] = {{100, "+100", "AddRuvuruzav100"},
                              {1000, "+1000", "AddRuvuruzav1000"}};
    // The buttons start at x 700 and 865, 15 apart, and the second ends at 1015, inside the side
    // margin at 1020.
    for (int i = 0; i < 2; ++i) {
        const Amount& a = amounts[i];
        // A figure, the same in every language.
        eng::Button& b =
            kit::button(buttons.world(), a.name, &buttons.object(),
                        {700.0f + 165.0f * static_cast<float>(i), 1580, 150, 120}, a.label);
        // The click keeps its own copy of the amount, so the local table may go once the loop
        // ends.
        bindClick(b, admin, &AdminPanelControl::AddRuvuruzav, a.amount);
    }
}

} // namespace menu

namespace level {

void buildAdminDropdown(eng::World& world, eng::GameObject& control, eng::GameObject& hud) {
    if (!adminControls())
        return;
    auto& list = kit::object(world, "AdminDropdown", &hud).addComponent<eng::Dropdown>();
    list.rect = {600, 1660, 440, 120};
    list.itemHeight = 120;
    auto& admin = control.addComponent<AdminDropdown>();
    admin.dropdown = list;
    // The listener sits on the list in the HUD while its target sits on the control object; the
    // handle makes a choice do nothing once that target is gone.
    list.onValueChanged.addListener([ref = eng::Ref<AdminDropdown>(admin)](int index) {
        if (AdminDropdown* a = ref.get())
            a->DropDownIndex(index);
    });
}

} // namespace level
} // namespace content
