#include "enemies/on_hit_effect.hpp"

#include "interface/calm_flash.hpp"
#include "platform/core/world.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace {
// The calm tint stays this long after the last hit: a third of a second, so it changes at
// most three times a second however fast the hits come.
constexpr double kCalmHold = 1.0 / 3.0;
} // namespace

void OnHitEffect::start() {
    calm_ = reduceFlashes(world());
}

void OnHitEffect::Flash() {
    if (!calm_) {
        startRoutine(FlashRoutine());
        return;
    }
    tintUntil_ = world().time().time + kCalmHold;
    if (!tinted_)
        startRoutine(CalmRoutine());
}

eng::Routine OnHitEffect::CalmRoutine() {
    eng::MeshRenderer* mesh = gameMesh.get();
    if (mesh == nullptr)
        co_return;
    tinted_ = true;
    const eng::Color n = normalColor, f = flashColor;
    mesh->material.color = {(n.r + f.r) / 2, (n.g + f.g) / 2, (n.b + f.b) / 2, n.a};
    // Game time: a paused run holds the tint.
    while (world().time().time < tintUntil_)
        co_await eng::waitSeconds(tintUntil_ - world().time().time);
    if (eng::MeshRenderer* still = gameMesh.get())
        still->material.color = normalColor;
    tinted_ = false;
}

void OnHitEffect::onCollisionEnter(eng::Collider&) {
    Flash();
}

eng::Routine OnHitEffect::FlashRoutine() {
    if (!gameMesh)
        co_return;
    // Game time: a paused run holds the flash.
    for (int i = 0; i < timesToFlash; ++i) {
        if (eng::MeshRenderer* mesh = gameMesh.get())
            mesh->material.color = flashColor;
        co_await eng::waitSeconds(flashDelay);
        // Looked up again after the wait, since the mesh may be gone by then.
        if (eng::MeshRenderer* mesh = gameMesh.get())
            mesh->material.color = normalColor;
        co_await eng::waitSeconds(flashDelay);
    }
}
