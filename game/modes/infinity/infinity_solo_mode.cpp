// The dungeon's entrance maps ("d800...") are walked by one character: the
// party saved aside while they are entered and given back when they are
// left, and the system script's choice of who walks.
#include <algorithm>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/app/script_machine.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/maze_map_markers.h"

namespace {

// The work number through which the system script hands back its choice of character.
constexpr std::uint32_t kChosenWork = 91;
// As the script's answer it means that the leader walks; as a character id it means no one.
constexpr std::uint16_t kKeepLeader = 0xFFFF;
constexpr std::uint16_t kRefreshParty = 29423;
constexpr std::uint32_t kSoloBit = 0x100;
constexpr std::uint16_t kEveryCharacter = 0xFFFF;

// Does nothing when no party is set aside, so both callers can use it without a check of their
// own.
void endSolo(KX3App& app) {
    if (app.hasAltPartyList()) {
        app.endOnePersonMode(true);
        app.reset_menu_chr_flag(kEveryCharacter, kSoloBit, -1);
    }
}

}  // namespace

// Acts only when the move crosses the border of the entrance maps. It has to run while
// getCurrentMapName still gives the map being left; with a null name both sides are the current
// map and nothing happens.
void Infinity::updateSoloMode(const char* name) {
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    const bool here = nameBeginsWith(app.getCurrentMapName(), "d800");
    const bool there = nameBeginsWith(name != nullptr ? name : app.getCurrentMapName(), "d800");
    if (here == there) {
        return;
    }
    if (there) {
        // A party already set aside is not saved a second time; only the choice of walker is made
        // again.
        if (!app.hasAltPartyList()) {
            app.startOnePersonMode(true);
        }
        applyPlayerSetting(false);
        return;
    }
    endSolo(app);
}

// The same switch as in updateSoloMode, but on the caller's word and without looking at map names.
void Infinity::setSoloMode(bool on) {
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    if (!on) {
        endSolo(app);
        return;
    }
    if (!app.hasAltPartyList()) {
        app.startOnePersonMode(true);
    }
    applyPlayerSetting(false);
}

// Puts a single character into the party. It needs the party set aside first, because clearParty
// empties the list in use.
void Infinity::applyPlayerSetting(bool setPlayer) {
    if (m_run == nullptr || m_run->app == nullptr || !m_run->app->hasAltPartyList()) {
        return;
    }
    KX3App& app = *m_run->app;
    FieldScene* field = app.getFieldMap();
    // Without a field, or while a map loads and no one is placed yet, the
    // party's first member stands for the leader.
    const std::uint16_t placed = field != nullptr ? field->getPlayerChrId() : kKeepLeader;
    // Read before clearParty, after which the first member could no longer be looked up.
    const std::uint16_t leader = placed != kKeepLeader ? placed : app.getPartyList().at(0);
    if (ScriptMachine* machine = getScriptMachine(); machine != nullptr && app.getSystemScript() != nullptr) {
        (void)machine->runFunction(app.getSystemScript(), "FC_InfPlayerSetting", 0xFFFF);
    }
    // Read after the script has run, since the script leaves its answer there. If the script could
    // not run, the value already in the work decides.
    const std::int32_t chosen = app.getWork(kChosenWork);
    const auto walker = chosen == kKeepLeader ? leader : static_cast<std::uint16_t>(chosen);
    if (walker == kKeepLeader) {
        // No one to walk: the party stays as it is rather than empty.
        frameworkLog(1, "FC_InfPlayerSetting: no character to walk\n");
        return;
    }
    app.clearParty(false);
    // The flag works once: it is reset here, and this path makes the walker the player whatever
    // setPlayer says.
    if (app.checkFlag(kRefreshParty)) {
        app.resetFlag(kRefreshParty);
        (void)app.joinPartyMember(walker);
        if (field != nullptr) {
            field->setPlayerChr(walker);
        }
        return;
    }
    (void)app.addPartyMember(walker);
    if (setPlayer && field != nullptr) {
        field->setPlayerChr(walker);
    }
}

// Leaves level as the caller set it unless bit 0 of stateFlags is on and the map is be0000.
void Infinity::getOuterMapPartyLevel(std::uint32_t stateFlags, std::uint16_t& level) const {
    if (m_run == nullptr || m_run->app == nullptr || (stateFlags & 1u) == 0 ||
        std::strcmp(m_run->app->getCurrentMapName(), "be0000") != 0) {
        return;
    }
    KX3App& app = *m_run->app;
    const FieldScene* field = app.getFieldMap();
    std::uint16_t best = 1;
    const CharacterList& party = app.getPartyList();
    for (std::uint32_t n = 0; n < party.m_count; ++n) {
        const std::uint16_t id = party.m_ids[n];
        FieldCharacterState present;
        // Members without a state on the field do not count. With 12 and 30 present and 45 absent
        // the result is 30; with no one present it is 1.
        if (field == nullptr || !field->findCharacterState(id, present)) {
            continue;
        }
        if (const KX3App::CharacterStatus* status = app.getCharacterStatus(id)) {
            best = std::max(best, status->level);
        }
    }
    level = best;
}
