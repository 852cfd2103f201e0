// What the HUD widgets share: the system images they draw from (with the
// fallback picture when one is not loaded) and whether a battle runs on the
// field.
#pragma once

#include <cstdint>

#include "game/app/battle_proc_base.h"
#include "game/app/field_scene.h"
#include "game/camp/active_menu.h"
#include "game/app/kx3_app.h"

namespace HudImages {

constexpr std::uint32_t kFallback = 1;
constexpr std::uint32_t kWindow1 = 3;
constexpr std::uint32_t kWindow2 = 4;
constexpr std::uint32_t kWindow4 = 6;
constexpr std::uint32_t kWindow5 = 7;
// The text drawer's encoding of UTF-8 texts.
constexpr std::int32_t kUtf8 = 3;

// The image of the slot, or "I_FAILCHECK" with its own size.
inline KX3App::SystemImage get(const KX3App& app, std::uint32_t slot) {
    const KX3App::SystemImage& image = app.getSystemImage(slot);
    return image.texture != nullptr ? image : app.getSystemImage(kFallback);
}

inline bool battleRunning(const KX3App* app) {
    const BattleProcBase* battle = app != nullptr ? app->getBattleProc() : nullptr;
    return battle != nullptr && battle->isActive();
}

// The HUD root's alpha factor (1 without a root).
inline float hudAlpha(const KX3App& app) {
    const FieldScene* field = app.getFieldMap();
    const FieldHudRoot* root = field != nullptr ? field->getHudRoot() : nullptr;
    return root != nullptr ? root->getHudAlpha() : 1.0f;
}

// (u0, v0, u1, v1) of a texel rectangle of the image.
inline void texels(const KX3App::SystemImage& image, float left, float top, float right, float bottom, float out[4]) {
    const float w = image.width > 0.0f ? image.width : 1.0f;
    const float h = image.height > 0.0f ? image.height : 1.0f;
    out[0] = left / w;
    out[1] = top / h;
    out[2] = right / w;
    out[3] = bottom / h;
}

}  // namespace HudImages
