// The direct operations of the mix settings, pausing, the listener and the
// emitters' moves.
#include "framework/sound/sound_base.h"
#include "framework/sound/sound_channel_controller.h"
#include "framework/sound/sound_mix_settings.h"

// Writes the shared mix settings and applies pause, resume and emitter moves to the channels.
// Volume changes that take effect at once are followed by a pass over all channel levels, since
// those are computed from the settings. Channel work takes each channel's lock in turn, so there
// is no single moment at which all channels change together.
int FSoundBase::setMasterVolumeNow(float volume) {
    setMasteringVolume(volume);
    soundMixSettings().masterVolume = volume;
    applyAllVolumes();
    return 0;
}

int FSoundBase::setCategoryVolumeNow(std::uint32_t category, float volume) {
    // The cast turns values above the signed range negative, so they are refused too; a refused
    // category still returns 0.
    if (!SoundMixSettings::isCategory(static_cast<std::int32_t>(category))) {
        return 0;
    }
    soundMixSettings().categoryVolumes[category].store(volume);
    applyAllVolumes();
    return 0;
}

int FSoundBase::fadeCategoryVolumeNow(std::uint32_t category, float volume, float time) {
    if (!SoundMixSettings::isCategory(static_cast<std::int32_t>(category))) {
        return 0;
    }
    // This fade multiplies the category volume and does not replace it: volume 0.7 with a fade at
    // 0.5 gives 0.35. With a nonzero time nothing is applied here, as current has not moved yet.
    if (soundMixSettings().categoryFades[category].change(volume, time, SoundFade::kLinear)) {
        applyAllVolumes();
    }
    return 0;
}

int FSoundBase::fadeLoopSeVolumeNow(float volume, float time) {
    // The ease-in curve squares the time, so halfway through only a quarter of the change is done.
    if (soundMixSettings().loopSeFade.change(volume, time, SoundFade::kEaseIn)) {
        applyAllVolumes();
    }
    return 0;
}

float FSoundBase::getCategoryVolume(std::uint32_t category) {
    if (!SoundMixSettings::isCategory(static_cast<std::int32_t>(category))) {
        return 0.0f;
    }
    return soundMixSettings().categoryVolumes[category].load();
}

int FSoundBase::pauseAllNow() {
    for (FSoundChannelController* channel : m_seChannels) {
        lockChannel(channel);
        if (channel->isActive()) {
            channel->pause();
        }
        unlockChannel(channel);
    }
    for (FSoundChannelController* channel : m_bgmChannels) {
        lockChannel(channel);
        if (channel->isActive()) {
            channel->pause();
        }
        unlockChannel(channel);
    }
    return 0;
}

int FSoundBase::resumeAllNow() {
    for (FSoundChannelController* channel : m_seChannels) {
        lockChannel(channel);
        // Tests the pause flag and not activity, so channels that were never paused are left
        // alone.
        if (channel->m_paused) {
            channel->resume();
        }
        unlockChannel(channel);
    }
    for (FSoundChannelController* channel : m_bgmChannels) {
        lockChannel(channel);
        if (channel->m_paused) {
            channel->resume();
        }
        unlockChannel(channel);
    }
    return 0;
}

int FSoundBase::setListenerNow(const float* position, const float* direction, float panScale) {
    SoundMixSettings& mix = soundMixSettings();
    for (int n = 0; n < 3; ++n) {
        mix.listenerPosition[n] = position[n];
        mix.listenerFacing[n] = direction[n];
    }
    // The listener values are only stored here; no channel level is recomputed by this call.
    mix.panScale = panScale;
    return 0;
}

int FSoundBase::moveSeSourceNow(std::uint64_t ownerKey, const float* position) {
    for (FSoundChannelController* channel : m_seChannels) {
        lockChannel(channel);
        if (channel->isActive() && channel->m_data != nullptr) {
            channel->m_sources.moveOwner(ownerKey, position);
        }
        unlockChannel(channel);
    }
    return 0;
}
