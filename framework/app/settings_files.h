// The framework settings record, the per-user folder, and the readers of the
// settings tool's two files: "setting.bin" (settings) and "oskvar.bin" (keys
// and pad buttons of the 26 actions).
#pragma once

#include <cstdint>

struct FFrameworkSettings {
    // Engine strings.
    char* m_makerName = nullptr;
    char* m_applicationName = nullptr;
    float m_cameraSpeedMin = 0.1f;
    float m_cameraSpeedMax = 10.0f;
    std::uint32_t m_language = 0;
    bool m_mouseCamera = false;
    bool m_mouseCapture = true;
    float m_cameraSpeed = 2.0f;
    std::uint32_t m_screenMode = 1;
    std::uint32_t m_frameRate = 1;
    bool m_verticalSync = true;
    std::uint32_t m_resolutionPreset = 8;
    std::uint32_t m_antiAliasing = 1;
    std::uint32_t m_shadowResolution = 2;
    std::uint32_t m_inputDeviceKind = 1;
    bool m_skipStartupLogo = false;
    bool m_skipOpening = false;
    bool m_skipAllMovies = false;
    float m_shadowScale = 1.0f;
    bool m_ambientOcclusion = true;
    std::uint32_t m_width = 1920;
    std::uint32_t m_height = 1080;
    bool m_highSpeedHoldOnly = false;
    bool m_noMotionBlur = false;
    bool m_noCameraAutoCentre = false;
};

// The defaults of every value (names are left alone).
void setDefaultSettings(FFrameworkSettings& settings);
// Frees the two names (only when owned).
void releaseSettingNames(FFrameworkSettings& settings);

// Size of a resolution preset (1-11); false for any other.
bool resolutionPresetSize(std::uint32_t preset, std::uint32_t* width, std::uint32_t* height);
// Width and height from the file are taken only within this range.
constexpr std::uint32_t kMinBackBufferSide = 320;
constexpr std::uint32_t kMaxBackBufferSide = 16384;

// The Saved Games folder; 0, or E_FAIL when none is known.
constexpr int kEFail = static_cast<int>(0x80004005u);
int getUserDataFolder(char* out, std::uint32_t capacity);
// "<base>\<maker>\<name or application name>".
void buildUserFilePath(const FFrameworkSettings& settings, char* out, std::uint32_t capacity, const char* name);
// Builds the program-wide per-user folder path and creates its folders.
void prepareUserFolder(const FFrameworkSettings& settings);
const char* getUserFolderPath();

// Applies the file's bytes (as read from "setting.bin") to the record.
void applySettingBytes(FFrameworkSettings& settings, const std::uint8_t* bytes, std::uint32_t size);
// Reads "Marlok\Quenvale_no_Torvik\setting.bin"; never fails: a missing or
// short file leaves what was read so far. Mouse camera and capture end on.
void loadSettingFile(FFrameworkSettings& settings);

// Applies the bytes of a key and pad file to the action table.
void applyOskvarBytes(const std::uint8_t* bytes, std::uint32_t size);
// Reads "Marlok\Quenvale_no_Torvik\oskvar.bin" into the action table.
void loadOskvarFile();
// The tool's key numbers 0-100 to engine key codes; mouse codes 240-246 pass.
std::int32_t translateToolKey(std::uint32_t number);
std::int32_t translateToolPad(std::uint32_t number);
