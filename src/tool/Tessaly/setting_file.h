// The settings file setting.bin: 84 bytes, the marker "kx3s" and twenty
// little-endian 32-bit values; the tool's defaults, reader and writer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Tessaly {

constexpr std::size_t kSettingFileSize = 84;

// The values of setting.bin as the main dialog holds them.
struct SettingFields {
    std::int32_t language = 0;
    bool mouseCapture = false;
    float cameraSpeed = 3.0f;
    std::int32_t screenMode = 1;
    std::int32_t frameRate = 1;
    bool verticalSync = true;
    std::int32_t resolutionIndex = 8;
    std::int32_t antiAliasing = 2;
    std::int32_t shadowResolution = 4;
    std::int32_t buttonDisplay = 1;
    bool skipLogos = false;
    bool skipOpening = false;
    bool skipAllMovies = false;
    bool ssao = true;
    std::int32_t width = 1920;
    std::int32_t height = 1080;
    bool turboOnlyWhileHeld = false;
    bool noMotionBlur = false;
    bool mouseCamera = false;
    bool fixedCamera = false;
};

// The language the locale name chooses: "ja" 0, "zh" 1, "ko" 2, else 0.
std::int32_t defaultLanguageForLocale(const std::string& localeName);

// The tool defaults, the language from the locale name.
SettingFields toolDefaultSettings(const std::string& localeName);

// The size a resolution index stands for; false for 0 and unknown indexes.
bool resolutionForIndex(std::int32_t index, std::int32_t& width, std::int32_t& height);

// Applies the file's bytes over the fields as the tool's reader does: stops at
// a short or wrong marker, a short value or a value out of range, keeping what
// was applied so far. The closing step (both mouse flags on) is not part of it.
void applySettingBytes(const std::uint8_t* data, std::size_t size, SettingFields& fields);

// The file's 84 bytes for the fields.
std::array<std::uint8_t, kSettingFileSize> settingFileBytes(const SettingFields& fields);

// The tool's reader: defaults, the file if it can be read, then both mouse
// flags forced on.
SettingFields readSettingFile(const std::string& path, const std::string& localeName);
// The tool's writer. False when the file could not be replaced (the old file
// is then unchanged).
bool writeSettingFile(const std::string& path, const SettingFields& fields);

}  // namespace Tessaly
