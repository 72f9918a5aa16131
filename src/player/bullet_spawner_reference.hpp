#pragma once
#include "platform/core/component.hpp"

// The ship's weapon mounts, on the object tagged "Player". Each mount carries one weapon.
class BulletSpawnerReference : public eng::Component {
public:
    eng::Ref<eng::GameObject> m_HSSpawner;    // 0 Hills Shatterer: bomb
    eng::Ref<eng::GameObject> m_SCSpawner;    // 1 Striking Carter: lance
    eng::Ref<eng::GameObject> m_COTGSpawnerL; // 2 Chariot of the Gods: bullets, left
    eng::Ref<eng::GameObject> m_COTGSpawnerR; //   and right
    eng::Ref<eng::GameObject> m_SDSpawner;    // 3 Screaming Death: nova pulse
    eng::Ref<eng::GameObject> m_RGSpawnerL;   // 4 Raging Pony: arc fire, left,
    eng::Ref<eng::GameObject> m_RGSpawnerC;   //   centre
    eng::Ref<eng::GameObject> m_RGSpawnerR;   //   and right
};
