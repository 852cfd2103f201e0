#include "framework/app/window_position.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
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

// One "%d" of the stored text: blanks, a sign and digits. A number past the
// int range does not parse (sscanf would wrap it into a position far off any
// screen); false leaves the value and the cursor as they were.
bool readDecimal(const char*& cursor, std::int32_t* value) {
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(cursor, &end, 10);
    if (end == cursor || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        return false;
    }
    *value = static_cast<std::int32_t>(number);
    cursor = end;
    return true;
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
    const char* cursor = text;
    if (readDecimal(cursor, &position.x)) {
        (void)readDecimal(cursor, &position.y);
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
