// Recorded input: the events of a recorded-input file, read into one
// process-wide array that the command player applies frame by frame, and the
// logging mode that writes every keyboard change of a frame.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
namespace PFramework {

class PApplication;
class PApplicationScript;

enum PRecordedInputKind : std::uint32_t {
    kRecordedInputUnusable = 0,
    kRecordedInputKey = 1,
    kRecordedInputActionKey = 2,
    kRecordedInputCommand = 3,
};

struct PRecordedInputEvent {
    std::uint32_t m_kind = kRecordedInputUnusable;
    std::uint32_t m_frame = 0;
    // Kind 1.
    std::uint8_t m_keyboardIndex = 0;
    std::uint8_t m_keyIndex = 0;
    std::uint8_t m_state = 0;
    // Kind 2.
    char m_actionName[128] = {};
    // Kind 3: the name inside the command table, then the parameters.
    const char* m_commandName = nullptr;
    char m_parameters[120] = {};
    // Kind 2: 1 for "+", 2 for "-".
    std::uint32_t m_sign = 0;
    std::uint8_t m_value = 0;
};

// The events of the last file loaded, and the next one to apply.
struct PRecordedInput {
    PRecordedInputEvent* m_events = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_cursor = 0;
};
PRecordedInput& getRecordedInput();
// Counts the loads into the process-wide array: an event that loads a file
// is seen by the change.
std::uint32_t getRecordedInputLoads();
// Frees the events and resets the cursor.
void releaseRecordedInput();
// The once-per-run warnings may show again (a new run in the same process).
void resetRecordedInputWarnings();

// Reads the events of a recorded-input text (changed in place while it is
// read); a command names its entry in the script's table, so the script must
// outlive the events. False when memory is short.
bool parseRecordedInput(PApplication& application, const PApplicationScript* script, char* text,
                        std::uint64_t length, PRecordedInputEvent*& events, std::uint32_t& count);
// Reads the file into the process-wide array, replacing what was there; 19
// when the file cannot be read.
PResult loadInputSource(PApplication& application, const char* path);
// The same over a text in memory (changed in place); 13 when memory is short.
PResult loadInputSourceText(PApplication& application, char* text, std::uint64_t length);
// True when a key state changed.
bool applyInputEvent(PApplication& application, const PRecordedInputEvent& event, std::uint32_t frame);
// The logging mode's step before the latch; 19 without a log stream.
PResult recordInputChanges(PApplication& application);

// The last frame number at a line start of a recorded-input text ("%u:"),
// or fallback when no line has one.
std::uint32_t findLastRecordedFrame(const char* text, std::uint64_t length, std::uint32_t fallback);

}  // namespace PFramework
}  // namespace Zizuz
