// The world-matrix class, its script methods and the look-at frame.
#include "engine/serialization/world_matrix.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/matrix4x3_reflection.h"
#include "engine/core/vector_math_reflection.h"

namespace Zizuz {

// Builds viewing frames and turns world transforms towards a target. lookAtWorldMatrix takes the
// eye and up axis from its own packed matrix and only the position from the target, leaves early
// for directions that give no frame, and packs what makeLookAtMatrix returns. Since the third
// column is the negated direction, a viewer looks along its own negative z axis.
Math::Matrix4 makeLookAtMatrix(const Math::Vector3& eye, const Math::Vector3& target, const Math::Vector3& up) {
    const Math::Vector3 forward = Math::normalize(target - eye);
    // With the eye at the origin, the target at (0, 0, -5) and up (0, 1, 0), forward is (0, 0,
    // -1), side (1, 0, 0) and trueUp (0, 1, 0): the identity rotation.
    const Math::Vector3 side = Math::normalize(Math::cross(forward, Math::normalize(up)));
    const Math::Vector3 trueUp = Math::normalize(Math::cross(side, forward));
    return Math::Matrix4(Math::Vector4(side, 0.0f), Math::Vector4(trueUp, 0.0f), Math::Vector4(-forward, 0.0f),
                         Math::Vector4(eye, 1.0f));
}

void PWorldMatrix::lookAtWorldMatrix(const PWorldMatrix& target) {
    const Math::Vector3 eye = m_matrix.getTranslation();
    const Math::Vector3 up = m_matrix.getColumn1();
    const Math::Vector3 direction = target.m_matrix.getTranslation() - eye;
    // Normalising a zero vector keeps it zero: such a frame has no axes.
    if (Math::lengthSqr(Math::cross(Math::normalize(direction), Math::normalize(up))) == 0.0f) {
        return;
    }
    m_matrix.pack(makeLookAtMatrix(eye, target.m_matrix.getTranslation(), up));
}

ZIZUZ_DEFINE_CLASS(PWorldMatrix, PClassDescriptorConcrete, PBase, "PWorldMatrix")
void PWorldMatrix::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PWorldMatrix, m_matrix, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getMatrix", &PWorldMatrix::getMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setMatrix", static_cast<void (PWorldMatrix::*)(const PMatrix4&)>(&PWorldMatrix::setMatrix));
    ZIZUZ_SCRIPT_METHOD(descriptor, "setMatrix4x3", &PWorldMatrix::setMatrix4x3);
    ZIZUZ_SCRIPT_METHOD(descriptor, "lookAtWorldMatrix", &PWorldMatrix::lookAtWorldMatrix);
}

}  // namespace Zizuz
