// The field's full-screen system effects in the HUD's two slots: kinds 0
// (and below) to 3 (and above) play effects 1022, 1023, 1082 and 1083 at the
// screen's centre, 0 and 2 marking the next map's entry (flags 803, 802).
// The holder advances and draws its works itself; one ending stops both.
#pragma once

#include <cstdint>

#include "game/camp/hud_screen_effects.h"

// The effect id of a kind.
std::uint32_t screenEffectId(std::int32_t kind);
// The slot is clamped to 0..1; what ran there stops first.
void playScreenEffect(HudScreenEffects& holder, std::int32_t kind, std::int32_t slot);
// A slot below 0 stops both.
void stopScreenEffect(HudScreenEffects& holder, std::int32_t slot, bool immediate);
// A slot below 0 asks for either; others are clamped to 0..1.
bool isScreenEffectPlaying(const HudScreenEffects& holder, std::int32_t slot);
void updateScreenEffects(HudScreenEffects& holder, float dt);
void drawScreenEffects(HudScreenEffects& holder);
