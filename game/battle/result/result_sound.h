// A sound effect of the result screens, played through the application.
#pragma once

#include <cstdint>

#include "game/app/kx3_app.h"

inline void playResultSound(std::int32_t id) {
    if (KX3App* app = getApp()) {
        (void)app->playSe(static_cast<std::uint16_t>(id), 1.0f);
    }
}
