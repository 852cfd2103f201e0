// The nineteen key data types and their semantic descriptor.
#include "engine/animation/key_data_type.h"

#include "engine/core/log.h"

namespace Zizuz {
namespace PAnimation {
namespace {

// Held inside a function so that it exists as soon as a key type is constructed, even one that is
// a static object of another source file.
std::uint32_t& keyTypeCounter() {
    static std::uint32_t counter = 0;
    return counter;
}

PAnimationKeyDataType** keyTypeTable() {
    static PAnimationKeyDataType* table[kMaxKeyDataTypes] = {};
    return table;
}

// The members are constructed in list order and each takes the next index, so the position in the
// list decides the index. Inserting or moving an entry shifts the index of those after it.
struct PBuiltInKeyTypes {
    PAnimationKeyDataType m_values[kKeyDataTypeCount] = {
        {"Rotation", 4},
        {"Translation", 3},
        {"Scale", 3},
        {"ShaderParameterF4", 4},
        {"ShaderParameterF3", 3},
        {"ShaderParameterF2", 2},
        {"ShaderParameterF1", 1},
        {"LightColor", 4},
        {"LightIntensity", 1},
        {"LightFalloffAndPenumbra", 2},
        {"CameraFov", 1},
        {"CameraZNear", 1},
        {"CameraZFar", 1},
        {"CameraOrthographicSize", 1},
        {"MorphTargetWeight", 1},
        {"UserAttributeBool", 1},
        {"UserAttributeInt", 1},
        {"UserAttributeFloat", 1},
        {"UserAttributeVector", 1},
    };
};

// Built on first use. The lookups below call this first, so that the table is filled before they
// read it.
PBuiltInKeyTypes& builtIns() {
    static PBuiltInKeyTypes values;
    return values;
}

// Script access to key data types is not offered; the four operations say so.
class PKeyDataTypeDescriptor : public PNamedSemanticDescriptorForType<PAnimationKeyDataType> {
public:
    using PNamedSemanticDescriptorForType::PNamedSemanticDescriptorForType;

    // The four overrides only log; none of them writes to its output or touches the script state.
    void getValueFromScriptContext(lua_State*, void*) override {
        logPrintf(3, "Type::getValueFromScriptContext: Not implemented for '%s' type", "PAnimationKeyDataType");
    }
    void putValueToScriptContext(lua_State*, const void*) override {
        logPrintf(3, "Type::putValueToScriptContext: Not implemented for '%s' type", "PAnimationKeyDataType");
    }
    void getPointerFromScriptContext(lua_State*, void**) override {
        logPrintf(3, "Type::getPointerFromScriptContext: Not implemented for '%s' type", "PAnimationKeyDataType");
    }
    void putPointerToScriptContext(lua_State*, void* const*) override {
        logPrintf(3, "Type::putPointerToScriptContext: Not implemented for '%s' type", "PAnimationKeyDataType");
    }
};

}  // namespace

// The table stores the object's address, so a key type must stay where it was constructed. Beyond
// kMaxKeyDataTypes an object still gets an index and is counted, but has no slot.
PAnimationKeyDataType::PAnimationKeyDataType(const char* name, std::uint32_t width)
    : PNamedSemantic(name), m_width(width), m_index(keyTypeCounter()) {
    if (m_index < kMaxKeyDataTypes) {
        keyTypeTable()[m_index] = this;
    }
    ++keyTypeCounter();
}

PAnimationKeyDataType::~PAnimationKeyDataType() {
    // Clears the slot only if it still holds this object, as an index can be given out again.
    if (m_index < kMaxKeyDataTypes && keyTypeTable()[m_index] == this) {
        keyTypeTable()[m_index] = nullptr;
    }
    // Only the highest index is given back. Destroying in reverse order, as an array does, lowers
    // the counter step by step; an object destroyed earlier leaves a null slot that getKeyDataType
    // can return.
    if (m_index + 1 == keyTypeCounter()) {
        --keyTypeCounter();
    }
}

PAnimationKeyDataType* getKeyDataType(std::uint32_t index) {
    builtIns();
    return index < kMaxKeyDataTypes ? keyTypeTable()[index] : nullptr;
}

std::uint32_t getKeyDataTypeCount() {
    builtIns();
    std::uint32_t count = keyTypeCounter();
    // The counter may exceed the table, so the result is capped to the indexes that have a slot.
    return count < kMaxKeyDataTypes ? count : kMaxKeyDataTypes;
}

// Stops at the first value that fails and returns its result; the values before it stay
// registered.
PResult registerKeyDataTypes() {
    for (PAnimationKeyDataType& value : builtIns().m_values) {
        PResult result = PAnimationKeyDataType::registerValue(&value);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

void unregisterKeyDataTypes() {
    for (PAnimationKeyDataType& value : builtIns().m_values) {
        PAnimationKeyDataType::unregisterValue(&value);
    }
}

PResult enumerateKeyDataTypes(PArray<PAnimationKeyDataType*>& values) {
    return PNamedSemanticDescriptorOf<PAnimationKeyDataType>::listValues(values);
}

PNamedSemanticDescriptor* getKeyDataTypeDescriptor() {
    // Constructing the values before the descriptor also means that they are destroyed after it.
    builtIns();
    static PKeyDataTypeDescriptor descriptor("PAnimationKeyDataType");
    return &descriptor;
}

}  // namespace PAnimation
}  // namespace Zizuz
