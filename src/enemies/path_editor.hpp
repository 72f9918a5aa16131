#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

// A path laid out in the level: the scene object carrying it holds the waypoints as its
// descendants. `pathObjs` is filled when the level is built and read as it is from then on.
class PathEditor : public eng::Component {
public:
    eng::Color rayColor = eng::Color::white();
    std::vector<eng::Ref<eng::GameObject>> pathObjs;
    std::vector<eng::Ref<eng::GameObject>> theArray;

    // Sets `pathObjs` to every descendant in hierarchy order (depth first, each parent before
    // its children), inactive ones too; the path object itself is not a waypoint.
    void refreshPathObjs();

    // The drawing of the path for the level designer, in `rayColor`: a line from each waypoint
    // to the next and a wire sphere around every waypoint but the first. Refreshes `pathObjs`.
    struct Drawing {
        std::vector<eng::Vec3> line;                 // the waypoints in order
        std::vector<std::vector<eng::Vec3>> circles; // closed loops, three per sphere
        eng::Color color;
    };
    static constexpr float kSphereRadius = 0.3f;
    Drawing drawing();
};
