// The two native command tables (29 entries for base scripts, 231 for scene
// scripts), filled once at start-up, and the dispatch of one opcode.
#pragma once

#include <cstdint>

class KX3Script;
class ScriptThread;

// Returns non-zero to go on with the next command, 0 to end the turn.
using ScriptCommand = int (*)(KX3Script& script, ScriptThread& thread, std::uint8_t opcode);

struct CommandTable {
    const ScriptCommand* entries;
    std::uint32_t count;
};

inline constexpr std::uint32_t kBaseCommandCount = 29;
inline constexpr std::uint32_t kSceneCommandCount = 231;

// Fills both tables; later calls change nothing.
void fillScriptCommandTables();
CommandTable baseCommandTable();
CommandTable sceneCommandTable();

// Calls the opcode's handler. An opcode beyond the table, an entry whose
// command is not available yet, or a handler that read past the image's end
// logs "%s(%d)" with the script name and line, finishes the thread and gives 0.
int dispatchCommand(CommandTable table, KX3Script& script, ScriptThread& thread, std::uint8_t opcode);
