// The field's part of ending an event: the screen values, the windows and
// portraits, the characters (unless kept) and the threads before the
// event's assets go; after them the event characters outside the party,
// the clones, the map objects and the map's look read again, the sounds, the
// camera and the screen post-effects.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "framework/app/game_application.h"
#include "framework/sound/sound_base.h"
#include "game/app/kx3_app.h"
#include "game/app/timed_vector.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/field/equip_object.h"
#include "game/field/field_constants.h"
#include "game/field/field_event_host.h"
#include "game/field/field_map.h"
#include "game/field/field_model_widgets.h"
#include "game/field/field_script_map_params.h"
#include "game/objects/object_work.h"
#include "game/script/menu_selection.h"
#include "game/script/timed_sounds.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

constexpr std::uint32_t kEventCharacter = 0x20000;
constexpr std::uint32_t kKeepsThreads = 0x10;
// The map's gimmick objects: doors (active and kinematic) open by their clip.
constexpr std::uint16_t kPlayTimerFlag = 804;
constexpr std::uint16_t kKeepSoundsFlag = 812;
constexpr float kScreenVectorStep = 16.666668f;

// The screen post-effect vector stands at its target after one step.
void settle(TimedVector& vector, float a, float b, float c, float d) {
    const float targets[4] = {a, b, c, d};
    for (std::uint32_t n = 0; n < 4; ++n) {
        vector.from[n] = vector.current[n];
        vector.to[n] = targets[n];
    }
    vector.progress = 0.0f;
    vector.step = kScreenVectorStep;
    vector.advance(1.0f / 60.0f);
}

// The reading of the map gave the word its placement flags as they stand;
// the hidden and collision bits are set again through their operations so
// that meshes and bodies follow them.
void applyPlacementFlags(ObjectWork& object) {
    const std::uint32_t placed = object.getFlags();
    for (const std::uint32_t bit : {ObjectWork::kFlagHidden, ObjectWork::kFlagCollision}) {
        if ((placed & bit) != 0) {
            object.setObjFlag(bit);
        } else {
            object.resetObjFlag(bit);
        }
    }
    constexpr std::uint32_t kBrokenAway = ObjectWork::kFlagBreakable | ObjectWork::kFlagBreakFade;
    if ((placed & kBrokenAway) == kBrokenAway) {
        object.resetObjFlag(ObjectWork::kFlagCollision);
    }
    if ((placed & ObjectWork::kFlagKinematic) != 0) {
        object.setOption2(1);
    }
}

// A window the event left open closes at once and frees its sprites.
void closeEventWindow(Window& window) {
    if (!window.isOpen()) {
        return;
    }
    window.m_flags |= Window::kReleaseWhenClosed;
    window.close(0.0f);
    window.release();
}

void resetCharacter(FieldMap& field, CharWork& c) {
    c.setAnimationHold(0);
    c.resetSpringJoints();
    c.resetFace();
    // A script without them says so and its thread stops: no animation of
    // the event plays on.
    (void)c.play_ani(0, "AniReset", true, true, true, -1.0f, 1.0f, 0.0f, 0);
    (void)c.play_ani(0, "AniWait", true, true, true, -1.0f, 1.0f, 0.0f, 0);
    c.setColor(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
    c.setAddColor(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    c.setStealth(0.0f, 0.0f, 0);
    // Every channel, the attached objects' with them.
    c.setAnimeChannelSpeed(1.0f, -1);
    if (!c.hasFlags(kEventCharacter)) {
        return;
    }
    // The tint the event laid over it is off (a strength of 0).
    c.setOutlineColorOverride(Vector4(0.5f, 0.5f, 0.5f, 0.0f));
    c.closePopup(255, true);
    if (c.m_subCharacter != nullptr) {
        c.m_subCharacter->closePopup(255, true);
    }
    // What the event hung on it and the effect files the event loaded for it
    // (the upper half); its own files and their effects stay.
    if (c.getAttachmentCount() != 0) {
        c.detachAll(true);
    }
    c.releaseEffectFiles(true);
    field.detachEquipByKind(&c, EquipObject::kAnySlotKind);
    if ((c.m_charFlags2 & kKeepsThreads) != 0) {
        return;
    }
    c.stopScriptThread(4);
    if (c.isMoving()) {
        c.stopMove();
    }
    c.stopTurn();
    // The name the event gave it goes; its own shows again.
    c.setAltDisplayName("");
    c.clearFlags(0x10, true);
    field.callOnChangeAttach(&c, false, false);
}

}  // namespace

void FieldEventHost::onCloneReleased(std::uint16_t cloneId) {
    if (CharWork* clone = m_field.findChara(cloneId, 1); clone != nullptr) {
        m_field.m_eventControl.forgetCharacterAssets(clone);
    }
}

void FieldEventHost::finalizeBeforeAssets(bool keepCharacters, bool) {
    KX3App* app = m_field.getApp();
    if (app != nullptr) {
        app->eventResetValues.screenValue = 1.0f;
        app->setFilterLerp(1.0f, false, 0.0f, 3);
        app->setSlowMotion(1.0f, false, 0.0f, 3);
        app->eventResetValues.screenByte = 0;
    }
    m_field.getEventResetValues().resetScreenRecord();
    // Windows: the message window, the popups and the list menus, each
    // open one closed at once and its sprites freed.
    m_field.resetMessageWindows();
    closeEventWindow(m_field.m_msgWindow);
    for (PopupMsgWindow& popup : m_field.m_popupWindows) {
        closeEventWindow(popup);
    }
    for (ListMenu& menu : m_field.m_listMenus) {
        closeEventWindow(menu);
    }
    // The scripts' pictures and the title card of names.
    if (app != nullptr) {
        app->stopPictureChains();
        app->portraits.close(PortraitSet::kAllKeys);
        app->nameVisual.release();
    }
    // The 3D items a screen showed over the event.
    if (FieldModelWidgets* widgets = m_field.getModelWidgets(); widgets != nullptr) {
        widgets->reset();
    }
    resetMenuSelection(true);
    if (app != nullptr) {
        app->resetFlag(kPlayTimerFlag);
        app->hideEventBand(0.0f);
        app->setEventByte(0);
    }
    m_field.getCharaCloneSlots().m_busy = 0;
    for (ObjectWork* object : m_field.getMapObjectList()) {
        if (object != nullptr && object->getAttachmentCount() != 0) {
            object->detachAll(true);
        }
    }
    if (!keepCharacters) {
        for (std::uint32_t n = 0; n < m_field.getCharacterCount(); ++n) {
            if (CharWork* c = m_field.getCharacter(n); c != nullptr) {
                resetCharacter(m_field, *c);
            }
        }
    }
    // The extra character ids the scripts' references read, the threads
    // after the event thread and the name the message window showed.
    if (app != nullptr) {
        app->setExclusionList(CharacterList());
    }
    for (std::uint32_t n = 1; n < FieldMap::kFieldThreadCount; ++n) {
        m_field.getFieldThread(n).finish();
    }
    m_field.m_msgWindow.setSpeakerName("");
}

void FieldEventHost::finalizeAfterAssets(bool keepCharacters) {
    KX3App* app = m_field.getApp();
    m_field.getCharaCloneSlots().release(CharaCloneSlots::kNone);
    m_field.getEventResetValues().resetMarkers();
    m_field.getEventResetValues().releaseNames();
    if (CharWork* player = m_field.getPlayerChara(); player != nullptr) {
        player->stopAnimation(0.0f, 0);
    }
    if (!keepCharacters && app != nullptr) {
        // Event characters outside the party go with the event.
        for (std::uint32_t n = m_field.getCharacterCount(); n-- > 0;) {
            CharWork* c = m_field.getCharacter(n);
            if (c != nullptr && (c->m_charFlags2 & kKeepsThreads) != 0 && !app->getPartyList().contains(c->getId())) {
                m_field.releaseCharacter(c);
            }
        }
        // Each one's default skin again (the costume worn names it), the
        // model a script gave it forgotten.
        for (std::uint32_t n = 0; n < m_field.getCharacterCount(); ++n) {
            if (CharWork* c = m_field.getCharacter(n); c != nullptr) {
                c->m_scriptModel = 0;
                (void)c->changeSkin(nullptr, true);
                c->refreshCostumeAttachment(nullptr);
            }
        }
    }
    // The map objects back at their first clip, or at the named range their
    // settings start them on, then the map's settings read again over them.
    // A door keeps the clip its side of opening left.
    for (ObjectWork* object : m_field.getMapObjectList()) {
        if (object == nullptr || (object->getFlags() & kDoor) == kDoor) {
            continue;
        }
        const std::int32_t initial = object->getInitialAlias();
        object->playAnimationByIndex(initial >= ObjectBase::kAliasBase ? initial : 0, -1.0f, 1, 1, 0.0f, -1.0f, 0.0f,
                                     0, 0, 0, 1.0f, 0, 0);
        object->update(0.0f, -1);
    }
    m_field.reloadMapSettings();
    for (ObjectWork* object : m_field.getMapObjectList()) {
        if (object != nullptr) {
            applyPlacementFlags(*object);
            object->setColor(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
            object->setAddColor(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
            object->setStealth(0.0f, 0.0f, 0);
        }
    }
    m_field.setMapObjectColor(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
    const MapColorSet& set = m_field.getEnvironment().activeColorSet;
    const float range[2] = {set.fogNear, set.fogFar};
    const float heightFog[4] = {set.fogHeightNear, set.fogHeightFar, set.fogHeightDepthBias, set.fogHeightCamRate};
    m_field.setFogTargets(range, heightFog, set.fogColor, 0.0f);
    m_field.applyMapLighting(false);
    // The characters' light as the map has it, whatever the event turned;
    // the screen's colour factor the scripts set is plain again.
    if (app != nullptr) {
        app->setCharacterLightDirection(set.getCharaLightDirection());
    }
    m_field.applyEnvironmentToRenderer(false);
    // The depth of field and the glow the scripts set, and the final
    // image's colour matrix, as a field start leaves them.
    if (app != nullptr) {
        app->resetDepthOfField();
        app->resetGlow();
        std::fill(std::begin(app->m_colorMatrixA), std::end(app->m_colorMatrixA), 0.0f);
        std::fill(std::begin(app->m_colorMatrixB), std::end(app->m_colorMatrixB), 0.0f);
        // The screen filter a script laid over the event goes with it.
        app->resetColourFilter();
    }
    m_field.getScriptMapSettings().screenColourFactor = 1.0f;
    // Unless a script keeps them, the event's sounds end with it.
    if (app != nullptr && !app->checkFlag(kKeepSoundsFlag)) {
        if (FSoundBase* sound = app->getSoundManager(); sound != nullptr) {
            (void)sound->stopAllSe(0.0f, 0);
        }
        clearTimedSounds();
    }
    m_field.clearPhaseGroups();
    KX3CameraMngr& camera = m_field.getCameraMngr();
    camera.reset();
    for (std::uint32_t channel = 0; channel < 3; ++channel) {
        camera.stopShake(channel);
    }
    camera.setFollowOffset(Vector3(0.0f, 0.0f, 0.0f));
    // The stopped shakes' last offset would still move the view until the
    // camera's next timed step.
    camera.setShakeOffset(Vector4::zero());
    camera.clearEventValues();
    m_field.stopMayaScenes(false);
    if (app != nullptr) {
        EventResetValues& values = app->eventResetValues;
        std::fill(std::begin(values.cameraValues), std::end(values.cameraValues), 0.0f);
        values.defaultedValue = values.storedDefault;
    }
    m_field.getEventResetValues().restoreAngles();
    if (app != nullptr) {
        settle(app->getScreenEffect(0), 0.0f, 0.0f, 1.0f, 0.0f);
        settle(app->getScreenEffect(1), 0.0f, 0.0f, 1.0f, 1.0f);
    }
    if (FieldHighSpeedBase* control = m_field.getHeapMembers().highSpeedMode; control != nullptr) {
        control->setLock(0);
    }
}
