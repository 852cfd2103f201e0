// The GPU-data step of a cluster load: the index and vertex data and the
// texture images read through the renderer's staging block into the
// Direct3D resources of the cluster's blocks and textures, then the device
// objects of its samplers, pass states and shader programs; all under the
// device-context lock.
#include "engine/geometry/cluster_gpu_data_d3d11.h"

#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/staging_buffer.h"
#include "engine/rendering/texture_format.h"
#include "engine/serialization/stream.h"

namespace Zizuz {
namespace PGeometry {
namespace {

using PSerialization::PClusterGPUDataSizes;
using PSerialization::PStreamReader;

using PRendering::PStagingBufferPurpose;

// Calls visit(object) for every live object of T or a class derived from it,
// in iteration order; the first non-zero result ends the walk.
template <class T, class Visit>
PResult forEachObject(PCluster& cluster, Visit visit) {
    PClusterObjectIterator iterator;
    for (PCluster::beginObjectsOfType(iterator, &cluster, T::getStaticClassDescriptor()); !iterator.atEnd();
         iterator.advance()) {
        PResult result = visit(*static_cast<T*>(static_cast<PBase*>(iterator.object())));
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// The block's range must lie inside the data read for it: offsets and sizes
// come from the file.
template <class Block>
PResult createBlock(Block& block, std::uint32_t& offset, const std::uint8_t* data, std::uint32_t dataSize,
                    const char* kind) {
    if (std::uint64_t{offset} + block.m_dataSize > dataSize) {
        logPrintf(1, "%s data block of %u bytes at %u lies outside the cluster's %u bytes of %s data\n", kind,
                  block.m_dataSize, offset, dataSize, kind);
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    // A block the device refuses stays unbound; the rest of the cluster loads.
    if (block.bind(data) != ZE_RESULT_NO_ERROR) {
        logPrintf(1, "The device refused a %s data block of %u bytes; it stays unbound\n", kind, block.m_dataSize);
    }
    offset = 0;
    return ZE_RESULT_NO_ERROR;
}

PResult readSection(PStreamReader& stream, std::uint32_t size, PStagingBufferPurpose purpose, std::uint8_t*& data) {
    data = static_cast<std::uint8_t*>(PRendering::getLoadScratchBuffer(size, purpose));
    if (data == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    return readExact(stream, data, size);
}

PResult loadIndexData(const PClusterGPUDataSizes& sizes, PStreamReader& stream, PCluster& cluster) {
    std::uint8_t* data = nullptr;
    PResult result = readSection(stream, sizes.m_indexDataSize, PStagingBufferPurpose::Index, data);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    result = forEachObject<PGeometry::PIndexDataBlockD3D11>(cluster, [&](PGeometry::PIndexDataBlockD3D11& block) {
        return createBlock(block, block.m_offsetInIndexBuffer, data, sizes.m_indexDataSize, "index");
    });
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return forEachObject<PGeometry::PMeshSegmentD3D11>(cluster, [&](PGeometry::PMeshSegmentD3D11& segment) {
        return createBlock(segment.m_indexData, segment.m_indexData.m_offsetInIndexBuffer, data, sizes.m_indexDataSize,
                           "index");
    });
}

PResult loadVertexData(const PClusterGPUDataSizes& sizes, PStreamReader& stream, PCluster& cluster) {
    std::uint8_t* data = nullptr;
    PResult result = readSection(stream, sizes.m_vertexDataSize, PStagingBufferPurpose::Vertex, data);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return forEachObject<PGeometry::PDataBlockD3D11>(cluster, [&](PGeometry::PDataBlockD3D11& block) {
        return createBlock(block, block.m_offsetInVertexBuffer, data, sizes.m_vertexDataSize, "vertex");
    });
}

// Reads one texture image of imageSize bytes into the staging block and
// hands it to the texture. The kinds drawn as they load also get their
// resources; those must have a known format.
template <class Texture>
PResult loadTextureImage(Texture& texture, std::uint64_t imageSize, std::uint8_t* staging, std::uint32_t stagingSize,
                         PStreamReader& stream, bool createResources) {
    if (imageSize > stagingSize) {
        logPrintf(1, "Texture image of %llu bytes is larger than the cluster's largest image of %u bytes\n",
                  static_cast<unsigned long long>(imageSize), stagingSize);
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    PResult result = readExact(stream, staging, imageSize);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // A format whose name did not resolve loads as null and reads as "UNKNOWN".
    if (texture.m_format == nullptr || texture.m_format == PRendering::getUnknownTextureFormat()) {
        logPrintf(1, "Texture of %llu bytes has the UNKNOWN format\n", static_cast<unsigned long long>(imageSize));
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    // A render target's texture is drawn into, not filled: its image is read
    // past, and the device texture starts empty (a depth-stencil texture
    // takes no initial data).
    bool target = (texture.m_textureFlags & PRendering::PTextureCommonBase::kFlagRenderTarget) != 0;
    result = texture.create(target ? nullptr : staging, true, false, false);
    if (result != ZE_RESULT_NO_ERROR || !createResources) {
        return result;
    }
    if constexpr (requires { texture.createResources(); }) {
        if (!texture.isCreated()) {
            return texture.createResources();
        }
    }
    return ZE_RESULT_NO_ERROR;
}

PResult loadTextures(const PClusterGPUDataSizes& sizes, PStreamReader& stream, PCluster& cluster) {
    using namespace PRendering;
    const std::uint32_t size = sizes.m_maxTextureImageSize;
    auto* staging = static_cast<std::uint8_t*>(getLoadScratchBuffer(size, PStagingBufferPurpose::Texture));
    if (staging == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PResult result = forEachObject<PTexture2D>(cluster, [&](PTexture2D& texture) {
        std::uint64_t bytes = getTextureImageSize(texture.m_format, texture.m_width, texture.m_height, 1, texture.m_mipmapCount);
        return loadTextureImage(texture, bytes, staging, size, stream, true);
    });
    if (result == ZE_RESULT_NO_ERROR) {
        result = forEachObject<PTexture3D>(cluster, [&](PTexture3D& texture) {
            std::uint64_t bytes = getTextureImageSize(texture.m_format, texture.m_width, texture.m_height,
                                                      texture.m_depth, texture.m_mipmapCount);
            return loadTextureImage(texture, bytes, staging, size, stream, true);
        });
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = forEachObject<PTextureCubeMap>(cluster, [&](PTextureCubeMap& texture) {
            std::uint64_t bytes =
                6 * getTextureImageSize(texture.m_format, texture.m_size, texture.m_size, 1, texture.m_mipmapCount);
            return loadTextureImage(texture, bytes, staging, size, stream, true);
        });
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = forEachObject<PTexture2DArray>(cluster, [&](PTexture2DArray& texture) {
            std::uint64_t bytes = std::uint64_t{texture.m_slices} *
                                  getTextureImageSize(texture.m_format, texture.m_width, texture.m_height, 1,
                                                      texture.m_mipmapCount);
            return loadTextureImage(texture, bytes, staging, size, stream, false);
        });
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = forEachObject<PTextureCubeMapArray>(cluster, [&](PTextureCubeMapArray& texture) {
            std::uint64_t bytes = 6 * std::uint64_t{texture.m_slices} *
                                  getTextureImageSize(texture.m_format, texture.m_size, texture.m_size, 1,
                                                      texture.m_mipmapCount);
            return loadTextureImage(texture, bytes, staging, size, stream, false);
        });
    }
    return result;
}

PResult createDeviceObjects(PCluster& cluster) {
    using namespace PRendering;
    PResult result = forEachObject<PSamplerState>(cluster, [](PSamplerState& sampler) {
        return sampler.isCreated() ? ZE_RESULT_NO_ERROR : sampler.createResource();
    });
    // Pass states live inside their passes.
    if (result == ZE_RESULT_NO_ERROR) {
        result = forEachObject<PShaderPassD3D11>(cluster, [](PShaderPassD3D11& pass) { return pass.m_state.createStateObjects(); });
    }
    auto programs = [&](auto* kind) {
        using Program = std::remove_pointer_t<decltype(kind)>;
        if (result == ZE_RESULT_NO_ERROR) {
            result = forEachObject<Program>(cluster, [](Program& program) { return program.createResources(); });
        }
    };
    programs(static_cast<PShaderVertexProgramD3D11*>(nullptr));
    programs(static_cast<PShaderFragmentProgramD3D11*>(nullptr));
    programs(static_cast<PShaderGeometryProgramD3D11*>(nullptr));
    programs(static_cast<PShaderComputeProgramD3D11*>(nullptr));
    programs(static_cast<PShaderHullProgramD3D11*>(nullptr));
    programs(static_cast<PShaderDomainProgramD3D11*>(nullptr));
    return result;
}

// A failed load leaves its objects unconstructed for the cluster, whose
// teardown runs no destructors: what this step made on the device goes here.
void releaseDeviceObjects(PCluster& cluster) {
    using namespace PRendering;
    auto release = [&](auto* kind) {
        using Object = std::remove_pointer_t<decltype(kind)>;
        forEachObject<Object>(cluster, [](Object& object) {
            object.releaseResources();
            return ZE_RESULT_NO_ERROR;
        });
    };
    release(static_cast<PTexture2D*>(nullptr));
    release(static_cast<PTexture3D*>(nullptr));
    release(static_cast<PTextureCubeMap*>(nullptr));
    release(static_cast<PTexture2DArray*>(nullptr));
    release(static_cast<PTextureCubeMapArray*>(nullptr));
    // The vertex stage's own release also takes its input layout.
    release(static_cast<PShaderVertexProgramD3D11*>(nullptr));
    release(static_cast<PShaderProgramD3D11*>(nullptr));
    forEachObject<PSamplerState>(cluster, [](PSamplerState& sampler) { return sampler.releaseResource(); });
    forEachObject<PShaderPassD3D11>(cluster, [](PShaderPassD3D11& pass) {
        pass.m_state.releaseStateObjects();
        return ZE_RESULT_NO_ERROR;
    });
    forEachObject<PGeometry::PIndexDataBlockD3D11>(cluster, [](PGeometry::PIndexDataBlockD3D11& block) {
        block.unbind();
        return ZE_RESULT_NO_ERROR;
    });
    forEachObject<PGeometry::PMeshSegmentD3D11>(cluster, [](PGeometry::PMeshSegmentD3D11& segment) {
        segment.m_indexData.unbind();
        return ZE_RESULT_NO_ERROR;
    });
    forEachObject<PGeometry::PDataBlockD3D11>(cluster, [](PGeometry::PDataBlockD3D11& block) {
        block.unbind();
        return ZE_RESULT_NO_ERROR;
    });
}

}  // namespace

PResult loadClusterGPUDataD3D11(const PClusterGPUDataSizes& sizes, PStreamReader& stream, PCluster& cluster) {
    if (sizes.m_indexDataSize == 0 && sizes.m_vertexDataSize == 0 && sizes.m_maxTextureImageSize == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    // The render thread stays off the device context for the whole step.
    PDeviceContextLockGuard lock;
    if (!PRendering::getRenderInterfaceLocked().hasDevice()) {
        logPrintf(1, "The cluster's GPU data cannot be loaded without a Direct3D 11 device\n");
        return ZE_RESULT_UNSUPPORTED;
    }
    PResult result = ZE_RESULT_NO_ERROR;
    if (sizes.m_indexDataSize != 0) {
        result = loadIndexData(sizes, stream, cluster);
    }
    if (result == ZE_RESULT_NO_ERROR && sizes.m_vertexDataSize != 0) {
        result = loadVertexData(sizes, stream, cluster);
    }
    if (result == ZE_RESULT_NO_ERROR && sizes.m_maxTextureImageSize != 0) {
        result = loadTextures(sizes, stream, cluster);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = createDeviceObjects(cluster);
    }
    if (result != ZE_RESULT_NO_ERROR) {
        releaseDeviceObjects(cluster);
    }
    return result;
}

void installClusterGPUDataLoader() {
    PSerialization::setClusterGPUDataLoader(loadClusterGPUDataD3D11);
}

}  // namespace PGeometry
}  // namespace Zizuz
