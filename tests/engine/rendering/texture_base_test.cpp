/*
 * Checks how a texture's level sizes and total byte size are computed, and what state a new
 * texture starts in.
 */
#include "engine/rendering/texture_base.h"

#include <gtest/gtest.h>

#include "engine/rendering/texture_format.h"

namespace {

using namespace Zizuz::PRendering;

// A dimension is halved per level and never drops below 1: 128 at level 8 gives 1. Block formats
// round up to whole 4 by 4 blocks, so 6 by 6 is stored as 8 by 8, two rows of 16 bytes. The slice
// size covers one depth slice only.
TEST(TextureLevels, LevelsHalveAndBlockFormatsRoundUpToFour) {
    PTextureFormatBase rgba8("RGBA8", 11, 32, 0x1FF8, 28, 28, 28, 28);
    PTextureFormatBase dxt1("DXT1", 18, 4, 0x1E39, 71, 0, 71, 0);
    struct Case {
        PTextureFormatBase* format;
        std::uint32_t width, height, depth, level;
        PTextureLevel expected;
    };
    const Case cases[] = {
        {&rgba8, 256, 128, 1, 0, {256, 128, 1, 1024, 131072}},
        {&rgba8, 256, 128, 1, 8, {1, 1, 1, 4, 4}},
        {&dxt1, 256, 64, 1, 7, {2, 1, 1, 8, 8}},
        {&dxt1, 6, 6, 1, 0, {6, 6, 1, 16, 32}},
        {&rgba8, 4, 4, 64, 3, {1, 1, 8, 4, 4}},
    };
    for (const Case& c : cases) {
        PTextureLevel level = getTextureLevel(c.format, c.width, c.height, c.depth, c.level);
        EXPECT_EQ(level.m_width, c.expected.m_width);
        EXPECT_EQ(level.m_height, c.expected.m_height);
        EXPECT_EQ(level.m_depth, c.expected.m_depth);
        EXPECT_EQ(level.m_rowPitch, c.expected.m_rowPitch) << c.width << "x" << c.height << " level " << c.level;
        EXPECT_EQ(level.m_sliceSize, c.expected.m_sliceSize);
    }
    // The last argument counts the levels after the base one: 131072 + 32768 + 8192 = 172032.
    EXPECT_EQ(getTextureImageSize(&rgba8, 256, 128, 1, 2), 172032u);
    EXPECT_EQ(getTextureImageSize(&dxt1, 6, 6, 1, 2), 48u);
    // Depth halves as well, and the total includes every slice: 256 + 32 bytes.
    EXPECT_EQ(getTextureImageSize(&rgba8, 4, 4, 4, 1), 4u * 4 * 4 * 4 + 2u * 2 * 2 * 4);
    EXPECT_EQ(getTextureImageSize(getUnknownTextureFormat(), 64, 64, 1, 3), 0u);
    // Each level is 4 bytes, and 32 * 4 = 128.
    EXPECT_EQ(getTextureImageSize(&rgba8, 1, 1, 1, 0xFFFFFFFFu), 128u) << "levels end after 32";
}

TEST(TextureLevels, ANewTextureHasTheUnknownFormatAndAutomaticMipmaps) {
    PTexture2DBase texture;
    // The default format is a real object rather than null, so its methods can be called before a
    // format is chosen.
    EXPECT_EQ(texture.m_format, getUnknownTextureFormat());
    EXPECT_STREQ(texture.m_format->getName(), "UNKNOWN");
    EXPECT_FALSE(texture.isBlockCompressed());
    EXPECT_EQ(texture.m_memoryType, 3);
    EXPECT_EQ(texture.m_textureFlags, PTextureCommonBase::kFlagAutomaticMipmaps);
    EXPECT_EQ(texture.m_width, 0u);
}

}  // namespace
