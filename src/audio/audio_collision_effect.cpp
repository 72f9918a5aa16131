#include "audio/audio_collision_effect.hpp"

#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"

void AudioCollisionEffect::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& target = other.gameObject();
    if (target.compareTag("Player") || !target.compareTag("Enemies") || !particleFX)
        return;
    eng::Transform& at = target.transform();
    // A child of the enemy, so it follows it (and goes with it).
    eng::GameObject& fx = world().instantiate(particleFX, at.position(), at.rotation(), &at);
    world().destroy(fx, kEffectSeconds);
}
