/*
 * Checks the save image's header and hash, the verdicts on damaged images, and the byte helpers
 * that read and write its fields. The fixture scatters payload bytes, writes the header and seals
 * last, because the hash has to cover the final payload. Tests then change one byte or the stated
 * size and compare both the verdict and the log.
 */
#include "game/app/save/save_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/app/save/save_image_bytes.h"
#include "tests/engine/core/recording_sink.h"

namespace {

// The seeded reflected CRC-32 step written out bit by bit, apart from the
// table-driven hash the image uses.
std::uint32_t bitwiseSeededCrc(const std::uint8_t* bytes, std::uint32_t length) {
    // The register starts at the length instead of the usual all ones, and the result is not
    // inverted at the end.
    std::uint32_t crc = length;
    for (std::uint32_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            // 0xEDB88320 is the bit-reversed CRC-32 polynomial, which is why bits leave from the
            // low end.
            crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
        }
    }
    return crc;
}

class SaveImageTest : public testing::Test {
protected:
    void SetUp() override {
        m_image = createSaveImage();
        ASSERT_NE(m_image, nullptr);
        // Starts past the 16 header bytes. The odd step makes the touched offsets fall on every
        // alignment.
        for (std::uint32_t at = 0x10; at < kSaveImageSize; at += 4099) {
            m_image[at] = static_cast<std::uint8_t>(at * 7);
        }
        writeSaveImageHeader(m_image);
        sealSaveImage(m_image);
    }
    void TearDown() override { releaseSaveImage(m_image); }

    std::uint8_t* m_image = nullptr;
};

TEST_F(SaveImageTest, TheHeaderAndTheSeededHashOverEverythingAfterIt) {
    // Three little-endian words: version 8, format 3 and size 0x1A3EE0, which is 1720032. Taking
    // off the 16 header bytes gives the 1720016 hashed below.
    const std::uint8_t header[12] = {8, 0, 0, 0, 3, 0, 0, 0, 0xE0, 0x3E, 0x1A, 0};
    EXPECT_EQ(std::memcmp(m_image, header, 12), 0);
    EXPECT_EQ(SaveBytes::getU32(m_image + 0x0C), bitwiseSeededCrc(m_image + 0x10, 1720016));
    EXPECT_EQ(checkSaveImage(m_image, kSaveImageSize), SaveImageCheck::Ok);

    // Sealing is stable: a second seal of unchanged bytes gives the same image.
    std::uint8_t* again = createSaveImage();
    ASSERT_NE(again, nullptr);
    std::memcpy(again, m_image, kSaveImageSize);
    sealSaveImage(again);
    EXPECT_EQ(std::memcmp(again, m_image, kSaveImageSize), 0);
    releaseSaveImage(again);
}

TEST_F(SaveImageTest, DamagedOrForeignImagesAreRefusedWithALogLine) {
    const struct {
        // The header rows leave the hash intact, since it starts at 0x10, so their verdicts come
        // from the header fields alone. The truncated row writes a byte's own value back, so that
        // just the size differs.
        const char* name;
        std::uint32_t offset;  // the byte changed (its old value restored after)
        std::uint8_t value;
        std::uint32_t size;
        SaveImageCheck expected;
    } cases[] = {
        {"older version", 0x00, 7, kSaveImageSize, SaveImageCheck::Ok},
        {"newer version", 0x00, 9, kSaveImageSize, SaveImageCheck::NewerVersion},
        {"format tag", 0x04, 7, kSaveImageSize, SaveImageCheck::WrongFormat},
        {"size field", 0x08, 0xE1, kSaveImageSize, SaveImageCheck::WrongFormat},
        {"first payload byte", 0x10, 0x55, kSaveImageSize, SaveImageCheck::HashMismatch},
        {"unaligned field", 0x1687F, 0x55, kSaveImageSize, SaveImageCheck::HashMismatch},
        {"last byte", kSaveImageSize - 1, 0x55, kSaveImageSize, SaveImageCheck::HashMismatch},
        {"truncated", 0x10, m_image[0x10], kSaveImageSize - 1, SaveImageCheck::TooShort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint8_t old = m_image[c.offset];
        m_image[c.offset] = c.value;
        ZizuzTest::RecordingSink sink;
        EXPECT_EQ(checkSaveImage(m_image, c.size), c.expected);
        EXPECT_EQ(sink.contains(1, "save image refused"), c.expected != SaveImageCheck::Ok);
        // Puts the sealed image back, so each case has a single defect.
        m_image[c.offset] = old;
    }
    ZizuzTest::RecordingSink sink;
    // A null image with a full size is reported as too short.
    EXPECT_EQ(checkSaveImage(nullptr, kSaveImageSize), SaveImageCheck::TooShort);
    EXPECT_TRUE(sink.contains(1, "save image refused"));
}

TEST(SaveImageBytes, FieldsAreLittleEndianAtAnyOffsetAndTextsKeepTheirEnd) {
    std::uint8_t bytes[32] = {};
    SaveBytes::putU32(bytes + 3, 0x11223344u);
    SaveBytes::putU16(bytes + 9, 0xFFFE);
    // 3725.5 has an exact binary form, so the comparison below can be exact.
    SaveBytes::putF64(bytes + 13, 3725.5);
    const std::uint8_t expected[] = {0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0, 0, 0xFE, 0xFF};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);
    EXPECT_EQ(SaveBytes::getU32(bytes + 3), 0x11223344u);
    EXPECT_EQ(SaveBytes::getI32(bytes + 3), 0x11223344);
    EXPECT_EQ(SaveBytes::getU16(bytes + 9), 0xFFFE);
    EXPECT_EQ(SaveBytes::getF64(bytes + 13), 3725.5);

    std::uint8_t field[8];
    std::memset(field, 'x', sizeof field);
    // Eight bytes hold seven characters and the NUL, so the text is cut to "mp0010l".
    SaveBytes::putText(field, 8, "mp0010longer");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field)), "mp0010l");
    SaveBytes::putText(field, 8, "t");
    EXPECT_EQ(std::memcmp(field, "t\0\0\0\0\0\0\0", 8), 0) << "the rest of the field is zeroed";
    std::memset(field, 'y', sizeof field);
    char text[8];
    SaveBytes::getText(field, 8, text);
    EXPECT_EQ(std::string(text), "yyyyyyy") << "a stored text without its NUL is cut";
}

}  // namespace
