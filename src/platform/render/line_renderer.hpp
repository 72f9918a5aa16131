#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/material.hpp"

namespace eng {

// A glowing ribbon through a list of points, turned to face the camera, drawn additively.
// Its colour is the points' colour times the material colour, plus the material emission.
class LineRenderer : public Component {
public:
    std::vector<Vec3> points;
    bool useWorldSpace = true; // else the points are in the object's local frame
    bool loop = false;         // join the last point back to the first
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    Material material;

    int positionCount() const { return static_cast<int>(points.size()); }
    void setPositionCount(int n) { points.resize(n < 0 ? 0 : static_cast<std::size_t>(n)); }
    // Ignored outside 0 .. positionCount() - 1.
    void setPosition(int i, Vec3 p) {
        if (i >= 0 && i < positionCount())
            points[static_cast<std::size_t>(i)] = p;
    }
    Vec3 getPosition(int i) const {
        return i >= 0 && i < positionCount() ? points[static_cast<std::size_t>(i)] : Vec3{};
    }

    // Signs in with the world's render registry; an override must call it.
    void onEnable() override;

private:
    template <class> friend class Registry;
    bool listed_ = false;
};

} // namespace eng
