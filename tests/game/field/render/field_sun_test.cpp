// The sun's lens glow on the null device over a real application: the sun
// effect object's intensity follows the depth snapshots read back around it,
// one snapshot late, scaled by its angle off the view; behind the camera it
// goes out at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/field_view_basis.h"
#include "game/field/map_records.h"
#include "tests/game/camera_effects/effect_play_support.h"
#include "tests/game/field/render/field_frame_fixture.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

constexpr float kDegrees = 0.017453292f;
const Vector3 kSun(0.0f, 0.0f, -100.0f);

class FieldSun : public FieldTest::FieldFrameOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n  Effects\n"
                          "    EffectObject name=\"Sun\" fileName=\"sun.eff\" pos=0.0,0.0,-100.0 skyboxFactor=0.6\n");
    }
    void SetUp() override {
        // The snapshots are read back from the device's memory.
        Zizuz::PRendering::PRenderInterface& ri = Zizuz::PRendering::getRenderInterface();
        if (!ri.hasDevice()) {
            Zizuz::PDeviceContextLockGuard lock;
            ASSERT_EQ(ri.createDeviceAndSwapChain(64, 64, 1, true, false, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        }
        FieldFrameOnMaps::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        ASSERT_EQ(m_app.getEffectMgr().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        std::strcpy(m_effect.name, "sun");
        EffectPlayTest::addNode(m_effect, "glow", 0, 0.0f);
        m_sun = m_field->findEffectObject("sun");
        ASSERT_NE(m_sun, nullptr);
        m_sun->file = &m_effect;
    }
    void TearDown() override {
        if (m_sun != nullptr) {
            m_sun->file = nullptr;
        }
        m_app.getEffectMgr().stopAllEffects(true);
        m_app.getEffectMgr().destroy();
        FieldFrameOnMaps::TearDown();
    }
    void look(const Vector3& eye, const Vector3& target) {
        Zizuz::PCameraPerspective& camera = m_field->getCameraMngr();
        ASSERT_NE(camera.m_localToWorldMatrix, nullptr);
        camera.m_localToWorldMatrix->setMatrix(fieldViewBasis(eye, target, 1.0f, 0.0f));
        camera.updateFromTransform();
    }
    // Fills snapshot n: every texel at the device depth 'around', and the
    // first 'behindCount' texels of the 8 x 8 window around the centre at
    // the far plane (behind the sun) with the rest of it at the near one.
    void fillSnapshot(std::uint32_t n, std::int32_t behindCount) {
        Zizuz::PRendering::PRenderTarget* target = m_app.getSunSnapshotTarget(n);
        ASSERT_NE(target, nullptr);
        auto* texture = static_cast<Zizuz::PRendering::PTexture2D*>(target->m_texture);
        if (!texture->isCreated()) {
            ASSERT_EQ(texture->createResources(), Zizuz::ZE_RESULT_NO_ERROR);
        }
        const std::uint32_t copy = texture->m_currentBuffer;
        Zizuz::PRendering::PTextureMapping mapping;
        ASSERT_EQ(texture->map(copy, mapping), Zizuz::ZE_RESULT_NO_ERROR);
        const auto width = static_cast<std::int32_t>(texture->m_width);
        const auto height = static_cast<std::int32_t>(texture->m_height);
        std::int32_t inWindow = 0;
        for (std::int32_t y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<float*>(mapping.m_levels[0] + static_cast<std::size_t>(y) * mapping.m_rowPitches[0]);
            for (std::int32_t x = 0; x < width; ++x) {
                const bool window = std::abs(x - width / 2 + 0.5f) < 4.0f && std::abs(y - height / 2 + 0.5f) < 4.0f;
                // Outside the window everything is behind: only the window counts.
                row[x] = !window || inWindow++ < behindCount ? 1.0f : 0.0f;
            }
        }
        ASSERT_EQ(texture->unmap(copy), Zizuz::ZE_RESULT_NO_ERROR);
    }
    void step(int times) {
        for (int n = 0; n < times; ++n) {
            m_field->updateSunVisibility();
        }
    }

    KX3EffectData m_effect;
    EffectObject* m_sun = nullptr;
};

// One walk through the steps: the counters are the program's, so the first
// measurement happens here.
TEST_F(FieldSun, TheSunFollowsTheDepthAroundItOneSnapshotLate) {
    look(Vector3(0.0f, 0.0f, 0.0f), kSun);
    step(3);
    EXPECT_EQ(m_app.getPostProcessTargets().sunSnapshot[0], nullptr) << "nothing before the sun plays";

    m_field->startMapEffects();
    ASSERT_NE(m_sun->playing, nullptr);
    EffectPlayWork& sun = *m_sun->playing;
    EXPECT_FLOAT_EQ(sun.skyboxFactor, 0.6f);
    EXPECT_FLOAT_EQ(sun.extraValue, 0.0f);
    EXPECT_FLOAT_EQ(sun.intensity, 1.0f);
    fillSnapshot(0, 64);
    fillSnapshot(1, 16);

    // Half-way to the visibility (0) each step; the third renders snapshot 0
    // and, being the first, reads nothing.
    step(2);
    EXPECT_FLOAT_EQ(sun.intensity, 0.25f);
    ASSERT_NE(sun.drawCallback, nullptr);
    step(1);
    // The switch of the first snapshot is the program's too: a repeat of the
    // test (--gtest_repeat) reads snapshot 1 (16 of 64) at once.
    static bool firstRun = true;
    EXPECT_FLOAT_EQ(m_field->getSunVisibility(), firstRun ? 0.0f : 0.25f) << "the first snapshot is not read";
    firstRun = false;
    EXPECT_FLOAT_EQ(sun.intensity, 0.125f);
    // The sixth renders snapshot 1 and reads snapshot 0: all 64 behind.
    step(3);
    EXPECT_FLOAT_EQ(m_field->getSunVisibility(), 1.0f);
    // The ninth reads snapshot 1: 16 of 64.
    step(3);
    EXPECT_FLOAT_EQ(m_field->getSunVisibility(), 0.25f);

    // The sun's parts take its intensity as alpha.
    EffectNodeWork node;
    node.work = &sun;
    Vector4 colour(1.0f, 1.0f, 1.0f, 0.8f);
    sun.drawCallback(node, colour);
    EXPECT_FLOAT_EQ(colour.getW(), 0.8f * sun.intensity);

    // 30 degrees off the view axis: a third of the measured share.
    const float off = 30.0f * kDegrees;
    look(Vector3(0.0f, 0.0f, 0.0f), Vector3(std::sin(off) * 100.0f, 0.0f, -std::cos(off) * 100.0f));
    fillSnapshot(0, 64);
    fillSnapshot(1, 64);
    step(3);
    const float factor = (std::cos(off) - 0.8f) / 0.2f;
    EXPECT_NEAR(m_field->getSunVisibility(), factor, 1e-4f);

    // Beyond about 36.9 degrees the intensity keeps its value.
    const float wide = 40.0f * kDegrees;
    look(Vector3(0.0f, 0.0f, 0.0f), Vector3(std::sin(wide) * 100.0f, 0.0f, -std::cos(wide) * 100.0f));
    const float kept = sun.intensity;
    step(5);
    EXPECT_FLOAT_EQ(sun.intensity, kept);

    // Behind the camera it goes out at once.
    look(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 100.0f));
    step(1);
    EXPECT_FLOAT_EQ(sun.intensity, 0.0f);
}

}  // namespace
