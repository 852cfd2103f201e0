// The viewer's progress in the system save data: the bytes behind each
// query at their payload offsets, the listing and naming rules, and the
// bounds that keep a player-edited save from reaching past its blocks.
#include "game/app/viewer_progress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using CharaViewer::DataTable;

// Payload offsets (the header counts) of the blocks.
constexpr std::uint32_t kCharaRecords = 564;
// One bit for each of 5000 items takes 625 bytes, 2213 to 2837.
constexpr std::uint32_t kItemSeen = 2213;
// 32 maps take four bytes, 2842 to 2845, directly before the camera mode at 2846 and the warning
// flag at 2847.
constexpr std::uint32_t kMapSeen = 2842;

// Checks raw bytes as well as answers, because a read and a write that shared the same wrong
// offset would still agree with each other.
TEST(ViewerProgress, EachQueryReadsAndMarksItsOwnBytes) {
    auto data = std::make_unique<SystemSaveData>();
    ViewerProgress progress(*data);
    std::uint8_t* bytes = data->bytes;

    bytes[kCharaRecords + 4 * 7] = 0x0C;  // bit 3 and bit 2: unlocked and other name
    EXPECT_TRUE(progress.isCharaUnlocked(7));
    EXPECT_TRUE(progress.isAltNameUnlocked(7));
    EXPECT_FALSE(progress.isCharaSeen(7));
    // Marking sets the upper half of the byte to 1 and keeps the lower flags: 0x0C becomes 0x1C.
    progress.markCharaSeen(7);
    EXPECT_EQ(bytes[kCharaRecords + 4 * 7], 0x1C);
    EXPECT_TRUE(progress.isCharaSeen(7));
    bytes[kCharaRecords + 4 * 8] = 0xE0;  // any value from 16 up counts as seen
    progress.markCharaSeen(8);
    EXPECT_EQ(bytes[kCharaRecords + 4 * 8], 0x10) << "the high bits give way to the seen bit";

    // Action j: bit 2j unlocked, 2j+1 seen, from byte 1's lowest bit.
    bytes[kCharaRecords + 4 * 2 + 2] = 0x01;  // action 4 unlocked
    EXPECT_TRUE(progress.isActionUnlocked(2, 4));
    EXPECT_FALSE(progress.isActionUnlocked(2, 3));
    // Action 11's seen flag is bit 23, counted from byte 1 of the record: 23 / 8 = 2 leads to byte
    // 3, and the remainder 7 gives 0x80.
    progress.markActionSeen(2, 11);
    EXPECT_EQ(bytes[kCharaRecords + 4 * 2 + 3], 0x80);
    EXPECT_TRUE(progress.isActionSeen(2, 11));

    progress.markItemSeen(4999);
    // 4999 / 8 = 624 with remainder 7, the top bit of the last item byte.
    EXPECT_EQ(bytes[kItemSeen + 624], 0x80);
    EXPECT_TRUE(progress.isItemSeen(4999));
    progress.markMapSeen(9);
    // Map 9 is bit 1 of the second byte.
    EXPECT_EQ(bytes[kMapSeen + 1], 0x02);
    EXPECT_TRUE(progress.isMapSeen(9));

    EXPECT_EQ(progress.getVrCameraMode(), 0) << "new system data: not chosen";
    bytes[2846] = 2;
    EXPECT_EQ(progress.getVrCameraMode(), 2);
    progress.acceptVrWarning();
    EXPECT_EQ(bytes[2847], 1);
    EXPECT_TRUE(progress.isVrWarningAccepted());
}

// Uses the first index past each block. Without the bound, action 12 of record 3 would land in the
// first byte of record 4, and item 5000 in byte 2838, just behind the item bits.
TEST(ViewerProgress, IndexesBeyondTheBlocksReadNothingAndWriteNothing) {
    auto data = std::make_unique<SystemSaveData>();
    auto before = std::make_unique<SystemSaveData>();
    ViewerProgress progress(*data);
    progress.markCharaSeen(256);
    progress.markActionSeen(3, 12);
    progress.markActionSeen(256, 0);
    progress.markItemSeen(5000);
    progress.markMapSeen(32);
    EXPECT_EQ(std::memcmp(data->bytes, before->bytes, SystemSaveData::kSize), 0);
    // With every bit set, a query that read out of range would answer true, so each false below
    // proves that the index was refused.
    std::memset(data->bytes, 0xFF, SystemSaveData::kSize);
    EXPECT_FALSE(progress.isCharaSeen(256));
    EXPECT_FALSE(progress.isCharaUnlocked(300));
    EXPECT_FALSE(progress.isActionUnlocked(0, 12));
    EXPECT_FALSE(progress.isItemSeen(5000));
    EXPECT_FALSE(progress.isMapSeen(32));
    EXPECT_TRUE(progress.isActionNew(0, 12)) << "actions past 12 always count as unseen";
    EXPECT_TRUE(progress.isMapNew(40));
}

TEST(ViewerProgress, ListingAndNamesFollowTheFlagsAndTheRecords) {
    auto data = std::make_unique<SystemSaveData>();
    ViewerProgress progress(*data);
    DataTable::CharaParam row;
    row.name.assign("Name");
    row.altName.assign("Other");
    row.unlockFlag = 300;
    row.altNameFlag = 301;
    EXPECT_FALSE(progress.isCharaListed(row, 3));
    data->bytes[kCharaRecords + 12] = 0x0A;  // record 3: bit 1 (of 0-2) and bit 3
    EXPECT_TRUE(progress.isCharaListed(row, 3));
    EXPECT_STREQ(progress.shownName(row, 3), "Other");
    // The record still has bit 3 set; clearing the flag in the row alone brings the first name
    // back.
    row.altNameFlag = 0;
    EXPECT_STREQ(progress.shownName(row, 3), "Name") << "a row without a flag never switches";
    EXPECT_FALSE(progress.isCharaListed(row, 256)) << "no record from 256 on";
    row.unlockFlag = 0;
    // A row without an unlock flag is listed without looking at a record, so even index 256
    // passes.
    EXPECT_TRUE(progress.isCharaListed(row, 256));

    DataTable::ActionParam action;
    action.unlockFlag = 5;
    EXPECT_FALSE(progress.isActionListed(action, 3, 0));
    // The lowest bit of byte 1 in record 3 is the unlocked flag of action 0.
    data->bytes[kCharaRecords + 13] = 0x01;
    EXPECT_TRUE(progress.isActionListed(action, 3, 0));
    EXPECT_FALSE(progress.isActionListed(action, 3, 12));

    DataTable::MapParam map;
    map.unlockFlag = 9;
    EXPECT_FALSE(progress.isMapListed(map, 4));
    data->setViewerMapUnlocked(4);
    EXPECT_TRUE(progress.isMapListed(map, 4));
    // Map 32 has no bit of its own, so a row with a flag is never listed there.
    EXPECT_FALSE(progress.isMapListed(map, 32));
}

}  // namespace
