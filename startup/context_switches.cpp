// The program's plain context switches: one word each, whose value the
// owning code sets.
#include "startup/context_switches.h"

#include "engine/rendering/context_switch.h"
#include "engine/rendering/context_switches.h"

namespace Korvane {
namespace {

using Zizuz::PRendering::PContextSwitch;

PContextSwitch* plainSwitches(std::uint32_t* count) {
    static PContextSwitch switches[] = {
        {"MSAA_DEPTH", 1, false},
        {"IGNORE_SHADOW", 1, false},
        {"CS_PARTICLE_DITHER_ENABLE", 1, false},
        {"CS_PARTICLE_RIM_FADE", 1, false},
        {"CS_PARTICLE_UV_SCREEN", 1, false},
        {"SP_SPRITE", 1, false},
        {"SHOW_LIGHT_VOL", 1, false},
        {"USE_MRT", 1, false},
        {"USER_CLIP_PLANE", 1, false},
        {"VELOCITY_ENABLED", 1, true},
        {"ZIZUZ_ENHANCED", 1, true},
        {"MIP_DEBUGGING", 1, false},
        {"SPLATMAP_DEBUGGING", 1, false},
        {"TEXTURING_ENABLED", 1, true},
        {"DEFERRED_INVERT", 1, true},
        {"DEFERRED_MULTISAMPLE", 1, true},
        {"DEFERRED_SHADOWS", 1, true},
        {"DEFERRED_VR", 1, true},
        {"DEBUG_TEMPORAL", 1, true},
        {"SHOW_CLIPPED", 1, true},
        {"SHOW_DISOCCLUDED", 1, true},
        {"USE_CLIPPING", 1, true},
        {"USE_SHARPENING", 1, true},
        {"USE_VARIANCE_CLIPPING", 1, true},
        {"USE_YCOCG", 1, true},
    };
    *count = sizeof(switches) / sizeof(switches[0]);
    return switches;
}

}  // namespace

void registerContextSwitches() {
    Zizuz::PRendering::registerEngineContextSwitches();
    std::uint32_t count = 0;
    plainSwitches(&count);
}

std::uint32_t getPlainContextSwitchCount() {
    std::uint32_t count = 0;
    plainSwitches(&count);
    return count;
}

}  // namespace Korvane
