#pragma once
#include <string>

#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"

// Small helpers the scene and template builders share.
namespace kit {

eng::GameObject& object(eng::World& world, std::string name, eng::GameObject* parent = nullptr,
                        eng::Vec3 localPosition = {});
eng::Text& text(eng::World& world, std::string name, eng::GameObject* parent, eng::ScreenRect rect,
                std::string content, float fontSize = 48);
eng::Button& button(eng::World& world, std::string name, eng::GameObject* parent,
                    eng::ScreenRect rect, std::string label);
eng::Slider& slider(eng::World& world, std::string name, eng::GameObject* parent,
                    eng::ScreenRect rect, float value);

} // namespace kit
