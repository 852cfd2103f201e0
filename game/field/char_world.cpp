// The neutral character world and the installed one.
#include "game/field/char_world.h"

#include "game/camera_effects/effect_async_load.h"

#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_physics.h"
#include "game/field/char_work.h"
#include "game/field/equip_object.h"
#include "game/field/field_map.h"

namespace {

// Used while nothing is installed. It is a plain CharWorld, so the default bodies below are its
// whole behaviour, and an installed subclass inherits the same answers for whatever it does not
// override.
CharWorld g_neutralWorld;
// Not owned: nothing here deletes it, so whoever installs a world must keep it alive until another
// one, or null, takes its place.
CharWorld* g_installedWorld = nullptr;

}  // namespace

bool CharWorld::bindDaeToObject(CharWork&, const char*, std::int32_t, std::uint16_t) { return false; }
CharWork* CharWorld::findChara(std::uint16_t, std::uint32_t) { return nullptr; }
bool CharWorld::rayTest(const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to, std::uint16_t mask,
                        CharGroundHit& hit) {
    return CharPhysics::rayTest(from, to, mask, hit);
}
void CharWorld::unloadModelAsset(const char*) {}
// Walks the character and then the chain of its sub-characters, so the same kind comes off each of
// them in one call.
void CharWorld::detachEquip(CharWork& character, std::uint16_t kind) {
    for (CharWork* c = &character; c != nullptr; c = c->getSubCharacter()) {
        // Counts down because a removal may move the later entries: with three pieces the indices
        // run 2, 1, 0, and whatever shifts has already been visited. The count is read only once,
        // before the first removal.
        for (std::uint32_t n = c->getEquipmentCount(); n > 0; --n) {
            const EquipObject* object = c->getEquipment(n - 1);
            if (object != nullptr && (kind == EquipObject::kAnySlotKind || object->m_slotKind == kind)) {
                // The name lies in the object's own buffer, so the reference has to be released
                // before the removal, after which the object may be gone.
                c->releaseAssetRef(object->getAssetName());
                c->removeEquipmentAt(n - 1, true);
            }
        }
    }
}
std::int32_t CharWorld::getMountType(std::uint16_t) const { return -1; }
bool CharWorld::allowsCharaMoves() const { return true; }

bool CharWorld::isRiding() const { return false; }

bool CharWorld::checkScenarioFlag(std::uint16_t) const { return false; }
void CharWorld::resetScenarioFlag(std::uint16_t) {}
// On false, *other keeps whatever the caller had in it. On true it is overwritten, possibly with
// null when the thing touched is no character, so test both the result and the pointer.
bool CharWorld::testContact(const CharWork& character, const Zizuz::Math::Vector3& position, std::uint16_t mask,
                            CharWork** other) {
    CharContact contact;
    if (!CharPhysics::contactTest(character, position, character.getPosition(), mask, false, &contact)) {
        return false;
    }
    if (other != nullptr) {
        *other = contact.m_other;
    }
    return true;
}
bool CharWorld::touchMonster(CharWork& player, CharWork& other) {
    // The field map records the struck monster; its contact step starts the battle.
    KX3App* app = getApp();
    // The cast gives null both for no field map and for a map of another type. In either case, as
    // without an application, no strike is registered and the caller gets false.
    auto* field = app != nullptr ? dynamic_cast<FieldMap*>(app->getFieldMap()) : nullptr;
    return field != nullptr && field->registerStrike(&player, &other);
}
bool CharWorld::isInBlockingVolume(const Zizuz::Math::Vector3&) const { return false; }
bool CharWorld::isEventRunning() const { return false; }
// Asks through the virtual call, so a world that overrides only isEventRunning changes this answer
// too.
bool CharWorld::blocksEncounters() const { return isEventRunning(); }
std::uint32_t CharWorld::getFieldPauseFlags() const { return 0; }
bool CharWorld::hasPendingRequest() const { return false; }
// Both ends are raised by one so that the ray does not run along the floor: feet at heights 0 and
// 2 give a ray from 1 to 3. It goes through the virtual rayTest, so an installed world's own ray
// decides; the hit details are dropped.
bool CharWorld::lineOfSight(const CharWork& from, const CharWork& to) {
    const Zizuz::Math::Vector3 up(0.0f, 1.0f, 0.0f);
    CharGroundHit hit;
    return !rayTest(from.getPosition() + up, to.getPosition() + up, kWallMask, hit);
}
KX3Script* CharWorld::getCommonAniScript() { return nullptr; }
std::int32_t CharWorld::getFieldMode() const { return 0; }
KX3Script* CharWorld::getFaceScript() { return nullptr; }
KX3Script* CharWorld::getSceneScript() { return nullptr; }
const char* CharWorld::getFaceClipName(std::uint16_t) { return nullptr; }
bool CharWorld::isPlayerVehicle(const CharWork&) const { return false; }
float CharWorld::getPlayerSpeed() const { return 0.0f; }
float CharWorld::getRunThreshold() const { return 3.0f; }
std::int32_t CharWorld::getCharacterLevel(std::uint16_t) const { return 1; }
bool CharWorld::partyHasEquipAbility(std::uint16_t) const { return false; }

Zizuz::PRendering::PTexture2D* CharWorld::getShadowTexture() { return nullptr; }
bool CharWorld::areRealShadowsOff() const { return false; }
Zizuz::Math::Vector4 CharWorld::getLightColour() const { return Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f); }
std::int32_t CharWorld::getCharacterVoiceState(std::uint16_t) { return 0; }
void CharWorld::stopEffect(EffectPlayWork& work, bool immediate) {
    if (!immediate && (work.state & EffectPlayWork::kStateHidden) == 0) {
        // A visible effect ends with its particles dying out.
        work.state |= EffectPlayWork::kStateEnding;
        // Each child is judged by its own state: a visible one is marked as ending in turn, while
        // a hidden one falls through to the manager and stops at once.
        for (EffectPlayWork* child : work.children) {
            if (child != nullptr) {
                stopEffect(*child, false);
            }
        }
        return;
    }
    // Reached for an immediate stop or a hidden effect. Only this work is handed over, not its
    // children, and without a manager nothing happens.
    if (KX3EffectMgr* effects = effectManager()) {
        effects->stopEffect(&work);
    }
}
void CharWorld::stopEffectsOfOwner(const CharWork& character, const KX3EffectData*, bool) {
    if (KX3EffectMgr* effects = effectManager()) {
        effects->stopEffectsOfOwner(&character);
    }
}
void CharWorld::releaseEffectFile(KX3EffectData* file) {
    if (KX3EffectMgr* effects = effectManager()) {
        effects->releaseEffectFile(file, false);
    }
}
// Overriding this redirects the stop and file release calls above together. destroyEffectLoad does
// not use it, since a request knows its own manager.
KX3EffectMgr* CharWorld::effectManager() const { return getEffectMgr(); }
void CharWorld::destroyEffectLoad(EffectLoadRequest* request) {
    if (request != nullptr) {
        // Off the list of the thread that holds it, whichever manager that is.
        request->getManager().destroyRequest(request);
        // Deleted only once the manager has let go of it, or its list would keep a dangling
        // pointer. The caller's pointer is dead afterwards.
        delete request;
    }
}
Popup* CharWorld::getPopupWork() { return nullptr; }
void CharWorld::addPopupToDrawList(Popup&, std::uint32_t) {}
void CharWorld::emitFootprint(CharWork&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
bool CharWorld::isBattleRunning() const { return false; }
bool CharWorld::isFootstepPlayer(const CharWork&) const { return false; }
// The height is left unwritten, so a caller may read it only after a true result.
bool CharWorld::getCameraTargetHeight(float&) const { return false; }
bool CharWorld::cyclesFootstepVariants() const { return false; }
void CharWorld::countPlayerStep() {}
bool CharWorld::isSoundPlaying(std::uint16_t) const { return false; }
void CharWorld::moveSound(std::uint16_t, std::uint16_t, const Zizuz::Math::Vector3&) {}
void CharWorld::releaseSound(std::uint16_t, std::uint16_t) {}

// Looked up on each call; a reference kept across setCharWorld still names the earlier world.
CharWorld& getCharWorld() { return g_installedWorld != nullptr ? *g_installedWorld : g_neutralWorld; }

// The return value allows nesting: with A installed, installing B returns A, and passing A back
// restores it. If the neutral world was answering, the result is null, which restores that one as
// well.
CharWorld* setCharWorld(CharWorld* world) {
    CharWorld* before = g_installedWorld;
    g_installedWorld = world;
    return before;
}
