#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/event.hpp"

namespace eng {

// Where a widget sits on screen, as a rectangle in reference pixels of a 1080 x 1920
// portrait screen (origin bottom left). The renderer scales it to the real screen.
struct ScreenRect {
    float x = 0, y = 0, width = 100, height = 100;
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

class Widget : public Component {
public:
    ScreenRect rect;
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
};

class Button : public Widget {
public:
    bool interactable = true;
    ColorBlock colors;
    Event<> onClick;
    // A press released over the button; ignored while not interactable or inactive.
    void click();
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

private:
    float constrain(float v) const;
    float value_ = 0.0f;
};

class Dropdown : public Widget {
public:
    std::vector<std::string> options;
    bool interactable = true;
    Event<int> onValueChanged;

    int value() const { return value_; }
    void setValue(int v);
    void setValueWithoutNotify(int v) { value_ = v; }

private:
    int value_ = 0;
};

// A panel's fade: the alpha applies to every widget below the object.
class PanelAlpha : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace eng
