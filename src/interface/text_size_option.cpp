/*
 * Turns the stored larger-text option into the world's text scale, where a value other than 1
 * gives the plain scale of 1.
 */
#include "interface/text_size_option.hpp"

#include "platform/core/world.hpp"
#include "platform/ui/text_scale.hpp"
#include "run/store_keys.hpp"

void applyTextSize(eng::World& world) {
    world.system<eng::TextScale>().scale =
        keys::readInt(world.store(), keys::largerText) == 1 ? kLargerTextScale : 1.0f;
}

void TextSizeOption::Apply() {
    applyTextSize(world());
}
