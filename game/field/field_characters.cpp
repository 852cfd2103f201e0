// Field characters: the factory every field character comes from, the
// companions under free ids, rider seats and followers, the story-stage
// character, the duplicate-id check and collision-only map objects.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/attach_item_name.h"
#include "game/field/char_work.h"
#include "game/field/field_attached_equip.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/field/field_shared_helpers.h"
#include "game/script/support_routines.h"
#include "game/objects/bounded_text.h"
#include "game/objects/object_work.h"
#include "game/tables/text_tables.h"

using Zizuz::Math::Vector3;

namespace {

// The kRow values are bits of the name row's m_smallValue, tested in createChara; kKindFollower is
// a character role instead, set by makeFollower.
constexpr std::uint8_t kRowFaceModel = 0x1;
constexpr std::uint8_t kRowMarker = 0x4;
constexpr std::uint8_t kRowNoFootprints = 0x8;
constexpr std::uint8_t kKindFollower = 3;

bool empty(const char* value) { return value == nullptr || value[0] == '\0'; }

}  // namespace

// Seat 0 gives 155 and 1.25 with options 0, but 215 and 1.05 with options 0x2, while seat 1 gives
// the opposite pair. Seat 2 ignores the options, and a seat outside 0 to 2 gets zeros.
FollowerSeat followerSeatValues(std::int32_t seat, std::uint32_t options) {
    const bool swapped = (options & 0x2u) != 0;
    switch (seat) {
        case 0:
            return swapped ? FollowerSeat{215.0f, 1.05f} : FollowerSeat{155.0f, 1.25f};
        case 1:
            return swapped ? FollowerSeat{155.0f, 1.25f} : FollowerSeat{215.0f, 1.05f};
        case 2:
            return FollowerSeat{220.0f, 1.0f};
        default:
            return FollowerSeat{0.0f, 0.0f};
    }
}

// Settles the model and display names from the arguments, the name row and the costume, then
// creates the character, lists it if asked and adds its face model. Null means nothing was kept: a
// character that fails on the way is deleted here. The caller's scripts and role come afterwards,
// as in createSubCharacter.
CharWork* FieldMap::createChara(const char* modelName, const char* settingName, std::uint16_t id,
                                const Vector3& position, const Vector3& rotation, const Vector3& scale, float radius,
                                float height, std::int32_t option1, std::int32_t option2, std::int32_t option3,
                                std::int32_t option4, bool addToList, std::int32_t furtherOption, bool noFaceModel) {
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    const NameTableData* row = names != nullptr ? names->find(id) : nullptr;
    char model[48] = {};
    if (!empty(modelName)) {
        // The row of the id comes first; the model name is searched only when the id has no row,
        // so an unlisted id can still borrow flags and names from its model's row.
        if (row == nullptr && names != nullptr) {
            row = names->findByName(modelName);
        }
        // The limit leaves out the last byte of the zeroed buffer, so a long name is cut and still
        // ends in a zero.
        ObjectText::copyBounded(model, sizeof model - 1, modelName);
    }
    // A short model name is only a placeholder for the row's.
    if ((empty(modelName) || std::strlen(modelName) <= 2) && row != nullptr) {
        // A null, empty or two-letter name is replaced when a row exists; without a row, a short
        // name stays as given.
        ObjectText::copyBounded(model, sizeof model - 1, text(row->m_model));
    }
    // The setting name serves only as the display name, and only when the row has no name of its
    // own.
    char setting[48] = {};
    if (!empty(settingName)) {
        ObjectText::copyBounded(setting, sizeof setting - 1, settingName);
    } else if (row != nullptr) {
        ObjectText::copyBounded(setting, sizeof setting - 1, text(row->m_fifthName));
    }
    // This comes before the costume is looked up, so a costume alone does not rescue a call that
    // has no model name.
    if (model[0] == '\0') {
        frameworkLog(1, "createChara assetId is null\n");
        return nullptr;
    }
    // The list's bound is asked before anything is allocated; a character that stays out of the
    // list is not held to it.
    if (addToList && !m_characterBound.admits(m_objectLists[0].count(), "createChara")) {
        return nullptr;
    }
    auto* character = new CharWork(id);
    if (character == nullptr) {
        return nullptr;
    }
    // A worn costume puts its own model on the character.
    const char* costume = app != nullptr ? getWornCostumeName(*app, id, nullptr) : nullptr;
    // A costume name shorter than five characters is ignored. A longer one overwrites the model
    // chosen above, so it has to come after that choice and before create.
    if (costume != nullptr && std::strlen(costume) >= 5) {
        ObjectText::copyBounded(model, sizeof model - 1, costume);
    }
    frameworkLog(2, "  createChara( %s, id=%d )\n", model, static_cast<int>(id));
    const std::uint8_t rowFlags = row != nullptr ? row->m_smallValue : 0;
    if ((rowFlags & kRowMarker) != 0) {
        character->setFlags(0x20000000u, false);
        character->m_rowMarker = 1;
    }
    if ((rowFlags & kRowNoFootprints) != 0) {
        character->setFlags(CharWork::kFlagNoFootprints, false);
    }
    const char* display = row != nullptr && !empty(text(row->m_name)) ? text(row->m_name) : setting;
    if (!character->create(model, display, position, rotation, scale, height, radius, option1, option2 != 0,
                           static_cast<std::uint32_t>(option3), static_cast<std::uint32_t>(option4),
                           furtherOption != 0, id)) {
        // It is in no list yet, so a plain delete is enough here; once listed, a character has to
        // leave through releaseCharacter.
        delete character;
        return nullptr;
    }
    character->m_chrId = id;
    character->resetMeshVisibility(m_environment.timeType, 0);
    // The list is joined only after create has succeeded, so a half-made character is never found
    // in it.
    if (addToList && m_objectLists[0].pushBack(character) != Zizuz::ZE_RESULT_NO_ERROR) {
        frameworkLog(1, "createChara: no room in the character list for %d\n", static_cast<int>(id));
        delete character;
        return nullptr;
    }
    // The caller can refuse the face with noFaceModel even when the row asks for one. The result
    // of createFaceModel is not checked, so a missing face model does not fail the character.
    if ((rowFlags & kRowFaceModel) != 0 && !noFaceModel) {
        character->setFlags(CharWork::kFlagWantsFaceCharacter, false);
        createFaceModel(*character);
    }
    character->setFlags(CharWork::kFlagShadowOn, false);
    character->m_stepUpHeight[0] = 0.0f;
    // Half the radius: a party member's 0.48 gives 0.24.
    character->m_stepUpHeight[1] = radius * 0.5f;
    character->m_stepUpHeight[2] = 0.0f;
    // It comes wearing what its slots hold.
    update_attached_equip(*this, character);
    return character;
}

// A character has at most one face model: a second call returns the first. The face shares its
// owner's id, position, rotation and scale, and has no height or radius.
CharWork* FieldMap::createFaceModel(CharWork& character) {
    if (character.m_subCharacter != nullptr) {
        return character.m_subCharacter;
    }
    // The face model is the owner's name with "fc" added, so "c01" looks for "c01fc".
    char model[64];
    (void)snprintf_s(model, sizeof model, "%sfc", character.getName() != nullptr ? character.getName() : "");
    auto* face = new CharWork(character.getId());
    if (face == nullptr) {
        return nullptr;
    }
    // Set before create, so that the character is already marked as a face while it is being made.
    face->m_isFaceCharacter = 1;
    if (!face->create(model, character.getName(), character.getPosition(), character.getRotation(),
                      character.getScale(), 0.0f, 0.0f, 0, true, 1, 2, true, character.getId())) {
        frameworkLog(1, "createChara: the face model %s is not loaded\n", model);
        delete face;
        return nullptr;
    }
    // The face does not join the map's character list; the owner's pointer is what leads to it.
    character.m_subCharacter = face;
    character.m_driveSubCharacter = 1;
    return face;
}

// Hands out the lowest free companion id: with 3400 and 3402 taken it returns 3401. The id counts
// as used from here on, so a caller that fails later must give it back with releaseAnyChrId. kNoId
// comes back when all nine are taken or the id cannot be recorded.
std::uint16_t FieldMap::takeAnyChrId() {
    for (std::uint16_t id = FieldCharacterRecords::kAnyChrIdFirst; id <= FieldCharacterRecords::kAnyChrIdLast; ++id) {
        bool used = false;
        for (std::uint16_t taken : m_characters.anyChrIds) {
            used = used || taken == id;
        }
        if (!used) {
            return m_characters.anyChrIds.pushBack(id) == Zizuz::ZE_RESULT_NO_ERROR ? id : CharWork::kNoId;
        }
    }
    frameworkLog(1, "ANY_CHRID is not empty. \n");
    return CharWork::kNoId;
}

// An id that is not in the list changes nothing, which lets releaseCharacter call this for any
// character, companion or not.
void FieldMap::releaseAnyChrId(std::uint16_t id) {
    Zizuz::PArray<std::uint16_t>& ids = m_characters.anyChrIds;
    for (std::uint32_t n = 0; n < ids.count(); ++n) {
        if (ids[n] != id) {
            continue;
        }
        // The last id moves into the freed place and the list is then cut by one, so order is not
        // kept: releasing 3400 from 3400, 3401, 3402 leaves 3402, 3401.
        ids[n] = ids[ids.count() - 1];
        if (ids.count() == 1) {
            ids.reset();
        } else {
            Zizuz::PArray<std::uint16_t> kept;
            if (kept.resize(ids.count() - 1) == Zizuz::ZE_RESULT_NO_ERROR) {
                std::memcpy(kept.begin(), ids.begin(), kept.count() * sizeof(std::uint16_t));
                (void)ids.assign(kept);
            }
        }
        // One match is enough, since takeAnyChrId never adds an id that is already in the list.
        return;
    }
}

// Reuses the character that findChara gives for modelId, or creates it with its animation script.
// Radius and height matter only on creation; role, stand type and the cleared talk function are
// applied either way. A newId of -1 leaves the id as it is.
CharWork* FieldMap::createSubCharacter(std::uint16_t modelId, std::int32_t newId, float radius, float height,
                                       std::uint8_t kind, std::uint8_t standType, std::int32_t) {
    CharWork* character = findChara(modelId);
    if (character == nullptr) {
        character = createChara(nullptr, nullptr, modelId, Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f),
                                Vector3(1.0f, 1.0f, 1.0f), radius, height, 0, 1, 3, 8, true, 0, false);
        if (character == nullptr) {
            return nullptr;
        }
        const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
        if (const NameTableData* row = names != nullptr ? names->find(modelId) : nullptr;
            row != nullptr && !empty(text(row->m_animationScript))) {
            (void)character->loadAniScript(text(row->m_animationScript), false, false);
        }
    }
    // The new id goes on only after creation, because the name row and the script are looked up
    // under the model's id. That id stays readable in m_modelChrId.
    if (newId != -1) {
        character->m_modelChrId = modelId;
        character->m_chrId = static_cast<std::uint16_t>(newId);
    }
    character->m_talkFunctionName[0] = '\0';
    character->m_characterRole = kind;
    character->m_standType = standType;
    // A mount starts out deactivated and hidden; the other kinds are deactivated only. createRider
    // activates its character again afterwards.
    character->deactivate(kind == kKindMount);
    if (kind == kKindMount) {
        character->setFlags(CharWork::kFlagHidden, true);
    }
    character->updateModelMatrix(0);
    return character;
}

// Gives an owner a sub-character. A linkSlot of -1 means no companion id and no link; otherwise an
// id is taken first, and each later failure must return it or one of the nine would stay used up.
CharWork* FieldMap::attachSubCharacter(std::uint16_t ownerId, std::uint16_t modelId, std::int32_t linkSlot,
                                       float radius, float height, std::uint8_t kind) {
    std::int32_t newId = -1;
    if (linkSlot != -1) {
        const std::uint16_t id = takeAnyChrId();
        if (id == CharWork::kNoId) {
            return nullptr;
        }
        newId = id;
    }
    // The owner is looked up before the sub-character is made, so a missing owner leaves no stray
    // character behind.
    CharWork* owner = findChara(ownerId);
    if (owner == nullptr) {
        if (newId != -1) {
            releaseAnyChrId(static_cast<std::uint16_t>(newId));
        }
        return nullptr;
    }
    CharWork* sub = createSubCharacter(modelId, newId, radius, height, kind, 0, 0);
    if (sub == nullptr) {
        if (newId != -1) {
            releaseAnyChrId(static_cast<std::uint16_t>(newId));
        }
        return nullptr;
    }
    // Linked after createSubCharacter, which has by then put the companion id on it. The link lets
    // releaseCharacter take the sub-character along with its owner, and releaseLinkedChara find it
    // by its slot.
    if (linkSlot != -1) {
        (void)owner->addSpawnedChar(sub->getId(), static_cast<std::uint16_t>(linkSlot));
    }
    // The map keeps a plain pointer to the mount; releaseCharacter clears it when the mount goes.
    if (kind == kKindMount) {
        m_playerMount = sub;
    }
    return sub;
}

// Turns an existing character into a follower: role, flags, action and collision radius. Its angle
// and distance are not set here but by createRider and assignRider. Bit 0x1 of flag also makes it
// tangible.
void FieldMap::makeFollower(CharWork* character, std::uint32_t flag, float radius) {
    if (character == nullptr) {
        return;
    }
    character->m_charFlags2 |= 0x20u;
    character->m_characterRole = kKindFollower;
    character->setFlags(0x400u, false);
    if ((flag & 0x1u) != 0) {
        character->clearFlags(CharWork::kFlagIntangible, false);
    }
    character->changeAction(1, 0);
    // A negative radius keeps the present one, while 0 is taken as a real value.
    character->setCollisionRadius(radius < 0.0f ? character->getCollisionRadius() : radius);
    // An update with no time passed, run after the changes above.
    character->update(0.0f, -1);
}

// Makes or reuses a character for one of the seats 0 to 2. It is refused while a battle is active,
// which assignRider does not check.
CharWork* FieldMap::createRider(std::int32_t seat, std::uint16_t modelId, float radius, float height,
                                std::uint8_t kind, std::uint8_t standType, std::uint32_t options) {
    const BattleProcBase* battle = m_heap.battle;
    if ((battle != nullptr && battle->isActive()) || seat < 0 ||
        seat >= static_cast<std::int32_t>(FieldCharacterRecords::kRiderSeats)) {
        return nullptr;
    }
    // The -1 keeps the model's own id, so a rider uses up no companion id.
    CharWork* rider = createSubCharacter(modelId, -1, radius, height, kind, standType, 0);
    if (rider == nullptr) {
        return nullptr;
    }
    m_riders[seat] = rider;
    rider->m_ridingSeat = static_cast<std::int8_t>(seat);
    // createSubCharacter leaves the character deactivated, so it has to be activated before it can
    // follow.
    rider->activate(true);
    const FollowerSeat place = followerSeatValues(seat, options);
    rider->m_followAngle = place.angle;
    rider->m_followDistance = place.distance;
    makeFollower(rider, 0, radius);
    return rider;
}

// Seats a character that already exists and creates nothing. The seat's pointer is simply
// replaced; an earlier rider stays in the character list.
void FieldMap::assignRider(std::int32_t seat, CharWork* character, std::uint32_t flag, float radius) {
    if (character == nullptr || seat < 0 || seat >= static_cast<std::int32_t>(FieldCharacterRecords::kRiderSeats)) {
        return;
    }
    makeFollower(character, flag, radius);
    // Seats 1 and 2 both take seat 1's place here, 215 and 1.05, and with options 0 the seats are
    // not swapped.
    const FollowerSeat place = followerSeatValues(seat == 0 ? 0 : 1, 0);
    character->m_followAngle = place.angle;
    character->m_followDistance = place.distance;
    character->m_ridingSeat = static_cast<std::int8_t>(seat);
    m_riders[seat] = character;
}

// Takes a character out of play without deleting it: deactivated, looking nowhere, without speed
// and facing zero. syncPartyCharacters parks each member it creates this way until something
// places it.
void FieldMap::parkCharacter(CharWork* character) {
    if (character == nullptr) {
        return;
    }
    character->clearFlags(0x10u, false);
    character->deactivate(false);
    character->resetLook(0.0f);
    // High above the origin, 1000 up, out of the way of the map.
    character->setPosition(Vector3(0.0f, 1000.0f, 0.0f));
    character->setRotationAndTurn(Vector3(0.0f, 0.0f, 0.0f), true);
    character->m_moveSpeed = 0.0f;
    character->setControllerParams(0.0f, 0.0f, 0.0f);
    // Run after the position and speed are set, with no time passed, so the character does not
    // travel on the way.
    character->update(0.0f, -1);
    character->stopMove();
}

// Puts the mount and the three riders back into their waiting animation, turned to their stored
// facing. changeAction also resets their action to 1, as makeFollower does.
void FieldMap::settleRiders(bool changeAction) {
    CharWork* seated[4] = {m_playerMount, m_riders[0], m_riders[1],
                           m_riders[2]};
    for (CharWork* character : seated) {
        // Empty seats are skipped, and so is a character with the mount role, or one that is
        // inactive or hidden.
        if (character == nullptr || character->m_characterRole == kKindMount ||
            character->hasFlags(CharWork::kFlagInactive | CharWork::kFlagHidden)) {
            continue;
        }
        (void)character->playAni("AniWait");
        character->setRotationAndTurn(character->m_facing, true);
        if (changeAction) {
            character->changeAction(1, 0);
        }
    }
}

// Compares each pair once, since b starts after a, and stops at the first match: true means at
// least two listed characters share an id, not how many do.
bool FieldMap::checkDuplicateIds() const {
    const std::uint32_t count = getCharacterCount();
    for (std::uint32_t a = 0; a < count; ++a) {
        for (std::uint32_t b = a + 1; b < count; ++b) {
            const CharWork* first = getCharacter(a);
            const CharWork* second = getCharacter(b);
            if (first->getId() == second->getId()) {
                // The message says that character ids are duplicated, and gives the id and both
                // names.
                frameworkLog(1, "キャラIDが重複しています。chrId:%d (%s) (%s)\n", static_cast<int>(first->getId()),
                             first->getName(), second->getName());
                return true;
            }
        }
    }
    return false;
}

// Back to the defaults: no flags counted, scale 1, height 1.6 and radius 0.1.
void FieldMap::resetStageRecord(StageCharacterRecord& record) const { record = StageCharacterRecord(); }

// Keeps at most 50 flags and returns how many it took, so a count of 60 stores and returns 50. The
// limit also keeps the count within its one byte.
std::uint32_t FieldMap::setStageFlags(StageCharacterRecord& record, std::uint32_t count,
                                      const std::uint16_t* flags) const {
    const std::uint32_t taken = count < StageCharacterRecord::kStageCapacity ? count : StageCharacterRecord::kStageCapacity;
    record.count = static_cast<std::uint8_t>(taken);
    if (flags != nullptr && taken != 0) {
        std::memcpy(record.flags, flags, taken * sizeof(std::uint16_t));
    }
    return taken;
}

// Goes from the last entry to the first, so the latest stage whose flag is set wins: with entries
// 0 and 2 set out of four, the result is 2. An empty record starts at -1, skips the loop and
// returns -1.
std::int32_t FieldMap::findCurrentStage() const {
    const StageCharacterRecord& record = m_characters.stage;
    for (std::int32_t n = static_cast<std::int32_t>(record.count) - 1; n >= 0; --n) {
        if (app != nullptr && app->checkFlag(record.flags[n])) {
            return n;
        }
    }
    return -1;
}

// Brings in the character of the current story stage, or refreshes the one already there.
// stageValues is indexed by stage, so it needs an entry for every flag in the record. Null comes
// back with an empty record or while a battle is pending.
CharWork* FieldMap::spawnStageCharacter(std::uint16_t id, std::int32_t mode, const std::uint8_t* stageValues) {
    const StageCharacterRecord& record = m_characters.stage;
    if (record.count == 0 || m_pendingBattle != -1 || stageValues == nullptr) {
        return nullptr;
    }
    const std::int32_t stage = findCurrentStage();
    // A value of 0 means the character does not appear at this stage. The check comes before the
    // lookup, so one already on the map is left untouched.
    if (stage < 0 || stageValues[stage] == 0) {
        return nullptr;
    }
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    const NameTableData* row = names != nullptr ? names->find(id) : nullptr;
    CharWork* character = findChara(id);
    if (character == nullptr) {
        // The animation script comes from the base entry, while the talk name below comes from the
        // id's own row.
        const NameTableData* base = names != nullptr ? names->findBaseEntry(id) : nullptr;
        const float s = record.scale;
        // Size, radius and height come from the stage record, with one scale for all three axes.
        character = createChara(nullptr, nullptr, id, Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f),
                                Vector3(s, s, s), record.radius, record.height, 0, 1, 3, 8, true, 0, false);
        if (character == nullptr) {
            return nullptr;
        }
        character->m_characterRole = 0;
        // It was created at the origin, so a tangible character is set on the ground; an
        // intangible one stays where it is.
        if (!character->hasFlags(CharWork::kFlagIntangible)) {
            character->snapToGround();
        }
        if (base != nullptr && !empty(text(base->m_animationScript))) {
            (void)character->loadAniScript(text(base->m_animationScript), false, false);
        }
    }
    // A party member keeps its flags, colour and thread; only other characters take the stage
    // value and are reset to plain white.
    if (app == nullptr || !app->isPartyMember(id)) {
        character->m_stageValue = stageValues[stage];
        character->m_stageValueSet = 1;
        character->clearFlags(0x1u | 0x6000u, false);
        resetChrFlags(character, 0x21u);
        character->setColor(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
        character->getThread(3).init();
    }
    // A talk name that is empty or the word "null" means the character has no talk, and then no
    // setting function is run either.
    if (row != nullptr && std::strcmp(text(row->m_talkName), "null") != 0 && !empty(text(row->m_talkName))) {
        // Mode 2 leaves both talk names alone, mode 1 sets the function and loads the script, and
        // other modes set the function only. A talk name of "abc" gives the function "TK_abc" and
        // the script "tk_abc".
        if (mode != 2) {
            char function[64];
            (void)snprintf_s(function, sizeof function, "TK_%s", text(row->m_talkName));
            ObjectText::copyBounded(character->m_talkFunctionName, sizeof character->m_talkFunctionName - 1, function);
        }
        if (mode == 1) {
            char script[64];
            (void)snprintf_s(script, sizeof script, "tk_%s", text(row->m_talkName));
            ObjectText::copyBounded(character->m_talkScriptName, sizeof character->m_talkScriptName - 1, script);
            character->loadTalkScript(script);
        }
        // Logs "--- NAME_setting" and starts it from the map's script on the
        // character's thread, from the next script update on.
        character->runSettingFunction(&getSceneScript(), false);
    }
    // Reached for a new character and for one found on the map, so the result does not tell which
    // it was.
    return character;
}

// A map object with a rigid body but an empty model, so it collides and shows nothing. Shape,
// rigid type and collision group are given by name and parsed here.
ObjectWork* FieldMap::createCollisionObject(const char* name, const char* shape, const char* rigid, const char* group,
                                            float sizeX, float sizeY, float sizeZ) {
    auto* object = new ObjectWork(nullptr, name, 0x3);
    if (object == nullptr) {
        return nullptr;
    }
    object->m_role = ObjectBase::kRoleMapObject;
    // A null name becomes empty text for the model.
    if (!object->createEmptyModel(name != nullptr ? name : "")) {
        delete object;
        return nullptr;
    }
    const float size[3] = {sizeX, sizeY, sizeZ};
    (void)object->createRigidBody(nullptr, ObjectBase::parseShapeType(shape), ObjectBase::parseRigidType(rigid),
                                  ObjectBase::parseCollisionGroup(group), nullptr, size, nullptr, nullptr, 1);
    object->setObjFlag(0x3);
    // The caller gets the object only when the map has accepted it into its objects.
    return appendMapObject(object) ? object : nullptr;
}

// Adds one name part to the exclusions. False means it was empty, the list's bound refused it, or
// the list could not grow.
bool FieldMap::addAssetExclusion(const char* part) {
    if (empty(part) || !m_exclusionBound.admits(m_characters.exclusions.count(), "addAssetExclusion")) {
        return false;
    }
    // Zeroed first and filled up to 31 characters, so a longer part is cut and still ends in a
    // zero.
    AssetExclusion entry = {};
    ObjectText::copyBounded(entry.text, sizeof entry.text - 1, part);
    return m_characters.exclusions.pushBack(entry) == Zizuz::ZE_RESULT_NO_ERROR;
}

// Empties the map's treasure box and proximity trigger lists and drops its character pointers. The
// character list itself is not touched here.
void FieldMap::releaseFieldContents() {
    for (void* record : m_objectLists[1]) {
        // The lists hold untyped pointers, so each record must be cast to its own type before the
        // delete; list 1 holds treasure boxes and list 4 triggers.
        delete static_cast<TreasureBoxRecord*>(record);
    }
    m_objectLists[1].reset();
    for (void* trigger : m_objectLists[4]) {
        delete static_cast<ProximityTriggerRecord*>(trigger);
    }
    m_objectLists[4].reset();
    // All companion ids become free at once, whoever still carries one.
    m_characters.anyChrIds.reset();
    // Riders, mount and players are only forgotten here, not deleted, because these pointers do
    // not own them.
    for (CharWork*& rider : m_riders) {
        rider = nullptr;
    }
    m_playerMount = nullptr;
    m_player = nullptr;
    m_lastPlayer = nullptr;
}
