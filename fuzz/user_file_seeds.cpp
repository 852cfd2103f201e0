// Writes the seed corpora of the per-user file targets with the writers of
// those files: "setting.bin" and "oskvar.bin" as the settings tool writes them
// (and the older key file versions it still reads), the achievement file as
// the store client stores it, and the window position as the game stores it.
//   zizuz_fuzz_user_file_seeds settings|store|user_values DIR
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine_string.h"
#include "engine/framework/main_window.h"
#include "framework/app/game_application.h"
#include "framework/app/window_position.h"
#include "platform/os/user_folders.h"
#include "platform/store/file_store.h"
#include "src/tool/Tessaly/assign_file.h"
#include "src/tool/Tessaly/setting_file.h"
#include "src/tool/Tessaly/tool_state.h"

namespace {

// Replaces what an earlier run left at the path. A failed open also makes the write fail, so the
// stream state answers for both.
bool writeBytes(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// Each write stands left of "&& ok", so one failure makes the result false but the later files are
// still written.
bool writeSettings(const std::string& dir) {
    bool ok = true;
    Tessaly::SettingFields fields = Tessaly::toolDefaultSettings("ja_JP.UTF-8");
    ok = Tessaly::writeSettingFile(dir + "/setting_default.bin", fields) && ok;
    // Replaces all fields, so the changes below build on the Korean defaults and carry over into
    // the huge-size file too.
    fields = Tessaly::toolDefaultSettings("ko_KR.UTF-8");
    fields.cameraSpeed = 0.4f;
    fields.screenMode = 3;
    fields.resolutionIndex = 0;
    fields.width = 1000;
    fields.height = 700;
    fields.skipAllMovies = true;
    fields.fixedCamera = true;
    ok = Tessaly::writeSettingFile(dir + "/setting_own_size.bin", fields) && ok;
    fields.width = 100000;  // past what a back buffer takes
    ok = Tessaly::writeSettingFile(dir + "/setting_huge_size.bin", fields) && ok;

    Tessaly::ToolState state;
    state.setBuiltInValues();
    ok = Tessaly::writeAssignFile(state, dir + "/oskvar_default.bin") && ok;
    state.keyColumns[1][3] = 241;  // a mouse button
    state.padMap[2] = 13;
    auto bytes = Tessaly::assignFileBytes(state);
    ok = writeBytes(dir + "/oskvar_mouse.bin", bytes.data(), bytes.size()) && ok;
    // Version 2: the same records; version 1: the pad and the first key only.
    state.setBuiltInValues();
    // Starts again from the built-in values, without the mouse button and pad change above, so
    // this file differs from the default bytes in byte 4 alone.
    bytes = Tessaly::assignFileBytes(state);
    bytes[4] = 2;
    ok = writeBytes(dir + "/oskvar_version2.bin", bytes.data(), bytes.size()) && ok;
    // Keeps the 8-byte head and sets its version byte, at offset 4, to 1.
    std::vector<std::uint8_t> first(bytes.begin(), bytes.begin() + 8);
    first[4] = 1;
    for (std::size_t action = 0; action < 26; ++action) {
        // Each action has an 8-byte record after the head, and only its first 4 bytes are kept:
        // action 2 copies bytes 24 to 27. The 26 actions give a file of 8 + 26 * 4 = 112 bytes.
        first.insert(first.end(), bytes.begin() + 8 + 8 * action, bytes.begin() + 8 + 8 * action + 4);
    }
    ok = writeBytes(dir + "/oskvar_version1.bin", first.data(), first.size()) && ok;
    return ok;
}

// Writes each text as a store file, then lets the client load it, set an achievement and store it
// again at the same path, so the seed is what the client leaves there.
bool writeStore(const std::string& dir) {
    const char* const texts[] = {
        "SCRAFT\t1\tFinal art\tUse an S-craft\nTBONUS\t0\tBonus\tTeam bonus\nFASTATTACK\t0\t\t\n",
        "ONLY\t1\n",
        "",
    };
    bool ok = true;
    int n = 0;
    for (const char* text : texts) {
        const std::string path = dir + "/achievements_" + std::to_string(n++) + ".txt";
        ok = writeBytes(path, text, std::strlen(text)) && ok;
        Platform::FileStoreClient client(path.c_str(), 480);
        client.setLoggedOn(true);
        // n was already raised for the path, so n == 1 means the first text, the only one that
        // lists TBONUS; for the other two the client has to refuse it. A failed step skips the
        // ones after it.
        ok = client.requestCurrentStats() && client.setAchievement("TBONUS") == (n == 1) && client.storeStats() && ok;
    }
    return ok;
}

// Overrides with empty steps, so a game object can exist just to supply its settings and be passed
// to writeWindowPosition.
class IdleGame : public FGameApplication {
public:
    int updateTick(float) override { return 0; }
    int stepPhysicsWorld(float) override { return 0; }
    FSceneObject* createScene(std::int32_t) override { return nullptr; }
};

bool writeUserValues(const std::string& dir) {
    // mkdtemp replaces the six X characters inside this string, so root then names the folder
    // really made.
    std::string root = (std::filesystem::temp_directory_path() / "user_value_seeds_XXXXXX").string();
    if (::mkdtemp(root.data()) == nullptr) {
        return false;
    }
    ::setenv("KORVANE_USER_ROOT", root.c_str(), 1);
    IdleGame game;
    // This name is the last part of the key read back below; the two must stay equal or the value
    // is not found.
    bool ok = Zizuz::PString::assign(game.getSettings().m_applicationName, "korvane_seeds") == Zizuz::ZE_RESULT_NO_ERROR;
    // The origin, a usual place, one left of the origin, and the two ends of the 32-bit range. The
    // lowest value is written as a subtraction because 2147483648 does not fit an int.
    const Zizuz::PFramework::WindowPosition positions[] = {{0, 0}, {120, 80}, {-1920, 40}, {2147483647, -2147483647 - 1}};
    int n = 0;
    for (const auto& position : positions) {
        // The call below takes only the game, so the position is handed over through this
        // reference.
        Zizuz::PFramework::getWindowPosition() = position;
        std::string value;
        // Stores the value under the scratch root, then reads it back as text, which becomes the
        // seed.
        ok = writeWindowPosition(game) == 0 &&
             Platform::readUserValue("Software\\Marlok\\korvane_seeds", "WindowPosition", value) && ok;
        ok = writeBytes(dir + "/window_position_" + std::to_string(n++) + ".txt", value.data(), value.size()) && ok;
    }
    // Removes the scratch root only after the last value is read; the seeds themselves are in dir.
    std::filesystem::remove_all(root);
    return ok;
}

}  // namespace

// Exit code 2 means wrong arguments or an unknown kind, and 1 means at least one seed failed.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s settings|store|user_values DIR\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    const std::string dir = argv[2];
    bool ok = false;
    if (kind == "settings") {
        ok = writeSettings(dir);
    } else if (kind == "store") {
        ok = writeStore(dir);
    } else if (kind == "user_values") {
        ok = writeUserValues(dir);
    } else {
        std::fprintf(stderr, "unknown kind %s\n", argv[1]);
        return 2;
    }
    if (!ok) {
        std::fprintf(stderr, "the %s seeds could not all be written to %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
