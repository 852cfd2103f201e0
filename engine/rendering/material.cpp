// Material parameter writes, material creation from a variant, and the
// reflection of materials, material data and material switches.
#include "engine/rendering/material.h"

#include <cstring>
#include <new>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/fixed_up_descriptor.h"
#include "engine/rendering/parameter_buffer.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Writes named parameters into a material's buffer, creates buffers and materials inside a
// cluster, and checks materials after a load. The typed setters all pass through
// setParameterBytes, which asks the effect variant for the definition of the name;
// setMaterialParameter then copies the bytes to the offset that definition gives. createMaterial
// makes the buffer first and the material over it, both with the same variant, and fixupLoaded
// refuses loaded pairs whose variants differ. Reflection has no arguments to give a material, so
// the function here constructs one over the default variant and default buffer, and returns false
// when either is missing.
bool constructMaterialOverDefaults(void* objectStart) {
    auto* variant = static_cast<PEffectVariant*>(
        PClassDescriptor::getDefaultInstance(PEffectVariant::getStaticClassDescriptor()));
    // The pointer is taken as a PBase and cast down one class at a time, so the compiler can
    // adjust the address if a base does not sit at the start of the object. A single cast from an
    // untyped pointer would skip that.
    auto* buffer = static_cast<PParameterBuffer*>(static_cast<PParameterBufferBase*>(static_cast<PBase*>(
        PClassDescriptor::getDefaultInstance(PParameterBuffer::getStaticClassDescriptor()))));
    if (variant == nullptr || buffer == nullptr) {
        return false;
    }
    ::new (objectStart) PMaterial(variant, buffer);
    return true;
}

}  // namespace

// Copies the smaller of slot size and value size, as raw bytes with no conversion: an integer
// written to a float slot keeps its bit pattern. A 4-byte value in a 16-byte slot changes the
// first 4 bytes, and a 16-byte value in a 12-byte slot loses its last 4. An unknown name arrives
// here as a null definition.
PResult setMaterialParameter(PParameterBuffer* buffer, const PShaderParameterDefinition* definition, const void* value,
                             std::uint32_t available) {
    if (value == nullptr || buffer == nullptr || definition == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    std::uint32_t offset = definition->m_bufferLoc.m_offset;
    std::uint32_t size = definition->m_bufferLoc.size();
    // The whole slot must be valid, not just the part about to be written, so a short value does
    // not get into a slot that is refused.
    if (!buffer->isSlotValid(offset, size)) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    // The rest of a slot wider than the value keeps its bytes.
    std::memcpy(buffer->bytes() + offset, value, size < available ? size : available);
    return ZE_RESULT_NO_ERROR;
}

// The result is dropped, so an unknown or null name, a missing buffer or a refused slot leaves
// everything unchanged without a message.
void PMaterial::setParameterBytes(const char* name, const void* value, std::uint32_t available) {
    if (m_effectVariant == nullptr || value == nullptr) {
        return;
    }
    setMaterialParameter(m_parameterBuffer, m_effectVariant->findParameter(name), value, available);
}

// The parameter is a local copy, so its address is good for the length of the call, which is all
// the copy needs.
void PMaterial::setParameterFloat(const char* name, float value) {
    setParameterBytes(name, &value, sizeof(value));
}

void PMaterial::setParameterInt32(const char* name, std::int32_t value) {
    setParameterBytes(name, &value, sizeof(value));
}

void PMaterial::setParameterUInt32(const char* name, std::uint32_t value) {
    setParameterBytes(name, &value, sizeof(value));
}

// For a reference sizeof gives the size of the type referred to, including any padding it has; the
// slot size then cuts off what does not fit.
void PMaterial::setParameterPoint3(const char* name, const Math::Point3& value) {
    setParameterBytes(name, &value, sizeof(value));
}

void PMaterial::setParameterVector3(const char* name, const Math::Vector3& value) {
    setParameterBytes(name, &value, sizeof(value));
}

void PMaterial::setParameterVector4(const char* name, const Math::Vector4& value) {
    setParameterBytes(name, &value, sizeof(value));
}

// The matrix is copied in its memory order, with no transpose.
void PMaterial::setParameterMatrix4(const char* name, const Math::Matrix4& value) {
    setParameterBytes(name, &value, sizeof(value));
}

// A mismatch does not end the loop, so every mismatched material in the list is logged before the
// error goes back. A material without a buffer passes, and so does a pair in which either side has
// no variant.
PResult PMaterial::fixupLoaded(PInstanceList* list) {
    PResult result = ZE_RESULT_NO_ERROR;
    for (std::uint32_t index = 0; index < list->m_count; ++index) {
        void* basePointer = list->getInstance(index);
        if (basePointer == nullptr) {
            continue;
        }
        auto* material = static_cast<PMaterial*>(static_cast<PBase*>(basePointer));
        const PParameterBuffer* buffer = material->m_parameterBuffer;
        if (buffer != nullptr && buffer->m_effectVariant != nullptr && material->m_effectVariant != nullptr &&
            buffer->m_effectVariant != material->m_effectVariant) {
            logPrintf(1, "Material's parameter buffer belongs to another effect variant; the material is refused\n");
            result = ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
    }
    return result;
}

PParameterBuffer* PEffectVariant::createParameterBuffer(PCluster* cluster) {
    if (cluster == nullptr) {
        return nullptr;
    }
    std::uint32_t size = m_tweakableParameterBufferSize;
    // The object itself already covers the fixed part, so only the rest is asked for: a size of
    // kFixedPartSize + 48 gives 48 extra bytes. The comparison also keeps the unsigned subtraction
    // from wrapping for smaller sizes.
    std::uint32_t extra = size > PParameterBuffer::kFixedPartSize ? size - PParameterBuffer::kFixedPartSize : 0;
    PClassDescriptor* descriptor = PParameterBuffer::getStaticClassDescriptor();
    PInstanceList* list = cluster->allocateInstances(1, descriptor, extra);
    if (list == nullptr) {
        return nullptr;
    }
    // The list gives raw room for one object, which is constructed in place; the value area behind
    // the fixed part is cleared separately below.
    auto* buffer = ::new (descriptor->objectStart(list->m_firstInstance)) PParameterBuffer();
    // A size below the fixed part leaves no value area to clear.
    if (size > PParameterBuffer::kFixedPartSize) {
        std::memset(buffer->bytes() + PParameterBuffer::kFixedPartSize, 0, size - PParameterBuffer::kFixedPartSize);
    }
    buffer->m_parameterBufferSize = size;
    buffer->m_effectVariant = this;
    // Binding comes last, when the size, the variant and the cleared values are in place; clearing
    // afterwards would wipe anything it had put into the value area.
    buffer->bindDefinitions(this);
    return buffer;
}

PMaterial* PEffectVariant::createMaterial(PCluster* cluster) {
    PParameterBuffer* buffer = createParameterBuffer(cluster);
    // A null cluster also ends here, because createParameterBuffer returns null for it, so the
    // calls on the cluster below need no check of their own.
    if (buffer == nullptr) {
        return nullptr;
    }
    PClassDescriptor* descriptor = PMaterial::getStaticClassDescriptor();
    PInstanceList* list = cluster->allocateInstances(1, descriptor, 0);
    if (list == nullptr) {
        // Without this the buffer would stay in the cluster with no material using it.
        cluster->deleteObject(static_cast<PBase*>(static_cast<PParameterBufferBase*>(buffer)));
        return nullptr;
    }
    return ::new (descriptor->objectStart(list->m_firstInstance)) PMaterial(this, buffer);
}

PMaterialData::~PMaterialData() {
    PString::release(m_materialSwitches.m_buffer);
    PString::release(m_contextSwitches.m_buffer);
}

// The material pointer is shared, while the two strings are assigned into this object's own
// buffers. The self-check keeps PString::assign from getting the same buffer as source and target.
PMaterialData& PMaterialData::operator=(const PMaterialData& other) {
    if (this != &other) {
        m_material = other.m_material;
        PString::assign(m_materialSwitches.m_buffer, other.m_materialSwitches.c_str());
        PString::assign(m_contextSwitches.m_buffer, other.m_contextSwitches.c_str());
    }
    return *this;
}

PMaterialSwitch::~PMaterialSwitch() {
    PString::release(m_name.m_buffer);
    PString::release(m_value.m_buffer);
}

// Switches are held by value in arrays and their destructor releases both strings, so a copy needs
// buffers of its own; sharing them would release the same buffer twice.
PMaterialSwitch::PMaterialSwitch(const PMaterialSwitch& other) {
    PString::assign(m_name.m_buffer, other.m_name.c_str());
    PString::assign(m_value.m_buffer, other.m_value.c_str());
}

PMaterialSwitch& PMaterialSwitch::operator=(const PMaterialSwitch& other) {
    if (this != &other) {
        PString::assign(m_name.m_buffer, other.m_name.c_str());
        PString::assign(m_value.m_buffer, other.m_value.c_str());
    }
    return *this;
}

// Materials own nothing: the cluster frees variant and buffer.
ZIZUZ_DEFINE_CLASS(PMaterial, PClassDescriptorWithoutDefaultConstructorFixedUp, Zizuz::PBase, "PMaterial",
                   &constructMaterialOverDefaults)
void PMaterial::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMaterial, m_effectVariant, 0);
    ZIZUZ_DATA_MEMBER(PMaterial, m_parameterBuffer, 0);
    ZIZUZ_DATA_MEMBER(PMaterial, m_remapFrom, 0);
    ZIZUZ_DATA_MEMBER(PMaterial, m_remapTo, 0);
    // Scripts reach the buffer through these typed setters; setParameterBytes, with its raw
    // pointer and size, is not registered.
    ZIZUZ_SCRIPT_METHOD(descriptor, "setParameterFloat", &PMaterial::setParameterFloat);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setParameterInt32", &PMaterial::setParameterInt32);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setParameterUInt32", &PMaterial::setParameterUInt32);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setParameterPoint3", &PMaterial::setParameterPoint3);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setParameterVector3", &PMaterial::setParameterVector3);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setParameterVector4", &PMaterial::setParameterVector4);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setParameterMatrix4", &PMaterial::setParameterMatrix4);
}

ZIZUZ_DEFINE_CLASS(PMaterialData, PClassDescriptorConcrete, Zizuz::PBase, "PMaterialData")
void PMaterialData::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMaterialData, m_material, 0);
    ZIZUZ_DATA_MEMBER(PMaterialData, m_materialSwitches, 0);
    ZIZUZ_DATA_MEMBER(PMaterialData, m_contextSwitches, 0);
}

ZIZUZ_DEFINE_CLASS(PMaterialSwitch, PClassDescriptorConcrete, Zizuz::PBase, "PMaterialSwitch")
void PMaterialSwitch::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMaterialSwitch, m_name, 0);
    ZIZUZ_DATA_MEMBER(PMaterialSwitch, m_value, 0);
}

}  // namespace PRendering
}  // namespace Zizuz
