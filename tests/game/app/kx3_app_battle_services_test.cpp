// What the battle asks of the application: the pool of bust-shot render
// targets over the post-process chain's targets, the game character of a
// battle model and the message line.
#include <gtest/gtest.h>

#include "tests/game/app/kx3_app_fixture.h"
#include "tests/game/app/system_data.h"

namespace {


// Gives each test an application whose post-process targets exist, since the bust-shot pool hands
// out those targets and owns none of its own.
class KX3AppBustShots : public ::testing::Test {
protected:
    void SetUp() override {
        GameAppTest::startSystemDataReading();
        ASSERT_EQ(m_app.createPostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
    }
    void TearDown() override { EXPECT_EQ(m_app.releasePostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR); }

    // Members are destroyed in reverse order, so the folder and the sink, declared before the
    // application, outlive it.
    GameAppTest::UserFolder m_user;
    ZizuzTest::RecordingSink m_sink;
    GameAppTest::TestApp m_app;
};

TEST_F(KX3AppBustShots, TheLargeTargetsAreTakenOnceAndComeBack) {
    PostProcessTargets& t = m_app.getPostProcessTargets();
    ASSERT_NE(t.offscreen[0], nullptr);
    // Size 1 draws on the two offscreen targets and gives the first free one; when both are taken
    // it returns null and logs a message.
    EXPECT_EQ(m_app.acquireBustShotTarget(1), t.offscreen[0]);
    EXPECT_EQ(m_app.acquireBustShotTarget(1), t.offscreen[1]);
    EXPECT_EQ(m_app.acquireBustShotTarget(1), nullptr);
    EXPECT_TRUE(m_sink.contains(1, "バストショットレンダーターゲットの空きがありません。\n"));
    m_app.unregisterDrawEntry(1, t.offscreen[0]);
    EXPECT_EQ(m_app.acquireBustShotTarget(1), t.offscreen[0]) << "given back, taken again";
    // Both targets are taken here. Neither call returns one, as size 3 has no pool and large[5] is
    // not a target of size 1.
    m_app.unregisterDrawEntry(3, t.offscreen[1]);
    m_app.unregisterDrawEntry(1, t.large[5]);
    EXPECT_EQ(m_app.acquireBustShotTarget(1), nullptr) << "other sizes and unknown targets change nothing";
}

TEST_F(KX3AppBustShots, TwelveSmallTargetsAndNoOtherSizes) {
    PostProcessTargets& t = m_app.getPostProcessTargets();
    for (std::uint32_t n = 0; n < KX3App::kSmallBustShotTargets; ++n) {
        // Despite the name, the small shots of size 2 use the targets in large, in index order.
        EXPECT_EQ(m_app.acquireBustShotTarget(2), t.large[n]) << n;
        EXPECT_EQ(m_app.getBustShotTarget(2, n), t.large[n]);
    }
    EXPECT_EQ(m_app.acquireBustShotTarget(2), nullptr);
    EXPECT_TRUE(m_sink.contains(1, "バストショットスモールレンダーターゲットの空きがありません。\n"));
    EXPECT_EQ(m_app.getBustShotTarget(2, KX3App::kSmallBustShotTargets), nullptr);
    EXPECT_EQ(m_app.getBustShotTarget(1, 2), nullptr);
    // Drops the message of the full pool, so that the empty log below speaks for sizes 0 and 3
    // alone.
    m_sink.clear();
    EXPECT_EQ(m_app.acquireBustShotTarget(0), nullptr);
    EXPECT_EQ(m_app.acquireBustShotTarget(3), nullptr);
    EXPECT_TRUE(m_sink.lines().empty()) << "no message for other sizes";
    EXPECT_EQ(m_app.acquireBustShotTarget(1), t.offscreen[0]) << "the sizes have their own targets";
}

TEST(KX3AppBattleServices, TheGameCharacterOfABattleModel) {
    KX3App app;
    EXPECT_EQ(app.getGameCharId(5, "C_CHR005"), 5);
    // 2599 is the last id returned unchanged, with or without a model name. From 2600 on a row is
    // needed, and 0xFFFF reports that there is none.
    EXPECT_EQ(app.getGameCharId(2599, nullptr), 2599);
    EXPECT_EQ(app.getGameCharId(2600, nullptr), 0xFFFF) << "a giant-robot unit without its row";
    EXPECT_EQ(app.getGameCharId(2607, "R_UNKNOWN"), 0xFFFF);
    app.showMessageLine("line", KX3App::kDefaultMessagePlace, 40);
    EXPECT_STREQ(app.getMessageLine().text, "line");
    EXPECT_EQ(app.getMessageLine().y, 40);
    EXPECT_TRUE(app.getMessageLine().shown);
    app.hideMessageLine();
    EXPECT_FALSE(app.getMessageLine().shown);
}

}  // namespace
