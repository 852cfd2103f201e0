// The playable presets tools/eff writes, read back by the game's reader and
// played: each does what it is named for.
#include "game/camera_effects/effect_file_reader.h"
#include "tests/game/camera_effects/effect_play_support.h"
#include "tools/eff/eff_presets.h"

namespace {

using namespace EffectPlayTest;

class EffectPresetTest : public Fixture {
protected:
    // The preset passes through the writer and the reader before it is played. Each call replaces
    // m_read, whose data the work uses, so the work of the preset before must be stopped first.
    EffectPlayWork* playPreset(const char* name) {
        EffTool::EffectModel model;
        EXPECT_TRUE(EffTool::presetEffect(name, model)) << name;
        const std::vector<std::uint8_t> bytes = EffTool::writeEffect(model, {});
        m_read = std::make_unique<KX3EffectData>();
        EXPECT_TRUE(EffectFile::readEffectImage(*m_read, bytes.data(), static_cast<std::uint32_t>(bytes.size()), name));
        return m_manager->playEffect(nullptr, nullptr, nullptr, nullptr, nullptr, m_read.get(), 0, nullptr, nullptr,
                                     nullptr, 0, 0, 0.0f);
    }
    void TearDown() override {
        // A stopped work keeps its effect pointer until the next update. The update of zero length
        // makes it drop the pointer while m_read is still alive.
        m_manager->stopAllEffects(true);
        m_manager->update(0.0f);
        Fixture::TearDown();
    }
    std::unique_ptr<KX3EffectData> m_read;
};

TEST_F(EffectPresetTest, EachPresetPlays) {
    EffTool::EffectModel unknown;
    EXPECT_FALSE(EffTool::presetEffect("nothing", unknown));

    EffectPlayWork* sprite = playPreset("sprite");
    ASSERT_NE(sprite, nullptr);
    frames(15);
    const Vector4& colour = sprite->nodes->finalColour;
    EXPECT_NEAR(colour.getX(), 0.5f, 0.05f) << "half way from red to blue";
    EXPECT_NEAR(colour.getZ(), 0.5f, 0.05f);
    sprite->stop(true);

    EffectPlayWork* spawn = playPreset("spawn");
    frames(10);
    // Three fires of two sparks plus the emitter make 7, so the fourth fire, due at 0.3 s, is left
    // as slack.
    EXPECT_GE(liveNodes(*spawn), 7u) << "the emitter spawns two sparks every 0.1 s";
    spawn->stop(true);

    EffectPlayWork* trail = playPreset("trail");
    frames(10);
    ASSERT_NE(trail->nodes->trail, nullptr);
    EXPECT_GE(trail->nodes->trail->count, 9);
    trail->stop(true);

    EffectPlayWork* lightning = playPreset("lightning");
    frames(2);
    // The bolt is the second node in the list. A work without nodes fails the assertion below
    // instead of crashing here.
    const EffectNodeWork* bolt = lightning->nodes != nullptr ? lightning->nodes->next : nullptr;
    ASSERT_NE(bolt, nullptr);
    ASSERT_NE(bolt->lightning, nullptr);
    EXPECT_EQ(bolt->lightning->ready, 1);
    EXPECT_EQ(bolt->lightning->pointCount, 6u) << "a bolt of length 3";
    lightning->stop(true);

    EffectPlayWork* homing = playPreset("homing");
    frames(10);
    // Without a target it aims at a point 40 ahead along the work's axis.
    EXPECT_NEAR(homing->nodes->worldPosition.getZ(), 2.0f, 0.25f);
    EXPECT_NEAR(homing->nodes->worldPosition.getX(), 0.0f, 1e-4f);
}

}  // namespace
