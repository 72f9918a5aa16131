#include "content/scene_kit.hpp"

namespace kit {

eng::GameObject& object(eng::World& world, std::string name, eng::GameObject* parent,
                        eng::Vec3 localPosition) {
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

eng::Button& button(eng::World& world, std::string name, eng::GameObject* parent,
                    eng::ScreenRect rect, std::string label) {
    eng::GameObject& o = object(world, std::move(name), parent);
    auto& image = o.addComponent<eng::Image>();
    image.rect = rect;
    image.color = {0.16f, 0.22f, 0.42f, 0.9f};
    auto& b = o.addComponent<eng::Button>();
    b.rect = rect;
    text(world, "Text", &o, rect, std::move(label));
    return b;
}

eng::Slider& slider(eng::World& world, std::string name, eng::GameObject* parent,
                    eng::ScreenRect rect, float value) {
    auto& s = object(world, std::move(name), parent).addComponent<eng::Slider>();
    s.rect = rect;
    s.setValueWithoutNotify(value);
    return s;
}

} // namespace kit
