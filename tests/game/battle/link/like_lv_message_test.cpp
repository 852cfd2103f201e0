// The like level's message through the application: the counting panel of
// a character gone up a level announces it with text 1183 and its name and
// level (text 1184 at the highest level) in the application's message
// window, centred and moved down under the panel, closed on confirmation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/link/like_lv_mgr.h"
#include "game/draw/windows/text_window.h"
#include "game/tables/character_tables.h"
#include "tests/game/battle/result/result_panel_fixture.h"

namespace {

class LikeMessage : public ResultTest::ResultPanelTest {
protected:
    void SetUp() override {
        ResultPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        auto* likes = new LikeLvTable();
        for (const auto& [chrId, maxLevel] : {std::pair<std::int16_t, std::uint8_t>{2, 5}, {3, 1}}) {
            LikeLvTable::LikeChara chara;
            chara.slot = static_cast<std::int16_t>(chrId + 1);
            chara.chrId = chrId;
            chara.maxLevel = maxLevel;
            chara.used = true;
            ASSERT_EQ(likes->m_charas.pushBack(chara), Zizuz::ZE_RESULT_NO_ERROR);
        }
        for (std::uint8_t level = 1; level <= 5; ++level) {
            LikeLvTable::LevelExp row;
            row.level = level;
            row.points = 100;
            row.used = true;
            ASSERT_EQ(likes->m_levels.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
        }
        delete m_app->getTables().likeLv;
        m_app->getTables().likeLv = likes;
        // Auto mode with its delay run out confirms.
        m_app->setAutoModeAllowed(true);
        m_app->setAutoMode(true);
        m_app->setAutoWaitTimer(0.0f);
    }
    std::vector<std::pair<int, std::string>> texts() const override {
        std::vector<std::pair<int, std::string>> all = ResultPanelTest::texts();
        all.push_back({1183, "%s: like level %d"});
        all.push_back({1184, "%s: like level at its highest"});
        return all;
    }
    // Runs the manager until the panel shows its message (state 3).
    bool untilMessage(LikeLvMgr& likes) {
        for (int n = 0; n < 120 && likes.window->state != 3; ++n) {
            m_app->setAutoWaitTimer(0.0f);
            likes.update(1.0f / 60.0f);
        }
        return likes.window->state == 3;
    }
};

TEST_F(LikeMessage, ANewLevelIsAnnouncedInTheMessageWindow) {
    LikeLvMgr& likes = *m_app->getLikeLvMgr();
    struct Case {
        std::uint16_t chrId;
        std::uint32_t points;
        std::uint32_t pending;
        const char* text;
    };
    const Case cases[] = {
        {2, 250, 60, ": like level 3"},
        {3, 0, 150, ": like level at its highest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chrId);
        likes.setLikePoints(c.chrId, c.points);
        likes.setPendingLikePoints(c.chrId, c.pending);
        ASSERT_TRUE(likes.openWindow(false));
        ASSERT_TRUE(untilMessage(likes));
        const TextWindow& message = m_app->messageWindow;
        const std::string shown = message.text;
        EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
        EXPECT_TRUE(message.isShown());
        EXPECT_FLOAT_EQ(message.m_position[1], 540.0f - std::trunc(message.m_height / 2.0f) + 146.0f)
            << "centred, then moved down under the panel";
        // The message closes on the next confirmation and the panel fades.
        for (int n = 0; n < 60 && likes.isWindowActive(); ++n) {
            m_app->setAutoWaitTimer(0.0f);
            likes.update(1.0f / 60.0f);
        }
        EXPECT_FALSE(likes.isWindowActive());
        for (int n = 0; n < 20; ++n) {
            m_app->messageWindow.update(1.0f / 60.0f);
        }
        EXPECT_FALSE(m_app->messageWindow.isShown());
    }
}

}  // namespace
