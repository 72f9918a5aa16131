#include "interface/translation.hpp"

#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/preference_store.hpp"
#include "run/store_keys.hpp"

void Translation::LanguageToFrench() {
    world().store().setInt(keys::language, 0);
    Reload(world());
}

void Translation::LanguageToEnglish() {
    world().store().setInt(keys::language, 1);
    Reload(world());
}

void Translation::Reload(eng::World& world) {
    eng::scenes(world).reloadActive();
}
