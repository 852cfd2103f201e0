// What the live-object fixtures share: objects made in a cluster and
// parameter definitions filled in one call.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/engine_string.h"
#include "engine/rendering/shader_definitions.h"

namespace ZizuzTools {

// The object that starts a cluster instance's base pointer.
template <class T>
T* objectAt(Zizuz::PClassDescriptor* descriptor, void* basePointer) {
    return static_cast<T*>(descriptor->objectStart(basePointer));
}

// One default-constructed object of T in the cluster, or null.
template <class T>
T* make(Zizuz::PCluster& cluster) {
    Zizuz::PClassDescriptor* descriptor = T::getStaticClassDescriptor();
    void* basePointer = cluster.create(1, descriptor, 0);
    return basePointer != nullptr ? objectAt<T>(descriptor, basePointer) : nullptr;
}

// Programs have no default constructor: their slot is built in place.
template <class T>
T* makeProgram(Zizuz::PCluster& cluster) {
    Zizuz::PClassDescriptor* descriptor = T::getStaticClassDescriptor();
    void* slot = cluster.allocateObject(descriptor, 1);
    if (slot == nullptr) {
        return nullptr;
    }
    static const Zizuz::PString kUnused;
    return ::new (static_cast<void*>(objectAt<T>(descriptor, slot))) T(kUnused);
}

// A definition of its slot and name; false when the name cannot be stored.
inline bool defineParameter(Zizuz::PRendering::PShaderParameterDefinition& definition, const char* name,
                            std::uint8_t parameterType, std::uint8_t dataType, std::uint16_t offset, std::uint16_t size,
                            std::uint16_t elements = 0) {
    definition = {};
    definition.m_parameterType = parameterType;
    definition.m_dataType = dataType;
    definition.m_bufferLoc.m_offset = offset;
    definition.m_bufferLoc.m_size = size;
    definition.m_arrayElementCount = elements;
    return Zizuz::PString::assign(definition.m_string.m_buffer, name) == Zizuz::ZE_RESULT_NO_ERROR;
}

}  // namespace ZizuzTools
