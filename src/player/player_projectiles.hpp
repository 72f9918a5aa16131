#pragma once
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/template.hpp"

namespace eng {
class AudioSource;
class Collider;
} // namespace eng

// The behaviours on the ship's projectile templates. Each damaging one copies the run's attack
// strength when it starts, so a shot keeps the strength current when it was fired.

// The damage of a bullet that stops at the first enemy (read by AttackCheckCollision).
class AttackBulletDamageInit : public eng::Component {
public:
    int bulletDamage = 0;

    void start() override;
};

// A bullet that hurts the first enemy it touches and vanishes; it flies through bosses.
class AttackCheckCollision : public eng::Component {
public:
    void onTriggerEnter(eng::Collider& other) override;
};

// A bullet that hurts the first enemy or boss part it touches and vanishes.
class BulletHits : public eng::Component {
public:
    int bulletDamage = 0;

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;
};

// The lance: hurts every enemy it enters and flies on.
class BulletLance : public eng::Component {
public:
    void start() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    int bulletDamage = 0;
    std::vector<eng::Ref<eng::Collider>> colliders; // kept for inspection, not read
};

// A bomb that bursts when its fuse runs out or when it touches an enemy, hurting every enemy
// within `radius`.
class AttackNovaBomb : public eng::Component {
public:
    eng::ClipRef explosionSFX;
    float delay = 0.0f; // fuse length, seconds
    eng::Template particleFX;
    int radius = 0;

    void Explode();
    void Damage();

    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    eng::Ref<eng::AudioSource> audioSource;
    int bulletDamage = 0;
    float countdown = 0.0f; // seconds left on the fuse
    float startTime = 0.0f;
    bool hasExploded = false;
    std::vector<eng::Ref<eng::Collider>> colliders; // the last area query
};

// A burst that goes off when an enemy touches it, hurting every enemy within `radius`.
class AttackNovaSelf : public eng::Component {
public:
    eng::Template particleFX;
    int radius = 0;

    void Explode();
    void Damage();

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    int bulletDamage = 0;
    float destroySelf = 0.0f; // lifetime of the burst effect, seconds
    std::vector<eng::Ref<eng::Collider>> colliders;
};

// The power-up wall: moves along its facing at `m_PowerUpLength` units per second.
class PlasmaWall : public eng::Component {
public:
    float m_PowerUpLength = 0.0f;

    void start() override;
};

// Notices enemies touching the nova and does nothing about them.
class PlayerNovaCollision : public eng::Component {
public:
    void onTriggerEnter(eng::Collider& other) override;
};
