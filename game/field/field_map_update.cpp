// The map update step ("__UpdateMap"): clipping, the eased map colour, light
// and fade values, every map object and plant, every character (pushes,
// moves, slopes and gravity in a fixed order), the two particle managers and
// the minimap's north angle. Nothing moves while a screen covers the field.
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_render_scopes.h"
#include "game/field/field_state_flags.h"
#include "game/objects/object_work.h"

namespace {

constexpr std::uint32_t kNoGravitySnap = 0x200;
constexpr std::uint32_t kGravityFlag = 0x400;

}  // namespace

void FieldMap::updateMap(float dt) {
    noteStep("updateMap");
    FieldRenderScopes scopes(*this);
    scopes.open("__UpdateMap", nullptr);
    if (isFieldScreenOpen()) {
        return;
    }
    if (app == nullptr || (app->getStateFlags() & StateFlag::kNoClipping.mask) == 0) {
        updateClipping();
    }
    if (m_mapObjectColour.isRunning()) {
        applyMapColorScale(m_mapObjectColour.update(dt));
    }
    if (m_lightColour.isRunning()) {
        (void)m_lightColour.update(dt);
    }
    if (m_lightObjectColour.isRunning() && m_lightPtr != nullptr) {
        const Zizuz::Math::Vector4& colour = m_lightObjectColour.update(dt);
        for (std::uint32_t n = 0; n < 4; ++n) {
            m_lightPtr->color[n] = colour[n];
        }
    }
    writeCharacterLightColour();
    const float fadeTarget = isFreeField() ? 1.0f : 0.0f;
    if (m_fadeValue.target != fadeTarget) {
        m_fadeValue.set(fadeTarget, 0.3f, 0);
    }
    (void)m_fadeValue.update(dt);
    // The fog eases towards the colour set's and the renderer takes it.
    if (m_fogRange.isRunning()) {
        (void)m_fogRange.update(dt);
    }
    if (m_fogColour.isRunning()) {
        (void)m_fogColour.update(dt);
    }
    if (m_heightFog.isRunning()) {
        (void)m_heightFog.update(dt);
    }
    writeEasedFog();
    publishRendererValues();

    for (ObjectWork* object : m_mapObjects) {
        object->update(dt, -1);
    }
    rebuildMainLightMatrix();
    updatePlants(dt);
    storeRenderVectors();
    rebuildCharacterOrder();
    const bool battle = m_heap.battle != nullptr && m_heap.battle->isActive();
    const CharWork* player = getPlayerChara();
    if (!battle) {
        scopes.open("___Chr_Hit", nullptr);
        m_linkData.update(dt);
        updatePlayerPush();
        for (CharWork* c : m_characterOrder) {
            if (c->hasFlags(CharWork::kFlagInactive)) {
                continue;
            }
            c->decayCarry(dt);
            c->pushStep(dt);
            c->updateMove(dt);
            // Followers (0x20 of the second word) are carried by their own
            // moves; the player wears the same bit from the leader change
            // and still walks on the ground.
            if (!c->hasFlags(kNoGravitySnap) && ((c->m_charFlags2 & 0x20) == 0 || c == player)) {
                c->slideDownSlope(dt);
                if (c == player || c->m_groundSnapRequest != 0 || c->hasFlags(kGravityFlag)) {
                    c->updateGravity(dt, false);
                }
            }
            c->m_groundSnapRequest = 0;
        }
        scopes.close();
    } else {
        for (CharWork* c : m_characterOrder) {
            c->updateGravity(dt, false);
        }
    }
    for (CharWork* c : m_characterOrder) {
        c->update(dt, -1);
    }
    updateMarkEffects();
    updateFootprintRecords(dt);
    updateSpotlight(dt);
    m_worldParticles.update(dt);
    m_screenParticles.update(dt);
    m_minimapNorthAngle = minimapNorthAt(getPlayerChara());
}

void FieldMap::rebuildCharacterOrder() {
    const std::uint32_t count = m_objectLists[0].count();
    if (m_characterOrder.count() != count && m_characterOrder.resize(count) != Zizuz::ZE_RESULT_NO_ERROR) {
        (void)m_characterOrder.reset();
        return;
    }
    std::uint32_t out = 0;
    // Free characters first, then those attached to another object.
    for (int attached = 0; attached < 2; ++attached) {
        for (void* slot : m_objectLists[0]) {
            auto* c = static_cast<CharWork*>(slot);
            if ((c->getParent() != nullptr) == (attached != 0)) {
                m_characterOrder[out++] = c;
            }
        }
    }
}

float FieldMap::minimapNorthAt(const CharWork* player) const {
    // The map's own north wins; else the minimap area the player stands in
    // with an angle of its own (its camera direction, degrees); else 0.
    if (m_environment.minimapNorthDir >= 0.0f) {
        return m_environment.minimapNorthDir;
    }
    if (player != nullptr) {
        for (const EntryBox* box : m_entryBoxes) {
            if ((box->flags & EntryBox::kEnabled) != 0 && box->kind == EntryBox::kMinimap && box->cameraDir != -1.0f &&
                box->contains(player->getPosition())) {
                return box->cameraDir;
            }
        }
    }
    return 0.0f;
}
