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

// The stage shooter: a stage with four unit slots bound to characters, six
// slot marks, 13 lerped values, a wave with a counter, a request flag, a
// phase request, a hold switch, two switches, a state number with a step
// counter, and a score.
class MiniGame16Script {
public:
    static constexpr std::int32_t kStepDone = 1000;
    static constexpr std::uint32_t kBoundSlots = 4;
    static constexpr std::uint32_t kSlotMarks = 6;

    virtual ~MiniGame16Script() = default;
    virtual std::int32_t getState() const = 0;
    virtual std::int32_t getStepCounter() const = 0;
    // Enters a state with the request's time.
    virtual void enterState(std::int32_t state, float time) = 0;
    // The character bound to one of the four slots (0xFFFF: none).
    virtual std::uint16_t getBoundCharacter(std::uint32_t slot) const = 0;

    virtual void scriptOp50(std::uint16_t id, const char* text) = 0;
    virtual void scriptOp51(std::uint16_t id, const char* text) = 0;
    virtual std::int32_t scriptOp52(std::uint32_t value) = 0;
    virtual std::int32_t getStageValue() const = 0;
    virtual void raiseRequestFlag(std::uint32_t value) = 0;
    virtual bool isRequestFlagRaised() const = 0;
    virtual std::int32_t scriptOp52b() = 0;
    virtual void scriptOp52c(std::uint32_t slot, const char* node) = 0;
    // Sub-command 52's query 6 and sub-command 80: values kept in the stage.
    virtual void storeStageValue(std::uint32_t value) = 0;
    virtual void storeStageWord(std::uint16_t value) = 0;
    virtual void scriptOp55(std::uint8_t value) = 0;
    virtual void mg16_execute(std::uint16_t character, std::uint8_t mode, const char* text) = 0;
    virtual void scriptOp58(std::uint16_t character, std::uint16_t count, const std::uint32_t values[8]) = 0;
    virtual void scriptOp59(std::uint16_t unit, bool on) = 0;
    virtual void scriptOp60(std::uint32_t channel, float time) = 0;
    virtual void scriptOp61(std::uint32_t value, float time) = 0;
    // Whether the wave is active and its counter above count.
    virtual bool scriptOp62(std::uint16_t count) = 0;
    virtual void raisePhaseRequest(std::uint16_t value) = 0;
    virtual bool isHoldSwitchSet() const = 0;
    virtual void scriptOp65(std::uint16_t unit, std::uint16_t kind, float value, float time) = 0;
    virtual void setUnitFlags(std::uint16_t unit, std::uint32_t bits) = 0;
    virtual void clearUnitFlags(std::uint16_t unit, std::uint32_t bits) = 0;
    virtual void scriptOp68(std::uint16_t unit, std::uint16_t value) = 0;
    virtual void scriptOp69(std::uint16_t unit, std::uint16_t value) = 0;
    virtual void scriptOp70(std::uint16_t character, float value, std::uint16_t count) = 0;
    virtual void scriptOp71() = 0;
    virtual void scriptOp72(bool on) = 0;
    virtual void setSecondSwitch(bool on) = 0;
    virtual void scriptOp74(std::uint16_t unit, std::uint32_t a, std::uint32_t b, float c) = 0;
    virtual void scriptOp75(std::uint16_t unit) = 0;
    // Slot index below 6.
    virtual void markSlot(std::uint16_t index, std::uint8_t flag) = 0;
    virtual void clearSlotMarks() = 0;
    virtual void scriptOp78() = 0;
    virtual void scriptOp79() = 0;
    virtual void scriptOp81(std::uint16_t unit, float value, bool flag) = 0;
    virtual void scriptOp83(std::uint32_t a, std::uint32_t b) = 0;
    // Each stage effect's visibility byte.
    virtual void setEffectsVisible(std::uint8_t visible) = 0;
    virtual void scriptOp85() = 0;
    virtual void setFirstSwitch(bool on) = 0;
    // Sub-command 89's time.
    virtual void setTime(float time) = 0;
};
