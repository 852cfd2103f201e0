// The note screens' input and sounds as their page handlers test and play
// them, and the times of their page fades and cursor moves:
// confirm and cancel by the player's button layout, pressed and repeating
// pad actions, and the four direction moves of a list or info panel.
#pragma once

#include <cstdint>

#include "game/app/kx3_app.h"

namespace NoteInput {

constexpr std::int32_t kConfirm = 1000;
constexpr std::int32_t kCancel = 1001;
constexpr std::uint32_t kUp = 12;
constexpr std::uint32_t kRight = 13;
constexpr std::uint32_t kDown = 14;
constexpr std::uint32_t kLeft = 15;
// A page fades in or out in this long; the cursor moves in this long; a
// page shown takes no list input for this long.
constexpr float kFadeTime = 0.2f;
constexpr float kCursorTime = 0.075f;
constexpr float kInputDelay = 0.125f;

inline bool action(std::int32_t id) {
    KX3App* app = getApp();
    return app != nullptr && app->checkAction(id, 1);
}

inline bool pressed(std::uint32_t id) {
    KX3App* app = getApp();
    return app != nullptr && app->isPadAction(id, 1, false);
}

inline bool repeating(std::uint32_t id) {
    KX3App* app = getApp();
    return app != nullptr && app->isPadAction(id, 2, true);
}

inline void sound(std::uint16_t id) {
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->playSe(id, 1.0f);
    }
}

// The first of up, down, left and right that repeats runs on the panel:
// whether one did, and the panel's answer in moved.
template <typename Panel>
bool runMoves(Panel& panel, bool* moved) {
    bool (Panel::*const moves[])() = {&Panel::cursorUp, &Panel::cursorDown, &Panel::cursorLeft, &Panel::cursorRight};
    const std::uint32_t ids[] = {kUp, kDown, kLeft, kRight};
    for (std::uint32_t n = 0; n < 4; ++n) {
        if (repeating(ids[n])) {
            *moved = (panel.*moves[n])();
            return true;
        }
    }
    return false;
}

}  // namespace NoteInput
