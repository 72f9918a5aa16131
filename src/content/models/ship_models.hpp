#pragma once

#include "platform/core/math.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_shapes.hpp"

namespace content::models {

// The look of a player ship: a hull with a canopy, swept wings, fins and an engine.
struct ShipStyle {
    float length = 2.0f;
    float bodyWidth = 0.55f;
    float bodyHeight = 0.35f;
    float wingSpan = 1.7f;  // tip to tip
    float wingChord = 0.8f; // at the root
    float tipChord = 0.25f;
    float wingSweep = 0.45f; // how far the tip's leading edge sits behind the root's
    float wingZ = 0.1f;      // the root's leading edge
    float finHeight = 0.35f;
    bool twinFins = false;
    eng::Color hull{0.55f, 0.6f, 0.7f, 1};
    eng::Color wing{0.3f, 0.36f, 0.5f, 1};
    eng::Color canopy{0.55f, 0.9f, 1.0f, 1};
    eng::Color engine{1.0f, 0.55f, 0.2f, 1};
};

// The five ships, by character index 0 to 4 (out of range: the middle one).
ShipStyle shipStyle(int character);
// Adds a ship's pieces to `b`.
void addShip(eng::shapes::MeshBuilder& b, const ShipStyle& style);
eng::Mesh ship(const ShipStyle& style);
// A ship's creases glow in its engine's colour.
eng::Material shipMaterial(const ShipStyle& style);

// The boss: a heavy ship with gun pods under its wings.
eng::Mesh enemyBoss(eng::Color body = {0.35f, 0.3f, 0.4f, 1},
                    eng::Color trim = {0.9f, 0.25f, 0.3f, 1});

} // namespace content::models
