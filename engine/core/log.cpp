// The engine log and its default sink.
#include "engine/core/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <thread>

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

// Messages being handed to a sink, on all threads and on this one. A sink
// that is replaced may be destroyed as soon as the replacement returns, so
// the replacement waits until no other thread can still be inside it.
std::atomic<std::uint32_t> g_messagesInFlight{0};
thread_local std::uint32_t t_messagesInFlight = 0;

class InFlight {
public:
    InFlight() {
        g_messagesInFlight.fetch_add(1, std::memory_order_seq_cst);
        ++t_messagesInFlight;
    }
    ~InFlight() {
        --t_messagesInFlight;
        g_messagesInFlight.fetch_sub(1, std::memory_order_seq_cst);
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
};

// Returns once every message that may have read the old sink is through;
// a sink replacing itself from inside its own output does not wait for itself.
void waitForMessagesInFlight() {
    while (g_messagesInFlight.load(std::memory_order_seq_cst) > t_messagesInFlight) {
        std::this_thread::yield();
    }
}

PTTYCallback* exchangeSink(PTTYCallback* sink) {
    PTTYCallback* previous = currentSinkSlot().exchange(sink, std::memory_order_seq_cst);
    waitForMessagesInFlight();
    return previous;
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
    if (currentSinkSlot().compare_exchange_strong(self, g_defaultSinkGone.load() ? nullptr : defaultTTYCallback())) {
        waitForMessagesInFlight();
    }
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

PTTYCallback* setTTYCallback(PTTYCallback* sink) { return exchangeSink(sink); }

int logPrintf(std::uint32_t level, const char* format, ...) {
    const InFlight inFlight;
    PTTYCallback* sink = currentSinkSlot().load(std::memory_order_seq_cst);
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
