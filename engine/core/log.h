// The engine log: one printf-style entry point that formats into a fixed buffer
// and hands the text to the installed output sink.
#pragma once

#include <cstdint>

namespace Zizuz {

// Output sink of the log. The game installs its own sink derived from this one.
class PTTYCallback {
public:
    PTTYCallback() = default;
    PTTYCallback(const PTTYCallback&) = delete;
    PTTYCallback& operator=(const PTTYCallback&) = delete;
    // Reinstalls the default sink when this one is installed, so the log never
    // refers to a destroyed sink.
    virtual ~PTTYCallback();

    // Writes one formatted message; the default writes to the debugger output
    // and breaks on level 4 when a debugger is attached.
    virtual void output(std::uint32_t level, const char* text);
    virtual bool isLevelEnabled(std::uint32_t level);
};

// Size of the formatting buffer, terminator included.
constexpr std::uint32_t kLogBufferSize = 0x4000;

int logPrintf(std::uint32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Installs a sink and returns the previous one; the caller keeps ownership of both.
PTTYCallback* setTTYCallback(PTTYCallback* sink);
PTTYCallback* currentTTYCallback();
PTTYCallback* defaultTTYCallback();

}  // namespace Zizuz
