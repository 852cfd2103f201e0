// The game the save-image fuzz target restores into and its seed writer
// builds from: an application whose field holds characters with script
// threads, a scene script with a waiting function, a minimap and a backlog.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/mission_mgr.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace SaveFuzz {

inline constexpr std::uint16_t kCharacterIds[] = {0, 1, 2, 5, 6, 40, 63, 1000};

inline bool loadWaitingScript(KX3Script& script) {
    ScriptTool::Bytes bytes;
    if (!ScriptTool::assemble(".script scene\n.function FC_Wait\nFC_Wait:\n  wait 100000\n  end\n", bytes, nullptr)) {
        return false;
    }
    const std::string path = FuzzSupport::scratchPath("save_fuzz", ".dat").string();
    const bool loaded = TblTool::writeFileBytes(path, bytes) && Script::Load(&script, path.c_str(), 2, false) != nullptr;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return loaded;
}

// Characters, minimap and backlog on the field, the scene script loaded.
inline void setUpField(KX3App& app, FieldMap& field) {
    app.m_currentScene = &field;
    for (const std::uint16_t id : kCharacterIds) {
        CharWork* character = field.addCharacter(id);
        if (character != nullptr && id == 1) {
            character->setOwnScript(new KX3Script());
        }
    }
    field.createMinimapWork();
    field.createMessageLog();
    (void)loadWaitingScript(field.getSceneScript());
    (void)loadWaitingScript(field.getSecondScript());
}

// The endless dungeon's run as a restored image left it: its run block
// written and read again, then every query of the run state asked, on the
// image's own map name.
inline void askTheRun(KX3App& app, const std::uint8_t* mapName) {
    Infinity* infinity = app.getInfinity();
    if (infinity == nullptr || infinity->getRun() == nullptr) {
        return;
    }
    char map[8] = {};
    std::memcpy(map, mapName, sizeof map - 1);
    app.setCurrentMapName(map);
    std::uint8_t block[Infinity::kRunBlockSize] = {};
    infinity->writeRunBlock(block);
    infinity->restoreRun(block);
    (void)(infinity->isActive() + infinity->isInInfinityMap() + infinity->isInRunMap() +
           infinity->isFloorMapName(nullptr) + infinity->isOnFloorMap() + infinity->isInFixedFloorMap() +
           infinity->isEntranceMapName(nullptr) + infinity->isInEntranceMap() + infinity->isInDungeonArea() +
           infinity->isInDungeonAreaOutsideEntrance() + infinity->isInHubMap() + infinity->isInOuterMap());
    for (std::uint32_t n = 0; n < 9; ++n) {
        (void)infinity->startFlag(n);
    }
    (void)infinity->runFlag(29296 + static_cast<std::uint32_t>(map[1]) % 40);
    for (std::int32_t layer = -1; layer < 9; ++layer) {
        (void)infinity->isFloorFourGenerated(layer);
    }
    for (std::uint32_t row = 0; row < 17; ++row) {
        (void)infinity->isCellVisited(row, row * 3 % 17);
    }
    (void)infinity->getDisplayLayer();
    (void)infinity->getLayerHalfBit();
    (void)infinity->getItemRank();
    (void)infinity->getRaidLevelWork();
    infinity->clearMapNameCache();
    (void)infinity->getCurrentMapName();
    infinity->buildFloorNames();
    (void)infinity->getFloorName();
    float position[3] = {};
    std::uint32_t value = 0;
    (void)infinity->findFloorCharaSpawn(&app, position, &value);
    KX3Script* script = nullptr;
    infinity->getDungeonScript(&script);
    const char* text = nullptr;
    std::uint32_t length = 0;
    (void)infinity->supplyFloorOps(&text, &length);
    Zizuz::PArray<std::uint16_t> party;
    infinity->fillPartyList(party);
    Zizuz::PArray<InfinityDrawEntry> candidates;
    infinity->buildGachaCandidates(0x70, static_cast<std::uint32_t>(map[2]) % 14, candidates, true);
    const InfinityRun& run = *infinity->getRun();
    for (const bool up : {true, false}) {
        std::int32_t layer = run.layer, half = run.half, floor = run.floor;
        (void)infinity->stepFloor(up, half, layer, floor);
    }
    (void)infinity->makeTimeSeed();
    (void)infinity->hasUnseededStream();
}

using FuzzSupport::QuietSink;

// The field the save targets restore into, made once with its application
// set up and the log quiet.
inline FieldMap& fuzzField() {
    static QuietSink sink;
    static const bool quiet = (Zizuz::setTTYCallback(&sink), KX3Script::CommonInit(), true);
    static KX3App app;
    static FieldMap field(0, &app);
    static const bool ready = (setUpField(app, field), true);
    (void)quiet;
    (void)ready;
    return field;
}

inline KX3App& fuzzGame() { return *fuzzField().getApp(); }

// A few frames of the restored field: its script threads and its
// characters' resumed where the image left them, and its map time.
inline void runRestoredFrames() {
    FieldMap& field = fuzzField();
    for (int frame = 0; frame < 3; ++frame) {
        field.updateFreeRoam(1.0f / 30.0f);
        field.updateMapTime(1.0f / 30.0f);
    }
}

// The restored missions evaluated in full, then the four lists of the
// mission screen built with every listed entry's texts, progress and rewards.
inline void askTheMissions(KX3App& app) {
    MissionMgr& missions = app.getMissionTracker();
    missions.update(true);
    Zizuz::PArray<std::uint16_t> ids;
    Zizuz::PArray<MissionMgr::ItemCount> rewards;
    Zizuz::PArray<std::int16_t> characters;
    char text[MissionMgr::kDescriptionBytes];
    MissionMgr::Progress progress;
    for (std::int32_t tab = 0; tab < 4; ++tab) {
        const bool limited = tab == 0 || tab == 2;
        if (limited) {
            missions.getLimitedList(ids, tab / 2, tab == 0 ? 5 : 1, tab == 0 ? 6 : 8, 0, false);
        } else {
            missions.getMasterList(ids, 1, tab == 1 ? 6 : 8, 0, false);
        }
        for (const std::uint16_t id : ids) {
            if (limited) {
                missions.getLimitedTitle(id, text, sizeof text, 0);
                missions.getLimitedDescription(id, text, sizeof text, 1);
                missions.getLimitedProgress(id, &progress);
                missions.getLimitedRewards(id, rewards);
                missions.getLimitedCharacters(id, characters);
            } else {
                missions.getMasterTitle(static_cast<std::int16_t>(id), text, sizeof text, 0);
                missions.getMasterProgress(id, &progress);
                missions.getMasterRewards(static_cast<std::int16_t>(id), rewards);
            }
        }
    }
}

}  // namespace SaveFuzz
