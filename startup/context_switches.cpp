// The program's plain context switches: one word each, whose value the
// owning code sets; the game's own switches have classes of their own.
#include "startup/context_switches.h"

#include "engine/rendering/context_switch.h"
#include "engine/rendering/context_switches.h"
#include "game/objects/game_context_switches.h"

namespace Korvane {
namespace {

using Zizuz::PRendering::PContextSwitch;

PContextSwitch* plainSwitches(std::uint32_t* count) {
    static PContextSwitch switches[] = {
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
    // The game's nine are listed by their global instances already.
    for (std::uint32_t n = 0; n < kGameContextSwitchCount; ++n) {
        (void)getGameContextSwitch(n);
    }
    std::uint32_t count = 0;
    plainSwitches(&count);
}

std::uint32_t getPlainContextSwitchCount() {
    std::uint32_t count = 0;
    plainSwitches(&count);
    return count;
}

}  // namespace Korvane
