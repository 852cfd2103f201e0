// The terrain module.
#include "engine/terrain/utility_terrain.h"

#include "engine/core/object_model.h"
#include "engine/terrain/pr_texture.h"
#include "engine/terrain/pr_texture_request_queue.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_palette.h"

namespace Zizuz {
namespace PTerrain {

void registerTerrainClasses() {
    PClassDescriptor* classes[] = {
        PTerrainMapBase::getStaticClassDescriptor(),        PHeightmapBase::getStaticClassDescriptor(),
        PHeightmapChunked::getStaticClassDescriptor(),      PSplatmapBase::getStaticClassDescriptor(),
        PSplatmapChunked::getStaticClassDescriptor(),       PTerrainPalette::getStaticClassDescriptor(),
        PTerrainDynamicMesh::getStaticClassDescriptor(),    PInternal::PPRTexture::getStaticClassDescriptor(),
        PInternal::PPRTexture2D::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
}

PResult PUtilityTerrain::initialize() {
    registerTerrainClasses();
    return PInternal::getPRTextureRequestQueue().start();
}

PResult PUtilityTerrain::terminate() {
    return PInternal::getPRTextureRequestQueue().stop();
}

PUtilityTerrain& getUtilityTerrain() {
    static PUtilityTerrain module;
    return module;
}

}  // namespace PTerrain
}  // namespace Zizuz
