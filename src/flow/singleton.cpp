#include "flow/singleton.hpp"

#include "platform/core/world.hpp"

void Singleton::awake() {
    if (!_instance) {
        _instance = this;
        world().dontDestroyOnLoad(gameObject());
    } else {
        // Coming back to the first scene must not duplicate the music object.
        world().destroy(gameObject());
    }
}
