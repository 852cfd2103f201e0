// The card match on a real field for the match tests: the field's maps, the
// fixture table "t_mg08" with its texts, the opponent's rows and lines, a
// script whose pages count their runs, the player's deck in the save, and
// the frame, press and wait helpers a test drives the match with.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/minigame08.h"
#include "engine/core/cluster.h"
#include "tests/game/field/field_app_fixture.h"
#include "tests/game/minigames/card/mg08_rows.h"
#include "tools/cluster/model_kit.h"

namespace Mg08Test {

inline constexpr float kFrame = 0.04f;
inline constexpr std::uint16_t kOpponent = 9;
inline constexpr std::uint32_t kPageWork = 200;
inline constexpr std::uint32_t kConfirm = 2;
inline constexpr std::uint32_t kCancel = 1;
inline constexpr std::uint32_t kMenu = 9;
inline constexpr std::uint32_t kQuick = 4;
inline constexpr std::uint32_t kDown = 14;
inline constexpr std::int64_t kVoice = 4100;
// A character with a name row who stands nowhere on the map.
inline constexpr std::uint16_t kAbsent = 12;

// Every model name binds the test's model kit.
struct ModelKitWorld : CharWorld {
    bool bindDaeToObject(CharWork& character, const char* modelName, std::int32_t, std::uint16_t) override {
        return character.createModel(&source, modelName, nullptr, 0);
    }
    ~ModelKitWorld() override { source.releaseContents(); }
    Zizuz::PCluster source;
    ZizuzTools::ModelKit kit;
};

class Mg08Match : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        std::vector<TblTool::Row> rows = {card(99, 0, 0, 0, 0, 0, "blank"), card(24, 0, 4, 0, 1, 1, "token"),
                                          card(5, 0, 2, 3, 4, 12, "Ember"), card(6, 1, 1, 2, 0, 0, "Frost"),
                                          card(34, 2, 5, 0, 2, 20, "Leader"), card(36, 2, 0, 0, 2, 20, "Other"),
                                          card(25, 1, 0, 2, 0, 0, "Spark")};
        for (const auto& t : {std::pair<N, S>{94, "Give up"}, {95, "Help"}, {97, "Cards"}, {98, "Rules"},
                              {99, "Board"}, {85, "Give up the duel?"}, {33, "Hero"}}) {
            rows.push_back(text(t.first, t.second));
        }
        rows.push_back(enemy(kOpponent, 1, 36, {}));
        rows.push_back(enemy(kOpponent, 0, 60, {5, 99, 6, 77}));
        rows.push_back(TableTest::row("MG08Title", {{"chrId", N{kOpponent}}, {"heightOffset", 0.5},
                                                    {"distanceScale", 1.25}, {"motion0", S{"AniWait"}},
                                                    {"motion1", S{"AniIdle"}}, {"motion2", S{"Bow"}}}));
        rows.push_back(message(kOpponent, 0, "Let us duel.", 4001, -1, 4002));
        rows.push_back(message(kOpponent, 16, "You first."));
        rows.push_back(message(kOpponent, 17, "My unit!", kVoice));
        rows.push_back(message(kOpponent, 3, "A fine draw."));
        TblTool::Table table;
        table.rows = rows;
        const TblTool::Bytes bytes = TblTool::writeTable(table);
        writeText("data/text/dat/t_mg08.tbl", std::string(bytes.begin(), bytes.end()));
        // Every page counts its runs in work 200 and stays three frames.
        std::string source = ".script mg08\n";
        for (const char* page : {"Mg08_Tutorial_Vs00", "Mg08_Help_Hex01", "Mg08_Help_Card01", "Mg08_Help_Rule"}) {
            source += std::string(".function \"") + page + "\" @page\n";
        }
        source += "page:\n  set_work 200 [ work:200 1 + ]\n  wait 3\n  return\n";
        writeScript("scripts/minigame/dat/mg08.dat", source);
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        m_app.resetFades(255);
        std::uint8_t* bytes = Mg08CardSave::current();
        ASSERT_NE(bytes, nullptr);
        Mg08CardSave save(bytes);
        // Deck 0: Ember, a card without a record, Frost; deck 0's leader unset.
        for (std::uint8_t slot = 0; slot < 20; ++slot) {
            save.setSlot(0, slot, 99);
        }
        save.setSlot(0, 0, 5);
        save.setSlot(0, 4, 80);
        save.setSlot(0, 7, 6);
        save.setLeader(0, 99);
        save.setQuickMode(false);
    }
    void TearDown() override {
        if (m_game != nullptr) {
            m_game->release();
            m_game.reset();
        }
        FieldOnMaps::TearDown();
    }
    CharWork* placeOpponent() {
        CharWork* opponent = m_field->addCharacter(kOpponent);
        EXPECT_NE(opponent, nullptr);
        return opponent;
    }
    MiniGame08& start(std::uint16_t opponent = kOpponent) {
        m_app.resetFades(255);
        m_game = std::make_unique<MiniGame08>();
        EXPECT_EQ(m_game->init(opponent), 0);
        return *m_game;
    }
    std::int32_t step(std::int32_t frames = 1) {
        std::int32_t running = 1;
        for (std::int32_t n = 0; n < frames && running != 0; ++n) {
            // The field's frame runs the screen fades beside the game.
            m_app.updateScreenFades(kFrame);
            running = m_game->update(kFrame);
        }
        return running;
    }
    // A press read by the next frame, then let go.
    std::int32_t press(std::uint32_t action) {
        m_app.setActionHoldFrames(action, 1);
        const std::int32_t running = step();
        m_app.setActionHoldFrames(action, 0);
        return running;
    }
    // Frames until the phase leaves the value (bounded).
    void stepWhile(std::uint32_t phase, std::int32_t limit = 400) {
        for (std::int32_t n = 0; n < limit && m_game->phase == phase; ++n) {
            ASSERT_NE(step(), 0);
        }
        ASSERT_NE(m_game->phase, phase);
    }
    // Frames until nothing holds the match's next step (bounded).
    void settle() {
        for (std::int32_t n = 0; n < 400 && (m_game->waitTime > 0.0f || m_game->waitForWidgets != 0); ++n) {
            ASSERT_NE(step(), 0);
        }
    }
    // The duel's first frame, with its fade-in run to its end.
    void firstFrame() {
        ASSERT_NE(step(), 0);
        m_app.resetFades(255);
    }
    // The match stopped in play at a step of its own (no rules yet).
    void inPlay(std::int32_t playStep = 13) {
        m_game->phase = MiniGame08::Play;
        m_game->step = playStep;
        m_game->waitTime = 0.0f;
        m_game->waitForWidgets = 0;
    }

    std::unique_ptr<MiniGame08> m_game;
};

}  // namespace Mg08Test
