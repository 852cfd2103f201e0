// A widget that carries a window: each frame it is active the window takes
// the widget's world transform, so the window follows the widget's place,
// turn and scale. The window is not owned.
#pragma once

#include "game/ui/ui_item.h"

class Window;

class UIItem_AttachWindow : public UIItem {
public:
    // The window (or none) placed at the origin, unturned and unscaled.
    void attach(Window* window);
    bool update(float dt) override;

    Window* window = nullptr;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
