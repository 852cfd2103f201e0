// GPU data of a cluster: the sizes the header gives and the step that reads the
// data. The step itself belongs to the graphics platform, which installs it.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
class PCluster;
namespace PSerialization {

class PStreamReader;

struct PClusterGPUDataSizes {
    std::uint32_t m_indexDataSize = 0;
    std::uint32_t m_vertexDataSize = 0;
    std::uint32_t m_maxTextureImageSize = 0;
};

// The platform identifier every cluster header carries (file bytes 31 31 58 44).
constexpr std::uint32_t getPlatformID() { return 0x44583131; }

// Sets the sizes from the converted header: nothing when all three stored sizes are 0;
// otherwise index and vertex sizes, and the texture size when it is not 0.
PResult setGPUDataSizes(PClusterGPUDataSizes& sizes, std::uint32_t indexBufferSize, std::uint32_t vertexBufferSize,
                        std::uint32_t maxTextureBufferSize);

using PClusterGPUDataLoader = PResult (*)(const PClusterGPUDataSizes& sizes, PStreamReader& stream,
                                          PCluster& cluster);
// Installs the platform's step (null removes it).
void setClusterGPUDataLoader(PClusterGPUDataLoader loader);

// Reads the GPU data sections and creates the cluster's GPU resources: 0 at
// once when all sizes are 0; 23 when no platform step is installed.
PResult loadGPUData(const PClusterGPUDataSizes& sizes, PStreamReader& stream, PCluster& cluster);

}  // namespace PSerialization
}  // namespace Zizuz
