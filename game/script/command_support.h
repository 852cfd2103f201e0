// Helpers shared by the command handlers: the close of a handler, typed
// operand reads, and the registration of each group's handlers.
#pragma once

#include <cmath>
#include <cstdint>

#include "game/script/command_table.h"
#include "game/script/kx3_script.h"
#include "game/script/script_image.h"
#include "game/script/script_thread.h"
#include "game/tables/whole_numbers.h"

class KX3App;

namespace ScriptCommands {

// Stores the offset of the next command and lets the thread go on.
inline int next(ScriptThread& thread, std::uint32_t pos) {
    thread.m_codeOffset = pos;
    return 1;
}

// Stores the offset of the next command and ends the turn.
inline int yieldAt(ScriptThread& thread, std::uint32_t pos) {
    thread.m_codeOffset = pos;
    return 0;
}

// The running script's own name as its image holds it ("" without one).
inline const char* imageScriptName(const ScriptThread& thread) {
    return thread.m_image != nullptr ? ScriptImage::scriptName(thread.m_image) : "";
}

// Count fixed floats in a row.
inline void readFloats(ScriptThread& thread, std::uint32_t& pos, float* out, std::uint32_t count) {
    for (std::uint32_t n = 0; n < count; ++n) {
        out[n] = thread.readCode<float>(pos);
    }
}

// The character an id operand names, for this thread (null: none).
inline ScriptCharacter* resolveChara(KX3Script& script, ScriptThread& thread, std::uint16_t id) {
    return script.resolveChara(id, &thread, 0);
}

inline std::int32_t typedInt(KX3Script& script, ScriptThread& thread, std::uint32_t& pos) {
    std::int32_t value = 0;
    readTypedOperand(&script, &value, nullptr, nullptr, 0, pos, &thread);
    return value;
}

inline float typedFloat(KX3Script& script, ScriptThread& thread, std::uint32_t& pos) {
    float value = 0.0f;
    readTypedOperand(&script, nullptr, &value, nullptr, 0, pos, &thread);
    return value;
}

// A script's float as the whole number an integer result holds: truncated,
// the ends of the 32-bit range beyond them, 0 for a NaN (a cast would be
// undefined for all three).
inline std::int32_t wholeNumber(float value) { return truncToInt32(value); }

// The float in thousandths, as scripts take fractions in integers.
inline std::int32_t thousandths(float value) { return wholeNumber(value * 1000.0f); }

// An integer expression that starts at pos; pos moves past its end byte.
inline std::int32_t expression(KX3Script& script, ScriptThread& thread, std::uint32_t& pos, std::int32_t initial) {
    thread.m_codeOffset = pos - 1;
    const std::int32_t value = script.evalIntExpression(&thread, initial);
    pos = thread.m_codeOffset;
    return value;
}

inline const char* stringExpression(KX3Script& script, ScriptThread& thread, std::uint32_t& pos) {
    thread.m_codeOffset = pos - 1;
    const char* value = script.evalStrExpression(&thread);
    pos = thread.m_codeOffset;
    return value;
}

// Reads count typed operands into argument slots (the first 8; the rest are
// read and dropped). Slots not given keep what they held.
void readArguments(KX3Script& script, ScriptThread& thread, std::uint32_t& pos, std::uint32_t count,
                   ScriptArgument* slots);

// A battle is running: the application's battle controller is active.
bool battleRunning(const KX3App& app);
// Sets or clears the hold a script's menu puts on the field.
void setMenuHold(KX3App& app, bool on);

// The entries each command group fills.
void registerControlCommands(ScriptCommand* base, ScriptCommand* scene);
void registerBaseCommands(ScriptCommand* base, ScriptCommand* scene);
void registerGameDataCommands(ScriptCommand* scene);
// The field commands: flags and work values, quests and status.
void registerFlagWorkCommands(ScriptCommand* scene);
void registerQuestStatusCommands(ScriptCommand* scene);
void registerCharacterCommands(ScriptCommand* scene);
void registerPortraitCommands(ScriptCommand* scene);
void registerFieldScreenCommands(ScriptCommand* scene);
// The event commands: variables, flags, branches and waits.
void registerFlagWaitCommands(ScriptCommand* base, ScriptCommand* scene);
void registerTeamLinkCommands(ScriptCommand* scene);
void registerEventTalkCommands(ScriptCommand* scene);
void registerMapSettingCommands(ScriptCommand* scene);
// The speech bubbles, the message waits, the menus and the shop.
void registerPopupCommands(ScriptCommand* scene);
void registerMessageMenuCommands(ScriptCommand* scene);
// The endless dungeon's command 176.
void registerInfinityCommand(ScriptCommand* scene);
// The character commands: creation, animation, movement, looks, dress,
// map objects and talks.
void registerChrPlacementCommands(ScriptCommand* scene);
void registerTalkBeginCommands(ScriptCommand* scene);
void registerChrMoveCommands(ScriptCommand* scene);
void registerChrLookCommands(ScriptCommand* scene);
void registerChrAnimationCommands(ScriptCommand* scene);
void registerChrEquipmentCommands(ScriptCommand* scene);
void registerMapObjectCommands(ScriptCommand* scene);
void registerCommuEventCommands(ScriptCommand* scene);
// The field commands of the first table: map change, battle, talk end.
void registerMapChangeCommands(ScriptCommand* scene);
void registerSoundVoiceCommands(ScriptCommand* scene);
void registerMusicCommands(ScriptCommand* scene);
void registerFieldControlCommands(ScriptCommand* scene);
void registerCameraCommands(ScriptCommand* scene);
// The window, menu, item and mission commands.
void registerMessageWindowCommands(ScriptCommand* scene);
void registerFieldMenuCommands(ScriptCommand* scene);
void registerItemCommands(ScriptCommand* scene);
void registerEquipCommands(ScriptCommand* scene);
void registerArtsCraftCommands(ScriptCommand* scene);
void registerBattleCommand(ScriptCommand* scene);
// The like levels (198) and the battle-record counters (215).
void registerBattleRecordCommands(ScriptCommand* scene);
void registerMapJumpCommands(ScriptCommand* scene);
void registerTeamEditCommands(ScriptCommand* scene);
void registerQuestNoteCommands(ScriptCommand* scene);
void registerPresentationCommands(ScriptCommand* scene);
void registerCharaCloneCommand(ScriptCommand* scene);
void registerFieldRegistryCommands(ScriptCommand* scene);
void registerLightScreenCommands(ScriptCommand* scene);
void registerEffectCommands(ScriptCommand* scene);
// The mini-game command (158).
void registerMinigameCommands(ScriptCommand* scene);
// The victory link talk's command (210).
void registerVictoryTalkCommand(ScriptCommand* scene);
// The sleep of the music wait's polling on a thread run to completion (null:
// the platform's).
void setMusicPollSleep(void (*sleep)(std::uint32_t));
// A character's status changed by kind (the chr_status command's kinds).
void changeCharaStatus(KX3App& app, std::uint32_t id, std::uint32_t kind, std::uint32_t value);

// Milliseconds as seconds.
inline float seconds(std::int32_t ms) { return static_cast<float>(ms) / 1000.0f; }
// A 16-bit millisecond operand as seconds, read signed (0xFFFF is -1 ms).
inline float shortSeconds(std::int16_t ms) { return static_cast<float>(ms) / 1000.0f; }

}  // namespace ScriptCommands
