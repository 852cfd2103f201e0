// The terrain module's per-frame entry.
#include "engine/terrain/terrain_pages.h"

#include "engine/terrain/pr_texture_request_queue.h"

namespace Zizuz {
namespace PTerrain {

PResult submitTerrainPages(PRendering::PRendererBase& renderer) {
    return PInternal::getPRTextureRequestQueue().step(renderer);
}

bool isTerrainSystemInitialized() {
    return PInternal::getPRTextureRequestQueue().isStarted();
}

}  // namespace PTerrain
}  // namespace Zizuz
