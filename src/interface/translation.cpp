/*
 * Stores the chosen language number and reloads the active scene. The store is written first,
 * because the text widgets read the language from it when the reloaded scene starts.
 */
#include "interface/translation.hpp"

#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/preference_store.hpp"
#include "run/store_keys.hpp"

void Translation::LanguageToFrench() {
    LanguageTo(0);
}

void Translation::LanguageToEnglish() {
    LanguageTo(1);
}

void Translation::LanguageTo(int language) {
    world().store().setInt(keys::language, language);
    Reload(world());
}

void Translation::Reload(eng::World& world) {
    eng::scenes(world).reloadActive();
}
