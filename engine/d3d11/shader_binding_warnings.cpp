// Once-per-run flags of the shader binding warnings.
#include "engine/d3d11/shader_binding_warnings.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/log.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Render-thread values without a lock, as the binding itself.
bool g_logged[static_cast<std::uint32_t>(PBindingWarning::kCount)] = {};

}  // namespace

void warnBadBinding(PBindingWarning kind, const char* format, ...) {
    bool& logged = g_logged[static_cast<std::uint32_t>(kind)];
    if (logged) {
        return;
    }
    logged = true;
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    logPrintf(1, "%s", text);
}

bool wasBindingWarningLogged(PBindingWarning kind) {
    return g_logged[static_cast<std::uint32_t>(kind)];
}

void resetBindingWarnings() {
    for (bool& logged : g_logged) {
        logged = false;
    }
}

}  // namespace PRendering
}  // namespace Zizuz
