// Recorded-input files: reading their events, applying an event to the
// devices, and writing the keyboard changes of a frame in the logging mode.
#include "engine/framework/input/recorded_input.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/framework/application.h"
#include "engine/framework/framework_options.h"
#include "engine/framework/input/application_script.h"
#include "engine/framework/input/input_device.h"
#include "engine/scene/input_action.h"
#include "engine/scene/input_map.h"
#include "engine/scene/input_source.h"
#include "engine/serialization/file_stream.h"
#include "engine/serialization/stream.h"

namespace Zizuz {
namespace PFramework {

namespace {

// Reads recorded input from text, replays it and writes new recordings in the same line format.
// loadInputSource reads a file and hands it to loadInputSourceText, which has parseRecordedInput
// build an event array and then swaps it into the single s_recordedInput. applyInputEvent replays
// one event by writing a keyboard's logical state or calling a script command. recordInputChanges
// goes the other way and logs keys whose hardware state differs from the last latched one.
// Problems in the input are logged once per kind through s_warned.
constexpr std::uint32_t kMissingNumber = 0xDEADBEEFu;

// Owns the event array, which releaseRecordedInput frees; each successful load replaces it.
PRecordedInput s_recordedInput;
std::uint32_t s_recordedInputLoads = 0;

// Each flag is set when its warning is first logged and silences it until
// resetRecordedInputWarnings, so a long damaged file does not flood the log.
struct OncePerRunWarnings {
    bool invalidKeyboard = false;
    bool noKeyboard = false;
    bool invalidKey = false;
    bool unknownIdentifier = false;
    bool unknownEvent = false;
};
OncePerRunWarnings s_warned;

// Copies at most capacity - 1 bytes of [begin, end) and terminates.
void boundedCopy(char* out, std::size_t capacity, const char* begin, const char* end) {
    std::size_t length = static_cast<std::size_t>(end - begin);
    // The capacity must be at least 1, or capacity - 1 wraps around. With a capacity of 64, a
    // 70-byte range is cut to 63 bytes and the terminator goes to index 63.
    if (length > capacity - 1) {
        length = capacity - 1;
    }
    std::memcpy(out, begin, length);
    out[length] = '\0';
}

// The key sources of every action named name in the map, in map order.
template <class Visit>
void forEachKeySourceOf(const PInputs::PInputMap& map, const char* name, Visit&& visit) {
    for (PInputs::PInputAction* action : map.m_inputActions) {
        const char* actionName = action != nullptr ? action->m_name.c_str() : nullptr;
        // A null name selects all actions, as recordInputChanges needs, but an action without a
        // name string is skipped even then.
        if (actionName == nullptr || (name != nullptr && std::strcmp(actionName, name) != 0)) {
            continue;
        }
        for (PInputs::PInputSource* source : action->m_inputSources) {
            // The descriptor is compared for identity, so only sources that report exactly the key
            // source class are visited.
            if (source != nullptr && source->m_classDescriptor == PInputs::PInputSourceKey::getStaticClassDescriptor()) {
                visit(*action, *source);
            }
        }
    }
}

// Both ends are included. An id that passes can be turned into an index of the key arrays by
// subtracting kFirstKeyId.
bool isKeyId(std::uint32_t id) { return id >= kFirstKeyId && id <= kLastKeyId; }

// Fills the event from one line (terminated, without its line feed); false
// for a line that is no event.
bool parseLine(PApplication& application, const PApplicationScript* script, char* line, PRecordedInputEvent& event) {
    if (line[0] == '#') {
        return false;
    }
    char* firstColon = std::strchr(line, ':');
    // A line needs a colon with something behind it: "120:" alone gives no event.
    if (firstColon == nullptr || firstColon[1] == '\0') {
        return false;
    }
    event = PRecordedInputEvent();
    // sscanf leaves its target alone when it finds no number, so the preset marks a missing value.
    // A line without a leading number still yields an event, with this marker as its frame.
    unsigned frame = kMissingNumber;
    std::sscanf(line, "%u:", &frame);
    event.m_frame = frame;
    // For "12:KB:0:30:1" the field starts at "KB", fieldEnd is the colon after it and rest is
    // "0:30:1". Without a second colon, rest points at the terminator and reads as empty.
    char* field = firstColon + 1;
    char* fieldEnd = std::strchr(field, ':');
    char* rest = fieldEnd != nullptr ? fieldEnd + 1 : field + std::strlen(field);
    // Only the first two characters are compared, here and for "IK" below, so a script command
    // whose name begins with either pair never reaches the command lookup.
    if (std::strncmp(field, "KB", 2) == 0) {
        unsigned keyboard = kMissingNumber;
        unsigned key = kMissingNumber;
        unsigned state = kMissingNumber;
        std::sscanf(rest, "%u:%u:%u", &keyboard, &key, &state);
        // The event stores bytes, but the checks below use the full numbers. Keyboard 256 would be
        // stored as 0 and pass for the first keyboard if the stored byte were tested.
        event.m_keyboardIndex = static_cast<std::uint8_t>(keyboard);
        event.m_keyIndex = static_cast<std::uint8_t>(key);
        event.m_state = static_cast<std::uint8_t>(state);
        // The range test has to come before m_keyboards is indexed; a missing number is far above
        // the limit and fails here too. The mapper must have attached its keyboards before
        // parsing, since an empty slot makes the event unusable for good.
        if (keyboard >= PInputMapper::kKeyboardSlots) {
            if (!s_warned.invalidKeyboard) {
                s_warned.invalidKeyboard = true;
                logPrintf(1, "Invalid keyboard index found for input stream (%d 0x%08x) (no more warnings).\n",
                          static_cast<int>(keyboard), keyboard);
            }
            event.m_kind = kRecordedInputUnusable;
        } else if (application.inputMapper->m_keyboards[keyboard] == nullptr) {
            if (!s_warned.noKeyboard) {
                s_warned.noKeyboard = true;
                logPrintf(1, "No Keyboard found for input stream (no more warnings).\n");
            }
            event.m_kind = kRecordedInputUnusable;
        } else if (key >= kKeyCount) {
            // A missing or damaged key index would be written past the key
            // arrays when the event is applied.
            if (!s_warned.invalidKey) {
                s_warned.invalidKey = true;
                logPrintf(1, "Invalid key index found for input stream (%u) (no more warnings).\n", key);
            }
            event.m_kind = kRecordedInputUnusable;
        } else {
            event.m_kind = kRecordedInputKey;
        }
        // Unusable events are still returned as events and take a place in the array;
        // applyInputEvent sends them to its default case.
        return true;
    }
    if (std::strncmp(field, "IK", 2) == 0) {
        event.m_kind = kRecordedInputActionKey;
        // For "12:IK:Jump:+:1" rest is "Jump:+:1". The name ends at the first colon, the sign
        // follows it, and the value is read from ":1" two characters further on.
        char* nameEnd = std::strchr(rest, ':');
        if (nameEnd == nullptr) {
            nameEnd = rest + std::strlen(rest);
        }
        if (nameEnd == rest) {
            return true;
        }
        boundedCopy(event.m_actionName, sizeof(event.m_actionName), rest, nameEnd);
        // Sign 1 selects a source's first channel and 2 its second. Anything other than a plus,
        // including no sign at all, becomes 2.
        event.m_sign = *nameEnd == ':' && nameEnd[1] == '+' ? 1 : 2;
        unsigned value = kMissingNumber;
        // The test for a character after the colon keeps nameEnd + 2 from pointing beyond the
        // terminator.
        if (*nameEnd == ':' && nameEnd[1] != '\0') {
            std::sscanf(nameEnd + 2, ":%u", &value);
        }
        event.m_value = static_cast<std::uint8_t>(value);
        return true;
    }
    char name[64];
    // Without a second colon rest is the end of the line, so the name runs that far. Names are cut
    // to 63 characters before the lookup.
    boundedCopy(name, sizeof(name), field, fieldEnd != nullptr ? fieldEnd : rest);
    const PApplicationScriptCommand* command = script != nullptr ? script->findCommand(name) : nullptr;
    if (command == nullptr) {
        if (!s_warned.unknownIdentifier) {
            s_warned.unknownIdentifier = true;
            logPrintf(1, "Unknown input identifier: <%s> (no more warnings).\n", name);
        }
        event.m_kind = kRecordedInputUnusable;
        return true;
    }
    event.m_kind = kRecordedInputCommand;
    // Takes the name from the script's command and not the local buffer, which is gone after this
    // function. The script therefore has to outlive the events.
    event.m_commandName = command->m_name;
    // The rest of the line less its last character.
    const std::size_t restLength = std::strlen(rest);
    // "12:Cmd:a b;" stores "a b", and "12:Cmd:abc" stores "ab". The test for an empty rest keeps
    // the unsigned length from wrapping below zero.
    boundedCopy(event.m_parameters, sizeof(event.m_parameters), rest, rest + (restLength > 0 ? restLength - 1 : 0));
    logPrintf(0, "Found embedded script command: <%s> params: <%s> @ frame %d\n", event.m_commandName,
              event.m_parameters, static_cast<int>(event.m_frame));
    return true;
}

// Opens and reads the whole file; false when it cannot be read.
bool readInputFile(const char* path, PArray<std::uint8_t>& contents) {
    if (path == nullptr) {
        return false;
    }
    PSerialization::PStreamReaderFile reader(path);
    if (!reader.isOpen()) {
        return false;
    }
    // The result is taken before the reader is closed, so it reflects the read alone.
    const bool read = PSerialization::readAll(reader, contents, true) == ZE_RESULT_NO_ERROR;
    reader.close();
    return read;
}

// Writes one formatted line through the 255-character line buffer.
void writeLogLine(PSerialization::PStreamWriterFile& stream, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void writeLogLine(PSerialization::PStreamWriterFile& stream, const char* format, ...) {
    // The buffer is shared by all calls, so two calls must not overlap.
    static char s_line[256];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(s_line, sizeof(s_line), format, arguments);
    va_end(arguments);
    if (length > 0) {
        // vsnprintf returns the length the full text would have had. For a 300-character line that
        // is 300, while the buffer holds 255, so the number of bytes to write is measured from the
        // buffer.
        PSerialization::writeExact(stream, s_line, std::strlen(s_line));
    }
}

}  // namespace

PRecordedInput& getRecordedInput() { return s_recordedInput; }

std::uint32_t getRecordedInputLoads() { return s_recordedInputLoads; }

void releaseRecordedInput() {
    PMemoryBase::operator delete(s_recordedInput.m_events);
    // Resetting the structure after the free clears the pointer and the count, so a second release
    // does not free the array again.
    s_recordedInput = PRecordedInput();
}

void resetRecordedInputWarnings() { s_warned = OncePerRunWarnings(); }

// Changes the text while parsing, replacing line feeds with terminators. On success the caller
// owns the events and frees them with PMemoryBase::operator delete. Text without a line feed
// succeeds with a null array and a count of 0; false means the array was too large or could not be
// allocated.
bool parseRecordedInput(PApplication& application, const PApplicationScript* script, char* text,
                        std::uint64_t length, PRecordedInputEvent*& events, std::uint32_t& count) {
    events = nullptr;
    count = 0;
    std::uint64_t lines = 0;
    // The number of line feeds is an upper bound for the events. Three lines of which one is a
    // comment allocate three entries and fill two.
    for (std::uint64_t i = 0; i < length; ++i) {
        lines += text[i] == '\n' ? 1 : 0;
    }
    if (lines == 0) {
        return true;
    }
    // Limits the array size to 32 bits, which also keeps the number of events within the 32-bit
    // count.
    if (lines > 0xFFFFFFFFu / sizeof(PRecordedInputEvent)) {
        return false;
    }
    events = static_cast<PRecordedInputEvent*>(memAlignedAlloc(lines * sizeof(PRecordedInputEvent), 16));
    if (events == nullptr) {
        return false;
    }
    char* line = text;
    char* const end = text + length;
    while (line < end) {
        // The search is bounded by the remaining length, so the text itself needs no terminator.
        char* feed = static_cast<char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        // A last line without a line feed is not read.
        if (feed == nullptr) {
            break;
        }
        *feed = '\0';
        // A NUL inside the line ends it early, as the C library reads it.
        PRecordedInputEvent event;
        if (parseLine(application, script, line, event)) {
            // The array is raw memory, so each event is constructed in place; entries past count
            // stay unconstructed and must not be read.
            new (&events[count]) PRecordedInputEvent(event);
            ++count;
        }
        line = feed + 1;
    }
    return true;
}

PResult loadInputSource(PApplication& application, const char* path) {
    PArray<std::uint8_t> contents;
    if (!readInputFile(path, contents)) {
        logPrintf(3, "Error opening : %s", path != nullptr ? path : "");
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    // The last byte of the contents is not counted as text, and the test for an empty array
    // prevents a wrap to a huge length. The contents are freed on return, which is possible
    // because the events hold copies of what they need from the text.
    const std::uint64_t length = contents.count() > 0 ? contents.count() - 1 : 0;
    return loadInputSourceText(application, reinterpret_cast<char*>(contents.m_els), length);
}

PResult loadInputSourceText(PApplication& application, char* text, std::uint64_t length) {
    PRecordedInputEvent* events = nullptr;
    std::uint32_t count = 0;
    // Parsing fills local variables first, so if it fails the recording loaded before stays in
    // place.
    if (!parseRecordedInput(application, application.commandScript, text, length, events, count)) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    releaseRecordedInput();
    s_recordedInput.m_events = events;
    s_recordedInput.m_count = count;
    // Goes up with each successful load, even when the new text yields no events.
    ++s_recordedInputLoads;
    return ZE_RESULT_NO_ERROR;
}

// Returns true only when a logical key state was written; a command returns false even if its
// handler ran. The event's own frame is logged but not compared with frame, so choosing when to
// apply it is up to the caller.
bool applyInputEvent(PApplication& application, const PRecordedInputEvent& event, std::uint32_t frame) {
    PInputMapper& mapper = *application.inputMapper;
    switch (event.m_kind) {
    case kRecordedInputKey: {
        logPrintf(0, "INPUT:%d:%s:%d:%d:%d @ frame=%d\n", static_cast<int>(event.m_frame), "KB",
                  event.m_keyboardIndex, event.m_keyIndex, event.m_state, static_cast<int>(frame));
        // Slot and keyboard are tested again because the devices may have been detached since the
        // text was parsed.
        PInputDeviceKeyboard* keyboard =
            event.m_keyboardIndex < PInputMapper::kKeyboardSlots ? mapper.m_keyboards[event.m_keyboardIndex] : nullptr;
        if (keyboard == nullptr || event.m_keyIndex >= kKeyCount) {
            return false;
        }
        // Only the logical copy is written, so the value holds until latchChanges sees the real
        // key change. If latchChanges runs afterwards in a frame where that key did change, it
        // overwrites this value.
        keyboard->m_logical[event.m_keyIndex] = event.m_state;
        return true;
    }
    case kRecordedInputActionKey: {
        logPrintf(0, "INPUT:%d:%s:%s:%s:%d @ frame=%d\n", static_cast<int>(event.m_frame), "IK", event.m_actionName,
                  event.m_sign == 1 ? "+" : "-", event.m_value, static_cast<int>(frame));
        bool written = false;
        const PInputs::PInputMap* map = mapper.getInputMap();
        // An action line names no keyboard, so it is always replayed on slot 0.
        PInputDeviceKeyboard* keyboard = mapper.m_keyboards[0];
        if (map != nullptr && keyboard != nullptr) {
            forEachKeySourceOf(*map, event.m_actionName,
                               [&](PInputs::PInputAction&, PInputs::PInputSource& source) {
                                   const std::uint32_t id = event.m_sign == 1   ? source.m_firstChannel
                                                            : event.m_sign == 2 ? source.m_secondChannel
                                                                                : 0;
                                   // Sources whose selected channel is not a key are passed over.
                                   // All matching sources are written, so one event can set
                                   // several keys.
                                   if (isKeyId(id)) {
                                       keyboard->m_logical[id - kFirstKeyId] = event.m_value;
                                       written = true;
                                   }
                               });
        }
        if (!written) {
            logPrintf(1, "Couldn't map input action (%s) to input device.\n", event.m_actionName);
        }
        return written;
    }
    case kRecordedInputCommand: {
        logPrintf(0, "INPUT:%d:%s:%s @ frame=%d\n", static_cast<int>(event.m_frame), event.m_commandName,
                  event.m_parameters, static_cast<int>(frame));
        // The handler is looked up by name at replay time, so it comes from the script the
        // application holds now. If the command is no longer found, nothing is called.
        const PApplicationScriptCommand* command =
            application.commandScript != nullptr ? application.commandScript->findCommand(event.m_commandName) : nullptr;
        if (command != nullptr && command->m_handler != nullptr) {
            command->m_handler(application, event.m_parameters);
        }
        return false;
    }
    default:
        // Events that parseLine marked as unusable arrive here as well; they change nothing and
        // are reported once.
        if (!s_warned.unknownEvent) {
            s_warned.unknownEvent = true;
            logPrintf(1, "Unknown input identifier found (no more warnings).\n");
        }
        return false;
    }
}

// Has to run before latchChanges in a frame: latchChanges copies the hardware state into
// m_previous, after which no difference would be left to record.
PResult recordInputChanges(PApplication& application) {
    PSerialization::PStreamWriterFile* stream = application.logStream;
    if (stream == nullptr || !stream->isOpen()) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    PInputMapper& mapper = *application.inputMapper;
    const PInputs::PInputMap* map = mapper.getInputMap();
    const int frame = static_cast<int>(application.frameCount);
    for (std::uint32_t slot = 0; slot < PInputMapper::kKeyboardSlots; ++slot) {
        PInputDeviceKeyboard* keyboard = mapper.m_keyboards[slot];
        if (keyboard == nullptr) {
            continue;
        }
        for (std::uint32_t id = kFirstKeyId; id <= kLastKeyId; ++id) {
            const std::uint8_t state = keyboard->getButton(id);
            if (state == keyboard->m_previous[id - kFirstKeyId]) {
                continue;
            }
            bool written = false;
            if (map != nullptr) {
                // Each key source bound to this key gets its own line, so a key that drives two
                // actions produces two "IK" lines. A source with the key on both channels is
                // written once, as plus.
                forEachKeySourceOf(*map, nullptr, [&](PInputs::PInputAction& action, PInputs::PInputSource& source) {
                    if (source.m_firstChannel == id) {
                        writeLogLine(*stream, "%d:%s:%s:+:%d\n", frame, "IK", action.m_name.c_str(), state);
                        written = true;
                    } else if (source.m_secondChannel == id) {
                        writeLogLine(*stream, "%d:%s:%s:-:%d\n", frame, "IK", action.m_name.c_str(), state);
                        written = true;
                    }
                });
            }
            // A key that no action uses is logged by slot and index. In frame 12, the key with
            // index 30 pressed on slot 0 gives "12:KB:0:30:1" if its state is 1; the index counts
            // from kFirstKeyId, as parseLine and applyInputEvent expect.
            if (!written) {
                writeLogLine(*stream, "%d:%s:%d:%d:%d\n", frame, "KB", static_cast<int>(slot),
                             static_cast<int>(id - kFirstKeyId), state);
            }
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Gives the number of the last complete line that starts with one, which need not be the highest:
// lines for frames 10, 25 and 20 give 20. Without such a line the fallback is returned. Unlike
// parseRecordedInput it leaves the text unchanged.
std::uint32_t findLastRecordedFrame(const char* text, std::uint64_t length, std::uint32_t fallback) {
    std::uint32_t last = fallback;
    const char* line = text;
    const char* const end = text + length;
    while (line < end) {
        const char* feed = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        if (feed == nullptr) {
            break;
        }
        // "%u:" over a copy of the line's start, so the number never runs
        // into the next line.
        char start[32];
        // Takes the shorter of the line and its first 31 characters, which with the terminator
        // fill the buffer exactly.
        boundedCopy(start, sizeof(start), line, feed - line < 31 ? feed : line + 31);
        unsigned number = 0;
        // sscanf counts the number as converted even if no colon follows. Comment lines convert
        // nothing, so the earlier number is kept.
        if (std::sscanf(start, "%u:", &number) == 1) {
            last = number;
        }
        line = feed + 1;
    }
    return last;
}

}  // namespace PFramework
}  // namespace Zizuz
