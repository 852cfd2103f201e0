/*
 * Exercises the functions behind the save slot table: laying out one record, joining paths,
 * reading the slot file, guarding deletions and finishing an interrupted save. The file tests each
 * work in a TempFolder of their own, write whole input files, then compare what is left on disk or
 * in the buffer. Buffers start out filled with a nonzero byte, so a byte that should have been
 * zeroed but was skipped shows.
 */
#include "framework/app/save_slot_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/os/test_files.h"

namespace {

TEST(SaveSlotFiles, TheRecordCutsItsTextsAndStoresTheTimeLittleEndian) {
    std::vector<std::uint8_t> record(kSaveSlotRecordSize, 0xEE);
    const Platform::LocalTime time{2026, 12, 4, 17, 18, 20, 59, 999};
    // Both long texts overrun their fields: 80 characters are cut to 63 and 600 to 511, each
    // leaving room for the terminating zero.
    buildSaveSlotRecord(record.data(), std::string(80, 't').c_str(), "Chapter 2", std::string(600, 'd').c_str(),
                        time);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data())), std::string(63, 't'));
    EXPECT_EQ(record[63], 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + kSaveSlotSubtitleOffset), "Chapter 2");
    // "Chapter 2" and its terminator take 10 bytes, so byte 127 would still be 0xEE if only the
    // text were written.
    EXPECT_EQ(record[kSaveSlotSubtitleOffset + 127], 0) << "the rest of a field is zeroed";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + kSaveSlotDetailOffset)),
              std::string(511, 'd'));
    // Eight 16-bit values, low byte first: 2026 is 0x07EA and gives EA 07, 999 is 0x03E7 and gives
    // E7 03.
    const std::uint8_t expectedTime[16] = {0xEA, 0x07, 12, 0, 4, 0, 17, 0, 18, 0, 20, 0, 59, 0, 0xE7, 0x03};
    EXPECT_EQ(std::memcmp(record.data() + kSaveSlotTimeOffset, expectedTime, 16), 0);

    // The record still holds the texts and time from above, so null texts must clear their fields,
    // not just skip them.
    buildSaveSlotRecord(record.data(), nullptr, nullptr, nullptr, Platform::LocalTime{});
    EXPECT_EQ(record, std::vector<std::uint8_t>(kSaveSlotRecordSize, 0)) << "null texts leave an empty record";
}

TEST(SaveSlotFiles, TheDeletionGuardRefusesSystemFolders) {
    const struct {
        const char* path;
        bool passes;
    } cases[] = {
        {"/home/player/.local/share/korvane/save001.dat", true},
        {"C:\\Program Files\\Game\\save001.dat", false},
        {"c:/PROGRAMDATA/save001.dat", false},
        {"D:\\Users\\me\\My Files\\save001.dat", false},
        {"C:\\WINDOWS\\save001.dat", false},
        {"/mnt/c/windows/System32/thumb001.bmp", false},
        {"/saves/system/thumb001.bmp", true},
    };
    // The refused paths mix upper and lower case and both slash styles, so matching must ignore
    // both. The last case shows that a folder merely called "system" is not enough for a refusal.
    for (const auto& c : cases) {
        EXPECT_EQ(passesDeletionGuard(c.path), c.passes) << c.path;
    }
}

TEST(SaveSlotFiles, PathsThatDoNotFitAreRefused) {
    char path[kSavePathSize];
    ASSERT_TRUE(buildSavePath(path, "/saves", "sdslot.dat"));
    EXPECT_STREQ(path, "/saves/sdslot.dat");
    // The folder alone has as many characters as the buffer has bytes, leaving no room for a
    // terminator. The earlier result is replaced by an empty string, so a refused call leaves no
    // cut-off path to use.
    EXPECT_FALSE(buildSavePath(path, std::string(kSavePathSize, 'f').c_str(), "sdslot.dat"));
    EXPECT_STREQ(path, "");
}

TEST(SaveSlotFiles, AShortOrMissingSlotFileReadsAsEmptySlots) {
    TempFolder folder;
    std::vector<std::uint8_t> table(kSaveSlotFileSize, 0xAA);
    // With no file the call returns 9 but still zeroes the table.
    EXPECT_EQ(readSaveSlotFile(folder.path().c_str(), table.data()), 9);
    EXPECT_EQ(table, std::vector<std::uint8_t>(kSaveSlotFileSize, 0));

    // One and a half records: the first whole, the second cut, the rest empty.
    std::string bytes(kSaveSlotRecordSize + kSaveSlotRecordSize / 2, 'r');
    writeWhole(folder / "sdslot.dat", bytes);
    // Refilled so that the zeros after the cut record must come from this read.
    std::fill(table.begin(), table.end(), 0xAA);
    // A short file still counts as success; only a missing one gave an error above.
    EXPECT_EQ(readSaveSlotFile(folder.path().c_str(), table.data()), 0);
    EXPECT_EQ(std::string(table.begin(), table.begin() + bytes.size()), bytes);
    EXPECT_EQ(std::vector<std::uint8_t>(table.begin() + bytes.size(), table.end()),
              std::vector<std::uint8_t>(kSaveSlotFileSize - bytes.size(), 0));
}

TEST(SaveSlotFiles, AnInterruptedSaveIsFinishedOnlyWhenItsSlotFileWasStagedWhole) {
    TempFolder folder;
    writeWhole(folder / "save007.dat", "old save");
    writeWhole(folder / "sdslot.dat", std::string(kSaveSlotFileSize, 'o'));

    // Staging stopped inside the slot file: everything staged is dropped.
    writeWhole(folder / "save007.dat.new", "new save");
    writeWhole(folder / "thumb007.bmp.new", "new thumb");
    // 1000 bytes is less than a full slot file, which marks the staging as incomplete, so the old
    // save has to stay.
    writeWhole(folder / "sdslot.dat.new", std::string(1000, 'n'));
    finishInterruptedSave(folder.path().c_str());
    EXPECT_EQ(readWhole(folder / "save007.dat"), "old save");
    EXPECT_EQ(readWhole(folder / "sdslot.dat"), std::string(kSaveSlotFileSize, 'o'));
    for (const char* staged : {"save007.dat.new", "thumb007.bmp.new", "sdslot.dat.new"}) {
        EXPECT_FALSE(std::filesystem::exists(folder / staged)) << staged;
    }

    // Killed after the save was put in place: the thumbnail and the record follow.
    writeWhole(folder / "thumb007.bmp.new", "new thumb");
    // No save007.dat.new exists this time, as after its rename. The full-sized staged slot file
    // shows that staging was completed, so the remaining files move forward instead of being
    // dropped.
    writeWhole(folder / "sdslot.dat.new", std::string(kSaveSlotFileSize, 'n'));
    finishInterruptedSave(folder.path().c_str());
    EXPECT_EQ(readWhole(folder / "thumb007.bmp"), "new thumb");
    EXPECT_EQ(readWhole(folder / "sdslot.dat"), std::string(kSaveSlotFileSize, 'n'));
    // The slot file that was replaced survives as the backup.
    EXPECT_EQ(readWhole(folder / "sdslot.dat.bak"), std::string(kSaveSlotFileSize, 'o'));
    EXPECT_FALSE(std::filesystem::exists(folder / "sdslot.dat.new"));
}

}  // namespace
