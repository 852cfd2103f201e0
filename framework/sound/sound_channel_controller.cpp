// Channel operations: start and stop, fades, levels, release.
#include "framework/sound/sound_channel_controller.h"

#include "engine/core/thread.h"
#include "framework/sound/sound_bank.h"
#include "framework/sound/sound_base.h"
#include "framework/sound/sound_data.h"
#include "framework/sound/sound_mix_settings.h"
#include "framework/sound/sound_stream_params.h"

// Turns the state of one channel into voice calls on the owner, made by channel id. A tick steps
// the pitch and volume fades, sends the results through applyPitch and applyVolume, and ends a
// fade-out by stopping the voice. Stopping leaves the channel active; release gives the sound back
// and clears the active flag, which waitInactive polls. A stream state passed in is deleted with
// the channel.
FSoundChannelController::FSoundChannelController(FSoundBase* owner, std::int32_t id, FSoundStreamParams* stream)
    : m_owner(owner), m_streamState(stream), m_id(id) {}

FSoundChannelController::~FSoundChannelController() { delete m_streamState; }

int FSoundChannelController::start() { return m_owner->startVoice(m_id); }

int FSoundChannelController::stop(float fadeTime) {
    if (fadeTime > 0.0f) {
        // Only arms the fade; the voice plays on until tick finds the volume at 0 and calls
        // stop(0.0f), so the 0 returned here does not mean stopped.
        m_volumeFade.begin(0.0f, fadeTime, SoundFade::kLinear);
        m_fadeMode = kFadeToStop;
        return 0;
    }
    return m_owner->stopVoice(m_id);
}

int FSoundChannelController::pause() { return m_owner->pauseVoice(m_id); }
int FSoundChannelController::resume() { return m_owner->resumeVoice(m_id); }

int FSoundChannelController::release() {
    if (m_streamState != nullptr && m_streamState->m_readerLock.m_handle != nullptr) {
        // The stream reader must be done with the sound before it may go.
        m_streamState->m_stopRequest.store(true);
        m_streamState->m_readerLock.lock();
        m_streamState->m_readerLock.unlock();
    }
    if (m_data != nullptr) {
        m_data->releaseUse(1);
        // Only the last user of a streaming sound unloads it, so releaseUse has to come before the
        // count is read.
        if (m_data->getUseCount() == 0 && m_data->isStreaming() && m_owner->getBank() != nullptr) {
            m_owner->getBank()->unloadSoundData(m_data);
        }
        m_data = nullptr;
    }
    m_nameHash.store(0);
    m_sources.clear();
    // Cleared after the sound, hash and emitters are gone, so a poller that sees false finds none
    // of them left.
    m_active.store(false);
    m_paused = false;
    return 0;
}

bool FSoundChannelController::isActive() const { return m_active.load(); }

bool FSoundChannelController::waitInactive() {
    for (std::uint32_t waited = 0; isActive(); ++waited) {
        if (waited >= kInactiveWaitMilliseconds) {
            return false;
        }
        Zizuz::sleep(1);
    }
    return true;
}

int FSoundChannelController::applyVolume() {
    const SoundPositional positional = computePositional(m_sources, m_loop, m_pan);
    m_attenuation = positional.attenuation;
    m_pan = positional.pan;
    const SoundLevels levels = computeChannelLevels(m_volumeFade.current, m_attenuation, m_category, m_loop, m_pan);
    return m_owner->setOutputLevels(m_id, levels.left, levels.right);
}

int FSoundChannelController::applyPitch() { return m_owner->setFrequencyRatio(m_id, m_pitchFade.current); }

int FSoundChannelController::tick(float dt) {
    if (!isActive()) {
        return 0;
    }
    int result = 0;
    if (m_pitchFade.step(dt) && (result = applyPitch()) != 0) {
        return result;
    }
    // A channel with emitters is remixed on every active tick, even when no fade is running.
    if (!m_sources.isEmpty() && (result = applyVolume()) != 0) {
        return result;
    }
    if (m_volumeFade.step(dt) && (result = applyVolume()) != 0) {
        return result;
    }
    // stop(0.0f) takes the immediate branch, and kStoppedByFade keeps later ticks from stopping
    // the same voice again.
    if (m_volumeFade.current == 0.0f && m_fadeMode == kFadeToStop) {
        stop(0.0f);
        m_fadeMode = kStoppedByFade;
    }
    return 0;
}

void FSoundChannelController::beginVolume(float volume, float fadeIn, float fadeInStart) {
    // Drops a pending kFadeToStop, which would otherwise stop the new sound once its volume is 0.
    m_fadeMode = kFadeNone;
    if (fadeIn > 0.0f) {
        m_volumeFade.set(fadeInStart);
        applyVolume();
        m_volumeFade.begin(volume, fadeIn, SoundFade::kLinear);
    } else {
        m_volumeFade.set(volume);
        applyVolume();
    }
}

int FSoundChannelControllerWin32::tick(float dt) {
    if (isActive() && m_owner->isVoiceFree(m_id)) {
        return release();
    }
    return FSoundChannelController::tick(dt);
}
