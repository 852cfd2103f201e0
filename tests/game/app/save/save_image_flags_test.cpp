/*
 * Covers the flag bits and the signed 32-bit works of a save image, which lie next to each other.
 * Flags fill 4736 bytes from 0x80C3C, that is 37888 bits, and the works begin right after at
 * 0x81EBC. Because of this, a flag number one too high would land in the first work, so the bounds
 * are tested from both sides. The refresh copies live flags and menu words into the image but
 * spares the first 256 flags.
 */
#include "game/app/save/save_image_flags.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/app/save/save_image.h"
#include "game/app/save/save_image_bytes.h"
#include "tests/engine/core/recording_sink.h"

namespace {

class SaveImageFlagsTest : public testing::Test {
protected:
    void SetUp() override {
        m_image = createSaveImage();
        ASSERT_NE(m_image, nullptr);
    }
    void TearDown() override { releaseSaveImage(m_image); }

    std::uint8_t* m_image = nullptr;
};

// Flag n is bit n % 8 of byte n / 8, lowest bit first. Flag 1194 is therefore bit 2 of byte 149,
// and flags 0 and 7 share a byte as 0x01 | 0x80 = 0x81.
TEST_F(SaveImageFlagsTest, FlagsAreBitsOfTheImagesFlagBytes) {
    for (std::uint32_t flag : {0u, 7u, 8u, 1194u, 37887u}) {
        setSaveImageFlag(m_image, flag);
        EXPECT_TRUE(checkSaveImageFlag(m_image, flag)) << flag;
    }
    EXPECT_EQ(m_image[0x80C3C], 0x81) << "flags 0 and 7";
    EXPECT_EQ(m_image[0x80C3C + 1], 0x01);
    EXPECT_EQ(m_image[0x80C3C + 1194 / 8], 1u << (1194 % 8));
    EXPECT_EQ(m_image[0x81EBB], 0x80) << "flag 37,887 is the last bit before the works";
    clearSaveImageFlag(m_image, 7);
    EXPECT_FALSE(checkSaveImageFlag(m_image, 7));
    EXPECT_TRUE(checkSaveImageFlag(m_image, 0));
}

TEST_F(SaveImageFlagsTest, FlagsBeyondTheAreaTouchNothing) {
    // A copy of the whole image catches a stray write anywhere inside it, not just near the flags.
    const std::vector<std::uint8_t> before(m_image, m_image + kSaveImageSize);
    ZizuzTest::RecordingSink sink;
    for (std::uint32_t flag : {37888u, 37895u, 65535u, 0xFFFFFFFFu}) {
        setSaveImageFlag(m_image, flag);
        EXPECT_FALSE(checkSaveImageFlag(m_image, flag));
        clearSaveImageFlag(m_image, flag);
    }
    EXPECT_TRUE(sink.contains(1, "setSaveImageFlag: flag 37888 is outside"));
    EXPECT_TRUE(sink.contains(1, "clearSaveImageFlag: flag 65535 is outside"));
    EXPECT_EQ(std::vector<std::uint8_t>(m_image, m_image + kSaveImageSize), before);
}

TEST_F(SaveImageFlagsTest, WorksReadFromTheImage) {
    SaveBytes::putI32(m_image + 0x81EBC + 4 * 49, -6);
    SaveBytes::putI32(m_image + 0x81EBC + 4 * 511, 12345);
    EXPECT_EQ(getSaveImageWork(m_image, 49), -6);
    EXPECT_EQ(getSaveImageWork(m_image, 511), 12345);
    // Works run from 0 to 511; an index past them reads as 0.
    EXPECT_EQ(getSaveImageWork(m_image, 512), 0);
}

TEST_F(SaveImageFlagsTest, TheRefreshKeepsTheMapsOwnFlags) {
    // 4736 bytes cover every flag, 37888 / 8.
    std::vector<std::uint8_t> live(4736, 0xA5);
    std::uint32_t menu[3][64] = {};
    menu[0][0] = 0x20000000;
    menu[2][63] = 0x01000001;
    for (std::uint32_t n = 0; n < 32; ++n) {
        // The bytes 0 to 31 all differ from 0xA5, so overwriting a spared one would show.
        m_image[0x80C3C + n] = static_cast<std::uint8_t>(n);
    }
    refreshSaveImageFlags(m_image, live.data(), menu);
    for (std::uint32_t n = 0; n < 32; ++n) {
        ASSERT_EQ(m_image[0x80C3C + n], n) << "flags 0-255 stay";
    }
    EXPECT_EQ(m_image[0x80C3C + 32], 0xA5);
    EXPECT_EQ(m_image[0x81EBB], 0xA5);
    EXPECT_EQ(m_image[0x81EBC], 0) << "the works are not flags";
    EXPECT_EQ(SaveBytes::getU32(m_image + 0x17F04), 0x20000000u);
    // The menu words are stored row by row, so [2][63] is word 191, the last.
    EXPECT_EQ(SaveBytes::getU32(m_image + 0x17F04 + 4 * (2 * 64 + 63)), 0x01000001u);
}

}  // namespace
