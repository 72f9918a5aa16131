/*
 * Each hit or solid contact starts its own routine switching the mesh between two colours; the
 * defaults add up to 3 * 2 * 0.025 = 0.15 seconds of waiting.
 */
#include "enemies/on_hit_effect.hpp"

#include "platform/render/mesh_renderer.hpp"

void OnHitEffect::Flash() {
    startRoutine(FlashRoutine());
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
