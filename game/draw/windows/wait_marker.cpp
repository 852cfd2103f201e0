/*
 * Draws icon 140 centred on the point, swinging with a 12-pixel sine, and on request icon 139 over
 * it, 12 pixels lower.
 */
#include "game/draw/windows/wait_marker.h"

#include "game/app/kx3_app.h"

void drawWaitMarker(float x, float y, float colour[4], bool secondIcon) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const float bob = 12.0f * app->appTimeSin(2.0f);
    (void)app->drawIcon(140, x - 24.0f, y + bob - 24.0f, 48.0f, 48.0f, colour, 1.0f);
    if (secondIcon) {
        (void)app->drawIcon(139, x - 24.0f, y + bob - 12.0f, 48.0f, 48.0f, colour, 1.0f);
    }
}
