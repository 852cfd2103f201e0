// The stage shooter as far as the manager and the scene scripts drive it:
// its state number with the step counter the state requests wait on, the
// four unit slots bound to characters, the six slot marks, the stage's
// switches, requests and values, and what the script operations asked,
// each recorded and answered 0. Its stages, units and screens come with the
// game itself; until then a state's work is done at the first field step
// in it.
#pragma once

#include <cstdint>

#include "game/minigames/common/minigame_base.h"
#include "game/minigames/common/script_call_record.h"
#include "game/minigames/minigame_script_sides.h"

class MiniGame16 : public MinigameBase, public MiniGame16Script {
public:
    static constexpr std::uint16_t kNoCharacter = 0xFFFF;

    MiniGame16();
    ~MiniGame16() override = default;
    // Mg16::init.
    void setUp(std::int32_t argument);
    // The script step is the field step.
    std::int32_t stepScript(float dt) override { return stepField(dt); }
    std::int32_t stepField(float dt) override;
    void draw() {}
    void render3D() {}
    void drawScene(Zizuz::PRendering::PRenderer* renderer) { (void)renderer; }
    // The release request: the stage shooter may always go.
    bool release(bool leavingMap);
    // The state, its step counter and the stage's requests and switches.
    void writeFrameState(FrameStateWriter& writer) const;

    std::int32_t getState() const override { return state; }
    std::int32_t getStepCounter() const override { return stepCounter; }
    void enterState(std::int32_t next, float time) override;
    std::uint16_t getBoundCharacter(std::uint32_t slot) const override {
        return slot < kBoundSlots ? boundCharacters[slot] : kNoCharacter;
    }
    void scriptOp50(std::uint16_t id, const char* text) override;
    void scriptOp51(std::uint16_t id, const char* text) override;
    std::int32_t scriptOp52(std::uint32_t value) override;
    std::int32_t getStageValue() const override { return 0; }
    void raiseRequestFlag(std::uint32_t value) override;
    bool isRequestFlagRaised() const override { return requestFlag != 0; }
    std::int32_t scriptOp52b() override;
    void scriptOp52c(std::uint32_t slot, const char* node) override;
    void storeStageValue(std::uint32_t value) override;
    void storeStageWord(std::uint16_t value) override;
    void scriptOp55(std::uint8_t value) override;
    void mg16_execute(std::uint16_t character, std::uint8_t mode, const char* text) override;
    void scriptOp58(std::uint16_t character, std::uint16_t count, const std::uint32_t values[8]) override;
    void scriptOp59(std::uint16_t unit, bool on) override;
    void scriptOp60(std::uint32_t channel, float time) override;
    void scriptOp61(std::uint32_t value, float time) override;
    bool scriptOp62(std::uint16_t count) override;
    void raisePhaseRequest(std::uint16_t value) override;
    bool isHoldSwitchSet() const override { return holdSwitch; }
    void scriptOp65(std::uint16_t unit, std::uint16_t kind, float value, float time) override;
    void setUnitFlags(std::uint16_t unit, std::uint32_t bits) override;
    void clearUnitFlags(std::uint16_t unit, std::uint32_t bits) override;
    void scriptOp68(std::uint16_t unit, std::uint16_t value) override;
    void scriptOp69(std::uint16_t unit, std::uint16_t value) override;
    void scriptOp70(std::uint16_t character, float value, std::uint16_t count) override;
    void scriptOp71() override;
    void scriptOp72(bool on) override;
    void setSecondSwitch(bool on) override { secondSwitch = on; }
    void scriptOp74(std::uint16_t unit, std::uint32_t a, std::uint32_t b, float c) override;
    void scriptOp75(std::uint16_t unit) override;
    void markSlot(std::uint16_t index, std::uint8_t flag) override;
    void clearSlotMarks() override;
    void scriptOp78() override;
    void scriptOp79() override;
    void scriptOp81(std::uint16_t unit, float value, bool flag) override;
    void scriptOp83(std::uint32_t a, std::uint32_t b) override;
    void setEffectsVisible(std::uint8_t visible) override { effectsVisible = visible; }
    void scriptOp85() override;
    void setFirstSwitch(bool on) override { firstSwitch = on; }
    void setTime(float time) override;

    std::int32_t argument = 0;
    std::int32_t state = 0;
    std::int32_t stepCounter = 0;
    float stateTime = 0.0f;
    std::uint16_t boundCharacters[kBoundSlots];
    bool slotUsed[kSlotMarks] = {};
    std::uint8_t slotFlags[kSlotMarks] = {};
    std::uint32_t requestFlag = 0;
    std::uint16_t phaseRequest = 0;
    bool holdSwitch = false;
    bool firstSwitch = false;
    bool secondSwitch = false;
    std::uint8_t effectsVisible = 1;
    std::uint32_t stageValue = 0;
    std::uint16_t stageWord = 0;
    ScriptCallRecord calls;
};

// Installs the stage shooter's row (116) in the manager's table.
void installMiniGame16();
