#include "enemies/dozezar_charge.hpp"

#include "platform/core/world.hpp"

void DozezarCharge::start() {
    playerObj = world().findWithTag("Player");
    isPhaseOne = true;
    startRoutine(DozezarPhaseOne());
}

eng::Routine DozezarCharge::DozezarPhaseOne() {
    co_await eng::waitSeconds(delay);
    while (isPhaseOne) {
        // Without a ship there is nowhere to charge; the rhythm goes on.
        if (const eng::GameObject* ship = playerObj.get()) {
            const eng::Vec3 target = ship->transform().position();
            if (target != transform().position())
                co_await Charge(target);
        }
        co_await eng::waitSeconds(delay);
    }
}

eng::Routine DozezarCharge::Charge(eng::Vec3 target) {
    for (;;) {
        co_await eng::nextFrame();
        const float steps = world().time().deltaTime / kStepSeconds;
        const eng::Vec3 next =
            eng::Vec3::moveTowards(transform().position(), target, speed * steps);
        transform().setPosition(next);
        // Judged on the value written, which lands on the target exactly.
        if (next == target)
            co_return;
    }
}
