// The terrain module.
#include "engine/terrain/utility_terrain.h"

#include "engine/core/object_model.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/terrain/composite_texture_cache.h"
#include "engine/terrain/pr_texture.h"
#include "engine/terrain/pr_texture_request_queue.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/terrain_palette.h"

namespace Zizuz {
namespace PTerrain {

// Brings the terrain module up and down. Start-up registers the class descriptors, fetches three
// switches so that they exist, creates two render pass types and last starts the page request
// queue, whose result becomes the module's result. Shut-down only stops that queue.
void registerTerrainClasses() {
    PClassDescriptor* classes[] = {
        PHeightmapBase::getStaticClassDescriptor(),     PHeightmapChunked::getStaticClassDescriptor(),
        PInternal::PPRTexture::getStaticClassDescriptor(), PInternal::PPRTexture2D::getStaticClassDescriptor(),
        PSplatmapBase::getStaticClassDescriptor(),      PSplatmapChunked::getStaticClassDescriptor(),
        PTerrainDynamicMesh::getStaticClassDescriptor(), PTerrainDynamicMeshInstance::getStaticClassDescriptor(),
        PTerrainMapBase::getStaticClassDescriptor(),    PTerrainPalette::getStaticClassDescriptor(),
        PCompositeTextureCacheBase::getStaticClassDescriptor(), PCompositeTextureCacheD3D11::getStaticClassDescriptor(),
        PCompositeTextureCache::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    // The terrain's switches join the renderer's list with their defaults.
    (void)PInternal::getTexturingEnabledSwitch();
    (void)PInternal::getMipDebuggingSwitch();
    (void)PInternal::getSplatmapDebuggingSwitch();
}

PResult PUtilityTerrain::initialize() {
    // The classes come first, so that they are ready before the queue's streaming thread runs.
    registerTerrainClasses();
    // The compute passes of the page flush and the composite pages.
    PRendering::findOrCreateSceneRenderPassType("FlushIntermediateTexture");
    PRendering::findOrCreateSceneRenderPassType("TerrainCompositeTextureCache");
    // A failed start is passed up as it is; the classes and pass types made above are not undone
    // here.
    return PInternal::getPRTextureRequestQueue().start();
}

PResult PUtilityTerrain::terminate() {
    return PInternal::getPRTextureRequestQueue().stop();
}

PUtilityTerrain& getUtilityTerrain() {
    // A function-local static is built on the first call, so the module can be reached during
    // static construction in whatever order that runs.
    static PUtilityTerrain module;
    return module;
}

}  // namespace PTerrain
}  // namespace Zizuz
