// The command file the application plays in place of a player: its text,
// the command table by name, and the parser that reads one command at a time.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PFramework {

class PApplication;

// A command's work: 0 lets the run go on, anything else ends it.
using PScriptCommandHandler = PResult (*)(PApplication& application, const char* arguments);

struct PApplicationScriptCommand {
    PScriptCommandHandler m_handler = nullptr;
    char m_name[64] = {};
    std::uint64_t m_reserved = 0;
};

class PApplicationScriptBuffer : public PMemoryBase {
public:
    PApplicationScriptBuffer() = default;
    virtual ~PApplicationScriptBuffer();
    PApplicationScriptBuffer(const PApplicationScriptBuffer&) = delete;
    PApplicationScriptBuffer& operator=(const PApplicationScriptBuffer&) = delete;

    // The whole text; the parser terminates names and arguments in place.
    PArray<std::uint8_t> m_text;
    char* m_cursor = nullptr;
    char* m_end = nullptr;
};

class PApplicationScript : public PApplicationScriptBuffer {
public:
    static constexpr std::uint32_t kInitialCommandCapacity = 16;

    PApplicationScript() = default;
    ~PApplicationScript() override;

    // Appends an entry; false when the table cannot grow.
    bool addCommand(const char* name, PScriptCommandHandler handler);
    // The entry whose name matches regardless of case, or null.
    const PApplicationScriptCommand* findCommand(const char* name) const;

    PApplicationScriptCommand* m_commands = nullptr;
    std::uint32_t m_commandCount = 0;
    std::uint32_t m_commandCapacity = 0;
    PApplication* m_application = nullptr;
    std::uint32_t m_framesToRun = 0;
};

// The class that is made; it adds nothing.
class PApplicationScriptProxy : public PApplicationScript {};

// Appends the sixteen commands in their fixed order.
void registerCommands(PApplicationScript& script);
// Takes over the text (length bytes, no terminator needed), sets the cursor
// and the end; false when memory is short.
bool setScriptText(PApplicationScriptBuffer& script, const char* text, std::uint64_t length);
// A script object over the whole file, its text empty when the file cannot
// be opened (logged); null only when memory is short.
PApplicationScriptProxy* loadCommandScript(PApplication* application, const char* path);
// A script object over the given text; null when memory is short.
PApplicationScriptProxy* createCommandScript(PApplication* application, const char* text, std::uint64_t length);

// The next command from the cursor, terminated in place; false at the end of
// the text and for a malformed command.
bool parseCommand(PApplicationScriptBuffer& script, char*& name, char*& arguments);

// Whether, from the cursor on, the first command that runs a frame (a
// "Frames" run of at least one frame, or "RenderFrame") is "RenderFrame":
// the frames run before it are the ones its picture shows. Reads the text
// without changing it; false at the end and at a malformed command.
bool pictureFollows(const PApplicationScriptBuffer& script);

// Key index (0-95) of a command-file key name, -1 when the name has none.
std::int32_t findScriptKeyIndex(const char* name);
// Pad button index (0-18) of a command-file button name, -1 when unknown.
std::int32_t findScriptButtonIndex(const char* name);

}  // namespace PFramework
}  // namespace Zizuz
