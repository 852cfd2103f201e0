// The boat course's game object: the course's objects, the two riders, the
// effect files and the script, the HUD with the title and pause menus,
// the flags of the run with their counts, and the runner of the game's
// nineteen states (mg12_game_states.cpp). The set-up, the end and the
// field restore are in mg12_game_setup.cpp.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/camera_effects/camera_param.h"
#include "game/minigames/boat/mg12_banana.h"
#include "game/minigames/boat/mg12_boat.h"
#include "game/minigames/boat/mg12_camera.h"
#include "game/minigames/boat/mg12_course_host.h"
#include "game/minigames/boat/mg12_data_table.h"
#include "game/minigames/boat/mg12_flag.h"
#include "game/minigames/boat/mg12_game_rules.h"
#include "game/minigames/boat/mg12_hud.h"
#include "game/minigames/common/script_pair.h"

class BtlWinLink;
class CharWork;
class FieldMap;
class KX3EffectData;
class MiniGame12;

namespace Mg12 {

class PauseMenu;

class Game : public Zizuz::PMemoryBase {
public:
    enum State : std::int32_t {
        kFadeIn,
        kFadeOut,
        kStartCrossFade,
        kSetup,
        kTitleMenu,
        kPartnerSelect,
        kPartnerChange,
        kHelp,
        kReady,
        kCountDown,
        kGame,
        kCapsizing,
        kRestore,
        kGoal,
        kResultReaction,
        kResult,
        kResultReward,
        kPause,
        kEnd,
        kStateCount
    };
    static constexpr std::int32_t kGameId = 112;
    static constexpr std::int32_t kPickUpSe = 5131;
    static constexpr std::int32_t kMissSe = 5132;
    static constexpr std::uint32_t kAnswerWork = 246;
    static constexpr std::int32_t kMaxMisses = 99;
    // The field-state bits the game sets.
    static constexpr std::uint32_t kStateRunning = 0x2;
    static constexpr std::uint32_t kStateScript = 0x4;
    static constexpr std::uint32_t kStateCourse = 0x80;
    // The camera manager's second word while the game drives the camera.
    static constexpr std::uint32_t kCameraDriven = 0x20;
    // The effect files' screen effects.
    static constexpr std::int32_t kEffectCountdown = 0;
    static constexpr std::int32_t kEffectStart = 1;
    static constexpr std::int32_t kEffectGoal = 2;

    Game();
    virtual ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The set-up with the partner's character id; the runner asks for the
    // setup state.
    void setUp(MiniGame12* game, std::int32_t partner);
    // One frame; 0 once the end state is current.
    std::int32_t step(float dt);
    // Everything the set-up made let go (riders given back).
    void end();
    void restoreField();
    bool isPaused() const { return states.current() == kPause; }
    // The score of the run so far.
    std::int32_t score() const { return runScore(normalFlags, specialFlags, misses); }

    // The flags of a course and difficulty along the boat's current route.
    void createFlags(std::int32_t course, std::int32_t difficulty);
    void releaseFlags();
    void updateFlags(float dt);
    // The float against every standing flag; several may be collected at once.
    void checkFlagHits();

    // Binds a function of the game's script to its thread; it runs from the
    // thread's next update, later in the same frame.
    void callScript(const char* function);
    bool scriptIdle() const { return !script.isRunning(); }
    // Plays one of the effect files on the 2D screen at its centre (null
    // when the file is missing).
    EffectPlayWork* playScreenEffect(std::int32_t file);
    // Whether the screen effect has ended, or never started.
    bool screenEffectDone() const;

    StateStack<Game, kStateCount> states;
    MiniGame12* owner = nullptr;
    CameraParam savedCamera;
    Camera camera;
    FieldCourseHost fieldHost;
    CourseHost* host = nullptr;
    FieldMap* field = nullptr;
    Boat* boat = nullptr;
    Banana* banana = nullptr;
    CharWork* rider1 = nullptr;
    CharWork* rider2 = nullptr;
    CharWork* savedPlayer = nullptr;
    std::uint32_t savedFlags1 = 0;
    std::uint32_t savedFlags2 = 0;
    KX3EffectData* effects[kEffectFileCount] = {};
    EffectPlayWork* screenEffect = nullptr;
    // A screen effect was asked for and its file let nothing start.
    bool screenEffectFailed = false;
    ScriptPair script;
    DataTable* table = nullptr;
    Zizuz::PArray<Flag*> flags;
    Hud hud;
    std::int32_t normalFlags = 0;
    std::int32_t specialFlags = 0;
    std::int32_t misses = 0;
    std::int32_t target = 0;
    // The sum of the flags' points the score board shows.
    std::int32_t hudScore = 0;
    PauseMenu* pauseMenu = nullptr;
    BtlWinLink* pair = nullptr;
    std::int32_t course = 0;
    std::int32_t difficulty = 0;
    bool partnerCreated = false;
    CourseVoices voices;
    // The capture of the start cross-fade has been waited for this long.
    float crossFadeWait = 0.0f;
    bool loaded = false;

    // Option 1 of the float, the rope, the boat, the driver and the wake.
    void setCourseOptions(std::uint8_t value);

private:
    void prepareRider(CharWork& rider, std::uint32_t& savedFlags);
    void giveBackRider(CharWork*& rider, std::uint32_t savedFlags, bool release);
};

// The application's field map, when one runs.
FieldMap* currentField();

}  // namespace Mg12
