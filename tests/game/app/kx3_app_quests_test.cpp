// The quest manager's records are the save image's quest section: what the
// scene scripts change is saved and comes back with a restore.
#include <gtest/gtest.h>

#include "game/title/quest_mgr.h"
#include "tests/game/app/save_game_fixture.h"

namespace {

using namespace SaveGameTest;

class QuestSaveTest : public SaveGameFixture {};

TEST_F(QuestSaveTest, RecordsSurviveASaveRoundTrip) {
    Image saved;
    {
        // The inner scope destroys the first game before the second is made, so only the copied
        // image carries the records across.
        auto game = makeGame();
        QuestMgr& quests = game->app().getQuestManager();
        quests.reset(nullptr);
        quests.setState(7, QuestMgr::kKnown);
        quests.addStep(7, 4);
        quests.addBonusPoints(7, 300);
        quests.setState(255, QuestMgr::kReported);
        game->app().buildSaveImage(0);
        saved = game->copyImage();
    }
    auto game = makeGame();
    QuestMgr& quests = game->app().getQuestManager();
    quests.reset(nullptr);
    // Guards the test itself: quest 7 is unknown to the second manager, so whatever is read
    // further down came out of the image.
    ASSERT_FALSE(quests.isStarted(7));
    game->field().createMinimapWork();
    game->field().createMessageLog();
    game->setImage(saved);
    game->app().setCurrentMapName(reinterpret_cast<const char*>(saved.data() + 0x414));
    ASSERT_TRUE(game->restoreAll());
    EXPECT_EQ(quests.getState(7), QuestMgr::kKnown);
    // Only one addStep call was made, yet two steps come back. Step 31 sits at index 0, ahead of
    // the added step 4, so the order of steps is saved as well as their number.
    EXPECT_EQ(quests.getStepCount(7), 2u);
    EXPECT_EQ(quests.getStepAt(7, 0), 31);
    EXPECT_EQ(quests.getStepAt(7, 1), 4);
    EXPECT_TRUE(quests.hasStep(7, 4));
    EXPECT_EQ(quests.getBonusPoints(7), 300);
    EXPECT_TRUE(quests.testState(255, QuestMgr::kReported));
}

}  // namespace
