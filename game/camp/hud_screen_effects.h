// The field HUD's two slots of full-screen system effects: the play works
// the field plays, waits for and stops through the functions of
// game/field/field_screen_effects.h. Each work points back at its slot, so
// the slot empties when the work ends.
#pragma once

#include <cstdint>

class EffectPlayWork;

struct HudScreenEffects {
    static constexpr std::uint32_t kSlotCount = 2;
    EffectPlayWork* slots[kSlotCount] = {};
};
