// The GPU-data sizes of a cluster load and the hand-over to the platform's step.
#include "engine/serialization/cluster_gpu_data.h"

#include <atomic>

#include "engine/core/log.h"

namespace Zizuz {
namespace PSerialization {
namespace {

// Keeps the GPU-data sizes of a cluster and passes them on to a loader function installed at run
// time. setGPUDataSizes fills the record from header values, and loadGPUData calls the pointer
// last stored through setClusterGPUDataLoader. A loader therefore has to be installed before a
// cluster with a non-zero size is loaded.
std::atomic<PClusterGPUDataLoader>& loaderSlot() {
    static std::atomic<PClusterGPUDataLoader> slot{nullptr};
    return slot;
}

}  // namespace

PResult setGPUDataSizes(PClusterGPUDataSizes& sizes, std::uint32_t indexBufferSize, std::uint32_t vertexBufferSize,
                        std::uint32_t maxTextureBufferSize) {
    if (indexBufferSize == 0 && vertexBufferSize == 0 && maxTextureBufferSize == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    sizes.m_indexDataSize = indexBufferSize;
    sizes.m_vertexDataSize = vertexBufferSize;
    // A zero leaves the earlier value: 64, 128, 0 over a record with texture size 256 gives 64,
    // 128, 256.
    if (maxTextureBufferSize != 0) {
        sizes.m_maxTextureImageSize = maxTextureBufferSize;
    }
    return ZE_RESULT_NO_ERROR;
}

void setClusterGPUDataLoader(PClusterGPUDataLoader loader) {
    loaderSlot().store(loader);
}

PResult loadGPUData(const PClusterGPUDataSizes& sizes, PStreamReader& stream, PCluster& cluster) {
    if (sizes.m_indexDataSize == 0 && sizes.m_vertexDataSize == 0 && sizes.m_maxTextureImageSize == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    // Read once into a local, so the null test and the call use the same pointer.
    PClusterGPUDataLoader loader = loaderSlot().load();
    if (loader == nullptr) {
        logPrintf(1, "The cluster's GPU data cannot be loaded without a Direct3D 11 device\n");
        return ZE_RESULT_UNSUPPORTED;
    }
    return loader(sizes, stream, cluster);
}

}  // namespace PSerialization
}  // namespace Zizuz
