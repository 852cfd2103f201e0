// The cook window: the face grid for the party, the cook chosen with the
// cursor and its wraps, the ingredients used up on confirm (and nothing
// when nobody can cook), and the results of confirm through the cooking.
#include <gtest/gtest.h>

#include "game/app/kx3_app.h"
#include "game/ui/ui_cook_window.h"
#include "game/ui/ui_frame.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

using Sounds = std::vector<int>;

class CookWindowTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        installItems({100, 101, 102, 200});
        m_window.reset(UIItem_CookWindow::create(nullptr, window5(), nullptr));
        m_window->moveTo(600, 100, 0.0f, 0);
        m_recipe.recipeIndex = 5;
        m_recipe.ingredientItems[0] = 100;
        m_recipe.ingredientCounts[0] = 2;
        m_recipe.ingredientItems[1] = 101;
        m_recipe.ingredientCounts[1] = 0;
        m_recipe.ingredientItems[2] = 102;
        m_recipe.ingredientCounts[2] = 1;
        m_recipe.resultItems[0] = 200;
        m_app->setPartyItemCount(100, 50);
        m_app->setPartyItemCount(101, 50);
        m_app->setPartyItemCount(102, 50);
    }
    void party(std::uint16_t members) {
        for (std::uint16_t id = 0; id < members; ++id) {
            ASSERT_TRUE(m_app->addPartyMember(id));
        }
        ASSERT_EQ(m_app->getPartyList().m_count, members);
    }
    NoteCookTable::CookData m_recipe;
    std::unique_ptr<UIItem_CookWindow> m_window;
};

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
    EXPECT_FLOAT_EQ(first[0], frameX + (1000.0f - 14 * 64.0f) / 2.0f + 32.0f);
    EXPECT_FLOAT_EQ(last[0], frameX + 500.0f);
    EXPECT_FLOAT_EQ(last[1], 100.0f + 74.0f + 218.0f + 128.0f);
    m_window->cursor = 14;
    EXPECT_FLOAT_EQ(m_window->getCursorPosition().getX(), frameX + 500.0f - 104.0f);
}

TEST_F(CookWindowTest, TheCursorWrapsOverTheParty) {
    party(3);
    m_window->setRecipe(&m_recipe, 1);
    EXPECT_EQ(m_window->cook, 0);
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
    EXPECT_EQ(m_window->decide(), 0);
    EXPECT_EQ(m_window->page, 0);
    EXPECT_EQ(m_app->getPartyItemCount(100), 50);
    EXPECT_EQ(takeSounds(), (Sounds{35004}));
}

TEST_F(CookWindowTest, ConfirmUsesTheIngredientsAndStepsThroughTheCooking) {
    party(2);
    m_window->setRecipe(&m_recipe, 3);
    EXPECT_EQ(m_window->cancel(), 1) << "on the faces cancel leaves";
    EXPECT_EQ(m_window->decide(), 1);
    EXPECT_EQ(m_app->getPartyItemCount(100), 50 - 6);
    EXPECT_EQ(m_app->getPartyItemCount(101), 50) << "a count of 0 is skipped";
    EXPECT_EQ(m_app->getPartyItemCount(102), 50 - 3);
    EXPECT_EQ(m_window->cancel(), 0) << "cooking: cancel waits";
    EXPECT_EQ(m_window->decide(), 4);
    // The sound layer runs in lock step: each frame advances it too.
    Sounds played;
    for (int n = 0; n < 400 && m_window->step != UIItem_CookWindow::kWaiting; ++n) {
        ASSERT_TRUE(m_window->update(0.05f));
        for (const int id : takeSounds()) {
            played.push_back(id);
        }
    }
    EXPECT_EQ(played, (Sounds{12101, 35022}));
    ASSERT_EQ(m_window->step, UIItem_CookWindow::kWaiting);
    EXPECT_EQ(m_app->getPartyItemCount(200), 3) << "the dish";
    EXPECT_EQ(m_window->decide(), 3);
    EXPECT_EQ(m_window->step, UIItem_CookWindow::kResults);
    EXPECT_EQ(m_window->decide(), 4) << "while the result is shown";
    for (int n = 0; n < 40 && m_window->step != UIItem_CookWindow::kDone; ++n) {
        ASSERT_TRUE(m_window->update(0.05f));
    }
    ASSERT_EQ(m_window->step, UIItem_CookWindow::kDone);
    EXPECT_EQ(m_window->decide(), 2);
    EXPECT_EQ(m_window->cancel(), 2);
}

}  // namespace
