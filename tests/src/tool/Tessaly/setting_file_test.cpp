/*
 * Tests the binary settings format: a four-byte marker followed by twenty 32-bit little-endian
 * values, 84 bytes in all. Reading starts from defaults and applies the values in file order until
 * one is missing or out of range, so earlier values stay applied and later ones keep their
 * defaults. The first tests work on byte arrays alone; the last ones use real files and cover the
 * forced mouse flags and the replacement of an existing file. Value n starts at byte 4 + 4n, the
 * offset that the tests use to damage a single value.
 */
#include "src/tool/Tessaly/setting_file.h"

#include "tests/src/tool/Tessaly/tool_test_support.h"

#include <cmath>
#include <cstring>

namespace {

using Tessaly::SettingFields;
using TestSupport::putU32;

// Copies the bytes of the float, since the file stores its bit pattern; converting the value would
// turn 1.6 into 1.
std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// A valid file, value by value; callers cut or change it.
std::vector<std::uint8_t> validFile() {
    std::vector<std::uint8_t> bytes = {'k', 'x', '3', 's'};
    // In file order: language, mouse camera, camera speed, screen mode, frame rate, vertical sync,
    // resolution index, anti-aliasing, shadow resolution, button display, three skip flags, SSAO,
    // width, height, turbo, motion blur, mouse capture, fixed camera. Many differ from the
    // defaults, so an applied value can be told from one that was skipped.
    const std::uint32_t values[20] = {2, 1, bitsOf(1.6f), 3, 2, 0, 5, 4, 2, 3, 1, 1, 0, 0, 2560, 1440, 1, 1, 1, 1};
    for (std::uint32_t value : values) putU32(bytes, value);
    return bytes;
}

// The fields hold the defaults before the bytes are applied, so whatever the reader does not reach
// shows its default in the result.
SettingFields applied(const std::vector<std::uint8_t>& bytes, const char* locale = "ja-JP") {
    SettingFields fields = Tessaly::toolDefaultSettings(locale);
    Tessaly::applySettingBytes(bytes.data(), bytes.size(), fields);
    return fields;
}

// Both Chinese locales give 1 and Korean gives 2; anything else falls back to 0, including an
// empty string and a single letter that only begins like "ko".
TEST(SettingFile, DefaultLanguageComesFromTheLocale) {
    const struct {
        const char* locale;
        int language;
    } cases[] = {{"ja-JP", 0}, {"zh-TW", 1}, {"zh-CN", 1}, {"ko-KR", 2}, {"en-US", 0}, {"", 0}, {"k", 0}};
    for (const auto& testCase : cases) {
        EXPECT_EQ(Tessaly::defaultLanguageForLocale(testCase.locale), testCase.language) << testCase.locale;
    }
}

// The Korean locale changes the language alone; the other expected values are the fixed defaults
// that later tests compare against.
TEST(SettingFile, DefaultsAreTheTools) {
    SettingFields fields = Tessaly::toolDefaultSettings("ko-KR");
    EXPECT_EQ(fields.language, 2);
    EXPECT_FLOAT_EQ(fields.cameraSpeed, 3.0f);
    EXPECT_EQ(fields.screenMode, 1);
    EXPECT_EQ(fields.frameRate, 1);
    EXPECT_TRUE(fields.verticalSync);
    EXPECT_EQ(fields.resolutionIndex, 8);
    EXPECT_EQ(fields.antiAliasing, 2);
    EXPECT_EQ(fields.shadowResolution, 4);
    EXPECT_EQ(fields.buttonDisplay, 1);
    EXPECT_TRUE(fields.ssao);
    EXPECT_EQ(fields.width, 1920);
    EXPECT_EQ(fields.height, 1080);
    EXPECT_FALSE(fields.skipLogos || fields.skipOpening || fields.skipAllMovies || fields.turboOnlyWhileHeld ||
                 fields.noMotionBlur || fields.fixedCamera);
}

TEST(SettingFile, AFullFileAppliesEveryValue) {
    SettingFields fields = applied(validFile());
    EXPECT_EQ(fields.language, 2);
    EXPECT_FLOAT_EQ(fields.cameraSpeed, 1.6f);
    EXPECT_EQ(fields.screenMode, 3);
    EXPECT_EQ(fields.frameRate, 2);
    EXPECT_FALSE(fields.verticalSync);
    EXPECT_EQ(fields.resolutionIndex, 5);
    EXPECT_EQ(fields.antiAliasing, 4);
    EXPECT_EQ(fields.shadowResolution, 2);
    EXPECT_EQ(fields.buttonDisplay, 3);
    EXPECT_TRUE(fields.skipLogos);
    EXPECT_TRUE(fields.skipOpening);
    EXPECT_FALSE(fields.skipAllMovies);
    EXPECT_FALSE(fields.ssao);
    // Index 5 is 1360 x 768, replaced by the width and height that follow.
    EXPECT_EQ(fields.width, 2560);
    EXPECT_EQ(fields.height, 1440);
    EXPECT_TRUE(fields.turboOnlyWhileHeld);
    EXPECT_TRUE(fields.noMotionBlur);
    EXPECT_TRUE(fields.mouseCapture);
    EXPECT_TRUE(fields.fixedCamera);
}

TEST(SettingFile, ReadingStopsAtTheFirstFault) {
    auto cut = [](std::size_t values) {
        std::vector<std::uint8_t> bytes = validFile();
        // Keeps the marker and the given number of whole values: cut(3) leaves 4 + 12 = 16 bytes.
        bytes.resize(4 + values * 4);
        return bytes;
    };
    // Marker and three values: language, mouse camera and camera speed apply.
    SettingFields three = applied(cut(3));
    EXPECT_EQ(three.language, 2);
    EXPECT_FLOAT_EQ(three.cameraSpeed, 1.6f);
    EXPECT_EQ(three.screenMode, 1);
    EXPECT_EQ(three.frameRate, 1);

    // Resolution index 6 with the width and height missing.
    std::vector<std::uint8_t> index6 = cut(14);
    // Byte 28 is the low byte of value 6. Its other three bytes are 0 already, so the value
    // becomes 6.
    index6[4 + 6 * 4] = 6;
    SettingFields size = applied(index6);
    // The fourteen values end just before the width, so the size set by the index, 1366 x 768,
    // remains.
    EXPECT_EQ(size.width, 1366);
    EXPECT_EQ(size.height, 768);

    // A width without its height applies neither.
    SettingFields widthOnly = applied(cut(15));
    // The 2560 in the file is dropped with its missing height. Width and height are a pair, and
    // the size of index 5 stays whole.
    EXPECT_EQ(widthOnly.width, 1360);
    EXPECT_EQ(widthOnly.height, 768);

    // A value of 3 for the language: nothing of the file applies.
    std::vector<std::uint8_t> badLanguage = validFile();
    badLanguage[4] = 3;
    SettingFields none = applied(badLanguage, "zh-TW");
    // The 1 comes from the zh-TW default. Language is the first value, so its fault stops
    // everything behind it.
    EXPECT_EQ(none.language, 1);
    EXPECT_FLOAT_EQ(none.cameraSpeed, 3.0f);

    // A negative value is out of range as an unsigned number.
    std::vector<std::uint8_t> negative = validFile();
    // Bytes 20 to 23 hold the frame rate, value 4. All bits set read as 4294967295, far above the
    // range.
    for (int i = 0; i < 4; ++i) negative[4 + 4 * 4 + i] = 0xFF;  // frame rate -1
    SettingFields stopped = applied(negative);
    // Screen mode precedes the fault and is applied; anti-aliasing follows it and keeps the
    // default 2.
    EXPECT_EQ(stopped.screenMode, 3);
    EXPECT_EQ(stopped.frameRate, 1);
    EXPECT_EQ(stopped.antiAliasing, 2);
}

TEST(SettingFile, CameraSpeedOutsideItsRangeOrNotANumberEndsReading) {
    // Just below 0.4, just above 5.0, a NaN and a negative number. A NaN makes every ordered
    // comparison false, so a check written only as "below minimum or above maximum" would let it
    // through.
    const float speeds[] = {0.39f, 5.01f, std::nanf(""), -1.0f};
    for (float speed : speeds) {
        std::vector<std::uint8_t> bytes = validFile();
        const std::uint32_t bits = bitsOf(speed);
        // Byte 12 is value 2, the camera speed.
        std::memcpy(bytes.data() + 12, &bits, 4);
        SettingFields fields = applied(bytes);
        EXPECT_FLOAT_EQ(fields.cameraSpeed, 3.0f) << speed;
        // Language lies before the speed and is applied, screen mode lies after it and is not.
        EXPECT_EQ(fields.language, 2) << speed;
        EXPECT_EQ(fields.screenMode, 1) << speed;
    }
    // Both limits belong to the range.
    for (float speed : {0.4f, 5.0f}) {
        std::vector<std::uint8_t> bytes = validFile();
        const std::uint32_t bits = bitsOf(speed);
        std::memcpy(bytes.data() + 12, &bits, 4);
        EXPECT_FLOAT_EQ(applied(bytes).cameraSpeed, speed);
    }
}

TEST(SettingFile, ZeroChoicesKeepTheirValueAndReadingGoesOn) {
    std::vector<std::uint8_t> bytes = validFile();
    // Unlike a value that is too large, a 0 here is no fault: the field keeps what it held and the
    // next value is read, down to the fixed camera at the end.
    bytes[4 + 3 * 4] = 0;  // screen mode 0
    bytes[4 + 6 * 4] = 0;  // resolution index 0: the index held (8) applies
    SettingFields fields = applied(bytes);
    EXPECT_EQ(fields.screenMode, 1);
    EXPECT_EQ(fields.resolutionIndex, 8);
    EXPECT_EQ(fields.frameRate, 2);
    EXPECT_TRUE(fields.fixedCamera);
}

TEST(SettingFile, WrongOrShortMarkerIgnoresTheFile) {
    std::vector<std::uint8_t> bytes = validFile();
    // The marker is compared with regard to case. A file shorter than the marker, even an empty
    // one, is handled like a wrong marker: language 0 is the ja-JP default, not the 2 in the file.
    bytes[0] = 'K';
    EXPECT_EQ(applied(bytes).language, 0);
    EXPECT_EQ(applied({'k', 'x', '3'}).language, 0);
    EXPECT_EQ(applied({}).language, 0);
}

TEST(SettingFile, WrittenFileMatchesTheHandWrittenBytes) {
    SettingFields fields = Tessaly::toolDefaultSettings("ja-JP");
    fields.language = 1;
    fields.mouseCamera = true;
    fields.mouseCapture = true;
    fields.cameraSpeed = 0.4f;
    fields.resolutionIndex = 0;
    fields.width = 2560;
    fields.height = 1080;
    fields.skipAllMovies = true;
    // Written out by hand so that the writer is not merely checked against its own reader. Low
    // bytes come first: 2560 is 0x0A00 and 1080 is 0x0438, while 0.4 has the bit pattern
    // 0x3ECCCCCD.
    const std::uint8_t expected[84] = {
        'k', 'x', '3', 's',
        1, 0, 0, 0,                 // language
        1, 0, 0, 0,                 // mouse camera
        0xCD, 0xCC, 0xCC, 0x3E,     // camera speed 0.4
        1, 0, 0, 0,                 // screen mode
        1, 0, 0, 0,                 // frame rate
        1, 0, 0, 0,                 // vertical sync
        0, 0, 0, 0,                 // resolution index
        2, 0, 0, 0,                 // anti-aliasing
        4, 0, 0, 0,                 // shadow resolution
        1, 0, 0, 0,                 // button display
        0, 0, 0, 0,                 // skip logos
        0, 0, 0, 0,                 // skip opening
        1, 0, 0, 0,                 // skip all movies
        1, 0, 0, 0,                 // SSAO
        0x00, 0x0A, 0, 0,           // width 2560
        0x38, 0x04, 0, 0,           // height 1080
        0, 0, 0, 0,                 // turbo only while held
        0, 0, 0, 0,                 // no motion blur
        1, 0, 0, 0,                 // mouse capture
        0, 0, 0, 0,                 // fixed camera
    };
    const auto bytes = Tessaly::settingFileBytes(fields);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), std::vector<std::uint8_t>(expected, expected + 84));
}

class SettingFileOnDisk : public TestSupport::ToolFixture {};

TEST_F(SettingFileOnDisk, MissingFileGivesDefaultsWithBothMouseFlagsOn) {
    // The folder is not made, so there is nothing to read and the language comes from the locale.
    SettingFields fields = Tessaly::readSettingFile(m_state->settingPath, "zh-TW");
    EXPECT_EQ(fields.language, 1);
    EXPECT_TRUE(fields.mouseCamera);
    EXPECT_TRUE(fields.mouseCapture);
}

TEST_F(SettingFileOnDisk, WriteThenReadRoundTripsAndLeavesNoTemporaryFile) {
    makeFolder();
    std::vector<std::uint8_t> file = validFile();
    // Byte 8 is the low byte of value 1.
    file[8] = 0;  // mouse camera 0 is still forced on after reading
    TestSupport::writeBytes(m_state->settingPath, file);
    SettingFields fields = Tessaly::readSettingFile(m_state->settingPath, "ja-JP");
    EXPECT_TRUE(fields.mouseCamera);
    EXPECT_EQ(fields.width, 2560);
    // Index 0 selects no size of its own, so the height of 1440 read back below can only come from
    // the explicit size in the file.
    fields.resolutionIndex = 0;
    ASSERT_TRUE(Tessaly::writeSettingFile(m_state->settingPath, fields));
    std::vector<std::uint8_t> written = TestSupport::readBytes(m_state->settingPath);
    ASSERT_EQ(written.size(), 84u);
    SettingFields again = Tessaly::readSettingFile(m_state->settingPath, "ja-JP");
    EXPECT_EQ(again.language, fields.language);
    EXPECT_EQ(again.height, 1440);
    // The data goes through a file with ".new" appended, which must have taken the place of the
    // real one by the time the writer returns.
    EXPECT_FALSE(std::filesystem::exists(m_state->settingPath + ".new"));
}

TEST_F(SettingFileOnDisk, AFailedWriteKeepsTheOldFile) {
    makeFolder();
    const std::vector<std::uint8_t> old = validFile();
    TestSupport::writeBytes(m_state->settingPath, old);
    // The new file cannot be made: a folder stands where it would go.
    std::filesystem::create_directories(m_state->settingPath + ".new");
    // The failure comes before the old file is touched, so its bytes stay as they were.
    EXPECT_FALSE(Tessaly::writeSettingFile(m_state->settingPath, Tessaly::toolDefaultSettings("")));
    EXPECT_EQ(TestSupport::readBytes(m_state->settingPath), old);
}

}  // namespace
