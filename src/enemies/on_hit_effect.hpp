#pragma once
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/routine.hpp"

namespace eng {
class MeshRenderer;
}

// Flashes an enemy's mesh when it is hit.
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
};
