/*
 * Gathers the waypoints below the path object and turns them into a line and circles to draw.
 * collect walks the hierarchy, refreshPathObjs drops the path object from the result, and drawing
 * refreshes first so that it shows the current hierarchy.
 */
#include "enemies/path_editor.hpp"

#include <cmath>

namespace {

void collect(eng::GameObject& o, std::vector<eng::Ref<eng::GameObject>>& out) {
    out.emplace_back(o);
    for (eng::Transform* child : o.transform().children())
        collect(child->gameObject(), out);
}

// A circle of the wire sphere in the plane of the two axes.
std::vector<eng::Vec3> circle(eng::Vec3 centre, eng::Vec3 u, eng::Vec3 v, float radius) {
    constexpr int kSegments = 24;
    constexpr float kTurn = 6.28318531f;
    std::vector<eng::Vec3> out;
    out.reserve(kSegments);
    // The 24 points lie 15 degrees apart, and the first is not repeated at the end.
    for (int i = 0; i < kSegments; ++i) {
        const float a = kTurn * static_cast<float>(i) / kSegments;
        out.push_back(centre + u * (radius * std::cos(a)) + v * (radius * std::sin(a)));
    }
    return out;
}

} // namespace

void PathEditor::refreshPathObjs() {
    theArray.clear();
    collect(gameObject(), theArray);
    // collect puts the path object itself at index 0, so begin() + 1 is valid even without
    // children and leaves pathObjs empty.
    pathObjs.assign(theArray.begin() + 1, theArray.end());
}

PathEditor::Drawing PathEditor::drawing() {
    refreshPathObjs();
    Drawing out;
    out.color = rayColor;
    for (const eng::Ref<eng::GameObject>& w : pathObjs)
        if (const eng::GameObject* point = w.get())
            out.line.push_back(point->transform().position());
    // Four waypoints give 3 spheres, so 9 circles; one or none gives no circles.
    for (std::size_t i = 1; i < out.line.size(); ++i) {
        const eng::Vec3 c = out.line[i];
        out.circles.push_back(circle(c, eng::Vec3::right(), eng::Vec3::forward(), kSphereRadius));
        out.circles.push_back(circle(c, eng::Vec3::right(), eng::Vec3::up(), kSphereRadius));
        out.circles.push_back(circle(c, eng::Vec3::up(), eng::Vec3::forward(), kSphereRadius));
    }
    return out;
}
