// A fighter of a battle as the controller, the AT bar and the HUD use it:
// the field character that shows it, its status row and live status block,
// its state and work flags, owner and proxy ids, its battle magic and AI
// works (owned), its parts and reaction lists, and the small operations the
// controller calls. One heap record per fighter, owned by the controller's
// character list; the rest of the record, its tasks and rules come with the
// battle characters and rules.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_entries.h"
#include "game/battle/battle_icon_marks.h"
#include "game/battle/battle_master_quartz.h"
#include "game/battle/battle_route.h"
#include "game/battle/battle_script_values.h"
#include "game/tables/status_table.h"

class BattleAiWork;
struct AlgoRow;
class BattleMagic;
struct ItemData;
struct MagicData;
struct MagicRow;
class BattleProc;
class CharWork;
class KX3Script;
class ScriptScn;

// A whole "ReactionTable" row (60 bytes as stored).
struct BattleReactionRow {
    std::uint8_t bytes[60] = {};
    std::int16_t id() const;
    std::int32_t kindWord() const;
};
// The two 16-bit values of a row whose word at byte 56 is 1.
struct BattleShortReaction {
    std::int16_t id = -1;
    std::int16_t value = 0;
};

class BattleCharWork : public Zizuz::PMemoryBase {
public:
    using CharacterStatus = KX3App::CharacterStatus;
    static constexpr std::uint16_t kNoCharacter = 0xFFFF;
    static constexpr std::uint16_t kNoMagic = 0xFFFF;
    static constexpr std::uint8_t kNoTask = 255;
    // Task ids the knock-out and the reactions start or test: the dead
    // task and the two action tasks.
    static constexpr std::uint8_t kTaskDead = 3;
    static constexpr std::uint8_t kTaskAction = 70;
    static constexpr std::uint8_t kTaskActionB = 73;
    static constexpr std::uint32_t kCraftCapacity = 128;
    static constexpr std::uint32_t kPartCapacity = 4;
    static constexpr std::uint32_t kReactionCapacity = 8;

    // State-flag bits the controller names.
    static constexpr std::uint32_t kEnemySide = 0x1;
    static constexpr std::uint32_t kOffField = 0x40;
    static constexpr std::uint32_t kPartyMark = 0x800;
    static constexpr std::uint32_t kAlternateForm = 0x4000;
    static constexpr std::uint32_t kKnockedOut = 0x8000;
    static constexpr std::uint32_t kLinkedProxy = 0x200000;
    static constexpr std::uint32_t kVardanUnit = 0x10000000;
    static constexpr std::uint32_t kAnimationHeld = 0x1000000;
    static constexpr std::uint32_t kNoShake = 0x2000000;
    // Work-flag bits.
    static constexpr std::uint32_t kSBreakRequested = 0x10;
    static constexpr std::uint32_t kBraveOrderMark = 0x100000;
    static constexpr std::uint32_t kVardanPartner = 0x4000000;
    static constexpr std::uint32_t kBattleEquipment = 0x8;
    static constexpr std::uint32_t kMayTurn = 0x4;
    static constexpr std::uint32_t kTurning = 0x1;
    static constexpr std::uint32_t kAnchored = 0x20;
    static constexpr std::uint32_t kFixedInPlace = 0x2000000;
    // The knock-out waits for the running action to finish it.
    static constexpr std::uint32_t kKnockOutAfterAction = 0x4000;
    // Kept out of the defeat statistics.
    static constexpr std::uint32_t kNoDefeatRecord = 0x80;
    // A reaction (counter, interrupt) runs in place of the plan.
    static constexpr std::uint32_t kReacting = 0x100;
    // Owner-entry flags of giant-robot battles: a counter is armed (0x2),
    // the counter runs (0x10).
    static constexpr std::uint32_t kOwnerCounterArmed = 0x2;
    static constexpr std::uint32_t kOwnerCounterRuns = 0x10;

    explicit BattleCharWork(BattleProc* battle);
    // Runs the release, then frees the targeted actions.
    virtual ~BattleCharWork();
    BattleCharWork(const BattleCharWork&) = delete;
    BattleCharWork& operator=(const BattleCharWork&) = delete;

    // Lets the fighter go, in this order: its "AniBtlRelease" animation
    // function, its script object, its AI work, rules work and hair reset,
    // its follower, its script list and effect list; then a model of its
    // own is deleted, and a model of the field's leaves the battle: its
    // effects stop, its animation is let go, and one the battle made is
    // released through the field with a line in the log. Safe to run again.
    void release();

    // ---- Identity ----
    // The proxy id when set, else the field character's id, else -1.
    std::uint16_t getCharId() const;
    std::uint16_t getModelId() const;
    bool isEnemy() const { return (stateFlags & kEnemySide) != 0; }
    // A pilot of the crew of a giant-robot battle (battle_vardan_enemies.cpp).
    bool isVardanPilot() const;
    // Whether the field character stands at x 9999 or more (off the field).
    bool isParked() const;
    // The field character's position ((10000, 0, 0) without one).
    Zizuz::Math::Vector3 getPosition() const;

    // ---- Status (battle_char_status.cpp, battle_char_break.cpp) ----
    // The fighter whose status this one reads and writes: a linked proxy
    // (0x200000) with a found owner works on that owner (followed through at
    // most 8 links; a loop back to a visited fighter keeps the fighter's own
    // values), every other fighter on itself.
    BattleCharWork* getOwnerEntry();
    const BattleCharWork* getOwnerEntry() const;
    CharacterStatus& getStatus();
    const CharacterStatus& getStatus() const;
    // The effective status: a copy of the live block with the condition
    // percentages applied (STR to ADF at least 0, SPD at least 5, MOV at least 1).
    void getBattleStatus(CharacterStatus& out) const;
    // HP 0 (the owner's) or the death condition (with includeVanish, also
    // vanish), unless the fighter is never knocked out.
    bool isIncapacitated(bool includeVanish) const;
    // An active second-list condition slot of kind 16: the guard break.
    bool hasKind16Condition() const;
    // HP down by an amount (negative heals), kept in 0 .. the effective
    // maximum; a temporary-HP condition raises the maximum.
    void subHP(std::int32_t amount);
    // Heals by a non-negative amount; the battle re-checks its pinch music.
    void addHP(std::int32_t amount);
    // Damage by a non-negative amount with its pinch, retreat and music checks.
    void takeDamage(std::int32_t amount);
    // EP and CP down by an amount (negative raises), kept in 0 .. maximum.
    void subEP(std::int32_t amount);
    void subCP(std::int32_t amount);
    // The damage a blow may deal so that the fighter's floor holds.
    std::int32_t limitDamage(std::int32_t damage, bool craftSpark, const MagicData* action) const;
    // The break gauge down by an amount (kept at most the maximum); with
    // testOnly only whether it would reach 0.
    bool subBreakGauge(std::int32_t amount, bool testOnly);
    bool wouldGuardBreak(std::int32_t amount) const;
    // True when the blow broke the guard.
    bool takeBreakDamage(std::int32_t amount, BattleCharWork* attacker);
    void refillBreakGauge();
    // The fighter's own gauge, as given.
    void setBreakGauge(std::int32_t value) { status.breakGauge = value; }
    void guardBreak(BattleCharWork* attacker);
    void recoverFully(std::int32_t turns);
    // The effective HP at or below 20 % of the effective maximum.
    bool isLowHp() const;
    bool canTakeLink() const;
    bool isGuardBroken() const;
    // Takes the row (copied) and a new status from the game data's level
    // status of the row: every value scaled by the size as a whole
    // percentage, the size values rounded up only above 0.4, the break gauge
    // full. With adjustLevel the level is the row's adjusted enemy level and
    // the given one its base level. False (the block unchanged) without the
    // row's level status.
    bool setupFromRow(const StatusData& row, std::uint16_t level, float size, bool applyScaling = false,
                      bool adjustLevel = false);
    // The status from a source (none: unchanged): an enemy's scaled by level
    // (applyScaling) and difficulty, a party member's level and experience
    // made to agree.
    void setStatus(const CharacterStatus* source, bool applyScaling);
    // An enemy's values between the neighbouring level-scaling rows.
    void scaleEnemyByLevel(CharacterStatus& target) const;
    // The status for the level with the fighter's battle equipment; the game
    // data's equipment is put back afterwards.
    void recomputeWithBattleEquipment(std::uint16_t level);
    // The game data's status of the fighter's character, its pools kept.
    void refreshFromGameData();
    // A party member's equipment and quartz from the item manager.
    void copyEquipmentFromGameData(std::uint16_t id);
    void copyStatusBlock(const CharacterStatus* source) {
        if (source != nullptr) {
            status = *source;
        }
    }
    // The enemy's difficulty rates by kind (0 HP ... 6 break gauge, 7, 8).
    std::uint16_t difficultyRates[9] = {100, 100, 100, 100, 100, 100, 100, 100, 100};
    float turnSpeed = 10.0f;
    std::uint32_t getStatusRevision() const { return m_statusRevision; }

    // ---- Equipment and quartz: 9999 for a slot out of range ----
    std::uint16_t getEquipmentItem(std::uint32_t slot) const { return slot < 10 ? equipment[slot] : kNoItem; }
    void clearEquipmentItem(std::uint32_t slot) {
        if (slot < 10) {
            equipment[slot] = kNoItem;
        }
    }
    std::uint16_t getQuartzItem(std::uint32_t slot) const { return slot < 9 ? quartz[slot] : kNoItem; }
    // The quartz of Lumicore slot 0..8 as the target panel reads it (the
    // battle's copy of the nine slots).
    std::uint16_t getSlotQuartz(std::uint32_t slot) const { return getQuartzItem(slot); }

    // ---- Small accessors ----
    void addDamageDealt(std::int32_t amount) { damageDealt += amount; }
    void clearDamageDealt() { damageDealt = 0; }
    std::int32_t getEdgeSide(std::uint32_t index) const { return index < 2 ? edgeSide[index] : 0; }
    void setEdgeSide(std::uint32_t index, std::int32_t value) {
        if (index < 2) {
            edgeSide[index] = value;
        }
    }
    // The character id (proxy id, else the field character's) is 64 or more,
    // or there is none.
    bool isNonPartyId() const { return getCharId() >= 64; }
    // The owner id and the animation-function suffix printed from the text
    // (at most 31 characters).
    void setOwner(std::int16_t owner, const char* suffix);
    // The targets of the battle magic work (index -1: the current one).
    BattleCharWork* getTargetChar(std::int32_t index) const;
    CharWork* getTargetChara(std::int32_t index) const;
    std::uint32_t getTargetCount() const;
    std::uint16_t getCurrentAiActionId() const;
    // Empties the rules work's second target list and clears its mark.
    void clearSecondTargets();
    // The status row: the owner's for a linked proxy unless noRedirect.
    const StatusData& getCharData(bool noRedirect = false) const;
    void setIconMarksVisible(bool visible) { iconMarks.visible = visible; }
    // Whether the scene scripts' list is there with both its words set.
    bool isScriptListActive() const {
        return scriptList != nullptr && scriptList->firstWord != 0 && scriptList->lastWord != 0;
    }
    // The row's flag byte the AI's target rules compare.
    std::uint8_t statusRowFlag() const { return getCharData().byte2; }

    // ---- Flags and tasks ----
    // With 0x1000000 the model's animation is held (set) or let go (clear),
    // unless the fighter is asleep or frozen (first-list 0xc0).
    void setStateFlags(std::uint32_t bits);
    void clearStateFlags(std::uint32_t bits);
    // ---- Action tasks (battle_char_tasks.cpp) ----
    // The routine of the task table for the id (an id without one keeps the
    // routine, 255 installs none), the id stored, step and timers restarted,
    // and for ids 1 to 254 no idle pose; the finished mark cleared.
    void setTask(std::uint8_t id);
    // setTask with the queued id, which is then used up.
    void startNextTask();
    // The normal end of a task: the queued task installed and the finished
    // mark set (a giant-robot battle first lets the owner's guard go).
    void endTask();
    // The task dispatcher, once a frame: the AI's decision while no routine
    // is installed, else the routine; then the timer and the time limit.
    void runTask(float dt);
    // Whether the character update cancels the running task: alive, not
    // acting, outside AI states 5, 6 and 12, asleep, fainted, in a
    // nightmare, frozen, petrified, vanished or clinging, and not in task 39
    // or 50.
    bool taskCancelledByCondition() const;
    // The fighter's frame: the cancel rule, the task dispatcher, then the
    // battle magic's frame step.
    void update(float dt);
    // A transformed hair style undone ("AniResetHair" on thread 1) once for
    // each transformation it carries that does not keep it (battle_char_hooks.cpp).
    void resetHairIfTransformed();
    // The row in place of an action while a transformation (unity, flame
    // demon) holds: its craft's mapped row for the character id, else the
    // row itself.
    const MagicRow* substituteCraft(std::uint16_t charId, const MagicRow* row) const;
    // A transformation ended: its look undone, on the fighter's own turn
    // with the form task (a unity run to its end leaves a nightmare).
    void onTransformEnd(std::uint32_t condition, bool keep, std::int32_t value);
    // Revived: unity, berserk and flame demon cured and the hair reset.
    void onDeathResetHair();
    // Runs the named animation-script function on the field character.
    bool playAni(const char* name);
    // ---- Animation scripts, saved poses and model (battle_char_anim.cpp) ----
    // The name, with "_" and the form suffix in the alternate form, within
    // 128 bytes (at most 127 characters).
    static constexpr std::uint32_t kAniNameSize = 128;
    void suffixedAniName(const char* name, char (&out)[kAniNameSize]) const;
    // The function started on a thread of the field character (form
    // suffixed), run at once and with the call flags as asked; false for a
    // null name, without a field character or when neither script has it.
    bool playAni(std::int32_t thread, const char* name, bool runNow, bool flagA, bool flagB);
    // The function run to its first yield on the field character.
    bool callAniFunction(const char* name, std::int32_t argument);
    // With a name whether the thread runs that function, else whether it
    // runs at all; false without a field character.
    bool isAniRunning(std::int32_t thread, const char* name) const;
    // The two saved animation states (savedAnim, savedAnim2).
    void saveAnim();
    void swapToSavedAnim();
    void restoreSecondAnim();
    // Slot -1 every slot's speed, else that slot's; a paused controller's
    // clips stand at speed 0.
    void setAnimSpeed(float speed, std::int32_t slot);
    // The script's "AddCollision" shapes (kinds 0 and 1; the records that
    // fit the entry, a level-1 line for the rest); nothing without either.
    void addCollision(const KX3Script* script);
    // Game materials of the other fighter's model highlighted: by its attack
    // kind (useKinds) or id 9999, the strong highlight texture as asked.
    void highlightParts(const BattleCharWork* other, bool useKinds, bool strong);
    const char* getDisplayName() const;
    // The AI's and the rules work's current action put aside, and back.
    void saveAction();
    void restoreAction();
    void releaseSlotEffects();
    // Task 70, the current action (battle_char_task_action.cpp).
    static void taskAction(BattleCharWork& fighter, float dt);
    // Work-flag bits of the tasks.
    static constexpr std::uint32_t kTaskFinished = 0x1000;
    static constexpr std::uint32_t kActing = 0x100;
    static constexpr std::uint32_t kSkipDeathAnimation = 0x4000;
    static constexpr std::uint32_t kActionBookkept = 0x8000;
    static constexpr std::uint32_t kRestartWait = 0x2000;
    // ---- Knock-out, leaving and reactions (battle_char_knock_out.cpp, battle_char_reaction.cpp) ----
    // The fighter falls: its statistics, drops, links and follow-up
    // knock-outs, then the dead task (or, during an action, a mark the
    // action task finishes). Nothing while it runs the dead task already.
    void knockOut(BattleCharWork* killer);
    // The knock-out's statistics of an enemy falling to the killer, and the
    // dead task with what ends with it.
    void countDefeat(BattleCharWork* killer);
    void enterDeadTask();
    // The fighter leaves the field (a party member, or an enemy with state
    // 0x2, only when forced): parked off the field, at rest, off the AT bar.
    void leaveField(bool force);
    // The plan kept and a reaction action started toward the target.
    void startReaction(BattleCharWork* target, std::uint16_t actionId, std::uint32_t aiState, std::uint8_t task);
    // Whether this fighter counters the attacker's current action.
    bool checkCounter(BattleCharWork* attacker);
    // The AI row held for the next chance tried now; true when it started.
    bool runPendingAction();
    // The bits ORed into or cleared from the owner entry's ownerFlags.
    void setOwnerFlags(std::uint32_t bits);
    void clearOwnerFlags(std::uint32_t bits);
    bool isOwnEntry() const { return getOwnerEntry() == this; }
    // A small figure: the (owner's) row names a "chr" model and the radius
    // is at most 0.5.
    bool isSmallCharModel() const;
    // ---- Battle image names (battle_char_image_code.cpp) ----
    // "I_BTLS" + the image code (enemy-side fighters of level -1 by their model).
    void getStatusImageName(const CharWork* model, char* out, std::uint32_t size, bool full,
                            bool withCostume) const;
    // "I_BTLCH" + the full image code.
    // The fighter's draw entry: its condition marks over the mini status meter.
    // The condition icons over the fighter (its mini meter), when the
    // battle shows them.
    void drawConditions() const { iconMarks.drawMarksOverMeter(); }
    // The active condition icons in a row from (x, y) at the scale, with
    // their remaining turns when asked.
    void drawConditionsAt(float x, float y, float scale, bool withNumbers) const {
        iconMarks.drawIcons(x, y, scale, withNumbers);
    }
    // ---- Movement, facing and separation (battle_char_move.cpp) ----
    // Radius and height: the random size x the row's scale x its width or
    // height factor.
    float getRadius() const;
    float getHeight() const;
    // The horizontal distance less the other's radius (at least 0; 0 for none).
    float distanceTo(const BattleCharWork* other) const;
    // The direction to the other in degrees.
    float angleTo(const BattleCharWork* other) const;
    // Whether the point lies within reach, less the margin; with a reach
    // above 0 a distance whose fraction is below 0.5 drops it.
    bool isWithinReach(const Zizuz::Math::Vector3& point, float margin, float reach) const;
    // The facing (radians); the field character turns to it at once with
    // applyNow, or while the quick display's fast run is opaque.
    void setDirection(float angle, bool applyNow);
    bool isQuickFastRun() const;
    void facePoint(const Zizuz::Math::Vector3& point, bool applyNow);
    // Turns toward the rules work's target or, failing it, the nearest
    // opponent that can be faced; a confused or charmed fighter finds no one.
    // In a giant-robot battle it faces the point its side aims at. Nothing
    // while the battle's facing lock holds; unless forced, nothing outside
    // the battle states 1, 2 and 10 or while its animation is paused.
    void faceOpponent(bool applyNow, bool forced);
    // The turning update: the field character's y rotation turns toward
    // the facing by the shorter way at turnSpeed (radians a second); work
    // flag 0x1 (kTurning) stays set until it stands there.
    void updateTurning(float dt);
    // The shake (battle_char_shake.cpp): the model's display offset swings
    // across and up the view by the two amplitudes along one sine, a cycle
    // a period, the amplitudes decaying each frame; none with kNoShake.
    void updateShake(float dt);
    float shakeAmplitudeA = 0.0f;
    float shakeAmplitudeB = 0.0f;
    float shakeDecay = 0.0f;
    float shakePeriod = 0.0f;
    float shakePhase = 0.0f;
    // Whether the field character runs a move of its own (a scripted walk):
    // such a fighter is neither pushed apart nor back into the area.
    bool movesByItself() const;
    // faceOpponent's tests of a turn the fighter takes by itself.
    bool mayFaceByItself() const;
    // The field character's collision radius x 2 on all three axes.
    Zizuz::Math::Vector3 getSizeVector() const;
    void setPushVelocity(float angle, float forward, float side, float up, float damping);
    void setPushTarget(float x, float z, float a, float b);
    // Timed moves: a jump (false when it takes no time) and a slide over a
    // duration (0 or less: straight to the target on the next update).
    bool startJump(const Zizuz::Math::Vector3& target, float height, float gravity, std::int32_t ease);
    bool startTimedMove(const Zizuz::Math::Vector3& target, float duration, std::int32_t ease);
    // A walk at the row's move speed x the random size x the factor (a
    // second when that speed is not above 0).
    bool startWalk(const Zizuz::Math::Vector3& target, float speedFactor, std::int32_t easing);
    // One step of a walk or timed move (battle_char_walk.cpp): swept
    // against walls, at its end put onto the ground below (a line in the
    // log when there is none); with faceMovement the fighter turns along
    // its step. True once no move is left.
    bool updateMove(float dt, bool faceMovement);
    // A capsule of the fighter's radius and half its height, 0.4 above the
    // points, swept against bodies and walls: on a hit to's x and z stop
    // there and the result is true.
    bool sweepTo(const Zizuz::Math::Vector3& from, Zizuz::Math::Vector3& to) const;
    // The character placed again where it stands, on the ground.
    void groundAtPosition();
    // The position raised to the reference node, measured once a clip.
    Zizuz::Math::Vector3 getBasePosition();
    // The point and radius the battle camera frames the fighter by.
    void getCenterForCamera(Zizuz::Math::Vector3& centre, float& radius) const;
    // In front of the other along its facing, the two radii apart, on the ground.
    void placeInFrontOf(const BattleCharWork* other);
    // The model scale that fits the width, height and depth asked (all
    // negative: the fighter's own size); with clampToScale never above it.
    void fitModelScale(bool clampToScale, float width, float height, float depth);
    // True once the jump has landed at its target.
    bool updateJump(float dt, float gravity);
    // A move's progress eased: 0 none, 1 ease-in, 2 sine-out, 3 cosine.
    static float easeMove(float t, std::int32_t ease);
    void clearMove();
    bool isMoving() const { return moveDuration > 0.0f; }
    void setStoredPos(const Zizuz::Math::Vector3& at) { storedPos = at; }
    // Back inside the battle area; true when moved. Inside it, a fighter
    // touching a wall is nudged 0.1 off it (not counted as moved).
    bool keepInsideArea();
    void nudgeOffWalls(const Zizuz::Math::Vector3& at);
    // Whether the fighter can be pushed apart from others at all: in a
    // battle, not in alternate form, clinging, vanished or moving, its
    // character neither inactive, intangible nor hidden.
    bool canSeparate() const;
    // Pushes this fighter and the other apart where their circles overlap
    // (battle_char_separation.cpp).
    void separateFrom(BattleCharWork* other, float dt);
    // The push of separateFrom for two fighters that can both be separated,
    // of the radii given.
    void pushApartFrom(BattleCharWork* other, float radius, float otherRadius, float dt);
    std::int32_t getDirectionMode() const { return m_directionMode; }

    // ---- Crafts (the scene scripts fill them; battle_char_work.cpp) ----
    // The field character's crafts (cut at the capacity) and its S-break craft.
    void setCraftIds(const std::uint16_t* ids, std::uint32_t count, std::uint16_t sCraft);
    // Added unless present; false when present or full.
    bool addExtraCraft(std::uint16_t id);
    // A sealed craft; 0xFFFF seals every usable craft not yet sealed.
    void sealCraft(std::uint16_t id);
    // The last entry takes the removed one's place; an emptied list frees
    // its storage.
    void unsealCraft(std::uint16_t id);
    // Removed keeping the order of the rest; an emptied list frees its storage.
    void removeCraftBlocked(std::uint16_t id);
    bool isCraftBlocked(std::uint16_t id) const;
    bool hasSCraftText(std::uint16_t id) const;
    bool isScriptCraft(std::uint16_t id) const;
    // The pairs (shown character's id, action) the fighter may use: its
    // crafts neither sealed nor repeated, then its extra actions not
    // repeated, sealed or not.
    struct CraftPair {
        std::uint16_t charId = 0xFFFF;
        std::uint16_t actionId = 0xFFFF;
    };
    Zizuz::PArray<CraftPair>& usableCraftPairs(Zizuz::PArray<CraftPair>& out) const;

    // ---- The follow character (battle_follow_chars.cpp) ----
    // This fighter's follower of the id at the distance and angle (3020 to
    // 3023 through the field character's own ids), placed beside it and
    // shown; a line and nothing made when it has one already, has no battle
    // or the id lacks its name or status row.
    void createFollowChar(std::uint16_t id, float distance, float angle);
    // The distance and angle kept on the record it is called on (the
    // placement reads the follower's).
    void setFollowOffset(float distance, float angle);
    void placeFollower();
    // Beside this fighter: (0, 0, reach) turned by its y rotation and the
    // follower's angle, the reach the follower's effect scale plus its
    // distance; the angle this fighter's facing.
    void followerPlacement(Zizuz::Math::Vector3& position, float& angle) const;
    void showFollower();
    void hideFollower();
    // Brought on: with its animation unless shown directly (then following).
    void appearFollower();
    // Sent off: with its animation unless shown directly (then no longer following).
    void eraseFollower();
    void setFollowing(bool on);
    void resetFollowerTint();

    // ---- Action lists and entries (battle_char_actions.cpp) ----
    // The AI action table's crafts (categories 0, 11, 12, 23, 30-32) and
    // S-crafts (20-22) appended in table order, the two lists emptied first
    // with clearFirst.
    void buildCraftListsFromAi(bool clearFirst);
    // The S-crafts, put in the item manager's order.
    void setSCraftIds(const std::uint16_t* ids, std::uint32_t count);
    // Appended unless present, then put in the item manager's order.
    void addBattleCraft(std::uint16_t id);
    // The crafts, extra actions and sealed crafts emptied.
    void clearCraftLists();
    // One pair per S-craft, in order.
    Zizuz::PArray<CraftPair>& sCraftPairs(Zizuz::PArray<CraftPair>& out) const;
    // The single pair of the rules work's current action.
    Zizuz::PArray<CraftPair>& currentActionPair(Zizuz::PArray<CraftPair>& out) const;
    // 0 usable; while the battle marks its automatic enemies (0x8000000), 1
    // when a fighter is such an enemy, else 2 (action 2115 always 0).
    std::int32_t actionBlockReason(const MagicData& action) const;
    // False for an action of effect 223 once the rules work took one.
    bool isActionAllowed(const MagicData& action) const;
    // The action aimed at this fighter kept with its source: none on an
    // untouchable fighter (0x10), from a party member outside the front
    // party or for an action of effect 222.
    BattleTargetedAction* addTargetedAction(const MagicData& action, BattleCharWork* source);
    BattleTargetedAction* findTargetedAction(const BattleCharWork* source, bool skipUsed, bool skipFinished) const;
    // Every kept action deleted: a turn's start forgets the last turn's.
    void clearTargetedActions();
    // The first equipment slot holding the item (itemId 0 or above) or else
    // an item with the effect kind; slots whose once-only effect is spent
    // are passed over with skipSpent. The slot (-1 none) and its item row.
    const ItemData* findEquipment(std::int32_t itemId, std::int32_t effectKind, std::int32_t& slot,
                                  bool skipSpent) const;
    // The owner entry's replacement of the action id, else the id.
    std::uint16_t actionAlias(std::uint16_t id) const;
    // The attack kind 0-3 drawn by the weights of the current action's row
    // (1 without a row, 0 while the owner's guard is broken); with level the
    // row's stance level is written there and 0 returned.
    std::int32_t attackKindLottery(std::int32_t* level = nullptr) const;
    std::int32_t stanceLevel() const;
    // The action's row marks the attack kind seen (id 0: 15000) and the
    // giant-robot memory keeps the row's flags.
    void noteAttackKindSeen(std::uint16_t actionId, std::uint32_t kind);
    // Whether the giant-robot memory knows the current action (kind as its query).
    bool attackKindInfo(std::int32_t value) const;
    // Whether the fighter may S-break now; code 0, else why not: 1 no
    // (usable) craft, 2 forbidden, 3 reserved already, 4 the cost, 5 the
    // battle refuses, 6 the quick display's fast run.
    bool sBreakAvailability(std::int32_t& code) const;
    // The code of sBreakAvailability alone (0 ready).
    std::int32_t getSBreakState() const {
        std::int32_t code = 0;
        (void)sBreakAvailability(code);
        return code;
    }

    // ---- Members ----
    BattleProc* battle = nullptr;
    CharWork* chara = nullptr;
    StatusData statusRow;
    // The model name the fighter had before it transformed into another
    // monster (empty when it never did).
    TableString formerModelName;
    Zizuz::PArray<std::uint16_t> craftIds;
    Zizuz::PArray<std::uint16_t> extraCraftIds;
    Zizuz::PArray<std::uint16_t> sealedCraftIds;
    // The second sealed-craft list (crafts shown blocked).
    Zizuz::PArray<std::uint16_t> craftBlockedIds;
    std::uint16_t battleStyle = 0;
    std::uint16_t sBreakCraftId = kNoMagic;
    // The fighters added as parts of this one.
    Zizuz::PArray<BattleCharWork*> parts;
    std::uint32_t partNumber = 0;
    BattleReactionRow reactions[kReactionCapacity];
    std::uint32_t reactionCount = 0;
    Zizuz::PArray<BattleShortReaction> shortReactions;
    std::uint32_t workFlags = 0;
    // The turn cycle's values: the per-turn value the frame clears, the
    // fighter's own turn count and its turn word.
    std::int32_t turnValue = 0;
    std::int32_t ownTurnCount = 0;
    std::int32_t turnWord = 0;
    float facing = 0.0f;
    Zizuz::Math::Vector3 pushVelocity = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float pushDamping = 0.0f;
    float pushTarget[5] = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    Zizuz::Math::Vector3 moveFrom = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 moveTo = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float moveArc = 0.0f;
    float moveTime = 0.0f;
    float moveDuration = 0.0f;
    std::int32_t moveEase = 0;
    BattleCharWork* faceTarget = nullptr;
    Zizuz::Math::Vector3 storedPos = Zizuz::Math::Vector3(10000.0f, 0.0f, 0.0f);
    // The fighter's own eased colour, multiplied into the one its
    // conditions give it (a member leaving the field fades out by it).
    LerpedValue<Zizuz::Math::Vector4> tint;
    Zizuz::Math::Vector3 homePos = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    std::uint32_t stateFlags = 0;
    CharacterStatus status;
    // The random size chosen at creation between the row's bounds.
    float baseScale = 1.0f;
    std::uint8_t taskId = kNoTask;
    std::uint8_t nextTaskId = kNoTask;
    std::int32_t taskStep = 0;
    float taskTimer = 0.0f;
    BattleMagic* magicWork = nullptr;
    BattleAiWork* aiWork = nullptr;
    // The fighter's own script (its AI tables and "CheckBattleTurn"), or null.
    ScriptScn* scriptObject = nullptr;
    std::int16_t ownerId = -1;
    // The suffix of an alternate form's animation functions.
    char formSuffix[32] = {};
    std::uint8_t noKnockOut = 0;
    // The proxy id: the party member this fighter acts for (0xFFFF none).
    std::uint16_t aliasCharId = kNoCharacter;
    // Where the model came from: the field's bank (0), made by the field for
    // the battle (released through the field at the end), or the part's own.
    static constexpr std::uint8_t kBankModel = 0;
    static constexpr std::uint8_t kFieldModel = 1;
    static constexpr std::uint8_t kOwnModel = 2;
    std::uint8_t createdByBattle = kBankModel;
    // Equipment and quartz item ids (9999 empty): quartz 0 and 1 are the
    // main and sub master quartz.
    static constexpr std::uint16_t kNoItem = 9999;
    std::uint16_t equipment[10] = {9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999};
    // The victory's marks: bit 0 levelled up, bit 1 learned crafts, bit 2
    // presented.
    std::uint8_t resultFlags = 0;
    std::uint16_t quartz[9] = {9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999};
    // The shardel of each kind an enemy yields when hit or defeated.
    std::uint16_t shardel[8] = {};
    // The enemy's item drop was given (it drops once).
    std::uint8_t dropGiven = 0;
    // A giant-robot partner's face slot on the AT bar (0 none).
    std::uint16_t vardanFaceSlot = 0;
    // The place within its side, numbered when each wave is set up.
    std::uint8_t sideOrder = 0;
    // The rules' aim limit in degrees (0: 90).
    float aimLimit = 0.0f;
    // Giant-robot break rules: the code a forced break gives (5 none), the
    // bonus on rates of effect 290, the break marks (kept on the owner of a
    // linked character) and the finishing-link mark.
    std::int32_t breakCode = 5;
    std::int16_t breakBonus = 0;
    std::uint32_t breakMarks = 0;
    // The bits taken off the marks where they are kept (the owner's for a
    // linked character).
    void clearBreakMarks(std::uint32_t bits) { getOwnerEntry()->breakMarks &= ~bits; }
    std::uint8_t finishingLinkMark = 0;
    // The AI row the next decision takes without its test (0xFFFF none).
    std::uint16_t reactionCraftId = kNoMagic;
    // The AI row to try at the next chance (runPendingAction), or null.
    const AlgoRow* pendingAction = nullptr;
    std::int32_t damageDealt = 0;
    std::int32_t edgeSide[2] = {};
    std::uint32_t ownerFlags = 0;
    std::uint32_t costFlags = 0;
    Zizuz::Math::Vector3 savedPos = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float savedFacing = 0.0f;
    Zizuz::Math::Vector3 coverPos = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float coverFacing = 0.0f;
    Zizuz::Math::Vector3 startPos = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 startRot = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float taskTimeLimit = 0.0f;
    // The two values a link scene gives the figure's scripts: 0, and its
    // place in the line-up.
    std::int32_t sceneValues[2] = {};
    std::uint32_t idlePose = 0;
    BattleMasterQuartz masterQuartz[2] = {BattleMasterQuartz(this), BattleMasterQuartz(this)};

    // The level status of the fighter's row (setupFromRow).
    KX3App::LevelStatus levelStatus;
    std::int16_t spareWord = 0;
    std::int16_t reservedIndex = -1;
    std::int16_t partOfId = -1;
    std::uint8_t spare = 0;
    // The S-crafts, those whose help text is the text table's, and the ids
    // the scene scripts query.
    Zizuz::PArray<std::uint16_t> sCraftIds;
    Zizuz::PArray<std::uint16_t> sCraftTextIds;
    Zizuz::PArray<std::uint16_t> scriptCraftIds;
    // Actions aimed at the fighter (owned).
    Zizuz::PArray<BattleTargetedAction*> targetedActions;
    Zizuz::PArray<BattleCollisionShape> collisionShapes;
    // Read from the owner entry (getOwnerEntry) whatever the proxy flag.
    Zizuz::PArray<BattleAttackKindRow> attackKindRows;
    Zizuz::PArray<BattleActionAlias> actionAliases;
    std::uint32_t attackKind = 0;
    // Equipment slots whose once-only effect is spent.
    Zizuz::PArray<std::int32_t> usedEquipSlots;
    float moveScale = 1.0f;
    std::uint64_t moveSpare[2] = {};
    // Task work.
    Zizuz::PArray<std::uint32_t> taskList;
    float workTime = -1.0f;
    using TaskRoutine = void (*)(BattleCharWork& fighter, float dt);
    TaskRoutine taskRoutine = nullptr;
    std::uint8_t stanceNextMark = 0;
    // The damage reactions the damage task has started.
    std::int32_t damageReactions = 0;
    // Effect handles the fighter keeps; freed at release.
    Zizuz::PArray<std::uint32_t> effectList;
    BattleHairReset* hairReset = nullptr;
    char formName[32] = {};
    // The saved animation states and the play time kept with the second.
    BattleAnimSnapshot savedAnim;
    BattleAnimSnapshot savedAnim2;
    float savedAnimTime = -1.0f;
    std::int32_t pendingClip = -1;
    // The list the scene scripts attach (owned), or null.
    BattleScriptList* scriptList = nullptr;
    // Added to the radius while the controller makes room for a fighter
    // being placed (makeRoomAround); 0 otherwise.
    float roomWidening = 0.0f;
    // A follow character's fighter, and the follow character this one owns.
    BattleCharWork* followOwner = nullptr;
    BattleCharWork* follower = nullptr;
    float followDistance = 0.0f;
    float followAngle = 0.0f;
    // The height of the model's reference node, measured for the clip.
    std::int32_t groundCacheClip = -1;
    float groundCacheOffset = 1.0f;
    BattleIconMarks iconMarks;
    // A giant-robot unit's link moves (alone, with two or more others) and rush move.
    std::uint16_t linkMoveId = 0;
    std::uint16_t linkMoveIdTrio = 0;
    std::uint16_t rushMoveId = 0;
    // The route the fighter walks over the battle grid, replaced whole.
    BattleRoute route;
    // What the scene scripts keep on the fighter.
    BattleScriptValues scriptValues;
    // False (the route left empty, one level-1 line) when the points do not fit.
    bool setRoute(const BattleRoutePoint* points, std::uint32_t count);
    // The alias character id when asked and set, else the field character's
    // identifier (0xFFFF without one).
    std::uint16_t charNumber(bool useAlias) const;

private:
    std::int32_t m_directionMode = 0;
    std::uint32_t m_statusRevision = 0;
    mutable std::uint8_t m_ownerLoopLogged = 0;
};

// The short image code of a fighter (kind letter and model digits), from
// the field character's model name when useModel is set, else from the
// costume, status or name row of the id: "C" for "C_CHR", "M" for "C_MON",
// "OE" for "O_E", "N" for "C_NPC", "R" for "C_ROB", then the digits (at most
// three unless full, cut at the last '_' unless full), the costume number
// with withCostume. At most 31 characters; nothing without a buffer.
void getCharImageCode(const BattleCharWork* battleChar, const CharWork* chara, std::int32_t id, char* out,
                      std::uint32_t size, bool full, bool withCostume, bool useModel);
// "I_BTLLF" + the full image code (the link face).
void getLinkFaceImageName(const BattleCharWork* battleChar, const CharWork* chara, char* out, std::uint32_t size);
// "I_BTLCH" + the fighter's full image code (its member picture and cut-in).
void makeBattlePictureName(const BattleCharWork* character, char* out, std::uint32_t size);
// "I_BTLF" + the image code (the AT bar face).
void makeBattleFaceName(const BattleCharWork* battleChar, const CharWork* chara, std::int32_t id, char* out,
                      std::uint32_t size, bool full);
