// Wrapper descriptors of the vector-math values and their script conversions.
#include "engine/core/vector_math_reflection.h"

#include <cstring>
#include <type_traits>

#include "engine/core/caller.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/script_hooks.h"
#include "engine/core/wrapper_registration.h"

namespace Zizuz {
namespace PScriptLayout {
namespace {

// Converts the vector-math values to and from the floats that scripts hold, and builds one wrapper
// descriptor per value type. The PScriptLayout functions fix the layout, and PValueConversions
// wraps them for a type T as the four callbacks of a conversion table. Each descriptor getter
// calls valueClass, whose static registration receives that table and a function that describes
// the members. Conversions towards scripts fill all 4 or 16 floats, whatever the value itself
// holds.
void writeVector(float* out, float x, float y, float z, float w) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

}  // namespace

void toScriptVector(const Math::Vector2& value, float* out) {
    writeVector(out, value.getX(), value.getY(), 0.0f, 0.0f);
}

void toScriptVector(const Math::Vector3& value, float* out) {
    writeVector(out, value.getX(), value.getY(), value.getZ(), 0.0f);
}

// The fourth word is 1 where a Vector3 gets 0: in homogeneous coordinates a translation then moves
// points and leaves directions alone.
void toScriptVector(const Math::Point3& value, float* out) {
    writeVector(out, value.getX(), value.getY(), value.getZ(), 1.0f);
}

void toScriptVector(const Math::Vector4& value, float* out) {
    writeVector(out, value.getX(), value.getY(), value.getZ(), value.getW());
}

void toScriptVector(const Math::Quat& value, float* out) {
    writeVector(out, value.getX(), value.getY(), value.getZ(), value.getW());
}

// The columns start at floats 0, 4 and 8, each closed by a 0; the fourth column 0, 0, 0, 1
// completes a 4×4 matrix without translation.
void toScriptMatrix(const Math::Matrix3& value, float* out) {
    for (int column = 0; column < 3; ++column) {
        toScriptVector(value.getCol(column), out + 4 * column);
    }
    writeVector(out + 12, 0.0f, 0.0f, 0.0f, 1.0f);
}

// The copy stays within the 16 floats of out because describeElements asserts that the value takes
// 16 × 4 = 64 bytes.
void toScriptMatrix(const Math::Matrix4& value, float* out) {
    std::memcpy(out, &value, sizeof(value));
}

void toScriptMatrix(const PMatrix4& value, float* out) {
    std::memcpy(out, value.m_elements, sizeof(value.m_elements));
}

void fromScriptVector(const float* in, Math::Vector2& value) {
    value.setX(in[0]).setY(in[1]);
}

void fromScriptVector(const float* in, Math::Vector3& value) {
    value.setX(in[0]).setY(in[1]).setZ(in[2]);
}

// The fourth float is dropped without a division: 2, 4, 6, 2 gives the point (2, 4, 6).
void fromScriptVector(const float* in, Math::Point3& value) {
    value.setX(in[0]).setY(in[1]).setZ(in[2]);
}

void fromScriptVector(const float* in, Math::Vector4& value) {
    value.setX(in[0]).setY(in[1]).setZ(in[2]).setW(in[3]);
}

void fromScriptVector(const float* in, Math::Quat& value) {
    value.setX(in[0]).setY(in[1]).setZ(in[2]).setW(in[3]);
}

void fromScriptMatrix(const float* in, Math::Matrix3& value) {
    for (int column = 0; column < 3; ++column) {
        // The setters write through the reference that getCol yields, straight into value. Floats
        // 12 to 15, the script's fourth column, are ignored.
        fromScriptVector(in + 4 * column, value.getCol(column));
    }
}

void fromScriptMatrix(const float* in, Math::Matrix4& value) {
    std::memcpy(static_cast<void*>(&value), in, sizeof(value));
}

void fromScriptMatrix(const float* in, PMatrix4& value) {
    std::memcpy(value.m_elements, in, sizeof(value.m_elements));
}

}  // namespace PScriptLayout

namespace {

template <class T>
constexpr bool kIsMatrix =
    std::is_same_v<T, Math::Matrix3> || std::is_same_v<T, Math::Matrix4> || std::is_same_v<T, PMatrix4>;

// What a script value that is no Vector or Matrix reads as.
constexpr float kZero[16] = {};

// The four conversions; they run only with the script bridge installed.
template <class T>
struct PValueConversions {
    // The result can be null, which getValue replaces with zeros and getPointer passes on as it
    // is.
    static float* pop(lua_State* context) {
        const PScriptHooks* hooks = getScriptHooks();
        return kIsMatrix<T> ? hooks->popMatrix(context) : hooks->popVector(context);
    }
    // The 16 zeros are enough for either kind. A Quat or Matrix4 read from null data ends up all
    // zeros, not an identity.
    static void getValue(lua_State* context, void* destination) {
        const float* data = pop(context);
        if (data == nullptr) {
            data = kZero;
        }
        if constexpr (kIsMatrix<T>) {
            PScriptLayout::fromScriptMatrix(data, *static_cast<T*>(destination));
        } else {
            PScriptLayout::fromScriptVector(data, *static_cast<T*>(destination));
        }
    }
    static void putValue(lua_State* context, const void* source) {
        const PScriptHooks* hooks = getScriptHooks();
        if constexpr (kIsMatrix<T>) {
            PScriptLayout::toScriptMatrix(*static_cast<const T*>(source), hooks->newMatrix(context));
        } else {
            PScriptLayout::toScriptVector(*static_cast<const T*>(source), hooks->newVector(context));
        }
    }
    // The script value's own data: a setter called on a script Vector changes it in place.
    static void getPointer(lua_State* context, void** pointer) { *pointer = pop(context); }
    // A non-null pointer crosses as a copy in a new script value, so what the script changes there
    // does not reach the source.
    static void putPointer(lua_State* context, void* const* pointer) {
        if (*pointer == nullptr) {
            getScriptHooks()->pushObject(context, nullptr, nullptr);
            return;
        }
        putValue(context, *pointer);
    }

    static constexpr PWrapperScriptConversions kTable = {&getValue, &putValue, &getPointer, &putPointer};
};

template <class T, std::uint32_t ElementCount>
void describeElements(PClassDescriptor* descriptor) {
    // ElementCount counts stored floats, padding included: Vector3 passes 4 for 16 bytes, Matrix3
    // passes 3 × 4 = 12 for 48.
    static_assert(ElementCount * sizeof(float) == sizeof(T), "the elements cover the whole value");
    // Being static, the member is built once per instantiation and belongs to the descriptor of
    // that first call.
    static PClassDataMemberArrayFixedSize elements(descriptor, PTypeOf<float>::get(), "m_elements", 0, 0,
                                                   ElementCount);
}

// Discarded branches are not instantiated, which lets types without setZ or setW share this
// template. Vector2 gets X and Y, Vector3 and Point3 also Z, Vector4 and Quat all four.
template <class T>
void describeSetters(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "setX", &T::setX);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setY", &T::setY);
    if constexpr (!std::is_same_v<T, Math::Vector2>) {
        ZIZUZ_SCRIPT_METHOD(descriptor, "setZ", &T::setZ);
    }
    if constexpr (std::is_same_v<T, Math::Vector4> || std::is_same_v<T, Math::Quat>) {
        ZIZUZ_SCRIPT_METHOD(descriptor, "setW", &T::setW);
    }
}

template <class T, std::uint32_t ElementCount>
void describeVector(PClassDescriptor* descriptor) {
    describeElements<T, ElementCount>(descriptor);
    describeSetters<T>(descriptor);
}

// The descriptor of T, completed and registered once.
template <class T, std::uint32_t ElementCount, bool HasSetters>
PClassDescriptor* valueClass(const char* name) {
    // The choice is made at compile time, so the setter template is not instantiated for the
    // matrices.
    PInternal::PDescribeClass describe = nullptr;
    if constexpr (HasSetters) {
        describe = &describeVector<T, ElementCount>;
    } else {
        describe = &describeElements<T, ElementCount>;
    }
    // Constructed once per instantiation, even when first calls race; later calls ignore name and
    // only ask for the completed descriptor.
    static PStaticWrapperRegistration<T> registration(name, describe, &PValueConversions<T>::kTable);
    return registration.completed();
}

}  // namespace

PClassDescriptor* getVector2ClassDescriptor() {
    return valueClass<Math::Vector2, 2, true>("Vector2");
}

PClassDescriptor* getVector3ClassDescriptor() {
    return valueClass<Math::Vector3, 4, true>("Vector3");
}

PClassDescriptor* getVector4ClassDescriptor() {
    return valueClass<Math::Vector4, 4, true>("Vector4");
}

PClassDescriptor* getPoint3ClassDescriptor() {
    return valueClass<Math::Point3, 4, true>("Point3");
}

PClassDescriptor* getQuatClassDescriptor() {
    return valueClass<Math::Quat, 4, true>("Quat");
}

PClassDescriptor* getMatrix3ClassDescriptor() {
    return valueClass<Math::Matrix3, 12, false>("Matrix3");
}

PClassDescriptor* getMatrix4ClassDescriptor() {
    return valueClass<Math::Matrix4, 16, false>("Matrix4");
}

PClassDescriptor* getPMatrix4ClassDescriptor() {
    return valueClass<PMatrix4, 16, false>("PMatrix4");
}

}  // namespace Zizuz
