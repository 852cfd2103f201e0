// The field's lighting and fog as the renderer takes them each map step: the
// eased fog and ambient, the characters' light colour, the main light's
// matrix, the vectors the passes read and the four environment values of the
// map time.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/rendering/scene_settings.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_renderer_values.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// Turns the eased map lighting and fog into the plain arrays of m_rendererValues, which
// publishRendererValues then copies into the application's renderer settings. The write methods
// read the current values of the eased members, so they give the state at the moment of the call.
// storeRenderVectors takes the light direction from the matrix that rebuildMainLightMatrix makes,
// so the matrix has to be rebuilt first when the direction changes.
constexpr float kLeastCharacterLight = 0.3f;
constexpr float kNoBloomThreshold = 1000.0f;

// The unit vector, or the fallback for a zero one.
void normalised(const float in[3], float out[3], const float fallback[3]) {
    const float length = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
    for (int n = 0; n < 3; ++n) {
        // The finite test also catches a sum of squares that overflowed; dividing by infinity
        // would give a zero vector instead of the fallback.
        out[n] = length > 0.0f && std::isfinite(length) ? in[n] / length : fallback[n];
    }
}

}  // namespace

void FieldRendererValues::publishToSettings(Zizuz::PRendering::PRendererSettings& settings) const {
    for (int n = 0; n < 3; ++n) {
        settings.m_fogColour[n] = fogColour[n];
        // The height fog shares the distance fog's colour; the two differ in their ranges alone.
        settings.m_heightFogColour[n] = fogColour[n];
        settings.m_ambientColour[n] = lightColour[n];
    }
    for (int n = 0; n < 4; ++n) {
        settings.m_fogRange[n] = fogRange[n];
        settings.m_heightFogRange[n] = fogHeight[n];
    }
}

void FieldMap::writeFogHeight(const Vector4& heightFog) {
    // near + camera rate x the eye's height, the inverse span, the bias.
    const float near = heightFog.getX();
    const float far = heightFog.getY();
    // With near 10, far 60, a camera rate of 0.5 and the eye at height 4, the start becomes 12 and
    // the inverse span 0.02. The span is taken from the unshifted near, so the eye's height moves
    // the fog without stretching it.
    m_rendererValues.fogHeight[0] = near + heightFog.getW() * cameraMngr.getEye().getY();
    m_rendererValues.fogHeight[1] = far != near ? 1.0f / (far - near) : 0.0f;
    m_rendererValues.fogHeight[2] = heightFog.getZ();
    m_rendererValues.fogHeight[3] = 0.0f;
}

void FieldMap::writeEasedFog() {
    const Vector3& range = m_fogRange.current;
    const Vector3& colour = m_fogColour.current;
    const Vector4& scale = m_mapObjectColour.current;
    FieldRendererValues& v = m_rendererValues;
    v.fogRange[0] = range.getX();
    v.fogRange[1] = range.getY();
    v.fogRange[2] = range.getZ();
    const float rate = m_environment.activeColorSet.fogRate;
    v.fogRange[3] = rate;
    for (int n = 0; n < 3; ++n) {
        v.fogColour[n] = colour[n];
        v.sceneColour[n] = scale[n];
    }
    v.fogRate = rate;
    writeFogHeight(m_heightFog.current);
}

void FieldMap::writeCharacterLightColour() {
    const Vector4& ambient = m_lightColour.current;
    const float* light = m_lightPtr != nullptr ? m_lightPtr->color : m_mainLight.color;
    for (int n = 0; n < 3; ++n) {
        // The floor applies to each channel on its own: 0.1 from the light plus 0.05 ambient gives
        // 0.3, while 0.5 plus 0.2 stays 0.7.
        m_rendererValues.characterLightColour[n] = std::max(light[n] + ambient[n], kLeastCharacterLight);
        m_rendererValues.lightColour[n] = ambient[n];
    }
    m_rendererValues.characterLightColour[3] = 0.0f;
}

void FieldMap::rebuildMainLightMatrix() {
    const MapColorSet& set = m_environment.activeColorSet;
    static const float kDown[3] = {0.0f, -1.0f, 0.0f};
    float d[3];
    normalised(set.lightDirection, d, kDown);
    for (float& c : d) {
        c = -c;
    }
    // Rows: a side axis, the up axis and the direction, right-handed.
    Vector3 forward(d[0], d[1], d[2]);
    // A light that is nearly vertical would be parallel to the Y axis and leave no side axis to
    // normalise, so Z stands in. For a set direction of (0, -1, 0) the rows come out as (-1, 0,
    // 0), (0, 0, 1) and (0, 1, 0).
    Vector3 up = std::fabs(d[1]) < 0.999f ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(0.0f, 0.0f, 1.0f);
    const Vector3 side = Zizuz::Math::normalize(Zizuz::Math::cross(up, forward));
    // The up axis is made anew from the other two, since the starting one need not be at right
    // angles to the light.
    up = Zizuz::Math::cross(forward, side);
    const Vector3 rows[3] = {side, up, forward};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m_rendererValues.lightMatrix[r][c] = rows[r][c];
        }
    }
    m_rendererValues.lightMatrixValid = 1;
}

void FieldMap::storeRenderVectors() {
    FieldRendererValues& v = m_rendererValues;
    const Vector3 sway = getSwayVector();
    const Vector4& light = m_lightColour.current;
    for (int n = 0; n < 3; ++n) {
        v.fieldVector[n] = sway[n];
        v.mainLightVector[n] = v.lightMatrix[2][n];
    }
    v.fieldVector[3] = 0.0f;
    v.mainLightVector[3] = 0.0f;
    for (int n = 0; n < 4; ++n) {
        v.globalLightColour[n] = light[n];
    }
}

void FieldMap::setRendererEnvironmentValues(float value) {
    const MapColorSet& set = m_environment.activeColorSet;
    const float vertical = m_environment.shadowVertical.current;
    // A negative value asks for the default: the colour set's threshold when the bloom setting is
    // on, else 1000.
    if (value < 0.0f) {
        const bool bloom = app != nullptr && app->m_sceneSettings[1] != 0;
        value = bloom ? set.bloomThreshold : kNoBloomThreshold;
    }
    // A range of 50 is stored as 0.02; a range of 0 or less gives 0 and avoids the division.
    m_rendererValues.environment[0] = vertical > 0.0f ? 1.0f / vertical : 0.0f;
    m_rendererValues.environment[1] = getReferenceHeight();
    m_rendererValues.environment[2] = value;
    m_rendererValues.environment[3] = set.shadowDensity;
}

float FieldMap::getReferenceHeight() const {
    // The player's height while the field plays freely, else the camera's
    // target as the camera manager keeps it.
    if (const CharWork* player = getPlayerChara(); player != nullptr) {
        return player->getPosition().getY();
    }
    return cameraMngr.getLiveTarget().getY();
}

void FieldMap::publishRendererValues() {
    if (app != nullptr) {
        m_rendererValues.publishToSettings(app->rendererSettings);
    }
}

void FieldMap::reorientLightVector(float direction[3], const float rotation[3]) {
    // The copy lets direction and rotation be the same array: writing the one cannot disturb the
    // angles being read.
    const float degrees[3] = {rotation[0], rotation[1], rotation[2]};
    float kept[3];
    MapColorSet::setRotation(direction, kept, degrees);
}
