#pragma once

#include "platform/core/math.hpp"
#include "platform/render/mesh.hpp"

// The ordinary enemies, in the same frame as the ships (nose along +z).
namespace content::models {

eng::Mesh enemyFighter(eng::Color body = {0.75f, 0.2f, 0.2f, 1},
                       eng::Color trim = {0.3f, 0.08f, 0.1f, 1});
eng::Mesh enemySaucer(eng::Color body = {0.45f, 0.5f, 0.55f, 1},
                      eng::Color dome = {0.4f, 1.0f, 0.6f, 1});
eng::Mesh enemyMine(eng::Color body = {0.6f, 0.3f, 0.8f, 1});

} // namespace content::models
