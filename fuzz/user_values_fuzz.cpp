// Fuzz target of the per-user values: the input is stored as the game's
// "WindowPosition" value under a per-user root of its own, read back (a value
// under 64 KiB reads as stored, a longer one not at all) and read as the
// window position. A number past the int range ends the text unread, and the
// position written back reads as itself.
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/engine_string.h"
#include "engine/core/log.h"
#include "engine/framework/main_window.h"
#include "framework/app/game_application.h"
#include "framework/app/window_position.h"
#include "fuzz/fuzz_support.h"
#include "platform/os/user_folders.h"

namespace {

class IdleGame : public FGameApplication {
public:
    int updateTick(float) override { return 0; }
    int stepPhysicsWorld(float) override { return 0; }
    FSceneObject* createScene(std::int32_t) override { return nullptr; }
};

constexpr const char* kKey = "Software\\Marlok\\korvane_fuzz";

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// The value's file, under a root made once.
const std::string& valuePath() {
    static const std::string path = [] {
        static FuzzSupport::DiscardingSink sink;
        Zizuz::setTTYCallback(&sink);
        const std::string root = FuzzSupport::makeScratchFolder("user_values_fuzz");
        ::setenv("KORVANE_USER_ROOT", root.c_str(), 1);
        const std::string folder = root + "/config/Marlok/korvane_fuzz";
        std::filesystem::create_directories(folder);
        return folder + "/WindowPosition";
    }();
    return path;
}

// The position the first 1,023 characters give, "%d %d" with numbers in the
// int range only, starting from (3, 4).
Zizuz::PFramework::WindowPosition expectedPosition(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size < 1023 ? size : 1023);
    Zizuz::PFramework::WindowPosition position{3, 4};
    const char* cursor = text.c_str();
    for (std::int32_t* value : {&position.x, &position.y}) {
        char* end = nullptr;
        errno = 0;
        const long long number = std::strtoll(cursor, &end, 10);
        if (end == cursor || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
            break;
        }
        *value = static_cast<std::int32_t>(number);
        cursor = end;
    }
    return position;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = valuePath();
    static IdleGame* game = [] {
        auto* made = new IdleGame;
        if (Zizuz::PString::assign(made->getSettings().m_applicationName, "korvane_fuzz") !=
            Zizuz::ZE_RESULT_NO_ERROR) {
            std::abort();
        }
        return made;
    }();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string value;
    const bool read = Platform::readUserValue(kKey, "WindowPosition", value);
    check(read == (size < 0x10000));
    check(!read || value == std::string(reinterpret_cast<const char*>(data), size));

    Zizuz::PFramework::WindowPosition& position = Zizuz::PFramework::getWindowPosition();
    position = {3, 4};
    readWindowPosition(*game);
    if (read) {
        const Zizuz::PFramework::WindowPosition expected = expectedPosition(data, size);
        check(position.x == expected.x && position.y == expected.y);
    }
    const Zizuz::PFramework::WindowPosition taken = position;
    check(writeWindowPosition(*game) == 0);
    position = {5, 6};
    readWindowPosition(*game);
    check(position.x == taken.x && position.y == taken.y);
    return 0;
}
