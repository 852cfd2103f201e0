// The post-process chain's render targets: sizes, formats and samples for
// each anti-aliasing setting, the stop at the first failure, and release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "tests/game/app/system_data.h"

namespace {

using Zizuz::PRendering::PRenderTarget;
using Zizuz::PRendering::PTexture2D;
using Target = PRenderTarget*;

// The target is the pointer's value at the time the list is built. A list made before a release
// therefore still reaches the old targets, while one made after it shows what the members hold
// now.
struct Expected {
    std::string name;
    Target target;
    std::uint32_t width;
    std::uint32_t height;
    bool depth;
    std::uint8_t samples;
};

// Every target in member order with what it must be; n is the scene's sample count.
std::vector<Expected> expectedTargets(PostProcessTargets& t, std::uint8_t n, bool withResolve, bool withAntiAlias) {
    constexpr std::uint32_t W = 1920;
    constexpr std::uint32_t H = 1080;
    std::vector<Expected> list;
    const auto add = [&list](std::string name, Target target, std::uint32_t w, std::uint32_t h, bool depth,
                             std::uint8_t samples) { list.push_back({std::move(name), target, w, h, depth, samples}); };
    // The order of these entries matters: the failure test takes it as the order of creation and
    // expects only null after the first null.
    add("scene colour", t.sceneColour, W, H, false, n);
    for (int i = 0; i < 3; ++i) {
        add("scene auxiliary " + std::to_string(i), t.sceneAuxiliary[i], W, H, false, n);
    }
    for (int i = 0; i < 3; ++i) {
        add("half " + std::to_string(i), t.half[i], W / 2, H / 2, false, 1);
    }
    add("scene depth", t.sceneDepth, W, H, true, n);
    add("depth copy", t.depthCopy, W, H, true, 1);
    // The two optional targets are listed only when the setting makes them, since every listed
    // target must exist after a successful creation.
    if (withResolve) {
        add("resolved depth", t.resolvedDepth, W, H, true, 1);
    }
    if (withAntiAlias) {
        add("anti-alias", t.antiAlias, W, H, false, 1);
    }
    add("frame", t.frame, W, H, false, 1);
    add("glow", t.glow, W / 2, H / 2, false, 1);
    add("god ray", t.godRay, W / 2, H / 2, false, 1);
    add("depth of field", t.depthOfField, W / 2, H / 2, false, 1);
    for (int i = 0; i < 3; ++i) {
        add("blur square " + std::to_string(i), t.blurSquares[i], 1024, 1024, false, 1);
    }
    // View depth 0 has the half size of view colours 0 and 1, and view depth 1 the full size of
    // view colour 2. Direct3D 11 needs a depth target of the same size and sample count as the
    // colour target bound with it.
    add("view colour 0", t.viewColour[0], W / 2, H / 2, false, 1);
    add("view depth 0", t.viewDepth[0], W / 2, H / 2, true, 1);
    add("view colour 1", t.viewColour[1], W / 2, H / 2, false, 1);
    add("view colour 2", t.viewColour[2], W, H, false, 1);
    add("view depth 1", t.viewDepth[1], W, H, true, 1);
    // The three kinds alternate by index: capture 0, offscreen 0, blur source 0, then the same for
    // 1. Splitting this into three loops would change the order the failure test relies on.
    for (int i = 0; i < 2; ++i) {
        add("capture " + std::to_string(i), t.capture[i], W, H, false, 1);
        add("offscreen " + std::to_string(i), t.offscreen[i], 1920, 1080, false, 4);
        add("blur source " + std::to_string(i), t.blurSource[i], W / 2, H / 2, false, 1);
    }
    add("offscreen depth", t.offscreenDepth, 1920, 1080, true, 4);
    for (int i = 0; i < 3; ++i) {
        add("square offscreen " + std::to_string(i), t.squareOffscreen[i], 512, 512, false, 4);
        add("small with option " + std::to_string(i), t.smallOptioned[i], 256, 256, false, 1);
    }
    // Its 512 by 512 size and 4 samples follow the square offscreen colours above.
    add("square offscreen depth", t.squareOffscreenDepth, 512, 512, true, 4);
    add("small colour", t.smallColour, 256, 256, false, 1);
    add("small depth", t.smallDepth, 256, 256, true, 1);
    add("shadow map", t.shadowMap, 2048, 2048, true, 1);
    return list;
}

// One anti-aliasing setting with the sample count expected for the scene's targets, and whether
// the resolved depth and the anti-alias target exist.
struct SettingCase {
    std::uint32_t antiAliasing;
    std::uint8_t samples;
    bool resolve;
    bool antiAlias;
};

// The folder and the sink are members, so they exist before the app that the test body makes and
// are destroyed after it.
class PostProcessTargetSet : public ::testing::TestWithParam<SettingCase> {
protected:
    void SetUp() override { GameAppTest::startSystemDataReading(); }

    GameAppTest::UserFolder m_user;
    ZizuzTest::RecordingSink m_sink;
};

TEST_P(PostProcessTargetSet, EachTargetHasItsSizeFormatAndSamples) {
    const SettingCase& c = GetParam();
    GameAppTest::TestApp app;
    // The settings must be in place before the creation, which picks sample counts and optional
    // targets from them.
    app.m_settings.m_antiAliasing = c.antiAliasing;
    app.m_settings.m_ambientOcclusion = true;
    ASSERT_EQ(app.createPostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
    PostProcessTargets& t = app.getPostProcessTargets();
    EXPECT_EQ(t.ssaoSwitch, 1);
    // Both directions are checked, so an optional target made for a setting that does not need it
    // fails as well.
    EXPECT_EQ(t.resolvedDepth != nullptr, c.resolve);
    EXPECT_EQ(t.antiAlias != nullptr, c.antiAlias);
    // Bit 0 of the flags is set on the scene depth only when the scene has no multisampling: 1 for
    // 0 samples, 0 for 4 or 8.
    EXPECT_EQ(t.sceneDepth->m_renderTargetFlags & 1, c.samples == 0 ? 1 : 0);
    for (const Expected& e : expectedTargets(t, c.samples, c.resolve, c.antiAlias)) {
        // The fatal form leaves the test here, because the lines below read through the pointer.
        ASSERT_NE(e.target, nullptr) << e.name;
        const auto* texture = static_cast<const PTexture2D*>(e.target->m_texture);
        ASSERT_NE(texture, nullptr) << e.name;
        EXPECT_EQ(texture->m_width, e.width) << e.name;
        EXPECT_EQ(texture->m_height, e.height) << e.name;
        EXPECT_STREQ(texture->getFormatName(), e.depth ? "DEPTH24" : "RGBA8") << e.name;
        EXPECT_EQ(e.target->m_msaaType, e.samples) << e.name;
    }

    // These pointers have to be taken before the release, which sets the members to null. The loop
    // after it still reads the target objects to see that their textures were let go.
    std::vector<Expected> made = expectedTargets(t, c.samples, c.resolve, c.antiAlias);
    EXPECT_EQ(app.releasePostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
    for (const Expected& e : made) {
        EXPECT_EQ(e.target->m_texture, nullptr) << e.name << " is detached";
    }
    // Building the list again reads the members anew, so each entry must now be null.
    for (const Expected& e : expectedTargets(t, c.samples, c.resolve, c.antiAlias)) {
        EXPECT_EQ(e.target, nullptr) << e.name << " is forgotten";
    }
}

// Settings 4 and 5 multisample the scene with 4 and 8 samples and need a resolved depth. Setting 2
// keeps 0 samples and adds the anti-alias target instead. Setting 9 gives the same set as 1, with
// neither.
INSTANTIATE_TEST_SUITE_P(AntiAliasing, PostProcessTargetSet,
                         ::testing::Values(SettingCase{1, 0, false, false}, SettingCase{2, 0, false, true},
                                           SettingCase{4, 4, true, false}, SettingCase{5, 8, true, false},
                                           SettingCase{9, 0, false, false}));

TEST(PostProcessTargetFailure, CreationStopsAtTheFirstTargetWithThirteenAndReleaseDetachesWhatWasMade) {
    GameAppTest::startSystemDataReading();
    GameAppTest::UserFolder user;
    GameAppTest::TestApp app;
    // Setting 1 has no optional targets, so the list below is built with 0 samples and both
    // switches off.
    app.m_settings.m_antiAliasing = 1;
    Zizuz::PResult result = Zizuz::ZE_RESULT_NO_ERROR;
    {
        // Room for the first few targets' objects, not for all of them.
        ZizuzTest::HeapExhaustion exhausted(4096);
        // The result is declared outside the block so that it can be checked once the memory is
        // back.
        result = app.createPostProcessTargets();
    }
    EXPECT_EQ(result, Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    PostProcessTargets& t = app.getPostProcessTargets();
    const std::vector<Expected> list = expectedTargets(t, 0, false, false);
    // Nothing after the first missing target was made.
    bool missing = false;
    // Counts the targets before the first null. With two made and the rest null, made ends at 2
    // and missing turns true at the third entry.
    std::size_t made = 0;
    for (const Expected& e : list) {
        // The check comes before missing is updated, so the first null entry itself is accepted
        // and only the later ones are tested.
        if (missing) {
            EXPECT_EQ(e.target, nullptr) << e.name << " after a failure";
        }
        missing = missing || e.target == nullptr;
        made += missing ? 0 : 1;
    }
    EXPECT_TRUE(missing);
    EXPECT_GT(made, 0u) << "the hole left room for the first targets";
    EXPECT_EQ(app.releasePostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
    // Only the first entries, up to made, have a target to read through; the others are null.
    for (std::size_t i = 0; i < made; ++i) {
        EXPECT_EQ(list[i].target->m_texture, nullptr) << list[i].name << " is detached";
    }
    for (const Expected& e : expectedTargets(t, 0, false, false)) {
        EXPECT_EQ(e.target, nullptr) << e.name;
    }
    // With memory again the whole set is made.
    EXPECT_EQ(app.createPostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
    // The small depth comes almost last in the order, so having it shows that the earlier failure
    // and release left nothing that stops a new creation.
    EXPECT_NE(t.smallDepth, nullptr);
    EXPECT_EQ(app.releasePostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
}

}  // namespace
