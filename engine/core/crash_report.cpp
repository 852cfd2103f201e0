// The crash report: the back-trace of the crashing thread, filtered to the
// program's own frames, in a system-modal error box; then the process ends.
#include "engine/core/crash_report.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/os/diagnostics.h"
#include "platform/os/process.h"
#include "platform/os/stack_trace.h"
#include "platform/os/thread.h"

namespace Zizuz {
namespace PThreadWin32 {
namespace {

constexpr const char kNoFramesText[] = "An error occured.\rClick 'OK' to exit.";

char s_report[kCrashReportSize];
char s_line[kCrashLineSize];
// The thread that owns the report buffers; two threads crashing together
// would otherwise write one text.
std::atomic<std::uint32_t> s_reporter{0};

void appendReport(const char* text) {
    const std::size_t used = std::strlen(s_report);
    const std::size_t room = sizeof(s_report) - 1 - used;
    std::size_t length = std::strlen(text);
    if (length > room) {
        length = room;
    }
    std::memcpy(s_report + used, text, length);
    s_report[used + length] = '\0';
}

// The file name of path without folder and extension.
void programBaseName(const char* path, char* name, std::size_t size) {
    const char* base = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\') {
            base = c + 1;
        }
    }
    const char* dot = std::strrchr(base, '.');
    std::size_t length = dot != nullptr ? static_cast<std::size_t>(dot - base) : std::strlen(base);
    if (length > size - 1) {
        length = size - 1;
    }
    std::memcpy(name, base, length);
    name[length] = '\0';
}

[[noreturn]] void waitForProcessEnd() {
    for (;;) {
        Platform::sleepMilliseconds(1000);
    }
}

}  // namespace

std::uint32_t reportCrash(const Platform::CrashInfo* info) {
    char path[kProgramPathSize];
    Platform::getExecutablePath(path, sizeof(path));
    return reportStackBackTrace(info, path);
}

std::uint32_t reportStackBackTrace(const Platform::CrashInfo*, const char* programPath) {
    const std::uint32_t self = Platform::currentThreadId();
    std::uint32_t reporter = 0;
    if (!s_reporter.compare_exchange_strong(reporter, self)) {
        if (reporter == self) {
            return 1;
        }
        waitForProcessEnd();
    }
    char programName[kProgramPathSize];
    programBaseName(programPath != nullptr ? programPath : "", programName, sizeof(programName));

    Platform::SymbolEngine symbols;
    if (!symbols.initialize()) {
        return 1;
    }
    appendReport("StackBackTrace:\n");
    void* frames[kCrashFrameCount];
    const std::uint32_t count = Platform::captureStackBackTrace(0, kCrashFrameCount, frames);
    bool kept = false;
    // The first frame is this function.
    for (std::uint32_t i = 1; i < count; ++i) {
        char module[kProgramPathSize];
        char symbol[kProgramPathSize];
        if (!symbols.getModuleName(frames[i], module, sizeof(module)) ||
            !symbols.getSymbolName(frames[i], symbol, sizeof(symbol))) {
            continue;
        }
        if (Platform::isRuntimeStartupSymbol(symbol)) {
            break;
        }
        std::uint32_t line = 0;
        if (!symbols.getSourceLine(frames[i], &line)) {
            line = 0;
        }
        if (std::strstr(module, programName) == nullptr || std::strstr(symbol, "PThreadWin32") != nullptr ||
            Platform::isPlatformSymbol(symbol)) {
            continue;
        }
        // Long names are cut at the line buffer's end.
        const int written = line != 0
                                ? std::snprintf(s_line, sizeof(s_line), "- %s(%d)\r", symbol, static_cast<int>(line))
                                : std::snprintf(s_line, sizeof(s_line), "- %s()\r", symbol);
        if (written < 0) {
            continue;
        }
        appendReport(s_line);
        kept = true;
    }
    symbols.cleanup();
    Platform::messageBox(kept ? s_report : kNoFramesText, "Error",
                         Platform::kMessageBoxSystemModal | Platform::kMessageBoxIconError);
    Platform::fatalExit(1);
}

}  // namespace PThreadWin32
}  // namespace Zizuz
