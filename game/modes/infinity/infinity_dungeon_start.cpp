// The start of a run of the endless dungeon (fresh, or a continuation that
// rebuilds the saved maze), the floor marks a fresh run rolls, and the
// completion that turns the mode off.
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/lottery_list.h"
#include "game/modes/infinity/maze_map_markers.h"
#include "game/modes/infinity/maze_maker.h"

namespace {

// A run is started by startDungeon, which decides between a fresh run and a continuation, resets
// party and position where needed and then has the maker build the maze from the run record. Only
// a fresh run clears the floor flags and seeds, reseeds the stream groups and rolls new floor
// marks; a continuation keeps what the run holds. The record's startPending and resetCount ask for
// a start and are cleared at its end. completeDungeon switches the mode off and puts the link team
// back.
constexpr std::uint16_t kRunExists = 29257;
constexpr std::uint16_t kContinuing = 29264;
constexpr std::uint16_t kPartySetup = 29265;
constexpr std::uint16_t kBothRunFlags = 29186;
constexpr std::uint16_t kRunFlags[] = {29296, 29297, 29298};
constexpr std::uint16_t kSnapshotFlags[8] = {29184, 29187, 29189, 29191, 29193, 29195, 29197, 29199};
// The dungeon floors' own flags, cleared by a fresh run.
constexpr std::uint32_t kFirstFloorFlag = 29440;
constexpr std::uint32_t kLastFloorFlag = 37886;
constexpr std::uint32_t kModeParty = 8;
constexpr std::uint32_t kLayerWork = 86;
constexpr std::uint8_t kMarked = 0x10;
constexpr std::int32_t kModeLinkTeam = 1;
constexpr std::uint32_t kRosterBit = 0x20000000u;
constexpr std::uint16_t kAnyMember = 0xFFFF;
// The stream groups of resetStreams a fresh run reseeds.
constexpr std::int32_t kHillsStreams = 2;
constexpr std::int32_t kRaidStreams = 3;
constexpr std::int32_t kHouseStreams = 4;

std::uint8_t evenMark() { return (randomUint() & 1u) == 0 ? kMarked : 0; }

// Layer 7's pass over its floors: two unmarked, one marked, the rest by
// chance.
void markLastLayerFloors(std::uint8_t* marks, std::initializer_list<std::uint32_t> floors) {
    LotteryList<std::uint32_t> first;
    for (const std::uint32_t floor : floors) {
        (void)first.add(floor, 1.0f);
    }
    Zizuz::PArray<std::uint32_t> drawn;
    Zizuz::PArray<std::uint32_t> rest;
    // Floors 5 to 8 leave two in rest: one gets marked and the other an even chance. Floors 1 to 3
    // leave just one, which is the marked one, so left stays empty.
    first.draw(2, nullptr, &drawn, &rest);
    for (const std::uint32_t floor : drawn) {
        marks[floor] = 0;
    }
    LotteryList<std::uint32_t> second;
    for (const std::uint32_t floor : rest) {
        (void)second.add(floor, 1.0f);
    }
    Zizuz::PArray<std::uint32_t> marked;
    Zizuz::PArray<std::uint32_t> left;
    second.draw(1, nullptr, &marked, &left);
    for (const std::uint32_t floor : marked) {
        marks[floor] = kMarked;
    }
    for (const std::uint32_t floor : left) {
        marks[floor] = evenMark();
    }
}

}  // namespace

void Infinity::rollFloorMarks() {
    if (m_run == nullptr) {
        return;
    }
    std::uint8_t* marks = m_run->floorMarks;
    // The marks lie ten to a layer, so layers 0 to 6 fill the first 70 and layer 7 starts at 70.
    for (std::uint32_t n = 0; n < 70; ++n) {
        marks[n] = evenMark();
    }
    std::uint8_t* last = marks + 70;
    markLastLayerFloors(last, {1, 2, 3});
    markLastLayerFloors(last, {5, 6, 7, 8});
    last[0] = kMarked;
    last[9] = kMarked;
}

void Infinity::startDungeon() {
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    InfinityRunRecord& record = m_run->runRecord;
    if (LinkDataMgr* links = app.getLinkDataMgr()) {
        links->setTeamIndex(kModeLinkTeam);
    }
    // An active mode with no start pending is left alone, which keeps a repeated call from
    // resetting a run in progress.
    if (isActive() && record.startPending == 0) {
        frameworkLog(6, "already started dungeon\n");
        return;
    }
    app.setFlag(kModeFlag);
    if (app.checkFlag(kPartySetup)) {
        // The flag is lowered as it is acted on, so this party set-up happens once per request.
        app.resetFlag(kPartySetup);
        const char* map = app.getCurrentMapName();
        if (nameBeginsWith(map, "d800") || std::strcmp(map, "be0000") == 0) {
            if (!app.hasAltPartyList()) {
                app.startOnePersonMode(true);
            }
            applyPlayerSetting(false);
        }
    }
    // A non-zero resetCount forces a fresh run even though one exists.
    const bool fresh = !app.checkFlag(kRunExists) || record.resetCount != 0;
    // This has to be read before the branches below overwrite startPending.
    const bool wasPending = record.startPending != 0;
    if (fresh) {
        std::memset(record.floorSeed, 0, sizeof record.floorSeed);
        record.startPending = 0;
        // A team already set for the mode is kept; only an empty one is filled from the current
        // party.
        if (app.getTeamList(kModeParty).m_count == 0) {
            frameworkLog(6, "nokturniaのパーティが設定されていません。現在の編成を割り当てます。\n");
            const CharacterList party = app.getPartyList();
            for (std::uint32_t n = 0; n < party.m_count; ++n) {
                (void)app.addTeamMember(kModeParty, party.m_ids[n]);
                app.set_menu_chr_flag(party.m_ids[n], kRosterBit, -1);
            }
        }
        // Both ends are included. The range covers the half reward marks from 37616 on, so a new
        // run can earn those rewards again.
        for (std::uint32_t flag = kFirstFloorFlag; flag <= kLastFloorFlag; ++flag) {
            app.resetFlag(static_cast<std::uint16_t>(flag));
        }
        std::memset(m_run->visitedCells, 0, sizeof m_run->visitedCells);
        for (std::uint32_t n = 0; n < 8; ++n) {
            m_run->startFlagSnapshot[n] = app.checkFlag(kSnapshotFlags[n]) ? 1 : 0;
        }
        for (std::uint32_t bit = 0; bit < 3; ++bit) {
            // Flag n goes into bit n and the other bits are kept: with 29296 and 29298 set and
            // 29297 clear, the low three bits read 5. The flags must be read here, because the end
            // of this method sets them for the new run.
            m_run->runFlagBits = (m_run->runFlagBits & ~(1u << bit)) | (app.checkFlag(kRunFlags[bit]) ? 1u << bit : 0u);
        }
        resetStreams(kHillsStreams);
        resetStreams(kRaidStreams);
        resetStreams(kHouseStreams);
        rollFloorMarks();
    } else {
        app.resetFlag(kContinuing);
        // The record goes into createMaze with 1 for a continuation and with 0 for a fresh run.
        record.startPending = 1;
    }
    // A continuation that was already pending skips this block and keeps its party, layer and
    // floor; otherwise the run begins anew at a landing.
    if (fresh || !wasPending) {
        if (!app.hasAltPartyList()) {
            if (FieldScene* field = app.getFieldMap()) {
                // The position is stored before the party is emptied and replaced by the mode's
                // team.
                field->storePlayerPosition();
            }
            app.clearParty(false);
            app.selectTeam(kModeParty, app.getDefaultLeader(), kAnyMember);
            app.autoLinkMembers(true, false);
            app.startOnePersonMode(true);
        }
        applyPlayerSetting(true);
        m_run->trapSoundId = 0xFFFF;
        std::memset(m_run->trapChannelSwitches, 0, sizeof m_run->trapChannelSwitches);
        // No layer is entered yet; onPreInit and drawBattleReward both turn back on a negative
        // layer.
        m_run->layer = -1;
        m_run->prevLayer = -1;
        m_run->half = 0;
        m_run->prevHalf = 0;
        m_run->floor = 0;
        m_run->prevFloor = 0;
        m_run->atLanding = 1;
        m_run->arrivedByLift = 0;
        m_run->voicePending = 0;
        for (char* name : m_run->floorNames) {
            name[0] = '\0';
        }
        m_run->trapWallValue = 0.0f;
        m_run->trapWallSaved = 0.0f;
        for (float& value : m_run->trapColourValues) {
            value = 0.0f;
        }
    }
    app.setWork(kLayerWork, m_run->layer);
    // The maker has to be given the record before it builds the maze.
    m_run->maker.runRecord = &record;
    m_run->maker.createMaze();
    app.setFlag(kRunFlags[0]);
    if (app.checkFlag(kBothRunFlags)) {
        app.setFlag(kRunFlags[1]);
        app.setFlag(kRunFlags[2]);
    }
    // Left set, startPending would make onPreInit start the dungeon again on the next map, and
    // resetCount would turn the next start into a fresh run.
    record.startPending = 0;
    record.resetCount = 0;
}

void Infinity::completeDungeon() {
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    LinkDataMgr* links = app.getLinkDataMgr();
    // The team index is put back only if it is still the one startDungeon set, so another team
    // choice is not overwritten.
    if (links != nullptr && links->getTeamIndex() == kModeLinkTeam) {
        links->setTeamIndex(0);
        // Work 39 is restored from work 97 only while the mode is on, so this must come before the
        // mode flag is cleared below.
        if (isActive()) {
            app.setWork(39, app.getWork(97));
        }
    }
    if (isActive()) {
        m_run->runRecord.startPending = 0;
        app.resetFlag(kModeFlag);
        return;
    }
    frameworkLog(6, "it has been completed dungeon\n");
}
