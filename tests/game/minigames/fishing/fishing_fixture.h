// The fishing game on a real field: a map entered by a real application,
// the controlled character and a party member on it, the notebook's fish,
// the spots, the fishing table and the item rows written by tools/tbl, and
// the game started and stepped through the mini-game manager as the start
// command does. The states the game passes through are recorded in order.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/field/char_work.h"
#include "game/minigames/fishing/minigame01.h"
#include "game/ui/ui_item.h"
#include "game/minigames/minigame_manager.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/text_tables.h"
#include "game/minigames/fish_record.h"
#include "tests/game/field/field_chr_commands_fixture.h"
#include "tools/tbl/tbl_writer.h"

namespace FishingTest {

using TblTool::schemaRow;
using N = std::int64_t;

inline N bits(float value) {
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    return static_cast<N>(word);
}

// A fish of the notebook: shares, parameters, rates, sizes and rewards.
struct FishSpec {
    std::uint16_t id = 0;
    std::uint16_t record = 0;
    std::uint16_t kind = 0;
    std::uint16_t fishClass = 1;
    std::uint16_t item = 500;
    std::uint8_t listed = 1;
    // shares 0-3, needle time, start deficit, reel factors (resting,
    // pulling), pull, back speed, tension base, rest and pull times, start
    // tension, tension rates (resting, pulling), decay.
    float params[17] = {0.2f, 0.3f, 0.3f, 0.2f, 0.0f, 0.5f, 1.0f, 0.5f, 0.001f, 0.01f, 0.0f, 100.0f, 1.0f, 0.0f,
                        0.0f, 0.0f, 0.0f};
    std::uint16_t flags[2] = {};
    std::int32_t weights[12] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    float minSize[3] = {80.0f, 50.0f, 20.0f};
    float maxSize[3] = {120.0f, 60.0f, 30.0f};
    std::uint16_t rewards[3] = {9999, 9999, 9999};
    std::uint16_t counts[3] = {};
};

inline TblTool::Row fishRow(const FishSpec& f) {
    TblTool::NamedValues v = {{"id", N{f.id}},
                              {"name", std::string("FISH") + std::to_string(f.id)},
                              {"text", std::string("Fish ") + std::to_string(f.id)},
                              {"value1", N{700 + f.id}},
                              {"value2", N{f.item}},
                              {"listed", N{f.listed}},
                              {"short0", N{f.record}},
                              {"short1", N{f.kind}},
                              {"short2", N{f.fishClass}},
                              {"availFlag1", N{f.flags[0]}},
                              {"availFlag2", N{f.flags[1]}}};
    for (int n = 0; n < 17; ++n) {
        v.push_back({"param" + std::to_string(n), bits(f.params[n])});
    }
    for (int n = 0; n < 12; ++n) {
        v.push_back({"weight" + std::to_string(n), N{f.weights[n]}});
    }
    for (int n = 0; n < 3; ++n) {
        v.push_back({"groupA" + std::to_string(n), bits(f.minSize[n])});
        v.push_back({"groupB" + std::to_string(n), bits(f.maxSize[n])});
        v.push_back({"groupC" + std::to_string(n), N{f.rewards[n]}});
        v.push_back({"groupD" + std::to_string(n), N{f.counts[n]}});
    }
    return schemaRow("QSFish", v);
}

// A spot: its place words, counter limit, fixed fish and allowed fish.
inline TblTool::Row spotRow(std::uint16_t id, std::int16_t fixedFish, std::initializer_list<int> present,
                            std::uint16_t catchCap = 5, std::uint16_t place = 0) {
    TblTool::NamedValues v = {{"id", N{id}},
                              {"value1", N{place == 0 ? 0x100 + id : place}},
                              {"value2", N{id}},
                              {"catchCap", N{catchCap}},
                              {"fixedFish", N{fixedFish}}};
    for (const int fish : present) {
        v.push_back({"present" + std::to_string(fish), N{1}});
    }
    return schemaRow("fish_pnt", v);
}

inline TblTool::Row text(std::uint16_t id, const std::string& value) {
    return schemaRow("text_lst", {{"id", N{id}}, {"text", value}});
}

class FishingGame : public FieldTest::FieldChrCommands {
protected:
    static constexpr std::uint16_t kLeader = 1;
    static constexpr std::uint16_t kMember = 2;
    static constexpr std::uint16_t kSpot = 1;

    // The rows of the test's tables; a test changes them before SetUp.
    virtual void describe() {}

    void SetUp() override {
        m_fish.push_back(FishSpec{});
        m_spots.push_back(spotRow(kSpot, -1, {0}));
        m_fishTable = {schemaRow("rod_base", {{"id", N{336}}, {"wheelTurnTime", 4.0}, {"needleTurnTime", 3.0},
                                              {"distanceScale", 20.0}, {"reelPower", 1.0}}),
                       schemaRow("fish_chr", {{"id", N{kLeader}}, {"offset1", 1.0}, {"angle0", 10.0}}),
                       text(23, "It got away."), text(24, "It slipped the hook."), text(25, "Caught %s!"),
                       text(26, " Got: "), text(40, "A legend!")};
        m_items = {335, 336, 337, 500, 501, 502, 530, 600};
        describe();
        FieldChrCommands::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        writeTables();
        m_leader = addKitCharacter(kLeader, Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f));
        ASSERT_NE(m_leader, nullptr);
        m_field->setPlayerChr(kLeader);
        ASSERT_TRUE(m_app.addPartyMember(kLeader));
        installMiniGame01();
        // The fishers' catch lists free, as a new game leaves them.
        const std::uint16_t free = 0xFFFF;
        for (std::uint32_t n = 0; n < KX3App::SaveAreas::kPairEntries; ++n) {
            std::memcpy(tables() + KX3App::SaveAreas::kFirstPairTableByte + 4 * n, &free, sizeof free);
            std::memcpy(m_app.getSaveAreas()->secondPairTable + 4 * n, &free, sizeof free);
        }
        items().addPartyItem(335, 3);
        items().addPartyItem(336, 1);
    }
    void TearDown() override {
        m_app.getMinigameMgr().releaseGames();
        // The application's own tables come back; it frees them.
        if (m_tablesTaken) {
            m_app.getTables().noteFish = m_ownNotes;
            m_app.getTables().fishPointData = m_ownPoints;
            m_app.getTables().item = m_ownItems;
        }
        m_notes.reset();
        m_points.reset();
        m_itemRows.reset();
        FieldChrCommands::TearDown();
    }
    // A character of the field's list made of the kit.
    CharWork* addKitCharacter(std::uint16_t id, const Zizuz::Math::Vector3& at) {
        return m_field->createChara("kit", "kit", id, at, Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f),
                                    Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f), 0.4f, 1.6f, 0, 1, 3, 8, true, 0, false);
    }
    void writeTables() {
        std::vector<TblTool::Row> fish;
        for (const FishSpec& f : m_fish) {
            fish.push_back(fishRow(f));
        }
        writeTable("t_notefish", fish);
        std::vector<TblTool::Row> fishing = m_spots;
        fishing.insert(fishing.end(), m_fishTable.begin(), m_fishTable.end());
        writeTable("t_fish", fishing);
        std::vector<TblTool::Row> items;
        for (const std::int64_t id : m_items) {
            items.push_back(schemaRow("item", {{"id", id}, {"ownerId", N{0xFFFF}}, {"stackMax", N{99}},
                                               {"icon", N{65}}, {"name", "Item" + std::to_string(id)}}));
        }
        writeTable("t_item", items);
        if (!m_tablesTaken) {
            m_tablesTaken = true;
            m_ownNotes = m_app.getTables().noteFish;
            m_ownPoints = m_app.getTables().fishPointData;
            m_ownItems = m_app.getTables().item;
        }
        m_notes = std::make_unique<NoteFishTable>();
        m_points = std::make_unique<FishPointDataTable>();
        m_itemRows = std::make_unique<ItemTable>();
        m_app.getTables().noteFish = m_notes.get();
        m_app.getTables().fishPointData = m_points.get();
        m_app.getTables().item = m_itemRows.get();
    }

    ItemManager& items() { return *m_app.getItemManager(); }
    MinigameMgr& games() { return m_app.getMinigameMgr(); }
    MiniGame01* game() { return games().fishing; }
    std::uint8_t* tables() { return m_app.getSaveAreas()->applicationTables; }
    std::uint8_t* spotRecord(std::uint16_t spot) {
        return tables() + KX3App::SaveAreas::kFishSpotsByte + spot * KX3App::SaveAreas::kFishSpotSize;
    }
    std::uint32_t landedAt(std::uint16_t spot) {
        std::uint32_t value = 0;
        std::memcpy(&value, spotRecord(spot) + KX3App::SaveAreas::kFishSpotLanded, sizeof value);
        return value;
    }
    FishRecord fishRecord(std::uint16_t n) {
        return FishRecord(tables() + KX3App::SaveAreas::kFishRecordsByte + n * kFishRecordSize);
    }

    // The start command's start: the game with its stand and landing points.
    void start(std::uint16_t spot = kSpot) {
        ASSERT_TRUE(games().start(101, spot));
        ASSERT_NE(game(), nullptr);
        MinigameStartValues values;
        const float points[7] = {3.0f, 0.0f, 4.0f, 90.0f, 6.0f, -1.0f, 8.0f};
        std::memcpy(values.floats, points, sizeof points);
        values.floatCount = 7;
        games().setStartValues(values);
        m_states.assign(1, 0);
    }
    // One script frame as the field runs it: the speed factors and the
    // fades advance, then the game steps on the frame time scaled by the
    // field's speed; the state is recorded when it changed. False once the
    // game has ended.
    bool frame(float dt = 1.0f / 60.0f) {
        m_app.advanceSpeedFactors(dt);
        m_app.updateScreenFades(dt);
        const bool running = games().stepScript(dt * m_app.getGameSpeed() * m_app.getSlowMotionFactor()) != 0;
        const std::int32_t state = game() != nullptr ? game()->state : 37;
        if (m_states.empty() || m_states.back() != state) {
            m_states.push_back(state);
        }
        return running;
    }
    // Frames until the game is in the state (false after max frames or
    // when it ended first).
    bool runTo(std::int32_t state, int max = 2000) {
        for (int n = 0; n < max; ++n) {
            if (game() != nullptr && game()->state == state) {
                return true;
            }
            if (!frame()) {
                return false;
            }
        }
        return false;
    }
    // Frames until the game ends, pressing confirm whenever a message or the
    // result panel waits; false when it runs on.
    bool runToEnd(int max = 4000) {
        for (int n = 0; n < max; ++n) {
            if (m_app.isSystemMessageOpen(false) || (game() != nullptr && game()->state == 26)) {
                m_app.setActionHoldFrames(2, 1);
            }
            if (!frame()) {
                return true;
            }
        }
        return false;
    }
    // Frames until the state, pressing confirm while a tutorial page waits.
    bool runToPressing(std::int32_t state, int max = 3000) {
        for (int n = 0; n < max; ++n) {
            if (game() != nullptr && game()->state == state) {
                return true;
            }
            if (game() != nullptr && (game()->state == 39 || game()->state == 42)) {
                press();
            }
            if (!frame()) {
                return false;
            }
        }
        return false;
    }
    // Into the strike's first step (the wheel running) and the needle set
    // at x on the wheel, then the press the next step reads.
    bool strikeAt(float x) {
        if (!runToPressing(8)) {
            return false;
        }
        for (int n = 0; n < 200 && game()->wheelRunning == 0; ++n) {
            if (!frame()) {
                return false;
            }
        }
        game()->wheelAngle = x;
        game()->needleAngle = 0.0f;
        press();
        return frame();
    }
    void press() { m_app.setActionHoldFrames(2, 1); }
    void hold(bool held) { m_app.setActionHoldFrames(2, held ? 5 : 0); }
    bool passed(std::initializer_list<std::int32_t> path) const {
        std::size_t at = 0;
        for (const std::int32_t state : m_states) {
            if (at < path.size() && state == *(path.begin() + at)) {
                ++at;
            }
        }
        return at == path.size();
    }
    std::string statesText() const {
        std::string out;
        for (const std::int32_t state : m_states) {
            out += std::to_string(state) + " ";
        }
        return out;
    }

    std::vector<FishSpec> m_fish;
    std::vector<TblTool::Row> m_spots;
    std::vector<TblTool::Row> m_fishTable;
    std::vector<std::int64_t> m_items;
    std::unique_ptr<NoteFishTable> m_notes;
    std::unique_ptr<FishPointDataTable> m_points;
    std::unique_ptr<ItemTable> m_itemRows;
    bool m_tablesTaken = false;
    NoteFishTable* m_ownNotes = nullptr;
    FishPointDataTable* m_ownPoints = nullptr;
    ItemTable* m_ownItems = nullptr;
    CharWork* m_leader = nullptr;
    std::vector<std::int32_t> m_states;
};

}  // namespace FishingTest
