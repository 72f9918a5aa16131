#pragma once
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/routine.hpp"

namespace eng {
class MeshRenderer;
}

// Flashes an enemy's mesh when it is hit. With fewer flashes asked for (Options,
// Accessibility), a hit tints the mesh halfway to the flash colour instead, held while the hits
// keep coming and for a while after: one change each way, not a strobe under steady fire.
class OnHitEffect : public eng::Component {
public:
    eng::Color normalColor{1, 1, 1, 1};
    eng::Color flashColor{1, 0, 0, 1};
    eng::Ref<eng::MeshRenderer> gameMesh; // set on the template
    float flashDelay = 0.025f;            // seconds each colour is held
    int timesToFlash = 3;

    // Starts a flash; the flashes of quick hits run side by side.
    void Flash();
    eng::Routine FlashRoutine();

    // A solid contact flashes too.
    void onCollisionEnter(eng::Collider& other) override;
    void start() override;

private:
    eng::Routine CalmRoutine();
    bool calm_ = false;
    bool tinted_ = false;    // the calm tint is on
    double tintUntil_ = 0.0; // game time it comes off
};
