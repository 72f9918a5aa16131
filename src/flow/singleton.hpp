#pragma once
#include "platform/core/component.hpp"

// Keeps one persistent music object alive across scene loads.
class Singleton : public eng::Component {
public:
    // The live instance, or none before the first one was created.
    static Singleton* instance() { return _instance.get(); }
    void awake() override;

private:
    static inline eng::Ref<Singleton> _instance;
};
