// The world-matrix controller base.
#include "engine/scene/world_matrix_controller.h"

#include "engine/core/data_member_registration.h"

namespace Zizuz {

// Supplies the base defaults: initialize resets the full matrix alone, while direction and
// position are read from m_transform, so a change made only to m_fullMatrix does not show in them.
PResult PWorldMatrixController::initialize() {
    m_fullMatrix = PMatrix4::identity();
    return ZE_RESULT_NO_ERROR;
}

Math::Vector3 PWorldMatrixController::getDirection() const {
    const Math::Vector3 backward = m_transform.getColumn2();
    // Dividing removes any scale: a column of (0, 0, 2) gives (0, 0, 1).
    return backward / Math::length(backward);
}

Math::Vector3 PWorldMatrixController::getPosition() const {
    return m_transform.getTranslation();
}

ZIZUZ_DEFINE_CLASS(PWorldMatrixController, PClassDescriptorAbstract, PBase, "PWorldMatrixController")
void PWorldMatrixController::describeClass(PClassDescriptor*) {}

}  // namespace Zizuz
