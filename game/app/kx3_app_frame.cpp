// The game's frame: the update around the framework's frame, the tick with
// its frame statistics, play time, fast-forward sub-steps and auto mode, the
// physics step with the game's time step, and the render entry.
#include <cstring>

#include "engine/core/profiler.h"
#include "engine/core/timer.h"
#include "framework/app/service_bases.h"
#include "framework/sound/sound_base.h"
#include "game/app/kx3_app.h"
#include "game/app/services/save_progress_overlay.h"
#include "game/app/field_scene.h"
#include "game/app/battle_proc_base.h"
#include "game/draw/custom_sprite.h"
#include "game/title/save_transfer.h"
#include "platform/store/store.h"

namespace {

// A frame goes through update, which wraps the framework's frame, and updateTick, which settles
// how many sub-steps the tick gets and then runs them. Fast-forward picks the count from how long
// the action is held, and auto mode, decided afterwards, can override it. Each sub-step takes the
// full dt, so more sub-steps mean faster play and not finer steps. Field, physics, save and
// platform results pass up through runSubStep, and the first non-zero one ends the tick's
// sub-steps.
const float kUpdateColour[3] = {0.9f, 0.7f, 0.2f};
const float kRenderColour[3] = {0.2f, 0.7f, 0.9f};
const float kPhysicsColour[3] = {0.5f, 0.9f, 0.3f};

// Closes the profiler scope it opened when it goes.
class ProfileScope {
public:
    ProfileScope(const char* name, const float* colour)
        : m_scope(Zizuz::PProfiling::beginProfileScope(name, 1, colour, 0, 0)) {}
    ~ProfileScope() {
        // beginProfileScope may give no scope, and then there is nothing to end.
        if (m_scope != nullptr) {
            Zizuz::PProfiling::endProfileScope(m_scope);
        }
    }
    // A copy would end the same scope a second time.
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    Zizuz::PProfiling::PProfileScope* m_scope;
};

}  // namespace

// The frame counter is handed over before the purge, which measures the age of the released meshes
// against it.
Zizuz::PResult KX3App::update() {
    // Sprite meshes released more than four frames ago are no longer drawn.
    setSpriteFrameCounter(static_cast<std::uint16_t>(renderer.m_frameCounter));
    purgeDeferredReleases(false);
    m_nowLoading.begin();
    const Zizuz::PResult result = FGameApplication::update();
    m_nowLoading.end();
    return result;
}

Zizuz::PResult KX3App::render() {
    ProfileScope scope("_Render", kRenderColour);
    return FGameApplication::render();
}

BattleProcBase* KX3App::getBattleProc() const {
    const FieldScene* field = getFieldMap();
    return field != nullptr ? field->getBattleProc() : nullptr;
}

// Refused on maps whose name starts with "title" and during a movie. An open menu refuses it too,
// unless a menu event is running; with no field it is allowed.
bool KX3App::isSkipAllowed() const {
    if (std::strncmp(getCurrentMapName(), "title", 5) == 0 || m_moviePlaying) {
        return false;
    }
    const FieldScene* field = getFieldMap();
    return field == nullptr || !field->isMenuOpen(-1) || field->isMenuEventRunning();
}

// VR mode refuses switching on, but switching off always works.
void KX3App::setAutoMode(bool on) {
    const FieldScene* field = getFieldMap();
    if (on && field != nullptr && field->isVrMode()) {
        return;
    }
    m_autoMode = on ? 1 : 0;
    if (on) {
        handleInputs(0.0f);
    }
}

void KX3App::updateFrameStatistics() {
    ++m_frameCounter;
    const double t = Zizuz::PTimer::getAbsoluteTime() - Zizuz::PTimer::getStartTime();
    // The rate is averaged over at least a second: 63 frames in 1.05 seconds give 60.
    if (t - m_rateSampleTime >= 1.0) {
        m_framesPerSecond = static_cast<float>(m_frameCounter / (t - m_rateSampleTime));
        m_rateSampleTime = t;
        m_frameCounter = 0;
    }
    m_thirtyFrameCounter += 1.0f;
    if (m_thirtyFrameCounter >= 30.0f) {
        m_thirtyFrameDuration = static_cast<float>(t - m_thirtyFrameSampleTime);
        m_thirtyFrameSampleTime = t;
        m_thirtyFrameCounter = 0.0f;
    }
}

// Called by updateTick when an event runs and both auto mode and skipping are allowed. It may
// switch the mode back on from a pending restore, then reads the buttons, and last applies the
// mode's speed.
void KX3App::updateAutoMode() {
    const FieldScene* field = getFieldMap();
    const bool vr = field != nullptr && field->isVrMode();
    if (m_autoMode == 0 && m_autoModeRestore != 0 && !vr) {
        m_autoMode = 1;
        handleInputs(0.0f);
    }
    if (m_eventSkipState != 1) {
        // The two branches keep one press from counting twice: action 11 switches the mode on here
        // and is also among the actions that end it, but a single call takes just one branch.
        if (m_autoMode == 0) {
            if (checkAction(11, 1) && !vr) {
                m_autoMode = 1;
                handleInputs(0.0f);
            }
        } else {
            bool pressed = false;
            for (std::uint32_t action = 0; action < kActionCount && !pressed; ++action) {
                const bool listed = action <= 11 || action == 24 || action == 25;
                const bool direction = action >= 12 && action <= 15;
                if (listed || direction) {
                    // Directions count on their buttons only, not the stick.
                    pressed = isPadAction(action, 1, false);
                }
            }
            if (pressed) {
                m_autoMode = 0;
            }
        }
    }
    // Runs after the fast-forward choice in updateTick, so its 6 sub-steps replace whatever the
    // hold had picked.
    if (m_autoMode != 0) {
        m_fastForwardHold = 3.0f;
        m_subStepCount = 6;
        m_fastForwardIndicatorAlpha = 1.0f;
    }
}

int KX3App::updateTick(float dt) {
    ProfileScope scope("_Update", kUpdateColour);
    updateFrameStatistics();
    // The sprite meshes released four frames before go in the frame's update.
    m_textureMgr.updateAsync(dt);
    updateCharIcons(m_charIcons, dt);
    handleInputs(dt);

    FieldScene* field = getFieldMap();
    const float baseStep = m_frameTimer.getTickSeconds();
    // Time spent in the skip menu isn't counted as play time.
    if (m_eventSkipState == 0) {
        m_playTime += baseStep;
    }
    if (field != nullptr) {
        field->advanceHighSpeedIndicator(baseStep);
    }
    const auto wholeSeconds = static_cast<std::int64_t>(m_playTime);
    // From 60000 minutes on the seconds stay at 59. Below that, 3725 seconds of play give 5.
    const std::int32_t seconds = wholeSeconds / 60 >= 60000 ? 59 : static_cast<std::int32_t>(wholeSeconds % 60);
    if (seconds != m_playTimeSeconds) {
        m_playTimeSeconds = seconds;
    }
    saveTransferCooldown(dt);

    // Fast-forward.
    m_subStepCount = 1;
    const bool eventRunning = field != nullptr && field->isEventScriptRunning();
    if (m_fastForwardBlocked == 0 && eventRunning && m_letterbox.target != 0.0f) {
        if (!isSkipAllowed() || field->isVrMode() || !checkAction(1001, 0)) {
            // Letting go of the action, or losing permission to skip, drops the carried hold as
            // well, so speed builds up again from nothing.
            m_fastForwardHold = 0.0f;
            m_carriedHold = 0.0f;
        } else {
            // A hold carried over is taken up once and cleared below. With 2.5 carried, the first
            // tick already runs 4 sub-steps.
            if (m_carriedHold != 0.0f) {
                m_fastForwardHold = m_carriedHold;
            }
            m_fastForwardIndicatorAlpha += dt;
            m_fastForwardHold += dt;
            // A hold under 1 second keeps the single sub-step, then it is 2, 4 and 6 from 1, 2 and
            // 3 seconds. The cap keeps the value from growing while the action stays held.
            if (m_fastForwardHold >= 3.0f) {
                m_fastForwardHold = 3.0f;
                m_subStepCount = 6;
            } else if (m_fastForwardHold >= 2.0f) {
                m_subStepCount = 4;
            } else if (m_fastForwardHold >= 1.0f) {
                m_subStepCount = 2;
            }
            m_carriedHold = 0.0f;
        }
    } else {
        // The carried hold is left alone here, so it outlasts a gap between events.
        m_fastForwardHold = 0.0f;
    }

    // Auto mode.
    if (m_fastForwardBlocked == 0 && eventRunning && m_autoModeAllowed != 0) {
        if (isSkipAllowed()) {
            updateAutoMode();
        } else {
            m_autoMode = 0;
        }
        // A pending restore is spent the first time this branch runs, whether or not the mode came
        // back on; in the other branch it runs out with its timer.
        m_autoModeRestore = 0;
        m_autoModeRestoreTime = 0.0f;
    } else {
        m_autoMode = 0;
        if (m_autoModeRestore != 0) {
            m_autoModeRestoreTime -= dt;
            if (m_autoModeRestoreTime < 0.0f) {
                m_autoModeRestore = 0;
            }
        }
    }
    // The permission ends with the event, so it has to be given again for the next one.
    if (!eventRunning) {
        m_autoModeAllowed = 0;
    }
    if (m_autoWaitTimer > 0.0f) {
        m_autoWaitTimer -= dt;
    }
    updateEventSkip(dt);
    m_skipHintAlpha.update(dt);
    if (m_saveOverlay != nullptr) {
        m_saveOverlay->update(dt);
    }
    if (BattleProcBase* battle = field != nullptr ? field->getBattleProc() : nullptr) {
        battle->updateInterface(dt);
    }

    int result = 0;
    m_subStepsDone = 0;
    for (std::uint32_t i = 0; i < m_subStepCount; ++i) {
        // A sub-step with a non-zero result isn't counted in m_subStepsDone, and the field's event
        // control is not updated for it.
        if ((result = runSubStep(dt)) != 0) {
            break;
        }
        // From the second sub-step on a finished fade of channel 0 is marked
        // done here, so that it ends within the tick.
        if (i > 0) {
            (void)getFadeLevel(0, 0);
        }
        if (field != nullptr) {
            field->updateEventControl(dt);
        }
        ++m_subStepsDone;
    }

    if (m_soundManager != nullptr) {
        // The sound follows the game when it is sped up but never slows down: 6 sub-steps at
        // normal speed give 6, while a scale of 0.5 with one sub-step gives 1.
        float rate = m_speedScale.current * m_frameTimer.getSpeedFactor() * static_cast<float>(m_subStepCount);
        m_soundManager->setTimeScale(rate > 1.0f ? rate : 1.0f);
    }
    return result;
}

// Runs one step in a fixed order: speed scales, field, physics, save data, platform services,
// store callbacks, UI scripts. An early return skips everything after it.
int KX3App::runSubStep(float dt) {
    FieldScene* field = getFieldMap();
    m_subStepTime = dt;
    m_speedScale.update(dt);
    if (m_speedScale.elapsed == m_speedScale.duration) {
        m_speedScaleRunning = 0;
    }
    m_secondSpeedScale.update(dt);
    if (m_secondSpeedScale.current == 1.0f) {
        m_secondSpeedScaleRunning = 0;
    }
    // The field takes the plain dt while physics takes this scaled one: a scale of 0.5 halves the
    // physics step. Both scales are updated first so that the product is current.
    m_physicsTimeStep = m_speedScale.current * dt * m_secondSpeedScale.current;
    int result = 0;
    // The scene's result ends the sub-steps.
    if (field != nullptr && (result = field->update(dt)) != 0) {
        return result;
    }
    // Stops at 0 and doesn't go negative when the step is longer than what is left.
    m_countdown = dt < m_countdown ? m_countdown - dt : 0.0f;
    if ((result = stepPhysicsWorld(m_physicsTimeStep)) != 0) {
        return result;
    }
    if (m_saveDataManager != nullptr && (result = m_saveDataManager->update()) != 0) {
        return result;
    }
    if (m_platformServices != nullptr && (result = m_platformServices->update()) != 0) {
        return result;
    }
    Platform::runStoreCallbacks();
    if (field != nullptr) {
        field->updateUiScripts(dt);
        field->updateHighSpeedToggle();
    }
    return 0;
}

// Having no physics world counts as success, so the sub-step goes on to its remaining services.
int KX3App::stepPhysicsWorld(float step) {
    if (m_gamePhysicsWorld == nullptr) {
        return 0;
    }
    ProfileScope scope("__StepPhysics", kPhysicsColour);
    return stepPhysicsSynchronously(step);
}
