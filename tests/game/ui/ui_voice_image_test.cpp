// The voice image cache: one record per name however often it is asked,
// short names refused, a full cache evicting only unused records and
// refusing when every one is in use, a failed load leaving no handle
// behind, and a replay lowering the voice group and raising it again
// once the voice has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "framework/sound/sound_base.h"
#include "game/app/kx3_app.h"
#include "game/ui/ui_voice_image.h"
#include "tests/game/ui/panel_test_support.h"
#include "tests/support/sound_command_reader.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_panel_sheets.h"

namespace {

class VoiceImageTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        startAssets();
        ASSERT_FALSE(HasFatalFailure());
    }
    void TearDown() override {
        m_cache.releaseAll();
        PanelTest::PanelTest::TearDown();
    }
    void writeFace(const std::string& name, std::uint32_t n) {
        writePackage(name, name + ".tex.clu", "p_texture", DemoTool::textureCluster(DemoTool::raidMemberPicture(n)));
    }
    std::size_t countLines(const std::string& line) {
        const std::vector<std::string> lines = m_log.lines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    AVoiceImageMgr m_cache;
};

TEST_F(VoiceImageTest, ANameIsLoadedOnceAndCountedForEveryUse) {
    writeFace("I_VFACE1", 1);
    Zizuz::PRendering::PTexture2D* first = m_cache.loadImage("I_VFACE1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_cache.loadImage("I_VFACE1"), first);
    EXPECT_EQ(m_cache.images[0].useCount, 2);
    EXPECT_EQ(m_cache.images[1].name[0], '\0');
    EXPECT_EQ(m_cache.findImage("I_VFACE1"), first);
    EXPECT_EQ(m_cache.images[0].useCount, 2) << "a lookup counts no use";
    EXPECT_EQ(m_cache.findImage("I_VFACE2"), nullptr);

    // Four characters or fewer: refused without a word.
    const std::size_t before = m_log.lines().size();
    EXPECT_EQ(m_cache.loadImage("I_VF"), nullptr);
    EXPECT_EQ(m_cache.loadImage(nullptr), nullptr);
    EXPECT_EQ(m_log.lines().size(), before);

    m_cache.releaseAll();
    EXPECT_EQ(m_cache.findImage("I_VFACE1"), nullptr);
    EXPECT_EQ(m_cache.images[0].handle, 0u);
    EXPECT_EQ(m_cache.imageCount, 0);
}

TEST_F(VoiceImageTest, ALongNameIsKeptCutSoTheFullNameLoadsAgain) {
    const std::string name = "I_VFACE_" + std::string(30, 'L');
    writeFace(name, 2);
    ASSERT_NE(m_cache.loadImage(name.c_str()), nullptr);
    EXPECT_EQ(std::string(m_cache.images[0].name), name.substr(0, 31));
    ASSERT_NE(m_cache.loadImage(name.c_str()), nullptr);
    EXPECT_EQ(std::string(m_cache.images[1].name), name.substr(0, 31));
    EXPECT_EQ(m_cache.images[0].useCount, 1);
}

TEST_F(VoiceImageTest, AMissingAssetLeavesTheRecordEmptyAndLogsItsName) {
    EXPECT_EQ(m_cache.loadImage("I_VNONE"), nullptr);
    EXPECT_EQ(countLines("AVoiceImageMgr::読み込みに失敗しました。[I_VNONE]n"), 1u);
    EXPECT_EQ(m_cache.images[0].name[0], '\0');
    EXPECT_EQ(m_cache.images[0].handle, 0u);
    // An asset that loads but holds no texture is given back at once.
    writePackage("I_VNOTEX", "I_VNOTEX.fx.clu", "p_effect", DemoTool::effectCluster("I_VNOTEX"));
    EXPECT_EQ(m_cache.loadImage("I_VNOTEX"), nullptr);
    EXPECT_EQ(m_cache.images[0].handle, 0u);
    EXPECT_EQ(m_cache.images[0].name[0], '\0');
}

TEST_F(VoiceImageTest, AFullCacheEvictsUnusedRecordsAndRefusesWhenAllAreUsed) {
    for (std::uint32_t n = 0; n < AVoiceImageMgr::kImageCount + 1; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "I_VFACE%02u", n);
        writeFace(name, n % 8 + 1);
    }
    for (std::uint32_t n = 0; n < AVoiceImageMgr::kImageCount; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "I_VFACE%02u", n);
        ASSERT_NE(m_cache.loadImage(name), nullptr) << name;
    }
    EXPECT_EQ(m_cache.loadImage("I_VFACE64"), nullptr);
    EXPECT_EQ(countLines("AVoiceImageMgr::画像カウントオーバー\n"), 1u);
    EXPECT_EQ(m_cache.findImage("I_VFACE00"), m_cache.images[0].texture) << "nothing changed";

    // Records nobody uses any more are emptied; the last of them is taken.
    m_cache.images[3].useCount = 0;
    m_cache.images[9].useCount = 0;
    ASSERT_NE(m_cache.loadImage("I_VFACE64"), nullptr);
    EXPECT_STREQ(m_cache.images[9].name, "I_VFACE64");
    EXPECT_EQ(m_cache.images[3].name[0], '\0');
    EXPECT_EQ(m_cache.images[3].handle, 0u);
    EXPECT_EQ(m_cache.findImage("I_VFACE03"), nullptr);
}

TEST_F(VoiceImageTest, AReplayLowersTheVoiceGroupUntilTheVoiceHasEnded) {
    m_cache.playVoice(12, {4401, 3.0f});
    EXPECT_EQ(m_cache.replayVoiceId, 4401);
    EXPECT_EQ(m_cache.replayEntry, 12);
    std::vector<QueuedSoundCommand> fades = queuedSoundCommands(m_sound, FSoundBase::kFadeCategoryVolume);
    ASSERT_EQ(fades.size(), 1u);
    ASSERT_GE(fades[0].values.size(), 3u);
    EXPECT_EQ(fades[0].values[0], 0.0);
    EXPECT_NEAR(fades[0].values[1], 0.6, 1e-6);
    EXPECT_NEAR(fades[0].values[2], 0.6, 1e-6);

    // The demo has no such voice, so it is not playing on the next step.
    ASSERT_TRUE(m_cache.update(0.5f));
    EXPECT_EQ(m_cache.replayVoiceId, 0);
    EXPECT_EQ(m_cache.replayEntry, -1);
    fades = queuedSoundCommands(m_sound, FSoundBase::kFadeCategoryVolume);
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_NEAR(fades[1].values[1], 1.0, 1e-6);
    // The glow at a quarter of its period: 0.4 + 0.2 x (1 - cos(pi / 2)) / 2.
    EXPECT_NEAR(m_cache.glowColour[0], 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(m_cache.glowColour[3], m_cache.glowColour[0]);
}

TEST_F(VoiceImageTest, StoppingAReplayRaisesTheMusicAgainUnlessAskedToKeepIt) {
    for (const bool keepVolume : {false, true}) {
        SCOPED_TRACE(keepVolume);
        const auto fades = [this] { return queuedSoundCommands(m_sound, FSoundBase::kFadeCategoryVolume); };
        m_cache.playVoice(3, {4401, 1.0f});
        const std::size_t lowered = fades().size();
        m_cache.stopVoice(keepVolume);
        EXPECT_EQ(m_cache.replayVoiceId, 0);
        EXPECT_EQ(m_cache.replayEntry, -1);
        const std::vector<QueuedSoundCommand> after = fades();
        ASSERT_EQ(after.size(), lowered + (keepVolume ? 0u : 1u));
        EXPECT_NEAR(after.back().values[1], keepVolume ? 0.6 : 1.0, 1e-6);
        // Nothing is replaying any more: a second stop asks nothing.
        m_cache.stopVoice(false);
        EXPECT_EQ(fades().size(), after.size());
    }
}

}  // namespace
