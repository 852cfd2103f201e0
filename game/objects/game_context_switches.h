// The game's own shader context switches: each selects the shader variant
// compiled with the define of its name while its value is non-zero. One
// global instance of each is listed before start-up with one key word and
// the value 0; the field's render passes, the effect drawing and the
// particle drawing set them.
#pragma once

#include <cstdint>

#include "engine/rendering/context_switch.h"

#define KORVANE_GAME_CONTEXT_SWITCH(Class, name)                                    \
    class Class : public Zizuz::PRendering::PContextSwitch {                        \
    public:                                                                         \
        Class() : Zizuz::PRendering::PContextSwitch(name, 1, false) {}              \
        ~Class() override;                                                          \
    }

KORVANE_GAME_CONTEXT_SWITCH(PContextSwitchDepthMSAA, "MSAA_DEPTH");
KORVANE_GAME_CONTEXT_SWITCH(PContextSwitchIgnoreShadow, "IGNORE_SHADOW");
KORVANE_GAME_CONTEXT_SWITCH(PContextSwitchParticleDither, "CS_PARTICLE_DITHER_ENABLE");
KORVANE_GAME_CONTEXT_SWITCH(PContextSwitchParticleRimFade, "CS_PARTICLE_RIM_FADE");
KORVANE_GAME_CONTEXT_SWITCH(PContextSwitchParticleUVScreen, "CS_PARTICLE_UV_SCREEN");
KORVANE_GAME_CONTEXT_SWITCH(PContextSwitchSPSpriteMode, "SP_SPRITE");
KORVANE_GAME_CONTEXT_SWITCH(PContextSwitchShowLightVol, "SHOW_LIGHT_VOL");
KORVANE_GAME_CONTEXT_SWITCH(PContextSwitchUseMRT, "USE_MRT");
KORVANE_GAME_CONTEXT_SWITCH(PContextSwitchUserClipPlane, "USER_CLIP_PLANE");

#undef KORVANE_GAME_CONTEXT_SWITCH

extern PContextSwitchDepthMSAA g_contextSwitchDepthMSAA;
extern PContextSwitchIgnoreShadow g_contextSwitchIgnoreShadow;
extern PContextSwitchParticleDither g_contextSwitchParticleDither;
extern PContextSwitchParticleRimFade g_contextSwitchParticleRimFade;
extern PContextSwitchParticleUVScreen g_contextSwitchParticleUVScreen;
extern PContextSwitchSPSpriteMode g_contextSwitchSPSpriteMode;
extern PContextSwitchShowLightVol g_contextSwitchShowLightVol;
extern PContextSwitchUseMRT g_contextSwitchUseMRT;
extern PContextSwitchUserClipPlane g_contextSwitchUserClipPlane;

// The nine in the order above (the start-up's table refers to them, which
// keeps them in the program).
constexpr std::uint32_t kGameContextSwitchCount = 9;
Zizuz::PRendering::PContextSwitch* getGameContextSwitch(std::uint32_t n);
