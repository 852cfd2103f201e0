// Play sessions: the recorder's lines, the replay's tables and the check of
// each frame.
#include "engine/framework/session/play_session.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/framework/application.h"
#include "engine/framework/framework_options.h"
#include "engine/framework/input/input_device.h"
#include "engine/framework/input/input_mapper.h"
#include "engine/framework/session/session_state.h"
#include "engine/framework/session/world_state.h"
#include "engine/serialization/file_stream.h"
#include "engine/serialization/stream.h"
#include "platform/input/input_session.h"

namespace Zizuz {
namespace PFramework {
namespace {

// Records a run as text lines in the log file, or replays such a file and compares each frame's
// checksum with the recorded one. All state sits in one static session, which startPlaySession
// sets to record, replay or off. While recording, lines wait in memory until the application has a
// log stream, and attachPlaySessionLog then writes them behind the time step. For a replay, the
// file is parsed into tables of window events and sums that two cursors walk in file order.
// beginPlaySessionFrame and endPlaySessionFrame must bracket the step: the first feeds in recorded
// events, the second computes the sum and writes or compares it.
struct WindowEvent {
    std::uint32_t m_frame;
    bool m_devices;
    std::uint32_t m_width;
    std::uint32_t m_height;
};

// One "#sum:" line. The frame number is kept so that a replay which skips or repeats a frame is
// noticed even if the sums happen to agree.
struct FrameSum {
    std::uint32_t m_frame;
    std::uint64_t m_sum;
};

// Lines recorded before the log file is open.
struct PendingText {
    char* m_text = nullptr;
    std::uint64_t m_length = 0;
    std::uint64_t m_capacity = 0;

    bool append(const char* text, std::uint64_t length) {
        if (m_length + length > m_capacity) {
            // Capacity starts at 4096 and doubles until the text fits: a first append of 5000
            // bytes passes over 4096 and allocates 8192.
            std::uint64_t capacity = m_capacity != 0 ? m_capacity * 2 : 4096;
            while (capacity < m_length + length) {
                capacity *= 2;
            }
            char* grown = static_cast<char*>(memAlignedAlloc(capacity, 16));
            // Nothing has been changed at this point, so a failed allocation loses the new text
            // but keeps the lines already held.
            if (grown == nullptr) {
                return false;
            }
            if (m_length != 0) {
                std::memcpy(grown, m_text, m_length);
            }
            PMemoryBase::operator delete(m_text);
            m_text = grown;
            m_capacity = capacity;
        }
        std::memcpy(m_text + m_length, text, length);
        m_length += length;
        return true;
    }
    void release() {
        PMemoryBase::operator delete(m_text);
        *this = PendingText();
    }
};

struct PlaySession {
    PPlaySessionMode m_mode = PPlaySessionMode::kOff;
    PApplication* m_application = nullptr;
    PendingText m_pending;
    bool m_lostLines = false;
    // The frame of the step under way, and whether the step counts.
    std::uint32_t m_frame = 0;
    // Set by beginPlaySessionFrame and cleared by endPlaySessionFrame. An end without a counted
    // begin therefore records and compares nothing.
    bool m_inFrame = false;
    // Replay tables, in file order, and their cursors.
    WindowEvent* m_events = nullptr;
    // Doubles as the write index while the tables are filled, which is why readPlaySessionText
    // sets it back to 0 between its two passes.
    std::uint32_t m_eventCount = 0;
    std::uint32_t m_nextEvent = 0;
    FrameSum* m_sums = nullptr;
    std::uint32_t m_sumCount = 0;
    std::uint32_t m_nextSum = 0;
    float m_timestep = 0.0f;
    bool m_hasTimestep = false;
    int m_exitCode = 0;
    PWorldStateIndex m_index;
};

PlaySession s_session;

// Once the application has a log stream, lines go there or, if it is not open, are dropped; they
// no longer go to the pending text. Lines written after the stream is set but before
// attachPlaySessionLog would land ahead of the held ones.
void writeLine(const char* line, std::uint64_t length) {
    PApplication* app = s_session.m_application;
    if (app != nullptr && app->logStream != nullptr) {
        if (app->logStream->isOpen()) {
            PSerialization::writeExact(*app->logStream, line, length);
        }
        return;
    }
    // The flag limits the warning to one per session; stopPlaySession clears it.
    if (!s_session.m_pending.append(line, length) && !s_session.m_lostLines) {
        s_session.m_lostLines = true;
        logPrintf(2, "The play session could not keep its start-up lines in memory\n");
    }
}

template <class... Args>
void writeFormatted(const char* format, Args... args) {
    char line[256];
    const int length = std::snprintf(line, sizeof(line), format, args...);
    // snprintf returns the length the full text needs, so a result of 256 or more means the line
    // was cut. Such a line is dropped whole, because a piece without its line end would run into
    // the next one.
    if (length > 0 && static_cast<std::size_t>(length) < sizeof(line)) {
        writeLine(line, static_cast<std::uint64_t>(length));
    }
}

// Passes the line on as it comes and adds no line end.
void inputLineSink(const char* line, void*) { writeLine(line, std::strlen(line)); }

// "<frame>:" at the text; the frame and the text after the ":".
bool readFrame(const char*& text, std::uint32_t& frame) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // strtoull would accept a sign and wrap a negative number to a huge one, so signs are refused
    // here. For "12:devices" the frame becomes 12 and the text moves to "devices"; on failure
    // neither is changed.
    if (end == text || *end != ':' || errno != 0 || value > 0xFFFFFFFEull || text[0] == '-' || text[0] == '+') {
        return false;
    }
    frame = static_cast<std::uint32_t>(value);
    text = end + 1;
    return true;
}

// Reads one unsigned number that must be followed directly by the stop character. For "800:600"
// with ':' the value is 800 and the text moves on to "600".
bool readNumber(const char*& text, std::uint64_t& value, int base, char stop) {
    char* end = nullptr;
    errno = 0;
    if (text[0] == '-' || text[0] == '+' || text[0] == ' ') {
        return false;
    }
    value = std::strtoull(text, &end, base);
    if (end == text || errno != 0 || *end != stop) {
        return false;
    }
    // With '\0' as the stop, the text stays on the terminator and does not step past the end of
    // the string.
    text = stop != '\0' ? end + 1 : end;
    return true;
}

// One session line of a replay (without its line end). Counting only: the
// tables are not written.
bool readSessionLine(const char* line, bool fill) {
    if (std::strncmp(line, "#in:", 4) == 0) {
        // Input lines are not examined in the counting pass. In the fill pass the input layer gets
        // the whole line, prefix included, and its refusal makes the line count as damaged.
        return !fill || Platform::addInputSessionLine(line);
    }
    if (std::strncmp(line, "#session:timestep:", 18) == 0) {
        char* end = nullptr;
        // The recorder writes the step with %a, and strtof reads that hexadecimal form, such as
        // 0x1p-1 for 0.5, so no digits are lost to decimal rounding. It also accepts "nan" and
        // "inf", which the isfinite test refuses. If the line occurs twice, the later step wins.
        const float step = std::strtof(line + 18, &end);
        if (end == line + 18 || *end != '\0' || !std::isfinite(step)) {
            return false;
        }
        if (fill) {
            s_session.m_timestep = step;
            s_session.m_hasTimestep = true;
        }
        return true;
    }
    if (std::strncmp(line, "#win:", 5) == 0) {
        const char* text = line + 5;
        std::uint32_t frame = 0;
        if (!readFrame(text, frame)) {
            return false;
        }
        // Starts as a device event with no size. "#win:12:devices" keeps these values, while
        // "#win:12:size:800:600" clears the flag and fills in 800 and 600.
        WindowEvent event{frame, true, 0, 0};
        if (std::strcmp(text, "devices") != 0) {
            event.m_devices = false;
            std::uint64_t width = 0;
            std::uint64_t height = 0;
            if (std::strncmp(text, "size:", 5) != 0) {
                return false;
            }
            text += 5;
            // The order matters, since the first read moves the text on to the height. The range
            // tests make the casts to 32 bits below lossless.
            if (!readNumber(text, width, 10, ':') || !readNumber(text, height, 10, '\0') ||
                width > 0xFFFFFFFFull || height > 0xFFFFFFFFull) {
                return false;
            }
            event.m_width = static_cast<std::uint32_t>(width);
            event.m_height = static_cast<std::uint32_t>(height);
        }
        if (fill) {
            s_session.m_events[s_session.m_eventCount] = event;
        }
        // Counted in both passes. The two passes must accept the same lines, because the first
        // one's total is the size of the table the second one writes.
        ++s_session.m_eventCount;
        return true;
    }
    if (std::strncmp(line, "#sum:", 5) == 0) {
        const char* text = line + 5;
        std::uint32_t frame = 0;
        std::uint64_t sum = 0;
        // The recorder pads sums to 16 hexadecimal digits, so a shorter or longer text is damage:
        // "#sum:7:00000000000000ff" is frame 7 with sum 255, but "#sum:7:ff" is refused.
        if (!readFrame(text, frame) || std::strlen(text) != 16 || !readNumber(text, sum, 16, '\0')) {
            return false;
        }
        if (fill) {
            s_session.m_sums[s_session.m_sumCount] = {frame, sum};
        }
        ++s_session.m_sumCount;
        return true;
    }
    // Other comments are the logging mode's or a person's.
    return true;
}

// Both passes over the file: count, then fill. False with the line number
// of the first damaged session line.
bool readSessionLines(const char* text, std::uint64_t length, bool fill, std::uint32_t& badLine) {
    // Each line is copied here to get a terminator, which the string functions in readSessionLine
    // rely on and the file's text does not have.
    char line[Platform::kInputSessionLineCapacity];
    std::uint32_t number = 0;
    std::uint64_t start = 0;
    while (start < length) {
        std::uint64_t end = start;
        while (end < length && text[end] != '\n') {
            ++end;
        }
        // Counts every line from 1, including blank ones and those without '#', so the number
        // reported matches what a text editor shows.
        ++number;
        std::uint64_t size = end - start;
        // Dropping the carriage return lets files with Windows line ends parse the same; otherwise
        // the tests for an exact end of text would fail.
        if (size > 0 && text[start + size - 1] == '\r') {
            --size;
        }
        if (size > 0 && text[start] == '#') {
            // Equality is refused too, as one byte is needed for the terminator. The limit holds
            // for any line starting with '#', plain comments included; other lines are skipped
            // whatever their length.
            if (size >= sizeof(line)) {
                badLine = number;
                return false;
            }
            std::memcpy(line, text + start, size);
            line[size] = '\0';
            if (!readSessionLine(line, fill)) {
                badLine = number;
                return false;
            }
        }
        // Steps over the line feed. A last line without one leaves the start past the length,
        // which ends the loop.
        start = end + 1;
    }
    return true;
}

PResult loadReplay(const char* path) {
    PSerialization::PStreamReaderFile reader(path);
    if (!reader.isOpen()) {
        logPrintf(3, "Unable to open the play session '%s'\n", path);
        return ZE_RESULT_FILE_NOT_FOUND;
    }
    PArray<std::uint8_t> contents;
    const PResult read = PSerialization::readAll(reader, contents, false);
    reader.close();
    if (read != ZE_RESULT_NO_ERROR) {
        return read;
    }
    // The path serves only to name the file in messages.
    return readPlaySessionText(reinterpret_cast<const char*>(contents.m_els), contents.count(), path);
}

// A frame's state into a text file beside the session's file.
void dumpFrame(PApplication& app, const char* path, const char* suffix, std::uint32_t frame) {
    char name[1024];
    // For path "run.log", suffix ".frame" and frame 12 the name is "run.log.frame12.txt". A name
    // longer than the buffer is cut.
    std::snprintf(name, sizeof(name), "%s%s%u.txt", path, suffix, frame);
    PSerialization::PStreamWriterFile file(name);
    if (!file.isOpen()) {
        logPrintf(2, "Unable to write the frame dump '%s'\n", name);
        return;
    }
    // The same addFrameState that feeds the checksum writes the dump, so dumps of a recording and
    // of its replay can be compared line by line to find the value that differs.
    PSessionState state(&file);
    addFrameState(app, frame, state);
    file.close();
    logPrintf(0, "Wrote the state of frame %u to %s\n", frame, name);
}

// Feeds the frame checksum, so adding, removing or reordering values here can make existing
// recordings differ on replay.
void addMapperState(PInputMapper& mapper, PSessionState& state) {
    state.beginPart("mapper");
    // The fields are gathered one by one, so neither padding nor the layout of the mapper enters
    // the state.
    const std::uint8_t buttons[] = {mapper.m_left,        mapper.m_right,         mapper.m_middle,
                                    mapper.m_leftLatched, mapper.m_rightLatched,  mapper.m_middleLatched,
                                    mapper.m_cursorMode,  mapper.m_inputActive,   mapper.m_attached};
    state.addBytes("buttons", buttons, sizeof(buttons));
    state.addInteger("mouseX", mapper.m_mouseX);
    state.addInteger("mouseY", mapper.m_mouseY);
    state.addInteger("mouseWheel", mapper.m_mouseWheel);
    state.addInteger("deltaX", mapper.m_deltaX);
    state.addInteger("deltaY", mapper.m_deltaY);
    state.addInteger("wheelDelta", mapper.m_wheelDelta);
    for (std::uint32_t slot = 0; slot < PInputMapper::kKeyboardSlots; ++slot) {
        // An empty slot adds nothing. The slot number in the part's name tells a keyboard in slot
        // 1 from the same keyboard in slot 0.
        if (const PInputDeviceKeyboard* keyboard = mapper.m_keyboards[slot]) {
            state.beginPart("keyboard", slot);
            state.addBytes("logical", keyboard->m_logical, kKeyCount);
            state.addBytes("hardware", keyboard->m_hardware, kKeyCount);
            state.endPart();
        }
    }
    for (std::uint32_t slot = 0; slot < PInputMapper::kPadSlots; ++slot) {
        if (const PInputDevicePad* pad = mapper.m_pads[slot]) {
            state.beginPart("pad", slot);
            state.addBytes("logical", pad->m_logical, kPadButtonCount);
            state.addBytes("hardware", pad->m_hardware, kPadButtonCount);
            state.addBytes("axes", pad->m_rawAxes, sizeof(pad->m_rawAxes));
            const std::uint8_t levels[] = {pad->m_leftTrigger, pad->m_rightTrigger, pad->m_leftMotor,
                                           pad->m_rightMotor, pad->m_connected};
            state.addBytes("levels", levels, sizeof(levels));
            state.endPart();
        }
    }
    if (const PInputDeviceMouse* mouse = mapper.m_mouse) {
        state.beginPart("mouse");
        state.addInteger("x", mouse->m_rawX);
        state.addInteger("y", mouse->m_rawY);
        state.addInteger("wheel", mouse->m_rawWheel);
        const std::uint8_t held[] = {mouse->m_left, mouse->m_middle, mouse->m_right};
        state.addBytes("buttons", held, sizeof(held));
        state.endPart();
    }
    state.endPart();
}

}  // namespace

// Needs an application whose input mapper exists, as it is dereferenced untested. The times are
// part of the state, so a replay has to run with the recorded time step to match.
void addFrameState(PApplication& app, std::uint32_t frame, PSessionState& state) {
    state.beginPart("frame", frame);
    state.addUnsigned("frameCount", app.frameCount);
    state.addDouble("totalTime", app.totalTime);
    state.addDouble("elapsedTime", app.elapsedTime);
    state.endPart();
    addMapperState(*app.inputMapper, state);
    // The index is built anew on each call, because the world may have changed since the last
    // frame. A failed build leaves a fixed text in the state in place of the world.
    if (s_session.m_index.build(app.world) == ZE_RESULT_NO_ERROR) {
        addWorldState(s_session.m_index, state);
    } else {
        state.addText("world", "not indexed");
    }
    app.addPlaySessionState(state);
}

// Replaces the tables of any earlier text. The first pass counts and checks, so each table is
// allocated once at its exact size; the second pass fills them. After a failure the tables may be
// partly filled, and the next call or stopPlaySession frees them.
PResult readPlaySessionText(const char* text, std::uint64_t length, const char* name) {
    std::uint32_t badLine = 0;
    PMemoryBase::operator delete(s_session.m_events);
    PMemoryBase::operator delete(s_session.m_sums);
    s_session.m_events = nullptr;
    s_session.m_sums = nullptr;
    s_session.m_eventCount = s_session.m_sumCount = 0;
    s_session.m_nextEvent = s_session.m_nextSum = 0;
    if (!readSessionLines(text, length, false, badLine)) {
        logPrintf(3, "Damaged play-session line %u in '%s'\n", badLine, name);
        return ZE_RESULT_FILE_NOT_FOUND;
    }
    const std::uint32_t events = s_session.m_eventCount;
    const std::uint32_t sums = s_session.m_sumCount;
    s_session.m_eventCount = s_session.m_sumCount = 0;
    if (events != 0) {
        s_session.m_events = static_cast<WindowEvent*>(memAlignedAlloc(sizeof(WindowEvent) * events, 16));
    }
    if (sums != 0) {
        s_session.m_sums = static_cast<FrameSum*>(memAlignedAlloc(sizeof(FrameSum) * sums, 16));
    }
    // A table without entries is left null on purpose, so null means a failed allocation only
    // where the count is not 0.
    if ((events != 0 && s_session.m_events == nullptr) || (sums != 0 && s_session.m_sums == nullptr)) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The input layer checks its own lines as it takes them.
    if (!readSessionLines(text, length, true, badLine)) {
        logPrintf(3, "Damaged play-session line %u in '%s'\n", badLine, name);
        return ZE_RESULT_FILE_NOT_FOUND;
    }
    return ZE_RESULT_NO_ERROR;
}

PResult startPlaySession(PApplication& app) {
    stopPlaySession();
    // stopPlaySession keeps the exit code, so a new session has to clear the old one here.
    s_session.m_exitCode = 0;
    const FrameworkOptionValues& options = getFrameworkOptions();
    if (options.playSession == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    s_session.m_application = &app;
    // The log file is tested first: with both paths given, the session records and the input file
    // is not replayed. With neither, the mode stays off.
    if (options.logFilePath != nullptr) {
        s_session.m_mode = PPlaySessionMode::kRecord;
        Platform::startInputSession(Platform::InputSessionMode::kRecord, &inputLineSink, nullptr);
        return ZE_RESULT_NO_ERROR;
    }
    if (options.inputFilePath == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    s_session.m_mode = PPlaySessionMode::kReplay;
    // Started before the file is loaded, since the fill pass already hands "#in:" lines to the
    // input layer.
    Platform::startInputSession(Platform::InputSessionMode::kReplay, nullptr, nullptr);
    const PResult loaded = loadReplay(options.inputFilePath);
    if (loaded != ZE_RESULT_NO_ERROR) {
        stopPlaySession();
        return loaded;
    }
    if (s_session.m_hasTimestep) {
        app.fixedTimestep = s_session.m_timestep;
    } else {
        // Only a warning: the replay goes on with the application's own step, and its sums may
        // then differ.
        logPrintf(2, "The play session '%s' names no time step\n", options.inputFilePath);
    }
    logPrintf(0, "Replaying the play session %s (%u frames)\n", options.inputFilePath, s_session.m_sumCount);
    return ZE_RESULT_NO_ERROR;
}

PResult attachPlaySessionLog(PApplication& app) {
    if (s_session.m_mode != PPlaySessionMode::kRecord || app.logStream == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    if (app.logStream->isOpen()) {
        char line[96];
        // The step is written here, ahead of the pending lines, and read from the application at
        // this moment. A float converts to double exactly, so %a writes its precise value.
        const int length = std::snprintf(line, sizeof(line), "#session:timestep:%a\n",
                                         static_cast<double>(app.fixedTimestep));
        PSerialization::writeExact(*app.logStream, line, static_cast<std::uint64_t>(length));
        if (s_session.m_pending.m_length != 0) {
            PSerialization::writeExact(*app.logStream, s_session.m_pending.m_text, s_session.m_pending.m_length);
        }
    }
    // Released even when the log could not be opened; the held lines are then lost, and writeLine
    // drops the later ones as well.
    s_session.m_pending.release();
    return ZE_RESULT_NO_ERROR;
}

void stopPlaySession() {
    // The mode has to be tested before it is reset below, so that the input session is stopped
    // only if one was started.
    if (s_session.m_mode != PPlaySessionMode::kOff) {
        Platform::stopInputSession();
    }
    s_session.m_pending.release();
    PMemoryBase::operator delete(s_session.m_events);
    PMemoryBase::operator delete(s_session.m_sums);
    s_session.m_index.release();
    // The exit code outlives the session: the engine's main routine reads it
    // after the application has ended.
    const int exitCode = s_session.m_exitCode;
    s_session.m_mode = PPlaySessionMode::kOff;
    s_session.m_application = nullptr;
    s_session.m_lostLines = false;
    s_session.m_frame = 0;
    s_session.m_inFrame = false;
    // The block was freed above. Without the null, the next stop, such as the one that opens
    // startPlaySession, would free it again.
    s_session.m_events = nullptr;
    s_session.m_eventCount = s_session.m_nextEvent = 0;
    s_session.m_sums = nullptr;
    s_session.m_sumCount = s_session.m_nextSum = 0;
    s_session.m_timestep = 0.0f;
    s_session.m_hasTimestep = false;
    s_session.m_exitCode = exitCode;
}

PPlaySessionMode getPlaySessionMode() { return s_session.m_mode; }

int getPlaySessionExitCode() { return s_session.m_exitCode; }

void beginPlaySessionFrame(PApplication& app) {
    s_session.m_inFrame = false;
    // A step begun after a quit request does not count: it takes no events, and
    // endPlaySessionFrame returns at once.
    if (s_session.m_mode == PPlaySessionMode::kOff || app.quitRequested != 0) {
        return;
    }
    s_session.m_inFrame = true;
    // Kept for endPlaySessionFrame, so the sum carries the number the frame began with even if the
    // counter moves during the step.
    s_session.m_frame = app.frameCount;
    Platform::setInputSessionFrame(app.frameCount);
    if (s_session.m_mode != PPlaySessionMode::kReplay) {
        return;
    }
    // The recorded messages of this frame, and any the replay passed by.
    while (s_session.m_nextEvent < s_session.m_eventCount &&
           s_session.m_events[s_session.m_nextEvent].m_frame <= app.frameCount) {
        // With events for frames 3, 3 and 7, a replay at frame 5 applies the first two and leaves
        // the cursor on the third. The cursor does not search ahead, so an event filed behind a
        // later frame waits for that frame.
        const WindowEvent& event = s_session.m_events[s_session.m_nextEvent++];
        if (event.m_devices) {
            getInputDiscoveryState().devicesChanged = 1;
        } else {
            app.requestResize(event.m_width, event.m_height);
        }
    }
}

void endPlaySessionFrame(PApplication& app) {
    if (!s_session.m_inFrame) {
        return;
    }
    s_session.m_inFrame = false;
    const FrameworkOptionValues& options = getFrameworkOptions();
    const std::uint32_t frame = s_session.m_frame;
    PSessionState state;
    addFrameState(app, frame, state);
    const std::uint64_t sum = state.checksum();
    // The sign is tested before the cast, because -1 would turn into 4294967295. A negative option
    // therefore asks for no dump.
    const bool dumpAsked = options.dumpFrame >= 0 && static_cast<std::uint32_t>(options.dumpFrame) == frame;
    if (s_session.m_mode == PPlaySessionMode::kRecord) {
        writeFormatted("#sum:%u:%016" PRIx64 "\n", frame, sum);
        if (dumpAsked) {
            dumpFrame(app, options.logFilePath, ".frame", frame);
        }
        return;
    }
    // Reached when no sum is left to compare, for instance in a file without any: the replay ends
    // at its first counted frame and the exit code stays as it is.
    if (s_session.m_nextSum >= s_session.m_sumCount) {
        app.quitRequested = 1;
        return;
    }
    // Sums are taken in file order, not looked up by frame. If the next one belongs to frame 11
    // while the replay is at 10, that is a difference even with equal sums.
    const FrameSum& recorded = s_session.m_sums[s_session.m_nextSum++];
    if (recorded.m_frame != frame || recorded.m_sum != sum) {
        // The dump comes first, so that the differing frame's state is left
        // behind whatever the log does with the line. The line is a warning:
        // the game's console ends the process at an error, and a replay that
        // differs is an answer (exit code 2), not a fault of the program.
        dumpFrame(app, options.inputFilePath, ".replay.frame", frame);
        logPrintf(1, "The play session differs at frame %u: recorded frame %u with %016" PRIx64 ", replayed %016" PRIx64 "\n",
                  frame, recorded.m_frame, recorded.m_sum, sum);
        s_session.m_exitCode = 2;
        // The quit request makes beginPlaySessionFrame pass over any later step, so only the first
        // difference is reported.
        app.quitRequested = 1;
        return;
    }
    if (dumpAsked) {
        dumpFrame(app, options.inputFilePath, ".replay.frame", frame);
    }
    // Asks to quit in the same frame that matched the last sum, so no step beyond the recording is
    // needed to end the run.
    if (s_session.m_nextSum == s_session.m_sumCount) {
        logPrintf(0, "The play session replayed all %u frames as recorded\n", s_session.m_sumCount);
        app.quitRequested = 1;
    }
}

bool takeSessionResize(PApplication& app, std::uint32_t width, std::uint32_t height) {
    switch (s_session.m_mode) {
    case PPlaySessionMode::kRecord:
        writeFormatted("#win:%u:size:%u:%u\n", app.frameCount, width, height);
        return true;
    case PPlaySessionMode::kReplay:
        // During a replay live sizes are turned down, since the recorded ones arrive through
        // beginPlaySessionFrame. Letting both in would make the run depend on the real window.
        return false;
    default:
        return true;
    }
}

bool takeSessionDeviceArrival(PApplication& app) {
    switch (s_session.m_mode) {
    case PPlaySessionMode::kRecord:
        // Filed under the current frame count, so the replay raises the devicesChanged flag when
        // beginPlaySessionFrame reaches that frame.
        writeFormatted("#win:%u:devices\n", app.frameCount);
        return true;
    case PPlaySessionMode::kReplay:
        return false;
    default:
        return true;
    }
}

}  // namespace PFramework
}  // namespace Zizuz
