// Music on the two BGM channels: a new piece on a busy channel waits as the
// channel's request while the old one fades out; the tick starts it.
#include "engine/core/engine_string.h"
#include "engine/serialization/utf8_text.h"
#include "framework/sound/sound_bank.h"
#include "framework/sound/sound_base.h"
#include "framework/sound/sound_channel_controller.h"
#include "framework/sound/sound_data.h"
#include "framework/sound/sound_mix_settings.h"
#include "framework/sound/sound_stream_params.h"

// Runs the music operations on a BGM channel, each under that channel's mutex. A play on a free
// channel finds or loads the sound as a stream, prepares the voice and starts it; on a busy one it
// is stored in the channel's single request slot while the old piece is stopped, and the update
// tick later calls playBgmNow again with the stored values. The query methods read the same
// channel and request state from other threads. Each path of the direct operations returns 0, so
// the outcome shows only through the queries.
int FSoundBase::playBgmNow(const char* name, std::uint32_t startOffset, std::int32_t category, float volume,
                           float fadeIn, float fadeOut, std::uint32_t index) {
    if (index >= m_bgmChannels.count() || m_bank == nullptr || !SoundMixSettings::isCategory(category)) {
        return 0;
    }
    FSoundChannelController* channel = m_bgmChannels[index];
    BgmRequest& request = m_bgmRequests[index];
    lockChannel(channel);
    // The newest play replaces a waiting one: if A is playing and B, then C are asked for, only C
    // starts after A.
    request.pending.store(false);
    if (channel->isActive() || !isVoiceFree(channel->m_id)) {
        request.pending.store(true);
        // The copy is made before the old name is released, since name may be that very string;
        // after the release name must not be read again.
        char* copy = Zizuz::stringDuplicate(name);
        if (name == nullptr || copy != nullptr) {
            // The tick passes the stored name back in here.
            if (copy != request.name) {
                Zizuz::PString::release(request.name);
                request.name = copy;
            }
        }
        request.fadeIn = fadeIn;
        request.volume = volume;
        request.startOffset = startOffset;
        request.category = category;
        channel->stop(fadeOut);
        unlockChannel(channel);
        return 0;
    }
    FSoundData* data = m_bank->findSound(name);
    if (data == nullptr) {
        // Loading reports only a code, so the record is looked up a second time. As a stream it
        // skips makeRoom and evicts nothing.
        if (m_bank->loadSoundData(name, true) != 0 || (data = m_bank->findSound(name)) == nullptr) {
            unlockChannel(channel);
            return 0;
        }
    }
    if (prepareBgmVoice(channel, data, startOffset) != 0) {
        // A sound loaded for this start and used by no channel goes again.
        if (data->getUseCount() == 0 && data->isStreaming()) {
            m_bank->unloadSoundData(data);
        }
        unlockChannel(channel);
        return 0;
    }
    // The use count keeps makeRoom from evicting the record while the channel plays it.
    data->addUse(1);
    channel->m_data = data;
    channel->m_nameHash.store(data->getNameHash());
    channel->m_fadeMode = FSoundChannelController::kFadeNone;
    channel->m_category = category;
    channel->beginVolume(volume, fadeIn, 0.0f);
    // Set after the sound, category and volume, because the tick tests isActive() without the
    // channel's mutex. If start() then fails, release() takes the channel back.
    channel->m_active.store(true);
    if (channel->start() != 0) {
        channel->release();
    }
    unlockChannel(channel);
    return 0;
}

int FSoundBase::stopBgmNow(float fade, std::uint32_t index) {
    if (index >= m_bgmChannels.count()) {
        return 0;
    }
    FSoundChannelController* channel = m_bgmChannels[index];
    lockChannel(channel);
    if (channel->isActive()) {
        channel->stop(fade);
        // Without this the tick would start the waiting piece as soon as the stopped one had left
        // the channel.
        m_bgmRequests[index].pending.store(false);
    }
    unlockChannel(channel);
    return 0;
}

int FSoundBase::setBgmVolumeNow(float volume, float time, std::uint32_t index) {
    if (index >= m_bgmChannels.count()) {
        return 0;
    }
    FSoundChannelController* channel = m_bgmChannels[index];
    lockChannel(channel);
    // A channel already fading out to its stop ignores the change, so a late volume command cannot
    // bring the old piece back up.
    if (channel->isActive() && channel->m_fadeMode == FSoundChannelController::kFadeNone) {
        if (channel->m_volumeFade.change(volume, time, SoundFade::kLinear)) {
            channel->applyVolume();
        }
    }
    unlockChannel(channel);
    return 0;
}

std::int32_t FSoundBase::getBgmState(std::uint32_t index, const char* name) {
    if (index >= m_bgmChannels.count()) {
        return 0;
    }
    FSoundChannelController* channel = m_bgmChannels[index];
    lockChannel(channel);
    std::int32_t state = 0;
    if (channel->isActive()) {
        const bool fading = channel->m_fadeMode != FSoundChannelController::kFadeNone;
        if (name == nullptr) {
            state = fading ? 2 : 1;
        } else if (channel->m_nameHash.load() == Zizuz::hashUTF8Name(name)) {
            state = fading ? 2 : 1;
        }
    }
    unlockChannel(channel);
    return state;
}

bool FSoundBase::isBgmPending(std::uint32_t index) {
    // Bounded by the fixed request array and read from the atomic flag, so it takes no mutex and
    // never waits for the update thread.
    return index < kBgmChannels && m_bgmRequests[index].pending.load();
}

std::uint32_t FSoundBase::getBgmPosition(std::uint32_t index) {
    if (index >= m_bgmChannels.count()) {
        return 0;
    }
    FSoundChannelController* channel = m_bgmChannels[index];
    lockChannel(channel);
    std::uint32_t frames = 0;
    // The block align is the divisor below, so a sound that has none yields 0 frames.
    if (channel->isActive() && channel->m_data != nullptr && channel->m_streamState != nullptr &&
        channel->m_data->getBlockAlign() != 0) {
        FSoundStreamParams& stream = *channel->m_streamState;
        stream.m_streamLock.lock();
        // Bytes played over bytes per frame: with 4 bytes a frame, 176400 bytes are 44100 frames.
        // The stream's lock is taken inside the channel's mutex, and other code that needs both
        // has to keep that order.
        frames = stream.m_playedPosition / channel->m_data->getBlockAlign();
        stream.m_streamLock.unlock();
    }
    unlockChannel(channel);
    return frames;
}
