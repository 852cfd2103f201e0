// The terrain's hand-over of finished texture pages to the renderer, which
// the application's world update calls once a frame.
#pragma once

#include "engine/core/result.h"

namespace Zizuz {
namespace PRendering {
class PRenderer;
}
namespace PTerrain {

// 21 while the terrain system is not initialised.
PResult submitTerrainPages(PRendering::PRenderer& renderer);
bool isTerrainSystemInitialized();
// The terrain system's start and stop mark it; pages come with the paging thread.
void setTerrainSystemInitialized(bool initialized);

}  // namespace PTerrain
}  // namespace Zizuz
