// Time of day, fog and camera presets: the time-of-day objects follow the
// active colour set, the fog eases to its targets, the camera takes the
// map's preset.
#include <cstring>

#include "game/field/field_map.h"

void FieldMap::refreshTimeOfDayObjects() { noteStep("refreshTimeOfDayObjects"); }

void FieldMap::setFogTargets(float nearRange, float farRange, const float heightFog[4], std::uint32_t colour) {
    noteStep("setFogTargets");
    m_fogTargets.nearRange = nearRange;
    m_fogTargets.farRange = farRange;
    m_fogTargets.inverseRange = farRange != nearRange ? 1.0f / (farRange - nearRange) : 0.0f;
    std::memcpy(m_fogTargets.heightFog, heightFog, sizeof m_fogTargets.heightFog);
    m_fogTargets.colour = colour;
}

// The map description's default camera becomes the follow and the live
// parameters, with its clip distances; the next frame snaps to it.
void FieldMap::resetCamera() {
    noteStep("resetCamera");
    const CameraParam& preset = m_environment.defaultCamera;
    cameraMngr.getFollowParam().copy(preset);
    cameraMngr.getParam().copy(preset);
    cameraMngr.setNearClip(preset.nearClip);
    cameraMngr.setFarClip(preset.farClip);
    cameraMngr.reset();
    cameraMngr.requestSnap();
}
