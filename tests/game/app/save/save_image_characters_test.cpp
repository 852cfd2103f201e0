/*
 * Reads character records and their script threads back out of a raw save image. The tests write
 * bytes at fixed offsets and then compare what the accessor functions return, which pins the
 * layout independently of the code under test. Each test gets a new image from the fixture and
 * releases it afterwards.
 */
#include "game/app/save/save_image_characters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/app/save/save_image.h"
#include "game/app/save/save_image_bytes.h"

namespace {

class SaveImageCharactersTest : public testing::Test {
protected:
    void SetUp() override {
        m_image = createSaveImage();
        // A fatal failure here keeps the test body from running, so the helpers below never
        // compute offsets from a null image.
        ASSERT_NE(m_image, nullptr);
    }
    void TearDown() override { releaseSaveImage(m_image); }

    std::uint8_t* record(std::uint32_t k) { return m_image + 0x18244 + 932 * k; }
    // A thread entry is 96 bytes: script name in the first 32, function name in the next 48, owner
    // kind at 80.
    std::uint8_t* thread(std::uint32_t k, std::uint32_t t) { return record(k) + 208 + 96 * t; }

    std::uint8_t* m_image = nullptr;
};

TEST_F(SaveImageCharactersTest, RecordsAreFoundByIndexWithTheirIdAndFlags) {
    SaveBytes::putU16(record(1) + 108, 44);
    // The extra bit 0x20 shows that the mask picks out its own bit only.
    SaveBytes::putU32(record(1) + 96, 0x10000 | 0x20);
    SaveBytes::putU16(record(143) + 108, 7);
    EXPECT_EQ(savedCharacterRecord(m_image, 1), record(1));
    EXPECT_EQ(savedCharacterId(savedCharacterRecord(m_image, 1)), 44);
    EXPECT_EQ(savedCharacterFlags(savedCharacterRecord(m_image, 1)) & kSavedCharacterKeepsLiveState, 0x10000u);
    EXPECT_EQ(savedCharacterId(savedCharacterRecord(m_image, 143)), 7);
    EXPECT_EQ(savedCharacterRecord(m_image, 144), nullptr) << "144 records, the inventory follows";
}

TEST_F(SaveImageCharactersTest, ThreadTextsAreAlwaysTerminated) {
    // Nine bytes leave out the NUL, so the text ends at the zeros the new image is expected to
    // hold.
    std::memcpy(thread(0, 0), "sys_field", 9);
    std::memcpy(thread(0, 0) + 32, "FC_Talk", 7);
    SaveBytes::putI32(thread(0, 0) + 80, 2);
    std::memset(thread(0, 3), 'x', 80);  // neither text has its NUL
    SaveBytes::putI32(thread(0, 3) + 80, 9);
    std::memcpy(thread(0, 1) + 32, "abc", 3);
    std::memcpy(thread(0, 2) + 32, "abcd", 4);

    FSavedScriptThread out;
    ASSERT_TRUE(readSavedScriptThread(record(0), 0, &out));
    EXPECT_STREQ(out.scriptName, "sys_field");
    EXPECT_STREQ(out.functionName, "FC_Talk");
    EXPECT_EQ(out.ownerKind, 2);
    EXPECT_TRUE(out.resumesFunction());

    ASSERT_TRUE(readSavedScriptThread(record(0), 3, &out));
    // Each text loses its last byte to the terminator: 32 gives 31 characters and 48 gives 47.
    EXPECT_EQ(std::string(out.scriptName), std::string(31, 'x'));
    EXPECT_EQ(std::string(out.functionName), std::string(47, 'x'));
    EXPECT_EQ(out.ownerKind, 9);

    // Three characters are not enough to count as a function to resume; four are.
    const struct {
        std::uint32_t t;
        bool resumes;
    } names[] = {{1, false}, {2, true}};
    for (const auto& n : names) {
        ASSERT_TRUE(readSavedScriptThread(record(0), n.t, &out));
        EXPECT_EQ(out.resumesFunction(), n.resumes) << out.functionName;
    }
    // Valid threads are 0 to 3.
    EXPECT_FALSE(readSavedScriptThread(record(0), 4, &out));
}

}  // namespace
