// The setting.bin reader and writer of the settings tool.
#include "src/tool/Tessaly/setting_file.h"

#include "src/tool/Tessaly/settings_storage.h"

#include <cstdio>
#include <cstring>

namespace Tessaly {
namespace {

// Converts the tool's settings to and from a fixed layout: a four-byte marker followed by twenty
// 32-bit little-endian values. Reading starts from defaults chosen by locale and lays the file's
// values over them one at a time, stopping at the first that is out of range, so a damaged or
// short file still yields a complete set. Writing puts out every value in the same order. That
// order exists twice, in the switch of applySettingBytes and in the array of settingFileBytes, and
// the two have to change together.
const std::uint8_t kSettingMarker[4] = {'k', 'x', '3', 's'};

struct Resolution {
    std::int32_t width, height;
};

// Indexed by the stored resolution number, so 8 means 1920 x 1080. Entry 0 fills the place of "no
// choice" and is refused by resolutionForIndex.
const Resolution kResolutions[12] = {
    {0, 0},       {720, 480},   {720, 576},   {1176, 664},  {1280, 720},  {1360, 768},
    {1366, 768},  {1600, 900},  {1920, 1080}, {2048, 1152}, {2560, 1440}, {3840, 2160},
};

// Building the value byte by byte makes it independent of the host's byte order and of alignment:
// 80 07 00 00 reads as 0x780, or 1920.
std::uint32_t readU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void writeU32(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
    p[3] = static_cast<std::uint8_t>(value >> 24);
}

// Copying the bytes is the defined way to reinterpret them; reading through a cast pointer would
// break the aliasing rules.
float asFloat(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

std::uint32_t floatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// A choice value where 0 keeps the value held.
void applyChoice(std::uint32_t value, std::int32_t& field) {
    if (value != 0) field = static_cast<std::int32_t>(value);
}

}  // namespace

// Just the first two characters count, so "zh-TW" gives 1 and "ko-KR" gives 2. A shorter or empty
// name is fine for substr and falls through to 0.
std::int32_t defaultLanguageForLocale(const std::string& localeName) {
    const std::string prefix = localeName.substr(0, 2);
    if (prefix == "zh") return 1;
    if (prefix == "ko") return 2;
    return 0;
}

SettingFields toolDefaultSettings(const std::string& localeName) {
    SettingFields fields;
    fields.language = defaultLanguageForLocale(localeName);
    return fields;
}

// On a refused index the two outputs keep their values, which lets applySettingBytes ignore the
// result.
bool resolutionForIndex(std::int32_t index, std::int32_t& width, std::int32_t& height) {
    if (index <= 0 || index >= 12) {
        return false;
    }
    width = kResolutions[index].width;
    height = kResolutions[index].height;
    return true;
}

// Values accepted before a bad one stay applied. If the value at index 3 is 9, above its maximum
// of 3, then language, mouse camera and camera speed are taken and the rest keeps what fields held
// on entry.
void applySettingBytes(const std::uint8_t* data, std::size_t size, SettingFields& fields) {
    // The size test comes first so that memcmp does not read beyond a short buffer.
    if (size < 4 || std::memcmp(data, kSettingMarker, 4) != 0) {
        return;
    }
    // The maximum each value accepts, compared unsigned so that a negative
    // value is out of range; the camera speed and the size have their own rules.
    static const std::uint32_t kMaximum[20] = {2, 1, 0, 3, 5, 1, 11, 5, 4, 3, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1};
    // The width waits here until the height has been read, so data that ends between the two does
    // not leave a mixed size.
    std::int32_t heldWidth = 0;
    for (std::size_t index = 0; index < 20; ++index) {
        const std::size_t offset = 4 + index * 4;
        // Ends quietly at the last complete value: 12 bytes hold the marker and two values, and
        // the third would need 16.
        if (offset + 4 > size) {
            return;
        }
        const std::uint32_t value = readU32(data + offset);
        if (index == 2) {
            // A speed that is not a number is out of range as well.
            const float speed = asFloat(value);
            if (!(speed >= 0.4f && speed <= 5.0f)) return;
            fields.cameraSpeed = speed;
            continue;
        }
        if (index == 14) {
            heldWidth = static_cast<std::int32_t>(value);
            continue;
        }
        if (index == 15) {
            // Coming after index 6, the stored size replaces the one derived from the resolution
            // number.
            fields.width = heldWidth;
            fields.height = static_cast<std::int32_t>(value);
            continue;
        }
        // Indexes 2, 14 and 15 have been handled above, so their zeros in kMaximum are mere
        // placeholders.
        if (value > kMaximum[index]) {
            return;
        }
        const bool flag = value == 1;
        switch (index) {
        case 0: fields.language = static_cast<std::int32_t>(value); break;
        // Sets the capture flag as well, which serves data too short to reach index 18; longer
        // data overrides it there.
        case 1: fields.mouseCamera = flag; fields.mouseCapture = flag; break;
        case 3: applyChoice(value, fields.screenMode); break;
        case 4: applyChoice(value, fields.frameRate); break;
        case 5: fields.verticalSync = flag; break;
        case 6:
            applyChoice(value, fields.resolutionIndex);
            // Uses the number now held, not the one read: a 0 in the file keeps the earlier
            // number, and its size is looked up again.
            resolutionForIndex(fields.resolutionIndex, fields.width, fields.height);
            break;
        case 7: applyChoice(value, fields.antiAliasing); break;
        case 8: applyChoice(value, fields.shadowResolution); break;
        case 9: applyChoice(value, fields.buttonDisplay); break;
        case 10: fields.skipLogos = flag; break;
        case 11: fields.skipOpening = flag; break;
        case 12: fields.skipAllMovies = flag; break;
        case 13: fields.ssao = flag; break;
        case 16: fields.turboOnlyWhileHeld = flag; break;
        case 17: fields.noMotionBlur = flag; break;
        case 18: fields.mouseCapture = flag; break;
        case 19: fields.fixedCamera = flag; break;
        default: break;
        }
    }
}

std::array<std::uint8_t, kSettingFileSize> settingFileBytes(const SettingFields& fields) {
    std::array<std::uint8_t, kSettingFileSize> bytes{};
    std::memcpy(bytes.data(), kSettingMarker, 4);
    // The values go out without a range check. One above its maximum in applySettingBytes would
    // make the next read stop there and lose everything behind it.
    const std::uint32_t values[20] = {
        static_cast<std::uint32_t>(fields.language),
        fields.mouseCamera ? 1u : 0u,
        floatBits(fields.cameraSpeed),
        static_cast<std::uint32_t>(fields.screenMode),
        static_cast<std::uint32_t>(fields.frameRate),
        fields.verticalSync ? 1u : 0u,
        static_cast<std::uint32_t>(fields.resolutionIndex),
        static_cast<std::uint32_t>(fields.antiAliasing),
        static_cast<std::uint32_t>(fields.shadowResolution),
        static_cast<std::uint32_t>(fields.buttonDisplay),
        fields.skipLogos ? 1u : 0u,
        fields.skipOpening ? 1u : 0u,
        fields.skipAllMovies ? 1u : 0u,
        fields.ssao ? 1u : 0u,
        static_cast<std::uint32_t>(fields.width),
        static_cast<std::uint32_t>(fields.height),
        fields.turboOnlyWhileHeld ? 1u : 0u,
        fields.noMotionBlur ? 1u : 0u,
        fields.mouseCapture ? 1u : 0u,
        fields.fixedCamera ? 1u : 0u,
    };
    for (std::size_t i = 0; i < 20; ++i) {
        // Value 14, the width, lands at offset 4 + 56 = 60.
        writeU32(bytes.data() + 4 + i * 4, values[i]);
    }
    return bytes;
}

// A file that cannot be read simply leaves the locale defaults, so the caller gets usable settings
// in either case.
SettingFields readSettingFile(const std::string& path, const std::string& localeName) {
    SettingFields fields = toolDefaultSettings(localeName);
    std::vector<std::uint8_t> bytes;
    if (readFileStart(path, kSettingFileSize, bytes)) {
        applySettingBytes(bytes.data(), bytes.size(), fields);
    }
    // Set after the file has been applied, so the stored values of these two flags have no effect
    // on what this function returns.
    fields.mouseCamera = true;
    fields.mouseCapture = true;
    return fields;
}

// The whole image is built in memory before replaceFile is called, and a failure is reported
// through the return value.
bool writeSettingFile(const std::string& path, const SettingFields& fields) {
    const auto bytes = settingFileBytes(fields);
    if (!replaceFile(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) {
        // Saving settings stays silent for the player; the line helps a developer.
        std::fprintf(stderr, "Tessaly: %s could not be written\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace Tessaly
