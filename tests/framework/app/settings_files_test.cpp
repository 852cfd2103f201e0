/*
 * Feeds hand-built bytes of the settings file and of the key and pad file to their parsers and
 * checks what results. Settings go into a fresh object for each parse, so a field the parser did
 * not reach shows its default. Key and pad bindings go into one global action table, which the
 * OskvarFile fixture resets before and after each of its tests. Files produced by the settings
 * tool's own code pass through the same parsers, and one test loads a settings file from a scratch
 * user folder.
 */
#include "framework/app/settings_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/app/action_table.h"
#include "framework/app/input_codes.h"
#include "platform/os/diagnostics.h"
#include "src/tool/Tessaly/assign_file.h"
#include "src/tool/Tessaly/setting_file.h"
#include "src/tool/Tessaly/tool_state.h"
#include "tests/framework/core/archive_fixture.h"
#include "tests/engine/core/borrowed_text.h"

namespace {

using namespace FInput;
using Bytes = std::vector<std::uint8_t>;

// Low byte first, whatever the host's order: 0x12345678 becomes 78 56 34 12.
void putU32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// memcpy takes the bit pattern of the float; a pointer cast would break the aliasing rules.
void putFloat(Bytes& out, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    putU32(out, bits);
}

// The twenty fields in file order, as hand-written bytes.
Bytes settingBytes(bool marker, const std::vector<std::uint32_t>& fields, float cameraSpeed) {
    Bytes out;
    if (marker) {
        out = {'k', 'x', '3', 's'};
    }
    // A shorter list gives a file that ends early. Index 2 is the only float, so the number the
    // list holds there is ignored and cameraSpeed is written.
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (index == 2) {
            putFloat(out, cameraSpeed);
        } else {
            putU32(out, fields[index]);
        }
    }
    return out;
}

FFrameworkSettings applied(const Bytes& bytes) {
    FFrameworkSettings settings;
    applySettingBytes(settings, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return settings;
}

// Index 0 is the language, 6 the resolution preset, 14 and 15 the width and height, and 19 the
// camera auto-centre flag. That flag is last, so tests use it to tell whether the whole file was
// read.
const std::vector<std::uint32_t> kFullFile = {2, 0, 0, 2, 2, 0, 4, 3, 1, 3, 1, 1, 1, 0, 1600, 900, 1, 1, 0, 1};

TEST(SettingFile, MarkerIsOptional) {
    const FFrameworkSettings a = applied(settingBytes(true, kFullFile, 5.0f));
    const FFrameworkSettings b = applied(settingBytes(false, kFullFile, 5.0f));
    EXPECT_EQ(a.m_language, b.m_language);
    EXPECT_EQ(a.m_width, b.m_width);
    EXPECT_EQ(a.m_noCameraAutoCentre, b.m_noCameraAutoCentre);
    EXPECT_FLOAT_EQ(a.m_cameraSpeed, b.m_cameraSpeed);
    EXPECT_EQ(a.m_language, 2u);
    EXPECT_FLOAT_EQ(a.m_cameraSpeed, 5.0f);
    EXPECT_EQ(a.m_screenMode, 2u);
    EXPECT_EQ(a.m_frameRate, 2u);
    EXPECT_FALSE(a.m_verticalSync);
    EXPECT_EQ(a.m_resolutionPreset, 4u);
    EXPECT_EQ(a.m_antiAliasing, 3u);
    EXPECT_EQ(a.m_shadowResolution, 1u);
    // Derived from the shadow resolution, not stored in the file: 1 gives 0.3 here, and 3 gives
    // 0.8 in the tool's file below.
    EXPECT_FLOAT_EQ(a.m_shadowScale, 0.3f);
    EXPECT_EQ(a.m_inputDeviceKind, 3u);
    EXPECT_TRUE(a.m_skipStartupLogo && a.m_skipOpening && a.m_skipAllMovies);
    EXPECT_FALSE(a.m_ambientOcclusion);
    EXPECT_EQ(a.m_width, 1600u);
    EXPECT_EQ(a.m_height, 900u);
    EXPECT_TRUE(a.m_highSpeedHoldOnly && a.m_noMotionBlur && a.m_noCameraAutoCentre);
    EXPECT_TRUE(a.m_mouseCamera) << "forced on after reading";
    EXPECT_TRUE(a.m_mouseCapture);
}

// A refused camera speed ends the parse. The language before it is kept, while the speed and the
// fields after it stay at their defaults, such as 1920 for the width.
TEST(SettingFile, CameraSpeed20StopsReading) {
    const FFrameworkSettings s = applied(settingBytes(true, kFullFile, 20.0f));
    EXPECT_EQ(s.m_language, 2u);
    EXPECT_FLOAT_EQ(s.m_cameraSpeed, 2.0f);
    EXPECT_EQ(s.m_screenMode, 1u);
    EXPECT_EQ(s.m_width, 1920u);
    EXPECT_FALSE(s.m_skipStartupLogo);
}

TEST(SettingFile, FieldRulesAsATable) {
    struct Case {
        const char* what;
        // Counted from zero, so 14 is the width, whereas the comment on height counts from one.
        std::size_t field;
        std::uint32_t value;
        std::uint32_t height;  // field 16's value
        std::uint32_t width;
        std::uint32_t heightRead;
        bool readsPast;  // the fields after it were read
    };
    // Preset 4 stands for 1280 x 720, which remains when the explicit size is refused. A refused
    // language or preset stops the parse before any size is set, leaving the default 1920 x 1080.
    // The limits are tried from both sides: width 319 fails and 16384 passes, height 320 passes
    // and 16385 fails.
    const Case cases[] = {
        {"preset 0 with 15 and 16 following", 6, 0, 900, 1600, 900, true},
        {"language 3 stops", 0, 3, 900, 1920, 1080, false},
        {"preset 12 stops", 6, 12, 900, 1920, 1080, false},
        {"width 0 keeps the preset's size", 14, 0, 900, 1280, 720, true},
        {"width 4e9 keeps the preset's size", 14, 4000000000u, 900, 1280, 720, true},
        {"width 319 keeps the preset's size", 14, 319, 900, 1280, 720, true},
        {"height 16385 keeps the preset's size", 14, 1600, 16385, 1280, 720, true},
        {"16384 x 320 is taken", 14, 16384, 320, 16384, 320, true},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> fields = kFullFile;
        fields[15] = c.height;
        fields[c.field] = c.value;
        const FFrameworkSettings s = applied(settingBytes(true, fields, 1.0f));
        EXPECT_EQ(s.m_width, c.width) << c.what;
        EXPECT_EQ(s.m_height, c.heightRead) << c.what;
        // The flag is true only if the parser got to the last field, which separates skipping a
        // bad size from stopping at a bad value.
        EXPECT_EQ(s.m_noCameraAutoCentre, c.readsPast) << c.what;
    }
    // Preset 0 in a file that ends after field 14 keeps the default size.
    std::vector<std::uint32_t> fields(kFullFile.begin(), kFullFile.begin() + 14);
    fields[6] = 0;
    const FFrameworkSettings s = applied(settingBytes(false, fields, 1.0f));
    EXPECT_EQ(s.m_width, 1920u);
    EXPECT_EQ(s.m_height, 1080u);
}

TEST(SettingFile, CutAnywhereKeepsWhatWasRead) {
    const Bytes full = settingBytes(true, kFullFile, 5.0f);
    // Tries each length from the empty file to the full 84 bytes: a 4-byte marker and twenty
    // 4-byte fields.
    for (std::size_t size = 0; size <= full.size(); ++size) {
        const FFrameworkSettings s = applied(Bytes(full.begin(), full.begin() + size));
        EXPECT_TRUE(s.m_mouseCapture);
        // The language needs the marker and its own four bytes, 8 in all. With fewer it stays at
        // the default 0.
        EXPECT_EQ(s.m_language, size >= 8 ? 2u : 0u) << size;
        EXPECT_EQ(s.m_noCameraAutoCentre, size == full.size()) << size;
    }
    // A height cut short stores neither width nor height.
    const FFrameworkSettings s = applied(Bytes(full.begin(), full.begin() + 4 + 15 * 4 + 2));
    EXPECT_EQ(s.m_width, 1280u);
}

// Both programs agree: what the settings tool writes, the game reads back.
TEST(SettingFile, ReadsTheToolsOwnFile) {
    Tessaly::SettingFields fields = Tessaly::toolDefaultSettings("ko_KR");
    fields.cameraSpeed = 7.5f;
    fields.screenMode = 3;
    fields.resolutionIndex = 10;
    fields.width = 2560;
    fields.height = 1440;
    fields.shadowResolution = 3;
    fields.skipOpening = true;
    // The tool's fixedCamera is the field the game reads as m_noCameraAutoCentre.
    fields.fixedCamera = true;
    const auto bytes = Tessaly::settingFileBytes(fields);
    const FFrameworkSettings s = applied(Bytes(bytes.begin(), bytes.end()));
    // The tool's defaults for ko_KR write language number 2.
    EXPECT_EQ(s.m_language, 2u);
    EXPECT_FLOAT_EQ(s.m_cameraSpeed, 7.5f);
    EXPECT_EQ(s.m_screenMode, 3u);
    EXPECT_EQ(s.m_resolutionPreset, 10u);
    EXPECT_EQ(s.m_width, 2560u);
    EXPECT_EQ(s.m_height, 1440u);
    EXPECT_FLOAT_EQ(s.m_shadowScale, 0.8f);
    EXPECT_TRUE(s.m_skipOpening);
    EXPECT_TRUE(s.m_noCameraAutoCentre);
}

TEST(SettingFile, ReadsFromTheUserFolder) {
    FrameworkTest::ScratchFolder folder;
    ASSERT_EQ(setenv("KORVANE_USER_ROOT", folder.path().c_str(), 1), 0);
    char base[260];
    ASSERT_EQ(getUserDataFolder(base, sizeof base), 0);
    // The test sets no maker or application name on the settings it loads into, yet the file is
    // found in this folder.
    const std::string dir = std::string(base) + "/Marlok/Quenvale_no_Torvik";
    std::filesystem::create_directories(dir);
    PkgTool::writeFileBytes(dir + "/setting.bin", settingBytes(true, kFullFile, 5.0f));
    FFrameworkSettings s;
    loadSettingFile(s);
    EXPECT_EQ(s.m_language, 2u);
    FFrameworkSettings named;
    ZizuzTest::BorrowedText maker("Marlok");
    ZizuzTest::BorrowedText app("Quenvale_no_Torvik");
    named.m_makerName = maker.field();
    named.m_applicationName = app.field();
    prepareUserFolder(named);
    // The game joins its part of the path with backslashes, while the file written above used
    // slashes.
    EXPECT_EQ(std::string(getUserFolderPath()), std::string(base) + "\\Marlok\\Quenvale_no_Torvik");
    char file[300];
    buildUserFilePath(named, file, sizeof file, "save000.dat");
    // The user file sits directly under the maker's folder; the application name is not part of
    // its path.
    EXPECT_EQ(std::string(file), std::string(base) + "\\Marlok\\save000.dat");
    unsetenv("KORVANE_USER_ROOT");
}

// ---- the key and pad file ---------------------------------------------------

Bytes oskvar(std::uint16_t version, std::uint16_t count, const std::vector<std::vector<std::uint16_t>>& records) {
    // An 8-byte header: four marker bytes, then version and record count as 16-bit numbers, low
    // byte first. The count is written as given and not taken from the records, so a test can make
    // the two disagree.
    Bytes out = {'v', 'K', 's', 'O', static_cast<std::uint8_t>(version), static_cast<std::uint8_t>(version >> 8),
                 static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8)};
    // Each record is as long as the test makes it: two numbers for version 1, four for versions 2
    // and 3.
    for (const auto& record : records) {
        for (std::uint16_t value : record) {
            out.push_back(static_cast<std::uint8_t>(value));
            out.push_back(static_cast<std::uint8_t>(value >> 8));
        }
    }
    return out;
}

// 26 records: every pad number p and key numbers (k1, k2, k3).
std::vector<std::vector<std::uint16_t>> records(std::uint16_t pad, std::uint16_t k1, std::uint16_t k2,
                                                std::uint16_t k3) {
    return std::vector<std::vector<std::uint16_t>>(26, {pad, k1, k2, k3});
}

// Collects the texts of message boxes while it is in scope. The handler keeps a pointer to this
// object, so it must not be copied or moved.
struct MessageBoxes {
    static int record(void* context, const char* text, const char*, std::uint32_t) {
        static_cast<MessageBoxes*>(context)->texts.push_back(text);
        // Answers at once, so no dialog holds up the test run.
        return Platform::kAnswerOk;
    }
    MessageBoxes() { previous = Platform::setMessageBoxHandler(record, this); }
    ~MessageBoxes() { Platform::setMessageBoxHandler(nullptr, nullptr); }
    std::vector<std::string> texts;
    Platform::MessageBoxHandler previous = nullptr;
};

// The action table is global, so it is reset on both sides of each test; otherwise bindings would
// leak into whichever test runs next.
class OskvarFile : public ::testing::Test {
protected:
    void SetUp() override { resetActionTable(); }
    void TearDown() override { resetActionTable(); }
    void apply(const Bytes& bytes) { applyOskvarBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size())); }
};

TEST_F(OskvarFile, BuiltInRows) {
    const FActionBinding* table = actionTable();
    EXPECT_EQ(table[1].m_padCode, 12);
    EXPECT_EQ(table[1].m_keyCodes[0], Mouse_Right);
    EXPECT_EQ(table[1].m_keyCodes[1], Key_Escape);
    EXPECT_EQ(table[2].m_keyCodes[1], Key_Enter);
    EXPECT_EQ(table[15].m_padCode, 26);
    EXPECT_EQ(table[16].m_padCode, 0);
    EXPECT_EQ(table[25].m_keyCodes[0], Key_Delete);
}

// Version 2 files without a mouse code get Mouse_Right on action 1 and Mouse_Left on action 2,
// placed in the second column behind the key the file gave. The same rows as version 3 get
// neither.
TEST_F(OskvarFile, Version2GainsMouseButtonsOnlyWithoutMouseCodes) {
    auto rows = records(0, 0, 0, 0);
    rows[1] = {1, 9, 0, 0};  // Key_Escape
    rows[2] = {2, 7, 0, 0};  // Key_Enter
    apply(oskvar(2, 26, rows));
    EXPECT_EQ(actionTable()[1].m_keyCodes[0], Key_Escape);
    EXPECT_EQ(actionTable()[1].m_keyCodes[1], Mouse_Right);
    EXPECT_EQ(actionTable()[2].m_keyCodes[1], Mouse_Left);
    resetActionTable();
    apply(oskvar(3, 26, rows));
    EXPECT_EQ(actionTable()[1].m_keyCodes[1], 0);
    resetActionTable();
    // Key number 243 is Mouse_Extra1. It sits on action 5, yet it stops the additions on action 1
    // too.
    rows[5] = {0, 243, 0, 0};
    apply(oskvar(2, 26, rows));
    EXPECT_EQ(actionTable()[1].m_keyCodes[1], 0) << "a mouse code anywhere keeps the file as it is";
    EXPECT_EQ(actionTable()[5].m_keyCodes[0], Mouse_Extra1);
}

TEST_F(OskvarFile, PadNumbers12And20) {
    // Pad number 12 clears the pad code of every action, even where a built-in one exists, while
    // key number 10 still sets Key_A.
    apply(oskvar(3, 26, records(12, 10, 0, 0)));
    for (std::uint32_t action = 0; action < kActionCount; ++action) {
        EXPECT_EQ(actionTable()[action].m_padCode, 0) << action;
        EXPECT_EQ(actionTable()[action].m_keyCodes[0], Key_A);
    }
    resetActionTable();
    apply(oskvar(3, 26, records(20, 0, 0, 0)));
    for (std::uint32_t action = 0; action < kActionCount; ++action) {
        // Pad number 20 leaves actions 12 to 23 with their built-in code and clears the rest.
        const bool keeps = action >= 12 && action <= 23;
        EXPECT_EQ(actionTable()[action].m_padCode, keeps ? builtInActionTable()[action].m_padCode : 0) << action;
    }
    resetActionTable();
    // Key numbers 200 and 56 give no key and 100 gives Key_AccentGrave. The accepted key stays in
    // the third column; the empty ones before it are not closed up.
    apply(oskvar(3, 26, records(13, 200, 56, 100)));
    EXPECT_EQ(actionTable()[0].m_padCode, 27);
    EXPECT_EQ(actionTable()[0].m_keyCodes[0], 0);
    EXPECT_EQ(actionTable()[0].m_keyCodes[1], 0);
    EXPECT_EQ(actionTable()[0].m_keyCodes[2], Key_AccentGrave);
}

TEST_F(OskvarFile, Version1SetsOnlyTheFirstKey) {
    // Version 1 records hold only a pad number and one key: 3 becomes pad code 14 and 17 becomes
    // Key_Z. The other two key columns are not in the file, so they keep what the table had.
    std::vector<std::vector<std::uint16_t>> rows(26, {3, 17});
    apply(oskvar(1, 26, rows));
    EXPECT_EQ(actionTable()[1].m_padCode, 14);
    EXPECT_EQ(actionTable()[1].m_keyCodes[0], Key_Z);
    EXPECT_EQ(actionTable()[1].m_keyCodes[1], Key_Escape) << "kept";
}

TEST_F(OskvarFile, RefusedAndCutFilesChangeNothing) {
    MessageBoxes boxes;
    const auto rows = records(5, 10, 11, 12);
    apply(oskvar(4, 26, rows));
    // The header says 25 although 26 records follow, so the refusal rests on the count alone.
    apply(oskvar(3, 25, rows));
    // Checked before the cut files are applied, so it counts just the two refusals above.
    ASSERT_EQ(boxes.texts.size(), 2u);
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(boxes.texts[0].rfind("\"Oskvar\" file is different version!!", 0), 0u);
    EXPECT_EQ(boxes.texts[1].rfind("\"Oskvar\" file button count is different!!", 0), 0u);
    const Bytes full = oskvar(3, 26, rows);
    // Stops one byte short of the full file, which would be accepted and change the table.
    for (std::size_t size = 0; size < full.size(); ++size) {
        apply(Bytes(full.begin(), full.begin() + size));
    }
    // Compares the whole table with the built-in one, so a single record applied from any cut file
    // would show.
    EXPECT_EQ(std::memcmp(actionTable(), builtInActionTable(), sizeof(FActionBinding) * kActionCount), 0);
}

TEST_F(OskvarFile, ReadsTheToolsOwnFile) {
    Tessaly::ToolState state;
    state.setBuiltInValues();
    // Indexed by column, then by action: columns 0 and 1 of action 3 become the first two key
    // codes of that action.
    state.keyColumns[0][3] = 61;  // Key_E
    state.keyColumns[1][3] = 242;
    state.padMap[3] = 13;
    const auto bytes = Tessaly::assignFileBytes(state);
    apply(Bytes(bytes.begin(), bytes.end()));
    EXPECT_EQ(actionTable()[3].m_keyCodes[0], Key_E);
    // Key number 242 in the tool's second column comes back as Mouse_Middle.
    EXPECT_EQ(actionTable()[3].m_keyCodes[1], Mouse_Middle);
    EXPECT_EQ(actionTable()[3].m_padCode, padCode(16));
    // Actions 12-23 have no pad slot in the tool: the built-in d-pad stays.
    EXPECT_EQ(actionTable()[12].m_padCode, padCode(12));
}

}  // namespace
