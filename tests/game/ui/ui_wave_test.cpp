// The animated sprites: the wave's curve, its rest at period 0 and nested
// waves; the wheel trim's turn and its window.
#include "game/ui/ui_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/draw/custom_sprite.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

using UIDraw::Call;

// Steps the animated items by fixed amounts of time and checks where they end up. Most results are
// read straight from the items' offset and angle fields; the drawing tests instead read the calls
// that rendering leaves in m_recorder, so an item must be rendered before its calls are looked up.
// Waves come from make(), which hands ownership to the test, while wheels live on the stack and
// are set up by their own calls.
class UIWaveTest : public UITest::WidgetTest {
protected:
    std::unique_ptr<UIItem_WaveSprite> make(UIItem* parent) {
        return std::unique_ptr<UIItem_WaveSprite>(
            UIItem_WaveSprite::create(parent, -8, -8, 8, 8, 0, 0, 16, 16, 100, 100, white(), 1.0f));
    }
};

TEST_F(UIWaveTest, APingPongWaveSwingsAroundItsPosition) {
    auto wave = make(nullptr);
    ASSERT_NE(wave, nullptr);
    wave->setWave(0.0f, 8.0f, 1.0f, true, 3);
    // The period covers one way only, so there and back takes 2 s, and the 8 is the whole swing, 4
    // to each side. Each entry is compared before the next half second is stepped.
    const float expected[] = {-4.0f, 0.0f, 4.0f, 0.0f, -4.0f};
    ASSERT_TRUE(wave->update(0.0f));
    for (int n = 0; n < 5; ++n) {
        EXPECT_NEAR(wave->waveOffsetY, expected[n], 1e-4f) << "at " << n * 0.5f << " s";
        EXPECT_EQ(wave->waveOffsetX, 0.0f);
        // The y offset is handed on in the parameter's x component.
        EXPECT_EQ(wave->getParam1().getX(), wave->waveOffsetY);
        ASSERT_TRUE(wave->update(0.5f));
    }
    wave->hide();
    EXPECT_TRUE(wave->update(0.25f)) << "the wave runs while hidden";
}

TEST_F(UIWaveTest, APeriodOfZeroStaysStill) {
    auto wave = make(nullptr);
    // A swing of 10 would begin at -5, so offsets of exactly 0 mean rest at the centre, not a wave
    // stuck at its start.
    wave->setWave(10.0f, 10.0f, 0.0f, true, 3);
    for (int n = 0; n < 4; ++n) {
        ASSERT_TRUE(wave->update(0.3f));
        EXPECT_EQ(wave->waveOffsetX, 0.0f);
        EXPECT_EQ(wave->waveOffsetY, 0.0f);
    }
}

TEST_F(UIWaveTest, ALoopingLinearWaveJumpsBack) {
    auto wave = make(nullptr);
    wave->setWave(10.0f, 0.0f, 1.0f, false, 0);
    ASSERT_TRUE(wave->update(0.75f));
    EXPECT_NEAR(wave->waveOffsetX, 2.5f, 1e-5f);
    // 1.25 s wraps to 0.25 of the period: -5 + 10 x 0.25 = -2.5. A ping-pong wave would be on its
    // way back at +2.5.
    ASSERT_TRUE(wave->update(0.5f));
    EXPECT_NEAR(wave->waveOffsetX, -2.5f, 1e-5f);
}

TEST_F(UIWaveTest, NestedWavesAddTheirOffsetsWhileDrawing) {
    auto outer = make(nullptr);
    outer->setWave(0.0f, 8.0f, 1.0f, true, 3);
    // Declared after its parent, so it is destroyed first.
    auto inner = make(outer.get());
    inner->setWave(6.0f, 0.0f, 1.0f, true, 3);
    inner->addFlags(UIItem_WaveSprite::kAddParentWave);
    // A step of zero puts both waves at the start of their swings: -4 in y for the outer, -3 in x
    // for the inner.
    ASSERT_TRUE(outer->update(0.0f));
    ASSERT_TRUE(inner->update(0.0f));
    inner->render();
    const auto sprites = m_recorder.ofKind(Call::kSprite);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_NEAR(sprites[0].x, 200.0f - 3.0f, 1e-4f);
    EXPECT_NEAR(sprites[0].y, 200.0f - 4.0f, 1e-4f);
    EXPECT_EQ(inner->sprite->m_position[0], 200.0f) << "the position is put back";
    EXPECT_EQ(inner->getWorldPosition(true, true).getX(), 200.0f);
}

// Sprites stepping their waves with one curve memo move exactly as each
// would alone: those in step share a value, the others (later start,
// another curve, turned) are never handed one that is not theirs.
TEST_F(UIWaveTest, WavesSharingACurveMemoMoveAsEachAlone) {
    struct Wave {
        float start;  // seconds stepped before the others
        std::int32_t curve;
        float degrees;
    };
    const Wave waves[] = {{0.0f, 3, 0.0f}, {0.0f, 3, 0.0f}, {0.1f, 3, 0.0f}, {0.0f, 0, 0.0f}, {0.0f, 3, 90.0f}};
    std::vector<std::unique_ptr<UIItem_WaveSprite>> alone;
    std::vector<std::unique_ptr<UIItem_WaveSprite>> shared;
    for (const Wave& w : waves) {
        for (auto* list : {&alone, &shared}) {
            list->push_back(make(nullptr));
            UIItem_WaveSprite* wave = list->back().get();
            // 40 frames of 1/60 s run through more than two periods of 0.25 s, so both turning
            // points are passed. The unequal swings keep x and y distinguishable.
            wave->setWave(5.0f, 2.0f, 0.25f, true, w.curve);
            // Only advanceWave follows, never update, so the turn has to hold at once.
            wave->rotateTo(w.degrees, 0.0f, 0);
            wave->advanceWave(w.start);
        }
    }
    // One memo serves all the frames, so a value kept from an earlier frame must not be reused for
    // a later one. The comparisons are exact: sharing may not change even the last bit.
    UIItem_WaveSprite::CurveMemo memo;
    for (int frame = 0; frame < 40; ++frame) {
        for (std::size_t n = 0; n < alone.size(); ++n) {
            alone[n]->advanceWave(1.0f / 60.0f);
            shared[n]->advanceWave(1.0f / 60.0f, &memo);
            EXPECT_EQ(shared[n]->waveOffsetX, alone[n]->waveOffsetX) << "wave " << n << " frame " << frame;
            EXPECT_EQ(shared[n]->waveOffsetY, alone[n]->waveOffsetY) << "wave " << n << " frame " << frame;
        }
    }
    // Turned by 90 degrees, the wave's x and y swing trade places.
    EXPECT_NEAR(alone[4]->waveOffsetX, alone[0]->waveOffsetY, 1e-4f);
    // An offset of (2.5, 1) becomes (1, -2.5).
    EXPECT_NEAR(alone[4]->waveOffsetY, -alone[0]->waveOffsetX, 1e-4f);
}

TEST_F(UIWaveTest, TheWheelTurnsWithinOneTurn) {
    auto sheet = UITest::sizedTexture(256, 256);
    UIItem_WheelTrim wheel;
    wheel.setData(nullptr, sheet.get(), -3.1415927f, 64, 32, 128, 64, 1.0f, 0, 0);
    ASSERT_NE(wheel.sprite, nullptr);
    for (int n = 0; n < 6; ++n) {
        ASSERT_TRUE(wheel.update(0.5f));
        EXPECT_GE(wheel.angle, 0.0f);
        // Both ends are allowed because the fourth step completes a full turn, where rounding may
        // leave the angle near 0 or near 2 pi.
        EXPECT_LE(wheel.angle, 6.2831855f);
    }
    EXPECT_NEAR(wheel.angle, 3.1415927f, 1e-4f) << "half a turn a second backwards, after 3 s";
}

TEST_F(UIWaveTest, AnUnturnedWheelShowsItsWindow) {
    auto sheet = UITest::sizedTexture(256, 256);
    UIItem_WheelTrim wheel;
    wheel.setDataCentred(nullptr, sheet.get(), 0.0f, 64, 32, 128, 64, 2.0f, 10, 20, 100, 100, 28);
    wheel.render();
    const auto meshes = m_recorder.ofKind(Call::kMesh);
    ASSERT_EQ(meshes.size(), 1u);
    const std::vector<float>& v = meshes[0].vertices;
    ASSERT_EQ(v.size(), 4u * 9u);
    // (64 - 64 - 10) x 2 = -20.
    EXPECT_EQ(v[0], -20.0f) << "(u - imageU - originX) x scale";
    EXPECT_EQ(v[3 * 9 + 1], (64.0f - 20.0f) * 2.0f);
    // Each vertex takes nine floats, with the position first and the texture coordinates at 3 and
    // 4. The window's lower edge is 32 + 64 = 96 texels down the sheet.
    EXPECT_FLOAT_EQ(v[3], 64.0f / 256.0f);
    EXPECT_FLOAT_EQ(v[3 * 9 + 4], 96.0f / 256.0f);
    EXPECT_EQ(m_recorder.ofKind(Call::kSprite).size(), 1u);

    // A quarter turn about the hub point maps the window around it.
    m_recorder.calls.clear();
    wheel.angle = 1.5707964f;
    wheel.draw();
    const std::vector<float> turned = m_recorder.ofKind(Call::kMesh)[0].vertices;
    const float hub = 128.0f;
    // The corner (64, 32) lies (-64, -96) from the hub; a quarter turn makes that (96, -64), which
    // is texel (224, 64).
    EXPECT_NEAR(turned[3] * 256.0f, -(32.0f - hub) + hub, 1e-3f);
    EXPECT_NEAR(turned[4] * 256.0f, (64.0f - hub) + hub, 1e-3f);
}

}  // namespace
