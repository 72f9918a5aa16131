#pragma once

#include "platform/core/math.hpp"
#include "platform/render/mesh.hpp"

namespace content::models {

// An elongated double pyramid for shots, pointing along +z.
eng::Mesh bolt(float length, float radius, eng::Color color = eng::Color::white());

} // namespace content::models
