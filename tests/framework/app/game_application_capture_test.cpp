// Save thumbnails taken from a texture on the null device.
#include <gtest/gtest.h>

#include <vector>

#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "framework/app/game_application.h"
#include "framework/app/save_thumbnail.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/framework/app/idle_game.h"

namespace {

using Zizuz::PRendering::PTexture2D;
using Zizuz::PRendering::PTextureCommonBase;

using CaptureGame = FrameworkTest::IdleGame;

// Builds textures whose colours tell their row, so a flipped picture or swapped channels show up
// in the bytes. The renderer is declared after the game it is given, and so is destroyed before
// it.
class Thumbnail : public ::testing::Test {
protected:
    // A texture whose row y has red y, green 200 and blue 255 - y.
    void makeTexture(PTexture2D& texture, std::uint32_t width, std::uint32_t height) {
        ASSERT_EQ(texture.setDimensions(width, height, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0),
                  Zizuz::ZE_RESULT_NO_ERROR);
        // Cleared before create(), because the image below holds a single level.
        texture.m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
        // Widening the first factor makes the whole product a size_t, not a 32-bit one.
        std::vector<std::uint8_t> image(std::size_t{width} * height * 4);
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                std::uint8_t* pixel = &image[(std::size_t{y} * width + x) * 4];
                pixel[0] = static_cast<std::uint8_t>(y);
                pixel[1] = 200;
                pixel[2] = static_cast<std::uint8_t>(255 - y);
                pixel[3] = 255;
            }
        }
        ASSERT_EQ(texture.create(image.data(), true, false, false), Zizuz::ZE_RESULT_NO_ERROR);
    }
    ZizuzTest::RecordingSink m_sink;
    CaptureGame m_game;
    FrameworkTest::StartedRenderer m_renderer{m_game};
};

TEST_F(Thumbnail, ReadsTheTextureIntoABottomUpBitmap) {
    PTexture2D texture;
    makeTexture(texture, 160, 90);
    std::uint8_t* bytes = nullptr;
    std::uint32_t size = 0;
    ASSERT_EQ(m_game.captureThumbnail(&texture, &bytes, &size, nullptr), 0);
    ASSERT_EQ(size, kThumbnailFileSize);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0], 'B');
    // Stored row r is the picture's row 89 - r (the bitmap's first row is the
    // bottom one); interior rows average to their own value.
    for (std::uint32_t r : {1u, 45u, 88u}) {
        // A stored row takes 160 * 3 = 480 bytes, already a multiple of 4, so no padding follows
        // it; 80 * 3 picks the middle column.
        const std::uint8_t* pixel = bytes + kThumbnailHeaderSize + r * 480 + 80 * 3;
        // Stored row 1 is picture row 88: red 88 and blue 255 - 88 = 167. The texture has red
        // first and the bitmap blue first, hence index 2.
        EXPECT_EQ(pixel[2], 89 - r) << "red of stored row " << r;
        EXPECT_EQ(pixel[1], 200);
        EXPECT_EQ(pixel[0], 255 - (89 - r)) << "blue first";
    }
    // The caller owns the returned bytes and gives them back through the engine's own operator
    // delete.
    Zizuz::PMemoryBase::operator delete(bytes);
}

TEST_F(Thumbnail, ThePlaceholderTextureGives7) {
    PTexture2D texture;
    makeTexture(texture, 4, 4);
    // Set after the texture was created, so the capture meets a real texture that is marked as a
    // placeholder.
    texture.m_textureFlags |= PTextureCommonBase::kFlagPlaceholder;
    std::uint8_t* bytes = nullptr;
    std::uint32_t size = 0;
    EXPECT_EQ(m_game.captureThumbnail(&texture, &bytes, &size, nullptr), 7);
    // A refused capture hands out no buffer, so there is nothing to free.
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(size, 0u);
}

}  // namespace
