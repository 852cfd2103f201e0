#include "game/camera_effects/kx3_camera_mngr.h"

#include <cstring>

KX3CameraMngr::KX3CameraMngr() { m_param.init(); }

KX3CameraMngr::~KX3CameraMngr() { releaseMapData(); }

void KX3CameraMngr::reset(std::int32_t) {
    m_flags = 0;
    m_param.distance = 10.0f;
    m_distanceFactor = 1.0f;
    m_speedFactor = 1.0f;
    ++m_resets;
}

void KX3CameraMngr::takeSnapshot() {
    std::memcpy(m_snapshot, m_param.eye, sizeof m_param.eye);
    std::memcpy(m_snapshot + 3, m_param.target, sizeof m_param.target);
}

void KX3CameraMngr::setTargetPosition(const float point[3]) { std::memcpy(m_param.target, point, sizeof m_param.target); }

bool KX3CameraMngr::addMapCamera(MapCamera* camera) {
    if (camera == nullptr) {
        return false;
    }
    if (m_mapCameras.pushBack(camera) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete camera;
        return false;
    }
    return true;
}

void KX3CameraMngr::releaseMapData() {
    for (MapCamera* camera : m_mapCameras) {
        delete camera;
    }
    m_mapCameras.reset();
}
