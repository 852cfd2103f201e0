// Pending-use counters of the resource classes. Classes that do not exist
// yet in this engine (parameter buffers, constant buffers, dynamic meshes)
// join the table when they are built.
#include "engine/rendering/renderer/fifo_reference_counter.h"

#include "engine/core/class_descriptor.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/index_data_block.h"

namespace Zizuz {
namespace PRendering {
namespace {

using PCounterGetter = std::int32_t* (*)(void* object);

// Serves the classes that keep several buffered copies. The counter is that of the copy
// m_currentBuffer names at the moment of the call, so a second lookup after the current copy has
// changed gives another counter; keep the pointer to lower the one that was raised.
template <class Resource>
std::int32_t* currentCopyCounter(void* object) {
    // A cast from void* adjusts nothing, so the address has to be exactly where the Resource
    // begins.
    Resource* resource = static_cast<Resource*>(object);
    auto* copy = resource->m_buffers.at(resource->m_currentBuffer);
    // An empty slot gives null, which a caller cannot tell from a class without a counter.
    return copy != nullptr ? &copy->m_useCount : nullptr;
}

std::int32_t* indirectArgsCounter(void* object) {
    return &static_cast<PIndirectArgsBuffer*>(object)->m_useCount;
}

struct PCounterClass {
    PClassDescriptor* (*m_descriptor)();
    PCounterGetter m_getter;
};

// In the order the classes are tried.
constexpr PCounterClass kClasses[] = {
    {&PGeometry::PDataBlock::getStaticClassDescriptor, &currentCopyCounter<PGeometry::PDataBlock>},
    {&PGeometry::PIndexDataBlock::getStaticClassDescriptor, &currentCopyCounter<PGeometry::PIndexDataBlock>},
    {&PTexture2D::getStaticClassDescriptor, &currentCopyCounter<PTexture2D>},
    {&PTexture3D::getStaticClassDescriptor, &currentCopyCounter<PTexture3D>},
    {&PTextureCubeMap::getStaticClassDescriptor, &currentCopyCounter<PTextureCubeMap>},
    {&PTexture2DArray::getStaticClassDescriptor, &currentCopyCounter<PTexture2DArray>},
    {&PTextureCubeMapArray::getStaticClassDescriptor, &currentCopyCounter<PTextureCubeMapArray>},
    {&PStructuredBuffer::getStaticClassDescriptor, &currentCopyCounter<PStructuredBuffer>},
    {&PIndirectArgsBuffer::getStaticClassDescriptor, &indirectArgsCounter},
};

}  // namespace

// The outer loop climbs from the object's own class, the inner one tries the table, so the nearest
// base wins whatever its row. A class derived from PTexture2D matches nothing in the first round
// and the PTexture2D row in the second.
std::int32_t* findFifoReferenceCounter(void* object, PClassDescriptor* classDescriptor) {
    if (object == nullptr || classDescriptor == nullptr) {
        return nullptr;
    }
    for (PClassDescriptor* descriptor = classDescriptor; descriptor != nullptr; descriptor = descriptor->m_parent) {
        for (const PCounterClass& entry : kClasses) {
            if (entry.m_descriptor() == descriptor) {
                // The start is asked of the class passed in, not of the base that matched, because
                // object was described by that class.
                return entry.m_getter(classDescriptor->objectStart(object));
            }
        }
    }
    return nullptr;
}

}  // namespace PRendering
}  // namespace Zizuz
