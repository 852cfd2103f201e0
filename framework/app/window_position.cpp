#include "framework/app/window_position.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/engine_string.h"
#include "engine/framework/main_window.h"
#include "framework/app/game_application.h"
#include "framework/core/text_helpers.h"
#include "platform/os/user_folders.h"
#include "platform/window/window.h"

namespace {

constexpr std::uint32_t kTextCapacity = 1024;

void keyOf(FGameApplication& application, char* key, std::uint32_t capacity) {
    snprintf_s(key, capacity, "Software\\Marlok\\%s",
               Zizuz::PString::textOf(application.getSettings().m_applicationName));
}

}  // namespace

void readWindowPosition(FGameApplication& application) {
    char key[320];
    keyOf(application, key, sizeof key);
    std::string value;
    if (!Platform::readUserValue(key, "WindowPosition", value)) {
        return;
    }
    // At most 1,023 characters, so the text always ends before the buffer.
    char text[kTextCapacity] = {};
    std::memcpy(text, value.data(), value.size() < kTextCapacity - 1 ? value.size() : kTextCapacity - 1);
    Zizuz::PFramework::WindowPosition& position = Zizuz::PFramework::getWindowPosition();
    int x = position.x;
    int y = position.y;
    const int parsed = std::sscanf(text, "%d %d", &x, &y);
    if (parsed >= 1) {
        position.x = x;
    }
    if (parsed >= 2) {
        position.y = y;
    }
}

int writeWindowPosition(FGameApplication& application) {
    char key[320];
    keyOf(application, key, sizeof key);
    Zizuz::PFramework::WindowPosition position = Zizuz::PFramework::getWindowPosition();
    const Platform::WindowHandle window = Zizuz::PFramework::getMainWindow();
    Platform::WindowRect rect;
    if (window != nullptr && Platform::getWindowRect(window, rect)) {
        position.x = rect.left;
        position.y = rect.top;
    }
    char text[kTextCapacity];
    snprintf_s(text, sizeof text, "%d %d", static_cast<int>(position.x), static_cast<int>(position.y));
    return Platform::writeUserValue(key, "WindowPosition", text) ? 0 : 9;
}
