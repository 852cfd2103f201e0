// The joint drivers' lists of the model controller.
#include "framework/animation/dae_controller.h"

void FDaeController::releaseDrivers() {
    m_transformBlends.reset();
    m_controlJoints.reset();
    m_uniqueJoints.reset();
    m_springJoints.reset();
    m_ikChains.reset();
    m_billboards.reset();
    m_uvAnimations.reset();
    m_uvAnimationStates.reset();
}
