// The unit vectors of the scripts' Vector and Matrix values, by the plain
// formulas: no zero-length check, so a zero vector gives NaN components as the
// formulas do. Engine code that wants a guarded form uses Math::normalize.
#pragma once

#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PScripting {

// (x / l, y / l), l the length.
inline Math::Vector2 scriptNormalized(const Math::Vector2& v) {
    const float len = Math::length(v);
    return Math::Vector2(v.getX() / len, v.getY() / len);
}
// Every component multiplied by 1 / length.
inline Math::Vector3 scriptNormalized(const Math::Vector3& v) {
    return v * (1.0f / Math::length(v));
}
inline Math::Vector4 scriptNormalized(const Math::Vector4& v) {
    return v * (1.0f / Math::length(v));
}

}  // namespace PScripting
}  // namespace Zizuz
