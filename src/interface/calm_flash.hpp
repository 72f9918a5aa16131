#pragma once
#include "platform/core/component.hpp"

namespace eng {
class World;
}

// Whether the player asked for fewer flashes (Options, Accessibility: "ReduceFlashes").
bool reduceFlashes(eng::World& world);

// Tones down the particle system on its object when the player asked for fewer flashes: the
// burst keeps its shape, size and timing, but no colour goes brighter than a dim glow, so an
// explosion, a nova or the plasma wall is no white flash over the play field.
class CalmFlash : public eng::Component {
public:
    void awake() override;
};
