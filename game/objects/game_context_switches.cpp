/*
 * Defines one global object for each of the game's context switches and hands them out by index as
 * pointers to their common base. The objects last for the whole program and callers only borrow
 * them. An index past the end gives null, so a caller can count up from 0 until it gets null.
 */
#include "game/objects/game_context_switches.h"

PContextSwitchDepthMSAA::~PContextSwitchDepthMSAA() = default;
PContextSwitchIgnoreShadow::~PContextSwitchIgnoreShadow() = default;
PContextSwitchParticleDither::~PContextSwitchParticleDither() = default;
PContextSwitchParticleRimFade::~PContextSwitchParticleRimFade() = default;
PContextSwitchParticleUVScreen::~PContextSwitchParticleUVScreen() = default;
PContextSwitchSPSpriteMode::~PContextSwitchSPSpriteMode() = default;
PContextSwitchShowLightVol::~PContextSwitchShowLightVol() = default;
PContextSwitchUseMRT::~PContextSwitchUseMRT() = default;
PContextSwitchUserClipPlane::~PContextSwitchUserClipPlane() = default;

// The list head and key total they join are constant-initialised, so these
// may be made before anything else of the program.
PContextSwitchDepthMSAA g_contextSwitchDepthMSAA;
// Objects in one file are constructed in the order of their definitions, so moving one changes
// when it joins the list.
PContextSwitchIgnoreShadow g_contextSwitchIgnoreShadow;
PContextSwitchParticleDither g_contextSwitchParticleDither;
PContextSwitchParticleRimFade g_contextSwitchParticleRimFade;
PContextSwitchParticleUVScreen g_contextSwitchParticleUVScreen;
PContextSwitchSPSpriteMode g_contextSwitchSPSpriteMode;
PContextSwitchShowLightVol g_contextSwitchShowLightVol;
PContextSwitchUseMRT g_contextSwitchUseMRT;
PContextSwitchUserClipPlane g_contextSwitchUserClipPlane;

Zizuz::PRendering::PContextSwitch* getGameContextSwitch(std::uint32_t n) {
    // Index 0 is the DepthMSAA switch and 8 the UserClipPlane one. A new switch needs its address
    // here and a higher kGameContextSwitchCount; raising only the count leaves a null entry.
    static Zizuz::PRendering::PContextSwitch* const switches[kGameContextSwitchCount] = {
        &g_contextSwitchDepthMSAA,       &g_contextSwitchIgnoreShadow, &g_contextSwitchParticleDither,
        &g_contextSwitchParticleRimFade, &g_contextSwitchParticleUVScreen, &g_contextSwitchSPSpriteMode,
        &g_contextSwitchShowLightVol,    &g_contextSwitchUseMRT,       &g_contextSwitchUserClipPlane,
    };
    return n < kGameContextSwitchCount ? switches[n] : nullptr;
}
