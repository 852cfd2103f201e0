// A card match's board for the rules' tests: the fixture table "t_mg08"
// written by tools/tbl in a folder of the test's own, a match whose set-up
// stops at the talk window (no field) with its tables, and the fourteen
// cells and both card lists built by hand with live faces. Cards are put
// on cells by id, with their hp, attack, marks and counters set after; the
// effects the match plays are recorded with their places.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "tests/game/minigames/card/mg08_rows.h"
#include "tests/game/ui/ui_test_support.h"
#include "tests/test_folder.h"

namespace Mg08Test {

// The fixture's cards by what the tests use them for; the elements 4 and 5
// are neutral.
enum FixtureCard : std::int16_t {
    kStriker = 0,     // element 0, attack 5, hp 6
    kActsTwice = 1,   // card 1: a second action each turn
    kGuardPost = 2,   // element 1, attack 3, hp 4
    kThorn = 3,       // passive 1 (power 2), attack 2, hp 5
    kLancer = 4,      // long reach, attack 3, hp 5
    kStone = 5,       // attack 0, hp 5
    kPebble = 6,      // attack 1, hp 3
    kWarden = 7,      // passive 4: guards its neighbours
    kKeeper = 8,      // passive 10: guards its neighbours
    kBannerman = 9,   // passive 6: its row +1 hp
    kDrummer = 10,    // passive 22, power 2
    kDrummerB = 11,   // passive 22, power 3
    kSentinel = 12,   // passive 21: strikes back at a long reach
    kSurvivor = 13,   // passive 11, power 1
    kHerald = 14,     // passive 8: its side draws when it dies
    kDecayer = 15,    // passive 16: the element aura decays when it dies
    kQuick = 16,      // card 16: haste, and a second action
    kEmber = 17,      // element 3, attack 1, hp 3
    kQuake = 18,      // skill 7 (row damage), power 3, element 0
    kMender = 19,     // skill 6 (heal), power 3
    kStorm = 20,      // skill 12 (the whole board), power 2, element 0
    kBolt = 21,       // skill 4 (one card), power 2, element 0
    kFrontRow = 22,   // card 22: +2 attack in the front row
    kAuraCard = 23,   // card 23 of element 3: the element aura
    kToken = 24,
    kLeader = 34,
    kFullHealer = 36,  // leader 36: skill 6, power 4
    kHeavyLeader = 42,
    kLowLeader = 46,
    kBlank = 99,
};

// A unit row with the fields the rules read.
struct UnitRow {
    N id;
    N element = 4;
    N attack = 1;
    N hp = 3;
    N cost = 1;
    N range = 1;
    N haste = 1;
    N skillKind = 0;
    N skillCost = 0;
    N skillPower = 0;
    N passiveKind = 0;
    N passivePower = 0;
    N kind = 0;
    N spellKind = 0;
    N spellPower = 0;
    N spellPower2 = 0;
};

TblTool::Row unitRow(const UnitRow& u);
// Every row of the fixture table.
std::vector<TblTool::Row> fixtureRows();

class BoardTest : public UITest::WidgetTest {
protected:
    struct Effect {
        std::int32_t index;
        float x;
        float y;
    };

    void SetUp() override;
    void TearDown() override;
    // Rows the test adds to the fixture before the match reads it.
    virtual std::vector<TblTool::Row> extraRows() const { return {}; }

    MiniGame08& game() { return *m_game; }
    const Mg08CardData* record(std::int32_t id) const { return m_game->dataTable->findCard(id); }
    UIItem_Mg08_Card& cell(std::int32_t side, std::int32_t index) { return *m_game->cellCard(side, index); }
    // Puts the card on the cell as the rules do; hp and attack, when not -1,
    // replace the row's afterwards.
    UIItem_Mg08_Card& put(std::int32_t side, std::int32_t index, std::int16_t id, std::int16_t hp = -1,
                          std::int16_t attack = -1);
    // A list card of the side in the given place.
    UIItem_Mg08_Card& addListCard(std::int32_t side, std::int16_t id, Mg08Location location, std::int16_t cost = -1);
    // Runs a step's handler as the frame step would, every wait and widget
    // wait skipped, until the step hands on to nextStep, at most limit
    // calls. Records in order what each call showed: "effect I",
    // "sound N", "number S:C V" when the number over a cell is
    // shown with its value, "hide S:C" when it is hidden, "prompt K" when
    // the prompt changes.
    std::vector<std::string> runStep(void (MiniGame08::*handler)(), std::int32_t limit = 64);
    // Effects played since the last call, then forgotten.
    std::vector<Effect> takeEffects();
    std::vector<std::int32_t> takeEffectIndexes();

    std::unique_ptr<TestSupport::ScratchRoot> m_folder;
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_atlas;
    std::unique_ptr<MiniGame08> m_game;
    std::vector<Effect> m_effects;
    std::vector<std::int32_t> m_sounds;
};

}  // namespace Mg08Test
