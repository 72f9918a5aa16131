#include "content/menu/menu_sections.hpp"

#include <string>

#include "audio/audio_button_click.hpp"
#include "audio/set_volumes.hpp"
#include "content/audio_assets.hpp"
#include "content/menu/progress_controls.hpp"
#include "interface/gui_hints.hpp"
#include "interface/menu_navigation.hpp"
#include "interface/menu_widgets.hpp"
#include "interface/panel_fader.hpp"
#include "interface/store_toggle.hpp"
#include "interface/text_size_option.hpp"
#include "interface/translation.hpp"
#include "menus/progress_transfer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/store/preference_store.hpp"
#include "run/store_keys.hpp"
#include "run/texts.hpp"

namespace content::menu {
namespace {

constexpr eng::Color kStone{1.0f, 0.78f, 0.3f, 1.0f};
constexpr float kLabelSize = 44.0f;
constexpr float kLabelRow = 54.0f;
// The accessibility controls: 44 CSS pixels tall even on a 320-pixel-wide phone.
constexpr float kAccessibleControl = 150.0f;

// The stored language picks a text where a behaviour takes one string (the scene is built
// again when the language changes).
const std::string& inLanguage(const Layer& layer, std::string_view key) {
    return phrase(layer.world(), key).in(keys::readInt(layer.world().store(), keys::language));
}

// A volume slider driving the mixer. Its floor is -80 dB: 0 would ask for minus infinity.
// A button that turns a stored option on and off, its label saying which.
void storedToggle(Layer& panel, const char* name, eng::ScreenRect rect, std::string_view key,
                  const char* onText, const char* offText) {
    const kit::LabelledButton labelled = panel.labelledButton(name, rect, offText);
    auto& toggle = labelled.button.gameObject().addComponent<StoredToggle>();
    toggle.key = key;
    toggle.button = labelled.button;
    toggle.label = labelled.label;
    labelled.label.fontSize = 40;
    toggle.onText = onText;
    toggle.offText = offText;
    bindClick(labelled.button, toggle, &StoredToggle::Toggle);
}

// A volume slider driving the mixer. Its floor is -80 dB: 0 would ask for minus infinity.
eng::Slider& volumeSlider(Layer& panel, Stack& rows, const char* name, std::string_view key,
                          void (SetVolumes::*apply)(float)) {
    const eng::ScreenRect r = rows.take(kMinControlHeight);
    // 50 is kept free on each side of the row. The 0.8 is the value shown while nothing is stored
    // under the key.
    auto& slider = panel.slider(name, {r.x + 50, r.y, r.width - 100, r.height}, key, 0.8f);
    slider.minValue = 0.0001f;
    auto& volumes = slider.gameObject().addComponent<SetVolumes>();
    volumes.m_Slider = slider;
    // The method pointer selects the music or the sound level, so one listener body serves both
    // sliders. The component is held through a handle and checked on each change, so a destroyed
    // one is skipped.
    slider.onValueChanged.addListener([ref = eng::Ref<SetVolumes>(volumes), apply](float v) {
        if (SetVolumes* s = ref.get())
            (s->*apply)(v);
    });
    return slider;
}

struct Credit {
    const char* words;
    const char* url;
};
const Credit kLibraries[] = {
    {"credits.sdl", "https://www.libsdl.org/"},
    {"credits.openal", "https://openal-soft.org/"},
    {"credits.sqlite", "https://www.sqlite.org/"},
    {"credits.json", "https://github.com/nlohmann/json"},
    {"credits.stb", "https://github.com/nothings/stb"},
    {"credits.vorbis", "https://xiph.org/vorbis/"},
    {"credits.dejavu", "https://dejavu-fonts.github.io/"},
    {"credits.emscripten", "https://emscripten.org/"},
};

// A panel over the whole options, hidden until `open` is pressed. Opening and closing are the
// menu's own section switch, over one panel: the routine returned closes it with an empty name.
struct Overlay {
    Layer layer;
    OnClickRoutine& routine;
};
Overlay overlay(Layer& options, eng::Button& open, const std::string& name) {
    Layer layer = options.panel(name + "Panel", panelArea(), false);
    layer.backdrop()->raycastTarget = true;
    layer.backdrop()->color = {0.02f, 0.03f, 0.09f, 0.97f};
    eng::GameObject& nav = kit::object(options.world(), name + "Navigation", &options.object());
    nav.addComponent<eng::AudioSource>().outputGroup = "Effects";
    nav.addComponent<AudioButtonClick>().buttonPressed = {content::clip("Click1")};
    auto& routine = nav.addComponent<OnClickRoutine>();
    routine.m_UICanvas.emplace_back(layer.object());
    bindClick(open, routine, &OnClickRoutine::ClickRoutine, name + "Panel");
    return {layer, routine};
}

// Over the options, opened by their Credits button: the game's and its libraries' credits,
// each library's line a link to its site.
void buildCredits(Layer& options, eng::Button& open) {
    const eng::ScreenRect area = panelArea();
    auto [credits, routine] = overlay(options, open, "Credits");
    credits.object().addComponent<CreditsPanel>();

    Stack rows(inset(area, 40), 20);
    credits.text("CreditsTitle", rows.take(90), "credits.title", 64);
    credits.text("GameCredit", rows.take(110), "credits.game", 38);
    credits.text("MadeWith", rows.take(56), "credits.madeWith", 38);

    const eng::ScreenRect listRect = rows.take(540);
    eng::GameObject& listObject = kit::object(options.world(), "Libraries", &credits.object());
    auto& list = listObject.addComponent<eng::ScrollList>();
    list.rect = listRect;
    Layer libraries{options.world(), listObject};
    auto& link = credits.object().addComponent<Hyperlink>();

    // A short word that the browser has the page, since the game itself stays as it was.
    eng::Text& opened =
        credits.plain("LinkOpened", rows.take(60), inLanguage(credits, "credits.linkOpened"), 36);
    opened.color = {0.6f, 0.9f, 1.0f, 0.0f};
    auto& fade = opened.gameObject().addComponent<GUIFadeInOut>();
    fade.textString = opened.text;

    Stack lines(listRect, 16);
    for (std::size_t i = 0; i < std::size(kLibraries); ++i) {
        const kit::LabelledButton labelled = libraries.labelledButton(
            "Library" + std::to_string(i), lines.take(120), kLibraries[i].words);
        labelled.label.fontSize = 38;
        eng::Button& b = labelled.button;
        bindClick(b, link, &Hyperlink::OpenBrowserURL, std::string(kLibraries[i].url));
        bindClick(b, fade, &GUIFadeInOut::CallFadeObject);
    }
    credits
        .button("CloseCredits", centred(rows.take(kControlHeight), 500, kControlHeight),
                "credits.close", routine, &OnClickRoutine::ClickRoutine, std::string())
        .goesBack = true;
}

// Over the options, opened by their Progress button: export and import of every stored value,
// and whether the place they live in is kept. Its buttons are taller than the menu's others, to
// stay a finger's size on the smallest phones.
void buildProgress(Layer& options, eng::Button& open) {
    constexpr float kTall = 160.0f;
    auto [progress, routine] = overlay(options, open, "Progress");
    auto& transfer = progress.object().addComponent<ProgressTransfer>();
    Stack rows(inset(panelArea(), 40), 20);
    progress.text("ProgressTitle", rows.take(90), "progress.title", 64);
    eng::Text& status = progress.text("ProgressStatus", rows.take(100), "progress.here", 36);
    status.color = {0.75f, 0.8f, 0.95f, 1.0f};
    transfer.status = status;
    progress.button("ExportProgress", rows.take(kTall), "progress.export", transfer,
                    &ProgressTransfer::ExportProgress);
    progress.button("ImportProgress", rows.take(kTall), "progress.import", transfer,
                    &ProgressTransfer::ImportProgress);
    transfer.pasteButton = progress
                               .button("PasteProgress", rows.take(kTall), "progress.paste",
                                       transfer, &ProgressTransfer::PasteProgress)
                               .gameObject();
    transfer.message = progress.text("ProgressMessage", rows.take(130), "progress.why", 34);
    progress.button("CloseProgress", centred(rows.take(kTall), 500, kTall), "credits.close",
                    routine, &OnClickRoutine::ClickRoutine, std::string());
}

// Over the options, opened by the Accessibility button in their title row: the options that
// make the game easier to see, each stored and applied when the next thing is drawn or built.
void buildAccessibility(Layer& options, eng::Button& open) {
    const eng::ScreenRect area = panelArea();
    auto [panel, routine] = overlay(options, open, "Accessibility");

    Stack rows(inset(area, 40), 24);
    panel.text("AccessibilityTitle", rows.take(90), "accessibility.title", 64);
    struct Option {
        const char* name;
        std::string_view key;
        const char* on; // the label's text keys while on and off
        const char* off;
        const char* about; // a line under it
    };
    const Option choices[] = {
        {"ReduceFlashesButton", keys::reduceFlashes, "accessibility.flashesOn",
         "accessibility.flashesOff", "accessibility.flashesAbout"},
        {"HighContrastShotsButton", keys::highContrastShots, "accessibility.shotsOn",
         "accessibility.shotsOff", "accessibility.shotsAbout"},
        {"LargerTextButton", keys::largerText, "accessibility.textOn", "accessibility.textOff",
         "accessibility.textAbout"},
    };
    auto& textSize = panel.object().addComponent<TextSizeOption>();
    for (const Option& o : choices) {
        const kit::LabelledButton labelled =
            panel.labelledButton(o.name, rows.take(kAccessibleControl), o.off);
        labelled.label.fontSize = 44;
        auto& toggle = labelled.button.gameObject().addComponent<StoredToggle>();
        toggle.key = std::string(o.key);
        toggle.button = labelled.button;
        toggle.label = labelled.label;
        toggle.onText = o.on;
        toggle.offText = o.off;
        bindClick(labelled.button, toggle, &StoredToggle::Toggle);
        if (o.key == keys::largerText)
            bindClick(labelled.button, textSize, &TextSizeOption::Apply);
        panel.text(std::string(o.name) + "About", rows.take(60), o.about, 34);
    }
    panel.button("CloseAccessibility",
                 centred(rows.take(kAccessibleControl), 500, kAccessibleControl),
                 "accessibility.close", routine, &OnClickRoutine::ClickRoutine, std::string());
}

} // namespace

// On the 1080 wide screen this is 960 x 1190 from (60, 380), so the panel's top edge is at 1570,
// just below the balance in the header.
eng::ScreenRect panelArea() {
    return {kSideMargin, 380.0f, kScreenWidth - 2 * kSideMargin, 1190.0f};
}

// 30 is left free on each side, and 130 more at the top for the title. The result is 900 x 1000
// from (90, 410); the title's strip starts at 1440, 30 above it.
eng::ScreenRect sectionContent() {
    const eng::ScreenRect p = panelArea();
    return {p.x + 30, p.y + 30, p.width - 60, p.height - 60 - 130};
}

// The name and the number are the same in both languages, hence plain(). The icon and the count
// are both centred on y 1640, and the count is aligned left so that it grows away from the icon.
// The returned pointer lets the caller update the balance.
Header buildHeader(Layer& canvas) {
    Layer header = canvas.group("Header");
    header.plain("Title", {kSideMargin, 1700, 960, 140}, "Ruvuruzav Skies", 84);
    header.image("RuvuruzavIcon", {kSideMargin + 10, 1612, 56, 56}, kStone, "Circle");
    eng::Text& balance =
        header.plain("RuvuruzavCount", {kSideMargin + 90, 1590, 600, 100}, "0", 56);
    balance.align = eng::Text::Align::Left;
    return {&balance};
}

void buildTitledSection(Layer panel, const char* title) {
    const eng::ScreenRect p = panelArea();
    panel.text("SectionTitle", {p.x + 30, p.top() - 130, p.width - 60, 100}, title, 64);
}

Volumes buildOptionsSection(Layer panel) {
    // The accessibility options behind a button at the title's right, where the rows below
    // leave room; the title keeps to the left of it, larger text too.
    const eng::ScreenRect p = panelArea();
    constexpr float buttonWidth = 340;
    const kit::LabelledButton accessibility =
        panel.labelledButton("AccessibilityButton",
                             {p.x + p.width - 30 - buttonWidth, p.top() - kAccessibleControl,
                              buttonWidth, kAccessibleControl},
                             "options.accessibility");
    panel.text("SectionTitle", {p.x + 30, p.top() - 130, p.width - 80 - buttonWidth, 100},
               "menu.options", 64);
    accessibility.label.fontSize = 40;
    Stack rows(sectionContent(), 13);
    Volumes out;
    panel.text("MusicLabel", rows.take(kLabelRow), "options.music", kLabelSize);
    out.music =
        &volumeSlider(panel, rows, "MusicSlider", keys::optionVolume, &SetVolumes::SetMusicLevel);
    panel.text("SoundLabel", rows.take(kLabelRow), "options.sound", kLabelSize);
    out.sound =
        &volumeSlider(panel, rows, "SoundSlider", keys::soundVolume, &SetVolumes::SetSoundLevel);

    // The languages: the choice is stored and the menu is built again in it. Each is named in
    // its own language; the one in use is lit.
    panel.text("LanguageLabel", rows.take(kLabelRow), "options.language", kLabelSize);
    const eng::ScreenRect languages = rows.take(kControlHeight);
    auto& translation = panel.object().addComponent<Translation>();
    // One button a language of the text table: English, French, then any further one.
    const std::vector<TextLanguage>& known = textTable(panel.world()).languages;
    const int count = static_cast<int>(known.size());
    int chosen = keys::readInt(panel.world().store(), keys::language);
    if (chosen < 0 || chosen >= count)
        chosen = 0; // French, as the texts read for a value the table lacks
    for (int i = 0; i < count; ++i) {
        const int value = i < 2 ? 1 - i : i;
        const TextLanguage& l = known[static_cast<std::size_t>(value)];
        const std::string name = value == 0   ? "FrenchButton"
                                 : value == 1 ? "EnglishButton"
                                              : "LanguageButton_" + l.code;
        eng::Button& b =
            kit::button(panel.world(), name, &panel.object(), column(languages, i, count), l.name);
        markChosen(b, value == chosen);
        bindClick(b, translation, &Translation::LanguageTo, value);
    }

    // The ship above the finger (off by default: it flies under it) beside the vibrations (on
    // by default; a device without a motor or a rumbling pad just stays still).
    const eng::ScreenRect toggles = rows.take(kControlHeight);
    storedToggle(panel, "FingerButton", column(toggles, 0, 2), keys::shipAboveFinger,
                 "options.fingerOn", "options.fingerOff");
    storedToggle(panel, "VibrationsButton", column(toggles, 1, 2), keys::vibrations,
                 "options.vibrationsOn", "options.vibrationsOff");

    // The credits, the progress's export and import, and its reset, which asks before it erases
    // anything. A finger's size on the smallest phones (44 CSS px at 320 wide).
    const eng::ScreenRect lastRow = rows.take(150);
    const kit::LabelledButton creditsLabelled =
        panel.labelledButton("CreditsButton", column(lastRow, 0, 3), "options.credits");
    creditsLabelled.label.fontSize = 36;
    eng::Button& credits = creditsLabelled.button;
    const kit::LabelledButton progressLabelled =
        panel.labelledButton("ProgressButton", column(lastRow, 1, 3), "options.progress");
    progressLabelled.label.fontSize = 36;
    buildReset(panel, column(lastRow, 2, 3));
    eng::Text& tip = panel.plain("Tooltip", rows.take(64), "", 36);
    tip.color = {0.75f, 0.8f, 0.95f, 1.0f};
    auto& tooltip = tip.gameObject().addComponent<TooltipManager>();
    tooltip.tooltipText = tip;
    tooltip.textArea = inLanguage(panel, "options.tooltip");
    buildCredits(panel, credits);
    buildProgress(panel, progressLabelled.button);
    buildAccessibility(panel, accessibility.button);
    return out;
}

Notice buildNotificationPanel(Layer& canvas) {
    const eng::ScreenRect box{140, 760, 800, 420};
    Layer notice = canvas.panel("NotificationPanel", box, false);
    notice.backdrop()->raycastTarget = true;
    eng::Text& message = notice.text("NotificationText", inset(box, 40), "", 44);
    message.rect = {box.x + 40, box.y + 190, box.width - 80, 190};
    notice.object().addComponent<NotificationCanvasPanelboard>().m_NotificationText =
        message.gameObject();
    eng::Button& ok =
        notice.button("NotificationOk", {box.x + 200, box.y + 40, 400, kControlHeight}, "notice.ok",
                      *notice.object().getComponent<PanelFader>(), &PanelFader::FadeOut);
    ok.goesBack = true;
    return {&notice.object(), &message.gameObject(), &ok};
}

} // namespace content::menu
