// The mix: every started voice read through its buffers' play and loop
// regions at its frequency ratio (linear between frames), weighted by its
// matrices into its submixes or the master; submixes through their reverb
// and volume into the master; the master volume; then 16-bit output.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/linux/engine.h"

namespace Platform::Audio {

namespace {

// The engine's master and direct buffers hold this many frames, and each submix's mix must too,
// since mixChunk clears and fills them without a size check.
constexpr std::uint32_t kChunkFrames = 4096;

// Counts whole frames of 16-bit samples: 4000 bytes of stereo are 1000 frames.
std::uint32_t framesOf(const SourceVoice& voice, const VoiceBuffer& buffer) {
    return buffer.bytes / (voice.channels * 2u);
}
// The first frame no longer played. A play length of zero means up to the end of the data.
std::uint32_t playEnd(const SourceVoice& voice, const VoiceBuffer& buffer) {
    return buffer.playLength != 0 ? buffer.playBegin + buffer.playLength : framesOf(voice, buffer);
}
// The first frame past the loop; a loop length of zero means the loop runs to the play end.
std::uint32_t loopEnd(const SourceVoice& voice, const VoiceBuffer& buffer) {
    return buffer.loopLength != 0 ? buffer.loopBegin + buffer.loopLength : playEnd(voice, buffer);
}

float sampleAt(const VoiceBuffer& buffer, std::uint16_t channels, std::uint32_t frame, std::uint16_t channel) {
    std::int16_t value = 0;
    // Copied as bytes, so the data may start at an odd address.
    std::memcpy(&value, buffer.data + (std::size_t{frame} * channels + channel) * 2, 2);
    return static_cast<float>(value) * (1.0f / 32768.0f);
}

// Enters the head buffer: its position at its play start, its loops.
void enterBuffer(SourceVoice& voice, std::uint64_t carry) {
    const VoiceBuffer& buffer = voice.queue[voice.head];
    // carry is how far, in 32.32 fixed point, the last buffer was overshot; adding it keeps the
    // pitch steady across the join.
    voice.position = (std::uint64_t{buffer.playBegin} << 32) + carry;
    voice.loopsLeft = buffer.loopCount;
    voice.bufferEntered = true;
}

// Drops the head buffer and queues its end. The context is read first, because head moves on. The
// next buffer is not entered here, so the caller must do that or leave it to mixVoice.
void popBuffer(Engine& engine, SourceVoice& voice) {
    void* context = voice.queue[voice.head].context;
    voice.head = (voice.head + 1) % kMaxBuffersQueued;
    --voice.queued;
    voice.bufferEntered = false;
    reportBufferEnd(engine, voice, context);
}

// The frame after frame in playing order, for interpolation; false at the
// end of what is queued.
bool nextFrame(const SourceVoice& voice, std::uint32_t frame, const VoiceBuffer** buffer, std::uint32_t* next) {
    const VoiceBuffer& current = voice.queue[voice.head];
    const std::uint32_t end = voice.loopsLeft > 0 ? loopEnd(voice, current) : playEnd(voice, current);
    if (frame + 1 < end) {
        *buffer = &current;
        *next = frame + 1;
        return true;
    }
    // The last frame of a loop blends towards the loop's first frame, so the jump back makes no
    // step in the sound.
    if (voice.loopsLeft > 0) {
        *buffer = &current;
        *next = current.loopBegin;
        return true;
    }
    if (voice.queued > 1) {
        const VoiceBuffer& following = voice.queue[(voice.head + 1) % kMaxBuffersQueued];
        *buffer = &following;
        *next = following.playBegin;
        // A following buffer with no frame at its play start cannot be read; the caller then
        // blends towards silence.
        return framesOf(voice, following) > following.playBegin;
    }
    return false;
}

// Past the loop end (while loops remain) or the play end: back to the loop
// start, or on into the next buffer with what was overshot.
void crossBoundaries(Engine& engine, SourceVoice& voice) {
    // Repeats because one step may cross several ends, for instance at a high ratio over short
    // loops or buffers.
    while (voice.queued > 0) {
        const VoiceBuffer& current = voice.queue[voice.head];
        const std::uint64_t regionEnd =
            std::uint64_t{voice.loopsLeft > 0 ? loopEnd(voice, current) : playEnd(voice, current)} << 32;
        if (voice.position < regionEnd) {
            break;
        }
        if (voice.loopsLeft > 0) {
            // Goes back by the loop's length and not to its start, so the overshoot is kept: with
            // a loop from 100 to 200, position 200.5 becomes 100.5. A loop count of 2 plays the
            // region three times, as the count reaches zero on the second jump back. An infinite
            // count is not lowered.
            voice.position -= std::uint64_t{loopEnd(voice, current) - current.loopBegin} << 32;
            if (voice.loopsLeft != kLoopInfinite) {
                --voice.loopsLeft;
            }
            continue;
        }
        // With the play end at 1000 and the position at 1000.25, the next buffer starts a quarter
        // of a frame in.
        const std::uint64_t carry = voice.position - regionEnd;
        popBuffer(engine, voice);
        if (voice.queued == 0) {
            voice.position = 0;
            break;
        }
        enterBuffer(voice, carry);
    }
}

// One frame with every boundary looked at: interpolation across a loop or
// into the next buffer, loops, buffer ends.
void mixFrame(Engine& engine, SourceVoice& voice, float* const* destinations, std::uint32_t f, std::uint64_t step) {
    const std::uint16_t channels = voice.channels;
    {
        const VoiceBuffer& buffer = voice.queue[voice.head];
        const auto frame = static_cast<std::uint32_t>(voice.position >> 32);
        const float t = static_cast<float>(voice.position & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        float in[2];
        const VoiceBuffer* following = nullptr;
        std::uint32_t next = 0;
        // On a whole frame there is nothing to blend, so the next frame is not looked up.
        const bool hasNext = t != 0.0f && nextFrame(voice, frame, &following, &next);
        for (std::uint16_t c = 0; c < channels; ++c) {
            const float a = sampleAt(buffer, channels, frame, c);
            // With nothing queued after the last frame, it blends towards zero.
            const float b = hasNext ? sampleAt(*following, channels, next, c) : 0.0f;
            in[c] = (t != 0.0f ? a + (b - a) * t : a) * voice.volume * voice.channelVolumes[c];
        }
        for (std::uint32_t slot = 0; slot < 3; ++slot) {
            float* out = destinations[slot];
            if (out == nullptr) {
                continue;
            }
            const float* m = voice.matrix[slot];
            // A mono voice uses only the first column of the matrix, entries 0 and 2.
            if (channels == 1) {
                out[2 * f] += m[0] * in[0];
                out[2 * f + 1] += m[2] * in[0];
            } else {
                out[2 * f] += m[0] * in[0] + m[1] * in[1];
                out[2 * f + 1] += m[2] * in[0] + m[3] * in[1];
            }
        }
        voice.position += step;
        // Counts output frames, not source frames: at ratio 2, 100 output frames add 100 while the
        // position moves 200.
        voice.samplesPlayed += 1;
        // May empty the queue or change the head buffer, so the caller must test queued again
        // before the next frame.
        crossBoundaries(engine, voice);
    }
}

// Frames that lie wholly inside the current region with their next frame:
// the gains folded once, no boundary to look at.
template <bool kStereo, bool kInterpolate>
void mixRun(SourceVoice& voice, const VoiceBuffer& buffer, float* const* destinations, std::uint32_t first,
            std::uint32_t count, std::uint64_t step) {
    float gains[3][4];
    for (std::uint32_t slot = 0; slot < 3; ++slot) {
        const float* m = voice.matrix[slot];
        // The samples are read as raw 16-bit values below, so the scale to the range -1 to 1 is
        // folded into the gains.
        const float g0 = voice.volume * voice.channelVolumes[0] * (1.0f / 32768.0f);
        const float g1 = voice.volume * voice.channelVolumes[1] * (1.0f / 32768.0f);
        gains[slot][0] = m[0] * g0;
        gains[slot][1] = m[1] * g1;
        gains[slot][2] = m[2] * g0;
        gains[slot][3] = m[3] * g1;
    }
    // Needs data at an even address; mixVoice checks that before it comes here.
    const auto* samples = reinterpret_cast<const std::int16_t*>(buffer.data);
    std::uint64_t position = voice.position;
    for (std::uint32_t slot = 0; slot < 3; ++slot) {
        float* out = destinations[slot];
        if (out == nullptr) {
            continue;
        }
        const float* g = gains[slot];
        // Each destination reads the same stretch of source again from the start. The voice's own
        // position is written only after the last one, and at least one destination must be set
        // for it to advance.
        position = voice.position;
        for (std::uint32_t f = first; f < first + count; ++f) {
            const auto frame = static_cast<std::size_t>(position >> 32);
            float left = 0.0f;
            float right = 0.0f;
            if constexpr (kStereo) {
                left = samples[2 * frame];
                right = samples[2 * frame + 1];
                if constexpr (kInterpolate) {
                    const float t = static_cast<float>(position & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
                    // Reads one frame past the current one, which is why mixVoice ends a run
                    // before the region's last frame.
                    left += (samples[2 * frame + 2] - left) * t;
                    right += (samples[2 * frame + 3] - right) * t;
                }
                out[2 * f] += g[0] * left + g[1] * right;
                out[2 * f + 1] += g[2] * left + g[3] * right;
            } else {
                left = samples[frame];
                if constexpr (kInterpolate) {
                    const float t = static_cast<float>(position & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
                    left += (samples[frame + 1] - left) * t;
                }
                (void)right;
                out[2 * f] += g[0] * left;
                out[2 * f + 1] += g[2] * left;
            }
            position += step;
        }
    }
    voice.position = position;
    voice.samplesPlayed += count;
}

// Adds up to frames of one voice to its destinations, in long runs where no boundary is near and
// frame by frame elsewhere. A voice whose queue runs dry leaves the rest of the chunk as it was.
void mixVoice(Engine& engine, SourceVoice& voice, std::uint32_t frames) {
    float* destinations[3] = {nullptr, nullptr, nullptr};
    for (std::uint32_t n = 0; n < voice.sendCount; ++n) {
        destinations[n] = voice.sends[n]->mix.data();
    }
    // A voice with sends does not reach the master directly, only through its submixes.
    if (voice.sendCount == 0) {
        destinations[kMasterSlot] = engine.master.data();
    }
    const double ratio = std::min(voice.ratio, voice.maxRatio);
    // A ratio of 1 gives exactly kOne, which the test for the path without interpolation depends
    // on.
    const auto step = static_cast<std::uint64_t>(ratio * static_cast<double>(kOne));
    const std::uint16_t channels = voice.channels;
    // Data in buffers is read as 16-bit samples; an odd address takes the
    // frame-by-frame path, which copies bytes.
    for (std::uint32_t f = 0; f < frames && voice.queued > 0;) {
        if (!voice.bufferEntered) {
            enterBuffer(voice, 0);
        }
        // Fetched again each round, since crossing a boundary can change the head buffer, and
        // using up the loops changes the region's end.
        const VoiceBuffer& buffer = voice.queue[voice.head];
        const std::uint32_t end = voice.loopsLeft > 0 ? loopEnd(voice, buffer) : playEnd(voice, buffer);
        const bool aligned = (reinterpret_cast<std::uintptr_t>(buffer.data) & 1u) == 0;
        // Positions below end - 1 keep the next frame inside the region.
        const std::uint64_t limit = std::uint64_t{end - 1} << 32;
        // A step of zero, from a tiny or zero ratio, would divide by zero below, so it goes frame
        // by frame.
        if (aligned && voice.position < limit && step != 0) {
            // Rounds up to count the frames that start before limit. With end 1000, position 990
            // and step 2, limit is 999 and fit is 5: frames 990 to 998 are read, the last with 999
            // as its neighbour, and the position lands on 1000.
            const std::uint64_t fit = (limit - voice.position + step - 1) / step;
            const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(fit, frames - f));
            // Whole steps from a whole position stay on whole frames, so blending would change
            // nothing.
            const bool whole = step == kOne && (voice.position & 0xFFFFFFFFu) == 0;
            if (channels == 2) {
                whole ? mixRun<true, false>(voice, buffer, destinations, f, count, step)
                      : mixRun<true, true>(voice, buffer, destinations, f, count, step);
            } else {
                whole ? mixRun<false, false>(voice, buffer, destinations, f, count, step)
                      : mixRun<false, true>(voice, buffer, destinations, f, count, step);
            }
            f += count;
            // A step above one can carry the run past the region's end, as well as past limit.
            crossBoundaries(engine, voice);
            continue;
        }
        // Takes the region's last frame, whose neighbour may be the loop's start or lie in the
        // next buffer, and all data at odd addresses.
        mixFrame(engine, voice, destinations, f, step);
        ++f;
    }
}

// The order matters: the submixes are cleared before any voice adds to them, and go into the
// master only once every voice is in. Needs the mixer lock, and no more than kChunkFrames frames.
void mixChunk(Engine& engine, std::int16_t* out, std::uint32_t frames) {
    std::fill(engine.master.begin(), engine.master.begin() + std::size_t{frames} * 2, 0.0f);
    for (SubmixVoice* submix : engine.submixes) {
        std::fill(submix->mix.begin(), submix->mix.begin() + std::size_t{frames} * 2, 0.0f);
    }
    for (SourceVoice* voice : engine.voices) {
        if (voice->started && voice->queued > 0) {
            mixVoice(engine, *voice, frames);
        }
    }
    // Looping buffers (movie sound) are heard as written, apart from the
    // game's master volume.
    std::fill(engine.direct.begin(), engine.direct.begin() + std::size_t{frames} * 2, 0.0f);
    for (LoopingBuffer* ring : engine.rings) {
        mixLoopingBuffer(*ring, engine.direct.data(), frames);
    }
    for (SubmixVoice* submix : engine.submixes) {
        if (submix->reverbOn && submix->reverb != nullptr) {
            // Works on the submix in place and before its volume, so the volume scales the reverb
            // too.
            submix->reverb->process(submix->mix.data(), frames);
        }
        for (std::size_t n = 0; n < std::size_t{frames} * 2; ++n) {
            engine.master[n] += submix->mix[n] * submix->volume;
        }
    }
    for (std::size_t n = 0; n < std::size_t{frames} * 2; ++n) {
        const float value = (engine.master[n] * engine.masterVolume + engine.direct[n]) * 32768.0f;
        // Clamped before the conversion, as a full-scale sum of 1.0 becomes 32768, one more than
        // 16 bits can hold.
        out[n] = static_cast<std::int16_t>(std::lround(std::clamp(value, -32768.0f, 32767.0f)));
    }
    // Counts silent frames as well, so it serves as a clock of the output.
    engine.mixedFrames += frames;
}

}  // namespace

void mixFrames(Engine& engine, std::int16_t* out, std::uint32_t frames) {
    while (frames > 0) {
        // 10000 frames are mixed as 4096, 4096 and 1808. The caller's lock covers them all, so
        // buffer-end callbacks wait until the last chunk is done.
        const std::uint32_t chunk = std::min(frames, kChunkFrames);
        mixChunk(engine, out, chunk);
        out += std::size_t{chunk} * 2;
        frames -= chunk;
    }
}

}  // namespace Platform::Audio
