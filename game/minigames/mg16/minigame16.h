// The stage shooter (mini-game 116) as the manager holds it: a small
// MinigameBase with its result window that owns the game's state object
// (MG16) and hands the manager's hooks and the script commands to it.
#pragma once

#include <cstdint>

#include "game/minigames/common/minigame_base.h"
#include "game/minigames/minigame_script_sides.h"

class MG16;
namespace Zizuz::PRendering {
class PRenderer;
class PTexture2D;
}  // namespace Zizuz::PRendering

class MiniGame16 : public MinigameBase, public MiniGame16Script {
public:
    MiniGame16();
    ~MiniGame16() override;

    // Mg16::init: every start.
    void setUp(std::int32_t argument);
    // The resume hook does nothing.
    void resume() override {}
    std::int32_t stepScript(float dt) override { return step(dt); }
    std::int32_t stepField(float dt) override { return step(dt); }
    // Always 1: the step never ends the game.
    std::int32_t step(float dt);
    // updateUi: the result window, the title and the two HUD layers.
    void updateResult(float dt) override;
    bool isBusy() override;
    std::uint16_t mapCharId(std::uint16_t id, ScriptThread* thread) override;
    void draw();
    void drawScene(Zizuz::PRendering::PRenderer* renderer);
    // drawLate: the 3D pass of the two HUD layers.
    void render3D();
    // The manager's end: false (the object stays) in the field-event state
    // while no field event runs.
    bool release(bool leavingMap);
    void writeFrameState(FrameStateWriter& writer) const;
    // The image of "I_MG16_00" the voice window draws its frame from; null
    // when it is not loaded.
    Zizuz::PRendering::PTexture2D* getUiTexture() const;

    // ---- MiniGame16Script ----
    std::int32_t getState() const override;
    std::int32_t getStepCounter() const override;
    std::uint16_t getBoundCharacter(std::uint32_t slot) const override;
    void scriptOp50(std::uint16_t id, const char* key) override;
    void scriptOp51(std::uint16_t id, const char* clips) override;
    std::int32_t scriptOp52(std::int32_t stage) override;
    std::int32_t getStageValue() const override;
    void startFormation(std::int32_t group) override;
    bool isFormationRunning() const override;
    std::int32_t scriptOp52b() override;
    void scriptOp52c(std::int32_t index, const char* key) override;
    void storeEndCode(std::int32_t code) override;
    bool requestState(std::uint8_t kind, float seconds) override;
    void scriptOp55() override;
    void execute(std::uint16_t character, std::uint8_t mode, const char* function) override;
    void scriptOp58(std::uint16_t character, std::uint16_t shot, const float values[8]) override;
    void scriptOp59(std::uint16_t character, bool alive) override;
    void scriptOp60(std::int32_t id, float seconds) override;
    void scriptOp61(std::int32_t id, float seconds) override;
    bool scriptOp62(std::uint16_t parameter) const override;
    void requestBoss(std::uint16_t value) override;
    bool bossRequested() const override;
    void scriptOp65(std::uint16_t character, std::uint16_t index, float value, float seconds) override;
    void setCharacterFlags(std::uint16_t character, std::uint32_t bits, bool on) override;
    void scriptOp68(std::uint16_t character, bool instant) override;
    void scriptOp69(std::uint16_t character, bool instant) override;
    void scriptOp70(std::uint16_t character, std::int32_t shot, std::uint16_t mode) override;
    void scriptOp71() override;
    void scriptOp72(bool open) override;
    void setPauseAllowed(bool on) override;
    void scriptOp74(std::uint16_t character, float size, float height, float depth) override;
    void scriptOp75(std::uint16_t character) override;
    void setAssistAvailable(std::uint16_t index, bool preferred) override;
    void clearAssists() override;
    void scriptOp78() override;
    void scriptOp79() override;
    void setSpecialBossId(std::uint16_t id) override;
    void scriptOp81(std::uint16_t character, std::int32_t amount, bool asPercent) override;
    void scriptOp83(float amount, float limit) override;
    void showStage(bool show) override;
    void scriptOp85() override;
    void setControlsActive(bool on) override;
    void setTimeOfDay(std::int32_t time) override;

    MG16* game = nullptr;
};

// Installs the stage shooter's row (116) in the manager's table.
void installMiniGame16();
