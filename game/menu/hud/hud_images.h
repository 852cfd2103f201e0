// What the HUD widgets share: the system images they draw from (with the
// fallback picture when one is not loaded) and whether a battle runs on the
// field.
#pragma once

#include <cstdint>

#include "game/app/battle_proc_base.h"
#include "game/app/kx3_app.h"

namespace HudImages {

constexpr std::uint32_t kFallback = 1;
constexpr std::uint32_t kWindow1 = 3;
constexpr std::uint32_t kWindow2 = 4;
constexpr std::uint32_t kWindow4 = 6;

// The image of the slot, or "I_FAILCHECK" with its own size.
inline KX3App::SystemImage get(const KX3App& app, std::uint32_t slot) {
    const KX3App::SystemImage& image = app.getSystemImage(slot);
    return image.texture != nullptr ? image : app.getSystemImage(kFallback);
}

inline bool battleRunning(const KX3App* app) {
    const BattleProcBase* battle = app != nullptr ? app->getBattleProc() : nullptr;
    return battle != nullptr && battle->isActive();
}

}  // namespace HudImages
