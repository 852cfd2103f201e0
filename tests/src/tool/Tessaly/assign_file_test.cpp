/*
 * Pins down the byte layout of the key assignment file and how versions 1 to 3 of it load into a
 * ToolState. assignFileBytes turns a state into bytes and applyAssignBytes does the reverse. The
 * helpers build files by hand and decode written ones, so each direction is also checked against
 * data that the other did not produce. The tests on disk take the same content through
 * writeAssignFile and readAssignFile, including a write that fails.
 */
#include "src/tool/Tessaly/assign_file.h"

#include "platform/os/diagnostics.h"
#include "platform/ui/application.h"
#include "tests/platform/ui/modal_script.h"
#include "tests/src/tool/Tessaly/tool_test_support.h"

#include <cstring>

namespace {

using Tessaly::ToolState;
using TestSupport::putU16;

// A file in a version with the given records: {pad, key1, key2, key3}.
std::vector<std::uint8_t> fileOf(int version, int count, const std::vector<std::array<int, 4>>& records) {
    // The header is 8 bytes: a marker of four, then the version and the record count in 16 bits
    // each. A version 1 record is 4 bytes, the pad and the first key, and in any other version it
    // is 8.
    std::vector<std::uint8_t> bytes = {'v', 'K', 's', 'O'};
    putU16(bytes, version);
    putU16(bytes, count);
    for (const auto& record : records) {
        putU16(bytes, record[0]);
        putU16(bytes, record[1]);
        if (version != 1) {
            putU16(bytes, record[2]);
            putU16(bytes, record[3]);
        }
    }
    return bytes;
}

// Decodes the written bytes rather than the state, so the result shows what a file would hold.
std::vector<std::array<int, 4>> recordsOf(const ToolState& state) {
    const auto bytes = Tessaly::assignFileBytes(state);
    std::vector<std::array<int, 4>> records;
    for (int action = 0; action < 26; ++action) {
        std::array<int, 4> record{};
        for (int i = 0; i < 4; ++i) {
            // For example, the third field of record 12 starts at 8 + 12 * 8 + 2 * 2 = 108.
            const std::size_t at = 8 + action * 8 + i * 2;
            // The low byte comes first. The signed cast makes FF FF read as -1, the mark for no
            // pad button, and not as 65535.
            record[i] = static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
        }
        records.push_back(record);
    }
    return records;
}

// The version 2 layout of the old default keys: Escape and Enter first, no mouse.
std::vector<std::array<int, 4>> oldDefaultRecords() {
    std::vector<std::array<int, 4>> records(26, {-1, 0, 0, 0});
    for (int action = 0; action < 26; ++action) records[action][1] = 80;  // ","
    // Actions 1 and 2 replace the filler key, because these are the two that the version 2 upgrade
    // rewrites.
    records[1] = {1, 9, 0, 0};
    records[2] = {2, 7, 0, 0};
    return records;
}

TEST(AssignFile, BuiltInDefaultsWriteTheHandWrittenFile) {
    ToolState state;
    state.setBuiltInValues();
    const auto bytes = Tessaly::assignFileBytes(state);
    // 8 bytes of header and 26 records of 8 bytes.
    ASSERT_EQ(bytes.size(), 216u);
    const std::uint8_t header[8] = {'v', 'K', 's', 'O', 3, 0, 26, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), header, 8), 0);
    // Records 0, 1 and 12 and the last one, byte for byte.
    const std::uint8_t record0[8] = {0, 0, 93, 0, 0, 0, 0, 0};
    // Pad 1, then the keys 241, 9 and 0, each with its low byte first.
    const std::uint8_t record1[8] = {1, 0, 241, 0, 9, 0, 0, 0};
    const std::uint8_t record12[8] = {0xFF, 0xFF, 1, 0, 0, 0, 0, 0};
    const std::uint8_t record25[8] = {0xFF, 0xFF, 84, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data() + 8, record0, 8), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 16, record1, 8), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 8 + 12 * 8, record12, 8), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 8 + 25 * 8, record25, 8), 0);
    const std::vector<std::array<int, 4>> records = recordsOf(state);
    const std::array<int, 4> expected[] = {{0, 93, 0, 0}, {1, 241, 9, 0}, {2, 240, 7, 0}, {3, 61, 0, 0},
                                           {4, 17, 243, 0}, {5, 5, 244, 0}};
    for (int action = 0; action < 6; ++action) {
        EXPECT_EQ(records[action], expected[action]) << action;
    }
    EXPECT_EQ(records[24], (std::array<int, 4>{-1, 85, 0, 0}));
    // With the defaults these actions have keys but no pad button.
    for (int action = 12; action < 24; ++action) {
        EXPECT_EQ(records[action][0], -1) << action;
    }
}

TEST(AssignFile, VersionThreeRoundTrips) {
    ToolState state;
    state.setBuiltInValues();
    // 255 is the state's mark for no pad button. It is written as -1 and must come back as 255.
    state.padMap[4] = 255;
    state.padMap[12] = 4;  // zoom on button 4
    state.keyColumns[2][7] = 42;
    state.keyColumns[1][25] = 255;
    const auto bytes = Tessaly::assignFileBytes(state);
    ToolState loaded;
    ASSERT_TRUE(Tessaly::applyAssignBytes(bytes.data(), bytes.size(), loaded));
    EXPECT_EQ(std::memcmp(loaded.padMap, state.padMap, sizeof(state.padMap)), 0);
    EXPECT_EQ(std::memcmp(loaded.keyColumns, state.keyColumns, sizeof(state.keyColumns)), 0);
}

TEST(AssignFile, VersionOneSetsPadsAndFirstKeysOnly) {
    ToolState state;
    state.setBuiltInValues();
    std::vector<std::array<int, 4>> records(26, {-1, 45, 0, 0});
    records[0] = {11, 46, 0, 0};
    records[24] = {3, 47, 0, 0};
    // For version 1 the helper leaves out the last two fields, so these files say nothing about
    // the second and third keys.
    const auto bytes = fileOf(1, 26, records);
    ASSERT_TRUE(Tessaly::applyAssignBytes(bytes.data(), bytes.size(), state));
    EXPECT_EQ(state.padMap[0], 11);
    // The stored -1 is FF FF, and its low byte is 255.
    EXPECT_EQ(state.padMap[1], 255);
    // Pad slot 12 is filled from record 24 and not from record 12, whose pad value here is -1.
    EXPECT_EQ(state.padMap[12], 3);
    EXPECT_EQ(state.keyColumns[0][0], 46);
    EXPECT_EQ(state.keyColumns[0][24], 47);
    // The second and third columns keep what memory held.
    EXPECT_EQ(state.keyColumns[1][1], 9);
    EXPECT_EQ(state.keyColumns[1][4], 243);
}

// A version 2 file without mouse codes gets 241 and 240 as the first keys of actions 1 and 2, and
// the keys that stood there, 9 and 7, move to the second column. A single mouse code in the file
// is enough to prevent this.
TEST(AssignFile, VersionTwoGetsTheMouseButtonsUnlessAMouseCodeIsThere) {
    ToolState state;
    state.setBuiltInValues();
    const auto old = fileOf(2, 26, oldDefaultRecords());
    ASSERT_TRUE(Tessaly::applyAssignBytes(old.data(), old.size(), state));
    EXPECT_EQ(state.keyColumns[0][1], 241);
    EXPECT_EQ(state.keyColumns[0][2], 240);
    EXPECT_EQ(state.keyColumns[1][1], 9);
    EXPECT_EQ(state.keyColumns[1][2], 7);

    std::vector<std::array<int, 4>> withMouse = oldDefaultRecords();
    withMouse[20][3] = 242;  // "Mouse Middle" anywhere
    const auto mouse = fileOf(2, 26, withMouse);
    ASSERT_TRUE(Tessaly::applyAssignBytes(mouse.data(), mouse.size(), state));
    // The state still held 241 and 240 from the load before, so 9 and 7 can only come from this
    // file.
    EXPECT_EQ(state.keyColumns[0][1], 9);
    EXPECT_EQ(state.keyColumns[0][2], 7);

    // The same content as version 3 loads unchanged.
    const auto three = fileOf(3, 26, oldDefaultRecords());
    ASSERT_TRUE(Tessaly::applyAssignBytes(three.data(), three.size(), state));
    EXPECT_EQ(state.keyColumns[0][1], 9);
    EXPECT_EQ(state.keyColumns[1][1], 0);

    // 497 reads as 241 but is no mouse code as a 16-bit value.
    std::vector<std::array<int, 4>> wide = oldDefaultRecords();
    wide[5][2] = 497;
    const auto widened = fileOf(2, 26, wide);
    ASSERT_TRUE(Tessaly::applyAssignBytes(widened.data(), widened.size(), state));
    // 497 is 256 + 241. The test for mouse codes sees the full 497 and finds none, so the mouse
    // buttons are added, and only then does the low byte 241 count as the second key of action 5.
    EXPECT_EQ(state.keyColumns[0][1], 241);
    EXPECT_EQ(state.keyColumns[1][5], 241);
}

TEST(AssignFile, ForeignShortOrUnknownFilesLeaveMemoryUnchanged) {
    std::vector<std::array<int, 4>> records(26, {0, 45, 46, 47});
    std::vector<std::uint8_t> wrongMarker = fileOf(3, 26, records);
    wrongMarker[0] = 'V';
    std::vector<std::uint8_t> shortRecords = fileOf(3, 26, records);
    shortRecords.pop_back();
    std::vector<std::uint8_t> shortVersionOne = fileOf(1, 26, records);
    // Version 1 needs 8 + 26 * 4 = 112 bytes, and this leaves 111.
    shortVersionOne.resize(8 + 26 * 4 - 1);
    // Each case gives one reason to refuse: an unknown version, a count other than 26, a wrong
    // marker or too few bytes. The last two are shorter than the header, and for the empty one
    // data() may be null.
    const std::vector<std::uint8_t> cases[] = {
        fileOf(4, 26, records), fileOf(0, 26, records), fileOf(3, 25, records), wrongMarker, shortRecords,
        shortVersionOne, std::vector<std::uint8_t>(wrongMarker.begin(), wrongMarker.begin() + 7), {},
    };
    for (const auto& bytes : cases) {
        ToolState state;
        state.setBuiltInValues();
        EXPECT_FALSE(Tessaly::applyAssignBytes(bytes.data(), bytes.size(), state));
        // Both arrays are compared in full, so a load that gave up after changing a few records
        // would fail here too.
        EXPECT_EQ(std::memcmp(state.keyColumns, Tessaly::kDefaultKeyColumns, sizeof(state.keyColumns)), 0);
        EXPECT_EQ(std::memcmp(state.padMap, Tessaly::kDefaultPadMap, sizeof(state.padMap)), 0);
    }
}

TEST(AssignFile, OutOfRangeValuesKeepTheirLowByte) {
    std::vector<std::array<int, 4>> records(26, {-1, 0, 0, 0});
    records[3] = {300, 300, 0, 0};
    const auto bytes = fileOf(3, 26, records);
    ToolState state;
    state.setBuiltInValues();
    ASSERT_TRUE(Tessaly::applyAssignBytes(bytes.data(), bytes.size(), state));
    // 300 is 256 + 44, so 44 remains.
    EXPECT_EQ(state.padMap[3], 44);
    EXPECT_EQ(state.keyColumns[0][3], 44);
    EXPECT_STREQ(Tessaly::keyDisplayName(state.keyColumns[0][3]), "F12");
    EXPECT_EQ(recordsOf(state)[3][0], -1) << "a pad slot of 14 or more is written as none";
}

class AssignFileOnDisk : public TestSupport::ToolFixture {};

TEST_F(AssignFileOnDisk, WriteReadAndAFailedWriteShowsTheBox) {
    makeFolder();
    m_state->keyColumns[0][0] = 12;
    ASSERT_TRUE(Tessaly::writeAssignFile(*m_state, m_state->assignPath));
    EXPECT_EQ(TestSupport::readBytes(m_state->assignPath).size(), 216u);
    Tessaly::ToolState loaded;
    loaded.setBuiltInValues();
    EXPECT_TRUE(Tessaly::readAssignFile(loaded, m_state->assignPath));
    EXPECT_EQ(loaded.keyColumns[0][0], 12);

    ASSERT_TRUE(Platform::Ui::initialize());
    const std::vector<std::uint8_t> before = TestSupport::readBytes(m_state->assignPath);
    // A folder under the name of the file plus .new makes the next write fail, while the
    // assignment file itself stays in place and readable.
    std::filesystem::create_directories(m_state->assignPath + ".new");
    std::string text, caption;
    std::uint32_t flags = 0;
    // Installed before the failing write, because the message box is modal and the write does not
    // return until the box is answered.
    TestSupport::ModalScript script([&](Platform::Ui::Dialog*, Platform::Ui::MessageBoxView* box) {
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->caption();
        flags = box->flags();
        box->answer(Platform::kAnswerOk);
    });
    // Differs from the 12 on disk, so the last comparison would show it if the write had gone
    // through.
    m_state->keyColumns[0][0] = 13;
    EXPECT_FALSE(Tessaly::writeAssignFile(*m_state, m_state->assignPath));
    EXPECT_EQ(text, "設定を保存できませんでした。\n\n" + m_state->assignPath);
    EXPECT_EQ(caption, "Oskvar3[KX3]");
    EXPECT_EQ(flags, Platform::kMessageBoxOk | Platform::kMessageBoxIconError);
    EXPECT_EQ(TestSupport::readBytes(m_state->assignPath), before);
}

TEST_F(AssignFileOnDisk, MissingFileIsNotLoaded) {
    EXPECT_FALSE(Tessaly::readAssignFile(*m_state, m_state->assignPath));
    EXPECT_EQ(std::memcmp(m_state->keyColumns, Tessaly::kDefaultKeyColumns, sizeof(m_state->keyColumns)), 0);
}

}  // namespace
