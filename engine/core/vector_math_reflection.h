// The vector-math values as reflected classes: one wrapper descriptor per
// value type with its "m_elements" member and setters, and the layout in
// which scripts see them (a Vector of four floats, a Matrix of four columns).
#pragma once

#include "engine/core/type_of.h"
#include "engine/core/vector_math.h"

namespace Zizuz {

// Built, completed and registered in the global namespace on the first call.
PClassDescriptor* getVector2ClassDescriptor();
PClassDescriptor* getVector3ClassDescriptor();
PClassDescriptor* getVector4ClassDescriptor();
PClassDescriptor* getPoint3ClassDescriptor();
PClassDescriptor* getQuatClassDescriptor();
PClassDescriptor* getMatrix3ClassDescriptor();
PClassDescriptor* getMatrix4ClassDescriptor();
PClassDescriptor* getPMatrix4ClassDescriptor();

// Values as script data: out receives 4 floats for a vector, 16 for a matrix.
namespace PScriptLayout {

void toScriptVector(const Math::Vector2& value, float* out);
void toScriptVector(const Math::Vector3& value, float* out);
void toScriptVector(const Math::Point3& value, float* out);
void toScriptVector(const Math::Vector4& value, float* out);
void toScriptVector(const Math::Quat& value, float* out);
void toScriptMatrix(const Math::Matrix3& value, float* out);
void toScriptMatrix(const Math::Matrix4& value, float* out);
void toScriptMatrix(const PMatrix4& value, float* out);

// Only the components a value holds are taken: the unused fourth words of
// Vector3, Point3 and the Matrix3 columns keep what they had.
void fromScriptVector(const float* in, Math::Vector2& value);
void fromScriptVector(const float* in, Math::Vector3& value);
void fromScriptVector(const float* in, Math::Point3& value);
void fromScriptVector(const float* in, Math::Vector4& value);
void fromScriptVector(const float* in, Math::Quat& value);
void fromScriptMatrix(const float* in, Math::Matrix3& value);
void fromScriptMatrix(const float* in, Math::Matrix4& value);
void fromScriptMatrix(const float* in, PMatrix4& value);

}  // namespace PScriptLayout

// Value classes cross to scripts as Vector and Matrix values, not as objects.
#define ZIZUZ_VECTOR_MATH_CLASS(Type, getter)              \
    template <>                                            \
    struct PClassOf<Type, void> {                          \
        static PClassDescriptor* get() { return getter(); } \
        static constexpr bool kScriptValue = true;         \
    };
ZIZUZ_VECTOR_MATH_CLASS(Math::Vector2, getVector2ClassDescriptor)
ZIZUZ_VECTOR_MATH_CLASS(Math::Vector3, getVector3ClassDescriptor)
ZIZUZ_VECTOR_MATH_CLASS(Math::Vector4, getVector4ClassDescriptor)
ZIZUZ_VECTOR_MATH_CLASS(Math::Point3, getPoint3ClassDescriptor)
ZIZUZ_VECTOR_MATH_CLASS(Math::Quat, getQuatClassDescriptor)
ZIZUZ_VECTOR_MATH_CLASS(Math::Matrix3, getMatrix3ClassDescriptor)
ZIZUZ_VECTOR_MATH_CLASS(Math::Matrix4, getMatrix4ClassDescriptor)
ZIZUZ_VECTOR_MATH_CLASS(PMatrix4, getPMatrix4ClassDescriptor)
#undef ZIZUZ_VECTOR_MATH_CLASS

}  // namespace Zizuz
