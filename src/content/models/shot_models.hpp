#pragma once

#include "platform/core/math.hpp"
#include "platform/render/mesh.hpp"

namespace content::models {

// An elongated double pyramid for shots, pointing along +z; its widest point sits `shoulder`
// of the length ahead of the middle.
eng::Mesh bolt(float length, float radius, eng::Color color = eng::Color::white(),
               float shoulder = 0.15f);

} // namespace content::models
