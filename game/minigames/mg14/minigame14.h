// The mech battle (mini-game 114): the player's mech against waves of enemy
// mechs on the current field map. A state machine of sixteen states decides
// what runs each frame; the battle step runs the state's program, the
// script threads, the player, the enemy AI and the characters. The object
// outlives the manager's end requests unless its state is RELEASE, so the
// field's script can play story events and come back to the battle.
#pragma once

#include <cstdint>

#include "game/camera_effects/camera_param.h"
#include "game/minigames/common/minigame_base.h"
#include "game/minigames/common/script_call_record.h"
#include "game/minigames/minigame_script_sides.h"

class CharWork;
struct MG14Actoin;
class MG14DataTable;
class MiniGame14Controller;
class MiniGame14Pause;
class MiniGame14Title;
class MiniGame14UIMgr;
class ScriptScn;
class ScriptScnThread;
class MiniGame14;

namespace MG14 {
class Chr;

// States (the Windows headers define ERROR, so that one is STATE_ERROR).
enum : std::int32_t {
    NONE = 0, STATE_ERROR = 1, TITLE = 2, VIEW_EVENT = 3, PLAY_INIT = 4, PLAY = 5, PLAY_NEXT = 6, PLAY_END = 7,
    PLAY_EVENT = 8, PLAY_EVENT_END = 9, CLEAR_EVENT = 10, RESULT = 11, GAMEOVER = 12, PAUSE = 13,
    RETURN_TITLE = 14, RELEASE = 15, kStateCount = 16
};
// Difficulties.
constexpr std::int32_t kNormal = 1;
constexpr std::int32_t kEasy = 2;
// Script character ids resolved by the game.
constexpr std::uint16_t kTargetId = 0xFFFB;
constexpr std::uint16_t kPilotId = 0xFFE7;

const char* stateName(std::int32_t state);
// Makes or adopts the field character and binds a battle character to it.
Chr* createChr(MiniGame14& game, std::int32_t id, const char* key);
// The hit callback the game puts on script-started effects.
std::int32_t attackHitCallback(EffectPlayWork* work, ObjectBase* owner, std::uint64_t value);
std::int32_t onAttackHit(MiniGame14& game, EffectPlayWork* work, ObjectBase* owner, std::uint64_t value);
void damage(MiniGame14& game, Chr* attacker, const MG14Actoin* row, Chr* defender);
}  // namespace MG14

class MiniGame14 : public MinigameBase, public MiniGame14Script {
public:
    using Program = void (MiniGame14::*)(float dt);
    static constexpr std::uint32_t kChrCapacity = 64;
    static constexpr std::uint32_t kUnitCapacity = 16;
    static constexpr std::uint32_t kEffectCapacity = 16;
    static constexpr std::int32_t kFinishState = MG14::RELEASE;
    static constexpr const char* kScriptPath = "data/scripts/minigame/dat/mg14.dat";

    MiniGame14();
    ~MiniGame14() override;

    // Mg14::init: the table, the script, the field's camera and controlled
    // character saved, the state programs, then the resume.
    void setUp(std::int32_t argument);
    std::int32_t stepField(float dt) override;
    // onStart: the resume hook.
    void resume() override;
    void updateResult(float dt) override;
    bool isBusy() override;
    std::uint16_t mapCharId(std::uint16_t id, ScriptThread* thread) override;
    bool hookEffect(EffectPlayWork* work) override;
    void draw();
    void render3D();
    // The manager's end: true (delete the object) only in RELEASE.
    bool release(bool leavingMap);
    // MiniGame14::release: frees what the object owns, each part once.
    bool releaseParts();
    // A fresh HUD and pause, built again by the next stage start.
    void renewScreens();
    void writeFrameState(FrameStateWriter& writer) const;

    // ---- The state machine and the battle ----
    const char* getStateName() const { return MG14::stateName(state); }
    std::int32_t judge();
    MG14::Chr* findTarget(const MG14::Chr& self, float maxDistance, float maxAngleDegrees) const;
    // The current action's range as findTarget's distance: a range of 0
    // reaches any distance.
    static float targetingRange(const MG14::Chr& chr);
    void removeCharacters(bool enemiesOnly);
    // "%02d:%02d.%02d" of the remaining time.
    void timeText(char* out, std::uint32_t capacity) const;
    bool isBattleRunning() const;
    void updatePlayer(float dt);
    void changeEp(MG14::Chr& chr, float amount, bool percent);
    void changeHeat(MG14::Chr& chr, float amount);
    // The battle character of a field character id (first in array order).
    MG14::Chr* findChr(std::uint16_t charId) const;
    MG14::Chr* findChrOf(const CharWork* chara) const;
    bool addChr(MG14::Chr* chr);
    // Saves the state for the pause and enters PAUSE.
    void openPause();
    // Registers a state's program (null: none).
    void setProgram(std::int32_t forState, Program program);

    // ---- The state programs ----
    void installPrograms();
    void titleProgram(float dt);
    void playInit(float dt);
    void battleProgram(float dt);
    void nextWaveProgram(float dt);
    void playEndProgram(float dt);
    void eventStartProgram(float dt);
    void eventEndProgram(float dt);
    void clearEventProgram(float dt);
    void resultProgram(float dt);
    void GameOver(float dt);
    void pauseProgram(float dt);
    void returnTitleProgram(float dt);
    // The battle camera behind the character (none: the present angles).
    void setBattleCamera(const MG14::Chr* chr);
    // Every living, shown character waits with no action.
    void stopAllActions();
    // No shown character is busy.
    bool charactersSettled() const;
    // The clock, judge-end work shared by the clear and the game over.
    void endBattle();
    void computeScores();
    std::int32_t rewardKind() const;
    // The stored best of the stage and difficulty, raised to total when
    // lower; stages without a record row give 0 and store nothing.
    std::uint32_t exchangeBest(std::uint32_t total);
    bool startSceneFunction(ScriptScnThread* thread, const char* name);
    bool startOwnFunction(ScriptScnThread* thread, const char* name);
    bool isEasy() const { return difficulty == MG14::kEasy; }

    // ---- MiniGame14Script: what the scene script reaches ----
    std::int32_t getState() const override { return state; }
    std::int32_t getStepCounter() const override { return stepCounter; }
    bool hasUnit(std::uint16_t unit) const override;
    std::int32_t getFirstCounter() const override { return firstCounter; }
    std::int32_t getSecondCounter() const override { return secondCounter; }
    void createChr(std::uint16_t id, const char* name) override;
    void setNextState(std::int32_t next) override;
    void scriptOp2(std::uint16_t unitId) override;
    void scriptOp3(std::uint16_t unit, bool flag) override;
    void scriptOp4(std::uint16_t unit, std::int32_t flags) override;
    void scriptOp5(std::uint16_t unit, float yaw, float distance, float hop, float speed) override;
    void scriptOp6(std::uint16_t unit, std::uint16_t character, std::uint32_t a, float b, std::uint32_t c) override;
    bool scriptOp7(std::uint16_t unit) override;
    std::int32_t scriptOp9(std::uint16_t unit, std::uint8_t mode) override;
    void setEffectData(std::uint16_t unit, std::uint16_t slot) override;
    std::int32_t scriptOp13(std::uint32_t stage) override;
    std::int32_t scriptOp13b(std::uint32_t value) override;
    std::int32_t scriptOp13c(std::uint32_t value) override;
    bool mg14_wait_stage_phase(std::uint32_t value) override;
    void scriptOp14(std::uint8_t mode, std::uint16_t unit) override;
    void scriptOp16(std::uint16_t unit) override;
    void scriptOp17(std::uint16_t unit, bool on) override;
    void playAlert(std::uint32_t value) override;
    void stopAlert(std::int32_t value) override;
    void scriptOp20(std::uint8_t value) override;
    void mg14_execute(std::uint16_t unit, std::uint8_t mode, const char* text) override;
    void scriptOp22(std::uint16_t unit, std::uint32_t value) override;
    std::int32_t scriptOp24(std::uint16_t unit) override;
    std::int32_t scriptOp25(std::uint16_t unit, const char* text, float value) override;
    std::int32_t scriptOp26(std::uint16_t unit) override;
    std::int32_t scriptOp27(std::uint16_t unit) override;

    // ---- Owned parts, in order of declaration ----
    ScriptScn* script = nullptr;
    ScriptScnThread* resultThread = nullptr;
    ScriptScnThread* stageThread = nullptr;
    ScriptScnThread* helpThread = nullptr;
    MG14DataTable* table = nullptr;
    MiniGame14Controller* controller = nullptr;
    // The battle camera: the current lock-on target and the follow settings
    // saved at the resume.
    MG14::Chr* cameraTarget = nullptr;
    CameraParam cameraSettings;
    // The view a finishing move saves and gives back.
    CameraParam finisherCamera;
    MiniGame14UIMgr* hud = nullptr;
    MiniGame14Title* title = nullptr;
    MiniGame14Pause* pause = nullptr;
    MG14::Chr* player = nullptr;
    MG14::Chr** chrs = nullptr;
    std::uint32_t chrCount = 0;
    std::int32_t effectIds[kEffectCapacity] = {};
    std::uint32_t effectCount = 0;

    // ---- The state ----
    std::int32_t state = MG14::NONE;
    // The phase inside the state (1000: settled, waiting for the script).
    std::int32_t stepCounter = 1000;
    float phaseTimer = 0.0f;
    std::int32_t savedState = 0;
    std::int32_t savedPhase = 0;
    float savedPhaseTimer = 0.0f;
    float remainingTime = 0.0f;
    bool battleRunning = false;
    bool resourcesCreated = false;
    std::int32_t stageId = 0;
    float timeLimit = 10.0f;
    // The stage number the script chose and the wave counter.
    std::int32_t firstCounter = 0;
    std::int32_t secondCounter = 0;
    std::int32_t difficulty = 0;
    std::int32_t resultCode = 0;
    bool hold = false;
    std::int32_t timeScore = 0;
    std::int32_t hpScore = 0;
    std::int32_t totalScore = 0;
    std::uint16_t savedControlledId = 0xFFFF;
    CameraParam savedCamera;
    bool cameraSaved = false;
    Program programs[MG14::kStateCount] = {};

    // The start argument and what the script side asked that the stage
    // programs and the script commands answer later.
    std::int32_t argument = 0;
    std::uint16_t units[kUnitCapacity] = {};
    std::uint32_t unitCount = 0;
    ScriptCallRecord calls;

private:
    void stepThreads(float dt);
    void stepCameraFacing();
    // The field leaves its camera to the running battle (it owns it): the
    // camera follows the controlled mech and finishes its blends here.
    void stepCamera(float dt);
};

// Installs the mech battle's row (114) in the manager's table.
void installMiniGame14();
