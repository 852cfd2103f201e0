// Effects on the Vulkan device (Mesa's software driver) through the generic
// shader: a billboarded sprite whose colour track runs red to blue, two
// overlapping sprites sorted far to near, and a trail over the path it
// swept. 64 x 64 frames, written into the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "engine/scene/camera_perspective.h"
#include "engine/serialization/world_matrix.h"
#include "game/camera_effects/camera_functions.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "tests/game/camera_effects/effect_play_support.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tests/support/png_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using EffectPlayTest::addKeys;
using EffectPlayTest::addNode;
using EffectPlayTest::makeKey;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Side of the square target, viewport and scissor, and the row length in the packed image. Pixel
// (32, 32) therefore starts at byte (32 * 64 + 32) * 3 = 6240.
constexpr std::uint32_t kSize = 64;
// Used twice: divided by 255 for the clear colour, and as plain bytes when a test asks whether a
// pixel was left undrawn.
constexpr std::uint8_t kBackground[3] = {40, 40, 40};

// Plays effects through a real manager and reads the result back as packed RGB. A test fills
// m_effect with nodes, plays them, calls update() and then frame(), which collects the draw lists,
// renders and copies the pixels out.
class EffectPixels : public DrawTest::SpriteVulkanFixture {
protected:
    void SetUp() override {
        SpriteVulkanFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would go on with a half-built fixture.
        if (HasFatalFailure()) {
            return;
        }
        m_manager = std::make_unique<KX3EffectMgr>();
        ASSERT_EQ(m_manager->create(m_white), Zizuz::ZE_RESULT_NO_ERROR);
        // The camera is at z = 4 looking at the origin, so a larger z is nearer: a sprite at z = 1
        // is about 3 units away, one at z = 0 about 4.
        createPerspectiveCamera(m_camera, &m_transform, &m_basis, Vector3(0, 0, 0), Vector3(0, 0, 4), 0.8f, 1.0f,
                                0.5f, 50.0f);
        m_camera.m_localToWorldMatrix = &m_transform;
        m_manager->setEffectCamera(&m_camera, true);
        std::strcpy(m_effect.name, "pixels");
    }
    void TearDown() override {
        // TearDown also runs when SetUp gave up early, in which case no manager exists yet.
        if (m_manager != nullptr) {
            // The effects and the camera pointer are let go before destroy(), and the manager is
            // gone before the base fixture takes down what it set up.
            m_manager->stopAllEffects(true);
            m_manager->setEffectCamera(nullptr, false);
            m_manager->destroy();
            m_manager.reset();
        }
        SpriteVulkanFixture::TearDown();
    }
    // A node of the effect drawn with alpha blending over the white texture.
    EffectNode& sprite(const char* name, std::uint8_t nodeType = 0) {
        // A life of 0 does not end the sprite here: the flash test still expects to see it after a
        // full second of updates.
        EffectNode& node = addNode(m_effect, name, nodeType, 0.0f, 0x5);
        // The layer starts zeroed, so setting the last two values makes the rectangle 0, 0, 1, 1.
        EffectTextureLayer layer = {};
        layer.uvRect[2] = 1.0f;
        layer.uvRect[3] = 1.0f;
        layer.mode = 1;
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. The same holds throughout frame().
        EXPECT_EQ(node.textureLayers.pushBack(layer), Zizuz::ZE_RESULT_NO_ERROR);
        return node;
    }
    DrawTest::Image frame(const char* name) {
        // Collected anew for each frame, so a changed batching setting takes effect without
        // another update().
        m_manager->collectDrawLists();
        // Stays empty unless the read-back succeeds. Tests assert the size before they look at a
        // pixel.
        DrawTest::Image image;
        PTexture2D colour;
        EXPECT_EQ(colour.setDimensions(kSize, kSize, findTextureFormat("RGBA8"), 0), ZE_RESULT_NO_ERROR);
        PRenderTarget colourTarget(&colour);
        PRenderTargetBindingRecord colourBinding;
        initRenderTargetBinding(colourBinding, &colourTarget, 0);
        EXPECT_EQ(m_renderer.setColourTarget(&colourBinding, 0), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_renderer.setClearColour(kBackground[0] / 255.0f, kBackground[1] / 255.0f,
                                            kBackground[2] / 255.0f, 1.0f),
                  ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_renderer.beginScene(0x1), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_renderer.setViewport(0, 0, kSize, kSize), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_renderer.setScissor(0, 0, kSize, kSize), ZE_RESULT_NO_ERROR);
        m_renderer.setCamera(&m_camera, 0);
        EXPECT_EQ(m_renderer.setColourWriteMask(true, true, true, true), ZE_RESULT_NO_ERROR);
        m_manager->drawList(0);
        EXPECT_EQ(m_renderer.endScene(), ZE_RESULT_NO_ERROR);
        // The binding record, render target and texture are locals, so the renderer must drop its
        // pointer to them before this function returns.
        EXPECT_EQ(m_renderer.setColourTarget(nullptr, 0), ZE_RESULT_NO_ERROR);
        // Has to come before the mapping, which expects the finished scene in the texture.
        run();
        {
            // The inner scope holds the lock over mapping, copying, unmapping and release, and
            // drops it before the PNG is written.
            PDeviceContextLockGuard lock;
            PTextureMapping mapping{};
            EXPECT_EQ(colour.mapForRead(0, mapping), ZE_RESULT_NO_ERROR);
            // The mapping starts zeroed, so if nothing was filled in, both the copy and the unmap
            // are skipped.
            if (mapping.m_levelCount != 0 && mapping.m_levels[0] != nullptr) {
                image.resize(kSize * kSize * 3);
                for (std::uint32_t y = 0; y < kSize; ++y) {
                    // Rows are stepped by the reported pitch, which may be larger than the 64 * 4
                    // = 256 bytes of pixels in a row.
                    const std::uint8_t* row = mapping.m_levels[0] + static_cast<std::size_t>(y) * mapping.m_rowPitches[0];
                    for (std::uint32_t x = 0; x < kSize; ++x) {
                        // Copies red, green and blue and drops alpha. Pixel (1, 2) goes from two
                        // pitches plus 4 bytes to byte (2 * 64 + 1) * 3 = 387.
                        std::memcpy(&image[(y * kSize + x) * 3], row + x * 4, 3);
                    }
                }
                EXPECT_EQ(colour.unmapAfterRead(0), ZE_RESULT_NO_ERROR);
            }
            colour.releaseResources();
        }
        // Without the variable the picture goes to the current directory, for example
        // ./effect_trail.png.
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/effect_" + name + ".png";
        // An image of the wrong size passes here without being written, since the size assertion
        // in the calling test reports it.
        EXPECT_TRUE(image.size() != kSize * kSize * 3 || ZizuzTest::writeRgbPng(path, image.data(), kSize, kSize))
            << path;
        return image;
    }
    // Does no bounds check: the image must hold the full 64 x 64 pixels.
    static const std::uint8_t* at(const DrawTest::Image& image, std::uint32_t x, std::uint32_t y) {
        return &image[(y * kSize + x) * 3];
    }
    static bool background(const DrawTest::Image& image, std::uint32_t x, std::uint32_t y) {
        return DrawTest::near(at(image, x, y), kBackground[0], kBackground[1], kBackground[2]);
    }

    // Declared first, so it would be destroyed after the camera and effect it was given pointers
    // to. The reset in TearDown prevents that.
    std::unique_ptr<KX3EffectMgr> m_manager;
    PCameraPerspective m_camera;
    PWorldMatrix m_transform;
    Zizuz::Math::Matrix4 m_basis;
    KX3EffectData m_effect;
};

TEST_F(EffectPixels, ASpriteWhoseColourRunsRedToBlue) {
    EffectNode& node = sprite("flash");
    addKeys(node, EffectNodeWork::kTrackColour,
            {makeKey(0.0f, Vector4(1, 0, 0, 1)), makeKey(1.0f, Vector4(0, 0, 1, 1))});
    ASSERT_NE(m_manager->playEffect(nullptr, nullptr, nullptr, nullptr, nullptr, &m_effect, 0, nullptr, nullptr,
                                    nullptr, 0, 0, 0.0f),
              nullptr);
    // Passes no time, so the colour is taken at the first key, pure red.
    m_manager->update(0.0f);
    const DrawTest::Image red = frame("sprite_red");
    ASSERT_EQ(red.size(), kSize * kSize * 3);
    EXPECT_TRUE(DrawTest::near(at(red, 32, 32), 255, 0, 0)) << int(at(red, 32, 32)[0]) << "," << int(at(red, 32, 32)[1])
                                                           << "," << int(at(red, 32, 32)[2]);
    // Both loop values are paired with the top and bottom rows, which covers the four corners.
    for (std::uint32_t corner : {0u, kSize - 1}) {
        EXPECT_TRUE(background(red, corner, 0));
        EXPECT_TRUE(background(red, corner, kSize - 1));
    }
    // 30 steps of 1/30 s bring the effect to 1 s, where the second key is pure blue.
    for (int n = 0; n < 30; ++n) {
        m_manager->update(1.0f / 30.0f);
    }
    const DrawTest::Image blue = frame("sprite_blue");
    ASSERT_EQ(blue.size(), kSize * kSize * 3);
    EXPECT_TRUE(DrawTest::near(at(blue, 32, 32), 0, 0, 255));
    EXPECT_TRUE(background(blue, 0, 0));
}

TEST_F(EffectPixels, TheNearerSpriteIsOnTop) {
    EffectNode& red = sprite("red");
    addKeys(red, EffectNodeWork::kTrackColour, {makeKey(0.0f, Vector4(1, 0, 0, 1))});
    EffectNode& blue = sprite("blue");
    addKeys(blue, EffectNodeWork::kTrackColour, {makeKey(0.0f, Vector4(0, 0, 1, 1))});
    // The offsets to either side leave an overlap at the centre while each sprite still shows on
    // its own side.
    const Vector3 nearer(0.3f, 0.0f, 1.0f), farther(-0.3f, 0.0f, 0.0f);
    // The nearer one plays first; the sorting draws it last.
    m_manager->playEffect(nullptr, nullptr, &nearer, nullptr, nullptr, &m_effect, 1, nullptr, nullptr, nullptr, 0, 0,
                          0.0f);
    // Node indices follow the order of the sprite() calls: 0 is red, 1 is blue.
    m_manager->playEffect(nullptr, nullptr, &farther, nullptr, nullptr, &m_effect, 0, nullptr, nullptr, nullptr, 0, 0,
                          0.0f);
    m_manager->update(0.0f);
    const DrawTest::Image image = frame("sprites_sorted");
    ASSERT_EQ(image.size(), kSize * kSize * 3);
    EXPECT_TRUE(DrawTest::near(at(image, 32, 32), 0, 0, 255)) << "the overlap is the nearer blue";
    bool redSeen = false;
    // One red pixel in the left half of the middle row is enough, so the test doesn't depend on
    // where the sprite's edge falls.
    for (std::uint32_t x = 0; x < 32; ++x) {
        redSeen = redSeen || DrawTest::near(at(image, x, 32), 255, 0, 0);
    }
    EXPECT_TRUE(redSeen) << "the farther red shows beside it";
    EXPECT_TRUE(background(image, 0, 0));
}

// Draws the same effects twice, batched and then singly, and compares the two pictures pixel by
// pixel.
TEST_F(EffectPixels, BatchedSpritesDrawAsTheyDoOneByOne) {
    // Two batchable sprite nodes, small, in red and green.
    const float colours[2][3] = {{1, 0, 0}, {0, 1, 0}};
    const char* names[2] = {"red", "green"};
    for (int n = 0; n < 2; ++n) {
        EffectNode& node = sprite(names[n]);
        node.nodeFlags |= 0x20;
        addKeys(node, EffectNodeWork::kTrackColour,
                {makeKey(0.0f, Vector4(colours[n][0], colours[n][1], colours[n][2], 1))});
        addKeys(node, EffectNodeWork::kTrackScale, {makeKey(0.0f, Vector4(0.05f, 0.05f, 0.05f, 0))});
    }
    // 300 plays on a 20 x 15 grid in the view, the colours alternating.
    std::uint32_t played = 0;
    for (int row = 0; row < 15; ++row) {
        for (int column = 0; column < 20; ++column) {
            // The grid runs from x = -1.3 to 1.284 and from y = -1.0 to 0.904.
            const Vector3 at(-1.3f + 0.136f * static_cast<float>(column), -1.0f + 0.136f * static_cast<float>(row), 0.0f);
            // A checkerboard: each row of 20 has 10 of either node, 150 of each in all.
            const std::uint32_t node = static_cast<std::uint32_t>((row + column) % 2);
            played += m_manager->playEffect(nullptr, nullptr, &at, nullptr, nullptr, &m_effect, node, nullptr, nullptr,
                                            nullptr, 0, 0, 0.0f) != nullptr
                          ? 1
                          : 0;
        }
    }
    ASSERT_EQ(played, 300u);
    m_manager->update(0.0f);
    const DrawTest::Image batched = frame("sprites_batched");
    ASSERT_EQ(batched.size(), kSize * kSize * 3);
    std::uint32_t batchedMembers = 0;
    std::uint32_t batchesBuilt = 0;
    // Read before batching is turned off, while the batches are those of the frame just drawn.
    for (std::uint32_t n = 0; n < KX3EffectMgr::kInstanceBatchCount; ++n) {
        const EffectInstanceBatch& batch = m_manager->getInstanceBatch(n);
        batchedMembers += static_cast<std::uint32_t>(batch.memberCount);
        batchesBuilt += batch.built != 0 ? 1 : 0;
    }
    EXPECT_EQ(batchedMembers, 300u) << "every sprite went into a batch";
    EXPECT_EQ(batchesBuilt, 2u) << "one batch a node";

    // No update() comes between the two frames, so batching is the only thing that differs.
    m_manager->setBatchingEnabled(false);
    const DrawTest::Image single = frame("sprites_one_by_one");
    ASSERT_EQ(single.size(), batched.size());
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t differing = 0;
    for (std::size_t pixel = 0; pixel < single.size() / 3; ++pixel) {
        const std::uint8_t* a = &batched[pixel * 3];
        const std::uint8_t* b = &single[pixel * 3];
        if (!DrawTest::near(a, b[0], b[1], b[2], 8)) {
            ++differing;
        }
        // These counts keep the comparison meaningful, as two frames of bare background would also
        // match each other.
        red += DrawTest::near(b, 255, 0, 0, 40) ? 1 : 0;
        green += DrawTest::near(b, 0, 255, 0, 40) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "batching changes no pixel by more than 8";
    EXPECT_GT(red, 100u) << "the red sprites show";
    EXPECT_GT(green, 100u) << "the green sprites show";
}

TEST_F(EffectPixels, ATrailCoversThePathItSwept) {
    EffectNode& node = sprite("trail", 20);
    // Replaces the flags set by sprite() instead of adding to them.
    node.nodeFlags = 0x1;
    node.trailBlock = new EffectTrailBlock();
    node.trailBlock->values[0] = 2.0f;
    node.trailBlock->values[1] = 1.0f;
    addKeys(node, EffectNodeWork::kTrackColour, {makeKey(0.0f, Vector4(0, 1, 0, 1))});
    // The node moves 2.4 units in 1 s, or 0.08 in each of the 30 updates below.
    addKeys(node, EffectNodeWork::kTrackPosition,
            {makeKey(0.0f, Vector4(-1.2f, 0, 0, 0)), makeKey(1.0f, Vector4(1.2f, 0, 0, 0))});
    ASSERT_NE(m_manager->playEffect(nullptr, nullptr, nullptr, nullptr, nullptr, &m_effect, 0, nullptr, nullptr,
                                    nullptr, 0, 0, 0.0f),
              nullptr);
    for (int n = 0; n < 30; ++n) {
        m_manager->update(1.0f / 30.0f);
    }
    const DrawTest::Image image = frame("trail");
    ASSERT_EQ(image.size(), kSize * kSize * 3);
    // The ribbon runs along the middle from one side of the path to the other.
    for (std::uint32_t x : {16u, 32u, 48u}) {
        EXPECT_TRUE(DrawTest::near(at(image, x, 32), 0, 255, 0, 40)) << x;
    }
    // The second point lies straight above the ribbon's middle, so a trail that filled the whole
    // height would fail.
    EXPECT_TRUE(background(image, 0, 0));
    EXPECT_TRUE(background(image, 32, 2));
}

}  // namespace
