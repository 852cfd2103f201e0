// Fuzz target of the settings tool's two files, "setting.bin" and
// "oskvar.bin": the input is written as both in a per-user folder of its own
// and read by the game and by the tool. What the game takes must lie in the
// ranges its settings and bindings allow; what the tool reads and writes back
// must read the same once written (the tool rewrites files it was given).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "framework/app/action_table.h"
#include "framework/app/settings_files.h"
#include "fuzz/fuzz_support.h"
#include "platform/os/diagnostics.h"
#include "src/tool/Tessaly/assign_file.h"
#include "src/tool/Tessaly/setting_file.h"
#include "src/tool/Tessaly/tool_state.h"

namespace {

int answerOk(void*, const char*, const char*, std::uint32_t) { return Platform::kAnswerOk; }

// The tool's folder under a fresh per-user root, made once.
const std::string& toolFolder() {
    static const std::string folder = [] {
        static FuzzSupport::DiscardingSink sink;
        Zizuz::setTTYCallback(&sink);
        Platform::setMessageBoxHandler(&answerOk, nullptr);
        const std::string root = FuzzSupport::makeScratchFolder("settings_fuzz");
        ::setenv("KORVANE_USER_ROOT", root.c_str(), 1);
        const std::string made = root + "/data/Marlok/Quenvale_no_Torvik";
        std::filesystem::create_directories(made);
        return made;
    }();
    return folder;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// Every code a binding can hold: unbound, what the tool's 16-bit key or pad
// numbers translate to, and the built-in ones.
std::set<std::int32_t> translatedCodes(std::int32_t (*translate)(std::uint32_t)) {
    std::set<std::int32_t> codes{0};
    for (std::uint32_t n = 0; n < 0x10000; ++n) {
        codes.insert(translate(n));
    }
    return codes;
}

const std::set<std::int32_t>& knownKeyCodes() {
    static const std::set<std::int32_t> codes = [] {
        std::set<std::int32_t> made = translatedCodes(&translateToolKey);
        for (std::uint32_t action = 0; action < kActionCount; ++action) {
            made.insert(std::begin(builtInActionTable()[action].m_keyCodes),
                        std::end(builtInActionTable()[action].m_keyCodes));
        }
        return made;
    }();
    return codes;
}

const std::set<std::int32_t>& knownPadCodes() {
    static const std::set<std::int32_t> codes = [] {
        std::set<std::int32_t> made = translatedCodes(&translateToolPad);
        for (std::uint32_t action = 0; action < kActionCount; ++action) {
            made.insert(builtInActionTable()[action].m_padCode);
        }
        return made;
    }();
    return codes;
}

void checkGameSettings() {
    FFrameworkSettings s;
    loadSettingFile(s);
    check(s.m_language <= 2);
    check(s.m_cameraSpeed >= s.m_cameraSpeedMin && s.m_cameraSpeed <= s.m_cameraSpeedMax);
    check(s.m_screenMode >= 1 && s.m_screenMode <= 3);
    check(s.m_frameRate >= 1 && s.m_frameRate <= 5);
    check(s.m_resolutionPreset >= 1 && s.m_resolutionPreset <= 11);
    check(s.m_antiAliasing >= 1 && s.m_antiAliasing <= 5);
    check(s.m_shadowResolution >= 1 && s.m_shadowResolution <= 4);
    check(s.m_inputDeviceKind >= 1 && s.m_inputDeviceKind <= 3);
    check(s.m_width >= kMinBackBufferSide && s.m_width <= kMaxBackBufferSide);
    check(s.m_height >= kMinBackBufferSide && s.m_height <= kMaxBackBufferSide);
    check(s.m_mouseCamera && s.m_mouseCapture);
}

void checkGameBindings() {
    resetActionTable();
    loadOskvarFile();
    const FActionBinding* table = actionTable();
    for (std::uint32_t action = 0; action < kActionCount; ++action) {
        check(knownPadCodes().count(table[action].m_padCode) == 1);
        for (const std::int32_t code : table[action].m_keyCodes) {
            check(knownKeyCodes().count(code) == 1);
        }
    }
    resetActionTable();
}

bool sameFields(const Tessaly::SettingFields& a, const Tessaly::SettingFields& b) {
    return std::memcmp(Tessaly::settingFileBytes(a).data(), Tessaly::settingFileBytes(b).data(),
                       Tessaly::kSettingFileSize) == 0;
}

// Read, written, read again: the second reading is the first.
void checkToolSettings(const std::string& path) {
    const Tessaly::SettingFields read = Tessaly::readSettingFile(path, "ja_JP.UTF-8");
    check(read.cameraSpeed >= 0.4f && read.cameraSpeed <= 5.0f);
    const auto written = Tessaly::settingFileBytes(read);
    Tessaly::SettingFields again = Tessaly::toolDefaultSettings("ja_JP.UTF-8");
    Tessaly::applySettingBytes(written.data(), written.size(), again);
    check(sameFields(read, again));
}

void checkToolBindings(const std::string& path) {
    static Tessaly::ToolState read;
    static Tessaly::ToolState again;
    read.setBuiltInValues();
    if (!Tessaly::readAssignFile(read, path)) {
        return;
    }
    const auto written = Tessaly::assignFileBytes(read);
    again.setBuiltInValues();
    check(Tessaly::applyAssignBytes(written.data(), written.size(), again));
    const auto rewritten = Tessaly::assignFileBytes(again);
    check(written == rewritten);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = toolFolder();
    const std::string setting = folder + "/setting.bin";
    const std::string oskvar = folder + "/oskvar.bin";
    writeFile(setting, data, size);
    writeFile(oskvar, data, size);
    checkGameSettings();
    checkGameBindings();
    checkToolSettings(setting);
    checkToolBindings(oskvar);
    return 0;
}
