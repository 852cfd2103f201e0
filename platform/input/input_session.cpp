// Play sessions of the input layer: the answer tracks, their lines and the
// replay cursor of each.
#include "platform/input/input_session.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Platform {
namespace {

// The answer of the yes-or-no queries. The default, false, is also what a replay gives before the
// track's first line.
struct FlagAnswer {
    bool ok = false;
    bool operator==(const FlagAnswer& other) const { return ok == other.ok; }
};

// The keys are the last ones known, even in a failed answer: recordKeyboard() starts from the
// previous answer and replaces them on success alone. They stay the base for the changes of the
// next line.
struct KeyboardAnswer {
    bool ok = false;
    std::uint8_t keys[256] = {};
    bool operator==(const KeyboardAnswer& other) const {
        return ok == other.ok && std::memcmp(keys, other.keys, sizeof(keys)) == 0;
    }
};

// Motion takes part in the comparison, so a read with motion differs from repeated(last), whose
// motion is zero, and gets a line of its own.
struct MouseAnswer {
    bool ok = false;
    MouseState state;
    bool operator==(const MouseAnswer& other) const {
        return ok == other.ok && state.x == other.state.x && state.y == other.state.y && state.z == other.state.z &&
               std::memcmp(state.buttons, other.state.buttons, sizeof(state.buttons)) == 0;
    }
};

// The packet number counts as part of the answer, so a replay gives back the numbers of the
// recording.
struct PadAnswer {
    bool ok = false;
    PadState state;
    bool operator==(const PadAnswer& other) const {
        const PadGamepad& a = state.gamepad;
        const PadGamepad& b = other.state.gamepad;
        return ok == other.ok && state.packetNumber == other.state.packetNumber && a.buttons == b.buttons &&
               a.leftTrigger == b.leftTrigger && a.rightTrigger == b.rightTrigger && a.thumbLX == b.thumbLX &&
               a.thumbLY == b.thumbLY && a.thumbRX == b.thumbRX && a.thumbRY == b.thumbRY;
    }
};

// Has no equality, so shouldWrite() cannot take it: endEnumeration() writes each enumeration in
// full.
struct EnumerationAnswer {
    bool ok = false;
    std::vector<InputDeviceInstance> devices;
};

// What a call without a line of its own answers: the answer before it, and
// for the mouse the same without motion (motion is summed per read).
template <class A>
A repeated(const A& last) {
    return last;
}
// The buttons and the flag stay. A read of x 5 after another read of x 5 is therefore written
// again, while one without motion is left out.
template <>
MouseAnswer repeated(const MouseAnswer& last) {
    MouseAnswer answer = last;
    answer.state.x = answer.state.y = answer.state.z = 0;
    return answer;
}

// The order of frames: the start-up frame before frame 0.
std::int64_t frameOrder(std::uint32_t frame) {
    // The start-up frame's value is 0xFFFFFFFF, which would sort after every other frame.
    // addInputSessionLine() gives the frame "s" the same -1, so lines and calls meet.
    return frame == kInputSessionStartFrame ? -1 : static_cast<std::int64_t>(frame);
}

// One query's history. Recording numbers the calls and compares answers with last; replaying walks
// the entries, which keep() adds in rising order of frame and call, with a cursor that moves
// forward until reset().
template <class A>
struct Track {
    struct Entry {
        // A frameOrder() value, not the raw frame number.
        std::int64_t frame;
        std::uint32_t call;
        A answer;
    };
    std::vector<Entry> entries;
    std::size_t cursor = 0;
    // Recording: the last answer written; replay: the last answer read.
    A last;
    // Parsing: the answer of the last line read (the base of keyboard changes).
    A parsed;
    // Calls made in the current frame, with or without a line of their own.
    std::uint32_t calls = 0;

    void reset() {
        entries.clear();
        cursor = 0;
        last = A();
        parsed = A();
        calls = 0;
    }
    // The recorded answer of the frame's next call, or null when the call has
    // no line of its own.
    const A* next(std::int64_t frame) {
        // The count advances even when null is returned, just as shouldWrite() counts the answers
        // it leaves out.
        const std::uint32_t call = calls++;
        // Passes over lines whose call this replay did not make; they do not become last. With
        // lines (5,0), (5,3) and (6,0), a call (6,0) made after (5,0) skips (5,3).
        while (cursor < entries.size() &&
               (entries[cursor].frame < frame || (entries[cursor].frame == frame && entries[cursor].call < call))) {
            ++cursor;
        }
        // Any other entry at the cursor belongs to a later call and waits there for it.
        if (cursor < entries.size() && entries[cursor].frame == frame && entries[cursor].call == call) {
            // Copied, so that later calls can repeat it. The pointer returned leads to last and
            // holds good until the next line is found or the track is reset.
            last = entries[cursor++].answer;
            return &last;
        }
        return nullptr;
    }
    A replay(std::int64_t frame) {
        const A* found = next(frame);
        // A miss leaves last as it is, so several in a row repeat the same line.
        return found != nullptr ? *found : repeated(last);
    }
};

// The values index kQueryNames, so both keep one order. The two acquire queries and the four pads
// must stay consecutive, because tracks are found by offset: kPad0 + 2 is the third pad, "pad2".
enum Query : std::uint32_t {
    kEnumeration,
    kXInput,
    kAcquireKeyboard,
    kAcquireMouse,
    kKeyboard,
    kMouse,
    kPad0,
    kQueryCount = kPad0 + 4,
};
constexpr const char* kQueryNames[kQueryCount] = {"enum", "xinput", "acqk", "acqm", "kb",
                                                  "mouse", "pad0", "pad1", "pad2", "pad3"};

// The one state that recording, parsing and replaying share. It has no lock, so calls must not
// overlap between threads.
struct Session {
    InputSessionMode mode = InputSessionMode::kOff;
    InputSessionSink sink = nullptr;
    void* user = nullptr;
    std::uint32_t frame = kInputSessionStartFrame;
    Track<EnumerationAnswer> enumeration;
    Track<FlagAnswer> xinput;
    // Index 0 is the keyboard, 1 the mouse, in acquireTrack() and parseAnswer() alike.
    Track<FlagAnswer> acquire[2];
    Track<KeyboardAnswer> keyboard;
    Track<MouseAnswer> mouse;
    Track<PadAnswer> pads[4];

    // A new track has to be added here and in restartCalls(), or its lines and counts would run on
    // into the next session or frame.
    void resetTracks() {
        enumeration.reset();
        xinput.reset();
        for (auto& track : acquire) {
            track.reset();
        }
        keyboard.reset();
        mouse.reset();
        for (auto& track : pads) {
            track.reset();
        }
    }
    // Cursors and last answers are kept, which lets a replay repeat an answer from an earlier
    // frame.
    void restartCalls() {
        enumeration.calls = xinput.calls = keyboard.calls = mouse.calls = 0;
        for (auto& track : acquire) {
            track.calls = 0;
        }
        for (auto& track : pads) {
            track.calls = 0;
        }
    }
};

Session s_session;

// A line under construction, never longer than its capacity.
class LineWriter {
public:
    // The head takes the session's current frame, so a writer is made within the frame its answer
    // belongs to. The third mouse call of frame 12 begins "#in:12:mouse:2:".
    LineWriter(Query query, std::uint32_t call) {
        if (s_session.frame == kInputSessionStartFrame) {
            append("#in:s:%s:%u:", kQueryNames[query], call);
        } else {
            append("#in:%u:%s:%u:", s_session.frame, kQueryNames[query], call);
        }
    }
    // For the "dev" lines, whose word is not a Query.
    LineWriter(const char* query, std::uint32_t call) {
        if (s_session.frame == kInputSessionStartFrame) {
            append("#in:s:%s:%u:", query, call);
        } else {
            append("#in:%u:%s:%u:", s_session.frame, query, call);
        }
    }
    void append(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        // Two bytes are kept for finish(): with 2048 bytes the text ends at 2046 characters at
        // most, the line feed then goes to index 2046 and the terminator to 2047.
        if (m_length >= sizeof(m_text) - 2) {
            return;
        }
        va_list arguments;
        va_start(arguments, format);
        const int written = std::vsnprintf(m_text + m_length, sizeof(m_text) - 1 - m_length, format, arguments);
        va_end(arguments);
        if (written > 0) {
            // For a cut text vsnprintf returns the length it would have had, so the sum is held to
            // the limit.
            m_length = std::min<std::size_t>(m_length + static_cast<std::size_t>(written), sizeof(m_text) - 2);
        }
    }
    // A name with "%", ":" and line ends escaped.
    void appendName(const char* name, std::size_t capacity) {
        for (std::size_t index = 0; index < capacity && name[index] != '\0'; ++index) {
            const char c = name[index];
            // A colon ends a field and a line end ends the line, so neither may stand in a name,
            // and "%" begins an escape. "A:B" becomes "A%3aB".
            if (c == '%' || c == ':' || c == '\n' || c == '\r') {
                append("%%%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            } else {
                append("%c", c);
            }
        }
    }
    // The last step, called once per line. The text lives in this object, so a sink that needs it
    // later has to copy it.
    void finish() {
        m_text[m_length++] = '\n';
        m_text[m_length] = '\0';
        if (s_session.sink != nullptr) {
            s_session.sink(m_text, s_session.user);
        }
    }

private:
    char m_text[kInputSessionLineCapacity] = {};
    std::size_t m_length = 0;
};

// Writes 32 digits without separators, each number with its highest byte first; parseGuid()
// expects this form.
void appendGuid(LineWriter& line, const InputGuid& guid) {
    line.append("%08" PRIx32 "%04" PRIx16 "%04" PRIx16, guid.data1, guid.data2, guid.data3);
    for (std::uint8_t byte : guid.data4) {
        line.append("%02x", static_cast<unsigned>(byte));
    }
}

// An answer needs no line when it is what replay() would give without one. Both sides go through
// repeated(), so what is left out here is rebuilt there.
template <class A>
bool shouldWrite(Track<A>& track, const A& answer, std::uint32_t& call) {
    // Counted before the decision, so answers left out take a number too. If only the third mouse
    // read of a frame moved, its line says call 2.
    call = track.calls++;
    if (answer == repeated(track.last)) {
        return false;
    }
    // Set with a written line alone, so it matches the last line a replay will have read.
    track.last = answer;
    return true;
}

// Reading fields of a line: each ends at ":" (the last at the line's end).
class FieldReader {
public:
    explicit FieldReader(const char* text) : m_cursor(text) {}
    // The next field, copied; false when there is none or it is too long.
    bool field(char* out, std::size_t capacity) {
        if (m_cursor == nullptr) {
            return false;
        }
        // An empty field is still a field: "a:" yields "a", then "", and then nothing, as the
        // cursor turns null after the field that ends with the text.
        const char* end = std::strchr(m_cursor, ':');
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - m_cursor) : std::strlen(m_cursor);
        // The terminator needs a place too. On failure the cursor stays where it was.
        if (length >= capacity) {
            return false;
        }
        std::memcpy(out, m_cursor, length);
        out[length] = '\0';
        m_cursor = end != nullptr ? end + 1 : nullptr;
        return true;
    }
    // Accepts low and high themselves. The number must fill the field, so "12x" and an empty field
    // fail; value changes on success alone.
    bool number(std::int64_t& value, std::int64_t low, std::int64_t high, int base = 10) {
        char text[32];
        if (!field(text, sizeof(text)) || text[0] == '\0') {
            return false;
        }
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it, so an earlier error would make a
        // good number fail.
        errno = 0;
        const long long parsed = std::strtoll(text, &end, base);
        if (errno != 0 || end == nullptr || *end != '\0' || parsed < low || parsed > high) {
            return false;
        }
        value = parsed;
        return true;
    }
    bool flag(bool& value) {
        std::int64_t number = 0;
        if (!this->number(number, 0, 1)) {
            return false;
        }
        value = number != 0;
        return true;
    }
    // The rest of the line, or null when every field was read.
    const char* rest() const { return m_cursor; }
    // Still false while an empty field remains, so a line with extra fields is refused.
    bool done() const { return m_cursor == nullptr; }

private:
    const char* m_cursor;
};

// The -1 for other characters includes the terminator, which is how hexBytes() notices a text that
// ends early.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool hexBytes(const char* text, std::uint8_t* out, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
        const int high = hexDigit(text[index * 2]);
        // The second digit is looked at only when the first is one, so reading does not go past
        // the terminator.
        const int low = high >= 0 ? hexDigit(text[index * 2 + 1]) : -1;
        if (low < 0) {
            return false;
        }
        out[index] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

bool parseGuid(const char* text, InputGuid& guid) {
    std::uint8_t bytes[16];
    // The length is checked as well because hexBytes() ignores what follows the bytes it was asked
    // for.
    if (std::strlen(text) != 32 || !hexBytes(text, bytes, 16)) {
        return false;
    }
    guid.data1 = static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
                 static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    guid.data2 = static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]);
    guid.data3 = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]);
    std::memcpy(guid.data4, bytes + 8, 8);
    return true;
}

// An escaped name into a buffer of 260; false for a damaged escape or one too long.
bool unescapeName(const char* text, char* out, std::size_t capacity) {
    std::size_t length = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        char value = *c;
        if (value == '%') {
            std::uint8_t byte = 0;
            // "%3a" gives ":"; with the loop's own step, three characters are passed.
            if (!hexBytes(c + 1, &byte, 1)) {
                return false;
            }
            value = static_cast<char>(byte);
            c += 2;
        }
        // One place is kept for the terminator: a capacity of 4 takes three characters.
        if (length + 1 >= capacity) {
            return false;
        }
        out[length++] = value;
    }
    out[length] = '\0';
    return true;
}

// Runs after the fields have been checked, so a damaged line changes neither the entries nor
// parsed.
template <class A>
bool keep(Track<A>& track, std::int64_t frame, std::uint32_t call, const A& answer) {
    // Lines come in file order: a line before the latest one is damage.
    if (!track.entries.empty()) {
        const auto& latest = track.entries.back();
        // next() cannot turn back, and an equal pair would answer one call twice. After (7,1), the
        // lines (7,2) and (8,0) are taken, (7,1) and (6,5) refused.
        if (frame < latest.frame || (frame == latest.frame && call <= latest.call)) {
            return false;
        }
    }
    track.entries.push_back({frame, call, answer});
    track.parsed = answer;
    return true;
}

// Adds a device to the latest enumeration, which must have the same frame and call;
// endEnumeration() writes that line first for this reason.
bool parseDevice(FieldReader& fields, std::int64_t frame, std::uint32_t call) {
    Track<EnumerationAnswer>& track = s_session.enumeration;
    if (track.entries.empty() || track.entries.back().frame != frame || track.entries.back().call != call) {
        return false;
    }
    InputDeviceInstance instance;
    instance.size = sizeof(InputDeviceInstance);
    std::int64_t type = 0;
    char guid[40];
    // As large as a whole line, so the limit on a name is the one unescapeName() applies.
    char name[kInputSessionLineCapacity];
    // Reads the fields in the order endEnumeration() writes them, the type in hexadecimal. A
    // failure ends the chain, and nothing is kept as the instance is local.
    if (!fields.number(type, 0, 0xFFFFFFFFll, 16) || !fields.field(guid, sizeof(guid)) ||
        !parseGuid(guid, instance.instanceGuid) || !fields.field(guid, sizeof(guid)) ||
        !parseGuid(guid, instance.productGuid) || !fields.field(name, sizeof(name)) ||
        !unescapeName(name, instance.instanceName, sizeof(instance.instanceName)) ||
        !fields.field(name, sizeof(name)) ||
        !unescapeName(name, instance.productName, sizeof(instance.productName)) || !fields.done()) {
        return false;
    }
    instance.deviceType = static_cast<std::uint32_t>(type);
    track.entries.back().answer.devices.push_back(instance);
    return true;
}

// Each case undoes the format of its record function, so the two have to change together.
bool parseAnswer(Query query, FieldReader& fields, std::int64_t frame, std::uint32_t call) {
    switch (query) {
    case kEnumeration: {
        EnumerationAnswer answer;
        return fields.flag(answer.ok) && fields.done() && keep(s_session.enumeration, frame, call, answer);
    }
    case kXInput:
    case kAcquireKeyboard:
    case kAcquireMouse: {
        FlagAnswer answer;
        Track<FlagAnswer>& track = query == kXInput ? s_session.xinput : s_session.acquire[query - kAcquireKeyboard];
        return fields.flag(answer.ok) && fields.done() && keep(track, frame, call, answer);
    }
    case kKeyboard: {
        // A line holds changes, so it starts from the full state after the line before. Each entry
        // thus has all 256 keys, and next() can skip one without losing a change.
        KeyboardAnswer answer = s_session.keyboard.parsed;
        if (!fields.flag(answer.ok)) {
            return false;
        }
        // Changed bytes as "iivv" groups, comma-separated; none for an empty field.
        const char* changes = fields.rest();
        // recordKeyboard() writes the colon after the flag even when no key changed, so a line
        // without it is damaged.
        if (changes == nullptr) {
            return false;
        }
        while (*changes != '\0') {
            std::uint8_t pair[2];
            // Four digits were found, so changes[4] lies within the text. "1e80,3000" sets key
            // 0x1e to 0x80 and key 0x30 to 0.
            if (!hexBytes(changes, pair, 2) || (changes[4] != ',' && changes[4] != '\0')) {
                return false;
            }
            answer.keys[pair[0]] = pair[1];
            changes += changes[4] == ',' ? 5 : 4;
        }
        return keep(s_session.keyboard, frame, call, answer);
    }
    case kMouse: {
        MouseAnswer answer;
        std::int64_t x = 0;
        std::int64_t y = 0;
        std::int64_t z = 0;
        char buttons[24];
        // The 8 button bytes are 16 digits: "1:5:-3:0:8000000000000000" is a good read with x 5, y
        // -3, no wheel and 0x80 in the first button.
        if (!fields.flag(answer.ok) || !fields.number(x, INT32_MIN, INT32_MAX) || !fields.number(y, INT32_MIN, INT32_MAX) ||
            !fields.number(z, INT32_MIN, INT32_MAX) || !fields.field(buttons, sizeof(buttons)) ||
            std::strlen(buttons) != 16 || !hexBytes(buttons, answer.state.buttons, 8) || !fields.done()) {
            return false;
        }
        answer.state.x = static_cast<std::int32_t>(x);
        answer.state.y = static_cast<std::int32_t>(y);
        answer.state.z = static_cast<std::int32_t>(z);
        return keep(s_session.mouse, frame, call, answer);
    }
    default: {
        PadAnswer answer;
        std::int64_t values[8] = {};
        // In the order recordPad() writes: packet number, buttons, both triggers, left thumb,
        // right thumb. The limits fit the types cast to below, so no value is cut.
        static constexpr std::int64_t kLow[8] = {0, 0, 0, 0, -32768, -32768, -32768, -32768};
        static constexpr std::int64_t kHigh[8] = {0xFFFFFFFFll, 0xFFFF, 255, 255, 32767, 32767, 32767, 32767};
        if (!fields.flag(answer.ok)) {
            return false;
        }
        for (int index = 0; index < 8; ++index) {
            if (!fields.number(values[index], kLow[index], kHigh[index])) {
                return false;
            }
        }
        if (!fields.done()) {
            return false;
        }
        answer.state.packetNumber = static_cast<std::uint32_t>(values[0]);
        answer.state.gamepad.buttons = static_cast<std::uint16_t>(values[1]);
        answer.state.gamepad.leftTrigger = static_cast<std::uint8_t>(values[2]);
        answer.state.gamepad.rightTrigger = static_cast<std::uint8_t>(values[3]);
        answer.state.gamepad.thumbLX = static_cast<std::int16_t>(values[4]);
        answer.state.gamepad.thumbLY = static_cast<std::int16_t>(values[5]);
        answer.state.gamepad.thumbRX = static_cast<std::int16_t>(values[6]);
        answer.state.gamepad.thumbRY = static_cast<std::int16_t>(values[7]);
        return keep(s_session.pads[query - kPad0], frame, call, answer);
    }
    }
}

Track<FlagAnswer>& acquireTrack(std::uint32_t kind) {
    return s_session.acquire[kind == kDeviceTypeMouse ? 1 : 0];
}

}  // namespace

void startInputSession(InputSessionMode mode, InputSessionSink sink, void* user) {
    // Drops earlier lines, so the lines of a replay are added after this call.
    s_session.resetTracks();
    s_session.mode = mode == InputSessionMode::kRecord && sink == nullptr ? InputSessionMode::kOff : mode;
    s_session.sink = sink;
    s_session.user = user;
    s_session.frame = kInputSessionStartFrame;
}

void stopInputSession() { startInputSession(InputSessionMode::kOff, nullptr, nullptr); }

InputSessionMode getInputSessionMode() { return s_session.mode; }

void setInputSessionFrame(std::uint32_t frame) {
    // Setting the same frame again must not restart the counts, or later answers would reuse call
    // numbers and keep() would refuse their lines.
    if (frame != s_session.frame) {
        s_session.frame = frame;
        s_session.restartCalls();
    }
}

bool addInputSessionLine(const char* line) {
    if (line == nullptr || std::strncmp(line, "#in:", 4) != 0) {
        return false;
    }
    // Without its line end.
    char text[kInputSessionLineCapacity];
    std::size_t length = std::strcspn(line + 4, "\r\n");
    // Refused whole, since a cut name or number could still read as a good one.
    if (length >= sizeof(text)) {
        return false;
    }
    std::memcpy(text, line + 4, length);
    text[length] = '\0';
    FieldReader fields(text);
    char frameText[16];
    char queryText[16];
    std::int64_t frame = -1;
    std::int64_t call = 0;
    if (!fields.field(frameText, sizeof(frameText))) {
        return false;
    }
    if (std::strcmp(frameText, "s") != 0) {
        FieldReader frameField(frameText);
        // The highest value, 0xFFFFFFFF, is left out because it marks the start-up frame, written
        // as "s".
        if (!frameField.number(frame, 0, 0xFFFFFFFEll)) {
            return false;
        }
    }
    if (!fields.field(queryText, sizeof(queryText)) || !fields.number(call, 0, 0xFFFFFFFFll)) {
        return false;
    }
    if (std::strcmp(queryText, "dev") == 0) {
        return parseDevice(fields, frame, static_cast<std::uint32_t>(call));
    }
    for (std::uint32_t query = 0; query < kQueryCount; ++query) {
        if (std::strcmp(queryText, kQueryNames[query]) == 0) {
            return parseAnswer(static_cast<Query>(query), fields, frame, static_cast<std::uint32_t>(call));
        }
    }
    return false;
}

namespace InputSession {

bool replaying() { return s_session.mode == InputSessionMode::kReplay; }
bool recording() { return s_session.mode == InputSessionMode::kRecord; }

bool replayEnumeration(DeviceCallback callback, void* user) {
    const EnumerationAnswer* answer = s_session.enumeration.next(frameOrder(s_session.frame));
    // An enumeration the recording did not make finds nothing.
    if (answer == nullptr) {
        return true;
    }
    if (callback != nullptr) {
        // The list ends with the device the callback stopped at while recording. Stopping sooner
        // is obeyed too, and the recorded result is returned either way.
        for (const InputDeviceInstance& instance : answer->devices) {
            if (!callback(instance, user)) {
                break;
            }
        }
    }
    return answer->ok;
}

void beginEnumeration(EnumerationRecorder& recorder, DeviceCallback callback, void* user) {
    recorder.callback = callback;
    recorder.user = user;
    // Taken at the start, although the line is written in endEnumeration(), once the result is
    // known.
    recorder.call = s_session.enumeration.calls++;
    recorder.devices.clear();
}

bool recordEnumeratedDevice(const InputDeviceInstance& instance, void* context) {
    auto& recorder = *static_cast<EnumerationRecorder*>(context);
    // Stored before the callback answers, so the device it stops at is recorded too.
    recorder.devices.push_back(instance);
    return recorder.callback(instance, recorder.user);
}

// The enumeration's line, then one line per device it gave.
void endEnumeration(EnumerationRecorder& recorder, bool result) {
    LineWriter line(kEnumeration, recorder.call);
    line.append("%d", result ? 1 : 0);
    line.finish();
    for (const InputDeviceInstance& instance : recorder.devices) {
        LineWriter device("dev", recorder.call);
        device.append("%" PRIx32 ":", instance.deviceType);
        appendGuid(device, instance.instanceGuid);
        device.append(":");
        appendGuid(device, instance.productGuid);
        device.append(":");
        device.appendName(instance.instanceName, sizeof(instance.instanceName));
        device.append(":");
        device.appendName(instance.productName, sizeof(instance.productName));
        device.finish();
    }
}

// The product asked about is not known here, so the questions must come in the order of the
// recording.
bool replayXInput() { return s_session.xinput.replay(frameOrder(s_session.frame)).ok; }

void recordXInput(bool answer) {
    // Every question is written: the answer depends on which device is asked about.
    const std::uint32_t call = s_session.xinput.calls++;
    s_session.xinput.last.ok = answer;
    LineWriter line(kXInput, call);
    line.append("%d", answer ? 1 : 0);
    line.finish();
}

bool replayAcquire(std::uint32_t kind) { return acquireTrack(kind).replay(frameOrder(s_session.frame)).ok; }

void recordAcquire(std::uint32_t kind, bool answer) {
    std::uint32_t call = 0;
    FlagAnswer flag;
    flag.ok = answer;
    if (shouldWrite(acquireTrack(kind), flag, call)) {
        LineWriter line(kind == kDeviceTypeMouse ? kAcquireMouse : kAcquireKeyboard, call);
        line.append("%d", answer ? 1 : 0);
        line.finish();
    }
}

bool replayKeyboard(std::uint8_t* state256) {
    const KeyboardAnswer& answer = s_session.keyboard.replay(frameOrder(s_session.frame));
    // On failure the caller's buffer is left as it was.
    if (answer.ok && state256 != nullptr) {
        std::memcpy(state256, answer.keys, sizeof(answer.keys));
    }
    return answer.ok;
}

void recordKeyboard(bool ok, const std::uint8_t* state256) {
    KeyboardAnswer answer = s_session.keyboard.last;
    answer.ok = ok;
    if (ok && state256 != nullptr) {
        std::memcpy(answer.keys, state256, sizeof(answer.keys));
    }
    // Copied before shouldWrite() replaces last, as the changes below are measured against the
    // earlier answer.
    const KeyboardAnswer before = s_session.keyboard.last;
    std::uint32_t call = 0;
    if (!shouldWrite(s_session.keyboard, answer, call)) {
        return;
    }
    LineWriter line(kKeyboard, call);
    line.append("%d:", ok ? 1 : 0);
    bool first = true;
    for (std::uint32_t index = 0; index < 256; ++index) {
        // If the flag alone changed, the list stays empty. Even 256 changes take 1279 characters,
        // which fits the line.
        if (answer.keys[index] != before.keys[index]) {
            line.append(first ? "%02x%02x" : ",%02x%02x", index, static_cast<unsigned>(answer.keys[index]));
            first = false;
        }
    }
    line.finish();
}

bool replayMouse(MouseState& state) {
    const MouseAnswer& answer = s_session.mouse.replay(frameOrder(s_session.frame));
    if (answer.ok) {
        state = answer.state;
    }
    return answer.ok;
}

void recordMouse(bool ok, const MouseState& state) {
    MouseAnswer answer;
    answer.ok = ok;
    // What the caller's state holds after a failed read is ignored, so it can neither reach a line
    // nor cause one.
    if (ok) {
        answer.state = state;
    }
    std::uint32_t call = 0;
    if (!shouldWrite(s_session.mouse, answer, call)) {
        return;
    }
    LineWriter line(kMouse, call);
    line.append("%d:%" PRId32 ":%" PRId32 ":%" PRId32 ":", ok ? 1 : 0, answer.state.x, answer.state.y, answer.state.z);
    for (std::uint8_t button : answer.state.buttons) {
        line.append("%02x", static_cast<unsigned>(button));
    }
    line.finish();
}

bool replayPad(std::uint32_t userIndex, PadState& state) {
    state = PadState();
    if (userIndex >= 4) {
        return false;
    }
    const PadAnswer& answer = s_session.pads[userIndex].replay(frameOrder(s_session.frame));
    if (answer.ok) {
        state = answer.state;
    }
    return answer.ok;
}

void recordPad(std::uint32_t userIndex, bool ok, const PadState& state) {
    if (userIndex >= 4) {
        return;
    }
    PadAnswer answer;
    answer.ok = ok;
    if (ok) {
        answer.state = state;
    }
    std::uint32_t call = 0;
    if (!shouldWrite(s_session.pads[userIndex], answer, call)) {
        return;
    }
    const PadGamepad& pad = answer.state.gamepad;
    LineWriter line(static_cast<Query>(kPad0 + userIndex), call);
    line.append("%d:%" PRIu32 ":%u:%u:%u:%d:%d:%d:%d", ok ? 1 : 0, answer.state.packetNumber,
                static_cast<unsigned>(pad.buttons), static_cast<unsigned>(pad.leftTrigger),
                static_cast<unsigned>(pad.rightTrigger), pad.thumbLX, pad.thumbLY, pad.thumbRX, pad.thumbRY);
    line.finish();
}

// Looks at last without counting a call, so asking does not shift the numbers of the pad reads.
bool replayPadPresent(std::uint32_t userIndex) { return userIndex < 4 && s_session.pads[userIndex].last.ok; }

}  // namespace InputSession
}  // namespace Platform
