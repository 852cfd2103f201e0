// The cook window: the face grid for the party, the cook chosen with the
// cursor and its wraps, the ingredients used up on confirm (and nothing
// when nobody can cook), and the results of confirm through the cooking.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/script/kx3_script.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_note_char_list.h"
#include "tools/script/script_assembler.h"
#include "game/ui/ui_cook_window.h"
#include "game/ui/ui_frame.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

using Sounds = std::vector<int>;

// The fixture owns the recipe and the window. The window works from a pointer to m_recipe, so a
// test can edit the recipe after setRecipe and the next roll sees the change. m_recipe is declared
// before m_window and is therefore destroyed after it.
class CookWindowTest : public PanelTest::PanelTest {
protected:
    // The draw tests find their lines through these strings: 551 is the status text, and 558
    // starts each "x  2" count line.
    std::vector<std::pair<int, std::string>> texts() const override {
        return {{549, "Who cooks?"}, {551, "Cooking"}, {552, "."}, {553, "Done"},
                {554, "Great"},      {555, "Good"},    {556, "Odd"}, {558, "x"}};
    }
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        std::vector<TblTool::Row> items;
        for (const std::int64_t id : {100, 101, 102, 200, 360, 361}) {
            // The two cooking charms are worn in the fourth slot.
            items.push_back(TblTool::schemaRow("item", {{"id", id},
                                                        {"ownerId", std::int64_t{0xFFFF}},
                                                        {"category", std::int64_t{id >= 360 ? 192 : 0}},
                                                        {"stackMax", std::int64_t{99999}}}));
        }
        // The rows must be on disk before the ItemTable is made, since the table takes its items
        // from this file.
        writeTable("t_item", items);
        m_app->getTables().item = new ItemTable();
        m_app->setPartyItemCount(360, 9);
        m_app->setPartyItemCount(361, 9);
        m_window.reset(UIItem_CookWindow::create(nullptr, window5(), nullptr));
        // All expected coordinates below are built on this origin: the face frame lies at x 600 -
        // 240 = 360 and y 100 + 74 = 174.
        m_window->moveTo(600, 100, 0.0f, 0);
        // Index 5 comes back as the argument of getRecipeWord and in the "recipe(5)" log line.
        m_recipe.recipeIndex = 5;
        m_recipe.ingredientItems[0] = 100;
        m_recipe.ingredientCounts[0] = 2;
        m_recipe.ingredientItems[1] = 101;
        // The zero count sits between two used ingredients, which shows that the loop over them
        // passes a zero instead of stopping there.
        m_recipe.ingredientCounts[1] = 0;
        m_recipe.ingredientItems[2] = 102;
        m_recipe.ingredientCounts[2] = 1;
        m_recipe.resultItems[0] = 200;
        // Each ingredient starts at 50, so every later check reads as 50 minus what was used.
        m_app->setPartyItemCount(100, 50);
        m_app->setPartyItemCount(101, 50);
        m_app->setPartyItemCount(102, 50);
    }
    // Adds the ids 0 to members - 1 in order, so a cursor position and a character id are the same
    // number in these tests. A failed ASSERT returns from this helper only; the calling test body
    // carries on.
    void party(std::uint16_t members) {
        for (std::uint16_t id = 0; id < members; ++id) {
            ASSERT_TRUE(m_app->addPartyMember(id));
        }
        ASSERT_EQ(m_app->getPartyList().m_count, members);
    }
    NoteCookTable::CookData m_recipe;
    std::unique_ptr<UIItem_CookWindow> m_window;
};

// With 15 members the first row holds 14 faces at a pitch of 64, and the one left over stands
// alone in the middle of the second row.
TEST_F(CookWindowTest, FifteenFacesTakeTwoRowsTheSecondCentred) {
    party(15);
    m_window->setRecipe(&m_recipe, 1);
    ASSERT_TRUE(m_window->update(1.0f / 60.0f));
    EXPECT_FLOAT_EQ(m_window->faceFrame->getSize().getX(), 1000.0f);
    EXPECT_FLOAT_EQ(m_window->faceFrame->getSize().getY(), 416.0f);
    float first[2];
    float last[2];
    m_window->getFacePosition(first, 0, true);
    m_window->getFacePosition(last, 14, true);
    const float frameX = 600.0f - 240.0f;
    // The 14 faces are 896 wide, which leaves 52 on either side of the 1000 frame. Half a face
    // more gives the centre: 360 + 52 + 32 = 444.
    EXPECT_FLOAT_EQ(first[0], frameX + (1000.0f - 14 * 64.0f) / 2.0f + 32.0f);
    EXPECT_FLOAT_EQ(last[0], frameX + 500.0f);
    // The second row lies 128 below the first: 174 + 218 + 128 = 520.
    EXPECT_FLOAT_EQ(last[1], 100.0f + 74.0f + 218.0f + 128.0f);
    // The cursor is set directly, without the key handlers. Its position is 104 left of the face
    // centre: 860 - 104 = 756.
    m_window->cursor = 14;
    EXPECT_FLOAT_EQ(m_window->getCursorPosition().getX(), frameX + 500.0f - 104.0f);
}

TEST_F(CookWindowTest, TheCursorWrapsOverTheParty) {
    party(3);
    m_window->setRecipe(&m_recipe, 1);
    EXPECT_EQ(m_window->cook, 0);
    // Left from 0 goes to the last of three members, and right from there returns to 0. The cook
    // is updated with each move, not only on confirm.
    m_window->cursorLeft();
    EXPECT_EQ(m_window->cursor, 2);
    EXPECT_EQ(m_window->cook, 2);
    m_window->cursorRight();
    EXPECT_EQ(m_window->cursor, 0);
    EXPECT_EQ(m_window->cook, 0);
    m_app->getPartyList();
}

TEST_F(CookWindowTest, WithoutAPartyNobodyCooksAndNothingIsUsedUp) {
    m_window->setRecipe(&m_recipe, 3);
    m_window->cursorRight();
    EXPECT_EQ(m_window->cook, -1);
    // With no cook, decide returns 0, plays sound 35004 and stays on the faces page before any
    // ingredient is taken.
    EXPECT_EQ(m_window->decide(), 0);
    EXPECT_EQ(m_window->page, 0);
    EXPECT_EQ(m_app->getPartyItemCount(100), 50);
    EXPECT_EQ(takeSounds(), (Sounds{35004}));
}

// Follows the return codes through one cooking. decide gives 1 when cooking starts, 4 while it is
// busy and 2 once it is done; cancel gives 1 on the faces, 0 during the cooking and 2 at the end.
TEST_F(CookWindowTest, ConfirmUsesTheIngredientsAndStepsThroughTheCooking) {
    party(2);
    // Item 360 worn: every dish comes out as the first.
    ASSERT_TRUE(m_app->getItemManager()->setEquip(0, UIItem_CookWindow::kFirstDishOnly, 255, true));
    m_window->setRecipe(&m_recipe, 3);
    EXPECT_EQ(m_window->cancel(), 1) << "on the faces cancel leaves";
    EXPECT_EQ(m_window->decide(), 1);
    // Three portions at two each take 6, and at one each take 3. The ingredients go at the moment
    // of confirm, before any dish is rolled.
    EXPECT_EQ(m_app->getPartyItemCount(100), 50 - 6);
    EXPECT_EQ(m_app->getPartyItemCount(101), 50) << "a count of 0 is skipped";
    EXPECT_EQ(m_app->getPartyItemCount(102), 50 - 3);
    EXPECT_EQ(m_window->cancel(), 0) << "cooking: cancel waits";
    EXPECT_EQ(m_window->decide(), 4);
    // The sound layer runs in lock step: each frame advances it too.
    Sounds played;
    // The limit of 400 frames at 0.05 s is 20 seconds of cooking. A cooking that never finishes
    // then fails the step check below instead of hanging the test.
    for (int n = 0; n < 400 && m_window->step != UIItem_CookWindow::kDone; ++n) {
        ASSERT_TRUE(m_window->update(0.05f));
        for (const int id : takeSounds()) {
            played.push_back(id);
        }
    }
    EXPECT_EQ(played, (Sounds{35022})) << "no voice line: the wait, then the cooking sound";
    ASSERT_EQ(m_window->step, UIItem_CookWindow::kDone);
    EXPECT_EQ(m_window->resultCounts[0], 3u);
    EXPECT_EQ(m_app->getPartyItemCount(200), 3) << "the dish";
    // The first counter is indexed by the kind of dish and the second by the member. Both read 3
    // here because one cook made three of the first kind.
    EXPECT_EQ(getCookedDishes(0), 3u);
    EXPECT_EQ(getMemberCookedDishes(0), 3u);
    EXPECT_NE(m_app->getRecipeWord(5) & 0x100u, 0u) << "the first dish revealed";
    EXPECT_EQ(m_window->decide(), 2);
    EXPECT_EQ(m_window->cancel(), 2);
}

// dishForRoll is static and takes the roll as an argument, so the thresholds are checked without a
// window or any randomness.
TEST(CookDishes, TheReactionsWeighTheRollAndTheTwoItemsOverrideIt) {
    struct Case {
        std::int32_t reaction;
        std::int32_t roll;
        bool first;
        bool third;
        std::int32_t dish;
    };
    // The rolls sit on both sides of each limit: reaction 0 changes from dish 0 to 1 after 90, and
    // reaction 1 changes after 30 and after 60. The first item does not force dish 0: with
    // reaction 2 it gives dish 1, the best that reaction reaches. The third item gives dish 2 even
    // for reaction 0. With both worn, the first item wins.
    const Case cases[] = {
        {0, 1, false, false, 0},  {0, 90, false, false, 0}, {0, 91, false, false, 1}, {0, 99, false, false, 1},
        {1, 30, false, false, 0}, {1, 31, false, false, 1}, {1, 60, false, false, 1}, {1, 61, false, false, 2},
        {2, 1, false, false, 1},  {2, 90, false, false, 1}, {2, 91, false, false, 2}, {3, 60, false, false, 1},
        {3, 61, false, false, 2}, {4, 10, false, false, 1}, {4, 11, false, false, 2}, {5, 1, false, false, -1},
        {5, 99, false, false, -1}, {6, 1, false, false, -1}, {0, 99, true, false, 0}, {2, 1, true, false, 1},
        {4, 1, false, true, 2},   {0, 1, false, true, 2},   {0, 95, true, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIItem_CookWindow::dishForRoll(c.reaction, c.roll, c.first, c.third), c.dish)
            << "reaction " << c.reaction << " roll " << c.roll << " 360 " << c.first << " 361 " << c.third;
    }
}

TEST_F(CookWindowTest, RollsFollowTheCooksReactionAndItsWornItems) {
    party(3);
    ItemManager* items = m_app->getItemManager();
    struct Case {
        std::uint8_t reaction;
        std::uint16_t worn;
        std::uint32_t counts[3];
    };
    // The worn item makes the random roll irrelevant, so all five portions land on one kind.
    // Reaction 5 gives no dish at all. Slot 3, the fourth from zero, is emptied at the start of
    // each pass so that no item carries over from the case before.
    for (const Case& c : {Case{4, UIItem_CookWindow::kThirdDishOnly, {0, 0, 5}},
                          Case{0, UIItem_CookWindow::kFirstDishOnly, {5, 0, 0}},
                          Case{2, UIItem_CookWindow::kFirstDishOnly, {0, 5, 0}}, Case{5, 0, {0, 0, 0}}}) {
        (void)items->unequipItem(1, 3, true);
        if (c.worn != 0) {
            ASSERT_TRUE(items->setEquip(1, c.worn, 255, true));
        }
        m_recipe.values48[1] = c.reaction;
        m_window->setRecipe(&m_recipe, 5);
        // setRecipe puts the cursor back on the first face, so one step right reaches member 1 in
        // every pass. That member's reaction is the byte at index 1 of values48.
        m_window->cursorRight();
        ASSERT_EQ(m_window->cook, 1);
        // Called directly instead of through decide, so the roll is tested without spending
        // ingredients or running the cooking.
        m_window->rollResults();
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(m_window->resultCounts[k], c.counts[k]) << "reaction " << int{c.reaction} << " kind " << k;
        }
    }
    // Reaction 5 is a valid "no dish" and is not logged, unlike the 6 tried next.
    EXPECT_FALSE(m_log.contains(1, "no reaction"));
    // A byte past the table: nothing, and a line.
    m_recipe.values48[1] = 6;
    m_window->rollResults();
    EXPECT_EQ(m_window->resultCounts[0] + m_window->resultCounts[1] + m_window->resultCounts[2], 0u);
    EXPECT_TRUE(m_log.contains(1, "UIItem_CookWindow::rollResults no reaction of chr(1) to recipe(5)"));
    // Reaction 0 without the items: only the first two dishes, most the first.
    (void)items->unequipItem(1, 3, true);
    m_recipe.values48[1] = 0;
    m_window->setRecipe(&m_recipe, 200);
    m_window->cursorRight();
    m_window->rollResults();
    EXPECT_EQ(m_window->resultCounts[0] + m_window->resultCounts[1], 200u);
    EXPECT_EQ(m_window->resultCounts[2], 0u);
    // With the limit at 90, about 180 of 200 even rolls give the first dish. The bound of 150
    // leaves enough room that chance should not fail the test.
    EXPECT_GT(m_window->resultCounts[0], 150u);
    EXPECT_GT(m_window->resultCounts[1], 0u);
}

TEST_F(CookWindowTest, EachKindIsCreditedWhenRevealedAfterTheHalfSecondWait) {
    party(1);
    // The third dish is also an ingredient, so its stock shows both changes: 50 - 3 = 47 after
    // confirm, then 48 once the dish is credited.
    m_recipe.resultItems[2] = 102;
    m_window->setRecipe(&m_recipe, 3);
    ASSERT_EQ(m_window->decide(), 1);
    // The roll came out as (2, 0, 1).
    m_window->resultCounts[0] = 2;
    m_window->resultCounts[2] = 1;
    // The counts, counter and step are set by hand to enter the results phase with a known roll,
    // skipping the voice and the cooking time.
    m_window->resultCounter = 1;
    m_window->step = UIItem_CookWindow::kResults;
    ASSERT_TRUE(m_window->update(0.01f));
    EXPECT_EQ(m_window->step, UIItem_CookWindow::kWaiting);
    EXPECT_EQ(m_app->getPartyItemCount(200), 2);
    EXPECT_EQ(m_app->getPartyItemCount(102), 47) << "the third dish not yet";
    EXPECT_FLOAT_EQ(m_window->resultTimer, 0.5f);
    EXPECT_EQ(m_window->decide(), 4) << "during the wait";
    // Six frames of 0.1 s outlast the 0.5 s wait, and the timer stops at exactly 0 instead of
    // going negative. Until then decide answers 4; afterwards it answers 3 and moves on to the
    // next result.
    for (int n = 0; n < 6; ++n) {
        ASSERT_TRUE(m_window->update(0.1f));
    }
    EXPECT_EQ(m_window->resultTimer, 0.0f);
    EXPECT_EQ(m_window->decide(), 3);
    EXPECT_EQ(m_window->resultCounter, 2);
    // One update passes over the second kind, whose count is 0, and credits the third. As nothing
    // is left to reveal, the step goes straight to done without another wait.
    ASSERT_TRUE(m_window->update(0.01f));
    EXPECT_EQ(m_window->step, UIItem_CookWindow::kDone);
    EXPECT_EQ(m_app->getPartyItemCount(102), 48);
    EXPECT_EQ(getCookedDishes(0), 2u);
    EXPECT_EQ(getCookedDishes(1), 0u);
    EXPECT_EQ(getCookedDishes(2), 1u);
    EXPECT_EQ(getMemberCookedDishes(0), 3u);
    // The mask keeps three bits: 0x100 and 0x200 must be set, and 0x1 must be clear.
    EXPECT_EQ(m_app->getRecipeWord(5) & 0x301u, 0x300u) << "dishes 1 and 3 marked, dish 2 not";
    // The result lines: dish 1 then dish 3, 38 apart.
    m_recorder.calls.clear();
    m_window->render();
    std::vector<UIDraw::Call> counts;
    for (const UIDraw::Call& call : calls(UIDraw::Call::kText)) {
        if (call.text.find("x ") == 0) {
            counts.push_back(call);
        }
    }
    // A kind with count 0 draws no line and leaves no gap, so the third dish takes the second line
    // at 208 + 38 = 246.
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].text, "x  2");
    EXPECT_EQ(counts[1].text, "x  1");
    const float fy = 100.0f + 74.0f;
    EXPECT_FLOAT_EQ(counts[0].y, fy + 208.0f);
    EXPECT_FLOAT_EQ(counts[1].y, fy + 246.0f);
    EXPECT_FLOAT_EQ(counts[0].x, 600.0f - 200.0f + 636.0f);

    // The counters stop at 999999.
    addCookedDishes(0, 0, 2000000);
    // Adding 2000000 to the 2 already there would pass the limit, and both the kind counter and
    // the member counter are held at it.
    EXPECT_EQ(getCookedDishes(0), 999999u);
    EXPECT_EQ(getMemberCookedDishes(0), 999999u);
}

TEST_F(CookWindowTest, TheDotsStepEveryThreeTenthsAndTheGlowRunsWhileHidden) {
    party(1);
    m_window->setRecipe(&m_recipe, 1);
    ASSERT_EQ(m_window->decide(), 1);
    std::vector<std::int32_t> seen;
    for (int n = 0; n < 12; ++n) {
        ASSERT_TRUE(m_window->update(0.1f));
        // Samples after every third frame of 0.1 s, when the dots have just stepped. The fourth
        // sample shows the wrap from 3 back to 0.
        if (n % 3 == 2) {
            seen.push_back(m_window->dots);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3, 0})) << "four states in 1.2 s";
    // The status: the cooking text with its dots until the results.
    m_recorder.calls.clear();
    m_window->render();
    bool status = false;
    for (const UIDraw::Call& call : calls(UIDraw::Call::kText)) {
        status = status || (call.text == "Cooking" && call.left == 32.0f);
    }
    EXPECT_TRUE(status);

    const float before = m_window->highlight[0];
    m_window->hide();
    // Half a second is longer than one dot step of 0.3 s, so a cooking that still ran would have
    // changed the dots. A hidden window also returns false from update.
    EXPECT_FALSE(m_window->update(0.5f));
    EXPECT_NE(m_window->highlight[0], before) << "the glow runs on while hidden";
    EXPECT_EQ(m_window->dots, 0) << "the cooking does not";
}

TEST_F(CookWindowTest, TheCooksLineIsTheLastWhoseFlagIsSetElseThePlainOne) {
    writeTable("t_notecook", {TblTool::schemaRow("QSCoolVoice", {{"charId", std::int64_t{0}},
                                                                   {"value0", std::int64_t{501}}}),
                              TblTool::schemaRow("QSCoolVoice", {{"charId", std::int64_t{0}},
                                                                   {"value0", std::int64_t{502}},
                                                                   {"value7", std::int64_t{1200}}}),
                              TblTool::schemaRow("QSCoolVoice", {{"charId", std::int64_t{0}},
                                                                   {"value0", std::int64_t{503}}}),
                              TblTool::schemaRow("QSCoolVoice", {{"charId", std::int64_t{1}},
                                                                   {"value0", std::int64_t{601}}})});
    delete m_app->getTables().noteCook;
    m_app->getTables().noteCook = new NoteCookTable();
    party(1);
    // The unflagged case has to come first, because the flag stays set once given. setRecipe
    // returns the window to the faces, so decide can start a second cooking.
    for (const bool flagged : {false, true}) {
        if (flagged) {
            m_app->setFlag(1200);
        }
        m_window->setRecipe(&m_recipe, 1);
        ASSERT_EQ(m_window->decide(), 1);
        ASSERT_TRUE(m_window->update(0.01f));
        EXPECT_EQ(m_window->step, UIItem_CookWindow::kVoice);
        EXPECT_EQ(m_window->voiceId, flagged ? 502 : 501);
    }
}

TEST_F(CookWindowTest, AMembersFirstDishFillsTheCookListAgainThroughTheScriptHook) {
    ScriptTool::Bytes image;
    std::string error;
    // The cook function flags members 0 and 2 with 0x200, and the fish function flags 10 and 1
    // with 0x2. Member 1 is left out of the cooks on purpose, as the table has a row for it.
    ASSERT_TRUE(ScriptTool::assemble(".script system\n.function \"FC_SetCookCharFlag\" @Cook\n"
                                     ".function \"FC_SetFishCharFlag\" @Fish\n"
                                     "Cook:\n  scp_menu_chr_flag_cmd 0 0 0x200\n  scp_menu_chr_flag_cmd 0 2 0x200\n"
                                     "  return\nFish:\n  scp_menu_chr_flag_cmd 0 10 0x2\n  scp_menu_chr_flag_cmd 0 1 0x2\n"
                                     "  return\n",
                                     image, &error))
        << error;
    const std::filesystem::path path = m_scratch->path() / "data/scripts/scena/dat/system.dat";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(TblTool::writeFileBytes(path.string(), image));
    // The system script runs scene commands.
    ScriptScn script;
    ASSERT_NE(Script::Load(&script, "data/scripts/scena/dat/system.dat", 3, true), nullptr);
    m_app->setSystemScript(&script);
    writeTable("t_notecook", {TblTool::schemaRow("QSCoolVoice", {{"charId", std::int64_t{0}}}),
                              TblTool::schemaRow("QSCoolVoice", {{"charId", std::int64_t{0}}}),
                              TblTool::schemaRow("QSCoolVoice", {{"charId", std::int64_t{1}}}),
                              TblTool::schemaRow("QSCoolVoice", {{"charId", std::int64_t{2}}})});
    delete m_app->getTables().noteCook;
    m_app->getTables().noteCook = new NoteCookTable();
    std::unique_ptr<UIItem_List> list(
        UIItem_List::create(nullptr, 456, 580, 0, 0, 0, 0, 0, 0, 520, 124, nullptr, nullptr, 1.0f));
    NoteCharList cooks;
    cooks.list = list.get();
    // The fill runs the script hook, then goes through the table rows and keeps flagged
    // characters. Member 0 has two rows but is listed once.
    cooks.fillCookChars();
    ASSERT_EQ(list->menu.getCount(), 2) << "0 once, 1 not flagged, 2";
    EXPECT_EQ(list->menu.getEntry(0)->value, 0);
    EXPECT_EQ(list->menu.getEntry(1)->value, 2);
    EXPECT_EQ(list->menu.visibleRows, 2);
    EXPECT_TRUE(list->menu.isShown());

    // Cooking a first dish: the flags are asked for again and the list
    // filled anew.
    party(1);
    // Member 2 loses the flag and the list is emptied, so two entries afterwards prove both that
    // the hook ran again and that the list was refilled.
    m_app->reset_menu_chr_flag(2, NoteCharList::kCanCook, -1);
    list->menu.clearItems();
    m_window->cookList = &cooks;
    ASSERT_TRUE(m_app->getItemManager()->setEquip(0, UIItem_CookWindow::kFirstDishOnly, 255, true));
    m_window->setRecipe(&m_recipe, 1);
    ASSERT_EQ(m_window->decide(), 1);
    for (int n = 0; n < 400 && m_window->step != UIItem_CookWindow::kDone; ++n) {
        ASSERT_TRUE(m_window->update(0.05f));
        (void)takeSounds();
    }
    ASSERT_EQ(m_window->step, UIItem_CookWindow::kDone);
    EXPECT_EQ(list->menu.getCount(), 2) << "filled again, member 2 flagged again by the hook";
    // A second cooking of the same member leaves the list as it is.
    list->menu.clearItems();
    // Member 0 now has a cooked dish on record, so this cooking is not a first one. The list
    // emptied above must still be empty at the end.
    m_window->setRecipe(&m_recipe, 1);
    ASSERT_EQ(m_window->decide(), 1);
    for (int n = 0; n < 400 && m_window->step != UIItem_CookWindow::kDone; ++n) {
        ASSERT_TRUE(m_window->update(0.05f));
        (void)takeSounds();
    }
    EXPECT_EQ(list->menu.getCount(), 0);

    // The fishing list: its fixed candidates in order, padded to six.
    NoteCharList fishers;
    fishers.list = list.get();
    // Uses the same list widget as the cooks. Two candidates are flagged, and the other four rows
    // are filled with kEmptyRow.
    fishers.fillFishChars();
    ASSERT_EQ(list->menu.getCount(), 6);
    EXPECT_EQ(list->menu.getEntry(0)->value, 10) << "10 comes before 1 in the candidates";
    EXPECT_EQ(list->menu.getEntry(1)->value, 1);
    EXPECT_EQ(list->menu.getEntry(2)->value, NoteCharList::kEmptyRow);
    EXPECT_EQ(list->menu.visibleRows, 6);
    // The app holds only a pointer to the local script, so it is cleared before the script goes
    // out of scope.
    m_app->setSystemScript(nullptr);
}

}  // namespace
