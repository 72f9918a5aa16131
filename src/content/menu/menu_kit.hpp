#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "content/scene_kit.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"

// The menu kit: layout on the 1080 x 1920 reference screen (origin bottom left) and widgets
// bound to what they drive, so that a screen is a short list of declarations.
namespace content::menu {

// ---- layout

inline constexpr float kScreenWidth = eng::kUiReferenceWidth;
inline constexpr float kScreenHeight = eng::kUiReferenceHeight;
// Kept clear on the sides and at the bottom, and more at the top (a phone's status bar).
inline constexpr float kSideMargin = 60.0f;
inline constexpr float kBottomMargin = 60.0f;
inline constexpr float kTopMargin = 80.0f;
inline constexpr float kGap = 30.0f;
// A control's height: 44 CSS px, the least a finger hits, is 116 reference px on a phone 412 px
// wide.
inline constexpr float kControlHeight = 130.0f;
inline constexpr float kMinControlHeight = 120.0f;

// The screen inside the safe margins.
eng::ScreenRect safeArea();
eng::ScreenRect inset(eng::ScreenRect r, float by);
// Column `index` of `count` side by side, `gap` apart.
eng::ScreenRect column(eng::ScreenRect r, int index, int count, float gap = kGap);
// Row `index` of `count`, counted from the top, `gap` apart.
eng::ScreenRect row(eng::ScreenRect r, int index, int count, float gap = kGap);
// Cell `index` of a grid of `columns` x `rows`, row by row from the top left.
eng::ScreenRect cell(eng::ScreenRect r, int index, int columns, int rows, float gap = kGap);
// A rectangle of `width` x `height` centred in r.
eng::ScreenRect centred(eng::ScreenRect r, float width, float height);

// Rows taken off the top of an area one after the other, as a screen reads.
class Stack {
public:
    explicit Stack(eng::ScreenRect area, float gap = kGap)
        : area_(area)
        , gap_(gap) {}
    // The next row, `height` tall and as wide as the area.
    eng::ScreenRect take(float height);
    void skip(float height);
    // What is left below the rows taken.
    eng::ScreenRect rest() const { return area_; }

private:
    eng::ScreenRect area_;
    float gap_;
};

// ---- widgets

// A text in both languages.
struct Words {
    std::string english;
    std::string french;
};

// Adds a click that calls target.method(args...).
template <class T, class... Params, class... Args>
void bindClick(eng::Button& button, T& target, void (T::*method)(Params...), Args&&... args) {
    button.onClick.addListener(
        [ref = eng::Ref<T>(target), method, ... bound = std::forward<Args>(args)]() {
            if (T* t = ref.get())
                (t->*method)(bound...);
        });
}

// Widgets under one object of a screen (a panel, a header); each is translated and each button
// calls a member function of a behaviour through a handle, so a destroyed target is skipped.
class Layer {
public:
    Layer(eng::World& world, eng::GameObject& object)
        : world_(world)
        , object_(object) {}

    eng::World& world() const { return world_; }
    eng::GameObject& object() const { return object_; }

    // Translated widgets take the key of their text in data/texts.json ("" for a text the
    // screen writes later).
    eng::Text& text(std::string name, eng::ScreenRect rect, const char* key, float fontSize = 48);
    // A text in no language (a number, a name).
    eng::Text& plain(std::string name, eng::ScreenRect rect, std::string content,
                     float fontSize = 48);
    eng::Image& image(std::string name, eng::ScreenRect rect, eng::Color color,
                      std::string sprite = "Rounded");
    // A button that does nothing yet (bindClick() gives it its work).
    eng::Button& button(std::string name, eng::ScreenRect rect, const char* key);
    // The same with its label, for a builder that dresses or rewrites the label.
    kit::LabelledButton labelledButton(std::string name, eng::ScreenRect rect, const char* key);
    // A button that calls target.method(args...) when clicked.
    template <class T, class... Params, class... Args>
    eng::Button& button(std::string name, eng::ScreenRect rect, const char* key, T& target,
                        void (T::*method)(Params...), Args&&... args) {
        eng::Button& b = button(std::move(name), rect, key);
        bindClick(b, target, method, std::forward<Args>(args)...);
        return b;
    }
    // A slider whose value is the float stored under `key` (the slider's own value while
    // nothing is stored), stored again when its panel closes.
    eng::Slider& slider(std::string name, eng::ScreenRect rect, std::string_view key, float value);
    // A child layer: an empty object.
    Layer group(std::string name);
    // A panel: a child with its fade alpha, its PanelFader and a backdrop over `backdrop`
    // (none for {}), shown or hidden.
    Layer panel(std::string name, std::optional<eng::ScreenRect> backdrop, bool shown);
    // The backdrop panel() gave this layer, if any.
    eng::Image* backdrop() const { return backdrop_; }

    // The texts of `key`, none for "".
    Phrase say(const char* key) const;

private:
    eng::World& world_;
    eng::GameObject& object_;
    eng::Image* backdrop_ = nullptr;
};

// The root of a screen: an object at the top of the scene.
Layer screen(eng::World& world, std::string name);

// On a screen wider than portrait (a phone turned over): a calm border beside the portrait
// column and a hint to turn the phone upright. Add it last, so it lies over the rest. Returns
// the hint's text.
eng::Text& addTurnHint(Layer& canvas);

} // namespace content::menu
