#pragma once

namespace eng {

class World;

// A world-wide service (physics, audio clock, scene loading) that the frame loop calls at
// fixed points of World::step. Created on first use through World::system<T>().
class System {
public:
    virtual ~System() = default;
    virtual void beginFrame(World&) {}
    virtual void fixedStep(World&) {}
    virtual void render(World&) {}
    virtual void endFrame(World&) {}
};

} // namespace eng
