// The blob shadow as the player sees it on the Vulkan device (Mesa's
// software driver): characters stand in a row on a white floor seen from
// above, each with its shadow sprite over a round grey texture; which of
// them get a shadow follows their flags and the real-shadows option, the
// shadow takes the light colour and the owner's alpha, and a tilted ground
// turns it; the blob's strength is the material's alpha (0.1) under a fully
// shown owner and fades with it. The frames are written into the build
// folder as PNGs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/rendering/camera.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tests/support/png_writer.h"

namespace {

using DrawTest::Image;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// From above: x from -4 to 4 across, z from -2.25 to 2.25 down the frame.
constexpr float kCharShadowHalfWidth = 4.0f;
constexpr float kCharShadowHalfHeight = 2.25f;
// The shadow texture's grey, and the material alpha the blob is drawn with.
constexpr float kGrey = 100.0f;
constexpr float kBlob = 0.1f;

class ShadowWorld : public CharWorld {
public:
    Zizuz::PRendering::PTexture2D* getShadowTexture() override { return m_texture; }
    bool areRealShadowsOff() const override { return m_realShadowsOff; }
    Vector4 getLightColour() const override { return m_light; }

    Zizuz::PRendering::PTexture2D* m_texture = nullptr;
    bool m_realShadowsOff = false;
    Vector4 m_light = Vector4(1.0f, 1.0f, 1.0f, 1.0f);
};

class CharShadowPixels : public DrawTest::SpriteVulkanFixture {
protected:
    void SetUp() override {
        SpriteVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // 8 x 8: grey and opaque within 3.5 texels of the centre, clear outside.
        std::vector<std::uint32_t> texels(64);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const float dx = static_cast<float>(x) - 3.5f;
                const float dy = static_cast<float>(y) - 3.5f;
                texels[y * 8 + x] = dx * dx + dy * dy < 3.5f * 3.5f ? 0xFF646464u : 0x00646464u;
            }
        }
        m_world.m_texture = makeTexture(8, 8, texels);
        m_previousWorld = setCharWorld(&m_world);
        const Matrix4 eye = Matrix4::translation(Vector3(0.0f, 10.0f, 0.0f)) * Matrix4::rotationX(-1.5707964f);
        m_camera.m_projectionMatrix = Matrix4::orthographic(-kCharShadowHalfWidth, kCharShadowHalfWidth,
                                                            -kCharShadowHalfHeight, kCharShadowHalfHeight, 0.5f, 100.0f);
        m_camera.m_viewMatrix = Zizuz::PMatrix4x3(Zizuz::Math::inverse(eye));
        m_renderer.setCamera(&m_camera, 0);
    }
    void TearDown() override {
        m_characters.clear();
        setCharWorld(m_previousWorld);
        SpriteVulkanFixture::TearDown();
    }

    CharWork& addCharacter(float x) {
        auto character = std::make_unique<CharWork>(static_cast<std::uint16_t>(10 + m_characters.size()));
        character->setPosition(Vector3(x, 0.0f, 0.0f));
        character->m_shadowSprite.create(character.get(), m_world.getShadowTexture());
        m_characters.push_back(std::move(character));
        return *m_characters.back();
    }
    // The white floor, then every character's shadow as the field asks for it.
    Image drawShadows(const char* name) {
        const Image image = drawFrame([&] {
            const Matrix4 floor = Matrix4::rotationX(-1.5707964f) * Matrix4::scale(Vector3(20.0f, 20.0f, 20.0f));
            float matrix[16];
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r) {
                    matrix[c * 4 + r] = floor.getCol(c)[r];
                }
            }
            const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            (void)drawQuad3D(m_white, 0.0f, 0.0f, 1.0f, 1.0f, white, nullptr, matrix,
                             GenericTechnique::kPositionTextureColor3D);
            for (const auto& character : m_characters) {
                character->drawShadow();
            }
        });
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/" + name + ".png";
        EXPECT_TRUE(ZizuzTest::writeRgbPng(path, image.data(), DrawTest::kFrameWidth, DrawTest::kFrameHeight)) << path;
        return image;
    }
    // The pixel over a point of the ground.
    const std::uint8_t* groundPixel(const Image& image, float x, float z) const {
        return pixelAt(image, (x + kCharShadowHalfWidth) / (2.0f * kCharShadowHalfWidth) * 1920.0f,
                       (z + kCharShadowHalfHeight) / (2.0f * kCharShadowHalfHeight) * 1080.0f);
    }
    // The floor under a shadow of that alpha and light.
    static std::uint8_t shaded(float alpha, float light) {
        return static_cast<std::uint8_t>(std::lround(255.0f * (1.0f - alpha) + kGrey * light * alpha));
    }

    ShadowWorld m_world;
    CharWorld* m_previousWorld = nullptr;
    Zizuz::PCamera m_camera;
    std::vector<std::unique_ptr<CharWork>> m_characters;
};

// With real shadows on, only a character left to the blob gets one: flag
// 0x800 has none, flag 0x1000 casts its own, and the first byte option and
// a hidden shadow draw nothing. The blob is round: its quad's corners stay
// floor-white.
TEST_F(CharShadowPixels, OnlyCharactersLeftToTheBlobGetOne) {
    CharWork& plain = addCharacter(-3.0f);
    addCharacter(-1.5f).setFlags(CharWork::kFlagShadowOff, false);
    addCharacter(0.0f).setFlags(CharWork::kFlagShadowOn, false);
    addCharacter(1.5f).setOption1(1);
    addCharacter(3.0f).m_shadowHidden = 1;
    ASSERT_TRUE(plain.m_shadowSprite.hasSprite());
    const Image image = drawShadows("blob_shadows");
    ASSERT_EQ(image.size(), std::size_t{DrawTest::kFrameWidth} * DrawTest::kFrameHeight * 3);
    const std::uint8_t full = shaded(kBlob, 1.0f);
    EXPECT_TRUE(DrawTest::near(groundPixel(image, -3.0f, 0.0f), full, full, full)) << "under the plain character";
    EXPECT_TRUE(DrawTest::near(groundPixel(image, -3.0f + 0.3f, 0.0f), full, full, full)) << "within its blob";
    EXPECT_TRUE(DrawTest::near(groundPixel(image, -3.0f + 0.45f, 0.45f), 255, 255, 255)) << "the quad's corner";
    EXPECT_TRUE(DrawTest::near(groundPixel(image, -3.0f + 0.8f, 0.0f), 255, 255, 255)) << "beside the blob";
    const char* const others[] = {"flag 0x800", "flag 0x1000 with real shadows", "the first byte option",
                                  "a hidden shadow"};
    for (int n = 0; n < 4; ++n) {
        EXPECT_TRUE(DrawTest::near(groundPixel(image, -1.5f + 1.5f * static_cast<float>(n), 0.0f), 255, 255, 255))
            << others[n];
    }
}

// With real shadows off the 0x1000 character gets the blob too; the light
// colour tints it, and a ground tilted 60 degrees about z narrows it across x
// (cos 60 = 0.5) but not along z. A normal of no length lies flat.
TEST_F(CharShadowPixels, TheBlobTakesTheLightAndTheGround) {
    m_world.m_realShadowsOff = true;
    m_world.m_light = Vector4(1.0f, 0.0f, 0.0f, 1.0f);
    addCharacter(-3.0f);
    addCharacter(-1.5f).setFlags(CharWork::kFlagShadowOn, false);
    CharWork& tilted = addCharacter(0.0f);
    tilted.m_groundNormal = Vector3(std::sin(1.0471976f), std::cos(1.0471976f), 0.0f);
    CharWork& flat = addCharacter(3.0f);
    flat.m_groundNormal = Vector3(0.0f, 0.0f, 0.0f);
    const Image image = drawShadows("blob_shadows_tinted");
    ASSERT_EQ(image.size(), std::size_t{DrawTest::kFrameWidth} * DrawTest::kFrameHeight * 3);
    const std::uint8_t red = shaded(kBlob, 1.0f);
    const std::uint8_t dark = shaded(kBlob, 0.0f);
    for (float x : {-3.0f, -1.5f, 0.0f}) {
        EXPECT_TRUE(DrawTest::near(groundPixel(image, x, 0.0f), red, dark, dark)) << "the red light under " << x;
    }
    EXPECT_TRUE(DrawTest::near(groundPixel(image, 0.3f, 0.0f), 255, 255, 255)) << "narrowed across the tilt";
    EXPECT_TRUE(DrawTest::near(groundPixel(image, 0.0f, 0.3f), red, dark, dark)) << "as wide along it";
    EXPECT_TRUE(DrawTest::near(groundPixel(image, 3.3f, 0.0f), red, dark, dark)) << "a normal of no length lies flat";
}

// The blob fades with its character: half the colour alpha draws half the
// blob, a character faded out (or half way) takes its blob with it, and the
// fade comes back with the character. The sprite keeps the owner's share of
// its own alpha (0.35 at full).
TEST_F(CharShadowPixels, TheBlobFadesWithItsCharacter) {
    CharWork& shown = addCharacter(-3.0f);
    CharWork& halfAlpha = addCharacter(-1.5f);
    halfAlpha.setColor(Vector4(1.0f, 1.0f, 1.0f, 0.5f), 0.0f, 0);
    CharWork& fadedOut = addCharacter(0.0f);
    ASSERT_EQ(fadedOut.setFade(1, 0.0f, 0, 0), 1);
    CharWork& fading = addCharacter(1.5f);
    // Fades run on the objects' frame clock (1/30 s here): one frame of two.
    ASSERT_EQ(fading.setFade(1, 2.0f / 30.0f, 0, 0), 1);
    (void)fading.updateColors(0.0f);
    ASSERT_NEAR(fading.getFadeAlpha().current, 0.5f, 1e-4f) << "half way out";
    const Image image = drawShadows("blob_shadows_fading");
    ASSERT_EQ(image.size(), std::size_t{DrawTest::kFrameWidth} * DrawTest::kFrameHeight * 3);
    const std::uint8_t full = shaded(kBlob, 1.0f);
    const std::uint8_t half = shaded(kBlob * 0.5f, 1.0f);
    EXPECT_TRUE(DrawTest::near(groundPixel(image, -3.0f, 0.0f), full, full, full)) << "a shown character";
    EXPECT_TRUE(DrawTest::near(groundPixel(image, -1.5f, 0.0f), half, half, half)) << "half its colour alpha";
    EXPECT_TRUE(DrawTest::near(groundPixel(image, 0.0f, 0.0f), 255, 255, 255)) << "faded out: no blob";
    EXPECT_TRUE(DrawTest::near(groundPixel(image, 1.5f, 0.0f), half, half, half)) << "half way out";
    ASSERT_NE(halfAlpha.m_shadowSprite.getSprite(), nullptr);
    EXPECT_FLOAT_EQ(halfAlpha.m_shadowSprite.getSprite()->m_colour[3], 0.175f) << "the sprite keeps the share";
    EXPECT_FLOAT_EQ(shown.m_shadowSprite.getSprite()->m_colour[3], 0.35f);

    ASSERT_EQ(fadedOut.setFade(0, 0.0f, 0, 0), 2);
    const Image back = drawShadows("blob_shadows_back");
    EXPECT_TRUE(DrawTest::near(groundPixel(back, 0.0f, 0.0f), full, full, full)) << "faded in again";
}

}  // namespace
