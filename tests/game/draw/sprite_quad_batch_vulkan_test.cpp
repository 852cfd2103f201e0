// The sprite renderer's quad batches on the Vulkan device: gathered sprites
// draw the pixels they draw alone, in one draw per run of one texture, and
// keep their place among the other draws and the renderer's state changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

const float kUntinted[4] = {1.0f, 1.0f, 1.0f, 1.0f};

class SpriteQuadBatchVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    std::unique_ptr<CustomSprite> sprite(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                                         float v1, Zizuz::PRendering::PTexture2D* texture) {
        auto made = std::make_unique<CustomSprite>(kSpriteVertexFormat);
        EXPECT_EQ(made->setQuad(x0, y0, x1, y1, u0, v0, u1, v1, texture), 0);
        EXPECT_TRUE(made->m_plainQuad);
        return made;
    }
    Zizuz::PRendering::PTexture2D* solid(std::uint32_t argb) { return makeTexture(1, 1, {argb}); }

    // Draws and counts the gathered draws and quads of the frame.
    Image countedFrame(const std::function<void()>& draw, std::uint32_t& batches, std::uint32_t& quads) {
        const std::uint32_t batchesBefore = getSpriteQuadBatchCount();
        const std::uint32_t quadsBefore = getSpriteQuadInstanceCount();
        Image image = drawFrame(draw);
        batches = getSpriteQuadBatchCount() - batchesBefore;
        quads = getSpriteQuadInstanceCount() - quadsBefore;
        return image;
    }
};

TEST_F(SpriteQuadBatchVulkan, GatheredSpritesDrawThePixelsTheyDrawAlone) {
    // Left half red, right half green, a blue texel at the top left: a flip
    // or a shifted texture rectangle shows.
    std::vector<std::uint32_t> texels(16);
    for (std::uint32_t n = 0; n < 16; ++n) {
        texels[n] = n % 4 < 2 ? 0xFFFF0000u : 0xFF00FF00u;
    }
    texels[0] = 0xFF0000FFu;
    Zizuz::PRendering::PTexture2D* mark = makeTexture(4, 4, texels);
    setSpriteSampler(3);
    // Rectangles about and away from their origin, mirrored, part of the
    // image; turned, scaled, moved, tinted, UV-shifted.
    std::vector<std::unique_ptr<CustomSprite>> sprites;
    sprites.push_back(sprite(0, 0, 300, 200, 0, 0, 1, 1, mark));
    sprites.push_back(sprite(-150, -100, 150, 100, 0, 0, 0.5f, 1, mark));
    sprites.push_back(sprite(200, 0, 0, 160, 0, 0, 1, 1, mark));
    sprites.push_back(sprite(0, 0, 240, 240, 0.25f, 0.25f, 0.75f, 1, mark));
    sprites.push_back(sprite(-60, -60, 60, 60, 0, 0, 1, 1, mark));
    for (std::size_t n = 0; n < sprites.size(); ++n) {
        CustomSprite& s = *sprites[n];
        const float f = static_cast<float>(n);
        s.setPosition(200.0f + 340.0f * f, 300.0f + 90.0f * f, 0.0f);
        s.setAngle(0.3f * f);
        s.setScale(1.0f + 0.2f * f, 1.0f - 0.1f * f);
        s.setColor(1.0f, 0.5f + 0.1f * f, 1.0f, n == 2 ? 0.5f : 1.0f);
    }
    sprites[4]->setUV(0.5f, 0.5f, 0.5f, 0.0f);
    std::uint32_t batches = 0;
    std::uint32_t quads = 0;
    const Image gathered = countedFrame(
        [&] {
            for (auto& s : sprites) {
                s->render();
            }
        },
        batches, quads);
    ASSERT_FALSE(gathered.empty());
    writeFrame("sprite_quads_gathered", gathered);
    EXPECT_EQ(batches, 1u);
    EXPECT_EQ(quads, sprites.size());
    for (auto& s : sprites) {
        s->m_plainQuad = false;
    }
    const Image alone = countedFrame(
        [&] {
            for (auto& s : sprites) {
                s->render();
            }
        },
        batches, quads);
    ASSERT_EQ(alone.size(), gathered.size());
    writeFrame("sprite_quads_alone", alone);
    EXPECT_EQ(batches, 0u);
    // Pixels on an edge may round the other way; nothing else differs.
    std::uint32_t differing = 0;
    std::uint32_t lit = 0;
    for (std::size_t n = 0; n < alone.size(); n += 3) {
        bool differs = false;
        for (std::size_t c = 0; c < 3; ++c) {
            differs = differs || std::abs(static_cast<int>(alone[n + c]) - static_cast<int>(gathered[n + c])) > 2;
        }
        differing += differs ? 1 : 0;
        lit += alone[n] != 40 || alone[n + 1] != 40 || alone[n + 2] != 40 ? 1 : 0;
    }
    EXPECT_GT(lit, alone.size() / 3 / 10) << "the sprites cover a tenth of the frame";
    EXPECT_LE(differing, alone.size() / 3 / 200) << differing << " pixels differ";
}

TEST_F(SpriteQuadBatchVulkan, GatheredSpritesKeepTheirPlaceAmongOtherDrawsAndStateChanges) {
    Zizuz::PRendering::PTexture2D* red = solid(0xFFFF0000u);
    Zizuz::PRendering::PTexture2D* green = solid(0xFF00FF00u);
    // White under a red multi-texture rectangle (which draws alone), green
    // over both; then white
    // and red again with additive blending set between them; a sprite with
    // a specular over the background, in a batch of that specular; one of no
    // alpha draws nothing.
    auto under = sprite(0, 0, 400, 200, 0, 0, 1, 1, m_white);
    auto over = sprite(0, 0, 200, 100, 0, 0, 1, 1, green);
    auto beforeBlend = sprite(0, 0, 400, 200, 0, 0, 1, 1, m_white);
    auto afterBlend = sprite(0, 0, 400, 200, 0, 0, 1, 1, red);
    auto lit = sprite(0, 0, 200, 200, 0, 0, 1, 1, red);
    auto hidden = sprite(0, 0, 200, 200, 0, 0, 1, 1, m_white);
    under->setPosition(100, 100, 0);
    over->setPosition(400, 150, 0);
    beforeBlend->setPosition(100, 600, 0);
    afterBlend->setPosition(300, 700, 0);
    lit->setPosition(1400, 100, 0);
    lit->setSpecular(0.0f, 0.0f, 1.0f, 0.0f);
    hidden->setPosition(1400, 600, 0);
    hidden->setColor(1.0f, 1.0f, 1.0f, 0.0f);
    std::uint32_t batches = 0;
    std::uint32_t quads = 0;
    const Image image = countedFrame(
        [&] {
            under->render();
            (void)drawTextureRect(red, 300, 100, 700, 300, 0, 0, 1, 1, 0, kUntinted, nullptr, nullptr,
                                  kSpriteFlagMultiTexture);
            over->render();
            beforeBlend->render();
            setSpriteBlendMode(6, 1);
            afterBlend->render();
            setSpriteBlendMode(6, 7);
            lit->render();
            hidden->render();
        },
        batches, quads);
    ASSERT_FALSE(image.empty());
    writeFrame("sprite_quads_in_order", image);
    // White; green after the rectangle; white in another texture's turn;
    // red after the blend change; the lit red of another specular.
    EXPECT_EQ(batches, 5u);
    EXPECT_EQ(quads, 5u);
    EXPECT_TRUE(near(pixelAt(image, 200, 200), 255, 255, 255)) << "white alone";
    EXPECT_TRUE(near(pixelAt(image, 450, 280), 255, 0, 0)) << "the rectangle over the white";
    EXPECT_TRUE(near(pixelAt(image, 500, 200), 0, 255, 0)) << "green over both";
    EXPECT_TRUE(near(pixelAt(image, 550, 200), 0, 255, 0)) << "green over the rectangle alone";
    EXPECT_TRUE(near(pixelAt(image, 650, 200), 255, 0, 0)) << "the rectangle alone";
    EXPECT_TRUE(near(pixelAt(image, 200, 650), 255, 255, 255)) << "white before the blend change";
    EXPECT_TRUE(near(pixelAt(image, 400, 750), 255, 255, 255)) << "red added to white";
    EXPECT_TRUE(near(pixelAt(image, 650, 850), 255, 40, 40)) << "red added to the background";
    EXPECT_TRUE(near(pixelAt(image, 1500, 200), 255, 0, 255)) << "red with a blue specular";
    EXPECT_TRUE(near(pixelAt(image, 1500, 700), 40, 40, 40)) << "no alpha, nothing drawn";
}

}  // namespace
