/*
 * Builds and tears down the field scene and answers small requests about its characters. The
 * constructor creates the helper worlds that read the field and hands them to the camera and
 * effect managers; the destructor takes those pointers back before it deletes the worlds.
 * Characters sit as untyped pointers in object list 0: addCharacter appends to it, getCharacter
 * reads it by index, and the state queries copy out of what a lookup finds. The application gets a
 * field through the maker that installFieldMap registers.
 */
#include "game/field/field_map.h"

#include <cmath>
#include <cstring>

#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_camera_world.h"
#include "game/field/field_effect_world.h"
#include "game/field/field_object_world.h"
#include "game/field/field_script_world.h"
#include "game/field/minimap_work.h"
#include "game/missions/msg_log.h"
#include "game/title/chara_viewer.h"
#include "game/field/field_character_targets.h"
#include "game/field/field_clone_slots.h"
#include "game/field/field_model_widgets.h"
#include "game/field/field_talk_scene.h"
#include "game/field/field_window_view.h"

FieldMap::FieldMap(std::int32_t sceneResult, KX3App* owner) : FieldScene(sceneResult, owner) {
    // Opaque black in current, start and target alike, so the three values agree before any ease
    // is set.
    m_lightColour.current = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    m_lightColour.start = m_lightColour.current;
    m_lightColour.target = m_lightColour.current;
    // Map objects start at their own colours: the first ease starts from white.
    m_mapObjectColour.set(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
    m_environment.reset();
    m_environment.activeColorSet.reset();
    m_scriptWorld = createFieldScriptWorld(*this);
    installFieldCloneSlots(*this);
    installFieldCharacterTargets(*this);
    installFieldTalkScene(*this);
    installFieldWindowViewPlacer();
    m_eventControl.setHost(&m_eventHost);
    // With no maker installed the pointer stays null, which the delete in the destructor accepts.
    if (const FieldModelWidgetsMaker makeModelWidgets = getFieldModelWidgetsMaker(); makeModelWidgets != nullptr) {
        m_modelWidgets = makeModelWidgets();
    }
    m_cloneSlots.setListener(&m_eventHost);
    m_cloneSlots.setRenderSlots(&m_renderSlots);
    m_playerControl.m_field = this;
    m_playerControl.m_stick.m_input = owner;
    // Without an owner the object, camera and effect worlds all stay null.
    if (owner != nullptr) {
        m_objectWorld = new FieldObjectWorld(*owner, *this);
        m_cameraWorld = new FieldCameraWorld(*owner, *this);
        // The effects read the field from now on.
        m_effectWorld = new FieldEffectWorld(*owner, *this);
        owner->getEffectMgr().setWorld(m_effectWorld);
    }
    // Has to follow the block above, which is where m_cameraWorld gets its value; with no owner
    // the manager is given null.
    cameraMngr.setWorld(m_cameraWorld);
    cameraMngr.m_aspect = 16.0f / 9.0f;
    cameraMngr.initialize();
    cameraMngr.updateViewMatrix(false, false);
}

FieldMap::~FieldMap() {
    // The 3D items may show the field's characters: they go first.
    delete m_modelWidgets;
    // Cleared at once because the release steps below still run on this field and could read the
    // pointer.
    m_modelWidgets = nullptr;
    // What an exit that never ran leaves behind; after exitScene it is all
    // empty, so nothing is freed twice.
    ReleaseMap();
    delete m_charaViewer;
    m_charaViewer = nullptr;
    releaseOccluders(true);
    removeObjectWorld();
    delete m_objectWorld;
    releaseEffectObjects();
    (void)deleteHeapMembers();
    releaseFieldScriptWorld(m_scriptWorld);
    uninstallFieldCloneSlots(*this);
    uninstallFieldCharacterTargets(*this);
    uninstallFieldTalkScene(*this);
    // The event control is global, so it is cleared only while it still points at this field's own
    // member; one registered by another field stays.
    if (getEventControl() == &m_eventControl) {
        setEventControl(nullptr);
    }
    // The map's named cameras belong to the field's manager; copies of the
    // manager share them, so they go here rather than with each copy.
    cameraMngr.clearNamedEntries();
    releaseEffectHandles();
    // Effects must not keep drawing against a camera that is gone.
    if (app != nullptr && app->getEffectMgr().getEffectCamera() == &cameraMngr) {
        app->getEffectMgr().setEffectCamera(nullptr, false);
    }
    // The camera manager lets go of the world before the next line deletes it.
    cameraMngr.setWorld(nullptr);
    delete m_cameraWorld;
    // The effect manager outlives the field and holds a plain pointer. The comparison leaves a
    // world that another field has installed since in place.
    if (app != nullptr && &app->getEffectMgr().getWorld() == m_effectWorld) {
        app->getEffectMgr().setWorld(nullptr);
    }
    delete m_effectWorld;
    delete m_minimap;
    delete m_msgLog;
}

// The id is not checked against the list, so adding one twice gives two separate characters.
CharWork* FieldMap::addCharacter(std::uint16_t id) {
    auto* character = new CharWork(id);
    if (character == nullptr) {
        return nullptr;
    }
    // The list is what keeps the character reachable for the field. When the append fails, the
    // object is deleted here and the caller sees null, as when memory is short.
    if (m_objectLists[0].pushBack(character) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete character;
        return nullptr;
    }
    return character;
}

namespace {

FieldScene* makeFieldMap(std::int32_t mode, KX3App* app) {
    // The engine heap answers null when it has no room.
    return new FieldMap(mode, app);
}

// False (out untouched) without the character.
bool copyState(const CharWork* character, FieldCharacterState& out) {
    if (character == nullptr) {
        return false;
    }
    out.id = character->getId();
    for (int k = 0; k < 3; ++k) {
        out.position[k] = character->getPosition()[k];
        out.rotation[k] = character->getRotation()[k];
    }
    out.flags = character->getCharFlags();
    out.flags2 = character->m_charFlags2;
    out.baseId = character->getBaseId();
    return true;
}

}  // namespace

// Only stores the function pointer; no field exists until the maker is called.
void installFieldMap() { setFieldSceneMaker(&makeFieldMap); }

// An index past the end gives a null character, which copyState turns into false with out left as
// it was.
bool FieldMap::getCharacterState(std::uint32_t n, FieldCharacterState& out) const {
    return copyState(getCharacter(n), out);
}

bool FieldMap::findCharacterState(std::uint16_t id, FieldCharacterState& out) const {
    return copyState(findChara(id), out);
}

// Both arrays have four elements, but only the first three are read. An unknown id moves nothing
// and returns false.
bool FieldMap::placeCharacter(std::uint16_t id, const float position[4], const float rotation[4]) {
    CharWork* character = findChara(id);
    if (character == nullptr) {
        return false;
    }
    character->setPosition(Zizuz::Math::Vector3(position[0], position[1], position[2]));
    character->setRotation(Zizuz::Math::Vector3(rotation[0], rotation[1], rotation[2]));
    // His body comes along now rather than at the next physics step, so
    // the checks that run before it (doors, free spots, contacts) find him
    // where he was put.
    character->refreshModelMatrix();
    return true;
}

// With three characters, 0 to 2 are valid and 3 gives null. The cast relies on list 0 holding
// nothing but CharWork pointers.
CharWork* FieldMap::getCharacter(std::uint32_t n) const {
    return n < m_objectLists[0].count() ? static_cast<CharWork*>(m_objectLists[0][n]) : nullptr;
}

// Compares two circles on the ground plane; height is ignored. The flag is written on every call
// with a character, so collision with the player returns only when a later call finds them apart.
void FieldMap::checkPlayerOverlap(CharWork* character) {
    const CharWork* player = getPlayerChara();
    if (character == nullptr) {
        return;
    }
    if (player == nullptr || player == character) {
        character->setIgnorePlayerCollision(false);
        return;
    }
    const Zizuz::Math::Vector3& a = character->getPosition();
    const Zizuz::Math::Vector3& b = player->getPosition();
    const float dx = a[0] - b[0];
    const float dz = a[2] - b[2];
    const float distance = std::sqrt(dx * dx + dz * dz);
    const float reach = character->getCollisionRadius() + player->getCollisionRadius();
    // Radii 0.4 and 0.5 reach 0.9: offsets of 0.6 in x and z give about 0.85, an overlap. Circles
    // that just touch count as apart.
    if (distance < reach) {
        // Even the largest 32-bit id needs 13 characters and the terminator, so 16 bytes are
        // enough.
        char name[16];
        snprintf_s(name, sizeof name, "chr%u", static_cast<unsigned>(character->getId()));
        frameworkLog(2, "プレイヤーと当たっているNPC。一旦当たり無視。 %s %f  %f+%f\n", name, distance,
                     character->getCollisionRadius(), player->getCollisionRadius());
        character->setIgnorePlayerCollision(true);
    } else {
        character->setIgnorePlayerCollision(false);
    }
}

// Made on the first call, and later calls return the same object. The field owns it, so callers
// must not delete it.
MinimapWork* FieldMap::createMinimapWork() {
    if (m_minimap == nullptr) {
        m_minimap = new MinimapWork();
    }
    return m_minimap;
}

// Until the first call getMessageLog answers null. The field keeps ownership of the log.
MsgLog* FieldMap::createMessageLog() {
    if (m_msgLog == nullptr) {
        m_msgLog = new MsgLog();
    }
    return m_msgLog;
}



void FieldMap::refreshPartyObjects() { (void)syncPartyCharacters(false); }

// Without a player the values stored last stay as they are.
void FieldMap::storePlayerPosition() {
    const CharWork* player = getPlayerChara();
    if (player == nullptr) {
        return;
    }
    // The byte count comes from the destination, so the vector's element array must be at least
    // that large.
    std::memcpy(m_storedPlayerPosition, player->getPosition().m_elements, sizeof m_storedPlayerPosition);
    std::memcpy(m_storedPlayerRotation, player->getRotation().m_elements, sizeof m_storedPlayerRotation);
}
