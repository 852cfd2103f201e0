/*
 * Keeps an attached window on the widget's world transform, from a neutral placement onwards.
 */
#include "game/minigames/widgets/ui_attach_window.h"

#include "game/draw/windows/window.h"

void UIItem_AttachWindow::attach(Window* target) {
    window = target;
    if (window != nullptr) {
        window->setPosition(0.0f, 0.0f, 0.0f);
        window->setAngle(0.0f);
        window->setScale(1.0f, 1.0f);
    }
}

bool UIItem_AttachWindow::update(float dt) {
    // With no window the base update is skipped too.
    if (window == nullptr) {
        return false;
    }
    const bool active = UIItem::update(dt);
    if (active) {
        window->setMatrix(getWorldMatrix());
    }
    return active;
}
