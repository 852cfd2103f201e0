// The mech battle as far as the manager and the scene scripts drive it: its
// state number with the step counter the state requests wait on, the units
// the scripts create, its two counters and what the script operations
// asked, each recorded and answered 0. Its stages, units and screens come
// with the game itself; until then a state's work is done at the first field
// step in it.
#pragma once

#include <cstdint>

#include "game/minigames/common/minigame_base.h"
#include "game/minigames/common/script_call_record.h"
#include "game/minigames/minigame_script_sides.h"

class MiniGame14 : public MinigameBase, public MiniGame14Script {
public:
    static constexpr std::uint32_t kUnitCapacity = 16;
    // The state the script's finish asks for: the game may then go.
    static constexpr std::int32_t kFinishState = 15;

    ~MiniGame14() override = default;
    // Mg14::init, also on a reused object.
    void setUp(std::int32_t argument);
    std::int32_t stepField(float dt) override;
    void resume() override;
    void draw() {}
    void render3D() {}
    // The release request: true once the game was told to finish.
    bool release(bool leavingMap);
    // The state, its step counter and the two counters.
    void writeFrameState(FrameStateWriter& writer) const;

    std::int32_t getState() const override { return state; }
    std::int32_t getStepCounter() const override { return stepCounter; }
    bool hasUnit(std::uint16_t unit) const override;
    std::int32_t getFirstCounter() const override { return firstCounter; }
    std::int32_t getSecondCounter() const override { return secondCounter; }
    void createChr(std::uint16_t id, const char* name) override;
    void setNextState(std::int32_t next) override;
    void scriptOp2(std::uint16_t unitId) override;
    void scriptOp3(std::uint16_t unit, bool flag) override;
    void scriptOp4(std::uint16_t unit, float value) override;
    void scriptOp5(std::uint16_t unit, std::uint32_t a, std::uint32_t b, float c, float d) override;
    void scriptOp6(std::uint16_t unit, std::uint16_t character, std::uint32_t a, float b, std::uint32_t c) override;
    bool scriptOp7(std::uint16_t unit) override;
    std::int32_t scriptOp9(std::uint16_t unit, std::uint8_t mode) override;
    void scriptOp11(std::uint16_t unit, std::uint16_t artId) override;
    std::int32_t scriptOp13(std::uint32_t stage) override;
    std::int32_t scriptOp13b(std::uint32_t value) override;
    std::int32_t scriptOp13c(std::uint32_t value) override;
    bool mg14_wait_stage_phase(std::uint32_t value) override;
    void scriptOp14(std::uint8_t mode, std::uint16_t unit) override;
    void scriptOp16(std::uint16_t unit) override;
    void scriptOp17(std::uint16_t unit, bool on) override;
    void playAlert(std::uint32_t value) override;
    void playSecondAlert(std::uint32_t value) override;
    void scriptOp20(std::uint8_t value) override;
    void mg14_execute(std::uint16_t unit, std::uint8_t mode, const char* text) override;
    void scriptOp22(std::uint16_t unit, std::uint32_t value) override;
    std::int32_t scriptOp24(std::uint16_t unit) override;
    std::int32_t scriptOp25(std::uint16_t unit, const char* text, float value) override;
    std::int32_t scriptOp26(std::uint16_t unit, std::int32_t a, std::int32_t b) override;
    std::int32_t scriptOp27(std::uint16_t unit) override;

    std::int32_t argument = 0;
    std::int32_t state = 0;
    std::int32_t stepCounter = 0;
    std::int32_t firstCounter = 0;
    std::int32_t secondCounter = 0;
    std::uint16_t units[kUnitCapacity] = {};
    std::uint32_t unitCount = 0;
    ScriptCallRecord calls;
};

// Installs the mech battle's row (114) in the manager's table.
void installMiniGame14();
