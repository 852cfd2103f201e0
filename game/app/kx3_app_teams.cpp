// The fifteen teams with their records, the one-person mode that reduces
// the party to one character and brings it back, and the giant-robot party.
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/app/field_scene.h"
#include "game/tables/character_tables.h"

using namespace SaveBytes;
using Zizuz::Math::kDegreesToRadians;

namespace {

// Keeps three things in step: the member lists in m_teams, the active party in m_party, and a save
// record per team with its leader, map, characters, flags and script variables. selectTeam moves a
// team into the party, storePartyInTeam writes the party back, and jumpToTeam combines storing the
// present field state with a map change to another team's record. One-person mode parks the full
// party in m_altParty, and a non-empty m_altParty is what marks the mode as on. The giant-robot
// lists at the end are separate and hold at most six records each.
constexpr std::uint16_t kNoCharacter = 0xFFFF;

// Writes one 28-byte entry: position at 0, 4 and 8, Y rotation at 12, flags at 16, flags2 at 20,
// id at 24 and two zero bytes at 26. setTeamReturnPoint, jumpToTeam and storeTeamFieldState use
// these offsets as plain numbers, so a layout change has to reach them too.
void putEntry(std::uint8_t* entry, const FieldCharacterState& character) {
    for (std::uint32_t n = 0; n < 3; ++n) {
        putF32(entry + 4 * n, character.position[n]);
    }
    putF32(entry + 12, character.rotation[1]);
    putU32(entry + 16, character.flags);
    putU32(entry + 20, character.flags2);
    putU16(entry + 24, character.id);
    putU16(entry + 26, 0);
}

}  // namespace

// Gives null for a team out of range and also while m_saveAreas does not exist, so callers have to
// test the result even for a valid team.
std::uint8_t* KX3App::getTeamRecord(std::uint32_t team) {
    return team < kTeamCount && m_saveAreas != nullptr ? m_saveAreas->teamRecords[team] : nullptr;
}

std::uint16_t KX3App::getTeamLeader(std::uint32_t team) {
    const std::uint8_t* record = getTeamRecord(team);
    return record != nullptr ? getU16(record + TeamRecord::kLeaderId) : kNoCharacter;
}

namespace {

void setLeader(std::uint8_t* record, std::uint16_t id) {
    if (record != nullptr) {
        putU16(record + TeamRecord::kLeaderId, id);
    }
}

}  // namespace

bool KX3App::addTeamMember(std::uint32_t team, std::uint16_t id) {
    if (team >= kTeamCount || id >= kMenuCharacters || m_teams[team].contains(id)) {
        return false;
    }
    // An empty team may still carry the leader id of its former members; it is reset before the
    // first new one goes in. The new member does not become leader by being added.
    if (m_teams[team].m_count == 0) {
        setLeader(getTeamRecord(team), kNoCharacter);
    }
    return m_teams[team].add(id);
}

bool KX3App::removeTeamMember(std::uint32_t team, std::uint16_t id) {
    if (team >= kTeamCount || id >= kMenuCharacters || !m_teams[team].remove(id)) {
        return false;
    }
    // Only the last removal resets the leader id. While others remain it is left alone, and
    // removeTeamLeader is what passes the lead on.
    if (m_teams[team].m_count == 0) {
        setLeader(getTeamRecord(team), kNoCharacter);
    }
    return true;
}

void KX3App::removeTeamPartyMember(std::uint32_t team, std::uint16_t id) {
    if (team >= kTeamCount || m_teams[team].m_count == 0 || id == kNoCharacter) {
        return;
    }
    removePartyMember(id);
    if (getTeamLeader(team) == id) {
        // Read after removePartyMember, so the successor comes from the list as that call left it.
        // The record and the field's player are changed together.
        const std::uint16_t next = m_teams[team].at(0);
        setLeader(getTeamRecord(team), next);
        if (FieldScene* field = getFieldMap()) {
            field->setPlayerChr(next);
        }
    }
    refreshOnePerson();
}

void KX3App::selectTeam(std::uint32_t team, std::uint16_t leader, std::uint16_t member) {
    if (team >= kTeamCount || m_teams[team].m_count == 0) {
        return;
    }
    // The joins below work from a copy, so a change to m_teams[team] meanwhile cannot disturb the
    // loop.
    const CharacterList members = m_teams[team];
    // kNoCharacter as member means the whole team joins; another id lets just that one in and must
    // belong to the team.
    if (member != kNoCharacter && !members.contains(member)) {
        return;
    }
    setWork(39, static_cast<std::int32_t>(team));
    setWork(40, static_cast<std::int32_t>(team));
    FieldScene* field = getFieldMap();
    if (leader != kNoCharacter && field != nullptr) {
        field->setPlayerChr(leader);
    }
    bool leaderJoined = false;
    for (std::uint32_t n = 0; n < members.m_count; ++n) {
        const std::uint16_t id = members.m_ids[n];
        if (member != kNoCharacter && id != member) {
            continue;
        }
        (void)joinPartyMember(id);
        leaderJoined = leaderJoined || id == leader;
    }
    // The requested leader becomes the player only if it joined during this call. With
    // kNoCharacter as leader, as endOnePersonMode passes, the party's first member is used.
    if (field != nullptr) {
        field->setPlayerChr(leaderJoined ? leader : m_party.at(0));
    }
    refreshOnePerson();
}

void KX3App::storePartyInTeam() {
    if (!isTeamModeActive() || m_party.m_count == 0) {
        return;
    }
    // The team is recognised by the party's first member alone; the other party members are not
    // checked against it.
    const std::int32_t team = findTeamOfCharacter(m_party.at(0));
    if (team < 0) {
        return;
    }
    CharacterList& list = m_teams[team];
    // Taken before the clear, because the old size caps the new list: a team of three facing a
    // party of five keeps the first three, and a party of two shrinks it to two.
    const std::uint32_t held = list.m_count;
    list.clear();
    for (std::uint32_t n = 0; n < m_party.m_count && list.m_count < held; ++n) {
        (void)list.add(m_party.m_ids[n]);
    }
    const FieldScene* field = getFieldMap();
    setLeader(getTeamRecord(static_cast<std::uint32_t>(team)),
              field != nullptr ? field->getPlayerChrId() : kNoCharacter);
}

void KX3App::spreadTeamMembers(std::uint32_t source, std::uint32_t perTarget, const std::uint32_t targets[8]) {
    if (source >= kTeamCount || perTarget == 0 || m_teams[source].m_count == 0) {
        return;
    }
    // The source as it stood: a target may be the source itself.
    const CharacterList members = m_teams[source];
    std::int64_t lastTarget = -1;
    for (std::uint32_t n = 0; n < members.m_count; ++n) {
        // With perTarget 3, members 0 to 2 go to targets[0] and 3 to 5 to targets[1]. At most 8 *
        // perTarget members are placed, and those whose target is out of range are skipped.
        const std::uint32_t slot = n / perTarget;
        if (slot >= 8) {
            break;
        }
        const std::uint32_t target = targets[slot];
        if (target >= kTeamCount) {
            continue;
        }
        // Despite its name lastTarget holds a slot, starting at -1, which matches none. Each valid
        // target is thus emptied once, when its first member arrives, and a slot that gets no
        // members leaves its team untouched.
        if (lastTarget != static_cast<std::int64_t>(slot)) {
            m_teams[target].clear();
            lastTarget = slot;
        }
        (void)addTeamMember(target, members.m_ids[n]);
    }
}

void KX3App::setTeamReturnPoint(std::uint32_t team, const char* map, float x, float y, float z, float degrees) {
    std::uint8_t* record = getTeamRecord(team);
    if (record == nullptr) {
        return;
    }
    char held[8];
    getText(record + TeamRecord::kMapName, 8, held);
    const char* name = map != nullptr ? map : "";
    // Stored characters, flags and script variables belong to one map, so a new map name wipes the
    // record apart from the leader id. Under the same name they survive and only the return point
    // changes.
    if (std::strncmp(held, name, 7) != 0) {
        frameworkLog(0, "チームの飛び先に別のマップが設定されました。マップ情報をクリアします( %s -> %s )\n", held, name);
        const std::uint16_t leader = getU16(record + TeamRecord::kLeaderId);
        std::memset(record, 0, kTeamRecordSize);
        putU16(record + TeamRecord::kLeaderId, leader);
    }
    putText(record + TeamRecord::kMapName, 8, name);
    std::uint8_t* entry = record + TeamRecord::kLeaderEntry;
    // Fills just the first 16 bytes of the leader entry; its flags and id stay as they were. The
    // angle is stored in radians, so 90 degrees becomes about 1.571.
    putF32(entry, x);
    putF32(entry + 4, y);
    putF32(entry + 8, z);
    putF32(entry + 12, degrees * kDegreesToRadians);
}

bool KX3App::jumpToTeam(std::uint32_t team, bool saveCurrent, bool switchParty) {
    std::uint8_t* target = getTeamRecord(team);
    FieldScene* field = getFieldMap();
    if (target == nullptr) {
        return false;
    }
    const std::uint16_t player = field != nullptr ? field->getPlayerChrId() : kNoCharacter;
    // storeTeamFieldState writes into the record of the player's own team. If that were the
    // target, the destination would be overwritten before it was read, so the jump is refused.
    if (saveCurrent && findTeamOfCharacter(player) == static_cast<std::int32_t>(team)) {
        return false;
    }
    // An empty map name means the team has no place to go; this is tested before anything is
    // stored or switched.
    if (target[TeamRecord::kMapName] == 0) {
        return false;
    }
    if (saveCurrent && field != nullptr) {
        // Passing the target lets its record take over the present map state when both teams are
        // on the same map.
        storeTeamFieldState(target, false);
    }
    // selectTeam overwrites work 39 and 40 with the new team. Work 39 gets its old value back
    // after the switch, while work 40 keeps the new team.
    const std::int32_t remembered = getWork(39);
    if (switchParty) {
        if (field != nullptr) {
            field->storePlayerPosition();
        }
        clearParty(true);
        selectTeam(team, getTeamLeader(team), kNoCharacter);
        if (LinkDataMgr* links = getLinkDataMgr()) {
            links->validateLinks();
        }
    }
    setWork(39, remembered);
    char map[8];
    getText(target + TeamRecord::kMapName, 8, map);
    (void)requestMapChange(map, nullptr, 0, false, false);
    if (field != nullptr) {
        // The record holds only a Y rotation, so the other two are set to zero.
        // m_useStoredPosition is raised last, once position and rotation are both filled in.
        const std::uint8_t* entry = target + TeamRecord::kLeaderEntry;
        for (std::uint32_t n = 0; n < 3; ++n) {
            field->m_storedPlayerPosition[n] = getU32(entry + 4 * n);
        }
        field->m_storedPlayerRotation[0] = 0;
        field->m_storedPlayerRotation[1] = getU32(entry + 12);
        field->m_storedPlayerRotation[2] = 0;
        field->m_useStoredPosition = 1;
    }
    return true;
}

void KX3App::storeTeamFieldState(std::uint8_t* other, bool setFlag840) {
    FieldScene* field = getFieldMap();
    if (field == nullptr) {
        return;
    }
    const std::int32_t team = findTeamOfCharacter(field->getPlayerChrId());
    setWork(85, team);
    if (setFlag840) {
        setFlag(840);
    }
    std::uint8_t* record = team >= 0 ? getTeamRecord(static_cast<std::uint32_t>(team)) : nullptr;
    if (record == nullptr) {
        // No team for the player: work 85 says so and no record changes.
        return;
    }
    // This zeroes the leader id as well; the loop below writes it again when it meets the player.
    std::memset(record, 0, kTeamRecordSize);
    std::uint32_t count = field->getCharacterCount();
    if (count > kSavedCharacterMax) {
        frameworkLog(6, "セーブできるキャラ数を超えました。%d/%d", static_cast<int>(count),
                     static_cast<int>(kSavedCharacterMax));
        count = kSavedCharacterMax;
    }
    // 143 entries beside the leader's: a 144th character keeps only the
    // leader's entry when it is the player, else it is not stored.
    std::uint32_t stored = 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        FieldCharacterState character;
        (void)field->getCharacterState(n, character);
        const bool isPlayer = character.id == field->getPlayerChrId();
        if (stored < TeamRecord::kEntryMax) {
            putEntry(record + TeamRecord::kEntries + TeamRecord::kEntrySize * stored++, character);
        }
        // The player is stored twice, in the common entries and as leader entry, which is the one
        // jumpToTeam reads for the arrival position.
        if (isPlayer) {
            putU16(record + TeamRecord::kLeaderId, character.id);
            putEntry(record + TeamRecord::kLeaderEntry, character);
        }
    }
    putU16(record + TeamRecord::kEntryCount, static_cast<std::uint16_t>(stored));
    putI32(record + TeamRecord::kFieldValue, field->m_fieldValue);
    std::memcpy(record + TeamRecord::kFlagBytes, m_flags, 32);
    for (std::uint32_t n = 0; n < 64; ++n) {
        putI32(record + TeamRecord::kScriptVars + 4 * n, field->getSceneScriptVar(n));
    }
    putText(record + TeamRecord::kMapName, 8, getCurrentMapName());

    // From here the state just stored is passed to the other team's record, but only if both name
    // the same map, upper and lower case being equal.
    if (other == nullptr || other == record) {
        return;
    }
    char mine[8];
    char theirs[8];
    getText(record + TeamRecord::kMapName, 8, mine);
    getText(other + TeamRecord::kMapName, 8, theirs);
    if (_stricmp(mine, theirs) != 0) {
        return;
    }
    const std::uint16_t otherCount = getU16(other + TeamRecord::kEntryCount);
    // The other record has a map but no characters, as after setTeamReturnPoint with a new map. It
    // takes everything ahead of kFlagBytes, then gets its own leader entry back so that its return
    // position survives.
    if (otherCount == 0 && stored != 0) {
        std::uint8_t leader[TeamRecord::kEntrySize];
        std::memcpy(leader, other + TeamRecord::kLeaderEntry, sizeof leader);
        std::memcpy(other, record, TeamRecord::kFlagBytes);
        std::memcpy(other + TeamRecord::kLeaderEntry, leader, sizeof leader);
        putU16(other + TeamRecord::kEntryCount, static_cast<std::uint16_t>(stored));
    } else {
        const std::uint32_t theirCount = otherCount < TeamRecord::kEntryMax ? otherCount : TeamRecord::kEntryMax;
        for (std::uint32_t n = 0; n < theirCount; ++n) {
            std::uint8_t* entry = other + TeamRecord::kEntrySize * n;
            for (std::uint32_t k = 0; k < stored; ++k) {
                const std::uint8_t* own = record + TeamRecord::kEntrySize * k;
                if (getU16(own + 24) == getU16(entry + 24)) {
                    // Bytes 16 to 23 are flags and flags2. The other team's positions and
                    // rotations stay as it stored them, and a character without a matching id is
                    // left unchanged.
                    std::memcpy(entry + 16, own + 16, 8);
                    break;
                }
            }
        }
    }
    // Copies 288 bytes, the 32 flag bytes and the 64 script variables in one go, which relies on
    // kScriptVars following directly after the flag bytes. Both branches above need it, since
    // neither reaches this area.
    std::memcpy(other + TeamRecord::kFlagBytes, record + TeamRecord::kFlagBytes, 32 + 64 * 4);
}

// ---- One-person mode ----

void KX3App::refreshOnePerson() {
    // Runs at the end of selectTeam and removeTeamPartyMember. It acts only with flag 814 set and
    // the mode on, and then makes the current party the one to be brought back later.
    if (!checkFlag(814) || m_altParty.m_count == 0) {
        return;
    }
    if (FieldScene* field = getFieldMap()) {
        field->setPlayerChr(static_cast<std::uint16_t>(field->m_onePersonPlayer));
    }
    m_altParty = m_party;
    if (m_saveAreas != nullptr) {
        m_saveAreas->altFixedMembers = m_fixedMembers;
    }
}

void KX3App::startOnePersonMode(bool save) {
    if (m_altParty.m_count != 0) {
        frameworkLog(0, "既に1人行動モードです。\n");
        return;
    }
    if (!save) {
        frameworkLog(0, "一人操作モード開始：パーティ保存なし ------ 未対応\n");
        return;
    }
    if (FieldScene* field = getFieldMap()) {
        field->m_onePersonPlayer = static_cast<std::int16_t>(field->getPlayerChrId());
    }
    // This copy switches the mode on. Starting with an empty party leaves m_altParty empty, so the
    // mode still counts as off.
    m_altParty = m_party;
    if (m_saveAreas != nullptr) {
        m_saveAreas->altFixedMembers = m_fixedMembers;
    }
    if (LinkDataMgr* links = getLinkDataMgr()) {
        links->copyLinkBackup(0);
    }
    frameworkLog(0, "一人操作モード開始：パーティ保存\n");
}

void KX3App::endOnePersonMode(bool restore) {
    if (m_altParty.m_count == 0) {
        return;
    }
    FieldScene* field = getFieldMap();
    FieldCharacterState player;
    float position[4] = {};
    float rotation[4] = {};
    // The position is read before the party is cleared and rebuilt, because the player changes on
    // the way; the restored player is then placed where the single character stood.
    if (field != nullptr && field->findCharacterState(field->getPlayerChrId(), player)) {
        std::memcpy(position, player.position, sizeof position);
        std::memcpy(rotation, player.rotation, sizeof rotation);
    }
    if (restore) {
        clearParty(false);
        // Read before the loop below, where selectTeam overwrites work 39. If the value is no
        // valid team, all teams are emptied and the party is rebuilt in team 0.
        const std::int32_t current = getWork(39);
        TeamSupportSlots* support = getTeamSupportSlots();
        // The team's support members outlive its rebuilding.
        std::uint16_t supporters[TeamSupportSlots::kSlots] = {TeamSupportSlots::kNone, TeamSupportSlots::kNone};
        const std::uint32_t supporterCount = support != nullptr ? support->getMembers(supporters, current) : 0;
        if (current >= 0 && current < static_cast<std::int32_t>(kTeamCount)) {
            m_teams[current].clear();
            if (support != nullptr) {
                support->clearTeam(current);
            }
        } else {
            for (std::uint32_t team = 0; team < kTeamCount; ++team) {
                m_teams[team].clear();
                if (support != nullptr) {
                    support->clearTeam(static_cast<std::int32_t>(team));
                }
            }
        }
        // selectTeam ends in refreshOnePerson, which can replace m_altParty with the half-built
        // party while the loop runs, so the loop needs its own copy.
        const CharacterList members = m_altParty;
        const std::uint32_t team = current >= 0 && current < static_cast<std::int32_t>(kTeamCount)
                                       ? static_cast<std::uint32_t>(current)
                                       : 0;
        for (std::uint32_t n = 0; n < members.m_count; ++n) {
            (void)addTeamMember(team, members.m_ids[n]);
            // Naming the member makes only this one join, so the party grows in the saved order.
            selectTeam(team, kNoCharacter, members.m_ids[n]);
        }
        if (support != nullptr) {
            support->setMembers(supporters, supporterCount, true, current);
        }
        if (field != nullptr) {
            field->setPlayerChr(static_cast<std::uint16_t>(field->m_onePersonPlayer));
            // With state bit 0x1000 set, the player is not moved back to the position read above.
            if ((m_stateFlags & 0x1000) == 0) {
                (void)field->placeCharacter(field->getPlayerChrId(), position, rotation);
            }
        }
        if (LinkDataMgr* links = getLinkDataMgr()) {
            links->copyLinkBackup(1);
        }
        frameworkLog(0, "一人操作モード終了：パーティ復元\n");
    } else {
        frameworkLog(0, "一人操作モード終了：パーティ復元なし\n");
    }
    if (field != nullptr) {
        field->m_onePersonPlayer = -1;
    }
    // Emptying m_altParty is what ends the mode, with or without a restore. It has to follow the
    // rebuilding, which reads the saved party from it.
    m_altParty.clear();
    if (m_saveAreas != nullptr) {
        m_saveAreas->altFixedMembers.clear();
    }
}

void KX3App::saveOnePersonState(std::int32_t resume) {
    if (resume == 1) {
        setFlag(787);
        // Remembers whether the mode was on, then ends it with a restore, so that the snapshot
        // below takes the full party and not the single character. restoreOnePersonState uses flag
        // 787 and this byte to enter the mode again.
        m_onePersonByte = m_altParty.m_count != 0 ? 1 : 0;
        if (m_onePersonByte != 0) {
            endOnePersonMode(true);
        }
    }
    m_partySnapshot = m_party;
    m_fixedSnapshot = m_fixedMembers;
    if (const FieldScene* field = getFieldMap()) {
        m_rememberedPlayer = field->getPlayerChrId();
    }
    if (LinkDataMgr* links = getLinkDataMgr()) {
        links->snapshotPartners();
    }
}

void KX3App::restorePlayerCharacter() {
    if (m_saveImage != nullptr) {
        putU16(m_saveImage + SaveImage::kPlayerCharacterId.offset, m_rememberedPlayer);
    }
    if (FieldScene* field = getFieldMap()) {
        field->setPlayerChr(m_rememberedPlayer);
    }
}

void KX3App::restoreOnePersonState(bool keepPlayer) {
    FieldScene* field = getFieldMap();
    // An empty snapshot means nothing was saved, and the present party is kept.
    if (m_partySnapshot.m_count != 0) {
        m_party = m_partySnapshot;
        m_fixedMembers = m_fixedSnapshot;
        if (!keepPlayer) {
            restorePlayerCharacter();
        }
        if (LinkDataMgr* links = getLinkDataMgr()) {
            links->restoreSnapshot();
        }
    }
    if (checkFlag(787) && m_onePersonByte != 0) {
        if (m_altParty.m_count != 0) {
            frameworkLog(0, "既に1人行動モードです。\n");
        } else {
            // Has to come before clearParty: it copies m_party, just restored in full, into
            // m_altParty. Afterwards the party is reduced to the remembered player.
            startOnePersonMode(true);
        }
        if (field != nullptr) {
            field->storePlayerPosition();
        }
        clearParty(false);
        if (field != nullptr) {
            // startOnePersonMode noted whoever was the field's player, which with keepPlayer need
            // not be the remembered one, so the id is set again here.
            field->m_onePersonPlayer = static_cast<std::int16_t>(m_rememberedPlayer);
        }
        (void)joinPartyMember(m_rememberedPlayer);
        if (field != nullptr) {
            field->setPlayerChr(m_rememberedPlayer);
        }
    }
    // With keepPlayer the snapshot and flag 787 stay, so a later call can restore from them again;
    // without it this call uses them up.
    if (!keepPlayer) {
        discardPartySnapshot();
        resetFlag(787);
    }
}

void KX3App::discardPartySnapshot() {
    m_partySnapshot.clear();
    m_fixedSnapshot.clear();
    m_rememberedPlayer = kNoCharacter;
    if (LinkDataMgr* links = getLinkDataMgr()) {
        links->clearSnapshot();
    }
}

// ---- The giant-robot party ----

bool KX3App::VardanList::holdsPilot(std::uint16_t id) const {
    for (std::uint32_t n = 0; n < count; ++n) {
        if (records[n].pilot == id) {
            return true;
        }
    }
    return false;
}

namespace {

// A list with more than five records takes no more (six at most).
bool appendVardan(KX3App::VardanList& list, const KX3App::VardanRecord& record) {
    if (list.count > 5) {
        return false;
    }
    list.records[list.count++] = record;
    return true;
}

}  // namespace

void KX3App::join_vardan_party(std::uint16_t pilot, std::uint16_t partner) {
    if (m_vardanParty.count > 5 || m_vardanParty.holdsPilot(pilot)) {
        return;
    }
    const CharDataTable::Pilot* row = m_tables.charData != nullptr ? m_tables.charData->findPilot(pilot) : nullptr;
    if (row == nullptr) {
        frameworkLog(1, "join_vardan_party(%d) invalid pilot\n", static_cast<int>(pilot));
        return;
    }
    const auto unit = static_cast<std::uint16_t>(row->robotId);
    // Partner 800 gets a record, but the pilot does not enter the pilots' list and nobody is added
    // to the excluded list.
    if (partner == 800) {
        (void)appendVardan(m_vardanParty, {pilot, unit, 800});
        return;
    }
    // The pilots' list takes the pilot even when it holds it already.
    if (m_vardanPilotList.m_count < CharacterList::kCapacity) {
        m_vardanPilotList.m_ids[m_vardanPilotList.m_count++] = pilot;
    }
    (void)appendVardan(m_vardanParty, {pilot, unit, partner});
    // The record is already in place here, so addVardanExcluded passes over a partner who is also
    // a pilot in the main party.
    if (partner != kNoCharacter) {
        addVardanExcluded(partner);
    }
}

void KX3App::joinVardanPartyExtra(std::uint16_t pilot) {
    if (m_vardanPartyExtra.count > 5 || m_vardanPartyExtra.holdsPilot(pilot)) {
        return;
    }
    const CharDataTable::Pilot* row = m_tables.charData != nullptr ? m_tables.charData->findPilot(pilot) : nullptr;
    if (row == nullptr) {
        frameworkLog(1, "join_vardan_party(%d) invalid pilot\n", static_cast<int>(pilot));
        return;
    }
    (void)appendVardan(m_vardanPartyExtra, {pilot, static_cast<std::uint16_t>(row->robotId), kNoCharacter});
    // In the extra party it is the pilot who is excluded, unless the main party already holds that
    // pilot; the pilots' list is not touched.
    addVardanExcluded(pilot);
}

void KX3App::addVardanExcluded(std::uint16_t id) {
    const CharDataTable* table = m_tables.charData;
    if (table == nullptr || table->find(id) == nullptr || m_vardanExcludedList.contains(id) ||
        m_vardanParty.holdsPilot(id)) {
        return;
    }
    // Sorting follows only a successful add, so the list is put in the table's order one new entry
    // at a time.
    if (m_vardanExcludedList.add(id)) {
        sortLastByOrder(m_vardanExcludedList, *table);
    }
}

void KX3App::addVardanPilot(std::uint16_t id) { (void)m_vardanPilotList.add(id); }

void KX3App::addTeamToVardanPilots(std::uint32_t team) {
    if (team >= kTeamCount) {
        return;
    }
    for (std::uint32_t n = 0; n < m_teams[team].m_count; ++n) {
        addVardanPilot(m_teams[team].m_ids[n]);
    }
}

// Setting the counts to 0 is enough, since readers stop at count and old records are overwritten.
// m_vardanExcludedList is not cleared here.
void KX3App::clearVardanParty() {
    m_vardanPilotList.clear();
    m_vardanParty.count = 0;
    m_vardanPartyExtra.count = 0;
}
