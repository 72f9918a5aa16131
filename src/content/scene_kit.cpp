/*
 * Builds the named objects and widgets that a scene is made of and returns references to them, so
 * the caller can go on adjusting what was made. The helpers are layered: object() creates the bare
 * object, the text, button and slider helpers put their widget on it, and the shorter button
 * helpers return just the button of a labelled one. The translated forms first build the plain
 * widget with the English string, then attach the phrase to the object holding the text.
 * returnsToMenu() works on a finished button instead, giving it two components and a click
 * listener for each.
 */
#include "content/scene_kit.hpp"

#include <algorithm>

#include "flow/run_controls.hpp"
#include "flow/scene_loading.hpp"
#include "interface/translate_text.hpp"
#include "run/texts.hpp"

namespace kit {

eng::GameObject& object(eng::World& world, std::string name, eng::GameObject* parent,
                        eng::Vec3 localPosition) {
    // The world takes a transform as parent, so a null parent has to be tested before its
    // transform is asked for.
    eng::GameObject& o =
        world.createObject(std::move(name), parent ? &parent->transform() : nullptr);
    o.transform().localPosition = localPosition;
    return o;
}

eng::Text& text(eng::World& world, std::string name, eng::GameObject* parent, eng::ScreenRect rect,
                std::string content, float fontSize) {
    auto& t = object(world, std::move(name), parent).addComponent<eng::Text>();
    t.rect = rect;
    t.text = std::move(content);
    t.fontSize = fontSize;
    return t;
}

LabelledButton labelledButton(eng::World& world, std::string name, eng::GameObject* parent,
                              eng::ScreenRect rect, std::string label) {
    eng::GameObject& o = object(world, std::move(name), parent);
    auto& image = o.addComponent<eng::Image>();
    image.rect = rect;
    image.color = {0.16f, 0.22f, 0.42f, 0.9f};
    auto& b = o.addComponent<eng::Button>();
    b.rect = rect;
    // The label keeps clear of the rim.
    constexpr float kLabelMargin = 18.0f;
    // A button at x 100 and 300 wide gets a label at x 118 and 264 wide. Below 36 units of width
    // the two margins would make the label's width negative, so it stops at 0.
    const eng::ScreenRect labelRect{rect.x + kLabelMargin, rect.y,
                                    std::max(0.0f, rect.width - 2 * kLabelMargin), rect.height};
    return {b, text(world, "Text", &o, labelRect, std::move(label))};
}

eng::Button& button(eng::World& world, std::string name, eng::GameObject* parent,
                    eng::ScreenRect rect, std::string label) {
    return labelledButton(world, std::move(name), parent, rect, std::move(label)).button;
}

eng::Slider& slider(eng::World& world, std::string name, eng::GameObject* parent,
                    eng::ScreenRect rect, float value) {
    auto& s = object(world, std::move(name), parent).addComponent<eng::Slider>();
    s.rect = rect;
    // The starting value is not a change made by the player, so it is set by the call that does
    // not notify.
    s.setValueWithoutNotify(value);
    return s;
}

void translate(eng::GameObject& holder, const Phrase& phrase) {
    // Each call adds another TranslateText, so call it once for an object.
    holder.addComponent<TranslateText>().assign(phrase);
}

eng::Text& translated(eng::World& world, std::string name, eng::GameObject* parent,
                      eng::ScreenRect rect, const Phrase& phrase, float fontSize) {
    eng::Text& t = text(world, std::move(name), parent, rect, phrase.english(), fontSize);
    translate(t.gameObject(), phrase);
    return t;
}

LabelledButton translatedLabelledButton(eng::World& world, std::string name,
                                        eng::GameObject* parent, eng::ScreenRect rect,
                                        const Phrase& phrase) {
    const LabelledButton b = labelledButton(world, std::move(name), parent, rect, phrase.english());
    // The phrase goes on the label's object, a child of the button's, because that is where the
    // Text component is.
    translate(b.label.gameObject(), phrase);
    return b;
}

eng::Button& translatedButton(eng::World& world, std::string name, eng::GameObject* parent,
                              eng::ScreenRect rect, const Phrase& phrase) {
    return translatedLabelledButton(world, std::move(name), parent, rect, phrase).button;
}

void returnsToMenu(eng::Button& button) {
    auto& unpause = button.gameObject().addComponent<UnpauseGame>();
    // The listener holds a Ref, not a plain reference, so a click that comes after the component
    // has gone does nothing. Each call adds both components and both listeners again, so call this
    // once for a button.
    button.onClick.addListener([ref = eng::Ref<UnpauseGame>(unpause)] {
        if (UnpauseGame* u = ref.get())
            u->ReturnToMainMenuButtonClick();
    });
    auto& back = button.gameObject().addComponent<LevelLoad>();
    button.onClick.addListener([ref = eng::Ref<LevelLoad>(back)] {
        if (LevelLoad* l = ref.get())
            l->OnButtonClick();
    });
}

} // namespace kit
