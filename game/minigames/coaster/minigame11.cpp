// The coaster ride's frame: its states from the opening through the
// title, the countdown, the ride with its pause, the arrival or the early
// stop, the result and the retry prompts to the closing; the script hooks,
// the platform camera and what the timelines, targets and score ask of it.
#include "game/minigames/coaster/minigame11.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/minigame_rows.h"
#include "game/missions/maya_scene.h"
#include "game/objects/object_work.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

constexpr std::int32_t kConfirm = 1000;
constexpr std::int32_t kCancel = 1001;
constexpr std::uint32_t kPauseAction = 9;
constexpr std::uint32_t kMenuUpAction = 12;
constexpr std::uint32_t kMenuDownAction = 14;
constexpr std::uint32_t kPressed = 1;
constexpr std::uint32_t kRepeat = 2;
constexpr std::int32_t kBgm = 810;
constexpr std::uint16_t kSeDecide = 35002;
constexpr std::uint16_t kSeCarBrake = 35765;
constexpr std::uint16_t kSeCarRun = 35766;
constexpr std::uint16_t kSeOpen = 35514;
constexpr float kPauseFade = 0.125f;
constexpr float kCarRunFade = 0.6f;
constexpr float kScreenX = 960.0f;
constexpr float kScreenY = 540.0f;

// The platform camera presets: target, eye, distance, pitch and yaw.
struct CameraPreset {
    float target[3];
    float eye[3];
    float distance;
    float pitch;
    float yaw;
};

// The arrival's face patterns of the riders who look at each other.
void smile(CharWork* character) {
    if (character != nullptr) {
        character->setFaceAnime("0[autoE0]", "#b", "0[autoM0]", "0[autoB0]", "0");
    }
}

// Indexed by the hook kind, so the order must match the kinds; the timeline's kGargoyleHook, 4, is
// the last entry. The first two share one function, and the bits that startScriptHook puts into
// the work value are what set a pass apart from a fail.
const char* const kHookFunctions[5] = {"Mg11_Result_Action", "Mg11_Result_Action", "Mg11_Init_char_function",
                                       "Mg11_Game_Help", "Mg11_Disvovery_Gargoyle"};

}  // namespace

bool MiniGame11::panelShown = false;

MayaScene* MiniGame11::scene() const { return field != nullptr ? &field->m_mayaScenes[0] : nullptr; }

KX3CameraMngr* MiniGame11::camera() const { return field != nullptr ? &field->getCameraMngr() : nullptr; }

// An index outside the list gives null, as does a file that is not loaded, so callers have one
// case to test.
KX3EffectData* MiniGame11::effectFile(std::int32_t index) const {
    return index >= 0 && index < Mg11Effect::Count ? effects[index] : nullptr;
}

std::uint32_t MiniGame11::randomNumber() { return randomUint(); }

std::uint32_t MiniGame11::rideWork() const {
    return app != nullptr ? static_cast<std::uint32_t>(app->getWork(kWork)) : 0u;
}

// Seats count from 1 while the array counts from 0, so seat 2 reads riderIds[1]. A seat outside 1
// to 3 gives id 0.
std::int16_t MiniGame11::seatCharaId(std::int32_t seat) const {
    return seat >= 1 && seat <= 3 ? riderIds[seat - 1] : 0;
}

// Restarts the state's clock as well. The places that assign state directly do so to keep the time
// running on, so the two ways are not interchangeable.
void MiniGame11::setState(State next) {
    state = next;
    stateTime = 0.0f;
}

bool MiniGame11::fadingOut(std::uint32_t channel) const {
    return app != nullptr && channel < KX3App::kFadeChannelCount && app->getFadeChannels().state[channel] == 1;
}

// The threshold is read from the main timeline's last event, which is the latest one because the
// list is sorted by time. The score must be strictly above it: with a pass score of 10000, 10000
// fails and 10001 passes. A timeline without events uses 0.
bool MiniGame11::passed() const {
    const std::int16_t pass =
        mainTimeline.lastIndex >= 0 ? mainTimeline.events[static_cast<std::uint32_t>(mainTimeline.lastIndex)]->passScore
                                    : 0;
    return static_cast<std::int32_t>(m_score.score) > static_cast<std::int32_t>(pass);
}

std::uint32_t MiniGame11::hookFlags() const {
    std::uint32_t flags = rideWork();
    // Ids 10 to 14 on the second seat each get a bit of their own, from 0x10 up to 0x100. Id 12,
    // for example, gives 0x10 << 2 = 0x40. Other ids add nothing.
    if (riderIds[1] >= 10 && riderIds[1] <= 14) {
        flags |= 0x10u << (riderIds[1] - 10);
    }
    return flags;
}

void MiniGame11::startScriptHook(std::int32_t kind) {
    if (kind < PassHook || kind > GargoyleHook) {
        return;
    }
    std::uint32_t flags = hookFlags();
    if (kind == PassHook) {
        flags |= kPassBit;
        if (m_score.score == 30000) {
            flags |= kPerfectScoreBit;
        }
        if (m_fireMode == 1) {
            flags |= kRepeatFireBit;
        }
    } else if (kind == FailHook) {
        flags |= kFailBit;
    }
    // The result bits must be in the work value before the script function below starts, since
    // that function can then read them. Help and gargoyle hooks leave the work value as it was.
    if ((kind == PassHook || kind == FailHook) && app != nullptr) {
        app->setWork(kWork, static_cast<std::int32_t>(flags));
    }
    // Only this hook marks the ride as busy, which holds back markers and shots. The flag is
    // cleared in update once the script no longer runs.
    if (kind == GargoyleHook) {
        m_scriptBusy = true;
    }
    if (script.script != nullptr && script.thread != nullptr) {
        (void)startScriptFunction(script.script, script.thread, kHookFunctions[kind], false, true, true, true);
    }
}

void MiniGame11::playSeAt(std::uint16_t id, float fadeIn, ObjectBase* object) {
    if (app == nullptr) {
        return;
    }
    // Without an object the car is the source. When there is no car either, a null point is passed
    // on instead of the zero position computed here.
    const ObjectBase* at = object != nullptr ? object : car;
    const Vector3 position = at != nullptr ? at->getPosition() : Vector3(0.0f, 0.0f, 0.0f);
    // The sound system reads a placed point as four floats.
    const float point[4] = {position.getX(), position.getY(), position.getZ(), 1.0f};
    (void)app->playSe(id, 1.0f, fadeIn, 0.0f, 0.0f, 0, at != nullptr ? point : nullptr, 0.0f, nullptr, -1, false);
}

void MiniGame11::playSe(std::uint16_t id) {
    if (app != nullptr) {
        (void)app->playSe(id, 1.0f);
    }
}

void MiniGame11::stopSe(std::uint16_t id, float fadeOut) {
    if (app != nullptr) {
        (void)app->stopSe(id, fadeOut, 0);
    }
}

bool MiniGame11::confirmPressed() { return app != nullptr && app->checkAction(kConfirm, kPressed); }

void MiniGame11::fadeStarsIn(float seconds) {
    for (std::uint32_t n = 0; n < 3; ++n) {
        for (UIItem_Sprite* star : {darkStars[n], litStars[n]}) {
            if (star != nullptr) {
                star->fadeTo(1.0f, seconds, 3);
            }
        }
    }
}

bool MiniGame11::activateTarget(std::int32_t index, float appearTime, float leaveTime) {
    return targets.activate(index, appearTime, leaveTime);
}

bool MiniGame11::isGargoyle(std::int32_t index) const {
    // A negative index is turned away before the cast, which would otherwise make it a huge
    // unsigned number; at() handles indices past the end.
    const Mg11Target* target = index >= 0 ? targets.at(static_cast<std::uint32_t>(index)) : nullptr;
    return target != nullptr && target->gargoyle;
}

void MiniGame11::playVoice(std::int16_t voiceId, std::int16_t charaId) {
    if (app != nullptr) {
        (void)app->playVoice(static_cast<std::uint16_t>(voiceId), charaId, 1.0f);
    }
}

bool MiniGame11::openMapObject(const char* name, float speed) {
    // A null or empty name counts as no object, so the map is not searched for it.
    ObjectWork* object = field != nullptr && name != nullptr && name[0] != '\0' ? field->findMapObject(name) : nullptr;
    if (object == nullptr) {
        return false;
    }
    (void)object->playAnimation("open1", 0.0f, 0, 1, -1.0f, -1.0f, 0.0f, 0, 0, 0, speed, 0, 0, 0);
    playSeAt(kSeOpen, 0.0f, object);
    return true;
}

void MiniGame11::resetMapObject(const char* name) {
    ObjectWork* object = field != nullptr && name != nullptr && name[0] != '\0' ? field->findMapObject(name) : nullptr;
    if (object != nullptr) {
        (void)object->playAnimation("wait", 0.0f, 1, 1, -1.0f, -1.0f, 0.0f, 0, 0, 0, 1.0f, 0, 0, 0);
    }
}

void MiniGame11::moveScenePlaySpeed(float speed, float seconds) {
    if (MayaScene* s = scene(); s != nullptr) {
        s->setSpeed(speed, seconds, 3);
    }
    // Recorded even when there is no scene, because the timeline compares against it to choose the
    // car's sounds at the next speed change.
    m_lastPlaySpeed = speed;
}

std::int32_t MiniGame11::startScreenEffect(const char* file, float x, float y, float scale) {
    const std::int32_t index = Mg11Effect::indexOf(file);
    KX3EffectData* effect = index >= 0 ? effects[index] : nullptr;
    if (effect == nullptr || app == nullptr) {
        // A file that never loaded would hold its event for good: there is
        // nothing to wait for.
        frameworkLog(1, "MiniGame11: \"%s\" is not loaded; its event goes on without it\n", file != nullptr ? file : "");
        // This value has to be non-negative and different from slots 0 and 1. The finish event
        // then takes the effect as started, and isEffectPlaying answers false for it on the next
        // frame, which lets the event end.
        return kNoScreenEffect;
    }
    // Both timelines share these two slots, and the slot number is the handle they get back. With
    // both in use the result is -1, which makes a finish event try again on a later frame.
    for (std::int32_t slot = 0; slot < 2; ++slot) {
        if (timelineEffects[slot] == nullptr) {
            return app->getEffectMgr().playEffect2D(&timelineEffects[slot], x, y, 0.0f, scale, effect, 0, 0) != nullptr
                       ? slot
                       : -1;
        }
    }
    return -1;
}

// A number outside the two slots, or a slot already emptied, counts as an effect that has ended.
bool MiniGame11::isEffectPlaying(std::int32_t work) const {
    return work >= 0 && work < 2 && timelineEffects[work] != nullptr && timelineEffects[work]->isPlaying(false);
}

void MiniGame11::stopEffect(std::int32_t work) {
    if (work >= 0 && work < 2) {
        mg11StopEffect(timelineEffects[work], false);
    }
}

void MiniGame11::endRideEarly() {
    // The change keeps the ride's time: the stop resets it itself.
    state = StoppedEarly;
}

void MiniGame11::playScreenEffect(std::int32_t file) {
    if (app == nullptr || effects[file] == nullptr) {
        return;
    }
    // The old effect is not stopped but only cut loose from this slot, so it may play on. Left
    // attached, it could still write into the slot after the new effect's handle is stored there.
    if (screenEffect != nullptr && screenEffect->handleSlot == &screenEffect) {
        screenEffect->handleSlot = nullptr;
    }
    screenEffect = nullptr;
    (void)app->getEffectMgr().playEffect2D(&screenEffect, kScreenX, kScreenY, 0.0f, 1.0f, effects[file], 0, 0);
}

void MiniGame11::holdTargets(bool hold) {
    for (CharWork* character : targetCharas) {
        if (character != nullptr) {
            character->setAnimationHold(hold ? 1 : 0);
        }
    }
}

void MiniGame11::pause() {
    // Map objects are held only if the world is not paused already; resume releases them in either
    // case.
    if (field != nullptr && !field->isWorldPaused()) {
        field->setMapObjectsAnimationHold(true);
    }
    if (app != nullptr) {
        app->getEffectMgr().setPaused(true);
    }
    if (MayaScene* s = scene(); s != nullptr) {
        s->pause();
    }
    holdTargets(true);
    pauseDim.set(0.5f, kPauseFade, 0);
    pauseLabel.set(1.0f, kPauseFade, 0);
    stopSe(kSeCarRun, 0.0f);
    // From the next update on, this sends control to waitStep, so the ride's clock, targets and
    // timelines stand still until resume clears it.
    waiting = true;
}

void MiniGame11::resume() {
    // A main timeline standing on a stop event keeps the scene from being resumed. Everything else
    // below is released regardless.
    if (!mainTimeline.stopped) {
        if (MayaScene* s = scene(); s != nullptr) {
            s->resume();
        }
    }
    if (app != nullptr) {
        app->getEffectMgr().setPaused(false);
    }
    holdTargets(false);
    if (field != nullptr) {
        field->setMapObjectsAnimationHold(false);
        field->resumeWorld();
    }
    pauseDim.set(0.0f, kPauseFade, 0);
    pauseLabel.set(0.0f, kPauseFade, 0);
    playSeAt(kSeCarRun, 0.0f, nullptr);
    waiting = false;
}

std::int32_t MiniGame11::waitStep() {
    // waiting serves two purposes: in the ride state it means a pause, ended by the pause or
    // cancel action, and in the result states it means an open question.
    if (state == Ride) {
        const bool resumeAsked = (app != nullptr && (app->isPadAction(kPauseAction, kPressed, false) ||
                                                     app->checkAction(kCancel, kPressed)));
        if (resumeAsked) {
            resume();
        }
        return 1;
    }
    const std::int32_t choice = app != nullptr ? app->getChoiceResult(true) : 0;
    // -1 means that no answer has been given yet, so the game keeps waiting.
    if (choice == -1) {
        return 1;
    }
    // The two prompts number their answers differently. The early result's list restarts on 2, the
    // value given to its second entry, while the yes/no question restarts on 1. Any other answer
    // leads to the closing, as does a missing app, for which the choice is 0.
    const bool restart = state == EarlyResult ? choice == 2 : choice == 1;
    waiting = false;
    if (restart) {
        if (app != nullptr) {
            app->fadeOut(0, 0, 0.5f, 1.0f);
        }
        // The restart state runs stepOpening again, whose waits are measured from zero by the
        // clock that setState resets here.
        setState(Restart);
        if (field != nullptr) {
            field->resumeWorld();
        }
    } else {
        setState(Closing);
    }
    return 1;
}

void MiniGame11::stepOpening(bool restart) {
    if (stateTime > 1.0f && !fadingOut(0)) {
        // Between one and two seconds this runs again on each frame, not once, so resetRide must
        // bear being repeated.
        resetRide();
        if (stateTime > 2.0f) {
            if (app != nullptr) {
                app->fadeIn(0, 0, 0.3f, 1.0f);
                (void)app->stopBgm(0.0f, 0, 0);
                (void)app->playBgm(kBgm, 1.0f, 0.0f, 0, 0, false, 0.0f);
            }
            // A restart goes straight to the countdown and does not pass through the title, where
            // the player picks the fire mode.
            if (restart) {
                playScreenEffect(Mg11Effect::Countdown);
                setState(Countdown);
            } else {
                setState(Title);
            }
        }
    }
}

void MiniGame11::updateTitle(float dt) {
    // An alpha of exactly 0 marks a title that has not begun to appear. Once the fade has raised
    // it, this branch is no longer taken, so the fade is not restarted.
    if (titleRoot != nullptr && titleRoot->getWorldAlpha(false) == 0.0f) {
        titleRoot->fadeTo(1.0f, 0.5f, 0);
        if (handCursor != nullptr) {
            handCursor->fadeTo(1.0f, 0.5f, 0);
        }
    }
    // While a script such as the help runs, the menu takes no input and its items are not updated.
    if (script.isRunning()) {
        return;
    }
    if (titleMenu != nullptr && app != nullptr) {
        if (app->isPadAction(kMenuUpAction, kRepeat, false)) {
            titleMenu->menu.cursorUp();
        } else if (app->isPadAction(kMenuDownAction, kRepeat, false)) {
            titleMenu->menu.cursorDown();
        }
    }
    // The hand is sent to the cursor's place after the input was handled, so it follows a move in
    // the same frame. The offsets place it to the left of and above the reported point.
    if (titleMenu != nullptr && handCursor != nullptr) {
        const auto at = titleMenu->getCursorPosition();
        handCursor->moveTo(at.getX() - 93.0f, at.getY() - 34.0f, 0.075f, 2);
    }
    for (UIItem* item : {static_cast<UIItem*>(titleMenu), titleRoot, static_cast<UIItem*>(handCursor),
                         static_cast<UIItem*>(titleLogo)}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
    if (app == nullptr || !app->checkAction(kConfirm, kPressed)) {
        return;
    }
    playSe(kSeDecide);
    const std::int32_t i = titleMenu != nullptr ? titleMenu->menu.getCursorIndex() : 0;
    std::int32_t mode = -1;
    // Maps the chosen entry to a fire mode. The full menu has entries 0 and 1 for modes 0 and 1
    // and entry 2 for help; the short one has entry 0 for mode 1 and entry 1 for help. A mode of
    // -1 keeps the title open.
    if ((rideWork() & kShortTitle) == 0) {
        mode = i == 0 ? 0 : i == 1 ? 1 : -1;
        if (i == 2) {
            startScriptHook(HelpHook);
        }
    } else {
        mode = i == 0 ? 1 : -1;
        if (i == 1) {
            startScriptHook(HelpHook);
        }
    }
    if (mode >= 0) {
        m_fireMode = static_cast<std::int16_t>(mode);
        // The countdown keeps the title's time.
        state = Countdown;
        playScreenEffect(Mg11Effect::Countdown);
    }
}

void MiniGame11::startRide() {
    // Called on each countdown frame and does nothing until the countdown effect has ended. With
    // no effect in the slot the ride starts at once.
    if (screenEffect != nullptr && screenEffect->isPlaying(false)) {
        return;
    }
    if (MayaScene* s = scene(); s != nullptr) {
        (void)s->play("", -1.0f, -1.0f, -1.0f, 0);
    }
    aim.startCrosshair();
    playScreenEffect(Mg11Effect::RideStart);
    playSeAt(kSeCarRun, kCarRunFade, nullptr);
    playSeAt(kSeCarBrake, 0.0f, nullptr);
    setState(Ride);
}

// Tells whether this call still had something to stop. The early stop restarts its clock on true,
// so its one second runs from the last call that did any work; a result that stayed true would
// keep that state from ending.
bool MiniGame11::stopRideScene(float fadeTime) {
    bool stopped = false;
    if (MayaScene* s = scene(); s != nullptr && !s->isFinished()) {
        if (app != nullptr) {
            app->fadeOut(0, 0, fadeTime, 1.0f);
        }
        // The scene is stopped and released behind a fade that has only just begun; callers wait
        // for the fade before they go on.
        s->stop();
        s->release(0);
        stopped = true;
    }
    // The bonuses once, also when the ride had no scene to stop.
    if (m_score.counting) {
        m_score.finalize();
        stopped = true;
    }
    return stopped;
}

void MiniGame11::stopRideEffects() {
    stopSe(kSeCarRun, kCarRunFade);
    playSeAt(kSeCarBrake, 0.0f, nullptr);
    aim.stopEffects();
    targets.stopMarkers();
}

void MiniGame11::updateRide(float dt) {
    for (UIItem* item : {static_cast<UIItem*>(hudSprites[0]), static_cast<UIItem*>(hudSprites[1]),
                         static_cast<UIItem*>(hudSprites[2]), static_cast<UIItem*>(resultPanel)}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
    for (UIItem_Sprite* label : resultLabels) {
        if (label != nullptr) {
            (void)label->update(dt);
        }
    }
    Mg11Aim::Input input;
    if (app != nullptr) {
        // Fire mode 1 asks for repeats, so holding the button keeps firing, while mode 0 reacts to
        // the press alone.
        input.fired = app->checkAction(kConfirm, m_fireMode == 1 ? kRepeat : kPressed);
        Vector3 stick(0.0f, 0.0f, 0.0f);
        bool fromStick = false;
        (void)app->getStickVector(stick, 0, false, 0, &fromStick);
        input.stickX = stick.getX();
        input.stickY = stick.getY();
    }
    // Allowed only until the main timeline reaches its last event. With five events lastIndex is
    // 4, so indices 0 to 3 allow it. An empty timeline, with lastIndex -1, does not.
    input.flashAllowed = static_cast<std::int32_t>(mainTimeline.currentIndex) < mainTimeline.lastIndex;
    (void)aim.update(input, targets);
    // Runs after the aim, which therefore works with the targets before this frame's update moves
    // them and their markers.
    targets.update(dt);
    (void)m_score.update(Mg11Score::kRideState, stateTime);
    const bool finished = mainTimeline.advance();
    // Tested after the main timeline's step, so the event timeline can start in the very frame the
    // main one stops. The flag is cleared again on each frame while the main timeline stands
    // still.
    if (mainTimeline.stopped) {
        eventTimeline.stopped = false;
    }
    (void)eventTimeline.advance();
    // The event timeline's result is not used: only the main one finishes the ride here. The state
    // is tested too because a fallen gargoyle may have called endRideEarly during this frame, and
    // that path does its own stopping.
    if (!finished || state != Ride) {
        return;
    }
    // Has to come before stopRideScene, which releases the scene. The sound is thus played only if
    // the scene was still running when the timeline finished.
    if (MayaScene* s = scene(); s != nullptr && !s->isFinished()) {
        playSe(kSeDecide);
    }
    (void)stopRideScene(0.5f);
    stopRideEffects();
    // Waits for the picture to fade and the camera to settle. If either is not ready the state
    // stays Ride and the attempt repeats next frame, which works because advance keeps returning
    // true once it is past its last event.
    if (!fadingOut(0) && placeEndCamera()) {
        setState(Arrival);
    }
}

bool MiniGame11::placeEndCamera() {
    KX3CameraMngr* cam = camera();
    if (cam == nullptr) {
        return true;
    }
    const bool partner = (rideWork() & kPartnerRide) != 0;
    const bool pass = passed();
    const bool twelve = riderIds[1] == 12;
    float h = 0.0f;
    // Takes the camera height from the second seat's table row, or 0 when it has none. Only preset
    // 0 uses it: a height of 1.5 would put its eye and target at 1.5 - 36.44 = -34.94.
    for (const MG11Chara* row : charaRows) {
        if (row != nullptr && row->charaId == riderIds[1]) {
            h = row->cameraHeight;
            break;
        }
    }
    const CameraPreset presets[6] = {
        {{-289.44f, h - 36.44f, 423.03f}, {-290.5f, h - 36.44f, 423.63f}, 1.22f, 0.000698f, 5.229355f},
        {{-290.23f, -36.45f, 423.4f}, {-290.59f, -36.4f, 423.61f}, 0.42f, 0.122522f, 5.241747f},
        {{-289.45f, -36.57f, 422.87f}, {-290.31f, -36.48f, 423.84f}, 1.32f, 0.064228f, 5.558525f},
        {{-289.03f, -36.51f, 423.15f}, {-290.71f, -36.41f, 423.63f}, 1.75f, 0.053233f, 4.987453f},
        {{-286.98f, -37.28f, 418.18f}, {-290.47f, -36.0f, 424.71f}, 7.51f, 0.170693f, 5.793097f},
        {{-290.71f, -36.01f, 420.01f}, {-289.26f, -36.45f, 424.12f}, 4.38f, 6.18213f, 0.337198f},
    };
    // A partner ride uses preset 4 on a pass and 5 on a fail. Otherwise a pass uses 0 and a fail
    // 3, except with id 12 on the second seat, which uses 1 and 2.
    const std::int32_t which = partner ? (pass ? 4 : 5) : pass ? (twelve ? 1 : 0) : (twelve ? 2 : 3);
    const CameraPreset& p = presets[which];
    // live refers to the camera's own parameters, not a copy. The eye is written through it, and
    // the check at the end reads what the calls in between have made of it.
    CameraParam& live = cam->getParam();
    for (int n = 0; n < 3; ++n) {
        live.eye[n] = p.eye[n];
    }
    cam->setTargetPosition(p.target, false);
    cam->setTargetOffset(Vector3(0.0f, 1.5f, 0.0f), 0.0f, 0);
    cam->setDistanceDirect(p.distance);
    cam->setAnglesDirect(p.pitch, p.yaw, live.angle[2]);
    cam->requestSnap();
    for (int n = 0; n < 3; ++n) {
        // Each axis must lie within 0.1 of the preset. Otherwise the caller does not change state
        // and places the camera again on the next frame.
        if (std::fabs(live.eye[n] - p.eye[n]) >= 0.1f) {
            return false;
        }
    }
    return true;
}

void MiniGame11::arrive() {
    // Nothing is placed until fade channel 2 has finished fading out.
    if (fadingOut(2)) {
        return;
    }
    if (car != nullptr) {
        car->setPosition(Vector3(-290.0f, -38.0f, 423.14f));
        car->setRotation(Vector3(0.0f, 0.0f, 0.0f));
    }
    // The car is put back in place on each frame of the first second, and only then do the riders
    // react, once, before the state changes.
    if (stateTime <= 1.0f) {
        return;
    }
    CharWork* seat1 = riders[0];
    CharWork* seat2 = riders[1];
    if ((rideWork() & kPartnerRide) != 0) {
        // On a partner ride the two riders turn to each other and smile only after a pass; after a
        // fail they are left as they are.
        if (passed()) {
            if (seat1 != nullptr && seat2 != nullptr) {
                seat2->setLookAtObject(seat1, 0.5f, false);
                seat1->setLookAtObject(seat2, 0.5f, false);
            }
            smile(seat2);
            smile(seat1);
        }
    } else {
        // Without a partner ride the second and third riders look at the first and smile whatever
        // the score. Either may be absent: the look needs both characters, while smile tests for
        // null itself.
        for (CharWork* other : {seat2, riders[2]}) {
            if (other != nullptr && seat1 != nullptr) {
                other->setLookAtObject(seat1, 0.5f, false);
            }
            smile(other);
        }
        if (seat1 != nullptr) {
            seat1->setColor(Vector4(1.0f, 1.0f, 1.0f, 0.0f), 1.0f, 0);
        }
    }
    setState(Result);
}

void MiniGame11::showEarlyResult() {
    std::uint32_t flags = rideWork();
    if (m_score.score >= kEarlyPassScore) {
        flags |= kPassBit;
    }
    if (m_score.score == 30000) {
        flags |= kPerfectScoreBit;
    }
    if (m_fireMode == 1) {
        flags |= kRepeatFireBit;
    }
    if (app != nullptr) {
        // Stored before the score decides between closing and asking, so the result bits are in
        // the work value on both paths.
        app->setWork(kWork, static_cast<std::int32_t>(flags));
    }
    if (m_score.score > kEarlyPassScore) {
        setState(Closing);
        return;
    }
    if (app != nullptr) {
        app->fadeOut(0, 0, 0.2f, 0.3f);
        const TextTable* texts = app->getTables().text;
        const auto text = [&](std::int32_t id) {
            const char* found = texts != nullptr ? texts->find(id) : nullptr;
            // A missing text becomes an empty string, because formatting a null pointer with %s
            // below would be undefined.
            return found != nullptr ? found : "";
        };
        ListMenuEntry entries[2];
        char first[256];
        char second[256];
        (void)std::snprintf(first, sizeof first, "%s", text(630));
        (void)std::snprintf(second, sizeof second, "%s", text(632));
        // The entries point at the two local buffers, which end with this block; a text longer
        // than 255 bytes is cut to fit.
        entries[0].text = first;
        entries[0].value = 0;
        entries[1].text = second;
        // waitStep compares the answer with this 2 to recognise a restart, so the two must be
        // changed together.
        entries[1].value = 2;
        app->showChoices(text(629), true, entries, 2, false, nullptr, -1, -1);
    }
    // Also keeps the question from being opened again on each frame, since update no longer
    // reaches this state's code while it is set.
    waiting = true;
}

void MiniGame11::askRetry() {
    // Uses the fixed early-stop threshold here, not the table's pass score that passed() reads, so
    // a ride can fail by one measure and still close without the question.
    if (m_score.score > kEarlyPassScore) {
        setState(Closing);
        return;
    }
    if (app != nullptr) {
        app->fadeOut(0, 0, 0.2f, 0.3f);
        const TextTable* texts = app->getTables().text;
        const char* question = texts != nullptr ? texts->find(628) : nullptr;
        app->showYesNo(question != nullptr ? question : "", true, 3, false, nullptr, nullptr, -1);
    }
    waiting = true;
}

std::int32_t MiniGame11::update(float dt) {
    // The script steps before anything else, so a hook that ends in this step frees the targets
    // and shots within the same frame.
    if (script.thread != nullptr) {
        script.thread->update(dt);
    }
    if (!script.isRunning()) {
        m_scriptBusy = false;
    }
    (void)pauseDim.update(dt);
    (void)pauseLabel.update(dt);
    // The pause fades above still run while waiting, which lets the dimming appear. The state's
    // clock below does not advance.
    if (waiting) {
        return waitStep();
    }
    stateTime += dt;
    switch (state) {
        case Opening:
            stepOpening(false);
            break;
        case Title:
            updateTitle(dt);
            break;
        case Restart:
            stepOpening(true);
            break;
        case Countdown:
            startRide();
            break;
        case Ride:
            if (app != nullptr && app->isPadAction(kPauseAction, kPressed, false)) {
                pause();
            }
            updateRide(dt);
            break;
        case StoppedEarly:
            // The second is counted from the moment the scene was stopped, not from the ride time
            // that endRideEarly left in the clock.
            if (stopRideScene(1.0f)) {
                stateTime = 0.0f;
            }
            stopRideEffects();
            if (!fadingOut(2) && stateTime > 1.0f) {
                setState(EarlyResult);
            }
            break;
        case EarlyResult:
            showEarlyResult();
            break;
        case Arrival:
            arrive();
            break;
        case Result:
            // The retry question has to wait for both the result display and any script still
            // running.
            if (!updateResult(dt) && !script.isRunning()) {
                askRetry();
            }
            break;
        case Closing:
            if (MayaScene* s = scene(); s != nullptr) {
                s->release(0);
            }
            if (app != nullptr) {
                app->fadeOut(0, 0, 0.5f, 1.0f);
            }
            // The only place where update returns 0, which ends the game; the two seconds leave
            // room for the half-second fade.
            return stateTime > 2.0f ? 0 : 1;
        default:
            break;
    }
    return 1;
}

void MiniGame11::writeFrameState(FrameStateWriter& writer) const {
    // Packs four values into one word: the state in bits 0 to 7, the fire mode from bit 8, waiting
    // in bit 12 and the busy script in bit 13. State 5 in mode 1 with a busy script gives 5 + 256
    // + 8192 = 8453.
    writer.addU32("mg11State", static_cast<std::uint32_t>(state) | static_cast<std::uint32_t>(m_fireMode) << 8 |
                                   (waiting ? 1u : 0u) << 12 | (m_scriptBusy ? 1u : 0u) << 13);
    writer.addU32("mg11Work", rideWork());
    writer.addU32("mg11Score", m_score.score | static_cast<std::uint32_t>(m_score.displayedScore) << 16);
    writer.addU32("mg11Chain", m_score.currentChain | static_cast<std::uint32_t>(m_score.bestChain) << 16);
    writer.addU32("mg11Tally", m_score.tallyTotal);
    writer.addU32("mg11Timeline", mainTimeline.currentIndex | static_cast<std::uint32_t>(eventTimeline.currentIndex)
                                                                  << 16);
}

void installMiniGame11() {
    // Static because its address is handed to setMinigameRow and has to stay valid after this
    // function returns; it is built once, on the first call.
    static const MinigameRow row = [] {
        MinigameRow r;
        r.create = []() -> void* { return new MiniGame11(); };
        // The game travels as a void pointer, so the cast back to the type that create made is
        // needed for delete to run the right destructor.
        r.destroy = [](void* game) { delete static_cast<MiniGame11*>(game); };
        r.setUp = [](void* game, std::int32_t argument) { static_cast<MiniGame11*>(game)->init(argument); };
        r.stepScript = [](void* game, float dt) { return static_cast<MiniGame11*>(game)->update(dt); };
        r.draw = [](void* game) { static_cast<MiniGame11*>(game)->draw(); };
        r.release = [](void* game, bool) {
            static_cast<MiniGame11*>(game)->end();
            return true;
        };
        r.writeFrameState = [](void* game, FrameStateWriter& writer) {
            static_cast<const MiniGame11*>(game)->writeFrameState(writer);
        };
        return r;
    }();
    setMinigameRow(MiniGame11::kGameId, &row);
}
