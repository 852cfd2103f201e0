// A fighter of the mech battle: a field character with the battle state the
// game keeps for it (side, stats, the task machine that turns requests into
// animation-script calls, the action log, the AI and the mover).
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/minigames/mg14/mg14_action_log.h"
#include "game/minigames/mg14/mg14_data_table.h"
#include "game/minigames/mg14/mg14_enemy_ai.h"
#include "game/minigames/mg14/mg14_mover.h"

class CharWork;
class MiniGame14;

namespace MG14 {

// Task kinds.
constexpr std::int32_t taskWait = 1;
constexpr std::int32_t taskWalk = 2;
constexpr std::int32_t taskWalkBack = 3;
constexpr std::int32_t taskDash = 4;
constexpr std::int32_t taskTurn = 5;
constexpr std::int32_t taskDamage = 6;
constexpr std::int32_t taskDead = 7;
constexpr std::int32_t taskGone = 8;
constexpr std::int32_t taskAction = 9;
constexpr std::int32_t taskRecover = 10;
constexpr std::int32_t taskFinish = 11;

constexpr std::int32_t kStepStarted = 0;
constexpr std::int32_t kStepRunning = 1;
constexpr std::int32_t kStepDone = 1000;

// Sides.
constexpr std::int32_t kPlayerSide = 1;
constexpr std::int32_t kEnemySide = 2;

// Action ids with a fixed meaning.
constexpr std::uint16_t kGuardAction = 6;
constexpr std::uint16_t kRecoverAction = 7;
constexpr std::uint16_t kFinisherAction = 9;

class Chr {
public:
    // Flag bits (the pilot row's, and the off-screen bit of this frame).
    static constexpr std::uint32_t kFinishable = 0x1;
    static constexpr std::uint32_t kNotCounted = 0x2;
    static constexpr std::uint32_t kOffScreen = 0x1000;
    // taskFlags bits.
    static constexpr std::int32_t kInterruptible = 0x1;
    static constexpr std::int32_t kPlayerFree = 0x2;
    // The second flag word's bits: a mech-battle character, a finishing move.
    static constexpr std::uint32_t kFlags2Mech = 0x4;
    static constexpr std::uint32_t kFlags2Finisher = 0x80;
    static constexpr std::uint32_t kKeyLength = 15;

    Chr(MiniGame14* owner, CharWork* character);
    Chr(const Chr&) = delete;
    Chr& operator=(const Chr&) = delete;
    // Releases a field character the record made.
    ~Chr();

    // Stats from the pilot row (null: the record's own row again; none at
    // all: the defaults of a mech without a row).
    void applyPilot(const MG14Pilot* row);
    // Back to the stage start: task 0 finished, no requests, active, timers
    // idle, AI, mover and log reset, no speech.
    void resetForStage();

    void update(float dt);
    bool setAction(std::uint16_t id);
    const MG14Actoin* findAction(std::uint16_t id) const;
    void startTask(std::int32_t kind, bool force);
    // Enters a task directly, as the damage rules do: no request, no log.
    void enterTask(std::int32_t kind);
    bool say(std::int32_t eventKind);
    void updateAim();

    bool isAlive() const { return hp > 0 || dying; }
    bool isPlayerSide() const { return side == kPlayerSide; }
    std::uint16_t charId() const;
    const char* name() const;
    // The action's cost after easy mode's halving for the player (at least 1).
    std::int32_t effectiveCost(const MG14Actoin& row) const;
    bool isReloading() const { return reload.current >= 0; }
    // Starts a reload from 0 to ammoMax over 2 s unless one runs.
    void startReload();
    void finishTask();

    MiniGame14* game = nullptr;
    CharWork* chara = nullptr;
    std::uint32_t flags = 0;
    std::int32_t task = 0;
    std::int32_t step = kStepDone;
    std::int32_t requestedTask = 0;
    std::uint16_t requestedAction = 0;
    float timer = -1.0f;
    float hitGuard = 0.0f;
    std::int32_t side = kEnemySide;
    bool active = false;
    bool busy = false;
    bool dying = false;
    std::int32_t taskFlags = 0;
    bool damaged = false;
    bool ownsChara = false;
    const MG14Pilot* pilot = nullptr;
    Chr* target = nullptr;
    std::int32_t hpMax = 1;
    std::int32_t hp = 1;
    float epMax = 0.0f;
    float ep = 0.0f;
    float heatMax = 0.0f;
    float heat = 0.0f;
    std::int32_t ammoMax = 0;
    std::int32_t ammo = 0;
    std::int32_t str = 0;
    std::int32_t def = 0;
    float epDelay = -1.0f;
    float heatDelay = -1.0f;
    bool overheated = false;
    LerpedValue<std::int32_t> reload;
    EnemyAi ai;
    Mover mover;
    char aimNode[64] = {};
    Zizuz::Math::Vector3 aimPoint = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    ActionLog log;
    // The current action: a table row (the default row when none) and its
    // recovery time, which a recovery carries over from the finished action.
    const MG14Actoin* action = nullptr;
    float recoveryTime = 0.0f;
    const MG14CharMsg* speech = nullptr;
    const MG14CharMsg* lastSpeech = nullptr;
    float speechGuard = -1.0f;
    // The battle key that selects the actions and AI rules.
    char key[kKeyLength + 1] = {};

private:
    // Threads stopped, step 0, busy, nothing else of the old task kept.
    void beginTask(std::int32_t kind);
    std::int32_t selectTask(bool& newAction);
    void stepTask();
    void stepAction();
    void stepFinish();
    void stepDamage();
    void stepDead();
    void stepRecover();
    void playTaskAni(const char* function, std::int32_t callArgument = 0);
    bool aniRunning() const;
    void stopThreads();
    void updateEconomy(float dt);
    void updateReload(float dt);
    void updateHopLanding();
};

}  // namespace MG14
