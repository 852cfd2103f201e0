// The sprite renderer, immediate quads and sprites drawn through the generic
// shader's real programs on the Vulkan device, judged by their pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "framework/app/primitive_renderer.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

// The same quarter turn goes to drawTexture and to CustomSprite::setAngle, so both take radians.
constexpr float kHalfPi = 1.5707964f;
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Adds a texture whose orientation can be read from its pixels and a check of a solid rectangle's
// edges. Each test gets its own SetUp and TearDown from the base fixture, which also frees what
// markTexture makes.
class SpriteRendererVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    // Left half red, right half green, and a blue texel in the top-left
    // corner: a flip in either axis shows.
    Zizuz::PRendering::PTexture2D* markTexture() {
        // Texels run row by row from the image's top, so index y * 4 + x with y = 0 is the top row
        // and index 3 is the top right corner.
        std::vector<std::uint32_t> texels(16);
        for (std::uint32_t y = 0; y < 4; ++y) {
            for (std::uint32_t x = 0; x < 4; ++x) {
                texels[y * 4 + x] = x < 2 ? 0xFFFF0000u : 0xFF00FF00u;
            }
        }
        // Written after the loop, which had made this texel red like the rest of the left half.
        texels[0] = 0xFF0000FFu;
        return makeTexture(4, 4, texels);
    }

    // Whether the virtual-screen rectangle is covered by white and the
    // points a little outside each edge are not.
    void expectWhiteRectangle(const Image& image, float x0, float y0, float x1, float y1) {
        // Probes lie 6 units inside and 10 units outside the middle of each edge, which leaves
        // room for rounding to frame pixels. For 200 to 600 across, the left edge is read at 206
        // and 190. The corners are not read, so a slightly turned rectangle could pass.
        const float mx = (x0 + x1) / 2.0f;
        const float my = (y0 + y1) / 2.0f;
        EXPECT_TRUE(near(pixelAt(image, mx, my), 255, 255, 255)) << "inside at " << mx << ", " << my;
        EXPECT_TRUE(near(pixelAt(image, x0 + 6, my), 255, 255, 255)) << "inside the left edge";
        EXPECT_TRUE(near(pixelAt(image, x1 - 6, my), 255, 255, 255)) << "inside the right edge";
        EXPECT_TRUE(near(pixelAt(image, mx, y0 + 6), 255, 255, 255)) << "inside the top edge";
        EXPECT_TRUE(near(pixelAt(image, mx, y1 - 6), 255, 255, 255)) << "inside the bottom edge";
        // 40 is the grey drawFrame clears to, so these four also fail when something else was
        // drawn beside the rectangle.
        EXPECT_TRUE(near(pixelAt(image, x0 - 10, my), 40, 40, 40)) << "left of it";
        EXPECT_TRUE(near(pixelAt(image, x1 + 10, my), 40, 40, 40)) << "right of it";
        EXPECT_TRUE(near(pixelAt(image, mx, y0 - 10), 40, 40, 40)) << "above it";
        EXPECT_TRUE(near(pixelAt(image, mx, y1 + 10), 40, 40, 40)) << "below it";
    }
};

TEST_F(SpriteRendererVulkan, DrawTexturePlacesItsRectangleAboutThePivot) {
    // The angle and the upright rectangle expected on the virtual screen.
    struct Case {
        float angle;
        float x0, y0, x1, y1;
    };
    // The pivot (400, 400) with the rectangle (-200, -100)-(200, 100):
    // turned a quarter counter-clockwise it stands upright.
    const Case cases[] = {{0.0f, 200, 300, 600, 500}, {kHalfPi, 300, 200, 500, 600}};
    // Without a turn the corners just add to the pivot: 400 - 200 = 200 and 400 - 100 = 300. After
    // a quarter turn the half sizes 200 and 100 swap axes, giving 300 to 500 across and 200 to 600
    // down. A rectangle centred on its pivot looks the same turned either way; the sprite test
    // below tells the direction.
    for (const Case& c : cases) {
        const Image image = drawFrame([&] {
            EXPECT_EQ(drawTexture(nullptr, 400, 400, -200, -100, 200, 100, 0, 0, 1, 1, c.angle, kWhite, nullptr, 0), 0);
        });
        // Must stop the test here: pixelAt indexes into the image, and an empty one has no pixel
        // to point at.
        ASSERT_FALSE(image.empty());
        expectWhiteRectangle(image, c.x0, c.y0, c.x1, c.y1);
    }
}

// The quad lies to one side of its origin, so the direction of the turn shows. With y pointing
// down, the 400 long edge swings from right to up and the 200 edge from down to right: 960 to 1160
// across, 140 to 540 down. A clockwise turn would cover 760 to 960 and 540 to 940 instead.
TEST_F(SpriteRendererVulkan, ASpriteTurnsCounterClockwiseAboutItsOrigin) {
    CustomSprite sprite(kSpriteVertexFormat);
    ASSERT_EQ(sprite.setQuad(0, 0, 400, 200, 0, 0, 1, 1, m_white), 0);
    sprite.setPosition(960, 540, 0);
    const Image straight = drawFrame([&] { sprite.render(); });
    ASSERT_FALSE(straight.empty());
    expectWhiteRectangle(straight, 960, 540, 1360, 740);
    // Only the angle changes; mesh and position carry over from the first frame.
    sprite.setAngle(kHalfPi);
    const Image turned = drawFrame([&] { sprite.render(); });
    ASSERT_FALSE(turned.empty());
    expectWhiteRectangle(turned, 960, 140, 1160, 540);
}

TEST_F(SpriteRendererVulkan, TextureRectanglesAreTopDownInTheImage) {
    // Stretched over 400 units, each texel of the mark covers 100, so the probe at (130, 130)
    // falls well inside the blue one.
    Zizuz::PRendering::PTexture2D* mark = markTexture();
    // Point sampling: each texel shows as a block of its own colour.
    setSpriteSampler(3);
    const Image image = drawFrame([&] {
        // The whole image, the left half only, and the image mirrored by a
        // rectangle drawn right to left.
        (void)drawTextureRect(mark, 100, 100, 500, 500, 0, 0, 1, 1, 0, kWhite, nullptr, nullptr, 0);
        (void)drawTextureRect(mark, 700, 100, 1100, 500, 0, 0, 0.5f, 1, 0, kWhite, nullptr, nullptr, 0);
        (void)drawTextureRect(mark, 1700, 100, 1300, 500, 0, 0, 1, 1, 0, kWhite, nullptr, nullptr, 0);
    });
    ASSERT_FALSE(image.empty());
    EXPECT_TRUE(near(pixelAt(image, 130, 130), 0, 0, 255)) << "the blue texel at the top left";
    EXPECT_TRUE(near(pixelAt(image, 200, 400), 255, 0, 0));
    EXPECT_TRUE(near(pixelAt(image, 400, 400), 0, 255, 0));
    // At x = 1000 the halved rectangle reads u = 0.375, a red texel. Were the whole image drawn
    // there, u would be 0.75 and the pixel green.
    EXPECT_TRUE(near(pixelAt(image, 1000, 400), 255, 0, 0)) << "the left half fills the rectangle";
    EXPECT_TRUE(near(pixelAt(image, 800, 400), 255, 0, 0));
    // The rectangle starts at x = 1700 and runs left, so 1670 is 30 units from its u = 0 edge.
    EXPECT_TRUE(near(pixelAt(image, 1670, 130), 0, 0, 255)) << "mirrored, the blue texel is at the top right";
    EXPECT_TRUE(near(pixelAt(image, 1400, 400), 0, 255, 0));
}

TEST_F(SpriteRendererVulkan, FlagsChooseTheTechniqueAndTones) {
    Zizuz::PRendering::PTexture2D* mark = markTexture();
    struct Case {
        std::uint32_t flags;
        std::int32_t technique;
    };
    // 0xF0 and the single bit 0x40 choose the same technique; 0x100 and 0x200 each have their own,
    // and no flags give technique 1.
    const Case cases[] = {{0x200, 14}, {0x100, 12}, {0xF0, 2}, {0x40, 2}, {0, 1}};
    setSpriteSampler(3);
    for (const Case& c : cases) {
        const Image image = drawFrame(
            [&] { EXPECT_EQ(drawTextureRect(mark, 0, 0, 1920, 1080, 0, 0, 1, 1, 0, kWhite, nullptr, nullptr, c.flags), 0); });
        // Read after the frame has ended, since the technique of the last draw stays selected.
        EXPECT_EQ(FPrimitiveRenderer::getTechnique(), c.technique) << "flags " << c.flags;
        ASSERT_FALSE(image.empty());
        // Only this case has its tones checked. Full red has a luma of 0.299, so 255 * (1 - 0.299)
        // is about 179; full green has 0.587, which leaves 105. Both probes are low enough to miss
        // the blue texel.
        if (c.flags == 0x40) {
            // The negative tone: one minus the luma.
            EXPECT_TRUE(near(pixelAt(image, 400, 800), 179, 179, 179, 3));
            EXPECT_TRUE(near(pixelAt(image, 1500, 800), 105, 105, 105, 3));
        }
    }
}

// A skipped draw still answers 0, so the return value cannot tell it from a real one and the
// pixels have to.
TEST_F(SpriteRendererVulkan, ZeroAlphaDrawsNothingUnlessAsked) {
    const float clear[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    const float half[4] = {0.0f, 0.0f, 0.0f, 0.5f};
    // fillRect takes a position and a size, not two corners: the second call covers the right half
    // of the screen, the third the lower half of that.
    const Image image = drawFrame([&] {
        EXPECT_EQ(fillRect(nullptr, 0, 0, 960, 1080, clear), 0);
        EXPECT_EQ(fillRect(nullptr, 960, 0, 960, 1080, kWhite), 0);
        EXPECT_EQ(fillRect(nullptr, 960, 540, 960, 540, half), 0);
    });
    ASSERT_FALSE(image.empty());
    EXPECT_TRUE(near(pixelAt(image, 400, 400), 40, 40, 40)) << "alpha 0 leaves the background";
    EXPECT_TRUE(near(pixelAt(image, 1400, 300), 255, 255, 255));
    // Half of 255 is 127.5; the wider tolerance takes up the rounding.
    EXPECT_TRUE(near(pixelAt(image, 1400, 800), 128, 128, 128, 3)) << "half black over white";
}

// Whatever ends a draw (a refusal before any work, a skip at alpha 0, a
// real draw), the values set for it are back at their defaults, the
// persistent ones kept, and the extra texture slots hold the default
// texture again.
TEST_F(SpriteRendererVulkan, EveryDrawEndsWithItsPendingValuesReset) {
    Zizuz::PRendering::PTexture2D* mark = markTexture();
    // Never given a quad, so its render() has no mesh to draw.
    CustomSprite meshless(kSpriteVertexFormat);
    CustomSprite quad(kSpriteVertexFormat);
    ASSERT_EQ(quad.setQuad(100.0f, 100.0f, 200.0f, 200.0f, 0.0f, 0.0f, 1.0f, 1.0f, mark), 0);
    const float clear[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    struct Case {
        const char* what;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"no instance", [&] { (void)drawSpriteMesh(nullptr, mark, 1, 1, 0, 0, kWhite, nullptr, nullptr, 0); }},
        {"a sprite without a mesh", [&] { meshless.render(); }},
        {"alpha 0", [&] { (void)fillRect(mark, 0, 0, 10, 10, clear); }},
        {"a multi-texture quad",
         [&] {
             (void)drawTextureRect(mark, 0, 0, 10, 10, 0, 0, 1, 1, 0, kWhite, nullptr, nullptr,
                                   kSpriteFlagMultiTexture);
         }},
        {"a sprite", [&] { quad.render(); }},
    };
    // Default-constructed, so it holds the values every draw must leave behind.
    const SpritePendingParameters fresh;
    // Reads the texture straight out of the shared parameter buffer, as the next draw would find
    // it. A missing parameter answers null, which then fails the comparison with the default
    // texture.
    const auto slotTexture = [](const char* name) {
        Zizuz::PRendering::PShaderParameterCaptureBufferTexture2D record;
        Zizuz::PRendering::PParameterBuffer* buffer = FPrimitiveRenderer::getParameterBuffer();
        const Zizuz::PRendering::PShaderParameterDefinition* definition = findShaderParameter(buffer, name);
        if (definition == nullptr) {
            return static_cast<Zizuz::PRendering::PTexture2D*>(nullptr);
        }
        // Copied out because the buffer is raw bytes and the record need not be aligned in it.
        std::memcpy(&record, buffer->bytes() + definition->m_bufferLoc.m_offset, sizeof record);
        return record.m_texture;
    };
    (void)drawFrame([&] {
        // All cases run in one frame, and the values are set anew before each, so no case can pass
        // on the reset done by the one before it.
        for (const Case& c : cases) {
            // A reference to the renderer's own record: what the draw resets is seen through p
            // afterwards. Each value checked below is set to something other than its default,
            // such as 0 for uvRotation[0], which defaults to 1; otherwise a missing reset would
            // not show.
            SpritePendingParameters& p = getSpritePendingParameters();
            p.shaderParam[0] = 3.0f;
            p.screenOffset[1] = 4.0f;
            p.nearFadeClip[2] = 5.0f;
            p.uvRotation[0] = 0.0f;
            p.distortion[0] = 6.0f;
            p.centre[3] = 7.0f;
            p.second.texture = mark;
            p.second.uvShift[0] = 2.0f;
            p.third.texture = mark;
            p.third.samplerIndex = 2;
            p.dudvParam[1] = 8.0f;
            p.softDepthParam[0] = 0.02f;
            p.blurParam[2] = 9.0f;
            setSpriteDepth(0.5f);
            setSpriteAlphaThreshold(0.25f);
            c.draw();
            EXPECT_EQ(std::memcmp(p.shaderParam, fresh.shaderParam, sizeof p.shaderParam), 0) << c.what;
            EXPECT_EQ(p.screenOffset[1], 0.0f) << c.what;
            EXPECT_EQ(p.nearFadeClip[2], 1.0f) << c.what;
            EXPECT_EQ(p.uvRotation[0], 1.0f) << c.what;
            EXPECT_EQ(p.distortion[0], 0.0f) << c.what;
            EXPECT_EQ(p.centre[3], 1000.0f) << c.what;
            EXPECT_EQ(p.second.texture, nullptr) << c.what;
            EXPECT_EQ(p.second.uvShift[0], 1.0f) << c.what;
            EXPECT_EQ(p.third.texture, nullptr) << c.what;
            EXPECT_EQ(p.third.samplerIndex, 0) << c.what;
            EXPECT_EQ(p.dudvParam[1], 1.0f) << c.what;
            EXPECT_EQ(getSpriteDepth(), 0.0f) << c.what;
            // These two must survive the draw with the values set above, unlike the fields before
            // them.
            EXPECT_EQ(p.softDepthParam[0], 0.02f) << c.what << ": persistent";
            EXPECT_EQ(p.blurParam[2], 9.0f) << c.what << ": persistent";
            EXPECT_EQ(slotTexture("Texture1Sampler"), getSpriteDefaultTexture()) << c.what;
            EXPECT_EQ(slotTexture("Texture2Sampler"), getSpriteDefaultTexture()) << c.what;
        }
    });
    // No draw resets the persistent values, so the test puts them back itself.
    getSpritePendingParameters().softDepthParam[0] = fresh.softDepthParam[0];
    getSpritePendingParameters().blurParam[2] = 0.0f;
}

TEST_F(SpriteRendererVulkan, AFrameOfQuadsMatchesItsGoldenImage) {
    Zizuz::PRendering::PTexture2D* mark = markTexture();
    CustomSprite sprite(kSpriteVertexFormat);
    // Centred on its origin, so the sprite turns about its middle at (1500, 800).
    ASSERT_EQ(sprite.setQuad(-100, -50, 100, 50, 0, 0, 1, 1, mark), 0);
    sprite.setPosition(1500, 800, 0);
    sprite.setAngle(0.5f);
    sprite.setColor(1.0f, 1.0f, 1.0f, 0.75f);
    const float red[4] = {0.9f, 0.2f, 0.2f, 1.0f};
    const float blue[4] = {0.2f, 0.3f, 0.9f, 0.5f};
    // The blue rectangle overlaps the red one from (380, 230) to (680, 380), so the image depends
    // on the order of the draws as well as on blending.
    const Image image = drawFrame([&] {
        (void)fillRect(nullptr, 80, 80, 600, 300, red);
        (void)fillRect(nullptr, 380, 230, 600, 300, blue);
        (void)drawTexture(mark, 1400, 300, -250, -150, 250, 150, 0, 0, 1, 1, 0.3f, kWhite, nullptr, 0);
        drawTextureRectFade(mark, 100, 700, 900, 1000, 0, 0, 1, 1, 0, kWhite, nullptr, nullptr, 0);
        sprite.render();
    });
    ASSERT_FALSE(image.empty());
    // Inside the red rectangle and clear of the blue: 0.9 * 255 is about 230 and 0.2 * 255 is 51.
    // This check also holds when the golden image is being rewritten and nothing is compared.
    EXPECT_TRUE(near(pixelAt(image, 200, 150), 230, 51, 51, 3));
    expectMatchesGolden("sprite_renderer_quads", image);
}

// Plain arithmetic, so it needs neither the fixture nor a device.
TEST(SpriteRenderer, WorldToScreenMapsTheViewProjectionToTheVirtualScreen) {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    struct Case {
        float point[3];
        float x, y;
    };
    // With the identity matrix the point is already in clip space with w = 1. x from -1 to 1 maps
    // to 0 to 1920, and y is turned over: 1 is the top, 0, and -1 the bottom, 1080.
    const Case cases[] = {{{0, 0, 0}, 960, 540}, {{1, 1, 0.5f}, 1920, 0}, {{-1, -1, 0}, 0, 1080}};
    for (const Case& c : cases) {
        float out[3] = {};
        // The return value is w, not a status code.
        EXPECT_EQ(worldToScreen(out, c.point, identity, false), 1.0f);
        EXPECT_FLOAT_EQ(out[0], c.x);
        EXPECT_FLOAT_EQ(out[1], c.y);
    }
    // A point behind the camera answers a negative w, made absolute on request.
    const float flip[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2};
    float out[3] = {};
    const float origin[3] = {0, 0, 0};
    // At the origin only the matrix's last element contributes, so w is -2.
    EXPECT_EQ(worldToScreen(out, origin, flip, false), -2.0f);
    EXPECT_EQ(worldToScreen(out, origin, flip, true), 2.0f);
}

}  // namespace

namespace {

TEST_F(SpriteRendererVulkan, ReleasedMeshesOutliveTheFramesThatMayDrawThem) {
    // The forced purge empties the queue first, since the counts below are absolute.
    setDeferSpriteRelease(true);
    purgeDeferredReleases(true);
    CustomSprite sprite(kSpriteVertexFormat);
    ASSERT_EQ(sprite.setQuad(0, 0, 100, 100, 0, 0, 1, 1, m_white), 0);
    EXPECT_EQ(sprite.setQuad(0, 0, 100, 100, 0, 0, 1, 1, m_white), 22) << "a sprite keeps its one mesh";
    // Released at frame 65534: the 16-bit counter wraps on the way.
    setSpriteFrameCounter(65534);
    // With deferral on, the sprite lets go of its mesh at once, but the mesh itself waits in the
    // queue stamped with the current frame.
    sprite.releaseSprite();
    EXPECT_FALSE(sprite.hasMesh());
    EXPECT_EQ(getDeferredReleaseCount(), 1u);
    // Ages count modulo 65536: from 65534 to frame 2 is 4 frames, to frame 3 is 5 and to frame 4
    // is 6. The record is kept through age 5 and goes at age 6. A signed difference in a wider
    // type would give -65532 for frame 2.
    const struct {
        std::uint16_t frame;
        std::uint32_t kept;
    } frames[] = {{2, 1}, {3, 1}, {4, 0}};
    for (const auto& frame : frames) {
        setSpriteFrameCounter(frame.frame);
        purgeDeferredReleases(false);
        EXPECT_EQ(getDeferredReleaseCount(), frame.kept) << "frame " << frame.frame;
    }
    // A forced purge takes every record; a released sprite draws again.
    ASSERT_EQ(sprite.setQuad(0, 0, 400, 200, 0, 0, 1, 1, m_white), 0);
    // The counter still stands at 4, so this record has age 0 and only the forced purge can take
    // it.
    sprite.releaseSprite();
    purgeDeferredReleases(true);
    EXPECT_EQ(getDeferredReleaseCount(), 0u);
    // Answers 0 rather than 22, because releasing the sprite freed its place for a new mesh.
    ASSERT_EQ(sprite.setQuad(0, 0, 400, 200, 0, 0, 1, 1, m_white), 0);
    sprite.setPosition(960, 540, 0);
    const Image image = drawFrame([&] { sprite.render(); });
    ASSERT_FALSE(image.empty());
    expectWhiteRectangle(image, 960, 540, 1360, 740);
}

}  // namespace
