// The active colour set's look handed to the renderer's scene values at
// once: the fog (or none), the ambient light colour, the characters' light
// direction and the hemisphere ambient, and the map's light object.
#include <cmath>
#include <cstring>

#include "engine/rendering/scene_settings.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/field/field_shared_helpers.h"

// Copies the active colour set and the current fog values out to two targets. The scene settings
// and the light object are checked separately, so one is still updated when the other is absent.
void FieldMap::applyEnvironmentToRenderer(bool fogOff) {
    noteStep("applyEnvironmentToRenderer");
    const MapColorSet& set = m_environment.activeColorSet;
    Zizuz::PRendering::PRendererSettings* scene = app != nullptr ? app->renderer.m_sceneSettings : nullptr;
    const Zizuz::Math::Vector4 ambient(set.ambient[0], set.ambient[1], set.ambient[2], set.ambient[3]);
    // Set even without scene settings; the kind already stored is passed back in and so kept.
    m_lightColour.set(ambient, 0.0f, m_lightColour.kind);
    if (scene != nullptr) {
        if (fogOff) {
            std::memset(scene->m_fogColour, 0, sizeof scene->m_fogColour);
            std::memset(scene->m_fogRange, 0, sizeof scene->m_fogRange);
        } else {
            const Zizuz::Math::Vector3& colour = m_fogColour.current;
            scene->m_fogColour[0] = colour.getX();
            scene->m_fogColour[1] = colour.getY();
            scene->m_fogColour[2] = colour.getZ();
            const Zizuz::Math::Vector3& range = m_fogRange.current;
            scene->m_fogRange[0] = range.getX();
            scene->m_fogRange[1] = range.getY();
            scene->m_fogRange[2] = range.getZ();
            // The fourth value comes from the colour set, while the first three come from the
            // field's current fog range.
            scene->m_fogRange[3] = set.fogRate;
            // The height fog starts higher as the camera rises.
            const Zizuz::Math::Vector4& height = m_heightFog.current;
            // Column 3 of the camera's world matrix is its translation, so this is the camera's
            // height.
            const float eye = cameraMngr.getWorldMatrix().getCol(3).getY();
            const float span = height.getY() - height.getX();
            // With a start of 10, a W of 0.5 and the camera at height 4, the fog starts at 12.
            scene->m_heightFogRange[0] = height.getX() + height.getW() * eye;
            // The scene takes the reciprocal of the span: heights 10 and 30 give 1 / 20 = 0.05.
            // Equal heights give 0 instead of a division by zero.
            scene->m_heightFogRange[1] = span != 0.0f ? 1.0f / span : 0.0f;
            scene->m_heightFogRange[2] = height.getZ();
            scene->m_heightFogRange[3] = 0.0f;
        }
        scene->m_ambientColour[0] = ambient.getX();
        scene->m_ambientColour[1] = ambient.getY();
        scene->m_ambientColour[2] = ambient.getZ();
        const float* direction = set.getCharaLightDirection();
        // The direction is brought to length 1: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
        // A zero vector is handed on as it is.
        const float length =
            std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
        for (std::uint32_t n = 0; n < 3; ++n) {
            scene->m_characterLightDirection[n] = length > 0.0f ? direction[n] / length : direction[n];
        }
        copy3(scene->m_hemisphereAxis, set.hsAmbientAxis);
        copy3(scene->m_hemisphereSkyColour, set.hsAmbientSky);
        copy3(scene->m_hemisphereGroundColour, set.hsAmbientGnd);
    }
    if (m_lightPtr != nullptr) {
        // The size is that of the light's own colour field, so the set's colour must be at least
        // as large.
        std::memcpy(m_lightPtr->color, set.lightColor, sizeof m_lightPtr->color);
        m_lightObjectColour.set(
            Zizuz::Math::Vector4(set.lightColor[0], set.lightColor[1], set.lightColor[2], set.lightColor[3]), 0.0f,
            m_lightObjectColour.kind);
        // The light object gets the opposite of the set's direction: one pointing down, with Y -1,
        // is passed with Y 1.
        float away[3] = {-set.lightDirection[0], -set.lightDirection[1], -set.lightDirection[2]};
        setLightDirection(*m_lightPtr, away);
    }
}
