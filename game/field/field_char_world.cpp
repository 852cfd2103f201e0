/*
 * Serves the field's characters with what they need from the map and the application, so that they
 * depend on neither directly. Calls go through the field map, which also supplies the application
 * pointer. That pointer may be null, and the methods that use it then give a neutral answer such
 * as null, false, 0 or level 1. The last two functions belong to FieldMap itself and work the
 * other way, finding a character by id and acting on it.
 */
#include "game/field/field_char_world.h"

#include "framework/core/text_helpers.h"
#include "framework/sound/sound_base.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_map_tables.h"
#include "game/field/field_state_flags.h"
#include "game/missions/item_manager.h"
#include "game/tables/small_tables.h"

namespace {

// A character id names no additional-content item: the characters' models
// come from the base folder.
constexpr std::int16_t kBaseGameAssets = -1;

// A script slot exists even when nothing is loaded in it. Turning an empty one into null lets
// callers test a single pointer instead of looking at the image.
KX3Script* loaded(KX3Script& script) { return script.m_image != nullptr ? &script : nullptr; }

}  // namespace

// The field map reports success as 0, which is turned into true here. The unnamed last parameter
// has no effect.
bool FieldCharWorld::bindDaeToObject(CharWork& character, const char* modelName, std::int32_t options,
                                     std::uint16_t) {
    return m_field.bindDaeToObject(character, modelName, static_cast<std::uint32_t>(options), kBaseGameAssets) == 0;
}

CharWork* FieldCharWorld::findChara(std::uint16_t id, std::uint32_t flags) { return m_field.findChara(id, flags); }

void FieldCharWorld::unloadModelAsset(const char* name) { (void)m_field.unloadAsset(name, 0); }

// Walks the chain of sub characters as well, so equipment of this kind does not stay behind on an
// attached part.
void FieldCharWorld::detachEquip(CharWork& character, std::uint16_t kind) {
    for (CharWork* c = &character; c != nullptr; c = c->getSubCharacter()) {
        m_field.detachEquipByKind(c, kind);
    }
}

// A result of -1 covers a missing application, a missing table and a character without a row, so
// it means that the character is no mount.
std::int32_t FieldCharWorld::getMountType(std::uint16_t chrId) const {
    const KX3App* app = m_field.getApp();
    const HorseTable* horses = app != nullptr ? app->getTables().horse : nullptr;
    const HorseTable::Record* row = horses != nullptr ? horses->find(chrId) : nullptr;
    return row != nullptr ? row->kind : -1;
}

bool FieldCharWorld::isEventRunning() const { return m_field.isEventScriptRunning(); }

KX3EffectMgr* FieldCharWorld::effectManager() const {
    KX3App* app = m_field.getApp();
    return app != nullptr ? &app->getEffectMgr() : nullptr;
}

bool FieldCharWorld::isInBlockingVolume(const Zizuz::Math::Vector3& point) const {
    return m_field.m_blockingVolumes.find(point) != nullptr;
}

// A map change blocks encounters both while it is only requested and while it is under way.
// Without an application that test is skipped, but the field map's own conditions still apply.
bool FieldCharWorld::blocksEncounters() const {
    const KX3App* app = m_field.getApp();
    if (app != nullptr &&
        ((app->getStateFlags() & StateFlag::kMapChangeInProgress.mask) != 0 || app->isMapChangeRequested())) {
        return true;
    }
    return m_field.testGameFlag28() || m_field.isEventScriptRunning() || m_field.isEventControlBusy();
}

bool FieldCharWorld::allowsCharaMoves() const { return m_field.allowsCharaMoves(); }

// Any riding state other than 0 counts, the steps before and after state 2 included.
bool FieldCharWorld::isRiding() const { return m_field.m_playerControl.m_ridingState != 0; }

bool FieldCharWorld::checkScenarioFlag(std::uint16_t flag) const {
    const KX3App* app = m_field.getApp();
    return app != nullptr && app->checkFlag(flag);
}

void FieldCharWorld::resetScenarioFlag(std::uint16_t flag) {
    if (KX3App* app = m_field.getApp(); app != nullptr) {
        app->resetFlag(flag);
    }
}

bool FieldCharWorld::isBattleRunning() const { return m_field.isBattleRunning(); }

bool FieldCharWorld::isFootstepPlayer(const CharWork& character) const {
    return &character == m_field.getPlayerChara();
}

void FieldCharWorld::emitFootprint(CharWork& character, std::int32_t variant, std::int32_t foot, std::int32_t kind,
                                   std::int32_t runFlag, std::int32_t secondFlag) {
    m_field.emitFootprint(character, variant, foot, kind, runFlag, secondFlag);
}

KX3Script* FieldCharWorld::getCommonAniScript() { return loaded(m_field.getScript(FieldMap::kCommonScript)); }

KX3Script* FieldCharWorld::getSceneScript() { return loaded(m_field.getScript(FieldMap::kMapScript)); }

KX3Script* FieldCharWorld::getFaceScript() { return loaded(m_field.getScript(FieldMap::kFaceScript)); }

// A character without a row of its own uses the row with id -1, and null is left for when that is
// missing too. The id is read as signed, so 65535 becomes -1 and asks for that shared row
// directly.
const char* FieldCharWorld::getFaceClipName(std::uint16_t chrId) {
    const FaceTable* faces = m_field.getFaceTable();
    if (faces == nullptr) {
        return nullptr;
    }
    const FaceTable::PopupFace* row = faces->findFace(static_cast<std::int16_t>(chrId));
    if (row == nullptr) {
        row = faces->findFace(-1);
    }
    return row != nullptr ? row->faceName : nullptr;
}

std::int32_t FieldCharWorld::getCharacterVoiceState(std::uint16_t chrId) {
    KX3App* app = m_field.getApp();
    return app != nullptr ? app->getCharacterVoiceState(chrId, true) : 0;
}

std::int32_t FieldCharWorld::getFieldMode() const { return m_field.getMode(); }

Popup* FieldCharWorld::getPopupWork() {
    return m_field.m_popups.getPopupWork();
}

bool FieldCharWorld::isPlayerVehicle(const CharWork& character) const {
    return &character == m_field.getVehicleChara();
}

// This is the speed of the vehicle character, and it is 0 when there is none, even if the player
// is walking.
float FieldCharWorld::getPlayerSpeed() const {
    const CharWork* vehicle = m_field.getVehicleChara();
    return vehicle != nullptr ? vehicle->m_moveSpeed : 0.0f;
}

float FieldCharWorld::getRunThreshold() const { return m_field.m_moveTuning.runThreshold; }

// An unknown character counts as level 1, so callers never receive a level of 0 from a failed
// lookup.
std::int32_t FieldCharWorld::getCharacterLevel(std::uint16_t chrId) const {
    KX3App* app = m_field.getApp();
    const KX3App::CharacterStatus* status = app != nullptr ? app->getCharacterStatus(chrId) : nullptr;
    return status != nullptr ? static_cast<std::int32_t>(status->level) : 1;
}

bool FieldCharWorld::partyHasEquipAbility(std::uint16_t ability) const {
    const KX3App* app = m_field.getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    return items != nullptr && items->findPartyQuartzEffect(ability, true, nullptr);
}

std::uint32_t FieldCharWorld::getFieldPauseFlags() const {
    const KX3App* app = m_field.getApp();
    return app != nullptr ? app->m_fieldPauseFlags : 0;
}

// The idle value is -1, so a request numbered 0 is a pending one.
bool FieldCharWorld::hasPendingRequest() const { return m_field.m_charState.pendingRequest != -1; }

void FieldCharWorld::addPopupToDrawList(Popup& popup, std::uint32_t list) { m_field.m_popups.addToDrawLayer(&popup, list); }

bool FieldCharWorld::cyclesFootstepVariants() const { return m_field.m_charState.footstepCycling != 0; }

void FieldCharWorld::countPlayerStep() { ++m_field.m_charState.playerSteps; }

// The height is where the camera's live target is now, and it is available on every call, so the
// result is always true.
bool FieldCharWorld::getCameraTargetHeight(float& height) const {
    height = m_field.getCameraMngr().getLiveTarget().getY();
    return true;
}

Zizuz::PRendering::PTexture2D* FieldCharWorld::getShadowTexture() {
    const KX3App* app = m_field.getApp();
    // Not the system images' check-pattern fallback: without "I_R_SHADOW"
    // characters go without a blob rather than stand on a check pattern.
    return app != nullptr ? app->getSystemImage(KX3App::kShadowImage).texture : nullptr;
}

// Without an application this is false, which callers read as real shadows being on.
bool FieldCharWorld::areRealShadowsOff() const {
    const KX3App* app = m_field.getApp();
    return app != nullptr && app->m_realShadowsOff != 0;
}

Zizuz::Math::Vector4 FieldCharWorld::getLightColour() const { return m_field.getLightColour().current; }

bool FieldCharWorld::isSoundPlaying(std::uint16_t soundId) const {
    const KX3App* app = m_field.getApp();
    return app != nullptr && app->isSePlaying(soundId);
}

// The source is chosen by the character id alone, and the sound id is ignored. The fourth
// component only fills the array the sound manager takes.
void FieldCharWorld::moveSound(std::uint16_t, std::uint16_t chrId, const Zizuz::Math::Vector3& position) {
    const KX3App* app = m_field.getApp();
    if (FSoundBase* sound = app != nullptr ? app->getSoundManager() : nullptr) {
        const float point[4] = {position.getX(), position.getY(), position.getZ(), 0.0f};
        (void)sound->moveSeSource(chrId, point);
    }
}

// The character id travels as a float parameter. Every 16-bit integer has an exact float value, so
// no id is rounded into another.
void FieldCharWorld::releaseSound(std::uint16_t soundId, std::uint16_t chrId) {
    if (KX3App* app = m_field.getApp()) {
        app->changeSeParam(soundId, 0, static_cast<float>(chrId));
    }
}

// The range is checked before the id is narrowed to 16 bits. Without that, 65536 would turn into 0
// and the sound could go to another character, and -1 would turn into 65535. An id outside the
// range or not on the field does nothing.
void FieldMap::addCharacterLoopSound(std::int32_t character, std::uint16_t seId) {
    CharWork* owner = character >= 0 && character < 0xFFFF ? findChara(static_cast<std::uint16_t>(character)) : nullptr;
    if (owner == nullptr) {
        return;
    }
    (void)owner->addFollowingSound(seId);
}

// Takes the same id range as addCharacterLoopSound, with 0xFFFF excluded, and likewise ignores a
// character that is not found.
void FieldMap::resetCharacterMouth(std::int32_t character) {
    if (character < 0 || character >= 0xFFFF) {
        return;
    }
    if (CharWork* owner = findChara(static_cast<std::uint16_t>(character))) {
        owner->updateTalking(false);
    }
}
