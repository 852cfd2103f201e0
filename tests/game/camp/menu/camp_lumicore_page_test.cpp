// The Lumicore page's arts column on the demo field: the column choice, a
// field art cast on a member with its texts and its cost, the refusals, and
// leaving by the way the page was opened.
#include <gtest/gtest.h>

#include <string>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/magic_table.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_tgt_list.h"
#include "tests/game/camp/menu/camp_lumicore_fixture.h"
#include "tools/demo/demo_puzzle.h"

namespace {

using CampTest::LumicorePageOnDemo;
using CampTest::kArt;
using CampTest::kArtHeal;
using CampTest::kFieldArt;

// The cursor holds 0 for the arts and 1 for the board. Confirm enters the column, and cancel goes
// back one level at a time: from the board to the choice, then to the main page.
TEST_F(LumicorePageOnDemo, TheColumnChoiceTakesItsDirectionsAndCancelLeavesThePage) {
    openPage();
    ASSERT_EQ(stage().m_stageState, 0);
    struct Step {
        std::uint32_t action;
        std::int32_t column;
    };
    // Left and right stop at the ends, up and down wrap. From 0, right gives 1 and right again
    // stays at 1; left gives 0 and stays there; up then wraps to 1, and up again gives 0.
    const Step steps[] = {{kPadRight, 1}, {kPadRight, 1}, {kPadLeft, 0}, {kPadLeft, 0}, {kPadUp, 1},
                          {kPadUp, 0},    {kPadDown, 1},  {kPadDown, 0}};
    for (const Step& s : steps) {
        hold(s.action);
        EXPECT_EQ(stage().m_slotCursor, s.column) << "action " << s.action;
    }
    EXPECT_TRUE(holds(takeSounds(), se(35005)));
    confirm();
    EXPECT_EQ(stage().m_stageState, 1) << "the arts column";
    auto* arts = dynamic_cast<UIItem_List*>(stage().slot(42));
    ASSERT_NE(arts, nullptr);
    ASSERT_EQ(arts->menu.getCount(), 1);
    EXPECT_EQ(arts->menu.getEntry(0)->value, kArt);
    hold(3);
    EXPECT_EQ(stage().m_stageState, 4) << "action 3: over to the board";
    EXPECT_EQ(stage().m_slotCursor, 1);
    cancel();
    EXPECT_EQ(stage().m_stageState, 0) << "the board's cancel: back to the choice";
    cancel();
    EXPECT_EQ(camp().m_page, CampMenu::kMainPage);
}

TEST_F(LumicorePageOnDemo, AFieldArtHealsTheMemberChosenCostsItsEpAndStopsWhenTheEpRunsShort) {
    // 500 of 1000 leaves room for the whole heal of 120, so the expected 620 is not cut off by the
    // maximum.
    status(1).hp = 500;
    openPage();
    confirm();
    ASSERT_EQ(stage().m_stageState, 1);
    // The first confirm entered the arts column; this one picks its only art and opens the
    // targets.
    confirm();
    ASSERT_EQ(stage().m_stageState, 2) << "the targets";
    EXPECT_EQ(targets().m_highlightMode, 10);
    confirm();
    EXPECT_EQ(status(0).ep, 100) << "Tovin at full health: nothing spent";
    EXPECT_TRUE(holds(takeSounds(), se(35004)));
    // Reading the text is also what takes the page out of its text state and back to the targets.
    EXPECT_EQ(readTexts(), 1);
    EXPECT_EQ(m_lastText, "It would have no effect.");
    ASSERT_EQ(stage().m_stageState, 2) << "the art can still be cast";

    settle();
    hold(kPadDown);
    ASSERT_EQ(targets().getSelectedId(), 1);
    // Enough for one cast and not for two: 20 less the cost of 12 leaves 8. That is why the page
    // drops back to the arts after the heal instead of staying on the targets.
    status(0).ep = 20;
    confirm();
    EXPECT_EQ(status(1).hp, 500 + kArtHeal);
    EXPECT_LT(status(0).ep, 20) << "the cost is paid";
    EXPECT_TRUE(holds(takeSounds(), DemoTool::demoMenuSeFile(35820)));
    EXPECT_EQ(readTexts(), 1);
    EXPECT_NE(m_lastText.find("regained 120 HP."), std::string::npos) << m_lastText;
    EXPECT_EQ(stage().m_stageState, 1) << "too little EP left: back to the arts";

    // The field sets the flag while the party stands in an area that seals
    // arts (and clears it every frame elsewhere): asked directly, an art that
    // could be cast is refused.
    status(0).ep = 100;
    // Three answers are told apart: 1 for an art that can be cast, 0 for one that cannot, and -2
    // for arts sealed by the flag. Asking first with the flag clear shows that the flag alone
    // makes the difference.
    ASSERT_EQ(stage().canUseArt(0, kArt), 1);
    m_app->setFlag(821);
    EXPECT_EQ(stage().canUseArt(0, kArt), -2);
    m_app->resetFlag(821);
    struct Case {
        const char* what;
        std::uint16_t character;
        std::int32_t hp;
        std::uint16_t ep;
        std::int32_t result;
    };
    // Each row differs from the first in one point. One EP is below the cost of 12, and character
    // 3 gets full HP and EP, so only its absence from the party can refuse it.
    const Case cases[] = {
        {"enough EP", 0, 1000, 100, 1},
        {"fallen", 0, 0, 100, 0},
        {"EP short", 0, 1000, 1, 0},
        {"not in the party", 3, 1000, 100, 0},
    };
    for (const Case& c : cases) {
        status(c.character).hp = c.hp;
        status(c.character).maxHp = 1000;
        status(c.character).ep = c.ep;
        status(c.character).maxEp = 100;
        EXPECT_EQ(stage().canUseArt(c.character, kArt), c.result) << c.what;
    }
    status(0).hp = 1000;
    m_row->magicFlagA = static_cast<std::uint8_t>(m_savedFlags & ~kFieldArt);
    EXPECT_EQ(stage().canUseArt(0, kArt), 0) << "not a field art";
    EXPECT_EQ(stage().m_stageState, 1);
}

TEST_F(LumicorePageOnDemo, APageOpenedOnTheArtsLeavesFromThem) {
    openPage();
    // Set once the page is already open; the next two ticks carry the stage from the column choice
    // into the arts without a confirm.
    stage().m_lumicoreDirect = 1;
    tick();
    tick();
    ASSERT_EQ(stage().m_stageState, 1) << "straight into the arts";
    EXPECT_FALSE(holds(takeSounds(), se(35002))) << "quietly";
    // On a page opened the usual way, a cancel here would not leave it at once. With the direct
    // mark set, the column choice is skipped on the way out too.
    cancel();
    EXPECT_NE(camp().m_page, CampMenu::kLumicorePage) << "cancel leaves the page";
    stage().m_lumicoreDirect = 0;
}

}  // namespace
