// Terrain meshes as far as their heightmap: a grid of 16-bit height samples,
// read by grid point.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace PTerrain {

// width x length samples, row by row along x.
class PTerrainHeightmap : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_width = 0;
    std::uint32_t m_length = 0;
    PArray<std::uint16_t> m_samples;
};

class PTerrainDynamicMesh : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PTerrainHeightmap m_heightmap;
};

// The sample at grid point (x, z); 0 outside the grid or when the samples do
// not cover it.
std::uint16_t getTerrainHeightSample(const PTerrainHeightmap& heightmap, std::int32_t x, std::int32_t z);

}  // namespace PTerrain
}  // namespace Zizuz
