#include "game/script/command_table.h"

#include "framework/core/text_helpers.h"
#include "game/script/command_support.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

namespace {

ScriptCommand g_base[kBaseCommandCount];
ScriptCommand g_scene[kSceneCommandCount];
bool g_filled = false;

// The entry of a command whose handler arrives with its own subsystem: its
// operand length is unknown, so the thread cannot go on past it.
int unavailableCommand(KX3Script&, ScriptThread& thread, std::uint8_t opcode) {
    thread.readLineWord();
    frameworkLog(1, "%s(%d): command %d is not available\n", thread.scriptNameForMessages(),
                 static_cast<int>(thread.m_line), opcode);
    thread.finish();
    return 0;
}

}  // namespace

void fillScriptCommandTables() {
    if (g_filled) {
        return;
    }
    for (ScriptCommand& entry : g_base) {
        entry = unavailableCommand;
    }
    for (ScriptCommand& entry : g_scene) {
        entry = unavailableCommand;
    }
    ScriptCommands::registerControlCommands(g_base, g_scene);
    ScriptCommands::registerBaseCommands(g_base, g_scene);
    ScriptCommands::registerGameDataCommands(g_scene);
    // The field commands.
    ScriptCommands::registerFlagWorkCommands(g_scene);
    ScriptCommands::registerQuestStatusCommands(g_scene);
    ScriptCommands::registerCharacterCommands(g_scene);
    ScriptCommands::registerPortraitCommands(g_scene);
    ScriptCommands::registerFieldScreenCommands(g_scene);
    // The event commands.
    ScriptCommands::registerFlagWaitCommands(g_base, g_scene);
    ScriptCommands::registerTeamLinkCommands(g_scene);
    ScriptCommands::registerEventTalkCommands(g_scene);
    ScriptCommands::registerMapSettingCommands(g_scene);
    // The speech bubbles, the message waits and the menus.
    ScriptCommands::registerPopupCommands(g_scene);
    ScriptCommands::registerMessageMenuCommands(g_scene);
    ScriptCommands::registerInfinityCommand(g_scene);
    // The character commands.
    ScriptCommands::registerChrPlacementCommands(g_scene);
    ScriptCommands::registerTalkBeginCommands(g_scene);
    ScriptCommands::registerChrMoveCommands(g_scene);
    ScriptCommands::registerChrLookCommands(g_scene);
    ScriptCommands::registerChrAnimationCommands(g_scene);
    ScriptCommands::registerChrEquipmentCommands(g_scene);
    ScriptCommands::registerMapObjectCommands(g_scene);
    ScriptCommands::registerCommuEventCommands(g_scene);
    // The field commands of the first table.
    ScriptCommands::registerMapChangeCommands(g_scene);
    ScriptCommands::registerSoundVoiceCommands(g_scene);
    ScriptCommands::registerMusicCommands(g_scene);
    ScriptCommands::registerFieldControlCommands(g_scene);
    ScriptCommands::registerCameraCommands(g_scene);
    // The window, menu, item and mission commands.
    ScriptCommands::registerMessageWindowCommands(g_scene);
    ScriptCommands::registerFieldMenuCommands(g_scene);
    ScriptCommands::registerItemCommands(g_scene);
    ScriptCommands::registerQuestNoteCommands(g_scene);
    ScriptCommands::registerPresentationCommands(g_scene);
    ScriptCommands::registerFieldRegistryCommands(g_scene);
    ScriptCommands::registerLightScreenCommands(g_scene);
    ScriptCommands::registerEffectCommands(g_scene);
    ScriptCommands::registerMinigameCommands(g_scene);
    ScriptCommands::registerBattleCommand(g_scene);
    ScriptCommands::registerBattleRecordCommands(g_scene);
    ScriptCommands::registerVictoryTalkCommand(g_scene);
    // The map jump, animated-scene, clone, monitor, mission and team commands.
    ScriptCommands::registerMapJumpCommands(g_scene);
    ScriptCommands::registerTeamEditCommands(g_scene);
    g_filled = true;
}

CommandTable baseCommandTable() {
    fillScriptCommandTables();
    return {g_base, kBaseCommandCount};
}

CommandTable sceneCommandTable() {
    fillScriptCommandTables();
    return {g_scene, kSceneCommandCount};
}

int dispatchCommand(CommandTable table, KX3Script& script, ScriptThread& thread, std::uint8_t opcode) {
    if (opcode >= table.count) {
        thread.readLineWord();
        frameworkLog(1, "%s(%d): opcode %d lies beyond the %u commands of this script class\n",
                     thread.scriptNameForMessages(), static_cast<int>(thread.m_line), opcode, table.count);
        thread.finish();
        return 0;
    }
    // A command nested in an expression leaves a fault to the command that
    // holds the expression, which ends the thread once.
    if (thread.m_nesting == 0) {
        thread.m_codeFault = false;
    }
    const int result = table.entries[opcode](script, thread, opcode);
    if (thread.m_codeFault && thread.m_nesting == 0) {
        thread.m_codeFault = false;
        frameworkLog(1, "%s(%d): command %d reads past the end of the script\n", thread.scriptNameForMessages(),
                     static_cast<int>(thread.m_line), opcode);
        thread.finish();
        return 0;
    }
    return result;
}
