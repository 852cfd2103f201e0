// The GPU-data step of a cluster load while this program has no Direct3D 11
// device: clusters without GPU data load, the others are refused.
#include "engine/serialization/cluster_gpu_data.h"

#include "engine/core/log.h"

namespace Zizuz {
namespace PSerialization {

PResult setGPUDataSizes(PClusterGPUDataSizes& sizes, std::uint32_t indexBufferSize, std::uint32_t vertexBufferSize,
                        std::uint32_t maxTextureBufferSize) {
    if (indexBufferSize == 0 && vertexBufferSize == 0 && maxTextureBufferSize == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    sizes.m_indexDataSize = indexBufferSize;
    sizes.m_vertexDataSize = vertexBufferSize;
    if (maxTextureBufferSize != 0) {
        sizes.m_maxTextureImageSize = maxTextureBufferSize;
    }
    return ZE_RESULT_NO_ERROR;
}

PResult loadGPUData(const PClusterGPUDataSizes& sizes, PStreamReader&, PCluster&) {
    if (sizes.m_indexDataSize == 0 && sizes.m_vertexDataSize == 0 && sizes.m_maxTextureImageSize == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    logPrintf(1, "Cluster holds GPU data (%u index, %u vertex bytes) but there is no Direct3D 11 device\n",
              sizes.m_indexDataSize, sizes.m_vertexDataSize);
    return ZE_RESULT_UNSUPPORTED;
}

}  // namespace PSerialization
}  // namespace Zizuz
