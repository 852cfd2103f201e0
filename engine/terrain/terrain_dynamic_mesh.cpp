// Terrain heightmaps.
#include "engine/terrain/terrain_dynamic_mesh.h"

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PTerrain {

ZIZUZ_DEFINE_CLASS(PTerrainHeightmap, PClassDescriptorConcrete, PBase, "PTerrainHeightmap")
void PTerrainHeightmap::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTerrainHeightmap, m_width, 0);
    ZIZUZ_DATA_MEMBER(PTerrainHeightmap, m_length, 0);
    ZIZUZ_DATA_MEMBER(PTerrainHeightmap, m_samples, 0);
}

ZIZUZ_DEFINE_CLASS(PTerrainDynamicMesh, PClassDescriptorConcrete, PBase, "PTerrainDynamicMesh")
void PTerrainDynamicMesh::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMesh, m_heightmap, 0);
}

std::uint16_t getTerrainHeightSample(const PTerrainHeightmap& heightmap, std::int32_t x, std::int32_t z) {
    if (x < 0 || z < 0 || static_cast<std::uint32_t>(x) >= heightmap.m_width ||
        static_cast<std::uint32_t>(z) >= heightmap.m_length) {
        return 0;
    }
    const std::uint64_t index = std::uint64_t{static_cast<std::uint32_t>(z)} * heightmap.m_width +
                                static_cast<std::uint32_t>(x);
    return index < heightmap.m_samples.count() ? heightmap.m_samples[static_cast<std::uint32_t>(index)] : 0;
}

}  // namespace PTerrain
}  // namespace Zizuz
