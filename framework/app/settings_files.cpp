// The two settings files read field by field, little-endian, with the range
// rules of each field; the per-user folder under Saved Games.
#include "framework/app/settings_files.h"

#include <cstring>
#include <string>

#include "engine/core/engine_string.h"
#include "framework/app/action_table.h"
#include "framework/app/input_codes.h"
#include "framework/core/text_helpers.h"
#include "platform/os/diagnostics.h"
#include "platform/os/file.h"
#include "platform/os/file_system.h"
#include "platform/os/user_folders.h"

namespace {

using namespace FInput;

constexpr char kToolFolder[] = "Marlok\\Quenvale_no_Torvik";
constexpr std::uint32_t kMaxSettingFileSize = 4096;
constexpr std::uint32_t kMaxOskvarFileSize = 4096;

// Filled by prepareUserFolder and empty until then; getUserFolderPath hands out this very buffer.
char g_userFolder[260] = {};

// Indexed by the key number in the tool's file, so the order is part of the file format: number 7
// is Key_Enter. An entry added in the middle would shift every later key.
constexpr std::int32_t kToolKeys[101] = {
    Key_None, Key_Up, Key_Down, Key_Left, Key_Right, Key_Left_Shift, Key_Left_Control, Key_Enter, Key_Space,
    Key_Escape, Key_A, Key_B, Key_C, Key_D, Key_L, Key_R, Key_X, Key_Z, Key_F1, Key_F2, Key_F3, Key_F4, Key_F5, Key_F6,
    Key_Numpad_0, Key_Numpad_1, Key_Numpad_2, Key_Numpad_3, Key_Numpad_4, Key_Numpad_5, Key_Numpad_6, Key_Numpad_7,
    Key_Numpad_8, Key_Numpad_9, Key_S, Key_None, Key_Slash, Key_Period, Key_Backslash, Key_F7, Key_F8, Key_F9,
    Key_F10, Key_F11, Key_F12, Key_1, Key_2, Key_3, Key_4, Key_5, Key_6, Key_7, Key_8, Key_9, Key_0, Key_Minus,
    Key_None, Key_None, Key_Backspace, Key_Q, Key_W, Key_E, Key_T, Key_Y, Key_U, Key_I, Key_O, Key_P, Key_None,
    Key_LeftBracket, Key_F, Key_G, Key_H, Key_J, Key_K, Key_Semicolon, Key_RightBracket, Key_V, Key_N, Key_M,
    Key_Comma, Key_Insert, Key_Home, Key_PageUp, Key_Delete, Key_End, Key_PageDown, Key_Numpad_Slash,
    Key_Numpad_Asterisk, Key_Numpad_Minus, Key_Numpad_Plus, Key_Numpad_Enter, Key_Numpad_Period, Key_Tab, Key_Equals,
    Key_Apostrophe, Key_Left_Alt, Key_Right_Control, Key_Right_Shift, Key_Right_Alt, Key_AccentGrave,
};

// Indexed by the preset number itself, so 8 is 1920 x 1080. Entry 0 only fills the place, as
// resolutionPresetSize refuses 0.
const struct {
    std::uint32_t width;
    std::uint32_t height;
} kPresets[12] = {{0, 0},       {720, 480},   {720, 576},   {1176, 664},  {1280, 720},  {1360, 768},
                  {1366, 768},  {1600, 900},  {1920, 1080}, {2048, 1152}, {2560, 1440}, {3840, 2160}};

// Works on unaligned bytes and any host order: 80 07 00 00 gives 0x780, or 1920. The casts come
// before the shifts so that a high last byte does not reach the sign bit of an int.
std::uint32_t readLe32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint16_t readLe16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Reads a whole small file of the tool's folder; the size read, 0 when missing.
std::uint32_t readToolFile(const char* name, std::uint8_t* buffer, std::uint32_t capacity) {
    char base[260];
    if (getUserDataFolder(base, sizeof base) != 0) {
        return 0;
    }
    char path[520];
    if (snprintf_s(path, sizeof path, "%s\\%s\\%s", base, kToolFolder, name) < 0) {
        return 0;
    }
    Platform::FileHandle handle = Platform::kInvalidFileHandle;
    if (Platform::openFileForReading(path, &handle) != Platform::FileStatus::Ok) {
        return 0;
    }
    // Starts at zero, and the read's own status is not looked at: this count alone tells the
    // caller how much arrived. One call reads at most capacity bytes, so a longer file is cut
    // there.
    std::uint32_t got = 0;
    Platform::readFile(handle, buffer, capacity, &got);
    Platform::closeFile(handle);
    return got;
}

// Reads the fields after the marker; stops at the first short or out-of-range field.
void readSettingFields(FFrameworkSettings& s, const std::uint8_t* bytes, std::uint32_t size) {
    // Each field takes four bytes and has no tag, so only its position tells what it is. When
    // reading stops, the fields already stored stay and the rest keep the values they had.
    std::uint32_t at = 0;
    auto next = [&](std::uint32_t* value) {
        // at grows only when four bytes were left, so it never passes size and the subtraction
        // cannot wrap. One to three bytes at the end count as a short field.
        if (size - at < 4) {
            return false;
        }
        *value = readLe32(bytes + at);
        at += 4;
        return true;
    };
    std::uint32_t v = 0;
    // 1 language
    if (!next(&v) || v > 2) return;
    s.m_language = v;
    // 2 mouse camera
    if (!next(&v) || v > 1) return;
    s.m_mouseCamera = s.m_mouseCapture = v != 0;
    // 3 camera speed, a float's bits; NaN lies outside every range
    if (!next(&v)) return;
    float speed = 0.0f;
    std::memcpy(&speed, &v, 4);
    if (!(speed >= s.m_cameraSpeedMin && speed <= s.m_cameraSpeedMax)) return;
    s.m_cameraSpeed = speed;
    // 4 screen mode
    if (!next(&v) || v > 3) return;
    // Zero is a valid value that keeps the current setting, unlike a value out of range, which
    // ends the reading. The same holds for the other numbered choices below.
    if (v != 0) s.m_screenMode = v;
    // 5 frame rate
    if (!next(&v) || v > 5) return;
    if (v != 0) s.m_frameRate = v;
    // 6 vertical sync
    if (!next(&v) || v > 1) return;
    s.m_verticalSync = v != 0;
    // 7 resolution preset
    if (!next(&v) || v > 11) return;
    if (v != 0) s.m_resolutionPreset = v;
    // Runs for a zero field too, so the size follows whichever preset is in force; fields 15 and
    // 16 may still replace it.
    resolutionPresetSize(s.m_resolutionPreset, &s.m_width, &s.m_height);
    // 8 anti-aliasing, 9 shadow resolution, 10 button display
    if (!next(&v) || v > 5) return;
    if (v != 0) s.m_antiAliasing = v;
    if (!next(&v) || v > 4) return;
    if (v != 0) s.m_shadowResolution = v;
    if (!next(&v) || v > 3) return;
    if (v != 0) s.m_inputDeviceKind = v;
    // 11-14 switches
    bool* switches[] = {&s.m_skipStartupLogo, &s.m_skipOpening, &s.m_skipAllMovies, &s.m_ambientOcclusion};
    // The order of the array is the order in the file. A value above 1 ends the whole read, not
    // just this switch.
    for (bool* flag : switches) {
        if (!next(&v) || v > 1) return;
        *flag = v == 1;
    }
    // 15 width, 16 height, stored together; a size the back buffer cannot
    // take keeps the preset's size.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Both are read before either is stored, so a file that ends after the width changes neither.
    if (!next(&width) || !next(&height)) return;
    if (width >= kMinBackBufferSide && width <= kMaxBackBufferSide && height >= kMinBackBufferSide &&
        height <= kMaxBackBufferSide) {
        s.m_width = width;
        s.m_height = height;
    } else {
        // Only the size is dropped here; the reading goes on with field 17.
        frameworkLog(1, "setting.bin: back-buffer size %ux%u ignored\n", width, height);
    }
    // 17-20 switches
    bool* later[] = {&s.m_highSpeedHoldOnly, &s.m_noMotionBlur, &s.m_mouseCapture, &s.m_noCameraAutoCentre};
    // The third of these writes m_mouseCapture again, over the value taken from field 2.
    for (bool* flag : later) {
        if (!next(&v) || v > 1) return;
        *flag = v == 1;
    }
}

void oskvarBox(const char* text) {
    Platform::messageBox(text, "Error", Platform::kMessageBoxIconError | Platform::kMessageBoxSystemModal);
}

}  // namespace

// The two names are kept aside because assigning a fresh struct would overwrite their pointers,
// and releaseSettingNames could then no longer free them.
void setDefaultSettings(FFrameworkSettings& s) {
    char* maker = s.m_makerName;
    char* application = s.m_applicationName;
    s = FFrameworkSettings{};
    s.m_makerName = maker;
    s.m_applicationName = application;
}

void releaseSettingNames(FFrameworkSettings& s) {
    Zizuz::PString::release(s.m_makerName);
    Zizuz::PString::release(s.m_applicationName);
}

// On false the outputs are untouched, so the caller keeps the size it had.
bool resolutionPresetSize(std::uint32_t preset, std::uint32_t* width, std::uint32_t* height) {
    if (preset < 1 || preset > 11) {
        return false;
    }
    *width = kPresets[preset].width;
    *height = kPresets[preset].height;
    return true;
}

int getUserDataFolder(char* out, std::uint32_t capacity) {
    std::string folder;
    if (out == nullptr || capacity == 0 || !Platform::savedGamesFolder(folder)) {
        return kEFail;
    }
    if (convertToUtf8(out, capacity, folder.c_str()) != 0) {
        return kEFail;
    }
    return 0;
}

// A null name gives the application's own folder instead of a file beside it. The base is zeroed
// first so that it is a valid string even if the folder lookup gives up early; missing names count
// as empty text.
void buildUserFilePath(const FFrameworkSettings& settings, char* out, std::uint32_t capacity, const char* name) {
    char base[260] = {};
    getUserDataFolder(base, sizeof base);
    const char* maker = Zizuz::PString::textOf(settings.m_makerName);
    const char* leaf = name != nullptr ? name : Zizuz::PString::textOf(settings.m_applicationName);
    snprintf_s(out, capacity, "%s\\%s\\%s", base, maker != nullptr ? maker : "", leaf != nullptr ? leaf : "");
}

// Has to run before getUserFolderPath is of use, for instance to the screenshots.
void prepareUserFolder(const FFrameworkSettings& settings) {
    buildUserFilePath(settings, g_userFolder, sizeof g_userFolder, nullptr);
    Platform::createDirectory(g_userFolder, true);
}

const char* getUserFolderPath() { return g_userFolder; }

void applySettingBytes(FFrameworkSettings& s, const std::uint8_t* bytes, std::uint32_t size) {
    // Null or short input only skips the fields; the values set below are still worked out from
    // the current settings.
    if (bytes != nullptr && size >= 4) {
        // The marker is optional: without it the fields start at once.
        const bool marked = std::memcmp(bytes, "kx3s", 4) == 0;
        readSettingFields(s, marked ? bytes + 4 : bytes, marked ? size - 4 : size);
    }
    // Set after the fields, so both end up true whatever fields 2 and 19 held.
    s.m_mouseCamera = true;
    s.m_mouseCapture = true;
    // Derived here because the fields may have changed the shadow resolution; 4 and any value not
    // listed give full scale.
    switch (s.m_shadowResolution) {
        case 1: s.m_shadowScale = 0.3f; break;
        case 2: s.m_shadowScale = 0.6f; break;
        case 3: s.m_shadowScale = 0.8f; break;
        default: s.m_shadowScale = 1.0f; break;
    }
}

void loadSettingFile(FFrameworkSettings& settings) {
    std::uint8_t bytes[kMaxSettingFileSize];
    // A missing file gives size 0. The buffer is then not looked at, and the settings keep their
    // values apart from those applySettingBytes always sets.
    const std::uint32_t size = readToolFile("setting.bin", bytes, sizeof bytes);
    applySettingBytes(settings, bytes, size);
}

// Numbers below 101 go through the table, mouse codes pass unchanged, and anything else becomes
// Key_None.
std::int32_t translateToolKey(std::uint32_t number) {
    if (number < 101) {
        return kToolKeys[number];
    }
    if (number >= Mouse_Left && number <= Mouse_WheelToward) {
        return static_cast<std::int32_t>(number);
    }
    return Key_None;
}

// 0 to 11 go straight to padCode and 13 stands for pad code 16; 12 and everything above 13 give 0,
// no button.
std::int32_t translateToolPad(std::uint32_t number) {
    if (number <= 11) {
        return padCode(static_cast<std::int32_t>(number));
    }
    if (number == 13) {
        return padCode(16);
    }
    return 0;
}

void applyOskvarBytes(const std::uint8_t* bytes, std::uint32_t size) {
    if (bytes == nullptr || size < 8 || std::memcmp(bytes, "vKsO", 4) != 0) {
        return;
    }
    const std::uint16_t version = readLe16(bytes + 4);
    if (version < 1 || version > 3) {
        oskvarBox("\"Oskvar\" file is different version!!\nYou have to use current \"Oskvar.exe\n\n"
                  "Oskvar.exe\xE3\x81\xA7\xE3\x82\xAD\xE3\x83\xBC\xE8\xA8\xAD\xE5\xAE\x9A\xE3\x81\x97\xE3\x81\xAA"
                  "\xE3\x81\x8A\xE3\x81\x97\xE3\x81\xA6\xE3\x81\x8F\xE3\x81\xA0\xE3\x81\x95\xE3\x81\x84\xE3\x80\x82\n");
        return;
    }
    // Records carry no action number: the position in the file is the index into the table.
    // Another count would therefore put bindings on the wrong actions.
    if (readLe16(bytes + 6) != kActionCount) {
        oskvarBox("\"Oskvar\" file button count is different!!\nYou have to use current \"Oskvar.exe\n\n"
                  "Oskvar.exe\xE3\x81\xA7\xE3\x82\xAD\xE3\x83\xBC\xE8\xA8\xAD\xE5\xAE\x9A\xE3\x81\x97\xE3\x81\xAA"
                  "\xE3\x81\x8A\xE3\x81\x97\xE3\x81\xA6\xE3\x81\x8F\xE3\x81\xA0\xE3\x81\x95\xE3\x81\x84\xE3\x80\x82\n");
        return;
    }
    // A record is a 16-bit pad number followed by one 16-bit key in version 1, or by three in
    // versions 2 and 3.
    const std::uint32_t recordSize = version == 1 ? 4 : 8;
    // The records are read in one piece before any is applied.
    if (size - 8 < recordSize * kActionCount) {
        return;
    }
    FActionBinding* table = actionTable();
    bool mouseSeen = false;
    for (std::uint32_t action = 0; action < kActionCount; ++action) {
        const std::uint8_t* record = bytes + 8 + action * recordSize;
        const std::uint16_t pad = readLe16(record);
        // A pad number of 14 or more clears the button, except for actions 12 to 23, which keep
        // the code they have: 20 clears action 5 but leaves action 12 alone.
        if (pad < 14) {
            table[action].m_padCode = translateToolPad(pad);
        } else if (action < 12 || action > 23) {
            table[action].m_padCode = 0;
        }
        if (version == 1) {
            const std::uint16_t key = readLe16(record + 2);
            // Version 1 sets only the first slot, so the other two keep their bindings. Mouse
            // codes are not accepted here and become Key_None.
            table[action].m_keyCodes[0] = key < 101 ? kToolKeys[key] : Key_None;
            continue;
        }
        for (int slot = 0; slot < 3; ++slot) {
            const std::uint16_t key = readLe16(record + 2 + 2 * slot);
            // Gathered over all records, because a single mouse binding anywhere turns off the
            // version 2 rule after the loop.
            mouseSeen = mouseSeen || (key >= Mouse_Left && key <= Mouse_WheelToward);
            table[action].m_keyCodes[slot] = translateToolKey(key);
        }
    }
    // Files of version 2 predate mouse bindings: cancel and confirm gain the buttons.
    if (version == 2 && !mouseSeen && table[1].m_keyCodes[0] == Key_Escape && table[2].m_keyCodes[0] == Key_Enter &&
        table[1].m_keyCodes[1] == 0 && table[2].m_keyCodes[1] == 0) {
        // Only the empty second slots are filled, and only while Escape and Enter are still in the
        // first ones, so a player's own choice is not overwritten.
        table[1].m_keyCodes[1] = Mouse_Right;
        table[2].m_keyCodes[1] = Mouse_Left;
    }
}

// A missing file gives size 0, which applyOskvarBytes turns away before its version check: the
// table stays as it is and no message box appears.
void loadOskvarFile() {
    std::uint8_t bytes[kMaxOskvarFileSize];
    const std::uint32_t size = readToolFile("oskvar.bin", bytes, sizeof bytes);
    applyOskvarBytes(bytes, size);
}
