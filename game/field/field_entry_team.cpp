// Field entry with teams: a team change (work 40 against the team the last
// entry had) or flag 840 on the team's own map takes the team's record back,
// its script variables and first flags once the map script is loaded, its
// characters where they stood once they are on the map.
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

namespace {

using Zizuz::Math::Vector3;

// Entry reads this flag in readTeamEntry and clears it in endTeamEntry.
constexpr std::uint16_t kTeamRecordFlag = 840;
constexpr std::uint32_t kActiveTeamWork = 40;
// Rewritten from work 40 by each readTeamEntry that has an app, so the next entry compares against
// this one.
constexpr std::uint32_t kLastTeamWork = 39;
constexpr std::uint32_t kStoredTeamWork = 85;
constexpr std::uint32_t kScriptVarCount = 64;
constexpr std::uint32_t kSavedFlagBytes = 32;

}  // namespace

// Decides once per entry what comes back and keeps the answer in m_teamEntry. The two restores and
// endTeamEntry act on that answer, so this has to run before them.
void FieldMap::readTeamEntry() {
    m_teamEntry = TeamEntry();
    if (app == nullptr) {
        return;
    }
    // Read before work 39 is overwritten below; the other way round, a team change would go
    // unseen.
    const std::int32_t last = app->getWork(kLastTeamWork);
    const std::int32_t team = app->getWork(kActiveTeamWork);
    app->setWork(kLastTeamWork, team);
    m_teamEntry.team = team;
    const bool known = team >= 0 && team < static_cast<std::int32_t>(KX3App::kTeamCount);
    if (!known) {
        return;
    }
    const std::uint8_t* record = app->getTeamRecord(static_cast<std::uint32_t>(team));
    // The map name counts only if the flag is set and work 85 names this same team.
    if (record != nullptr && app->checkFlag(kTeamRecordFlag) && team == app->getWork(kStoredTeamWork)) {
        char map[8];
        SaveBytes::getText(record + TeamRecord::kMapName, sizeof map, map);
        m_teamEntry.restore = std::strncmp(map, app->getCurrentMapName(), 7) == 0 ? 1 : 0;
    }
    // A change from team 0 to 1 applies even on another map; staying on team 1 applies only with
    // restore set.
    m_teamEntry.applies = record != nullptr && (team != last || m_teamEntry.restore != 0) ? 1 : 0;
}

// The record is used without a null check because applies is 1 only if readTeamEntry found one.
void FieldMap::restoreTeamScene() {
    if (m_teamEntry.applies == 0 || app == nullptr || isBattleRunning()) {
        return;
    }
    const std::uint8_t* record = app->getTeamRecord(static_cast<std::uint32_t>(m_teamEntry.team));
    for (std::uint32_t n = 0; n < kScriptVarCount; ++n) {
        // Variables are four bytes apart, so variable 3 is read at kScriptVars + 12.
        m_scripts[kMapScript].setVar(n, SaveBytes::getI32(record + TeamRecord::kScriptVars + 4 * n));
    }
    app->copyScenarioFlagBytes(record + TeamRecord::kFlagBytes, kSavedFlagBytes);
}

// Unlike restoreTeamScene, this also runs during a battle.
void FieldMap::restoreTeamCharacters() {
    if (m_teamEntry.applies == 0 || app == nullptr) {
        return;
    }
    const std::uint8_t* record = app->getTeamRecord(static_cast<std::uint32_t>(m_teamEntry.team));
    std::uint32_t count = SaveBytes::getU16(record + TeamRecord::kEntryCount);
    // A stored count above the limit is cut, so the loop stays within the entry table.
    if (count > TeamRecord::kEntryMax) {
        count = TeamRecord::kEntryMax;
    }
    const CharWork* player = getPlayerChara();
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::uint8_t* entry = record + TeamRecord::kEntries + TeamRecord::kEntrySize * n;
        // An entry holds the position at bytes 0 to 11, the Y rotation at 12, two flag words at 16
        // and 20 and the id at 24. An id that is not on the map is passed over.
        CharWork* c = findChara(SaveBytes::getU16(entry + 24));
        if (c == nullptr) {
            continue;
        }
        // The player keeps its present place and rotation but still takes the two flag words.
        if (c != player) {
            c->place(Vector3(SaveBytes::getF32(entry), SaveBytes::getF32(entry + 4), SaveBytes::getF32(entry + 8)),
                     false);
            const Vector3 rotation = c->getRotation();
            c->setRotationAndTurn(Vector3(rotation.getX(), SaveBytes::getF32(entry + 12), rotation.getZ()), true);
        }
        c->setCharFlagsWord(SaveBytes::getU32(entry + 16));
        c->m_charFlags2 = SaveBytes::getU32(entry + 20);
    }
}

// A team change without restore leaves the flag as it was.
void FieldMap::endTeamEntry() {
    if (app != nullptr && m_teamEntry.restore != 0) {
        app->resetFlag(kTeamRecordFlag);
    }
}
