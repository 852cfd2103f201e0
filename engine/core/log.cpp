// The engine log and its default sink.
#include "engine/core/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "platform/os/diagnostics.h"

namespace Zizuz {
namespace {

// Set when the default sink has been torn down at exit; later messages go
// straight to the debugger output instead of through a destroyed object.
std::atomic<bool> g_defaultSinkGone{false};

std::atomic<PTTYCallback*>& currentSinkSlot() {
    static std::atomic<PTTYCallback*> slot{defaultTTYCallback()};
    return slot;
}

}  // namespace

PTTYCallback::~PTTYCallback() {
    if (this == defaultTTYCallback()) {
        g_defaultSinkGone.store(true);
        PTTYCallback* self = this;
        currentSinkSlot().compare_exchange_strong(self, nullptr);
        return;
    }
    PTTYCallback* self = this;
    currentSinkSlot().compare_exchange_strong(self, g_defaultSinkGone.load() ? nullptr : defaultTTYCallback());
}

void PTTYCallback::output(std::uint32_t level, const char* text) {
    Platform::debugOutput(text);
    if (level == 4 && Platform::isDebuggerPresent()) {
        Platform::debugBreak();
    }
}

bool PTTYCallback::isLevelEnabled(std::uint32_t) {
    return true;
}

PTTYCallback* defaultTTYCallback() {
    static PTTYCallback sink;
    return &sink;
}

PTTYCallback* currentTTYCallback() {
    return currentSinkSlot().load(std::memory_order_acquire);
}

PTTYCallback* setTTYCallback(PTTYCallback* sink) {
    return currentSinkSlot().exchange(sink, std::memory_order_acq_rel);
}

int logPrintf(std::uint32_t level, const char* format, ...) {
    PTTYCallback* sink = currentTTYCallback();
    if (sink != nullptr && !sink->isLevelEnabled(level)) {
        return 0;
    }
    char buffer[kLogBufferSize];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (written < 0) {
        buffer[0] = '\0';
    }
    if (sink != nullptr) {
        sink->output(level, buffer);
    } else {
        Platform::debugOutput(buffer);
    }
    if ((level == 3 || level == 4) && Platform::isDebuggerPresent()) {
        Platform::debugBreak();
    }
    return 0;
}

}  // namespace Zizuz
