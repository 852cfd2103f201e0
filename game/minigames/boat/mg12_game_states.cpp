// The boat course's nineteen states: the fades, the setup and the title,
// the partner choice and the help, the ready and the countdown, the run
// with its capsizes, restores and goal, the result scenes and the pause.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/win_link/btl_win_link.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/boat/mg12_game.h"
#include "game/minigames/boat/mg12_pause_menu.h"
#include "game/minigames/boat/minigame12.h"
#include "game/minigames/common/minigame_characters.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/common/minigame_result_lines.h"
#include "game/minigames/common/mg_result_reward_data_table.h"
#include "game/objects/object_work.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/tables/text_tables.h"

namespace Mg12 {
namespace {

using Zizuz::Math::Vector3;
using Stack = StateStack<Game, Game::kStateCount>;

constexpr std::uint32_t kPauseAction = 9;
constexpr std::uint32_t kPadPressed = 1;
constexpr std::int32_t kRushSe = 35916;
constexpr std::int32_t kEngineSe = 30468;
constexpr float kFadeTime = 0.5f;
// A field that draws nothing never serves the cross-fade's capture: the
// start goes on after this long.
constexpr float kCaptureWait = 1.0f;
// The title's camera over the lake, and where the pair stands for the result.
constexpr float kTitleTarget[3] = {17.52f, -1.48f, 47.62f};
constexpr float kTitlePitch = 0.05235988f;
constexpr float kTitleYaw = 3.8920841f;
constexpr float kTitleDistance = 13.83f;
const Vector3 kPairAt(18.98f, -2.385f, 34.345f);
constexpr float kPi = 3.14159265f;

void logState(std::uint32_t level, const char* line) { frameworkLog(level, "%s", line); }

// The answer the scripts leave in work value 246, or -1 without an application, which the partner
// choice takes as no choice and the reward scene as still waiting.
std::int32_t work246() {
    KX3App* a = getApp();
    return a != nullptr ? a->getWork(Game::kAnswerWork) : -1;
}

void setStateBits(std::uint32_t set, std::uint32_t clear) {
    if (KX3App* a = getApp(); a != nullptr) {
        // Clearing comes last, so a bit named in both arguments ends up clear.
        a->setStateFlags((a->getStateFlags() | set) & ~clear);
    }
}

void setSeVolume(float volume) {
    if (KX3App* a = getApp(); a != nullptr) {
        (void)a->setSeVolume(kEngineSe, volume, 0.0f);
        (void)a->setSeVolume(kRushSe, volume, 0.0f);
    }
}

void stopSe(std::int32_t id) {
    if (KX3App* a = getApp(); a != nullptr) {
        (void)a->stopSe(id, 0.0f, 0);
    }
}

void setPlayer(Game& g, CharWork* character) {
    if (g.field != nullptr && character != nullptr) {
        g.field->setPlayerChr(character->getId());
    }
}

// The course's objects for one frame: the boat and the float always, the
// flags and the camera when asked.
void courseWork(Game& g, float dt, bool flags, bool camera) {
    // The camera holds pointers to the boat and the float, and is updated once both have moved.
    if (g.boat != nullptr) {
        g.boat->update(dt);
    }
    if (g.banana != nullptr) {
        g.banana->update(dt);
    }
    if (flags) {
        g.updateFlags(dt);
    }
    if (camera) {
        g.camera.update(dt);
    }
}

KX3CameraMngr* cameraOf(Game& g) { return g.field != nullptr ? &g.field->getCameraMngr() : nullptr; }

// Starts the fade on its first frame and pops itself once the application no longer reports it,
// uncovering the state below. Callers therefore request the next state first and push the fade on
// top.
void stateFade(Game& g, float dt, bool in) {
    KX3App* a = getApp();
    if (g.states.frames() == 0) {
        logState(2, in ? "MG12: stateFadeIn\n" : "MG12: stateFadeOut\n");
        if (a != nullptr) {
            if (in) {
                a->fadeIn(0, 0, kFadeTime, 1.0f);
            } else {
                a->fadeOut(0, 0, kFadeTime, 1.0f);
            }
        }
    }
    // The boat, the float and the camera keep running under the fade; the flags do not.
    courseWork(g, dt, false, true);
    if (g.states.frames() == 0) {
        return;
    }
    if (a != nullptr && a->isFadeState(0, in ? 2 : 1)) {
        return;
    }
    g.states.pop();
}

void stateFadeIn(Game& g, float dt) { stateFade(g, dt, true); }
void stateFadeOut(Game& g, float dt) { stateFade(g, dt, false); }

// Covers the change from the goal to the result scene: asks for the fade, then holds until the
// capture request bits are clear or the wait runs out, about 60 frames at 60 a second.
void stateStartCrossFade(Game& g, float dt) {
    KX3App* a = getApp();
    if (g.states.frames() == 0) {
        logState(0, "MG12: stateStartCrossFade\n");
        g.crossFadeWait = 0.0f;
        if (a != nullptr) {
            a->fadeIn(0, 1, 0.3f, 1.0f);
        }
    }
    g.crossFadeWait += dt;
    const bool captured = a == nullptr || (a->getSceneCaptureRequest() & 0x3) == 0;
    if (captured || g.crossFadeWait >= kCaptureWait) {
        g.states.pop();
    }
}

// Returns the course to its starting condition with the camera on the fixed title view. The work
// happens on frame 0; the frames up to 21 only pass, then the title opens under a fade-in.
void stateSetup(Game& g, float) {
    if (g.states.frames() == 0) {
        logState(2, "MG12: stateSetup\n");
        g.releaseFlags();
        g.hud.reset();
        if (g.boat != nullptr) {
            g.boat->placeAtStart();
        }
        if (g.banana != nullptr) {
            g.banana->resetBehindBoat();
        }
        g.setCourseOptions(0);
        setStateBits(Game::kStateCourse, Game::kStateScript);
        g.camera.enabled = false;
        if (KX3CameraMngr* mngr = cameraOf(g); mngr != nullptr) {
            mngr->clearSecondFlags(Game::kCameraDriven);
            mngr->requestSnap();
            mngr->reset();
            mngr->setFlags(0x54);
            mngr->setTargetPosition(kTitleTarget);
            mngr->setAnglesDirect(kTitlePitch, kTitleYaw, 0.0f);
            mngr->setDistanceDirect(kTitleDistance);
        }
        if (KX3App* a = getApp(); a != nullptr) {
            a->viewerFlag = 0;
        }
    }
    if (g.states.frames() >= 21) {
        g.states.reset(Game::kTitleMenu, Game::kFadeIn);
    }
}

// Opens the menu, keeps the boat and the float updated behind it, and acts on the result only once
// the menu has closed. Help and the partner choice come back here.
void stateTitleMenu(Game& g, float dt) {
    TitleMenu& menu = g.hud.titleMenu;
    if (g.states.frames() == 0) {
        logState(2, "MG12: stateTitleMenu\n");
        g.hud.menuActive = false;
        menu.open();
    }
    courseWork(g, dt, false, false);
    if (!menu.isClosed()) {
        return;
    }
    switch (menu.result) {
        case TitleMenu::kPlay:
            g.course = menu.course;
            g.difficulty = menu.difficulty;
            // The fade pushed last runs first, so stateReady rebuilds the course only when the
            // fade-out is over.
            g.states.request(Game::kReady);
            g.states.push(Game::kFadeOut);
            break;
        case TitleMenu::kPartner: g.states.request(Game::kPartnerSelect); break;
        case TitleMenu::kHelp: g.states.request(Game::kHelp); break;
        case TitleMenu::kQuit:
            g.states.request(Game::kEnd);
            g.states.push(Game::kFadeOut);
            break;
        default: break;
    }
}

void statePartnerSelect(Game& g, float dt) {
    if (g.states.frames() == 0) {
        logState(2, "MG12: statePartnerSelect\n");
        g.callScript("Mg12_PartnerSelect");
    }
    // Set again on each frame while the scene runs, and cleared only when its script is idle.
    setStateBits(Game::kStateScript, 0);
    courseWork(g, dt, false, false);
    if (!g.scriptIdle()) {
        return;
    }
    setStateBits(0, Game::kStateScript);
    const std::int32_t w = work246();
    // No answer, or the partner already riding, returns to the title with no fade and no reload:
    // with character 5 aboard, answer 5 changes nothing.
    if (w < 0 || (g.rider2 != nullptr && w == g.rider2->getId())) {
        g.states.request(Game::kTitleMenu);
    } else {
        g.states.request(Game::kPartnerChange);
        g.states.push(Game::kFadeOut);
    }
}

// Does all its work in one pass, after the fade-out, and leaves for the title under a fade-in. The
// answer read here is the one statePartnerSelect checked.
void statePartnerChange(Game& g, float) {
    logState(2, "MG12: statePartnerChange\n");
    if (g.rider2 != nullptr) {
        g.rider2->clearFlags(~g.savedFlags2, true);
        g.rider2->setFlags(g.savedFlags2, true);
        g.rider2->deactivate(false);
        // partnerCreated still describes the old partner here; borrowCharacter overwrites it
        // below, so this test must come first.
        if (g.partnerCreated && g.field != nullptr) {
            g.field->releaseCharacter(g.rider2);
        }
        g.rider2 = nullptr;
    }
    const std::int32_t w = work246();
    if (g.field != nullptr && w >= 0) {
        g.rider2 = MinigameField::borrowCharacter(*g.field, static_cast<std::uint16_t>(w), g.partnerCreated, "MG12");
    }
    if (g.rider2 != nullptr) {
        const std::uint32_t saved = g.rider2->getCharFlags();
        // Lets giveBackRider return the new partner's own flags rather than those of the old one.
        g.savedFlags2 = saved;
        KX3App* a = getApp();
        const NameTable* names = a != nullptr ? a->getNameTable() : nullptr;
        const NameTableData* row = names != nullptr ? names->find(g.rider2->getId()) : nullptr;
        if (row != nullptr) {
            (void)g.rider2->loadAniScript(row->m_animationScript.text(), false, false);
        }
        (void)g.rider2->callAniFunction("Ani_MG12_Load", 1);
        g.rider2->updateGravity(0.0f, false);
        g.rider2->setFlags(0x20000 | 0x80, true);
        g.rider2->activate(true);
    }
    if (g.banana != nullptr) {
        // The float has its own pointer to the partner, which would otherwise still name the one
        // given back.
        g.banana->rider2 = g.rider2;
        g.banana->seatRiders();
    }
    g.states.request(Game::kTitleMenu);
    g.states.push(Game::kFadeIn);
}

void stateHelp(Game& g, float dt) {
    if (g.states.frames() == 0) {
        logState(2, "MG12: stateHelp\n");
        g.callScript("Mg12_Help");
    }
    setStateBits(Game::kStateScript, 0);
    courseWork(g, dt, false, false);
    if (g.scriptIdle()) {
        setStateBits(0, Game::kStateScript);
        g.states.request(Game::kTitleMenu);
    }
}

// Prepares a run in a single pass and moves on at once. A start from the title, a retry from the
// pause menu and one from the reward scene all come through here, so whatever belongs to one run
// has to be reset here.
void stateReady(Game& g, float dt) {
    logState(2, "MG12: stateReady\n");
    g.hud.reset();
    g.normalFlags = 0;
    g.specialFlags = 0;
    g.misses = 0;
    g.hudScore = 0;
    const DifficultyParam* row = g.table != nullptr ? g.table->difficultyParam(g.difficulty) : nullptr;
    // Only courses 0 to 2 have a threshold; course 3 gets 0, which runVerdict does not look at.
    g.target = row != nullptr && g.course >= 0 && g.course < 3 ? row->clearThreshold[g.course] : 0;
    // The boat's route has to be in place before the float is put behind it and before createFlags
    // lays the flags along it. A row also proves that the table exists.
    if (g.boat != nullptr && row != nullptr) {
        (void)g.boat->setupCourse(g.table->courseRecord(g.course, g.difficulty), *row, g.course);
    }
    if (g.banana != nullptr) {
        if (row != nullptr) {
            g.banana->useDifficulty(*row);
        }
        g.banana->resetBehindBoat();
    }
    g.setCourseOptions(0);
    g.createFlags(g.course, g.difficulty);
    // Forgetting the played voices lets them sound again on a retry; a capsize does not pass here,
    // so it repeats none.
    g.voices = CourseVoices{};
    if (KX3CameraMngr* mngr = cameraOf(g); mngr != nullptr) {
        mngr->setSecondFlags(Game::kCameraDriven);
    }
    g.camera.enabled = true;
    // Resetting and updating once places the camera before the fade-in begins.
    g.camera.reset();
    g.camera.update(dt);
    if (KX3App* a = getApp(); a != nullptr) {
        a->viewerFlag = 0;
    }
    g.states.reset(Game::kCountDown, Game::kFadeIn);
}

// Waits for the countdown effect, then starts the run; the start effect is only set going and
// nothing waits for it. If the countdown effect cannot start, the run begins on the first frame.
void stateCountDown(Game& g, float dt) {
    if (g.states.frames() == 0) {
        logState(2, "MG12: stateCountDown\n");
        g.screenEffect = g.playScreenEffect(Game::kEffectCountdown);
    }
    courseWork(g, dt, false, true);
    if (!g.screenEffectDone()) {
        return;
    }
    g.screenEffect = g.playScreenEffect(Game::kEffectStart);
    g.hud.showScoreBoard(true);
    g.hud.showProgress(true);
    g.states.request(Game::kGame);
    setPlayer(g, g.rider2);
    g.callScript("Mg12_Start");
}

// One frame of the run: the pause first, then movement, hits, camera and voices, and last the two
// ways out, a capsize and the goal.
void stateGame(Game& g, float dt) {
    if (g.states.frames() == 0) {
        logState(2, "MG12: stateGame\n");
        if (g.boat != nullptr) {
            // Entry happens after the countdown and after each restore, so this also sets a
            // stopped boat going again and puts the float back on tow.
            g.boat->states.restart(Boat::kRun);
        }
        if (g.banana != nullptr) {
            g.banana->steeringOn = true;
            g.banana->states.restart(Banana::kTow);
        }
    }
    KX3App* a = getApp();
    if (a != nullptr && a->isPadAction(kPauseAction, kPadPressed, false) && g.pauseMenu != nullptr &&
        g.field != nullptr) {
        g.pauseMenu->openOver(*g.field);
        setSeVolume(0.0f);
        g.states.push(Game::kPause);
        // Leaving before any update freezes the course on this frame, since statePause does not
        // step it either.
        return;
    }
    if (g.boat != nullptr) {
        g.boat->update(dt);
        g.hud.progress = std::clamp(g.boat->progress(), 0.0f, 1.0f);
    }
    if (g.banana != nullptr) {
        g.banana->update(dt);
    }
    g.updateFlags(dt);
    g.checkFlagHits();
    g.camera.update(dt);
    if (const char* voice = g.voices.next(g.hud.progress); voice != nullptr) {
        g.callScript(voice);
    }
    Banana* b = g.banana;
    // Checked ahead of the goal, so a capsize on the frame the boat stops still counts as one.
    if (b != nullptr && b->overLimitTime > b->difficulty.capsizeTime) {
        g.states.request(Game::kCapsizing);
        return;
    }
    // A boat that no longer moves is taken as the goal. The rush sound, the warning and the spray
    // are ended here, and steering goes off so that the float drifts until stateGoal finds it
    // still.
    if (g.boat != nullptr && !g.boat->isMoving()) {
        for (CharWork* rider : {g.rider1, g.rider2}) {
            if (rider != nullptr) {
                rider->closePopup(Banana::kWarningPopup, true);
                (void)rider->play_ani(0, "AniMG12Wait", false, false, true, 0.2f, 1.0f, 0.0f, 0);
            }
        }
        stopSe(kRushSe);
        g.hud.warning.side = 0;
        if (b != nullptr) {
            g.host->stopEffect(b->spray);
            b->spray = nullptr;
            b->steeringOn = false;
            b->states.restart(Banana::kDrift);
        }
        g.states.request(Game::kGoal);
    }
}

void stateCapsizing(Game& g, float dt) {
    if (g.states.frames() == 0) {
        logState(2, "MG12: stateCapsizing\n");
        g.callScript("Mg12_MissVoice");
        if (g.boat != nullptr) {
            g.boat->states.restart(Boat::kStop);
        }
    }
    courseWork(g, dt, true, true);
    // Both are needed: the float must be under and the miss voice over before the fade-out starts.
    if (g.banana != nullptr && g.banana->states.current() == Banana::kSubmerged && g.scriptIdle()) {
        g.states.request(Game::kRestore);
        g.states.push(Game::kFadeOut);
    }
}

// Puts the float back behind the boat, lets the course run for 21 frames after the fade-out and
// then books the miss. The flags and their counts stay, so the run goes on instead of starting
// over.
void stateRestore(Game& g, float dt) {
    KX3App* a = getApp();
    if (g.states.frames() == 0) {
        logState(2, "MG12: stateRestore\n");
        if (a != nullptr && g.effects[kEffectBubbles] != nullptr) {
            a->getEffectMgr().stopEffectsOf(g.effects[kEffectBubbles]);
        }
        if (g.banana != nullptr) {
            g.banana->bubbles = nullptr;
            g.banana->resetBehindBoat();
        }
        g.camera.reset();
    }
    courseWork(g, dt, true, true);
    // An exact match, so the miss is counted once per restore.
    if (g.states.frames() != 21) {
        return;
    }
    if (a != nullptr) {
        (void)a->playSe(static_cast<std::uint16_t>(Game::kMissSe), 1.0f);
    }
    g.misses = g.misses < Game::kMaxMisses ? g.misses + 1 : Game::kMaxMisses;
    g.hud.popMinus();
    g.hud.addMiss();
    // On course 3 one miss ends the run. No fade-in is pushed, as stateResultReaction starts its
    // own for this case.
    if (g.course == 3) {
        g.states.request(Game::kResultReaction);
        return;
    }
    if (a != nullptr) {
        (void)a->playVoice(0, -1, 1.0f);
    }
    g.states.request(Game::kGame);
    g.states.push(Game::kFadeIn);
}

void stateGoal(Game& g, float dt) {
    if (g.states.frames() == 0) {
        logState(2, "MG12: stateGoal\n");
        g.screenEffect = g.playScreenEffect(Game::kEffectGoal);
    }
    courseWork(g, dt, true, true);
    // The length is squared, so the limit of 0.01 below means a momentum of 0.1. A missing float
    // counts as still.
    const float still = g.banana != nullptr ? Zizuz::Math::lengthSqr(g.banana->momentum) : 0.0f;
    if (g.screenEffectDone() && still <= 0.01f) {
        g.states.request(Game::kResultReaction);
        g.states.push(Game::kStartCrossFade);
    }
}

// The reward rank of the run's score: the first row of the game and mode
// whose threshold the score reaches (0 without one).
std::int32_t runRank(const Game& g) {
    const MinigameResult* screen = g.owner != nullptr ? g.owner->resultScreen : nullptr;
    return screen != nullptr && screen->table != nullptr
               ? screen->table->rankForScore(Game::kGameId, runMode(g.course, g.difficulty), g.score())
               : 0;
}

// Prepares the result scene on frame 0, starts its script and then waits for it. The riders leave
// the float before the pair is placed, and the script's variables are filled before it starts.
void stateResultReaction(Game& g, float) {
    if (g.states.frames() == 0) {
        logState(2, "MG12: stateResultReaction\n");
        KX3App* a = getApp();
        // Only a missed course 3 arrives here straight after a fade-out, from stateRestore; a run
        // that reached the goal comes through the cross-fade.
        if (g.course == 3 && g.misses >= 1 && a != nullptr) {
            a->fadeIn(0, 0, kFadeTime, 1.0f);
        }
        stopSe(kRushSe);
        g.hud.showScoreBoard(false);
        g.hud.showProgress(false);
        if (g.banana != nullptr) {
            g.banana->unseatRiders();
        }
        g.setCourseOptions(1);
        if (g.pair != nullptr && g.rider1 != nullptr && g.rider2 != nullptr) {
            g.pair->selectPair(g.rider1, g.rider2);
            g.pair->placeCharacters(BtlWinLink::kExplicitLayout, kPairAt, kPi);
        }
        setPlayer(g, g.rider2);
        g.camera.enabled = false;
        if (KX3CameraMngr* mngr = cameraOf(g); mngr != nullptr) {
            mngr->clearSecondFlags(Game::kCameraDriven);
            mngr->setAuxValue(0.0f);
            mngr->setFlags(0x44);
        }
        setStateBits(0x84, 0);
        // Variables 0 to 4 hold course, difficulty, score, verdict and rank, in that order.
        if (KX3Script* s = g.script.script; s != nullptr) {
            const std::int32_t score = g.score();
            s->setVar(0, g.course);
            s->setVar(1, g.difficulty);
            s->setVar(2, score);
            s->setVar(4, runRank(g));
            s->setVar(3, runVerdict(g.course, score, g.target, g.misses));
        }
        g.callScript("Mg12_Result");
        return;
    }
    if (g.scriptIdle()) {
        // Course 3 skips the result screen, and with it the storing of a best score and the rank
        // flag.
        g.states.request(g.course == 3 ? Game::kResultReward : Game::kResult);
    }
}

// Never returns null, so the text can go straight to snprintf as a format; a missing text gives an
// empty line.
const char* tableText(std::int32_t id) {
    KX3App* a = getApp();
    const TextTable* texts = a != nullptr ? a->getTables().text : nullptr;
    const char* found = texts != nullptr ? texts->find(id) : nullptr;
    return found != nullptr ? found : "";
}

void stateResult(Game& g, float) {
    MinigameResult* screen = g.owner != nullptr ? g.owner->resultScreen : nullptr;
    if (g.states.frames() == 0) {
        logState(2, "MG12: stateResult\n");
        if (screen == nullptr) {
            return;
        }
        screen->clearLines();
        screen->resetValueColumns();
        screen->stage = runMode(g.course, g.difficulty);
        // Text 646 serves as the format and has to take three integers: the worth of a flag, the
        // count and their product. Three special flags pass 2, 3 and 6.
        char line[256];
        const MinigameResultIcon flagIcon{g.hud.texture, 893.0f, 128.0f, 941.0f, 176.0f};
        (void)std::snprintf(line, sizeof line, tableText(646), 1, static_cast<int>(g.normalFlags),
                            static_cast<int>(g.normalFlags));
        (void)screen->addIconLine(0, flagIcon, line);
        (void)std::snprintf(line, sizeof line, tableText(646), 2, static_cast<int>(g.specialFlags),
                            static_cast<int>(2 * g.specialFlags));
        (void)screen->addLabelTextLine(1, "", line);
        (void)screen->addSeparator(99);
        // Misses show as a negative number, with a prefix only when there are some: two give
        // #922c-2.
        const MinigameResultIcon missIcon{g.hud.texture, 845.0f, 128.0f, 893.0f, 176.0f};
        (void)std::snprintf(line, sizeof line, g.misses == 0 ? "%d" : "#922c%d", static_cast<int>(-g.misses));
        (void)screen->addIconLine(2, missIcon, line);
        (void)screen->addSeparator(99);
        // The total stops at 0, so it can differ from the sum of the lines above: 1 normal flag
        // and 3 misses show 0.
        const std::int32_t score = g.score();
        (void)screen->addScoreLine(MinigameResult::kTotalLine, 10, score);
        if (screen->getLineCount() > 0) {
            screen->getLine(0)->moveTo(150.0f, -540.0f, 0.0f, 0);
        }
        // Stores a better score but hands back the earlier best, so the screen gets the mark this
        // run was up against.
        screen->bestScore = static_cast<std::int32_t>(keepStoredBest(g.course, g.difficulty, score));
        if (runRank(g) >= 7) {
            if (KX3App* a = getApp(); a != nullptr) {
                a->setFlag(static_cast<std::uint16_t>(rankFlag(g.course)));
            }
        }
        screen->open();
        return;
    }
    if (screen == nullptr || screen->state == MinigameResult::kIdle || screen->state == MinigameResult::kFinished) {
        g.states.request(Game::kResultReward);
    }
}

// Waits for the script to finish and then for an answer afterReward knows; until then the result
// stays open.
void stateResultReward(Game& g, float) {
    if (g.states.frames() == 0) {
        logState(2, "MG12: stateResultReward\n");
        g.callScript("MG12_ResultReward");
        return;
    }
    if (!g.scriptIdle()) {
        return;
    }
    const AfterReward next = afterReward(work246());
    if (next == AfterReward::Wait) {
        return;
    }
    if (g.owner != nullptr) {
        g.owner->closeResult();
    }
    setPlayer(g, g.savedPlayer);
    switch (next) {
        case AfterReward::Setup: g.states.request(Game::kSetup); break;
        case AfterReward::End: g.states.request(Game::kEnd); break;
        default: g.states.restart(Game::kReady); break;
    }
    g.states.push(Game::kFadeOut);
}

// Steps only the menu, so the boat, the float and the flags stand still. Going back pops to the
// paused run; retry, title and quit restart the stack in another state instead. A missing menu
// counts as going back.
void statePause(Game& g, float dt) {
    if (g.states.frames() == 0) {
        logState(2, "MG12: statePause\n");
    }
    PauseMenu* menu = g.pauseMenu;
    if (menu != nullptr && menu->active) {
        if (menu->step(g.field, dt)) {
            return;
        }
        if (menu->choice == PauseMenu::kBack) {
            setSeVolume(1.0f);
        }
    }
    switch (menu != nullptr ? menu->choice : PauseMenu::kBack) {
        case PauseMenu::kRetry: g.states.restart(Game::kReady); break;
        case PauseMenu::kTitle: g.states.restart(Game::kSetup); break;
        case PauseMenu::kQuit: g.states.restart(Game::kEnd); break;
        default: g.states.pop(); break;
    }
}

// Does no work of its own: Game::step returns 0 once this state is current, which tells the caller
// that the game is over.
void stateEnd(Game& g, float) {
    if (g.states.frames() == 0) {
        logState(2, "MG12: stateEnd\n");
    }
}

}  // namespace

Game::Game() : fieldHost(*this), host(&fieldHost) {
    states.setOwner(this);
    // Entries follow the order of Game::State, as the loop uses the index as the state's number.
    // Leaving one out would shift those after it and put a null at the end.
    const Stack::StateFn table[kStateCount] = {
        stateFadeIn,   stateFadeOut,     stateStartCrossFade, stateSetup,   stateTitleMenu,
        statePartnerSelect, statePartnerChange, stateHelp,    stateReady,   stateCountDown,
        stateGame,     stateCapsizing,   stateRestore,        stateGoal,    stateResultReaction,
        stateResult,   stateResultReward, statePause,         stateEnd};
    for (std::int32_t n = 0; n < kStateCount; ++n) {
        states.setState(n, table[n]);
    }
}

// The states run first, so the HUD shows this frame's score and a script started by a state gets
// its first update within the same step.
std::int32_t Game::step(float dt) {
    states.step(dt);
    hud.score = hudScore;
    hud.update(dt);
    script.update(dt);
    return states.current() == kEnd ? 0 : 1;
}

void Game::callScript(const char* function) {
    if (script.script != nullptr && script.thread != nullptr) {
        (void)startScriptFunction(script.script, script.thread, function, false, true, true, true);
    }
}

EffectPlayWork* Game::playScreenEffect(std::int32_t file) {
    KX3App* a = getApp();
    EffectPlayWork* work = nullptr;
    if (a != nullptr && file >= 0 && file < kEffectFileCount && effects[file] != nullptr) {
        work = a->getEffectMgr().playEffect2D(nullptr, 960.0f, 540.0f, 0.0f, 1.0f, effects[file], 0, 0);
    }
    // Remembers a failed start, so that the countdown and the goal are not held up by an effect
    // that will never play.
    screenEffectFailed = work == nullptr;
    return work;
}

bool Game::screenEffectDone() const {
    // An effect that never started has nothing to wait for.
    return screenEffectFailed || screenEffect == nullptr || !screenEffect->isPlaying(true);
}

// The title and the run use 0, the result scene 1. Objects not made stay null and are skipped.
void Game::setCourseOptions(std::uint8_t value) {
    CharWork* models[5] = {};
    if (banana != nullptr) {
        models[0] = banana->model;
        models[1] = banana->rope;
    }
    if (boat != nullptr) {
        models[2] = boat->boatModel;
        models[3] = boat->driver;
        models[4] = boat->wakeModel;
    }
    for (CharWork* model : models) {
        if (model != nullptr) {
            model->setOption1(value);
        }
    }
}

}  // namespace Mg12
