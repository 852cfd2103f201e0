// The terrain module's per-frame entry, which the application's world
// update calls once a frame: the page request queue's step.
#pragma once

#include "engine/core/result.h"

namespace Zizuz {
namespace PRendering {
class PRendererBase;
}
namespace PTerrain {

// 21 while the module has not started its queue; else the loaded pages are
// committed and 0.
PResult submitTerrainPages(PRendering::PRendererBase& renderer);
bool isTerrainSystemInitialized();

}  // namespace PTerrain
}  // namespace Zizuz
