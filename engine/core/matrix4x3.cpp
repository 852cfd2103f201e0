// Packing and unpacking of the 4x3 transform.
#include "engine/core/matrix4x3.h"

namespace Zizuz {

// Column 0 is scattered over the last element of each group: a c0 of (1, 2, 3) lands in elements
// 3, 7 and 11. The PMatrix4 overload and the column getters rely on the same order, so change them
// together.
void PMatrix4x3::pack(const Math::Matrix4& matrix) {
    const Math::Vector4& c0 = matrix.getCol(0);
    const Math::Vector4& c1 = matrix.getCol(1);
    const Math::Vector4& c2 = matrix.getCol(2);
    const Math::Vector4& c3 = matrix.getCol(3);
    const float packed[12] = {c1.getX(), c1.getY(), c1.getZ(), c0.getX(), c2.getX(), c2.getY(),
                              c2.getZ(), c0.getY(), c3.getX(), c3.getY(), c3.getZ(), c0.getZ()};
    for (int index = 0; index < 12; ++index) {
        m_elements[index] = packed[index];
    }
}

Math::Matrix4 PMatrix4x3::toMatrix4() const {
    // The w values are constants, so a matrix with another bottom row does not survive pack and
    // back.
    return Math::Matrix4(Math::Vector4(getColumn0(), 0.0f), Math::Vector4(getColumn1(), 0.0f),
                         Math::Vector4(getColumn2(), 0.0f), Math::Vector4(getTranslation(), 1.0f));
}

PMatrix4x3& PMatrix4x3::setTranslation(const Math::Vector3& translation) {
    m_elements[8] = translation.getX();
    m_elements[9] = translation.getY();
    m_elements[10] = translation.getZ();
    return *this;
}

}  // namespace Zizuz
