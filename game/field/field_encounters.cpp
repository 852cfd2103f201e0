// Encounters and the hand-over to battle: the encounter sets drawn from the
// map script's battle sets, the monster bank of a map, the field
// characters' step with respawn, monster contact, the start of a battle on
// the transition thread, and its end, which runs the battle script's
// result hook and goes back to the field.
#include <cmath>
#include <cstring>

#include "engine/core/engine_string.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/modes/infinity/infinity.h"
#include "game/objects/collision_owner.h"
#include "game/script/script_text.h"
#include "game/script/support_routines.h"
#include "game/tables/small_tables.h"
#include "game/tables/status_table.h"

namespace {

using Zizuz::Math::Vector3;

// Names in the script's tables sit in fixed fields of 16 bytes that need not end in a zero, so
// they are measured with a bound and copied out before use as C strings. Throughout this code a
// name of 3 characters or fewer counts as an empty slot.
constexpr std::uint32_t kNameField = 16;
constexpr std::uint32_t kSlots = 8;
constexpr std::uint32_t kLevelSlots = 4;
// The bank owns the ids from 2500 up to but not including 2520, so it holds 20 monsters at most.
// parkFieldCharacters recognises bank monsters by this same range.
constexpr std::uint16_t kFirstBankId = 2500;
constexpr std::uint16_t kBankEnd = 2520;
// Three flag bits (0x80000000, 0x40000000 and 0x08000000), any one of which keeps a defeated
// monster down. kWanted is one of them, so a monster with that flag never comes back through
// updateFieldCharacters.
constexpr std::uint32_t kNoRespawn = 0xC8000000;
constexpr std::uint32_t kWanted = 0x40000000;
// The flags 0x20 and 0x40, which have to move together: disableFlaggedMonsters sets both on a
// defeated monster and the respawn in updateFieldCharacters clears both.
constexpr std::uint32_t kHiddenPair = 0x60;
constexpr float kFarAway = 10000.0f;
constexpr std::uint8_t kRoleFollower = 3;
constexpr std::uint32_t kEnemyAdvantageEffect = 1100;

std::uint32_t nameLength(const std::uint8_t* field) {
    return static_cast<std::uint32_t>(strnlen(reinterpret_cast<const char*>(field), kNameField));
}

// The out buffer must hold 16 bytes. At most 15 characters are taken, so a field filled to its
// last byte loses that character to the terminator.
void copyName(char* out, const std::uint8_t* field) {
    const std::uint32_t length = std::min<std::uint32_t>(nameLength(field), kNameField - 1);
    std::memcpy(out, field, length);
    out[length] = '\0';
}

bool isMonster(const CharWork& c) { return c.getKind() == CharWork::kRoleMonster; }
bool isActiveAndShown(const CharWork& c) { return !c.hasFlags(CharWork::kFlagInactive | CharWork::kFlagHidden); }
bool isDefeated(const CharWork& c) { return (c.m_charFlags2 & kDefeated) != 0; }
// The stored set id is read as a signed 16-bit number: 0xFFFF becomes -1 and means that the entry
// names no battle. The count is tested first because entry 0 is only meaningful when there is one.
bool hasFirstBattle(const CharWork& c) {
    return c.m_battleEntryCount != 0 && static_cast<std::int16_t>(c.m_battleEntries[0].battleSet) >= 0;
}

}  // namespace

// startFieldBattle calls this before it fills the sets, so no participant or drawn monster of an
// earlier encounter is carried into the next battle.
void FieldMap::clearEncounterSets() {
    for (std::uint16_t& id : m_battleParticipants) {
        id = kNoId;
    }
    for (EncounterSet& set : m_encounterSets) {
        set = EncounterSet();
    }
}

// Fills one encounter set with a random draw from a monster set and returns the battle id held in
// the battle set's header, or kNoId when the index is out of range or no monster set is found. The
// slot is reset before the lookup, so a failed call still discards what it held, though an index
// out of range touches nothing.
std::uint16_t FieldMap::setBattle(std::uint32_t index, std::int32_t battleSetId, std::int32_t monsterSetId) {
    if (index >= kEncounterSetCount) {
        frameworkLog(1, "FieldMap::setBattle() 戦闘の設定限界数を超えています。(%d >= ENCOUNT_MAX)\n",
                     static_cast<int>(index));
        return kNoId;
    }
    EncounterSet& set = m_encounterSets[index];
    set = EncounterSet();
    // The header is copied only from a set that is there.
    const std::uint8_t* battleSet = getBattleSet(battleSetId);
    if (battleSet != nullptr) {
        std::memcpy(set.header, battleSet, kMonsterSetHeaderSize);
        // Bytes 42 and 43 are cleared in the copy only, the script's own data staying as it is.
        // The battle id returned at the end lies just before them, in bytes 40 and 41.
        set.header[42] = set.header[43] = 0;
        copyName(set.map, battleSet);
    }
    KX3Script& settings = m_scripts[kSystem2Script];
    // The hook has to run before the monster set is looked up, because it may replace the caller's
    // choice through variable 0. The value 255 there keeps the caller's monsterSetId.
    runHook(settings, "SetBattleSetting");
    if (const std::int32_t chosen = settings.getVar(0); chosen != 255) {
        monsterSetId = chosen;
    }
    const std::uint8_t* level = nullptr;
    const std::uint8_t* monsters = battleSet != nullptr ? findMonsterSet(battleSetId, monsterSetId, &level) : nullptr;
    if (monsters == nullptr) {
        frameworkLog(6, "該当する戦闘がありません。battleset(%d) monset(%d)", static_cast<int>(battleSetId),
                     static_cast<int>(monsterSetId));
        return kNoId;
    }
    // One draw per slot, whatever its rate: the sequence does not depend on it.
    for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
        // A monster set has eight names of 16 bytes from offset 4, which end at 4 + 8 * 16 = 132,
        // where the eight rate bytes begin.
        const std::uint8_t* name = monsters + 4 + slot * kNameField;
        const std::uint8_t rate = monsters[132 + slot];
        const std::uint32_t length = nameLength(name);
        if (rate != 0 && length <= 3) {
            frameworkLog(1, "出現確率が0ではありませんが、出現キャラが空欄です\n");
        }
        const std::uint32_t draw = randomUint();
        // The rate is a percentage: 30 accepts the remainders 0 to 29, 100 always accepts and 0
        // never does. Accepted names are packed from the front, so if only slots 2 and 5 pass they
        // become monsters 0 and 1.
        if (draw % 100 < rate && length > 3) {
            copyName(set.monsters[set.monsterCount++], name);
        }
    }
    StatusTable* status = app != nullptr ? app->getTables().status : nullptr;
    if (level != nullptr && status != nullptr) {
        for (std::uint32_t slot = 0; slot < kLevelSlots; ++slot) {
            std::uint16_t value = 0;
            // The level block has four names from offset 8 and, after them at 8 + 4 * 16 = 72,
            // four 16-bit values in the same order. A value of 0 leaves the named row alone.
            std::memcpy(&value, level + 72 + slot * 2, sizeof value);
            char name[kNameField];
            copyName(name, level + 8 + slot * kNameField);
            std::int32_t row = -1;
            // The value goes into the shared status table, not into the encounter set, so it stays
            // there after this call. It is capped at the application's maximum level.
            if (value != 0 && status->findByName(name, &row) != nullptr && row >= 0) {
                status->statusRows[static_cast<std::uint32_t>(row)].counter =
                    value >= app->getMaxLevel() ? app->getMaxLevel() : value;
            }
        }
    }
    std::uint16_t battleId = 0;
    std::memcpy(&battleId, set.header + 40, sizeof battleId);
    return battleId;
}

// Creates in advance the monsters that battles on this map can call for. The first pass goes over
// the first battle entry of each field monster and gathers how many of each name are needed; the
// second creates that many characters, parked far away and inactive, for findBankMonster to find
// by id or name.
void FieldMap::createMonsterBank() {
    noteStep("createMonsterBank");
    StatusTable* status = app != nullptr ? app->getTables().status : nullptr;
    // The largest count of each name in one monster set, names in first-seen order.
    struct Wanted {
        char name[kNameField];
        std::uint32_t count;
    };
    Wanted wanted[kBankEnd - kFirstBankId] = {};
    std::uint32_t wantedCount = 0;
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        const CharWork* c = getCharacter(n);
        if (c == nullptr || !isMonster(*c) || !hasFirstBattle(*c)) {
            continue;
        }
        const std::uint8_t* set = findMonsterSet(static_cast<std::int16_t>(c->m_battleEntries[0].battleSet),
                                                 static_cast<std::int16_t>(c->m_battleEntries[0].monsterSet), nullptr);
        if (set == nullptr) {
            continue;
        }
        for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
            const std::uint8_t* field = set + 4 + slot * kNameField;
            if (set[132 + slot] == 0 || nameLength(field) <= 3) {
                continue;
            }
            char name[kNameField];
            copyName(name, field);
            // Counts the slots of this set with the same name, ignoring case. A name that fills
            // several slots is counted again at each of them, which does no harm because only the
            // maximum is kept.
            std::uint32_t inSet = 0;
            for (std::uint32_t other = 0; other < kSlots; ++other) {
                char otherName[kNameField];
                copyName(otherName, set + 4 + other * kNameField);
                inSet += set[132 + other] != 0 && nameLength(set + 4 + other * kNameField) > 3 &&
                                 _stricmp(otherName, name) == 0
                             ? 1
                             : 0;
            }
            std::uint32_t k = 0;
            while (k < wantedCount && _stricmp(wanted[k].name, name) != 0) {
                ++k;
            }
            if (k == wantedCount) {
                if (wantedCount == std::size(wanted)) {
                    continue;  // more names than the bank could ever hold
                }
                copyBounded(wanted[k].name, kNameField, name);
                wanted[k].count = 0;
                ++wantedCount;
            }
            // The maximum and not the sum: if one set has a name twice and another has it three
            // times, three copies are made, since the copies are shared between the sets.
            wanted[k].count = std::max(wanted[k].count, inSet);
        }
    }
    std::uint16_t id = kFirstBankId;
    for (std::uint32_t k = 0; k < wantedCount; ++k) {
        std::int32_t index = -1;
        const StatusData* row = status != nullptr ? status->findByName(wanted[k].name, &index) : nullptr;
        if (row == nullptr) {
            frameworkLog(1, "createMonsterBank( %s ) t_mons に見つかりません。\n", wanted[k].name);
            continue;
        }
        // Ids run on across the names, and creation stops for good once 2519 has been given out,
        // so names seen first have priority. An id is used up even if createChara fails, whereas a
        // name without a status row uses none.
        for (std::uint32_t copy = 0; copy < wanted[k].count && id < kBankEnd; ++copy) {
            float height = 0.0f;
            float radius = 0.0f;
            // The two parameters are copied byte for byte because their bits are those of a float;
            // an ordinary conversion would give a different number.
            std::memcpy(&height, &row->params[1], sizeof height);
            std::memcpy(&radius, &row->params[2], sizeof radius);
            CharWork* monster = createChara(row->text2.c_str(), row->name.c_str(), id++, Vector3(kFarAway, 0.0f, 0.0f),
                                            Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f), radius, height, 0,
                                            1, 3, 8, true, 0, false);
            if (monster == nullptr) {
                continue;
            }
            monster->m_characterRole = CharWork::kRoleMonster;
            (void)monster->loadAniScript(row->text3.c_str(), false, false);
            // findBankMonster compares against this name, so it has to be the name from the
            // monster set and not the one in the status row.
            copyBounded(monster->m_bankName, sizeof monster->m_bankName, wanted[k].name);
            monster->deactivate(true);
        }
    }
}

// Returns the first free character that matches either the id or the name; pass kNoId or a name of
// 3 characters or fewer to leave that test out. The character is not marked here: until
// m_bankInUse is set on it, a second call returns the same one.
CharWork* FieldMap::findBankMonster(std::uint16_t id, const char* name) const {
    const bool byName = name != nullptr && std::strlen(name) > 3;
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        CharWork* c = getCharacter(n);
        if (c == nullptr || c->m_bankInUse != 0) {
            continue;
        }
        if ((id != kNoId && c->getId() == id) || (byName && c->m_bankName[0] != '\0' && _stricmp(c->m_bankName, name) == 0)) {
            return c;
        }
    }
    return nullptr;
}

// Records contact between the player and a monster, given in either order. Nothing starts here:
// the monster's id is left in m_battleParticipants[0], where updateContacts picks it up. Returns
// false for other pairs, for a monster that is inactive, hidden or defeated, and when something
// solid lies between the two.
bool FieldMap::registerStrike(CharWork* a, CharWork* b) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    CharWork* player = getPlayerChara();
    if (isMonster(*a) && b == player) {
        std::swap(a, b);
    }
    if (a != player || !isMonster(*b) || !isActiveAndShown(*b) || isDefeated(*b)) {
        return false;
    }
    const Vector3 lift(0.0f, 1.0f, 0.0f);
    KX3App::RayHitResult hit{};
    CollisionOwner* owner = nullptr;
    if (app != nullptr && app->rayTest(&hit, &owner, a->getPosition() + lift, b->getPosition() + lift, 0x688, 0)) {
        // Only a body that lets the strike through (its flag 8) does not block.
        if (owner == nullptr || (owner->m_flags & CollisionOwner::kFlagPassPlayer) == 0) {
            return false;
        }
    }
    m_battleParticipants[0] = b->getId();
    return true;
}

// Works out which monsters would join a battle with the given one and has the chains between them
// drawn. The given monster is listed whatever its distance, but others are added only if it stands
// within 8 of the player on the ground plane and is neither flagged kWanted nor rare.
void FieldMap::updateMonsterLinks(std::uint16_t monsterId) {
    for (std::uint16_t& id : m_linkedMonsters) {
        id = kNoId;
    }
    const CharWork* player = getPlayerChara();
    if (player == nullptr) {
        return;
    }
    CharWork* first = monsterId != kNoId ? findChara(monsterId) : nullptr;
    struct Linked {
        std::uint16_t id;
        float distance;
    };
    Linked list[kEncounterSetCount * 8] = {};
    std::uint32_t count = 0;
    if (first != nullptr) {
        list[count++] = {first->getId(), 0.0f};
    }
    const Vector3& p = player->getPosition();
    auto xz = [](const Vector3& a, const Vector3& b) {
        const float dx = a.getX() - b.getX();
        const float dz = a.getZ() - b.getZ();
        return dx * dx + dz * dz;
    };
    const bool linksOthers = first != nullptr && (first->m_charFlags2 & kWanted) == 0 && !first->isRareMonster();
    if (linksOthers && xz(p, first->getPosition()) < 8.0f * 8.0f) {
        for (std::uint32_t n = 0; n < getCharacterCount() && count < std::size(list); ++n) {
            CharWork* c = getCharacter(n);
            if (c == nullptr || c == first || !isMonster(*c) || !isActiveAndShown(*c) ||
                (c->m_charFlags2 & (kWanted | kDefeated)) != 0 || c->isRareMonster()) {
                continue;
            }
            const Vector3 d = c->getPosition() - p;
            // This limit of 15 is measured from the player in three dimensions, while the list is
            // ordered by squared distance on the ground plane, so height can rule a monster out
            // but does not affect its rank.
            if (Zizuz::Math::dot(d, d) >= 15.0f * 15.0f) {
                continue;
            }
            if (!isSegmentClear(p, c->getPosition(), 0x1E20, nullptr)) {
                continue;
            }
            list[count++] = {c->getId(), xz(p, c->getPosition())};
        }
    }
    // Nearest first (the first monster stands at 0).
    for (std::uint32_t i = 1; i < count; ++i) {
        // An insertion sort with a strict comparison, so the first monster keeps its place even
        // against another at distance 0. With others at 10, 12 and 14 the keys are 0, 100, 144 and
        // 196, and the one at 14 is dropped by the limit of three.
        for (std::uint32_t j = i; j > 0 && list[j].distance < list[j - 1].distance; --j) {
            std::swap(list[j], list[j - 1]);
        }
    }
    const std::uint32_t kept = std::min<std::uint32_t>(count, 3);
    for (std::uint32_t i = 0; i < kept; ++i) {
        m_linkedMonsters[i] = list[i].id;
    }
    updateChainEffects(m_linkedMonsters, kept);
}

// Turns contact with a monster into a pending battle: links, encounter sets, placement, then
// prepareBattle and the fade-out script. Callers must have checked hasFirstBattle, as entry 0 is
// read here without a test.
bool FieldMap::startFieldBattle(std::int32_t kind, CharWork* monster) {
    if (monster == nullptr) {
        return false;
    }
    // Must come before the sets are filled, because the branch for a single entry reads
    // m_linkedMonsters.
    updateMonsterLinks(monster->getId());
    clearEncounterSets();
    // A monster with several entries fills one set with each of them and fights without its
    // neighbours. Otherwise each linked monster supplies its own first entry.
    if (monster->m_battleEntryCount > 1) {
        for (std::uint32_t i = 0; i < monster->m_battleEntryCount; ++i) {
            (void)setBattle(i, static_cast<std::int16_t>(monster->m_battleEntries[i].battleSet),
                            static_cast<std::int16_t>(monster->m_battleEntries[i].monsterSet));
        }
        m_battleParticipants[0] = monster->getId();
        m_multiSetBattle = 1;
    } else {
        std::uint32_t filled = 0;
        for (const std::uint16_t id : m_linkedMonsters) {
            CharWork* linked = id != kNoId ? findChara(id) : nullptr;
            if (linked == nullptr || linked->m_battleEntryCount == 0 || filled >= 3) {
                continue;
            }
            if (setBattle(filled, static_cast<std::int16_t>(linked->m_battleEntries[0].battleSet),
                          static_cast<std::int16_t>(linked->m_battleEntries[0].monsterSet)) != kNoId) {
                // The index moves on only after a successful draw, so sets and participants stay
                // packed and matched: if the second of three linked monsters has no valid set, the
                // third takes index 1.
                m_battleParticipants[filled++] = id;
            }
        }
    }
    if (CharWork* player = getPlayerChara(); player != nullptr) {
        Vector3 d = player->getPosition() - monster->getPosition();
        d.setY(0.0f);
        const float length = Zizuz::Math::length(d);
        // A unit vector on the ground plane from the monster towards the player: an offset of (3,
        // 0, 4) has length 5 and gives (0.6, 0, 0.8). When both stand on the same spot it is zero,
        // which avoids a division by zero.
        m_approachDirection = length > 0.0f ? d / length : Vector3(0.0f, 0.0f, 0.0f);
        m_enemyPlacement = monster->getPosition();
        m_enemyFacing = monster->getRotation().getY();
        m_enemySize = monster->getScale().getX();
        if (app->isInfinityActive()) {
            float placement[3] = {m_enemyPlacement.getX(), m_enemyPlacement.getY(), m_enemyPlacement.getZ()};
            if (Infinity::adjustBattlePlacement(placement, &m_enemyFacing)) {
                m_enemyPlacement = Vector3(placement[0], placement[1], placement[2]);
            }
        }
        // The trap flags are cleared before the areas are applied, so those of an earlier battle
        // do not linger.
        for (const std::uint16_t flag : kTrapAreaFlags) {
            app->resetFlag(flag);
        }
        (void)applyTrapAreas(monster->getPosition());
    }
    prepareBattle(static_cast<std::int16_t>(monster->m_battleEntries[0].battleSet),
                  static_cast<std::int16_t>(monster->m_battleEntries[0].monsterSet), kind, monster->getId(),
                  monster->m_battleValue, monster->isStrongMonster(), 0);
    if (kind == 4) {
        // The enemy's advantage flashes over the whole 1920 x 1080 frame.
        (void)app->getEffectMgr().playEffect2DById(kEnemyAdvantageEffect, 960.0f, 540.0f, 0.0f, 1.0f,
                                                   EffectPlayWork::kSurvivesStopAll);
    }
    if (KX3Script* system = app->getSystemScript(); system != nullptr) {
        (void)startScriptFunction(system, &m_transitionThread, "FC_BATTLE_FADEOUT", true, true, true, true);
    }
    return true;
}

// The preloads are kept as long as a battle is pending (m_pendingBattle is not -1), running, or
// being returned from.
void FieldMap::releaseBattlePreloads() {
    if (m_pendingBattle != -1 || isBattleRunning() || m_returningFromBattle != 0) {
        return;
    }
    (void)m_battlePreloads.release(app != nullptr ? app->getAssetLoader() : nullptr);
}

void FieldMap::prepareBattle(std::int32_t battleSetId, std::int32_t monsterSetId, std::int32_t kind,
                             std::uint16_t monsterId, std::int32_t battleValue, bool strong, std::int32_t last) {
    (void)monsterId;
    (void)battleValue;
    m_eventControl.endSkip();
    app->vibrate(0.0f, 0.0f, 0.0f);
    for (CharWork* rider : m_riders) {
        if (rider != nullptr) {
            (void)rider->play_ani(0, "AniWait", true, true, false, -1.0f, 1.0f, 0.0f, 0);
        }
    }
    stopBikeEngineSound();
    // Set 0 is drawn again here, replacing the draw that startFieldBattle made at that index; the
    // other sets are left as they are.
    const std::uint16_t battleId = setBattle(0, battleSetId, monsterSetId);
    CharWork* player = getPlayerChara();
    if (battleId == kNoId) {
        if (player != nullptr) {
            // updateContacts starts a touched battle only when this timer is 0, so a failed set-up
            // is not retried on the very next step. The early return also leaves the return map,
            // the save image and m_pendingBattle unchanged.
            player->m_graceTimer = 2.0f;
        }
        return;
    }
    cameraMngr.setFlags(0x800);
    std::memset(m_returnMapName, 0, sizeof m_returnMapName);
    // At most one byte less than the buffer is copied, so the zero written by the memset remains
    // as terminator. endBattle reads this name to find the way back.
    std::memcpy(m_returnMapName, app->getCurrentMapName(), strnlen(app->getCurrentMapName(), sizeof m_returnMapName - 1));
    savePlayerPlacement();
    app->setSavedCameraAngle(cameraMngr.getTargetAngles().getY());
    // The field as the battle leaves it: the return is restored from it.
    app->buildSaveImage(0);
    // From here on updateContacts counts as blocked and releaseBattlePreloads keeps its assets.
    m_pendingBattle = battleId;
    m_pendingBattleKind = kind;
    // Packed bits: strong is bit 10 (1024) and last starts at bit 25. startFieldBattle passes 0
    // for last, so its battles give either 0 or 1024.
    m_pendingBattleArgs = (strong ? 1 << 10 : 0) | (last << 25);
}

void FieldMap::updateFieldCharacters(float scaledTime) {
    noteStep("updateFieldCharacters");
    if (isMenuOpen(static_cast<std::int32_t>(0xC1FFCFFFu))) {
        return;
    }
    CharWork* player = getPlayerChara();
    const bool eventRuns = m_fieldThreads[0].isRunning();
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        CharWork* c = getCharacter(n);
        if (c == nullptr || c->hasFlags(CharWork::kFlagInactive)) {
            continue;
        }
        if (c->getKind() == kRoleFollower) {
            // While an event runs its script moves the follower.
            if (!eventRuns) {
                c->followerUpdate(player, scaledTime);
            }
            continue;
        }
        if (!isMonster(*c)) {
            continue;
        }
        // The mask has every bit set, so a menu that the narrower test above let through still
        // ends the pass at the first monster.
        if (isMenuOpen(-1)) {
            return;
        }
        // State flag 0x10 also holds back touched battles in updateContacts.
        const bool respawnBlocked = eventRuns || (app->getStateFlags() & 0x10u) != 0;
        if (!respawnBlocked && player != nullptr && isDefeated(*c) && (c->m_charFlags2 & kNoRespawn) == 0) {
            const Vector3 d = c->getPosition() - player->getPosition();
            // Strictly beyond the distance: one standing at it stays down.
            if (Zizuz::Math::dot(d, d) > m_respawnDistance * m_respawnDistance) {
                c->m_charFlags2 &= ~kDefeated;
                resetChrFlags(c, kHiddenPair);
                c->resetToHome();
            }
        }
        c->monsterUpdate(player, scaledTime);
    }
}

// Takes the first record in list order whose radius contains the player, not the nearest. Empty
// slots and records with radius 0 are skipped. True tells updateContacts that a battle was started
// and that its step is over.
bool FieldMap::startWantedBattle(const CharWork& player) {
    for (void* slot : m_objectLists[3]) {
        const auto* record = static_cast<const WantedMonsterRecord*>(slot);
        CharWork* monster = record != nullptr ? record->monster : nullptr;
        if (monster == nullptr || !hasFirstBattle(*monster) || record->radius == 0.0f) {
            continue;
        }
        if (Zizuz::Math::length(monster->getPosition() - player.getPosition()) < record->radius) {
            m_engagedMonster = monster->getId();
            return startFieldBattle(0, monster);
        }
    }
    return false;
}

// Decides once per step whether a battle starts, in a fixed order: wanted records, then a touched
// or delayed strike, and only if neither starts one, the monster to engage and the links to show.
// Every path ends by refreshing the interaction targets.
void FieldMap::updateContacts(float scaledTime) {
    noteStep("updateContacts");
    CharWork* player = getPlayerChara();
    const bool blocked = (app->getStateFlags() & 0x2u) != 0 || m_fieldThreads[0].isRunning() ||
                         (m_heap.battle != nullptr && m_heap.battle->isActive()) || player == nullptr ||
                         m_pendingBattle != -1;
    if (!blocked && startWantedBattle(*player)) {
        updateInteractionTargets();
        return;
    }
    if (!blocked && (app->getStateFlags() & 0x10u) == 0) {
        CharWork* touched = m_battleParticipants[0] != kNoId ? findChara(m_battleParticipants[0]) : nullptr;
        bool delayed = false;
        if (m_delayedStrike.id != kNoId) {
            // The strike falls due on the step after the timer has reached 0: with 0.5 left and
            // steps of 0.25, two steps count down and the third one strikes. A direct touch on
            // that step takes precedence as the target, but the strike still counts as delayed.
            if (m_delayedStrike.timer > 0.0f) {
                m_delayedStrike.timer = std::max(m_delayedStrike.timer - scaledTime, 0.0f);
            } else {
                if (touched == nullptr) {
                    touched = findChara(m_delayedStrike.id);
                }
                // Cleared before the grace timer is tested, so a delayed strike comes due only
                // once, even if no battle follows.
                m_delayedStrike.id = kNoId;
                delayed = true;
            }
        }
        if (touched != nullptr && hasFirstBattle(*touched) && player->m_graceTimer == 0.0f) {
            (void)startFieldBattle(getEncounterKind(0, touched, delayed), touched);
            updateInteractionTargets();
            return;
        }
    }
    if (!blocked) {
        // The nearest monster: engaged within its radius and 3 more.
        CharWork* nearest = nullptr;
        float best = 0.0f;
        const Vector3& p = player->getPosition();
        for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
            CharWork* c = getCharacter(n);
            if (c == nullptr || !isMonster(*c) || isDefeated(*c) || !isActiveAndShown(*c) ||
                std::fabs(c->getPosition().getY() - p.getY()) >= 2.0f) {
                continue;
            }
            const float dx = c->getPosition().getX() - p.getX();
            const float dz = c->getPosition().getZ() - p.getZ();
            const float d = dx * dx + dz * dz;
            if (nearest == nullptr || d < best) {
                nearest = c;
                best = d;
            }
        }
        const float reach = nearest != nullptr ? nearest->getCollisionRadius() + 3.0f : 0.0f;
        const std::uint16_t previous = m_engagedMonster;
        // Both sides are squared to spare a root: a collision radius of 1 gives a reach of 4, so a
        // squared distance of 15 engages and 16 does not.
        m_engagedMonster = nearest != nullptr && best < reach * reach ? nearest->getId() : kNoId;
        if (m_engagedMonster != previous) {
            updateEngageMarker();
        }
        // Called with the nearest monster even when it is out of reach, since updateMonsterLinks
        // applies its own distances.
        updateMonsterLinks(nearest != nullptr ? nearest->getId() : kNoId);
    }
    // After the encounter steps: the talk-target pick, then what the action
    // input would act on.
    if (blocked) {
        m_lockedTargetId = 0xFFFF;
    } else {
        (void)findTalkTarget(scaledTime);
    }
    updateInteractionTargets();
}

// Closes the battle and requests the next map. The battle object writes back and finishes before
// the script hooks run, and the result decides the destination: 13 leads to the title map,
// anything else back to the field.
void FieldMap::endBattle() {
    noteStep("endBattle");
    m_multiSetBattle = 0;
    resetCharaFaces();
    parkFieldCharacters();
    if (BattleProcBase* battle = m_heap.battle; battle != nullptr) {
        battle->writeBack(app);
        battle->finishBattle();
        KX3Script& script = m_scripts[kBattleSystemScript];
        // "BattleRelease" runs once, by the battle when it takes itself down.
        if (!battle->runsReleaseHook()) {
            runHook(script, "BattleRelease");
        }
        if (m_battleResult != 13) {
            runHook(script, "BattleResult");
            // Asked only after the BattleResult hook has run. A value of 1 leaves m_battleResult
            // as it was; another value replaces it and so also decides the branch below.
            if (battle->getResultValue() != 1) {
                m_battleResult = battle->getResultValue();
            }
        }
    }
    char map[8] = {};
    if (m_battleResult != 13) {
        // turnCameraOnEntry reads this to restore the camera angle that prepareBattle saved, and
        // it keeps releaseBattlePreloads from acting.
        m_returningFromBattle = 1;
        // An Infinity floor names the floor to go back to.
        const Infinity* mode = app->isInfinityActive() ? app->getInfinity() : nullptr;
        const char* floor = mode != nullptr ? mode->getReturnMapName() : nullptr;
        const char* back = floor != nullptr ? floor : m_returnMapName;
        // Seven characters at most are copied into the zeroed buffer, so the name is always
        // terminated.
        std::memcpy(map, back, strnlen(back, sizeof map - 1));
        (void)app->requestMapChange(map, "", m_mapChangeFade, false, false);
    } else {
        m_returningFromBattle = 0;
        char* title = nullptr;
        if (TitleTable::getTitleMapName(title) && title != nullptr) {
            std::memcpy(map, title, strnlen(title, sizeof map - 1));
        }
        // The string is released only after its text has been copied into map, which is what the
        // request below uses.
        Zizuz::PString::release(title);
        (void)app->requestMapChange(map, nullptr, m_mapChangeFade, false, false);
        for (std::int32_t stream = 0; stream < 2; ++stream) {
            (void)app->stopBgm(1.0f, stream, 1);
        }
    }
    app->fadeOut(0, 0, 1.0f, 1.0f);
}

// Characters with flag 0x8 stay active; the rest are deactivated, and bank monsters also go back
// to their distant parking place. Clearing m_bankInUse on all of them lets findBankMonster hand
// them out again.
void FieldMap::parkFieldCharacters() {
    noteStep("parkFieldCharacters");
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        CharWork* c = getCharacter(n);
        if (c == nullptr) {
            continue;
        }
        if (isMonster(*c)) {
            c->setScale(Vector3(1.0f, 1.0f, 1.0f));
        }
        if ((c->m_charFlags2 & 0x8u) == 0) {
            c->deactivate(false);
            if (c->getId() >= kFirstBankId && c->getId() < kBankEnd) {
                c->setPosition(Vector3(kFarAway, 0.0f, 0.0f));
            }
        }
        c->m_bankInUse = 0;
    }
}

// Hides the monsters that already carry the defeated flag, the counterpart of the respawn in
// updateFieldCharacters, which clears that flag and shows them again.
void FieldMap::disableFlaggedMonsters() {
    noteStep("disableFlaggedMonsters");
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        CharWork* c = getCharacter(n);
        if (c != nullptr && isMonster(*c) && isDefeated(*c)) {
            setChrFlags(c, kHiddenPair);
        }
    }
}
