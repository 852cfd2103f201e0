// The plant file writer against the game's reader, the hand-written file and
// the damaged files the writer makes on request; the command's write and dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

#include "game/field/plant_file.h"
#include "tests/platform/os/test_files.h"
#include "tools/plt/plt_dump.h"
#include "tools/plt/plt_writer.h"

namespace {

// One plant with two transforms and one with none. The numbers differ by place, such as the 3 that
// ends the first row, so a reader or writer that swapped rows and columns would be caught.
const char* kSource =
    "# two plants\n"
    "plant fern P_fern01 0x10000 5 25\n"
    "t 1 0 0 3  0 1 0 0  0 0 1 4  0 0 0 1\n"
    "t 0 0 1 0  0 1 0 2  -1 0 0 0  0 0 0 1\n"
    "plant tree P_tree02 0 0 80\n";

// Returns the reader's code: 0 when the image was taken, 9 when it was refused. After a 0 the
// records hold transforms that the caller releases with PlantFile::freeTransforms.
std::int32_t readBytes(const std::string& bytes, Zizuz::PArray<PlantRecord>& out) {
    return PlantFile::readImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out);
}

// Binary mode keeps every byte as it is. A file that cannot be opened gives an empty string, so
// callers check the size.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PltWriter, TheGameReadsBackEveryFieldOfTheSource) {
    std::vector<PltTool::Plant> plants;
    std::string error;
    ASSERT_TRUE(PltTool::parseSource(kSource, plants, &error)) << error;
    const std::string bytes = PltTool::writeFile(plants);
    // A preamble of 8, a header of 80 for each plant and 64 for each transform, which is 16
    // floats: 8 + 80 + 128 + 80 = 296.
    ASSERT_EQ(bytes.size(), 8u + 80 + 2 * 64 + 80);
    Zizuz::PArray<PlantRecord> records;
    ASSERT_EQ(readBytes(bytes, records), 0);
    ASSERT_EQ(records.count(), 2u);
    EXPECT_STREQ(records[0].header.name, "fern");
    EXPECT_STREQ(records[0].header.asset, "P_fern01");
    EXPECT_EQ(records[0].header.flags, 0x10000u);
    EXPECT_EQ(records[0].header.fadeStart, 5.0f);
    EXPECT_EQ(records[0].header.fadeEnd, 25.0f);
    ASSERT_EQ(records[0].header.transformCount, 2u);
    EXPECT_EQ(records[0].transforms[3], 3.0f) << "row by row: the first row's last value";
    // The transforms lie one after another, 16 floats each, so 16 + 8 is the first value of the
    // second transform's third row.
    EXPECT_EQ(records[0].transforms[16 + 8], -1.0f);
    EXPECT_STREQ(records[1].header.name, "tree");
    EXPECT_EQ(records[1].header.transformCount, 0u);
    // A plant without transforms gets a null pointer, so the count has to be looked at before the
    // pointer is used.
    EXPECT_EQ(records[1].transforms, nullptr);
    PlantFile::freeTransforms(records);
}

TEST(PltWriter, TheHandWrittenFileReads) {
    const std::string bytes = fileBytes(std::string(KORVANE_SOURCE_DIR) + "/tests/data/plt/two_records.plt");
    // Checked before reading, so a missing or changed data file stops the test here. The size is
    // the same sum as for the written source: two headers and two transforms.
    ASSERT_EQ(bytes.size(), 296u);
    Zizuz::PArray<PlantRecord> records;
    ASSERT_EQ(readBytes(bytes, records), 0);
    ASSERT_EQ(records.count(), 2u);
    EXPECT_STREQ(records[0].header.asset, "P_bush01");
    EXPECT_EQ(records[0].header.transformCount, 2u);
    EXPECT_EQ(records[0].transforms[3], 5.0f);
    EXPECT_EQ(records[0].transforms[11], -2.0f);
    EXPECT_EQ(records[0].transforms[16], 2.0f);
    EXPECT_STREQ(records[1].header.name, "grass");
    EXPECT_EQ(records[1].header.flags, 0x10000000u);
    EXPECT_EQ(records[1].header.transformCount, 0u);
    PlantFile::freeTransforms(records);
}

TEST(PltWriter, DamagedFilesAreRefusedWithNineAndNoRecord) {
    std::vector<PltTool::Plant> plants;
    ASSERT_TRUE(PltTool::parseSource(kSource, plants, nullptr));
    struct Case {
        const char* what;
        PltTool::Damage damage;
    };
    PltTool::Damage cutHeader;
    cutHeader.cutAt = 6;
    PltTool::Damage cutRecord;
    // Ends after the first of the fern's two transforms, at byte 152, so the header promises more
    // than the file holds.
    cutRecord.cutAt = 8 + 80 + 64;
    PltTool::Damage cutLast;
    // Keeps 295 of the 296 bytes, one short of the second plant's header.
    cutLast.cutAt = 8 + 80 + 128 + 79;
    PltTool::Damage pastRecords;
    pastRecords.countPastRecords = true;
    PltTool::Damage pastEnd;
    pastEnd.transformsPastEnd = true;
    const Case cases[] = {{"cut in the preamble", cutHeader},
                          {"cut in a record's transforms", cutRecord},
                          {"cut in the last header", cutLast},
                          {"a record count past the records", pastRecords},
                          {"a transform count past the end", pastEnd}};
    for (const Case& c : cases) {
        Zizuz::PArray<PlantRecord> records;
        EXPECT_EQ(readBytes(PltTool::writeFile(plants, c.damage), records), 9) << c.what;
        // In the last-header case the first plant is whole, yet it must not be left in the array:
        // a refusal gives no records at all.
        EXPECT_EQ(records.count(), 0u) << c.what;
    }
    // A count whose transforms overflow 32 bits is refused the same way.
    std::string huge = PltTool::writeFile(plants);
    // 0x04000001 * 64 is 0x100000040, which wraps to 64 in 32 bits. A size check done in 32 bits
    // would take this for a single transform and let the count through.
    const std::uint32_t count = 0x04000001u;
    // The transform count is the last field of the 80-byte header, at 76, and the first header
    // follows the 8-byte preamble.
    std::memcpy(&huge[8 + 76], &count, 4);
    Zizuz::PArray<PlantRecord> records;
    EXPECT_EQ(readBytes(huge, records), 9);
}

TEST(PltWriter, SourceFaultsNameTheirLine) {
    std::vector<PltTool::Plant> plants;
    std::string error;
    EXPECT_FALSE(PltTool::parseSource("t 1 2 3\n", plants, &error));
    EXPECT_EQ(error, "line 1: a transform before any plant");
    EXPECT_FALSE(PltTool::parseSource("plant a b 0 1 2\nt 1 2\n", plants, &error));
    EXPECT_EQ(error, "line 2: a transform takes 16 numbers");
    // In turn: no number at all, a number with letters after it, a negative one, and 2^32, one
    // more than 32 bits can hold.
    for (const char* flags : {"many", "0x1zz", "-1", "0x100000000"}) {
        EXPECT_FALSE(PltTool::parseSource(std::string("plant a b ") + flags + " 1 2\n", plants, &error)) << flags;
        EXPECT_EQ(error, "line 1: FLAGS must be a 32-bit number") << flags;
    }
}

TEST(PltCommand, WritesAndDumpsAFile) {
    // A folder of its own: the two builds' runs of this test may overlap.
    const TempFolder temp;
    ASSERT_FALSE(temp.path().empty());
    const std::filesystem::path folder = temp.path();
    // The temporary stream closes at the end of the statement, so the whole source is on disk
    // before the tool runs.
    std::ofstream(folder / "src.txt") << kSource;
    const std::string tool = KORVANE_PLT_TOOL;
    const std::string out = (folder / "map.plt").string();
    ASSERT_EQ(std::system((tool + " write " + (folder / "src.txt").string() + " " + out).c_str()), 0);
    std::string text;
    ASSERT_TRUE(PltTool::dumpFile(out, text));
    EXPECT_NE(text.find("records 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("plant fern P_fern01 0x10000 5 25 transforms 2\n"), std::string::npos) << text;
    const std::string cut = (folder / "cut.plt").string();
    // Byte 100 lies inside the first transform, which starts at 88, so the cut file has a whole
    // header but not its data.
    ASSERT_EQ(std::system((tool + " write " + (folder / "src.txt").string() + " " + cut + " --cut 100").c_str()), 0);
    EXPECT_EQ(fileBytes(cut).size(), 100u);
    EXPECT_NE(std::system((tool + " dump " + cut + " >/dev/null").c_str()), 0) << "a refused file fails the dump";
    for (const char* number : {"ten", "12x", ""}) {
        // The single quotes let the empty text reach the tool as an argument of its own; without
        // them --cut would simply come last with no value.
        const std::string command =
            tool + " write " + (folder / "src.txt").string() + " " + cut + " --cut '" + number + "' 2>/dev/null";
        // std::system returns a wait status, not the exit code itself, so WEXITSTATUS has to take
        // the 2 out of it. The checks against zero elsewhere need no such step.
        EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2) << "a mistyped cut gives the usage: " << number;
    }
}

}  // namespace
