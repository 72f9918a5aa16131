#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace eng {

// A light at its object: a directional light shines along the object's forward axis, a
// point light from its position out to `range`. A scene without lights gets a soft light
// from above.
class Light : public Component {
public:
    enum class Type { Directional, Point };
    Type type = Type::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;

    // Signs in with the world's render registry; an override must call it.
    void onEnable() override;

private:
    template <class> friend class Registry;
    bool listed_ = false;
};

} // namespace eng
