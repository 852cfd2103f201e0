// The data-path ring and the game's root folder.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "platform/os/process.h"

namespace {

constexpr std::uint32_t kDataPathCount = 16;
constexpr std::uint32_t kDataPathLength = 128;

char s_dataPaths[kDataPathCount][kDataPathLength];
std::uint32_t s_lastDataPath = 0;
char s_rootOverride[260] = {};

}  // namespace

// The result lies in a ring of 16 buffers, so the sixteenth call after this one overwrites it;
// copy a path that must last longer.
const char* makeDataPath(const char* relative) {
    s_lastDataPath = (s_lastDataPath + 1) % kDataPathCount;
    char* buffer = s_dataPaths[s_lastDataPath];
    snprintf_s(buffer, kDataPathLength, "%s/%s", "data", relative != nullptr ? relative : "");
    return buffer;
}

void overrideGameRootPath(const char* root) {
    snprintf_s(s_rootOverride, sizeof s_rootOverride, "%s", root != nullptr ? root : "");
}

// Returns 0 on success and 9 on failure. A set override wins and is copied untrimmed.
int getGameRootPath(char* buffer, std::uint32_t capacity) {
    if (buffer == nullptr || capacity == 0) {
        return 9;
    }
    if (s_rootOverride[0] != '\0') {
        snprintf_s(buffer, capacity, "%s", s_rootOverride);
        return 0;
    }
    if (Platform::getExecutablePath(buffer, capacity) == 0) {
        return 9;
    }
    std::uint32_t seen = 0;
    // Cuts after the third slash from the end and keeps that slash: "/a/b/c/game" becomes "/a/". A
    // path with fewer slashes stays whole.
    for (std::size_t at = std::strlen(buffer); at > 0; --at) {
        if (buffer[at - 1] == '/' && ++seen == 3) {
            buffer[at] = '\0';
            break;
        }
    }
    return 0;
}
