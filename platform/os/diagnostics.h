// Debugger output, debugger detection, breaks and message boxes.
#pragma once

#include <cstdint>

namespace Platform {

// Writes text to the debugger's output (standard error here).
void debugOutput(const char* text);
// True when a debugger (a tracer) is attached to this process.
bool isDebuggerPresent();
// Breaks into the debugger; does nothing when no debugger is attached.
void debugBreak();

// Message box flags and answers, with the values the system's callers use.
enum MessageBoxFlags : std::uint32_t {
    kMessageBoxOk = 0x0,
    kMessageBoxOkCancel = 0x1,
    kMessageBoxYesNo = 0x4,
    kMessageBoxIconError = 0x10,
    kMessageBoxIconQuestion = 0x20,
    kMessageBoxIconWarning = 0x30,
    kMessageBoxIconInformation = 0x40,
    kMessageBoxSystemModal = 0x1000,
};
enum MessageBoxAnswer : int {
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kAnswerYes = 6,
    kAnswerNo = 7,
};

// Shows a message box and returns the answer. There is no interactive box on
// this platform: the handler decides. The default handler writes the caption
// and text to standard error and answers from KORVANE_MESSAGEBOX_ANSWER
// ("ok", "cancel", "yes" or "no"), else OK for OK boxes and Yes for yes/no boxes.
using MessageBoxHandler = int (*)(void* context, const char* text, const char* caption, std::uint32_t flags);
int messageBox(const char* text, const char* caption, std::uint32_t flags);
// Installs a handler (null restores the default) and returns the previous one.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler, void* context);

}  // namespace Platform
