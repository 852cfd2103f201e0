// Source and submix voices: creation, their queues and settings, routing.
#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/audio/linux/engine.h"

namespace Platform::Audio {

namespace {

// Fills a 2 by 2 gain table with one row per output side: m[0] and m[1] are what source channels 0
// and 1 give to the left, m[2] and m[3] what they give to the right. Mono leaves the second column
// at 0.
void defaultMatrix(std::uint16_t channels, float* m) {
    // Mono to both sides, stereo side to side.
    const bool mono = channels == 1;
    m[0] = 1.0f;
    m[1] = 0.0f;
    m[2] = mono ? 1.0f : 0.0f;
    m[3] = mono ? 0.0f : 1.0f;
}

bool finite(float value) { return std::isfinite(value); }

}  // namespace

// Makes a voice and adds it to the engine's list; the caller ends it with destroySourceVoice().
// The test is written as !(maxRatio > 0) so that a NaN is refused too.
Result createSourceVoice(Engine* engine, std::uint16_t channels, float maxRatio, BufferEndCallback callback,
                         void* user, SourceVoice** voice) {
    if (engine == nullptr || voice == nullptr || (channels != 1 && channels != 2) || !(maxRatio > 0.0f) ||
        maxRatio > kMaxFrequencyRatio) {
        return kInvalidArgument;
    }
    // Filled in completely before it joins the list, as other threads can reach it from then on.
    auto* created = new SourceVoice;
    created->engine = engine;
    created->channels = channels;
    created->maxRatio = maxRatio;
    created->callback = callback;
    created->user = user;
    for (float* m : created->matrix) {
        defaultMatrix(channels, m);
    }
    std::lock_guard<std::mutex> guard(engine->mixer);
    engine->voices.push_back(created);
    *voice = created;
    return kOk;
}

// The order matters: the voice leaves the engine's list, its undelivered buffer ends are dropped,
// a running callback is waited for, and then the memory goes.
void destroySourceVoice(SourceVoice* voice) {
    if (voice == nullptr) {
        return;
    }
    Engine& engine = *voice->engine;
    std::unique_lock<std::mutex> lock(engine.mixer);
    engine.voices.erase(std::remove(engine.voices.begin(), engine.voices.end(), voice), engine.voices.end());
    engine.ended.erase(std::remove_if(engine.ended.begin(), engine.ended.end(),
                                      [voice](const BufferEnd& end) { return end.voice == voice; }),
                       engine.ended.end());
    // A callback of the voice still running finishes first, unless this is it.
    if (std::this_thread::get_id() != engine.callbackThreadId) {
        // The wait gives up the mixer lock while it sleeps, so other threads can take it
        // meanwhile. On the callback thread it would be waiting for itself.
        engine.callDone.wait(lock, [&] { return engine.callingVoice != voice; });
    }
    // Neither list refers to the voice now, so it can be freed without holding up the mixer.
    lock.unlock();
    delete voice;
}

// Needs no lock: the channel count is set before the voice is published. Null answers 0.
std::uint16_t getVoiceChannels(const SourceVoice* voice) { return voice != nullptr ? voice->channels : 0; }

Result startVoice(SourceVoice* voice) {
    if (voice == nullptr) {
        return kInvalidArgument;
    }
    std::lock_guard<std::mutex> guard(voice->engine->mixer);
    voice->started = true;
    return kOk;
}

// Leaves the queue and the position alone; flushBuffers() after this empties the queue completely.
Result stopVoice(SourceVoice* voice) {
    if (voice == nullptr) {
        return kInvalidArgument;
    }
    std::lock_guard<std::mutex> guard(voice->engine->mixer);
    voice->started = false;
    return kOk;
}

// Drops queued buffers from the newest back to the oldest and reports an end for each one dropped.
// With three queued on a started voice that has entered its first, two go and one stays.
Result flushBuffers(SourceVoice* voice) {
    if (voice == nullptr) {
        return kInvalidArgument;
    }
    Engine& engine = *voice->engine;
    bool reported = false;
    {
        std::lock_guard<std::mutex> guard(engine.mixer);
        // A started voice goes on with the buffer it plays.
        const std::uint32_t keep = voice->started && voice->bufferEntered && voice->queued > 0 ? 1 : 0;
        while (voice->queued > keep) {
            // The newest entry of the ring, wrapped at its size: head 0 with three queued gives
            // slot 2.
            const std::uint32_t last = (voice->head + voice->queued - 1) % kMaxBuffersQueued;
            void* context = voice->queue[last].context;
            --voice->queued;
            reportBufferEnd(engine, *voice, context);
            reported = true;
        }
        // With nothing left, the next buffer submitted must begin at its own start and not at the
        // old position.
        if (voice->queued == 0) {
            voice->bufferEntered = false;
            voice->position = 0;
        }
    }
    // Signalled after the lock is released, so the woken thread does not run straight into it.
    if (reported) {
        engine.endedSignal.notify_one();
    }
    return kOk;
}

// Checks the regions, which are counted in frames, and appends the buffer to the ring. It does not
// start the voice.
Result submitBuffer(SourceVoice* voice, const VoiceBuffer& buffer) {
    if (voice == nullptr) {
        return kInvalidArgument;
    }
    // Samples are two bytes wide, so a stereo frame has 4 bytes and 4096 bytes hold 1024 frames.
    const std::uint32_t frameBytes = voice->channels * 2u;
    const std::uint64_t frames = buffer.bytes / frameBytes;
    // A length of 0 means up to the end of the data. The sum is made in 64 bits so that a large
    // begin and length cannot wrap to a small end.
    const std::uint64_t end = buffer.playLength != 0 ? std::uint64_t{buffer.playBegin} + buffer.playLength : frames;
    const std::uint64_t loopEnd =
        buffer.loopLength != 0 ? std::uint64_t{buffer.loopBegin} + buffer.loopLength : end;
    const bool loops = buffer.loopCount != 0;
    // The play region must be non-empty and inside the data, and a loop must lie inside the play
    // region. Playing frames 256 to 768, a loop from 300 of length 500 ends at 800 and is refused.
    // Without a loop count the loop fields must be 0. Empty data fails too, as its end is 0.
    if (buffer.data == nullptr || buffer.bytes % frameBytes != 0 || end > frames || buffer.playBegin >= end ||
        buffer.loopCount > kLoopInfinite || (loops && (buffer.loopBegin < buffer.playBegin ||
                                                       buffer.loopBegin >= loopEnd || loopEnd > end)) ||
        (!loops && (buffer.loopBegin != 0 || buffer.loopLength != 0))) {
        return kInvalidArgument;
    }
    std::lock_guard<std::mutex> guard(voice->engine->mixer);
    // A full ring is a matter of timing and not of bad arguments, hence the different code.
    if (voice->queued >= kMaxBuffersQueued) {
        return kInvalidCall;
    }
    voice->queue[(voice->head + voice->queued) % kMaxBuffersQueued] = buffer;
    ++voice->queued;
    return kOk;
}

// Takes all three values under one lock, so they belong to the same moment. The context is null
// when the queue is empty.
Result getVoiceState(const SourceVoice* voice, VoiceState* state) {
    if (voice == nullptr || state == nullptr) {
        return kInvalidArgument;
    }
    std::lock_guard<std::mutex> guard(voice->engine->mixer);
    state->buffersQueued = voice->queued;
    state->samplesPlayed = voice->samplesPlayed;
    state->currentContext = voice->queued > 0 ? voice->queue[voice->head].context : nullptr;
    return kOk;
}

// Values out of range are clamped and not refused: a voice made for at most 2 and given 5 runs at
// 2. NaN and infinity are errors.
Result setFrequencyRatio(SourceVoice* voice, float ratio) {
    if (voice == nullptr || !finite(ratio)) {
        return kInvalidArgument;
    }
    std::lock_guard<std::mutex> guard(voice->engine->mixer);
    // Kept within what the voice was made for, as the system's voices do.
    voice->ratio = std::clamp(ratio, 1.0f / 1024.0f, voice->maxRatio);
    return kOk;
}

// Any finite value is taken, including negative ones and those above 1.
Result setVoiceVolume(SourceVoice* voice, float volume) {
    if (voice == nullptr || !finite(volume)) {
        return kInvalidArgument;
    }
    std::lock_guard<std::mutex> guard(voice->engine->mixer);
    voice->volume = volume;
    return kOk;
}

Result setChannelVolumes(SourceVoice* voice, std::uint32_t count, const float* volumes) {
    if (voice == nullptr || volumes == nullptr || count != voice->channels) {
        return kInvalidArgument;
    }
    // Checked in full before the first store, so a refused call changes nothing.
    for (std::uint32_t n = 0; n < count; ++n) {
        if (!finite(volumes[n])) {
            return kInvalidArgument;
        }
    }
    std::lock_guard<std::mutex> guard(voice->engine->mixer);
    for (std::uint32_t n = 0; n < count; ++n) {
        voice->channelVolumes[n] = volumes[n];
    }
    return kOk;
}

// Replaces the whole send list; a count of 0 leaves the voice on the master. Both send matrices
// return to their defaults, so setOutputMatrix() has to come after this call.
Result setOutputVoices(SourceVoice* voice, SubmixVoice* const* destinations, std::uint32_t count) {
    if (voice == nullptr || count > 2 || (count != 0 && destinations == nullptr)) {
        return kInvalidArgument;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        // Voice and destination must share an engine, because one mixer lock guards them both.
        if (destinations[n] == nullptr || destinations[n]->engine != voice->engine) {
            return kInvalidArgument;
        }
    }
    std::lock_guard<std::mutex> guard(voice->engine->mixer);
    voice->sendCount = count;
    for (std::uint32_t n = 0; n < 2; ++n) {
        voice->sends[n] = n < count ? destinations[n] : nullptr;
        defaultMatrix(voice->channels, voice->matrix[n]);
    }
    return kOk;
}

// Sets the gains towards one destination. A null destination means the master when there are no
// sends, or the single send when there is one; with two it is ambiguous and refused.
Result setOutputMatrix(SourceVoice* voice, SubmixVoice* destination, std::uint32_t sourceChannels,
                       std::uint32_t destinationChannels, const float* matrix) {
    if (voice == nullptr || matrix == nullptr || sourceChannels != voice->channels || destinationChannels != 2) {
        return kInvalidArgument;
    }
    for (std::uint32_t n = 0; n < sourceChannels * destinationChannels; ++n) {
        if (!finite(matrix[n])) {
            return kInvalidArgument;
        }
    }
    std::lock_guard<std::mutex> guard(voice->engine->mixer);
    // 3 stands for no match.
    std::uint32_t slot = 3;
    if (destination == nullptr) {
        slot = voice->sendCount == 0 ? kMasterSlot : (voice->sendCount == 1 ? 0 : 3);
    } else {
        for (std::uint32_t n = 0; n < voice->sendCount; ++n) {
            if (voice->sends[n] == destination) {
                slot = n;
            }
        }
    }
    if (slot == 3) {
        return kInvalidCall;
    }
    float* m = voice->matrix[slot];
    // The caller's mono matrix is just left and right, so {0.8, 0.2} goes to m[0] and m[2], the
    // first column of the table.
    if (sourceChannels == 1) {
        m[0] = matrix[0];
        m[2] = matrix[1];
        m[1] = m[3] = 0.0f;
    } else {
        std::copy(matrix, matrix + 4, m);
    }
    return kOk;
}

// The mix buffer and the reverb's delay lines are allocated before the lock is taken, which keeps
// the mixer from waiting on them.
Result createSubmixVoice(Engine* engine, bool withReverb, SubmixVoice** voice) {
    if (engine == nullptr || voice == nullptr) {
        return kInvalidArgument;
    }
    auto* created = new SubmixVoice;
    created->engine = engine;
    created->hasReverb = withReverb;
    created->mix.assign(std::size_t{4096} * kEngineChannels, 0.0f);
    if (withReverb) {
        created->reverb = new Reverb;
    }
    std::lock_guard<std::mutex> guard(engine->mixer);
    engine->submixes.push_back(created);
    *voice = created;
    return kOk;
}

void destroySubmixVoice(SubmixVoice* voice) {
    if (voice == nullptr) {
        return;
    }
    Engine& engine = *voice->engine;
    {
        std::lock_guard<std::mutex> guard(engine.mixer);
        engine.submixes.erase(std::remove(engine.submixes.begin(), engine.submixes.end(), voice),
                              engine.submixes.end());
        // A voice still sending here falls back to the master.
        for (SourceVoice* source : engine.voices) {
            for (std::uint32_t n = 0; n < source->sendCount; ++n) {
                if (source->sends[n] == voice) {
                    // The whole send list is cleared, so a voice with two destinations leaves the
                    // other one as well.
                    source->sendCount = 0;
                    source->sends[0] = source->sends[1] = nullptr;
                    break;
                }
            }
        }
    }
    // The submix owns its reverb. By now no source voice sends here and the engine's list has let
    // go of it.
    delete voice->reverb;
    delete voice;
}

// Submixes are stereo, matching the two destination channels setOutputMatrix() asks for.
std::uint16_t getSubmixChannels(const SubmixVoice* voice) { return voice != nullptr ? 2 : 0; }

Result setSubmixVolume(SubmixVoice* voice, float volume) {
    if (voice == nullptr || !finite(volume)) {
        return kInvalidArgument;
    }
    std::lock_guard<std::mutex> guard(voice->engine->mixer);
    voice->volume = volume;
    return kOk;
}

// The voice must not be null: it is used at once to reach the lock.
float getSubmixVolume(const SubmixVoice* voice) {
    std::lock_guard<std::mutex> guard(voice->engine->mixer);
    return voice->volume;
}

// Only the change from off to on clears the old tail; enabling it again while on lets the sound
// continue. A null voice and one made without reverb get the same answer.
Result enableReverb(SubmixVoice* voice, bool enabled) {
    if (voice == nullptr || !voice->hasReverb) {
        return kInvalidCall;
    }
    std::lock_guard<std::mutex> guard(voice->engine->mixer);
    if (enabled && !voice->reverbOn) {
        voice->reverb->clear();
    }
    voice->reverbOn = enabled;
    return kOk;
}

// Works while the reverb is off too, and the settings outlast the clearing in enableReverb().
Result setReverbParameters(SubmixVoice* voice, const ReverbParameters& parameters) {
    if (voice == nullptr || !voice->hasReverb) {
        return kInvalidCall;
    }
    std::lock_guard<std::mutex> guard(voice->engine->mixer);
    voice->reverb->setParameters(parameters);
    return kOk;
}

}  // namespace Platform::Audio
