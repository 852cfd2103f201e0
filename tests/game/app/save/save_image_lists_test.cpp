/*
 * Reads id lists and the character count back out of a save image and checks what survives. Each
 * test writes raw 16-bit slots over an image whose list slots were set to 0xFFFF, then passes it
 * to the party, team or count reader. Reads that should complain run while a recording sink is in
 * scope, so that their log lines can be checked as well.
 */
#include "game/app/save/save_image_lists.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/app/save/save_image.h"
#include "game/app/save/save_image_bytes.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using SaveBytes::putU16;

class SaveImageListsTest : public testing::Test {
protected:
    void SetUp() override {
        m_image = createSaveImage();
        ASSERT_NE(m_image, nullptr);
        // Every list slot empty, as the build writes them.
        for (std::uint32_t at = 0x478; at < 0x588; at += 2) {
            // The range is 272 bytes, or 136 slots. 0 is a valid id, so slots left at zero would
            // be read as members.
            putU16(m_image + at, 0xFFFF);
        }
        for (std::uint32_t at = 0; at < SaveImage::kTeamLists.size; at += 2) {
            putU16(m_image + SaveImage::kTeamLists.offset + at, 0xFFFF);
        }
    }
    void TearDown() override { releaseSaveImage(m_image); }

    std::vector<std::uint16_t> party(const FSaveSection& list, std::uint32_t capacity = 64) {
        std::vector<std::uint16_t> ids(capacity);
        // The reader fills the full-size buffer before resize cuts it to the returned count.
        ids.resize(readSavedPartyIds(m_image, list, ids.data(), capacity));
        return ids;
    }
    std::vector<std::uint16_t> team(std::uint32_t n) {
        std::vector<std::uint16_t> ids(64);
        ids.resize(readSavedTeamList(m_image, n, ids.data(), 64));
        return ids;
    }

    std::uint8_t* m_image = nullptr;
};

TEST_F(SaveImageListsTest, PartyListsSkipHolesWhileTeamListsStopAtTheFirst) {
    const std::uint16_t slots[] = {3, 7, 0xFFFF, 12, 0};
    for (std::uint32_t n = 0; n < 5; ++n) {
        putU16(m_image + 0x478 + 2 * n, slots[n]);
        // A team list takes 128 bytes, 64 slots, so this is team 4.
        putU16(m_image + SaveImage::kTeamLists.offset + 4 * 128 + 2 * n, slots[n]);
    }
    // Slot 63 sits at 0x4F6, right before the fixed member list at 0x4F8, so the 40 shows the
    // reader reaches the last slot without running into the next list.
    putU16(m_image + 0x478 + 2 * 63, 40);
    putU16(m_image + 0x4F8 + 2 * 3, 9);
    EXPECT_EQ(party(SaveImage::kPartyList), (std::vector<std::uint16_t>{3, 7, 12, 0, 40}));
    EXPECT_EQ(party(SaveImage::kFixedMemberList), (std::vector<std::uint16_t>{9}));
    EXPECT_EQ(party(SaveImage::kAltPartyList), std::vector<std::uint16_t>{});
    EXPECT_EQ(team(4), (std::vector<std::uint16_t>{3, 7}));
    EXPECT_EQ(team(3), std::vector<std::uint16_t>{});
    EXPECT_EQ(team(15), std::vector<std::uint16_t>{}) << "teams are 0-14";
    EXPECT_EQ(party(SaveImage::kPartyList, 2), (std::vector<std::uint16_t>{3, 7})) << "bounded by the caller";
}

TEST_F(SaveImageListsTest, IdsNoCharacterHasAreDroppedWithALogLine) {
    // 64 is the first id out of range; 63 below is the last good one.
    putU16(m_image + 0x478, 64);
    putU16(m_image + 0x47A, 5);
    putU16(m_image + 0x47C, 0xFFFE);
    putU16(m_image + SaveImage::kTeamLists.offset, 63);
    // A bad id is skipped and does not end the team list, so the 6 after it is still read.
    putU16(m_image + SaveImage::kTeamLists.offset + 2, 500);
    putU16(m_image + SaveImage::kTeamLists.offset + 4, 6);
    ZizuzTest::RecordingSink sink;
    EXPECT_EQ(party(SaveImage::kPartyList), (std::vector<std::uint16_t>{5}));
    EXPECT_EQ(team(0), (std::vector<std::uint16_t>{63, 6}));
    EXPECT_TRUE(sink.contains(1, "party id 64 is not a character"));
    EXPECT_TRUE(sink.contains(1, "party id 65534 is not a character"));
    EXPECT_TRUE(sink.contains(1, "team id 500 is not a character"));
}

TEST_F(SaveImageListsTest, TheCharacterCountIsHeldToTheRecordsThereAre) {
    const struct {
        std::uint16_t stored;
        std::uint32_t read;
        bool logged;
    } cases[] = {{0, 0, false}, {2, 2, false}, {144, 144, false}, {145, 144, true}, {65535, 144, true}};
    for (const auto& c : cases) {
        putU16(m_image + 0x460, c.stored);
        // A new sink for each case keeps an earlier log line from satisfying a later one.
        ZizuzTest::RecordingSink sink;
        EXPECT_EQ(readSavedCharacterCount(m_image), c.read) << c.stored;
        EXPECT_EQ(sink.contains(1, "saved characters"), c.logged) << c.stored;
    }
}

}  // namespace
