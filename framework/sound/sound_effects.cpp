// Sound effects and voices on the 64 effect channels: starting with the
// instance and interval rules, stopping, volume and pitch changes, expiry.
#include "engine/core/string_builder.h"
#include "engine/serialization/path_utilities.h"
#include "engine/serialization/utf8_text.h"
#include "framework/core/text_helpers.h"
#include "framework/sound/sound_bank.h"
#include "framework/sound/sound_base.h"
#include "framework/sound/sound_channel_controller.h"
#include "framework/sound/sound_data.h"
#include "framework/sound/sound_mix_settings.h"
#include "framework/sound/sound_pitch.h"

// Starts, stops and adjusts named sound effects on a fixed set of channels. Starting one holds
// every channel's lock while it finds the data, picks a free channel and applies the interval and
// instance limits. The later changes lock one channel at a time and find their targets by name
// hash, so they reach each active instance of that name. Start times on the sound clock decide
// which instance is oldest.
float semitonesToRatio(float semitones) {
    if (semitones > 0.0f) {
        // Linear in semitones, not exponential: +6 gives 1.5, and +12 or more gives 2.0.
        const float up = semitones / 12.0f;
        return 1.0f + (up < 1.0f ? up : 1.0f);
    }
    if (semitones < 0.0f) {
        // Downwards the slope is half as steep, so -6 gives 0.75 and -12 or less stops at 0.5.
        const float down = -semitones * 0.5f / 12.0f;
        return 1.0f - (down < 0.5f ? down : 0.5f);
    }
    return 1.0f;
}

// Gives the index of the first active channel whose data carries the name's hash, or -1. playSeNow
// calls it with all channels locked, so the index stays valid while it is used.
std::int32_t FSoundBase::findPlayingSe(const char* name) {
    const std::uint32_t hash = Zizuz::hashUTF8Name(name);
    for (std::uint32_t n = 0; n < m_seChannels.count(); ++n) {
        const FSoundChannelController* channel = m_seChannels[n];
        if (channel->isActive() && channel->m_data != nullptr && channel->m_data->getNameHash() == hash) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

namespace {

// count is the number of instances already active, without the one being started: 6 to 10 log a
// notice, 11 or more a warning.
void warnLoopInstances(const char* name, std::uint32_t count) {
    Zizuz::PStringBuilder directory;
    const char* file = Zizuz::splitPathDirectory(directory, name);
    if (count > 10) {
        frameworkLog(1, "警告：ループSE「 %s 」を同時に %d 個再生しています。危険な状態です。\n", file != nullptr ? file : "",
                     static_cast<int>(count));
    } else if (count > 5) {
        frameworkLog(1, "注意：ループSE「 %s 」を同時に %d 個再生しています。\n", file != nullptr ? file : "",
                     static_cast<int>(count));
    }
}

}  // namespace

std::int32_t FSoundBase::playSeNow(const char* name, bool loop, std::int32_t category, float volume, float fadeIn,
                                   float fadeInStart, float pan, float pitch, std::int32_t reverb,
                                   const SoundSource* source, std::uint32_t maxInstances, bool steal,
                                   float minInterval) {
    if (m_bank == nullptr || !SoundMixSettings::isCategory(category)) {
        return -1;
    }
    lockAllSeChannels();
    // The lambda lets every early return pass through the one unlock below.
    const std::int32_t result = [&]() -> std::int32_t {
        const bool placed = source != nullptr && source->kind != SoundSource::kNone;
        // One looping channel serves every emitter of the same sound.
        if (placed && loop) {
            const std::int32_t playing = findPlayingSe(name);
            if (playing >= 0) {
                // Only the emitter is added; the running channel keeps its volume, pitch, pan and
                // fade, and the values passed in this call are ignored.
                m_seChannels[static_cast<std::uint32_t>(playing)]->m_sources.add(*source);
                return playing;
            }
        }
        FSoundData* data = m_bank->findSound(name);
        if (data == nullptr) {
            if (m_bank->loadSoundData(name, false) != 0) {
                return -1;
            }
            // The load reports only a status, so the record is looked up again.
            data = m_bank->findSound(name);
            if (data == nullptr) {
                return -1;
            }
        }
        std::int32_t chosen = -1;
        for (std::uint32_t n = 0; n < m_seChannels.count(); ++n) {
            // An inactive channel is not enough: its voice must also be free before it can be
            // prepared again.
            if (!m_seChannels[n]->isActive() && isVoiceFree(m_seChannels[n]->m_id)) {
                chosen = static_cast<std::int32_t>(n);
                break;
            }
        }
        if (chosen < 0) {
            return -1;
        }
        FSoundChannelController* others[kSeChannels];
        std::uint32_t m = 0;
        for (FSoundChannelController* channel : m_seChannels) {
            if (channel->isActive() && channel->m_data == data) {
                others[m++] = channel;
            }
        }
        if (m > 0) {
            // Sorts the instances by start time, so others[0] is the oldest and others[m - 1] the
            // newest.
            for (bool swapped = true; swapped;) {
                swapped = false;
                for (std::uint32_t n = 0; n + 1 < m; ++n) {
                    if (others[n]->m_startTime > others[n + 1]->m_startTime) {
                        FSoundChannelController* swap = others[n];
                        others[n] = others[n + 1];
                        others[n + 1] = swap;
                        swapped = true;
                    }
                }
            }
            // Measured from the newest instance: with a clock of 5.00, a newest start of 4.95 and
            // an interval of 0.1, the request is refused.
            if (minInterval > m_soundClock - others[m - 1]->m_startTime) {
                return -1;
            }
            if (m >= maxInstances) {
                if (!steal) {
                    return -1;
                }
                // The oldest instance makes way, but its channel is not the one reused; the new
                // sound plays on the free channel chosen above, so stealing cannot help when none
                // is free.
                others[0]->stop(0.0f);
            }
            if (loop) {
                warnLoopInstances(name, m);
            }
        }
        FSoundChannelController* channel = m_seChannels[static_cast<std::uint32_t>(chosen)];
        channel->m_loop = loop;
        channel->m_reverb = reverb;
        const float ratio = semitonesToRatio(pitch);
        if (prepareSeVoice(channel, data, ratio, reverb, source != nullptr) != 0) {
            return -1;
        }
        // The use is counted only after the voice is prepared, so the failed return above leaves
        // the count unchanged.
        data->addUse(1);
        channel->m_data = data;
        channel->m_nameHash.store(data->getNameHash());
        channel->m_category = category;
        channel->m_pitchFade.start = channel->m_pitchFade.current;
        channel->m_pitchFade.target = ratio;
        // A zero duration means no glide is running; the ratio counts at once through current.
        channel->m_pitchFade.duration = 0.0f;
        channel->m_pitchFade.elapsed = 0.0f;
        channel->m_pitchFade.curve = SoundFade::kLinear;
        channel->m_pitchFade.current = ratio;
        channel->applyPitch();
        channel->m_pan = pan;
        channel->m_sources.clear();
        if (placed) {
            channel->m_sources.add(*source);
        }
        channel->beginVolume(volume, fadeIn, fadeInStart);
        // Marked active before the start; if the start fails, release() undoes the setup and the
        // caller gets -1.
        channel->m_active.store(true);
        if (channel->start() != 0) {
            channel->release();
            return -1;
        }
        channel->m_startTime = m_soundClock;
        return chosen;
    }();
    unlockAllSeChannels();
    return result;
}

int FSoundBase::stopSeNow(const char* name, float fade, std::uint32_t sourceId) {
    const std::uint32_t hash = Zizuz::hashUTF8Name(name);
    for (FSoundChannelController* channel : m_seChannels) {
        lockChannel(channel);
        if (channel->isActive() && channel->m_nameHash.load() == hash) {
            // With sourceId 0 the channel stops outright. Otherwise that emitter is removed first,
            // and the channel stops only when remove returns false.
            if (sourceId == 0 || !channel->m_sources.remove(sourceId)) {
                channel->stop(fade);
            }
        }
        unlockChannel(channel);
    }
    return 0;
}

int FSoundBase::stopAllSeNow(float fade, std::int32_t filter) {
    lockAllSeChannels();
    for (FSoundChannelController* channel : m_seChannels) {
        // Filter 1 stops only looping channels, 2 only those that do not loop, and any other value
        // all active ones.
        if (!channel->isActive() || (filter == 1 && !channel->m_loop) || (filter == 2 && channel->m_loop)) {
            continue;
        }
        channel->stop(fade);
    }
    unlockAllSeChannels();
    return 0;
}

int FSoundBase::setSeVolumeNow(const char* name, float volume, float time) {
    const std::uint32_t hash = Zizuz::hashUTF8Name(name);
    for (FSoundChannelController* channel : m_seChannels) {
        lockChannel(channel);
        // Channels with a fade mode set are skipped, so a volume change does not replace a fade
        // under way.
        if (channel->isActive() && channel->m_nameHash.load() == hash &&
            channel->m_fadeMode == FSoundChannelController::kFadeNone) {
            if (channel->m_volumeFade.change(volume, time, SoundFade::kLinear)) {
                channel->applyVolume();
            }
        }
        unlockChannel(channel);
    }
    return 0;
}

int FSoundBase::setSePitchNow(const char* name, float semitones, float time, std::int32_t curve) {
    const std::uint32_t hash = Zizuz::hashUTF8Name(name);
    const float ratio = semitonesToRatio(semitones);
    for (FSoundChannelController* channel : m_seChannels) {
        lockChannel(channel);
        if (channel->isActive() && channel->m_nameHash.load() == hash) {
            // change returns true only for a time of 0; otherwise the new ratio is reached by
            // later fade steps.
            if (channel->m_pitchFade.change(ratio, time, curve)) {
                channel->applyPitch();
            }
        }
        unlockChannel(channel);
    }
    return 0;
}

int FSoundBase::expireSeNow(const char* name, std::uint32_t sourceId) {
    const std::uint32_t hash = Zizuz::hashUTF8Name(name);
    for (FSoundChannelController* channel : m_seChannels) {
        lockChannel(channel);
        if (channel->isActive() && channel->m_nameHash.load() == hash &&
            (sourceId == 0 || !channel->m_sources.remove(sourceId))) {
            // Nothing is stopped here. A start time of 0 sorts the instance as oldest in
            // playSeNow, so it is the first to be stolen and no longer holds back a new start
            // through the interval.
            channel->m_startTime = 0.0f;
        }
        unlockChannel(channel);
    }
    return 0;
}

bool FSoundBase::isSePlaying(const char* name) {
    const std::uint32_t hash = Zizuz::hashUTF8Name(name);
    // A sound counts as playing while its play command is still queued or being executed, before
    // any channel carries its hash.
    if (isPlayCmdExists(name)) {
        return true;
    }
    const std::uint32_t executing = m_executingPlayHash.load();
    // 0 means that no play is being executed, so it must not match a name.
    if (executing != 0 && executing == hash) {
        return true;
    }
    for (const FSoundChannelController* channel : m_seChannels) {
        if (channel->isActive() && channel->m_nameHash.load() == hash) {
            return true;
        }
    }
    return false;
}
