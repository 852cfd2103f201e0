// The save tool: what its dump says of each damage, the damage it refuses,
// and the command writing files the game's check takes or refuses.
#include "tools/save/save_image_tool.h"
#include "tools/save/save_slot_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/app/save_slot_files.h"
#include "tests/test_folder.h"

namespace {

using SaveTool::Bytes;
using SaveTool::Damage;

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TEST(SaveTool, DumpNamesEveryVerdict) {
    const Bytes sealed = SaveTool::seal(SaveTool::makePayload(SaveTool::PayloadKind::System, 2, 1));
    std::string text = SaveTool::dump(sealed);
    EXPECT_TRUE(has(text, "3524 bytes, sealed")) << text;
    EXPECT_TRUE(has(text, "magic 5963, reserved 0, total size 3524")) << text;
    EXPECT_TRUE(has(text, "payload: system, version 1, words 7 3488")) << text;
    EXPECT_TRUE(has(text, "crc: matches\ndigest: matches\n")) << text;
    EXPECT_TRUE(has(text, "verdict: accepted")) << text;

    // What n means depends on the damage: for the flips it is a byte's position, for Version it is
    // the version number to put in.
    struct Case {
        Damage damage;
        std::uint32_t n;
        const char* line;
    };
    const Case cases[] = {
        {Damage::FlipDigest, 19, "digest: WRONG"},
        {Damage::FlipPayload, 100, "crc: WRONG"},
        {Damage::Version, 2, "version: REFUSED (at most 1)"},
        {Damage::Cut, 3000, "cut short"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the sealed image, so one damage cannot hide or
        // cause the verdict of the next.
        Bytes file = sealed;
        // The last argument takes the reason for a refusal and may be null when nobody reads it.
        ASSERT_TRUE(SaveTool::damage(file, c.damage, c.n, nullptr));
        text = SaveTool::dump(file);
        EXPECT_TRUE(has(text, c.line)) << text;
        EXPECT_TRUE(has(text, "verdict: refused")) << text;
    }
    // A version remade keeps the digest and CRC whole: only the version fails.
    Bytes remade = sealed;
    ASSERT_TRUE(SaveTool::damage(remade, Damage::Version, 9, nullptr));
    EXPECT_TRUE(has(SaveTool::dump(remade), "crc: matches\ndigest: matches\n"));
}

TEST(SaveTool, RefusesDamageThatDoesNotApply) {
    // A payload that was never sealed, so there is no digest in it to flip.
    const Bytes bare = SaveTool::makePayload(SaveTool::PayloadKind::Game, 0, 8);
    std::string problem;
    Bytes file = bare;
    EXPECT_FALSE(SaveTool::damage(file, Damage::FlipDigest, 0, &problem));
    EXPECT_FALSE(problem.empty());
    // Positions count from 0, so the size itself is the first one past the end. The cut below goes
    // one further, since the size is still a place to cut at.
    EXPECT_FALSE(SaveTool::damage(file, Damage::FlipPayload, static_cast<std::uint32_t>(bare.size()), &problem));
    EXPECT_FALSE(SaveTool::damage(file, Damage::Cut, static_cast<std::uint32_t>(bare.size() + 1), &problem));
    EXPECT_EQ(bare, file) << "a refused damage leaves the file";
    // Ten bytes are too few for the version to be changed, and the damage has to notice this
    // instead of writing past the end.
    Bytes head(bare.begin(), bare.begin() + 10);
    EXPECT_FALSE(SaveTool::damage(head, Damage::Version, 9, &problem));
}

TEST(SaveTool, CommandWritesSealedAndDamagedFiles) {
    TestSupport::ScratchRoot root("save_tool");
    const std::string dir = root.path().string();
    const std::string tool = KORVANE_SAVE_TOOL;
    const std::string payload = dir + "/payload.dat";
    const std::string sealed = dir + "/sealed.dat";
    const std::string flipped = dir + "/flipped.dat";
    // The three commands build on each other: the payload is sealed, and the sealed file is the
    // one that gets damaged.
    ASSERT_EQ(0, std::system((tool + " payload system " + payload + " --seed 4").c_str()));
    ASSERT_EQ(0, std::system((tool + " seal " + payload + " " + sealed).c_str()));
    ASSERT_EQ(0, std::system((tool + " damage " + sealed + " " + flipped + " --flip-digest 3").c_str()));
    // Both refused commands name the flipped file as their output, and it is read afterwards and
    // must still show the wrong digest. So a refusal must not replace that file with something
    // else. The first fails because the payload has no digest, the second because x is not a
    // number.
    EXPECT_NE(0, std::system((tool + " damage " + payload + " " + flipped + " --flip-digest 3 2>/dev/null").c_str()));
    EXPECT_NE(0, std::system((tool + " damage " + sealed + " " + flipped + " --cut x 2>/dev/null").c_str()));
    Bytes bytes;
    ASSERT_TRUE(SaveTool::readFile(sealed, bytes));
    EXPECT_TRUE(has(SaveTool::dump(bytes), "verdict: accepted"));
    ASSERT_TRUE(SaveTool::readFile(flipped, bytes));
    EXPECT_TRUE(has(SaveTool::dump(bytes), "digest: WRONG"));
}

TEST(SaveTool, CommandSealsUnderTheKeyGiven) {
    TestSupport::ScratchRoot root("save_tool_key");
    const std::string dir = root.path().string();
    const std::string tool = KORVANE_SAVE_TOOL;
    const std::string payload = dir + "/payload.dat";
    const std::string sealed = dir + "/sealed.dat";
    ASSERT_EQ(0, std::system((tool + " payload system " + payload).c_str()));
    // The option is given before the paths here and after them below; the tool takes it in either
    // place.
    ASSERT_EQ(0, std::system((tool + " seal --key ANOTHER8 " + payload + " " + sealed).c_str()));
    // A key of seven characters is refused where one of eight was taken. The target is the file
    // sealed just before, and the checks that follow rely on it still being there under the other
    // key.
    EXPECT_NE(0, std::system((tool + " seal " + payload + " " + sealed + " --key SEVEN77 2>/dev/null").c_str()));
    Bytes bytes;
    ASSERT_TRUE(SaveTool::readFile(sealed, bytes));
    // Called without a key, dump checks against the default one, so an undamaged file still shows
    // a wrong digest.
    EXPECT_TRUE(has(SaveTool::dump(bytes), "digest: WRONG")) << "sealed under another key than the default";
    const std::string listing = dir + "/dump.txt";
    ASSERT_EQ(0, std::system((tool + " dump " + sealed + " --key ANOTHER8 >" + listing).c_str()));
    // readFile serves for the listing too; the bytes are turned into a string for the search.
    ASSERT_TRUE(SaveTool::readFile(listing, bytes));
    EXPECT_TRUE(has(std::string(bytes.begin(), bytes.end()), "digest: matches"));
}

// The slot files the tool writes, read back by the game's own reader.
TEST(SaveTool, SlotTablesReadBackThroughTheGamesReader) {
    SaveTool::SlotEntry entry;
    entry.slot = 249;
    // Longer than the title field, so the writer has to cut it: 63 characters and the ending zero
    // are what should remain.
    entry.title = std::string(80, 'T');
    entry.place = "Harbour";
    entry.detail = "Lv 12";
    // Two of the values, 2026 and 400, do not fit in one byte, so the check also shows that the
    // low byte comes first: 2026 is stored as EA 07.
    const std::uint16_t time[8] = {2026, 3, 4, 5, 10, 20, 30, 400};
    std::copy(time, time + 8, entry.time);
    SaveTool::SlotEntry outside = entry;
    // Slots run from 0 to kSaveSlotCount - 1, so this is the first number outside the table. The
    // entry must be dropped without making the table longer.
    outside.slot = kSaveSlotCount;
    const Bytes table = SaveTool::makeSlotTable({entry, outside});
    ASSERT_EQ(table.size(), kSaveSlotFileSize);

    TestSupport::ScratchRoot root("save_tool_slots");
    const std::string dir = root.path().string();
    // The game's reader is given the folder and not a file name, so the table has to be saved
    // under the name it looks for.
    ASSERT_TRUE(SaveTool::writeFile(dir + "/sdslot.dat", table));
    // Filled with 0xCC so that any record the reader failed to fill would have a first byte other
    // than zero and be counted as titled further down.
    std::vector<std::uint8_t> read(kSaveSlotFileSize, 0xCC);
    ASSERT_EQ(0, readSaveSlotFile(dir.c_str(), read.data()));
    // The file is a plain array of records of equal size, so a slot's record is found by
    // multiplying.
    const std::uint8_t* record = read.data() + std::size_t{kSaveSlotRecordSize} * 249;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + kSaveSlotTitleOffset)), std::string(63, 'T'))
        << "a title is cut to its field with its end kept";
    EXPECT_STREQ(reinterpret_cast<const char*>(record + kSaveSlotSubtitleOffset), "Harbour");
    EXPECT_STREQ(reinterpret_cast<const char*>(record + kSaveSlotDetailOffset), "Lv 12");
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(record[kSaveSlotTimeOffset + 2 * n] | (record[kSaveSlotTimeOffset + 2 * n + 1] << 8), time[n]) << n;
    }
    std::size_t titled = 0;
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        // A slot counts as titled when the first byte of its record is not zero.
        titled += read[std::size_t{kSaveSlotRecordSize} * slot] != 0 ? 1 : 0;
    }
    EXPECT_EQ(titled, 1u) << "a slot number past the table writes nothing";

    const std::string tool = KORVANE_SAVE_TOOL;
    ASSERT_EQ(0, std::system((tool + " slots " + dir + "/sdslot.dat --seed 3 --count 5").c_str()));
    ASSERT_EQ(0, readSaveSlotFile(dir.c_str(), read.data()));
    // The command and the library call must give the same bytes for seed 3 and count 5, so the
    // sample table has to depend on its arguments alone.
    EXPECT_EQ(Bytes(read.begin(), read.end()), SaveTool::makeSampleSlotTable(3, 5));
    titled = 0;
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        titled += read[std::size_t{kSaveSlotRecordSize} * slot] != 0 ? 1 : 0;
    }
    EXPECT_GE(titled, 1u);
    EXPECT_LE(titled, 5u);
    // An option that lacks its value is refused, not given a default.
    EXPECT_NE(0, std::system((tool + " slots " + dir + "/x.dat --count 2>/dev/null").c_str()));
}

}  // namespace
