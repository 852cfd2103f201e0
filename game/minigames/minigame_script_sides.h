// What the scene scripts' mini-game command reaches of games 13, 14 and 16:
// narrow interfaces the games implement, so that the command (below them)
// calls them without their classes. Units are named by the character id of
// the character they are bound to; the command resolves the script's
// character references first.
#pragma once

#include <cstdint>

// Mini-game 13's hook of sub-command 90.
class MiniGame13Script {
public:
    virtual ~MiniGame13Script() = default;
    // The player's and the partner's eyewear put on.
    virtual void putOnEyewear() = 0;
};

// The mech battle: units bound to characters, a controlled unit, a state
// number with a step counter (1000 when the state's work is done), two
// counters and two alert displays.
class MiniGame14Script {
public:
    static constexpr std::int32_t kStepDone = 1000;
    // scriptOp17's unit when the reference resolves to no character.
    static constexpr std::uint16_t kEveryUnit = 0xFFFF;

    virtual ~MiniGame14Script() = default;
    virtual std::int32_t getState() const = 0;
    virtual std::int32_t getStepCounter() const = 0;
    // Whether a unit is bound to the character.
    virtual bool hasUnit(std::uint16_t unit) const = 0;
    virtual std::int32_t getFirstCounter() const = 0;
    virtual std::int32_t getSecondCounter() const = 0;

    virtual void createChr(std::uint16_t id, const char* name) = 0;
    virtual void setNextState(std::int32_t state) = 0;
    virtual void scriptOp2(std::uint16_t unitId) = 0;
    virtual void scriptOp3(std::uint16_t unit, bool flag) = 0;
    // The unit's task flags.
    virtual void scriptOp4(std::uint16_t unit, std::int32_t flags) = 0;
    // A move turned by yaw degrees from the facing, with a hop.
    virtual void scriptOp5(std::uint16_t unit, float yaw, float distance, float hop, float speed) = 0;
    virtual void scriptOp6(std::uint16_t unit, std::uint16_t character, std::uint32_t a, float b, std::uint32_t c) = 0;
    // Whether the unit's motion component still runs.
    virtual bool scriptOp7(std::uint16_t unit) = 0;
    virtual std::int32_t scriptOp9(std::uint16_t unit, std::uint8_t mode) = 0;
    // Tags the effect in the unit's slot with its current action.
    virtual void setEffectData(std::uint16_t unit, std::uint16_t slot) = 0;
    virtual std::int32_t scriptOp13(std::uint32_t stage) = 0;
    virtual std::int32_t scriptOp13b(std::uint32_t value) = 0;
    virtual std::int32_t scriptOp13c(std::uint32_t value) = 0;
    // Whether the stage phase still runs.
    virtual bool mg14_wait_stage_phase(std::uint32_t value) = 0;
    // A monitor shows the character (0xFFFF: empties it).
    virtual void scriptOp14(std::uint8_t mode, std::uint16_t unit) = 0;
    virtual void scriptOp16(std::uint16_t unit) = 0;
    virtual void scriptOp17(std::uint16_t unit, bool on) = 0;
    // AlertMgr::play, and stopAlert (6 or more: every alert).
    virtual void playAlert(std::uint32_t value) = 0;
    virtual void stopAlert(std::int32_t value) = 0;
    virtual void scriptOp20(std::uint8_t value) = 0;
    virtual void mg14_execute(std::uint16_t unit, std::uint8_t mode, const char* text) = 0;
    virtual void scriptOp22(std::uint16_t unit, std::uint32_t value) = 0;
    virtual std::int32_t scriptOp24(std::uint16_t unit) = 0;
    virtual std::int32_t scriptOp25(std::uint16_t unit, const char* text, float value) = 0;
    virtual std::int32_t scriptOp26(std::uint16_t unit) = 0;
    virtual std::int32_t scriptOp27(std::uint16_t unit) = 0;
};

// The stage shooter as its script commands (sub-commands 50 to 89) reach
// it. Characters are named by the id of their field character; 0xFFFF is
// no character.
class MiniGame16Script {
public:
    static constexpr std::int32_t kStepDone = 1000;
    static constexpr std::uint32_t kBoundSlots = 4;
    static constexpr std::uint16_t kNoCharacter = 0xFFFF;

    virtual ~MiniGame16Script() = default;
    virtual std::int32_t getState() const = 0;
    virtual std::int32_t getStepCounter() const = 0;
    // The field character id of a party slot (0xFFFF: none).
    virtual std::uint16_t getBoundCharacter(std::uint32_t slot) const = 0;

    // 50 makes a character, 51 puts one into the first free party slot.
    virtual void scriptOp50(std::uint16_t id, const char* key) = 0;
    virtual void scriptOp51(std::uint16_t id, const char* clips) = 0;
    // Sub-command 52: op 0 loads a stage, 1 reads its number, 2 starts a
    // formation timeline, 3 waits while it runs, 4 preloads the enemies, 5
    // names an enemy type's row, 6 sets the stage end code.
    virtual std::int32_t scriptOp52(std::int32_t stage) = 0;
    virtual std::int32_t getStageValue() const = 0;
    virtual void startFormation(std::int32_t group) = 0;
    virtual bool isFormationRunning() const = 0;
    virtual std::int32_t scriptOp52b() = 0;
    virtual void scriptOp52c(std::int32_t index, const char* key) = 0;
    virtual void storeEndCode(std::int32_t code) = 0;
    // True while the state request waits.
    virtual bool requestState(std::uint8_t kind, float seconds) = 0;
    // 55 turns the stage camera toward the controlled character.
    virtual void scriptOp55() = 0;
    virtual void execute(std::uint16_t character, std::uint8_t mode, const char* function) = 0;
    // x, y, z, delay, three parameters and the depth adjustment.
    // 58 fires a shot (x, y, z, delay, three parameters and the depth
    // adjustment), 59 revives or defeats, 60 blends to a composition, 61 arms
    // the gate, 62 tells whether the gate is still farther than parameter.
    virtual void scriptOp58(std::uint16_t character, std::uint16_t shot, const float values[8]) = 0;
    virtual void scriptOp59(std::uint16_t character, bool alive) = 0;
    virtual void scriptOp60(std::int32_t id, float seconds) = 0;
    virtual void scriptOp61(std::int32_t id, float seconds) = 0;
    virtual bool scriptOp62(std::uint16_t parameter) const = 0;
    virtual void requestBoss(std::uint16_t value) = 0;
    virtual bool bossRequested() const = 0;
    virtual void scriptOp65(std::uint16_t character, std::uint16_t index, float value, float seconds) = 0;
    virtual void setCharacterFlags(std::uint16_t character, std::uint32_t bits, bool on) = 0;
    // 65 eases a script channel; 68 and 69 show and hide the boss bar; 70
    // ends shots; 71 takes the checkpoint; 72 opens or closes a shot group.
    virtual void scriptOp68(std::uint16_t character, bool instant) = 0;
    virtual void scriptOp69(std::uint16_t character, bool instant) = 0;
    virtual void scriptOp70(std::uint16_t character, std::int32_t shot, std::uint16_t mode) = 0;
    virtual void scriptOp71() = 0;
    virtual void scriptOp72(bool open) = 0;
    virtual void setPauseAllowed(bool on) = 0;
    // 74 gives a shield, 75 takes it away.
    virtual void scriptOp74(std::uint16_t character, float size, float height, float depth) = 0;
    virtual void scriptOp75(std::uint16_t character) = 0;
    virtual void setAssistAvailable(std::uint16_t index, bool preferred) = 0;
    virtual void clearAssists() = 0;
    // 78 sets up the assist slots, 79 applies the stage's lighting again.
    virtual void scriptOp78() = 0;
    virtual void scriptOp79() = 0;
    virtual void setSpecialBossId(std::uint16_t id) = 0;
    // 81 changes a boss's hit points, 83 pushes the player back.
    virtual void scriptOp81(std::uint16_t character, std::int32_t amount, bool asPercent) = 0;
    virtual void scriptOp83(float amount, float limit) = 0;
    virtual void showStage(bool show) = 0;
    // 85: the stage rank into the game script's variable 0.
    virtual void scriptOp85() = 0;
    virtual void setControlsActive(bool on) = 0;
    virtual void setTimeOfDay(std::int32_t time) = 0;
};
