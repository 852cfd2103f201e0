// The command script: its text and command table, the command parser, and
// the key and button names that commands take.
#include "engine/framework/input/application_script.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/core/named_semantic_type.h"
#include "engine/serialization/file_stream.h"
#include "engine/serialization/stream.h"

namespace Zizuz {
namespace PFramework {

namespace {

// A fixed set of six characters, so the answer depends neither on the locale nor on the sign of
// char.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The first character from the cursor that is neither white space nor in a
// "#" comment (which runs to the next line feed).
template <typename Char>
Char* skipBlanks(Char* cursor, const char* end) {
    // Blanks and comments can alternate, so the scan starts over after each comment, whose line
    // feed then goes as white space. A comment that reaches the end leaves the cursor at end.
    for (;;) {
        while (cursor < end && isSpace(*cursor)) {
            ++cursor;
        }
        if (cursor < end && *cursor == '#') {
            while (cursor < end && *cursor != '\n') {
                ++cursor;
            }
            continue;
        }
        return cursor;
    }
}

// Where the parser goes on after the ")" of a command: the next white space.
template <typename Char>
Char* afterCommand(Char* close, const char* end) {
    // Text stuck to the ")" is dropped: after "Frames(3);" the cursor stands behind the ";".
    while (close < end && !isSpace(*close)) {
        ++close;
    }
    return close;
}

// Key indices of the 96-key table.
constexpr std::int32_t kKeyDigit1 = 26;
// The digits run 1 to 9 and then 0 (26 to 34, then 35), so 0 needs a constant of its own.
constexpr std::int32_t kKeyDigit0 = 35;
constexpr std::int32_t kKeyEscape = 36;
// F1 to F12 are consecutive, 37 to 48; the name table counts on it.
constexpr std::int32_t kKeyF1 = 37;
constexpr std::int32_t kKeyReturn = 49;
constexpr std::int32_t kKeyBack = 50;
constexpr std::int32_t kKeyTab = 51;
constexpr std::int32_t kKeySpace = 52;
constexpr std::int32_t kKeyLeft = 63;
constexpr std::int32_t kKeyRight = 64;
constexpr std::int32_t kKeyUp = 65;
constexpr std::int32_t kKeyDown = 66;

struct NamedIndex {
    const char* name;
    std::int32_t index;
};

// findScriptKeyIndex asks this table first: "End" is 68, while its first letter alone would give
// 4.
constexpr NamedIndex kKeyNames[] = {
    {"Up", kKeyUp},      {"Down", kKeyDown},   {"Left", kKeyLeft},         {"Right", kKeyRight},
    {"Escape", kKeyEscape}, {"F1", kKeyF1},    {"F2", kKeyF1 + 1},         {"F3", kKeyF1 + 2},
    {"F4", kKeyF1 + 3},  {"F5", kKeyF1 + 4},   {"F6", kKeyF1 + 5},         {"F7", kKeyF1 + 6},
    {"F8", kKeyF1 + 7},  {"F9", kKeyF1 + 8},   {"F10", kKeyF1 + 9},        {"F11", kKeyF1 + 10},
    {"F12", kKeyF1 + 11}, {"Enter", kKeyReturn}, {"Backspace", kKeyBack}, {"Tab", kKeyTab},
    {"Home", 67},        {"End", 68},          {"PageUp", 69},             {"PageDown", 70},
    {"Insert", 71},      {"Delete", 72},
    // The keys of the characters a name's first letter cannot stand for:
    // without these "Space" would press S.
    {"Space", kKeySpace}, {"Minus", 53},       {"Equals", 54},             {"LeftBracket", 55},
    {"RightBracket", 56}, {"Backslash", 57},   {"Semicolon", 58},          {"Apostrophe", 59},
    {"Comma", 60},       {"Period", 61},       {"Slash", 62},
};

// Indices 10, 11 and 16 to 18 have no name, so findScriptButtonIndex never returns them.
constexpr NamedIndex kButtonNames[] = {
    {"Square", 0}, {"Cross", 1},   {"Circle", 2}, {"Triangle", 3}, {"L1", 4},   {"R1", 5},  {"L2", 6},
    {"R2", 7},     {"Select", 8},  {"Start", 9},  {"Up", 12},      {"Right", 13}, {"Down", 14}, {"Left", 15},
};

// The key of a name's first character, -1 where the table has none.
struct FirstCharacterTable {
    // Covers character codes 0 to 127 only; whoever reads it must check the range first.
    std::int8_t keys[128];
    // A character's entry: char may be signed, an index must not be.
    constexpr std::int8_t& at(char c) { return keys[static_cast<unsigned char>(c)]; }
    constexpr FirstCharacterTable() : keys() {
        for (std::int8_t& key : keys) {
            // Index 0 is the key of "A", so an entry left at zero would press A.
            key = -1;
        }
        for (int letter = 0; letter < 26; ++letter) {
            keys['A' + letter] = static_cast<std::int8_t>(letter);
            keys['a' + letter] = static_cast<std::int8_t>(letter);
        }
        for (int digit = 1; digit <= 9; ++digit) {
            // "7" gives 26 + 7 - 1 = 32.
            keys['0' + digit] = static_cast<std::int8_t>(kKeyDigit1 + digit - 1);
        }
        at('0') = kKeyDigit0;
        at(' ') = kKeySpace;
        at('-') = 53;
        at('=') = 54;
        at('[') = 55;
        at(']') = 56;
        at('\\') = 57;
        at(';') = 58;
        at(',') = 60;
        at('.') = 61;
        at('/') = 62;
        // The ASCII codes of backspace, tab, carriage return and escape; 28 to 31 are given to the
        // arrow keys.
        keys[8] = kKeyBack;
        keys[9] = kKeyTab;
        keys[13] = kKeyReturn;
        keys[27] = kKeyEscape;
        keys[28] = kKeyRight;
        keys[29] = kKeyLeft;
        keys[30] = kKeyUp;
        keys[31] = kKeyDown;
    }
};
constexpr FirstCharacterTable kFirstCharacterKeys;

// Takes the table by reference so that its length comes with it. Indices start at 0, which leaves
// -1 free for "not found".
template <std::size_t N>
std::int32_t findNamed(const NamedIndex (&table)[N], const char* name) {
    for (const NamedIndex& entry : table) {
        if (namesEqualIgnoringCase(entry.name, name)) {
            return entry.index;
        }
    }
    return -1;
}

}  // namespace

PApplicationScriptBuffer::~PApplicationScriptBuffer() {
    m_text.reset();
    // Both pointed into the text just released.
    m_cursor = nullptr;
    m_end = nullptr;
}

PApplicationScript::~PApplicationScript() {
    // The entries own nothing, so the block is freed without destroying them one by one. The
    // application is only borrowed and is left alone.
    PMemoryBase::operator delete(m_commands);
    m_commands = nullptr;
    m_commandCount = 0;
    m_commandCapacity = 0;
    m_framesToRun = 0;
}

bool PApplicationScript::addCommand(const char* name, PScriptCommandHandler handler) {
    // The capacity goes 16, 32, 64 and so on. The old table stays in use until the new one exists,
    // so a failed allocation loses no entry.
    if (m_commandCount == m_commandCapacity) {
        const std::uint32_t capacity = m_commandCapacity == 0 ? kInitialCommandCapacity : m_commandCapacity * 2;
        auto* grown = static_cast<PApplicationScriptCommand*>(
            memAlignedAlloc(std::uint64_t{capacity} * sizeof(PApplicationScriptCommand), 16));
        if (grown == nullptr) {
            return false;
        }
        if (m_commandCount != 0) {
            std::memcpy(grown, m_commands, std::uint64_t{m_commandCount} * sizeof(PApplicationScriptCommand));
        }
        // Pointers from findCommand lead into this block and end with it, so none may be held
        // across a call that adds a command.
        PMemoryBase::operator delete(m_commands);
        m_commands = grown;
        m_commandCapacity = capacity;
    }
    // This memory is raw and no constructor has run on it, so every field has to be set here.
    PApplicationScriptCommand& entry = m_commands[m_commandCount++];
    entry.m_handler = handler;
    std::memset(entry.m_name, 0, sizeof(entry.m_name));
    // Keeps at most 63 characters; the zero fill above supplies the terminator that strncpy leaves
    // out for a longer name.
    std::strncpy(entry.m_name, name != nullptr ? name : "", sizeof(entry.m_name) - 1);
    entry.m_reserved = 0;
    return true;
}

const PApplicationScriptCommand* PApplicationScript::findCommand(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    // The first match wins, so a second entry of the same name is never found.
    for (std::uint32_t i = 0; i < m_commandCount; ++i) {
        if (namesEqualIgnoringCase(m_commands[i].m_name, name)) {
            return &m_commands[i];
        }
    }
    return nullptr;
}

bool setScriptText(PApplicationScriptBuffer& script, const char* text, std::uint64_t length) {
    // One byte more, so that a command at the very end can be terminated.
    if (length + 1 > PArray<std::uint8_t>::kCountMask ||
        script.m_text.resize(static_cast<std::uint32_t>(length + 1)) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // With no text the source may be null, which memcpy must not get even for 0 bytes.
    if (length != 0) {
        std::memcpy(script.m_text.m_els, text, length);
    }
    script.m_text.m_els[length] = 0;
    // Both pointers lead into the script's own copy, so the caller may free its text afterwards.
    // The end is the added zero byte, not the place behind it, so writing a terminator there stays
    // inside the array.
    script.m_cursor = reinterpret_cast<char*>(script.m_text.m_els);
    script.m_end = script.m_cursor + length;
    return true;
}

PApplicationScriptProxy* createCommandScript(PApplication* application, const char* text, std::uint64_t length) {
    auto* script = new PApplicationScriptProxy();
    if (script == nullptr) {
        return nullptr;
    }
    if (!setScriptText(*script, text, length)) {
        delete script;
        return nullptr;
    }
    script->m_application = application;
    registerCommands(*script);
    return script;
}

PApplicationScriptProxy* loadCommandScript(PApplication* application, const char* path) {
    PSerialization::PStreamReaderFile reader(path);
    PArray<std::uint8_t> contents;
    if (!reader.isOpen()) {
        // Not a failure: the contents stay empty, the script gets its cursor at its end, and
        // adoptCommandScript then installs no player.
        logPrintf(1, "Unable to get open reader stream to file '%s'", path);
    } else if (PSerialization::readAll(reader, contents, false) != ZE_RESULT_NO_ERROR) {
        reader.close();
        return nullptr;
    }
    reader.close();
    return createCommandScript(application, reinterpret_cast<const char*>(contents.m_els), contents.count());
}

bool parseCommand(PApplicationScriptBuffer& script, char*& name, char*& arguments) {
    char* cursor = script.m_cursor;
    char* const end = script.m_end;
    if (cursor == nullptr || end == nullptr) {
        return false;
    }
    cursor = skipBlanks(cursor, end);
    // Stored before the checks, so that at the end of the text the cursor equals m_end and later
    // calls return at once.
    script.m_cursor = cursor;
    if (cursor >= end) {
        return false;
    }
    char* open = nullptr;
    char* close = nullptr;
    // The first "(" and the first ")" are found independently, so "Foo)(3)" shows up as malformed
    // instead of being paired up. Arguments therefore cannot contain a ")".
    for (char* p = cursor; p < end && (open == nullptr || close == nullptr); ++p) {
        if (*p == '(' && open == nullptr) {
            open = p;
        } else if (*p == ')' && close == nullptr) {
            close = p;
        }
    }
    if (open == nullptr || close == nullptr) {
        // Without both parentheses in the rest of the text no command can follow, so the rest is
        // given up.
        script.m_cursor = end;
        return false;
    }
    char* next = afterCommand(close, end);
    // Moved on before the order is checked, so a malformed command is stepped over. An empty name,
    // as in "(3)", counts as malformed.
    script.m_cursor = next;
    if (open == cursor || open > close) {
        // The text from the name on, up to where the cursor went.
        const char saved = *next;
        *next = '\0';
        logPrintf(1, "Badly formed command %s\n", cursor);
        *next = saved;
        return false;
    }
    *open = '\0';
    *close = '\0';
    // "Frames(120)" gives "Frames" and "120", both inside the script's text and valid only as long
    // as it is. A blank before the "(" stays part of the name.
    name = cursor;
    arguments = open + 1;
    return true;
}

bool pictureFollows(const PApplicationScriptBuffer& script) {
    const char* cursor = script.m_cursor;
    const char* const end = script.m_end;
    if (cursor == nullptr || end == nullptr) {
        return false;
    }
    // Each pass judges one command and steps over those that run no frame. "Frames(0)
    // RenderFrame()" gives true; "Frames(2) RenderFrame()" gives false, as the picture belongs to
    // the later run.
    for (;;) {
        cursor = skipBlanks(cursor, end);
        const char* open = nullptr;
        const char* close = nullptr;
        // The same pairing rules as in parseCommand; the two must change together, or this
        // look-ahead would see other commands than the player runs.
        for (const char* p = cursor; p < end && (open == nullptr || close == nullptr); ++p) {
            if (*p == '(' && open == nullptr) {
                open = p;
            } else if (*p == ')' && close == nullptr) {
                close = p;
            }
        }
        if (open == nullptr || close == nullptr || open == cursor || open > close) {
            return false;
        }
        char name[sizeof(PApplicationScriptCommand::m_name)] = {};
        const std::size_t length = static_cast<std::size_t>(open - cursor);
        // The name is copied because the text must stay unchanged. One of 64 characters or more
        // does not fit, but can be neither of the two names looked for.
        if (length < sizeof(name)) {
            std::memcpy(name, cursor, length);
            if (namesEqualIgnoringCase(name, "RenderFrame")) {
                return true;
            }
            if (namesEqualIgnoringCase(name, "Frames")) {
                // Read as the player reads it ("%u"), within the parentheses.
                const char* digit = open + 1;
                while (digit < close && isSpace(*digit)) {
                    ++digit;
                }
                // "%u" accepts a sign as well: "-1" is read as a huge count, so it is a run of
                // frames here too.
                if (digit < close && (*digit == '+' || *digit == '-')) {
                    ++digit;
                }
                bool frames = false;
                for (; digit < close && *digit >= '0' && *digit <= '9'; ++digit) {
                    // Only zero or not zero matters, so no number is built and none can overflow:
                    // "00" runs nothing, "010" does.
                    frames = frames || *digit != '0';
                }
                if (frames) {
                    return false;
                }
            }
        }
        cursor = afterCommand(close, end);
    }
}

std::int32_t findScriptKeyIndex(const char* name) {
    if (name == nullptr) {
        return -1;
    }
    // Full names come first, then the first character decides: "Enter" gives 49, "a" gives 0, and
    // so does an unknown name such as "Apple".
    const std::int32_t named = findNamed(kKeyNames, name);
    if (named >= 0) {
        return named;
    }
    // Bytes of 128 and above have no entry (a plain char is signed here).
    const unsigned char first = static_cast<unsigned char>(name[0]);
    return first < 128 ? kFirstCharacterKeys.keys[first] : -1;
}

// There is no first-character fallback for buttons: "L" alone gives -1.
std::int32_t findScriptButtonIndex(const char* name) { return name != nullptr ? findNamed(kButtonNames, name) : -1; }

}  // namespace PFramework
}  // namespace Zizuz
