// Every actor of the stage shooter: an Mg16::Chr drives one field character
// and keeps beside it its table row, hit points, flags, place and motion,
// eased display offsets, three script channels, hit spheres, shot rows and
// the shadow and shield effects it carries. The player, the enemies and the
// bosses derive from it.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/objects/object_base.h"

class CharWork;
class FDaeNodeHandle;
class ScriptScnThread;
struct MG16Atari;
struct MG16Chara;
struct MG16Shot;
namespace Zizuz::PScene {
class PNode;
}

namespace Mg16 {

struct PlayState;

// One hit sphere: its nodes and where it is now and was.
struct HitNode {
    Zizuz::PScene::PNode* first = nullptr;
    Zizuz::PScene::PNode* second = nullptr;
    Zizuz::Math::Vector3 spherePosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 spherePreviousPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
};

// One bonus particle a defeat drops.
struct Drop {
    std::int32_t kind = 0;
    float angle = 0.0f;
    float speed = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Plays an effect by id at a place with Euler angles (null: none), a
// uniform scale, on a parent character and node (a negative one: the first);
// null when it is not loaded.
EffectPlayWork* playEffect(std::int32_t id, const Zizuz::Math::Vector3* position, const Zizuz::Math::Vector3* angles,
                           float scale, ObjectBase* parent, std::uint32_t attachMode, std::int32_t node);

class Chr : public Zizuz::PMemoryBase, public KX3Interface {
public:
    // Flag bits set while playing.
    static constexpr std::uint32_t kShielded = 0x80;
    static constexpr std::uint32_t kIntangible = 0x100;
    static constexpr std::uint32_t kDown = 0x200;
    static constexpr std::uint32_t kHalfGuard = 0x400;
    static constexpr std::uint32_t kHalfGuardCaught = 0x800;
    static constexpr std::int32_t kShadowEffect = 2358;
    static constexpr std::int32_t kDeadEffect = 2326;

    Chr();
    virtual ~Chr();

    virtual void release();
    virtual void clearHighlight();
    virtual void setHighlight(std::int32_t kind);
    virtual void copyStateTo(Chr& other);
    virtual void setRotation(float x, float y, float z);
    virtual void setChannel(std::uint32_t index, float value, float time);
    virtual bool isScripted() const { return false; }
    virtual bool canMove() const { return !isScripted(); }
    virtual void update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars);
    virtual void act(float dt, bool playing, PlayState& play);
    virtual void updateFlash(float dt, bool apply);
    virtual void init(const MG16Chara* row, const PlayState& play);
    virtual void setOnStage(bool on);
    virtual void die(PlayState& play);
    virtual void collectDrops(Zizuz::PArray<Drop>& list, const PlayState& play) const;
    virtual void bindBodyNodes() {}
    virtual void unbindBodyNodes() {}
    virtual void playBreakVoice() {}
    virtual void playHurtVoice() {}
    virtual bool onDamage(std::int32_t amount) {
        (void)amount;
        return false;
    }
    virtual bool isInvincible() const { return (flags & kShielded) != 0; }
    virtual bool isIntangible() const;

    void setPosition(float x, float y, float z);
    // Frees the body nodes' handles (their controls off the model while the
    // field character still has it).
    void dropBodyNodes();
    Zizuz::Math::Vector3 aimPoint() const;
    void stopMotion();
    // Ends the shield effect of a non-player character (finish: it plays out).
    void removeShield(bool finish);
    void updateDisplayOffset(float dt);
    void updateShadowEffect(const PlayState& play);
    // The row's kind (0 without a row).
    std::int32_t charaKind() const { return chara != nullptr ? chara->charaKind : 0; }
    bool isPartyKind() const { return charaKind() == 1; }
    // The character id of the field character (0xFFFF without one).
    std::uint16_t fieldId() const;

    FDaeNodeHandle* bodyNodes[7] = {};
    const MG16Chara* chara = nullptr;
    Zizuz::PArray<const MG16Atari*> hitRows;
    Zizuz::PArray<HitNode> hitNodes;
    Zizuz::PArray<const MG16Shot*> shots;
    CharWork* charWork = nullptr;
    std::uint8_t ownsCharWork = 0;
    std::uint8_t onStage = 0;
    std::int32_t maxHp = 1;
    std::int32_t hp = 1;
    std::uint32_t flags = 0;
    Zizuz::Math::Vector3 position = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 rotation = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 velocity = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    LerpedValue<Zizuz::Math::Vector3> glide;
    Zizuz::Math::Vector3 prevPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 followOffset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float timeSinceShot = 0.0f;
    LerpedValue<float> pushBack;
    LerpedValue<float> recoil;
    float invulnerableTime = 0.0f;
    float pushBackSmoothed = 0.0f;
    float recoilSmoothed = 0.0f;
    float alpha = 1.0f;
    float brightness = 1.0f;
    float flashTime = 0.0f;
    Zizuz::Math::Vector3 shieldOffset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float shieldScale = 1.0f;
    LerpedValue<float> offsetX;
    LerpedValue<float> offsetY;
    LerpedValue<float> channels[3];
    EffectHandle shadowEffect;
    EffectHandle shieldEffect;

protected:
    // The reset after construction: place, turn, motion and eases zero.
    void resetMotion();
};

class ChrEnemy : public Chr {
public:
    ~ChrEnemy() override;
    void update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars) override;
    bool onDamage(std::int32_t amount) override;
};

// The party's characters. The controlled one steers by the stick with its
// body tilting, and rolls: a spin once round (toward +2 pi intangible and
// dimmed) with a burst of speed that falls off; a hurt one flashes and cries
// out. With "Spine2" bound the body nodes turn instead of the character.
class ChrPlayer : public Chr {
public:
    static constexpr float kRollIntangibleEnd = 13.823009f;
    // Body nodes, in their order in bodyNodes.
    static constexpr const char* kBodyNodes[7] = {"Spine2",        "Root",     "Hips",        "LeftShoulder",
                                                  "RightShoulder", "RightArm", "RightForeArm"};

    ChrPlayer();
    ~ChrPlayer() override;
    void copyStateTo(Chr& other) override;
    void setRotation(float x, float y, float z) override;
    void act(float dt, bool playing, PlayState& play) override;
    void updateFlash(float dt, bool apply) override;
    void init(const MG16Chara* row, const PlayState& play) override;
    void setOnStage(bool on) override;
    void bindBodyNodes() override;
    void unbindBodyNodes() override;
    void playHurtVoice() override;
    bool onDamage(std::int32_t amount) override;
    bool isIntangible() const override;

    // The stick steering and body tilt of the controlled character: stick
    // holds x, y past the dead zone, the angle and the magnitude; speedScale
    // is the running speed assist's factor (1 without one).
    void steer(float dt, bool controlActive, const PlayState& play, const float stick[4], float speedScale);
    // The roll toward the stick's side (x below 0: toward -2 pi) with its
    // sound, animation, blur, effect and the afterimages reset.
    void startRoll(const float stick[4]);
    // The roll's eases have not reached their end.
    bool isRolling() const { return roll.elapsed != roll.duration; }

    // The roll angle in radians (0 at rest), eased to +2 pi or -2 pi.
    LerpedValue<float> roll;
    // The roll's speed-boost angle, eased to 2 pi over 1.35 s.
    LerpedValue<float> rollBoost;
    // The visibility fade: below 1 it gives alpha and brightness.
    LerpedValue<float> fade;
    void* lockOn = nullptr;
    char clipSet[32] = {};
    float chargeFullTime = 2.5f;
    // Formation offsets x and z of the party slot.
    float formationOffset[3] = {};
};

// The bosses: a state machine over a field character with an animation
// script. A boss writes places into its script's variables and starts an
// animation function on thread 2, which moves it and fires; when the
// function has ended it chooses its next state by weighted choices that
// favour what it has not done lately. States 0 to 4: waiting to appear,
// appearing, ready, dying, dead; 5 and up are the class's own, 5 its rest.
class ChrBoss : public ChrEnemy {
public:
    enum : std::uint32_t { WAITING = 0, APPEARING = 1, READY = 2, DYING = 3, DEAD = 4, IDLE = 5 };
    static constexpr std::uint32_t kHistory = 5;
    static constexpr std::int32_t kActionThread = 2;
    static constexpr std::int32_t kFlyEffect = 2328;
    // A key read in the idle state and the state it starts.
    struct Shortcut {
        char key;
        std::uint32_t state;
    };
    using KeyQuery = bool (*)(char letter);
    // The shortcuts' held keys in their order, each through onShortcut, so
    // a later one overrides; true when any was held.
    bool applyShortcuts(const Shortcut* keys, std::uint32_t count, KeyQuery held);
    virtual void onShortcut(std::uint32_t next) { setState(next); }
    // The hover's and the sway's turn, and where each class starts it.
    static constexpr float kTurn = 6.2831855f;
    static constexpr float kHalfTurn = 3.14159265f;
    static constexpr float kQuarterTurnBack = 4.712389f;

    ~ChrBoss() override;
    bool isScripted() const override { return state >= APPEARING && state <= DEAD; }
    void act(float dt, bool playing, PlayState& play) override;
    void die(PlayState& play) override;
    bool onDamage(std::int32_t amount) override;
    // The appearance and the dying; false (the class's own states return
    // true when they ask for the next decision).
    virtual bool updateAction(float dt, PlayState& play);
    // The class's set-up once its field character is bound: its shadow
    // object and its attached effect.
    virtual void setUp() {}
    // The next decision.
    virtual void think(float dt, PlayState& play) {
        (void)dt;
        (void)play;
    }

    void setState(std::uint32_t next);
    // A weight of 0 adds nothing.
    void addChoice(std::uint32_t id, std::uint32_t weight);
    void clearChoices();
    // A choice drawn by its weight; false with no choice or only zero weights.
    bool pickChoice(std::uint32_t& id) const;
    // The window (at most 5) less how often the id is among the newest
    // window entries of the history.
    std::int32_t freshness(std::uint32_t id, std::int32_t window) const;
    // Sets the bits of the hit-point steps reached (12.5 % each); true when
    // any is new.
    bool checkHpThresholds();
    // hp / maxHp within 0 and 1 (0 without hit points to have).
    float hpRatio() const;
    // A health step: at or below the bound, once, the choice is added.
    struct HealthStep {
        float bound;
        std::uint32_t choice;
    };
    // The first step reached whose flag is not set yet: its flag set and its
    // choice added; true when one was taken.
    bool takeHealthStep(const HealthStep* steps, bool* const* taken, std::uint32_t count);
    template <std::size_t N>
    bool takeHealthStep(const HealthStep (&steps)[N], bool* const (&taken)[N]) {
        return takeHealthStep(steps, taken, static_cast<std::uint32_t>(N));
    }
    // Back at the anchor: placed there with the offsets home, and the
    // script's place variables 2 to 4 set to it.
    void returnToAnchor();
    // A companion to launch: the character of the given field id (looked up
    // once into slot) with its motion stopped and its action thread
    // restarted. Null while none carries the id, or while the companion is
    // still out (out is set) and alive; a fallen one is out no more.
    Chr* readyCompanion(Chr*& slot, bool& out, std::uint16_t fieldId, Zizuz::PArray<Chr*>& chars);
    // The death every class shares, in two halves: the motion stopped, the
    // offsets eased home (or not), state 3 at the place it stands; then
    // "AniStgDead" with its flash and sound (and effect 2326 or not).
    void beginDeath(bool easeOffsets);
    void endDeath(bool withEffect);
    // The function started on thread 2 with the bosses' options.
    void playAction(const char* function);
    // Thread 2 of the field character still runs a function.
    bool actionRunning() const;
    // Script variable n of the field character as thousandths.
    void setVarPlace(std::uint32_t n, float value);
    // An attack state's function: started on the state's first frame, true
    // on a later frame once it has ended.
    bool runAction(const char* function);
    // The state is among the newest five of the history.
    bool recentlyIn(std::uint32_t s) const;
    // k x max(0, 2 - how often s is among the newest four).
    std::uint32_t recentWeight(std::uint32_t s, std::uint32_t k) const;
    // The history is empty or its newest entry is not the rest.
    bool restDue() const;
    // The pick (the rest when nothing is picked) becomes the state; a rest
    // lasts a draw from [restMin, restMax) plus 0.8 s per difficulty step
    // below 3.
    void decide(const PlayState& play, float restMin, float restMax);
    struct Hover {
        float speed;
        float deadZone;
        float accel;
        float rate;
        float amplitude;
    };
    // Chases the player's x and bobs about the appearance point.
    void hover(float dt, const PlayState& play, const Hover& h);
    // The map's first "chr_shadow" object taken, every such object hidden.
    void takeShadowObject();
    // The attached effect shown (where the character stands) while the
    // character is visible and shown is true, and the shadow object kept
    // under the character.
    void updateAttachments(EffectHandle* effect, bool shown);

    float actionTimer = 0.0f;
    float maxSpeed = 3.0f;
    float rangeX = 5.0f;
    bool useAppearPosition = false;
    bool seekX = false;
    bool seekY = false;
    bool seekZ = false;
    Zizuz::Math::Vector3 seekTarget = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 anchorPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 appearPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 30.0f);
    Zizuz::Math::Vector3 acceleration = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    std::uint32_t state = WAITING;
    bool stateEntered = false;
    std::uint8_t thresholdBits = 0;
    // The hover's phase in radians.
    float phase = 0.0f;
    Zizuz::PArray<std::uint32_t> stateHistory;
    Zizuz::PArray<std::uint32_t> choiceIds;
    Zizuz::PArray<std::uint32_t> choiceWeights;
    ObjectBase* shadowObject = nullptr;
};

// Sways from side to side; four attacks, the third once more at a quarter.
class ChrBoss_Mordrake : public ChrBoss {
public:
    static constexpr Shortcut kShortcuts[4] = {{'F', 9}, {'D', 8}, {'S', 7}, {'A', 6}};

    ChrBoss_Mordrake();
    // The class update Mordrake and Talvo share: the base character's, then
    // the attachments.
    static void updateShared(ChrBoss& boss, float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars,
                             EffectHandle* effect);
    void setUp() override;
    bool isScripted() const override { return ChrBoss::isScripted() || state == 8; }
    void update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars) override;
    bool updateAction(float dt, PlayState& play) override;
    void think(float dt, PlayState& play) override;
    void die(PlayState& play) override;
    void sway(float dt);

    bool firstDone = false;
    bool secondDone = false;
    bool lowDone = false;
    bool halfTold = false;
};

// Hovers; five attacks, the second sending out her four companions.
class ChrBoss_Orsela : public ChrBoss {
public:
    static constexpr std::uint16_t kCompanionIds[4] = {4556, 4557, 4558, 4559};
    static constexpr Shortcut kShortcuts[5] = {{'E', 10}, {'F', 9}, {'D', 8}, {'S', 7}, {'A', 6}};

    ChrBoss_Orsela();
    ~ChrBoss_Orsela() override;
    void setUp() override;
    bool isScripted() const override { return ChrBoss::isScripted() || state == 7 || state == 10; }
    void update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars) override;
    bool updateAction(float dt, PlayState& play) override;
    void think(float dt, PlayState& play) override;
    void die(PlayState& play) override;
    void playBreakVoice() override;
    void updateCompanions(const PlayState& play, Zizuz::PArray<Chr*>& chars);

    Chr* companions[4] = {};
    EffectHandle flyEffect;
    bool firstDone = false;
    // The one-shot attacks at 50 %, 87.5 %, 75 %, 50 % and 25 %.
    bool steps[5] = {};
    bool companionsRequested = false;
    bool companionOut[4] = {};
};

// Drifts after the player with its depth on a sine; four attacks, one a
// charge in three steps that tracks the player sideways.
class ChrBoss_Haldur : public ChrBoss {
public:
    static constexpr Shortcut kShortcuts[4] = {{'F', 11}, {'D', 10}, {'S', 7}, {'A', 6}};

    ChrBoss_Haldur();
    bool isScripted() const override { return ChrBoss::isScripted() || (state >= 7 && state <= 10); }
    bool updateAction(float dt, PlayState& play) override;
    void think(float dt, PlayState& play) override;
    void die(PlayState& play) override;
    void drift(float dt, const PlayState& play);
    // The charge's sideways catch-up toward the player's side.
    void track(float dt, const PlayState& play);

    bool side = false;
    bool firstDone = false;
    bool chargeDone = false;
    bool healthSteps[3] = {};
};
// The pair: the partner supports on a long timer while the main boss
// attacks. Kolta, held at half, runs the stage script's change and
// withdraws; Brisa, no longer the partner, changes in where Kolta was.
class ChrBoss_Brisa : public ChrBoss {
public:
    // The pair's shortcuts, the same for both.
    static constexpr Shortcut kShortcuts[5] = {{'R', 10}, {'F', 9}, {'D', 8}, {'S', 7}, {'A', 6}};

    ChrBoss_Brisa();
    ~ChrBoss_Brisa() override;
    void setUp() override;
    bool isScripted() const override { return ChrBoss::isScripted() || (state >= 7 && state <= 13); }
    void update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars) override;
    bool updateAction(float dt, PlayState& play) override;
    void think(float dt, PlayState& play) override;
    void die(PlayState& play) override;
    void playBreakVoice() override;

    EffectHandle flyEffect;
    bool waitingForPartner = true;
    bool retreatPending = false;
    std::uint16_t partnerId = 4565;
    Chr* partner = nullptr;
    Zizuz::Math::Vector3 swapPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    bool joined = false;
    bool firstDone = false;
    bool halfDone = false;
    bool quarterDone = false;
};

class ChrBoss_Kolta : public ChrBoss {
public:
    ChrBoss_Kolta();
    ~ChrBoss_Kolta() override;
    void setUp() override;
    bool isScripted() const override { return ChrBoss::isScripted() || (state >= 8 && state <= 13); }
    void update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars) override;
    bool updateAction(float dt, PlayState& play) override;
    void think(float dt, PlayState& play) override;
    void die(PlayState& play) override;
    void playBreakVoice() override;

    EffectHandle flyEffect;
    const char* changeScriptFunction = "MG16_Stage2BossChange";
    ScriptScnThread* changeThread = nullptr;
    bool changeRequested = false;
    bool changeRun = false;
    bool firstDone = false;
    bool steps[2] = {};
};
// Sweeps the ground after the player with three attacks; from half health
// on it takes off, circles high above the course and dives at the player in
// series, rolled toward it through its model's "root" node.
class ChrBoss_Vesh : public ChrBoss {
public:
    static constexpr Shortcut kShortcuts[5] = {{'E', 14}, {'F', 11}, {'D', 10}, {'S', 9}, {'A', 6}};

    ChrBoss_Vesh();
    // The dive shortcut starts a series of 2 to 4 dives a second away.
    void onShortcut(std::uint32_t next) override;
    ~ChrBoss_Vesh() override;
    bool isScripted() const override {
        return ChrBoss::isScripted() || state == 6 || (state >= 9 && state <= 14);
    }
    // Any index: the roll in degrees.
    void setChannel(std::uint32_t index, float value, float time) override;
    void unbindBodyNodes() override { dropBodyNodes(); }
    bool updateAction(float dt, PlayState& play) override;
    void think(float dt, PlayState& play) override;
    void die(PlayState& play) override;
    void sweep(float dt, const PlayState& play);
    void orbit(float dt);
    // The player's direction in the x-y plane in degrees, folded and held
    // within 14 either way.
    float angleToPlayer(const PlayState& play) const;
    void trackOffsets(float dt, const PlayState& play);

    bool orbitReversed = false;
    LerpedValue<float> roll;
    std::int32_t diveCount = 0;
    bool takeOffDone = false;
    bool firstDone = false;
    bool secondDone = false;
    bool steps[3] = {};
};
// Hovers with six attacks; at half health its power-up lights a lasting
// aura and its choices change.
class ChrBoss_Talvo : public ChrBoss {
public:
    static constexpr std::int32_t kAuraEffect = 2323;
    static constexpr Shortcut kShortcuts[6] = {{'R', 11}, {'E', 10}, {'F', 9}, {'D', 8}, {'S', 7}, {'A', 6}};

    ChrBoss_Talvo();
    ~ChrBoss_Talvo() override;
    void setUp() override;
    bool isScripted() const override { return ChrBoss::isScripted() || (state >= 8 && state <= 11); }
    void update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars) override;
    bool updateAction(float dt, PlayState& play) override;
    void think(float dt, PlayState& play) override;
    void playBreakVoice() override;

    EffectHandle flyEffect;
    EffectHandle auraEffect;
    bool firstDone = false;
    bool secondDone = false;
    bool steps[3] = {};
    bool poweredUp = false;
    bool fourthAfterPowerDone = false;
};

// Never moves freely: between attacks it warps out and back in, near the
// player when the player has moved away, else on the far side; its fifth
// attack sends out five parts.
class ChrBoss_Dark : public ChrBoss {
public:
    static constexpr std::uint16_t kPartIds[5] = {4549, 4550, 4551, 4552, 4553};

    ChrBoss_Dark();
    void setUp() override { takeShadowObject(); }
    bool isScripted() const override { return state >= APPEARING && state <= 13; }
    void update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars) override;
    bool updateAction(float dt, PlayState& play) override;
    void think(float dt, PlayState& play) override;
    void die(PlayState& play) override;
    // Only the sound of a newly reached step: no flash, no voice.
    bool onDamage(std::int32_t amount) override;
    void updateParts(const PlayState& play, Zizuz::PArray<Chr*>& chars);
    // Where the warp-in lands: the player's x when it has moved more than 3
    // from where the boss left, else the circle's x or its far side.
    Zizuz::Math::Vector3 warpInPlace(const PlayState& play) const;

    Chr* parts[5] = {};
    bool partOut[5] = {};
    bool partsRequested = false;
    bool firstDone = false;
    bool steps[3] = {};
    bool highFourthDone = false;
    bool lowFourthDone = false;
};

}  // namespace Mg16
