#pragma once
#include "platform/core/component.hpp"

// Keeps the orthographic camera on its object over the interface: world (x, y, 0) is drawn where
// a widget at reference pixel (x, y) is, whatever the screen's shape, so that world effects
// (a selected button's sparks) sit on the widgets they belong to.
class UiCameraFit : public eng::Component {
public:
    void start() override { fit(); }
    void lateUpdate() override { fit(); }

private:
    void fit();
    int width_ = -1, height_ = -1; // the screen last fitted
};
