#include "flow/singleton.hpp"

#include "platform/core/world.hpp"
#include "run/run_state.hpp"

Singleton* Singleton::instance(eng::World& world) {
    return dynamic_cast<Singleton*>(runState(world)._instance.get());
}

void Singleton::awake() {
    if (eng::Ref<eng::Component>& live = runState(world())._instance; !live) {
        live = this;
        world().dontDestroyOnLoad(gameObject());
    } else {
        // Coming back to the first scene must not duplicate the music object.
        world().destroy(gameObject());
    }
}
