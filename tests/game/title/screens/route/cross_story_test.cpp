// The cross-story marker on the application's flags and works, with its
// effect file written by tools/eff (or missing) under the scratch root.
#include "game/title/screens/route/ui_cross_story.h"

#include <filesystem>
#include <string>
#include <vector>

#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/ui/ui_effect.h"
#include "tests/game/ui/panel_test_support.h"
#include "tools/eff/eff_writer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class CrossStoryTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(m_app->getEffectMgr().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        m_app->getEffectMgr().setRootFolder("data/");
    }
    void TearDown() override {
        m_holder.reset();
        m_app->getEffectMgr().stopAllEffects(true);
        m_app->getEffectMgr().update(0.0f);
        m_app->getEffectMgr().destroy();
        PanelTest::PanelTest::TearDown();
    }
    static void writeMarkerEffect() {
        const std::filesystem::path file = "data/effects/system/ui_crossstory.eff";
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(EffTool::saveFile(file.string(), EffTool::writeEffect(EffTool::spriteEffect("I_WHITE"), {})));
    }
    UIItem_CrossStory& marker() {
        if (m_holder == nullptr) {
            m_holder = std::make_unique<CrossStoryHolder>(nullptr);
        }
        return m_holder->marker;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_holder->update(kFrame);
            m_app->getEffectMgr().update(kFrame);
        }
    }
    std::unique_ptr<CrossStoryHolder> m_holder;
};

// With a route flag set and no effect file, the file is asked for once and
// its missing-file line written once, however many frames follow.
TEST_F(CrossStoryTest, AMissingEffectFileIsReadAndLoggedOnce) {
    m_app->setWork(92, 1);
    m_app->setFlag(938);
    (void)marker();
    frames(30);
    int lines = 0;
    const std::vector<std::string> text = m_log.lines();
    const std::vector<std::uint32_t> levels = m_log.levels();
    for (std::size_t i = 0; i < text.size(); ++i) {
        lines += levels[i] == 1 && text[i].find("ui_crossstory.eff") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(marker().effect->getEffectFile(), nullptr);
    EXPECT_FALSE(marker().effect->isPlaying());
}

TEST_F(CrossStoryTest, TheRouteInPlayPicksItsFlag) {
    writeMarkerEffect();
    struct Case {
        std::int32_t work92;
        std::uint16_t flag;
        bool shown;
    };
    const Case cases[] = {
        {1, 938, true}, {2, 937, true}, {4, 939, true},
        // Two route bits, or another route's flag: off.
        {3, 938, false}, {1, 937, false}, {0, 939, false},
    };
    for (const Case& c : cases) {
        m_holder.reset();
        for (std::uint16_t f : {937, 938, 939}) {
            m_app->resetFlag(f);
        }
        m_app->setWork(92, c.work92);
        m_app->setFlag(c.flag);
        (void)marker();
        frames(2);
        EXPECT_EQ(marker().effect->isPlaying(), c.shown) << c.work92 << " " << c.flag;
        EXPECT_EQ(marker().shownBefore != 0, c.shown) << c.work92 << " " << c.flag;
    }
}

// A switch to a route whose flag is clear stops the effect at once; a fade
// on channel 0 keeps it from starting again, not from going on playing.
TEST_F(CrossStoryTest, ASwitchStopsTheMarkerAndAFadeHoldsItsStart) {
    writeMarkerEffect();
    m_app->setWork(92, 1);
    m_app->setFlag(938);
    (void)marker();
    frames(2);
    ASSERT_TRUE(marker().effect->isPlaying());
    m_app->setWork(92, 2);
    frames(1);
    EXPECT_FALSE(marker().effect->isPlaying());
    EXPECT_EQ(marker().shownBefore, 0);

    m_app->fadeOut(0, 0, 1.0f, 1.0f);
    m_app->setWork(92, 1);
    frames(1);
    EXPECT_FALSE(marker().effect->isPlaying()) << "a running fade holds the start";
}

}  // namespace
