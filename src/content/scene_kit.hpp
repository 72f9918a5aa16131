#pragma once
#include <string>

#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"
#include "run/texts.hpp"

// Small helpers the scene and template builders share.
namespace kit {

eng::GameObject& object(eng::World& world, std::string name, eng::GameObject* parent = nullptr,
                        eng::Vec3 localPosition = {});
eng::Text& text(eng::World& world, std::string name, eng::GameObject* parent, eng::ScreenRect rect,
                std::string content, float fontSize = 48);
// A button and the label on it, as made.
struct LabelledButton {
    eng::Button& button;
    eng::Text& label;
};
LabelledButton labelledButton(eng::World& world, std::string name, eng::GameObject* parent,
                              eng::ScreenRect rect, std::string label);
eng::Button& button(eng::World& world, std::string name, eng::GameObject* parent,
                    eng::ScreenRect rect, std::string label);
eng::Slider& slider(eng::World& world, std::string name, eng::GameObject* parent,
                    eng::ScreenRect rect, float value);

// Gives the object's text its strings in every language of the text table (`phrase(world,
// key)`, run/texts.hpp); the stored language picks one when the scene starts. The English one
// stands as the scene text for a language the game does not know.
void translate(eng::GameObject& holder, const Phrase& phrase);
eng::Text& translated(eng::World& world, std::string name, eng::GameObject* parent,
                      eng::ScreenRect rect, const Phrase& phrase, float fontSize = 48);
LabelledButton translatedLabelledButton(eng::World& world, std::string name,
                                        eng::GameObject* parent, eng::ScreenRect rect,
                                        const Phrase& phrase);
eng::Button& translatedButton(eng::World& world, std::string name, eng::GameObject* parent,
                              eng::ScreenRect rect, const Phrase& phrase);
// A level's return-to-menu control: normal time first (a failed run froze it), then the menu.
void returnsToMenu(eng::Button& button);

} // namespace kit
