#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/event.hpp"

namespace eng {

// The portrait reference screen the interface is laid out on (see UiLayout).
inline constexpr float kUiReferenceWidth = 1080.0f;
inline constexpr float kUiReferenceHeight = 1920.0f;

// Where a widget sits on screen, as a rectangle in reference pixels of a 1080 x 1920
// portrait screen (origin bottom left). The renderer scales it to the real screen.
struct ScreenRect {
    float x = 0, y = 0, width = 100, height = 100;
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    float top() const { return y + height; }
    float right() const { return x + width; }
    Vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    ScreenRect movedBy(Vec2 d) const { return {x + d.x, y + d.y, width, height}; }
    // The overlap of two rectangles; empty (zero size) when they do not meet.
    static ScreenRect intersection(const ScreenRect& a, const ScreenRect& b);
};

// How an interactive widget looks right now; the renderer picks its colour from this.
enum class WidgetState { Normal, Highlighted, Pressed, Disabled };

// Every widget type. Touches are routed by UiInput, which also keeps the pressed and
// highlighted states below up to date at the start of each frame.
class Widget : public Component {
public:
    ScreenRect rect;
    // Text and images let touches through to whatever lies below them unless this is set
    // (a modal backdrop, say). Buttons, sliders, drop-downs and scroll lists always catch them.
    bool raycastTarget = false;
    // Whether the keys' focus goes to it (UiFocus); off for a control that keys work another
    // way, as the HUD's pause and power-up buttons (Escape, Space).
    bool focusable = true;

    // A finger that began on the widget is down and over it (a slider or scroll list: being
    // dragged).
    bool isPressed() const { return pressed_; }
    // A finger that did not press the widget is over it.
    bool isHighlighted() const { return highlighted_; }
    // Its own interactable flag, if it has one, and that of every enabled PanelAlpha on its
    // object and above.
    bool interactableInHierarchy() const;
    WidgetState state() const;
    // Where the widget is drawn and hit: its rect moved by the scroll lists it sits in.
    ScreenRect displayRect() const;

    // Whether the widget reacts to touches itself (buttons, sliders, drop-downs, scroll lists).
    virtual bool handlesInput() const { return false; }
    // Its own interactable flag; widgets without one are always interactable.
    virtual bool selfInteractable() const { return true; }

    // Makes sure the world routes touches to widgets, and signs the widget in with the
    // world's interface registry; an override must call it.
    void onEnable() override;

private:
    friend class UiInput;
    template <class> friend class Registry;
    bool listed_ = false;
    bool pressed_ = false;
    bool highlighted_ = false;
};

class Text : public Widget {
public:
    std::string text;
    Color color = Color::white();
    float fontSize = 48;
    enum class Align { Left, Centre, Right } align = Align::Centre;
};

class Image : public Widget {
public:
    std::string sprite; // name of the picture, empty for a plain tint
    Color color = Color::white();
    float fillAmount = 1.0f;
};

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Not drawn for any state: the colour a menu gives its chosen button (ButtonSelected).
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};

    Color forState(WidgetState state) const;
};

class Button : public Widget {
public:
    bool interactable = true;
    // Escape or a pad's B presses it while it can be reached (a Close, a No, an OK).
    bool goesBack = false;
    ColorBlock colors;
    Event<> onClick;
    // A press released over the button; ignored while not interactable or inactive.
    void click();
    // The tint for the current state, from `colors`.
    Color currentColor() const { return colors.forState(state()); }

    bool handlesInput() const override { return true; }
    bool selfInteractable() const override { return interactable; }
};

class Slider : public Widget {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamps to the range; listeners hear only real changes.
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = constrain(v); }
    float normalizedValue() const;
    // Along the rect's long axis: left to right when it is wider than tall, else bottom to top.
    bool isHorizontal() const { return rect.width >= rect.height; }
    // The value (not yet clamped or rounded) of a point, in reference pixels, on the widget as
    // drawn; a drag and a tap set this.
    float valueAtPoint(Vec2 referencePoint) const;

    bool handlesInput() const override { return true; }
    bool selfInteractable() const override { return interactable; }

private:
    float constrain(float v) const;
    float value_ = 0.0f;
};

class Dropdown : public Widget {
public:
    std::vector<std::string> options;
    bool interactable = true;
    Event<int> onValueChanged;

    // Height of an option in the open list; 0 means the drop-down's own height.
    float itemHeight = 0.0f;

    int value() const { return value_; }
    void setValue(int v);
    void setValueWithoutNotify(int v) { value_ = v; }

    // The list of options, drawn on top of everything, opens below the drop-down (above it
    // when there is no room below) where the drop-down is at the time it opens.
    bool isOpen() const { return open_; }
    void show();
    void hide();
    int optionCount() const { return static_cast<int>(options.size()); }
    // In reference pixels; meaningful while open. Option 0 is at the top.
    ScreenRect optionRect(int index) const;
    // The whole open list.
    ScreenRect listRect() const;
    // The option a finger is pressing, -1 when none.
    int pressedOption() const { return pressedOption_; }

    bool handlesInput() const override { return true; }
    bool selfInteractable() const override { return interactable; }
    void onDisable() override { hide(); }

private:
    friend class UiInput;
    float optionHeight() const;
    int value_ = 0;
    bool open_ = false;
    bool openAbove_ = false;
    ScreenRect anchor_; // where the drop-down was drawn when it opened
    int pressedOption_ = -1;
};

// A vertical list. The widgets below its object are its content, placed by their rects as they
// stand with the list scrolled to the top; dragging moves them up and down. Content outside
// the list's rect is neither drawn nor hit. A drag that starts on a button inside does not
// click it once it has moved further than the threshold.
class ScrollList : public Widget {
public:
    bool interactable = true;
    // Reference pixels a finger moves before its press becomes a scroll.
    float dragThreshold = 24.0f;
    // Height of the content; 0 means measured from the content widgets.
    float contentHeight = 0.0f;

    // Reference pixels the content is moved up, between 0 and maxScrollOffset().
    float scrollOffset() const { return offset_; }
    void setScrollOffset(float offset);
    float maxScrollOffset() const;
    bool isDragging() const { return isPressed(); }

    bool handlesInput() const override { return true; }
    bool selfInteractable() const override { return interactable; }

private:
    float offset_ = 0.0f;
};

// A panel's fade: the alpha applies to every widget on and below the object. While not
// interactable, or not blocking raycasts, or faded out to alpha 0, its widgets let touches through.
class PanelAlpha : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace eng
