#pragma once
#include "platform/core/component.hpp"

// Keeps one persistent music object alive across scene loads.
class Singleton : public eng::Component {
public:
    // The world's live instance (its RunState's _instance), or none before the first one.
    static Singleton* instance(eng::World& world);
    void awake() override;
};
