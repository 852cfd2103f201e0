// The map's look around an in-battle scene: the values a scene replaces,
// read and written as one record, and the scene colour.
#include "game/field/field_map.h"

// Returns a copy of ten members, which setSceneViewValues writes back. A value added to the record
// must be handled in both methods, or a scene's change to it would outlast the scene.
FieldMap::SceneViewValues FieldMap::getSceneViewValues() const {
    SceneViewValues values;
    values.timeType = m_environment.timeType;
    values.environment = m_environment.activeColorSet;
    values.nearClip = m_environment.workingNearClip;
    values.farClip = m_environment.workingFarClip;
    values.dofRange = m_environment.workingDofRange;
    values.dofRatio = m_environment.workingDofRatio;
    values.sceneFlag = m_sceneFlag;
    values.sceneByte = m_sceneByte;
    values.sceneFloat = m_sceneFloat;
    values.sceneWord = m_sceneWord;
    return values;
}

// Only stores the values: the main light keeps the colour and direction it copied from the earlier
// set until applyMapLighting runs again.
void FieldMap::setSceneViewValues(const SceneViewValues& values) {
    m_environment.timeType = values.timeType;
    m_environment.activeColorSet = values.environment;
    m_environment.workingNearClip = values.nearClip;
    m_environment.workingFarClip = values.farClip;
    m_environment.workingDofRange = values.dofRange;
    m_environment.workingDofRatio = values.dofRatio;
    m_sceneFlag = values.sceneFlag;
    m_sceneByte = values.sceneByte;
    m_sceneFloat = values.sceneFloat;
    m_sceneWord = values.sceneWord;
}

void FieldMap::setSceneColor(const Zizuz::Math::Vector3& colour, float time, std::int32_t kind) {
    // The fourth component is fixed at 1, as the callers give only three; time and kind go to the
    // colour's fade unchanged.
    m_globalColor.set(Zizuz::Math::Vector4(colour.getX(), colour.getY(), colour.getZ(), 1.0f), time, kind);
}
