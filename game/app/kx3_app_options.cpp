// The game's own command-line options.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/framework/framework_options.h"
#include "framework/app/save_slot_files.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"

void KX3App::parseCommandLine(char** arguments, std::uint32_t count) {
    FGameApplication::parseCommandLine(arguments, count);
    for (std::uint32_t index = 0; index < count && arguments != nullptr; ++index) {
        if (arguments[index] == nullptr) {
            continue;
        }
        char buffer[1024];
        std::strncpy(buffer, arguments[index], sizeof buffer - 1);
        buffer[sizeof buffer - 1] = '\0';
        char* colon = std::strchr(buffer, ':');
        const char* value = nullptr;
        if (colon != nullptr) {
            *colon = '\0';
            value = colon + 1;
        }
        const char* name = buffer;
        if (_stricmp(name, "-map") == 0 && value != nullptr) {
            setNextMapName(value);
        } else if (_stricmp(name, "-cmd") == 0 || _stricmp(name, "-event") == 0) {
            // Accepted for the tools that pass them; nothing reads them.
        } else if (_stricmp(name, "-screen_half") == 0) {
            m_commandLineFlags.halfSizeWindow = 1;
        } else if (_stricmp(name, "-active_force") == 0) {
            m_commandLineFlags.forcedActivity = 1;
        } else if (_stricmp(name, "-use_tty") == 0) {
            m_commandLineFlags.debugConsole = 1;
        } else if (_stricmp(name, "-compile") == 0) {
            setCompileOn(true);
        } else if (_stricmp(name, "-auto_load") == 0 && value != nullptr) {
            // Read as a decimal number as atol would ("" and "x" are slot 0);
            // a number that names no save slot is refused rather than kept
            // in 16 bits, where 65,537 would have become slot 1.
            errno = 0;
            const long slot = std::strtol(value, nullptr, 10);
            if (errno == 0 && isValidSaveNumber(static_cast<int>(std::clamp<long>(slot, -1, kSaveSlotCount)))) {
                m_autoLoadSlot = static_cast<std::int16_t>(slot);
            } else {
                Zizuz::logPrintf(1, "-auto_load:%.32s names no save slot (0-%d); the option is ignored\n", value,
                                 kSaveSlotCount - 1);
            }
        } else if (_stricmp(name, "-host") == 0 && value != nullptr) {
            // The first character of the value is skipped: "-host:x123" is 123.
            const int handle = value[0] != '\0' ? std::atoi(value + 1) : 0;
            Zizuz::PFramework::getFrameworkOptions().hostWindow = static_cast<std::uint32_t>(handle);
        } else if (_stricmp(name, "-hide_err") == 0) {
            m_commandLineFlags.errorDisplay = 0;
        } else if (_stricmp(name, "-print") == 0) {
            setPrintOn(true);
        } else if (_stricmp(name, "-save_input_log") == 0) {
            m_inputLogMode = 1;
        } else if (_stricmp(name, "-load_input_log") == 0) {
            m_inputLogMode = 2;
        }
    }
}
