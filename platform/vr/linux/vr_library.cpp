// Run-time libraries on Linux: mapped names and the dynamic loader.
#include <dlfcn.h>
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/vr/vr_runtime.h"

namespace Platform::Vr {

// Maps a library's home-system name to a Linux file name, opens it with the dynamic loader and
// looks up its exports. Loading goes through the mapping first, and an empty result or one with a
// slash yields null.
void mapLibraryName(const char* name, char* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) {
        return;
    }
    out[0] = '\0';
    if (name == nullptr) {
        return;
    }
    std::size_t length = std::strlen(name);
    if (length >= 4 && strcasecmp(name + length - 4, ".dll") == 0) {
        length -= 4;
    }
    // At most one suffix is dropped, in any letter case, and at least one character must remain
    // before it.
    for (const char* suffix : {"_x64", "_64"}) {
        const std::size_t size = std::strlen(suffix);
        if (length > size && strncasecmp(name + length - size, suffix, size) == 0) {
            length -= size;
            break;
        }
    }
    // A result longer than the buffer is cut to capacity - 1 characters and still terminated.
    std::snprintf(out, capacity, "lib%.*s.so", static_cast<int>(length), name);
}

void* loadLibrary(const char* name) {
    char mapped[300];
    mapLibraryName(name, mapped, sizeof(mapped));
    // A bare name: the loader's default search, never the working folder.
    if (mapped[0] == '\0' || std::strchr(mapped, '/') != nullptr) {
        return nullptr;
    }
    return dlopen(mapped, RTLD_NOW | RTLD_LOCAL);
}

void* findExport(void* library, const char* name) {
    return library != nullptr && name != nullptr ? dlsym(library, name) : nullptr;
}

}  // namespace Platform::Vr
