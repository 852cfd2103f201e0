/*
 * Steps a fading opacity and draws the wait marker with it; -1 in either coordinate means not
 * placed, and nothing is drawn.
 */
#include "game/draw/windows/free_wait_marker.h"

#include "game/app/kx3_app.h"
#include "game/draw/windows/wait_marker.h"

void FreeWaitMarker::hide() {
    x = y = -1.0f;
    alpha.start = alpha.current = 0.0f;
    alpha.duration = alpha.elapsed = 0.0f;
    alpha.kind = 0;
}

void FreeWaitMarker::place(float atX, float atY) {
    x = atX;
    y = atY;
    // Starting from the current opacity lets a marker that is already showing move without
    // blinking out first.
    alpha.start = alpha.current;
    alpha.target = 1.0f;
    alpha.duration = kFadeTime;
    alpha.elapsed = 0.0f;
    alpha.kind = 3;
}

float FreeWaitMarker::update(float dt) { return alpha.update(dt); }

void FreeWaitMarker::draw() {
    KX3App* app = getApp();
    if (x == -1.0f || y == -1.0f || app == nullptr) {
        return;
    }
    float colour[4] = {1.0f, 1.0f, 1.0f, alpha.current};
    drawWaitMarker(x, y, colour, false);
}
