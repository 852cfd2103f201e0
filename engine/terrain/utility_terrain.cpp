// The terrain module.
#include "engine/terrain/utility_terrain.h"

#include "engine/core/object_model.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_palette.h"

namespace Zizuz {
namespace PTerrain {

PResult PUtilityTerrain::initialize() {
    PClassDescriptor* classes[] = {
        PTerrainMapBase::getStaticClassDescriptor(),   PHeightmapBase::getStaticClassDescriptor(),
        PHeightmapChunked::getStaticClassDescriptor(), PSplatmapBase::getStaticClassDescriptor(),
        PSplatmapChunked::getStaticClassDescriptor(),  PTerrainPalette::getStaticClassDescriptor(),
        PTerrainDynamicMesh::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    return ZE_RESULT_NO_ERROR;
}

PUtilityTerrain& getUtilityTerrain() {
    static PUtilityTerrain module;
    return module;
}

}  // namespace PTerrain
}  // namespace Zizuz
