// Diagnostics on Linux.
// Implements: debugger output to stderr, tracer detection through
// /proc/self/status, SIGTRAP breaks only when traced, replaceable message boxes
// (the default writes the box to stderr, line breaks as a box shows them).
// Does not: show any window for a message box.
#include "platform/os/diagnostics.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {
namespace {

// Writes the box as one block; a lone '\r' breaks the line, as it does in a box.
void writeMessageBox(const char* text, const char* caption) {
    ::flockfile(stderr);
    std::fprintf(stderr, "[message box] %s: ", caption ? caption : "");
    for (const char* c = text ? text : ""; *c != '\0'; ++c) {
        std::fputc(*c == '\r' && c[1] != '\n' ? '\n' : *c, stderr);
    }
    std::fputc('\n', stderr);
    std::fflush(stderr);
    ::funlockfile(stderr);
}

int defaultMessageBoxHandler(void*, const char* text, const char* caption, std::uint32_t flags) {
    writeMessageBox(text, caption);
    const char* configured = std::getenv("KORVANE_MESSAGEBOX_ANSWER");
    if (configured != nullptr) {
        if (std::strcmp(configured, "ok") == 0) return kAnswerOk;
        if (std::strcmp(configured, "cancel") == 0) return kAnswerCancel;
        if (std::strcmp(configured, "yes") == 0) return kAnswerYes;
        if (std::strcmp(configured, "no") == 0) return kAnswerNo;
    }
    return (flags & 0xF) == kMessageBoxYesNo ? kAnswerYes : kAnswerOk;
}

struct HandlerSlot {
    std::atomic<MessageBoxHandler> handler{defaultMessageBoxHandler};
    std::atomic<void*> context{nullptr};
};

HandlerSlot& handlerSlot() {
    static HandlerSlot slot;
    return slot;
}

}  // namespace

void debugOutput(const char* text) {
    if (text == nullptr) {
        return;
    }
    // One write call per message keeps lines of different threads apart.
    std::size_t length = std::strlen(text);
    const char* cursor = text;
    while (length > 0) {
        ssize_t written = ::write(STDERR_FILENO, cursor, length);
        if (written <= 0) {
            if (written < 0 && errno == EINTR) continue;
            return;
        }
        cursor += written;
        length -= static_cast<std::size_t>(written);
    }
}

bool isDebuggerPresent() {
    int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char buffer[4096];
    ssize_t total = 0;
    while (total < static_cast<ssize_t>(sizeof(buffer) - 1)) {
        ssize_t got = ::read(fd, buffer + total, sizeof(buffer) - 1 - static_cast<std::size_t>(total));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += got;
    }
    ::close(fd);
    buffer[total] = '\0';
    const char* field = std::strstr(buffer, "TracerPid:");
    if (field == nullptr) {
        return false;
    }
    return std::strtol(field + std::strlen("TracerPid:"), nullptr, 10) != 0;
}

void debugBreak() {
    if (isDebuggerPresent()) {
        std::raise(SIGTRAP);
    }
}

int messageBox(const char* text, const char* caption, std::uint32_t flags) {
    HandlerSlot& slot = handlerSlot();
    return slot.handler.load()(slot.context.load(), text, caption, flags);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler, void* context) {
    HandlerSlot& slot = handlerSlot();
    slot.context.store(context);
    return slot.handler.exchange(handler != nullptr ? handler : defaultMessageBoxHandler);
}

}  // namespace Platform
