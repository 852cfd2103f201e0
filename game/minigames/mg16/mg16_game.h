// The stage shooter's state object: everything the game uses (its script
// and four threads, the table, the interface, the characters, the shot and
// damage-number pools, the course, the reticle, the checkpoint and the play
// record), its construction, set-up and release, the per-frame step in its
// fixed order, the state machine with the pause sub-states, and what the
// script commands do.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/camera_effects/camera_param.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_hit.h"
#include "game/minigames/mg16/mg16_hud.h"
#include "game/minigames/mg16/mg16_title.h"
#include "game/minigames/mg16/mg16_play_state.h"
#include "game/minigames/mg16/mg16_stage_parts.h"

class CharWork;
class KX3App;
namespace Zizuz::PRendering {
class PRenderer;
}
class KX3CameraMngr;
class MiniGame16;
class ScriptScn;
class ScriptScnThread;
struct TextureEntry;
struct ArrangeCell;
struct MG16Assist;
struct MG16Atari;
struct MG16Chara;
struct MG16Shot;

namespace Mg16 {
class Chr;
class DataTable;
struct Drop;
struct HitNode;
}  // namespace Mg16

// The camera the stage shooter drives: the field camera's set saved at the
// set-up and the set it writes.
struct StageCamera {
    KX3CameraMngr* camera = nullptr;
    CameraParam saved;
    CameraParam applied;
};

class MG16 {
public:
    // States; a phase of 1000 waits for the script.
    enum : std::int32_t {
        TITLE = 2, FIELD_EVENT = 3, PLAY_INIT = 4, PLAY = 5, RESTART = 6, EVENT = 8, EVENT_END = 9, RESULT = 10,
        MENU = 11, END = 12
    };
    static constexpr std::int32_t kPhaseWaits = 1000;
    static constexpr std::uint32_t kShotCount = 768;
    static constexpr std::uint32_t kPopupCount = 768;
    static constexpr const char* kScriptPath = "data/scripts/minigame/dat/mg16.dat";
    // The enemy types' first ids for the preload.
    static constexpr std::uint16_t kEnemyTypeIds[6] = {4400, 4430, 4460, 4490, 4520, 4540};

    explicit MG16(MiniGame16* owner);
    ~MG16();
    MG16(const MG16&) = delete;
    MG16& operator=(const MG16&) = delete;

    // ---- Life (mg16_game.cpp) ----
    // Mg16::init: the table and the script, the field's camera and
    // controlled character saved, the field's HUD hidden.
    void init(std::int32_t argument);
    std::int32_t step(float dt);
    // Each named part of the step calls the recorder when one is set, so
    // that the order of the step can be watched.
    using StepRecorder = void (*)(void* user, const char* step);
    void setStepRecorder(StepRecorder recorder, void* user) {
        stepRecorder = recorder;
        stepRecorderUser = user;
    }
    bool isActive() const;
    bool isBusy() const { return pauseOpen != 0 || frozen != 0; }
    std::uint16_t mapCharId(std::uint16_t id) const;
    // The manager's end: false in FIELD_EVENT while no field event runs.
    bool end();
    // Frees what the game owns, each part once; may run twice.
    bool release();
    void releaseChars(bool keepParty);
    void endShot(Mg16::Shot& shot, std::int32_t mode, bool member, bool withGroup);
    void resetCharge();
    void releaseEventObjects();
    void updateUi(float dt);

    // ---- State machine (mg16_flow.cpp) ----
    void setState(std::int32_t next, float fadeTime);
    void runState(float dt);
    void playInit();
    void handleEndCode(float dt, std::int32_t code);
    void stopPlay();
    void saveCheckpoint();
    void restoreCheckpoint();
    void updatePause(float dt);
    void releaseMarkers();
    void placeMarkers();
    void clearShots();
    void loadStageEffects();
    std::int32_t partyMaxHpSum() const;
    std::int32_t noDamageBonus() const;
    void applySavedCamera(const Mg16::Chr* chr);
    void resetParty(bool show);

    // ---- Characters (mg16_create_chr.cpp) ----
    Mg16::Chr* createChr(std::uint16_t id, const char* key);
    void buildHitSpheres(CharWork* c, Zizuz::PArray<const MG16Atari*>& hitRows,
                         Zizuz::PArray<Mg16::HitNode>& hitNodes) const;
    // The character that drives the field character of the id; null when none.
    Mg16::Chr* findChrByFieldId(std::uint16_t id) const;

    // ---- What the script commands do (mg16_script_ops.cpp) ----
    void bindPartySlot(std::uint16_t id, const char* clips);
    void startFormation(std::int32_t group);
    void preloadEnemies();
    bool requestState(std::int32_t kind, float seconds);
    std::int32_t changeHp(Mg16::Chr& chr, std::int32_t amount, bool asPercent, bool keep, bool updateBar);
    void setAlive(Mg16::Chr& chr, bool alive);
    void pushPlayerBack(float amount, bool chargeShot, float charge, float limit);
    void endShotsOf(CharWork* character, std::int32_t shot, std::int32_t mode);
    // The shot-th row a script command names: among a party character's
    // special rows, else among all its rows; null past them.
    const MG16Shot* shotRowOf(const Mg16::Chr& chr, std::int32_t index) const;
    void shotGroup(bool open);
    void giveShield(Mg16::Chr& chr, float size, float height, float depth);
    void showBossBar(Mg16::Chr& chr, bool instant);
    void hideBossBar(Mg16::Chr* chr, bool instant);
    std::int32_t armGate(std::int32_t compositionId, float seconds);
    bool gateWaits(std::uint16_t parameter) const;
    void showStage(bool show);
    std::int32_t stageRank() const;
    // The shooter's shot ends with a shot of the row, a group, an assist.
    void setComposition(std::int32_t id, float seconds);
    std::int32_t loadStage(std::int32_t stage);
    void setupAssists();
    void applyLighting();
    void setTimeOfDay(std::int32_t time);
    void blendComposition(float dt);
    void placeStageCamera();

    // ---- Shots (mg16_shots.cpp) ----
    // The first free record; null and a warning when all are taken.
    Mg16::Shot* findFreeShot();
    // The size factor of a shot of the row (effect scale, factor on the hit
    // radius); shot may be null.
    float shotSize(const Mg16::Shot* shot, const MG16Shot& row) const;
    static float shotSpeed(const MG16Shot& row, std::int32_t difficulty);
    // Fires the index-th (special) row of the character: offset override,
    // delay, the motion's three parameters and the aim's z adjustment.
    void fireShot(Mg16::Chr& chr, std::uint16_t index, const Zizuz::Math::Vector3& offset, float delay, float p1,
                  float p2, float p3, float zAdjust);
    // The controlled character's volley of its normal rows, or of its
    // charge rows when charged; charge (0 to 1) a partial charge's share.
    void firePlayerShots(bool charged, float charge);
    // The firing sound of the row, once a frame for all shots.
    void playFiringSound(const MG16Shot& row);
    void moveShots(float dt);
    // The nearest enemy a homing player's shot can turn to (under 1000).
    Mg16::Chr* nearestEnemy(const Zizuz::Math::Vector3& from) const;
    // An assist of the id runs; the HUD's row of the running slot.
    bool assistRunning(std::int32_t id) const;
    const MG16Assist* runningAssistRow() const;

    // ---- Combat (mg16_combat.cpp) ----
    static Zizuz::Math::Vector3 hitSpherePosition(const MG16Atari& row, const Mg16::HitNode& sphere,
                                                  const CharWork& body);
    // Damage of a whole amount on the character, the hit's result placing
    // what it shows.
    void applyDamage(std::int32_t amount, float dt, Mg16::Chr& target, const Mg16::HitResult& result);
    // Adds to both totals, the shown score stopping at 99,999,999.
    void addScore(std::uint32_t points);
    // Rotates the party forward, the fallen to the back; true when anyone moved.
    bool changeCharacter();
    // The bomb's thread reset and its user's shots ended in the mode.
    void endBomb(std::int32_t mode);

    // ---- The player's controls (mg16_player_control.cpp) ----
    // The controlled character's buttons (while the play is active) and its
    // steering.
    void updatePlayerControl(float dt);
    // The HUD's part of an assist start in ready slot 0 or 1.
    void startAssist(std::int32_t slot);

    // ---- Damage numbers and kill particles (mg16_popups.cpp) ----
    // The first free damage number; null when all 768 show.
    Mg16::Popup* firstFreePopup();
    void spawnPopup(Mg16::Popup& popup, std::int32_t amount, const Zizuz::Math::Vector3& at, float size,
                    std::int32_t kind, const Mg16::Chr* follow);
    void updatePopups(float dt);
    // A node set up and appended to the play record's list.
    Mg16::KillParticle* newKillParticle(std::int32_t kind, float angleDegrees, float speed,
                                        const Zizuz::Math::Vector3& at);
    void moveKillParticles(float dt);
    void freeKillParticles();
    // The twenty particles of a broken shield, kinds by burstCount.
    void burstKillParticles(const Zizuz::Math::Vector3& at);

    // ---- What the game draws itself (mg16_draw.cpp) ----
    // The style the reticle closes with (added), then the style it shows
    // (blended); a style of 4 or more draws nothing.
    void drawReticle(Zizuz::PRendering::PRenderer& renderer);
    // The shown damage numbers, oldest first.
    void drawPopups(Zizuz::PRendering::PRenderer& renderer);
    // The floor strips of the course, each with its row's blend kind.
    void drawFloors(Zizuz::PRendering::PRenderer& renderer);

    // ---- The lock-on reticle (mg16_lock_on.cpp) ----
    void updateLockOn(float dt);

    // ---- The course's set-up (mg16_course_setup.cpp) and run (mg16_course.cpp) ----
    void buildCourse(std::int32_t stage, const Zizuz::PArray<const MG16Arrange*>* groupA,
                     const Zizuz::PArray<const MG16Arrange*>* groupB, const MG16MapSet* set,
                     const MG16MapColor* colour, const Zizuz::PArray<const MG16MapPiece*>& rows);
    // The pieces, meshes, textures and effect ids of the stage let go.
    void releaseCourse();
    TextureEntry* courseTexture(const char* name, KX3App* app);
    // The course's objects, effects and floors placed along its path.
    void placeCoursePieces();
    void updateSway(float dt, bool countHold);
    void moveGate(Mg16::CoursePiece& gate, float next);
    void buildCoursePath();
    void fillFloor(Mg16::CoursePiece& piece, float* vertices);

    // ---- Enemy appearance (mg16_appearance.cpp) ----
    // The time-line advanced: the cells due this frame into dueCells, the
    // seconds to the next row into wait; false when no row is left.
    bool stepTimeline(float dt, float& wait);
    void updateAppearance(float dt);
    // The enemy kind of a character id (6: none).
    static std::int32_t enemyTypeOf(std::uint16_t id);

    // ---- What the step calls each frame (mg16_stage_step.cpp) ----
    void updateCourse(float dt, Mg16::PlayState& play, bool active);
    void readSpecialSticks();
    void clearSpecialSticks();
    // One stick's vector through the dead zone into its four values.
    void setSpecialStick(std::uint32_t stick, float x, float y);
    // 0, or what the slot's assist did: 2 it started, 6 it ended.
    std::int32_t updateAssistSlot(Mg16::UIMgr* hud, std::uint32_t slot, float dt, Mg16::PlayState& play);
    void updateCombat(float dt);
    void processDeaths();
    // Damage numbers by their sort key, ascending.
    // -1, 0 or 1 by sort key; a null entry is equal to every other.
    static std::int32_t comparePopups(const Mg16::Popup* a, const Mg16::Popup* b);
    void sortPopups();
    // The field's character light for the stage, and the application's
    // light direction from the main light.
    void setChrLightRotation();

    // ---- Parts, in the order they are owned ----
    MiniGame16* owner = nullptr;
    ScriptScn* script = nullptr;
    ScriptScnThread* subThreadA = nullptr;
    ScriptScnThread* stageThread = nullptr;
    ScriptScnThread* subThreadB = nullptr;
    ScriptScnThread* specialThread = nullptr;
    Mg16::DataTable* dataTable = nullptr;
    StageCamera* stageCamera = nullptr;
    Mg16::UIMgr* uiMgr = nullptr;
    Mg16::UIMgrFront* uiFront = nullptr;
    Mg16::Title* title = nullptr;
    Mg16::LockOn lockOn;
    Zizuz::PArray<Mg16::Chr*> chars;
    Zizuz::PArray<std::int32_t> effectIds;
    std::int32_t state = 0;
    std::int32_t phase = 0;
    std::int32_t pauseStep = 0;
    float inputDelay[3] = {};
    float stateTime = 0.0f;
    LerpedValue<float> stateFade;
    float stageTime = 0.0f;
    float pauseTimer = 0.0f;
    std::uint8_t playing = 0;
    std::uint8_t pauseOpen = 0;
    std::uint8_t frozen = 0;
    std::uint8_t initialised = 0;
    std::uint8_t resourcesLoaded = 0;
    std::uint8_t retryPending = 0;
    std::uint8_t shotSoundPlayed = 0;
    // Set by a saveCheckpoint: a retry before the first one starts afresh.
    std::uint8_t checkpointSaved = 0;
    std::uint32_t savedEventId = 0;
    std::int32_t partySlot[4];
    std::int32_t partyMaxHp[4] = {};
    std::int32_t assistIds[6];
    Zizuz::Math::Vector3 savedOffset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    std::int32_t savedComposition = 0;
    std::int32_t savedScore = 0;
    std::int32_t savedScoreTotal = 0;
    std::int32_t savedDamage = 0;
    float savedBomb = 0.0f;
    float savedAssistCharge[6] = {};
    std::int16_t savedPlayerId = -1;
    CameraParam savedCamera;
    Mg16::Course course;
    EffectPlayWork* dashMarker = nullptr;
    EffectHandle specialEffect;
    EffectHandle assistEffect;
    EffectPlayWork* moveMarker = nullptr;
    EffectHandle chargeEffect;
    EffectHandle chargeFullEffect;
    float chargeTime = 0.0f;
    std::uint8_t chargeFull = 0;
    float savedLightA = 1.5f;
    float savedLightB = 1.0f;
    // Set while a stage's colour row holds the application's depth of field.
    std::uint8_t dofOverridden = 0;
    Mg16::Shot* shots = nullptr;
    std::uint32_t burstCount = 0;
    Zizuz::PArray<Mg16::Shot*> shotGroups;
    Mg16::Popup* popups = nullptr;
    // The two rows of digit quads every damage number draws with.
    Mg16::Sprite3D digitQuads[Mg16::Popup::kRows];
    // The damage numbers in drawing order, sorted once a frame.
    Mg16::Popup* popupOrder[kPopupCount] = {};
    // The special sequence's sticks 0 and 1: x, y past the dead zone, the
    // direction angle and the magnitude.
    float specialSticks[2][4] = {};
    TextureEntry* textures[4] = {};
    Mg16::PlayState play;
    // The enemy type rows of the stage's formations.
    struct EnemyType {
        const MG16Chara* row = nullptr;
        std::int32_t index = 0;
    };
    EnemyType enemyTypes[6];
    // The pause menu's cursor and scroll kept across its confirmation.
    std::int32_t savedCursor = 0;
    std::int32_t savedScroll = 0;
    // What the result showed: the stored best and the entry index (-1 when
    // the stage or difficulty has no entry).
    std::int32_t resultBest = 0;
    std::int32_t resultEntry = -1;
    // The character whose bomb runs.
    Mg16::Chr* bombUser = nullptr;
    // Scratch of the hit pass, cleared per shot and kept.
    std::vector<Mg16::Chr*> hitList;
    std::vector<Mg16::HitResult> hitResults;
    std::vector<Mg16::Shot*> cancelList;
    // The enemies homing shots may turn to this frame, with their aim points.
    struct EnemyAim {
        Mg16::Chr* enemy;
        Zizuz::Math::Vector3 aim;
    };
    std::vector<EnemyAim> enemyAims;
    Zizuz::PArray<Mg16::Drop> drops;
    std::vector<ArrangeCell> dueCells;
    StepRecorder stepRecorder = nullptr;
    void* stepRecorderUser = nullptr;

private:
    void placeHitSpheres();
    void layOutReticle(float closed, float size, float dt);
    void cancelShots(Mg16::Shot& shot, const Zizuz::Math::Vector3& p, const Zizuz::Math::Vector3& m, float r);
    bool canBeHit(const Mg16::Chr& c, const MG16Shot& row) const;
    void keepHit(Mg16::Chr* c, const Mg16::HitResult& result);
    void collectHits(Mg16::Shot& shot, const Zizuz::Math::Vector3& p, const Zizuz::Math::Vector3& m, float r,
                     float dt);
    void reactToHits(Mg16::Shot& shot, float dt);
    float damageOf(const Mg16::Shot& shot, const Mg16::Chr& c) const;
    void endShotGroupMembers(Mg16::Shot& shot, std::int32_t mode);
    void dropParticlesOf(Mg16::Chr& c);
    void startShotEffects(Mg16::Shot& shot, float size, const Zizuz::Math::Vector3& angles);
    float shotBrightness(const Mg16::Shot& shot) const;
    void steerShot(Mg16::Shot& shot, const Zizuz::Math::Vector3& p, float dt);
    Zizuz::Math::Vector3 followPath(Mg16::Shot& shot, const Zizuz::Math::Vector3& q, float dt);
    void noteStep(const char* name) const {
        if (stepRecorder != nullptr) {
            stepRecorder(stepRecorderUser, name);
        }
    }
    // False when the user's bomb effect is not loaded (nothing started).
    bool startBomb(Mg16::ChrPlayer& p, float dt);
    void startAssistOfSlot(std::int32_t slot);
    void runTitle();
    void runPlay(float dt);
    void runEvent(float dt);
    void runEventEnd();
    void runResult();
    void playInitSettle();
    void closeFrontMenu();
    void stepThreads(float dt);
};

namespace Mg16 {
// A floor vertex: position, three zeros, u, v, colour and the row mark.
constexpr std::uint32_t kFloorFloats = 12;
constexpr std::uint32_t kFloorFormat = 0x1007;
// The largest of the shared scratch buffers.
constexpr std::uint32_t kLargestScratchBytes = 2097664;
// The floor vertices of a course: 12 for each pair of rows.
std::uint32_t floorVertexCount(const MG16MapSet& set);
// Ordered depths, at least two rows that fit a scratch buffer, finite values.
bool courseIsSound(const MG16MapSet& set);
// What the reticle sprites are built from (texture rectangle, quad corners)
// for set s: the table's rows with X = 288 s.
void reticleRect(std::uint32_t set, std::uint32_t sprite, float rect[4], float corners[4]);
}  // namespace Mg16
