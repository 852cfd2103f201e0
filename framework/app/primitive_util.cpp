// Primitive meshes: their creation for a vertex layout, their instances and
// the per-frame refill.
#include "framework/app/primitive_util.h"

#include <cstring>
#include <new>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/index_data_block.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/app/dynamic_primitive_mesh.h"
#include "framework/app/primitive_renderer.h"

using Zizuz::PGeometry::PMesh;
using Zizuz::PRendering::PMeshInstance;

namespace {

// An object of the class placed in the cluster (its constructor run by
// make), or on the heap; null when refused.
template <class T, class Make>
T* placeObject(Zizuz::PCluster* cluster, Make make) {
    if (cluster == nullptr) {
        // A null place tells make to use plain new, so one lambda serves both the heap and the
        // cluster.
        return make(nullptr);
    }
    Zizuz::PClassDescriptor* descriptor = T::getStaticClassDescriptor();
    Zizuz::PInstanceList* list = cluster->allocateInstances(1, descriptor, 0);
    if (list == nullptr) {
        return nullptr;
    }
    // The list gives only the room; the object exists once make has run its constructor at the
    // address objectStart finds for the first instance.
    return make(descriptor->objectStart(list->m_firstInstance));
}

// Undoes placeObject and must get the same cluster: without one the object is deleted from the
// heap, otherwise the cluster deletes it by its base pointer. A null object is accepted, so
// failure paths can call this without a test.
template <class T>
void releaseObject(Zizuz::PCluster* cluster, T* object) {
    if (object == nullptr) {
        return;
    }
    if (cluster == nullptr) {
        delete object;
        return;
    }
    (void)cluster->deleteObject(T::getStaticClassDescriptor()->basePointerOf(object));
}

// The stream element of an attribute on the static path: positions and
// normals take a fourth float.
std::uint32_t staticElementSize(const FPrimitiveAttribute& attribute) {
    // 100 positions of 12 bytes take 1600 bytes, while an 8-byte attribute keeps its size.
    // writeStaticStream decides by the same 12-byte test; if the two differed, its writes would no
    // longer match the element size of the block.
    return attribute.size == 12 ? 16 : attribute.size;
}

// Describes the index block and one vertex block per attribute, without writing any vertices or
// indices. False at the first refusal, with the earlier blocks already set up; CreateMesh then
// releases the whole mesh.
bool setUpStaticSegment(Zizuz::PGeometry::PMeshSegment& segment, std::uint32_t layoutFlags, std::uint32_t vertexCount,
                        std::uint32_t indexCount, std::uint32_t bufferKind) {
    if (indexCount != 0) {
        Zizuz::PGeometry::PIndexDataBlockD3D11& indices = segment.m_indexData;
        // A bound block is reported but still altered.
        if (indices.isBound()) {
            Zizuz::logPrintf(1, "Altering buffer count of PIndexDataBlock whilst bound.  Rebind needed.\n");
        }
        indices.m_memoryType = static_cast<std::uint8_t>(bufferKind);
        indices.m_type = Zizuz::PGeometry::PIndexDataBlockBase::kIndex16;
        indices.m_elementCount = indexCount;
        indices.m_minimumIndex = 0;
        // The test for a non-zero count above keeps this subtraction from wrapping. Six indices
        // give a maximum of 5 and a size of 12 bytes.
        indices.m_maximumIndex = indexCount - 1;
        indices.m_dataSize = indexCount * 2;
    }
    FPrimitiveAttribute attributes[kPrimitiveMaxStreams];
    // Block n belongs to attribute n of this list. refillStatic builds the list again from the
    // flags and relies on the same order.
    const std::uint32_t count = primitiveLayoutAttributes(layoutFlags, attributes);
    if (segment.m_vertexData.resize(count) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t stream = 0; stream < count; ++stream) {
        Zizuz::PGeometry::PDataBlockD3D11& block = segment.m_vertexData[stream];
        if (block.isBound()) {
            Zizuz::logPrintf(1, "Altering buffer count of PDataBlock whilst bound.  Rebind needed.\n");
        }
        const std::uint32_t size = staticElementSize(attributes[stream]);
        if (block.initialize(size, vertexCount, 1, nullptr) != Zizuz::ZE_RESULT_NO_ERROR) {
            return false;
        }
        // Each attribute has a block to itself, so its single element starts at offset 0 instead
        // of at its offset in the caller's vertex.
        block.m_streams[0].m_offset = 0;
        block.m_streams[0].m_renderDataType = attributes[stream].semantic;
        block.m_streams[0].m_type = static_cast<std::uint8_t>(size == 16 ? 3 : 1);
        block.m_streams[0].m_streamSet = attributes[stream].semanticIndex;
        block.m_memoryType = static_cast<std::uint8_t>(bufferKind);
        block.m_dataSize = size * vertexCount;
    }
    return true;
}

// Takes one attribute out of interleaved vertices: the source steps by the whole vertex, the
// output by the stored element, so the stream comes out packed.
void writeStaticStream(std::uint8_t* out, const std::uint8_t* vertices, std::uint32_t stride,
                       const FPrimitiveAttribute& attribute, std::uint32_t count) {
    const std::uint8_t* source = vertices + attribute.offset;
    if (attribute.size != 12) {
        for (std::uint32_t vertex = 0; vertex < count; ++vertex, source += stride, out += attribute.size) {
            std::memcpy(out, source, attribute.size);
        }
        return;
    }
    // A position (1, 2, 3) is stored as (1, 2, 3, 1), so a matrix's translation moves it; any
    // other 12-byte attribute gets 0 and is only rotated or scaled.
    const float w = attribute.bit == kPrimitivePosition ? 1.0f : 0.0f;
    for (std::uint32_t vertex = 0; vertex < count; ++vertex, source += stride, out += 16) {
        std::memcpy(out, source, 12);
        std::memcpy(out + 12, &w, 4);
    }
}

// For each block the next copy is mapped, filled, unmapped and only then made current. A failure
// returns at once: the streams before it already show the new data, the rest keep their old copy.
// The caller holds the primitive mutex.
Zizuz::PResult refillStatic(PMesh& mesh, std::uint32_t layoutFlags, const std::uint8_t* vertices,
                            std::uint32_t vertexCount, const std::uint16_t* indices, std::uint32_t indexCount) {
    if (mesh.m_meshSegments.count() == 0) {
        return Zizuz::ZE_RESULT_INVALID_ARGUMENT;
    }
    Zizuz::PGeometry::PMeshSegment& segment = mesh.m_meshSegments[0];
    FPrimitiveAttribute attributes[kPrimitiveMaxStreams];
    const std::uint32_t count = primitiveLayoutAttributes(layoutFlags, attributes);
    // Only the number of streams is compared, so the flags must be the ones the mesh was created
    // with.
    if (count != segment.m_vertexData.count()) {
        return Zizuz::ZE_RESULT_INVALID_ARGUMENT;
    }
    const std::uint32_t stride = primitiveLayoutStride(layoutFlags);
    for (std::uint32_t stream = 0; stream < count; ++stream) {
        Zizuz::PGeometry::PDataBlockD3D11& block = segment.m_vertexData[stream];
        // Vertices beyond the capacity are dropped: 150 for a block of 100 write 100. With fewer,
        // the tail of the copy is not written.
        const std::uint32_t vertices32 = vertexCount < block.m_elementCount ? vertexCount : block.m_elementCount;
        Zizuz::PGeometry::PMappedRegion region;
        if (Zizuz::PResult result = block.mapNextBuffer(region); result != Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
        // This must be the number of the copy just mapped, since unmap takes it. With three copies
        // and number 2 current, (2 + 1) % 3 gives 0.
        const std::uint32_t copy = (block.m_currentBuffer + 1) % block.m_buffers.count();
        writeStaticStream(static_cast<std::uint8_t*>(region.m_data), vertices, stride, attributes[stream], vertices32);
        if (Zizuz::PResult result = block.unmap(copy); result != Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
        // Moved on last, so a copy becomes current only once it is filled and unmapped.
        block.m_currentBuffer = copy;
    }
    Zizuz::PGeometry::PIndexDataBlockD3D11& block = segment.m_indexData;
    // Indices are optional: with a null pointer or a zero count only the vertices change. A block
    // of another index type is passed over without an error, because the u16 source is copied byte
    // for byte.
    if (indices != nullptr && indexCount != 0 && block.m_type == Zizuz::PGeometry::PIndexDataBlockBase::kIndex16) {
        const std::uint32_t count16 = indexCount < block.m_elementCount ? indexCount : block.m_elementCount;
        Zizuz::PGeometry::PMappedRegion region;
        if (Zizuz::PResult result = block.mapNextBuffer(region); result != Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
        const std::uint32_t copy = (block.m_currentBuffer + 1) % block.m_buffers.count();
        std::memcpy(region.m_data, indices, std::size_t{count16} * 2);
        if (Zizuz::PResult result = block.unmap(copy); result != Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
        block.m_currentBuffer = copy;
    }
    return Zizuz::ZE_RESULT_NO_ERROR;
}

}  // namespace

namespace FPrimitiveUtil {

// dynamicOut selects the storage as well as receiving the result, and bufferKind counts on the
// static path only. Each step records its outcome in made, so a single exit reports and cleans up.
PMesh* CreateMesh(Zizuz::PCluster* cluster, std::uint32_t layoutFlags, std::uint32_t vertexCount,
                  std::uint32_t indexCount, std::uint32_t primitiveType, std::uint32_t bufferKind,
                  FDynamicMesh** dynamicOut) {
    // Cleared before anything can fail, so the caller never finds an old pointer there.
    if (dynamicOut != nullptr) {
        *dynamicOut = nullptr;
    }
    PMesh* mesh = placeObject<PMesh>(cluster, [](void* place) { return place != nullptr ? ::new (place) PMesh : new PMesh; });
    // The order matters: the mesh is tested before it is used, and unknown layout bits are refused
    // before a segment is made.
    bool made = mesh != nullptr && (layoutFlags & ~kPrimitiveDefinedBits) == 0 &&
                mesh->m_meshSegments.resize(1) == Zizuz::ZE_RESULT_NO_ERROR;
    if (made) {
        mesh->m_meshSegments[0].m_primitiveType = primitiveType;
    }
    if (made && dynamicOut != nullptr) {
        FDynamicMesh* dynamic = placeObject<FDynamicMesh>(
            cluster, [](void* place) { return place != nullptr ? ::new (place) FDynamicMesh : new FDynamicMesh; });
        if (dynamic == nullptr || dynamic->create(layoutFlags, vertexCount, indexCount) != Zizuz::ZE_RESULT_NO_ERROR) {
            // The dynamic mesh is not linked to anything yet, so it is released here; the engine
            // mesh follows at the common exit.
            releaseObject(cluster, dynamic);
            made = false;
        } else {
            // Linked and handed out only after create has succeeded, so *dynamicOut stays null on
            // every failure.
            dynamic->m_mesh = mesh;
            *dynamicOut = dynamic;
        }
    } else if (made) {
        made = setUpStaticSegment(mesh->m_meshSegments[0], layoutFlags, vertexCount, indexCount, bufferKind);
    }
    if (!made) {
        Zizuz::logPrintf(1, "FPrimitiveUtil::CreateMesh is Failed!!! \n");
        releaseObject(cluster, mesh);
        return nullptr;
    }
    return mesh;
}

}  // namespace FPrimitiveUtil

// The link set here decides the later refill: updateDynamicPrimitive takes the dynamic path when
// m_dynamicMeshInstance is set and the static one when it is null.
PMeshInstance* createPrimitiveInstance(Zizuz::PCluster* cluster, PMesh* mesh, FDynamicMesh* dynamicMesh) {
    if (mesh == nullptr) {
        return nullptr;
    }
    PMeshInstance* instance = placeObject<PMeshInstance>(cluster, [mesh](void* place) {
        return place != nullptr ? ::new (place) PMeshInstance(mesh) : new PMeshInstance(mesh);
    });
    // One return for two outcomes: null when the placement failed, or a finished instance of a
    // static mesh.
    if (instance == nullptr || dynamicMesh == nullptr) {
        return instance;
    }
    instance->m_dynamicMeshInstance = dynamicMesh->createInstance(cluster, nullptr);
    if (instance->m_dynamicMeshInstance == nullptr) {
        // Without its link the instance would later be refilled as a static mesh, so it is
        // released instead of returned.
        releaseObject(cluster, instance);
        return nullptr;
    }
    return instance;
}

// Both output pointers are required and are written even on failure. When only the instance fails,
// *meshOut still holds the mesh, which stays the caller's to release.
bool createPrimitiveBuffers(Zizuz::PCluster* cluster, PMesh** meshOut, PMeshInstance** instanceOut,
                            std::uint32_t layoutFlags, std::uint32_t vertexCount, const void* vertices,
                            std::uint32_t indexCount, const std::uint16_t* indices, std::uint32_t primitiveType,
                            std::uint32_t bufferKind, bool dynamic) {
    FDynamicMesh* dynamicMesh = nullptr;
    PMesh* mesh = FPrimitiveUtil::CreateMesh(cluster, layoutFlags, vertexCount, indexCount, primitiveType, bufferKind,
                                             dynamic ? &dynamicMesh : nullptr);
    // A failed CreateMesh needs no test of its own, since a null mesh gives a null instance.
    PMeshInstance* instance = createPrimitiveInstance(cluster, mesh, dynamicMesh);
    *meshOut = mesh;
    *instanceOut = instance;
    if (instance != nullptr && vertices != nullptr) {
        (void)updateDynamicPrimitive(instance, layoutFlags, vertices, vertexCount, indices, indexCount);
    }
    // The outcome of the initial fill is not included: true says that the objects exist, not that
    // the vertices were written.
    return mesh != nullptr && instance != nullptr;
}

Zizuz::PResult updateDynamicPrimitive(PMeshInstance* instance, std::uint32_t layoutFlags, const void* vertices,
                                      std::uint32_t vertexCount, const std::uint16_t* indices,
                                      std::uint32_t indexCount) {
    if (instance == nullptr || vertices == nullptr) {
        return Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // Held until return, so the writes and the change of current copy happen under one lock.
    FPrimitiveMutexLock lock;
    if (instance->m_dynamicMeshInstance != nullptr) {
        // The cast is unchecked: the linked instance must come from an FDynamicMesh, as
        // createPrimitiveInstance arranges.
        auto* mesh = static_cast<FDynamicMesh*>(instance->m_dynamicMeshInstance->m_dynamicMesh);
        if (mesh == nullptr || mesh->m_layoutFlags != layoutFlags) {
            return Zizuz::ZE_RESULT_INVALID_ARGUMENT;
        }
        mesh->refill(vertices, vertexCount, indices, indexCount);
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    if (instance->m_mesh == nullptr) {
        return Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    return refillStatic(*instance->m_mesh, layoutFlags, static_cast<const std::uint8_t*>(vertices), vertexCount,
                        indices, indexCount);
}
