// Music streaming: a reader fills a ring of three buffers ahead of the music
// voice, the voice's buffer-end callback hands them on, and the stream wraps
// from the loop end to the loop start inside a buffer. Also the lock-step
// frame, which does the threads' work at one fixed point.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/thread.h"
#include "framework/core/file_system.h"
#include "framework/core/text_helpers.h"
#include "framework/sound/sound.h"
#include "framework/sound/sound_channel_controller.h"
#include "framework/sound/sound_data.h"
#include "framework/sound/sound_stream_params.h"
#include "platform/os/file.h"

namespace Audio = Platform::Audio;

namespace {

constexpr std::uint32_t kBufferBytes = FSoundStreamParams::kBufferBytes;

// Holds a stream's reader lock for a scope.
class ReaderLock {
public:
    explicit ReaderLock(FSoundStreamParams& stream) : m_stream(stream) { m_stream.m_readerLock.lock(); }
    ~ReaderLock() { m_stream.m_readerLock.unlock(); }
    // A copy would unlock the same lock a second time.
    ReaderLock(const ReaderLock&) = delete;
    ReaderLock& operator=(const ReaderLock&) = delete;

private:
    FSoundStreamParams& m_stream;
};

}  // namespace

// The cast is unchecked: the channel's stream state must really be an FSoundStreamParamsWin32.
FSoundStreamParamsWin32* FSound::streamOf(FSoundChannelController* channel) const {
    return static_cast<FSoundStreamParamsWin32*>(channel->m_streamState);
}

// Works in two steps held in m_readPending: one call plans a read, the next carries it out and
// puts the result into the ring. Callers therefore call it twice for each buffer. It answers 0
// also when there was nothing to do, and 1 only when there is no sound data.
int FSound::refillStream(FSoundChannelController* channel, FSoundData* data) {
    FSoundStreamParams& stream = *channel->m_streamState;
    // Held over the whole call, file read included, so one thread reads at a time. m_streamLock
    // covers only the ring work below, so takeStreamBuffer need not wait for the disk.
    ReaderLock reader(stream);
    if (stream.m_stopRequest.load()) {
        // Acknowledged under the reader lock, so no read of this stream is under way at that
        // moment.
        stream.m_stopAcknowledge.store(true);
        return 0;
    }
    if (data == nullptr) {
        data = channel->m_data;
    }
    if (data == nullptr) {
        return 1;
    }
    if (stream.m_endReached) {
        return 0;
    }
    bool emptyRead = false;
    bool reachedEnd = false;
    std::uint32_t nextPosition = stream.m_readPosition;
    if (stream.m_readPending) {
        std::uint32_t n = data->read(stream.m_readBuffer, stream.m_readPosition, stream.m_readSize, kBufferBytes);
        // Nothing came although bytes were asked for; an empty request is not mistaken for a
        // damaged file.
        emptyRead = n == 0 && stream.m_readSize != 0;
        nextPosition = stream.m_readPosition + n;
        // The read reached the loop end, perhaps past it, so n is cut to what lies before the end.
        // The sum is taken in 64 bits so that it cannot wrap.
        if (std::uint64_t{stream.m_readPosition} + n >= stream.m_loopEnd) {
            n = stream.m_loopEnd - stream.m_readPosition;
            nextPosition = stream.m_loopStart;
            reachedEnd = true;
            if (channel->m_loop) {
                // The rest of the buffer from the loop start, as often as a
                // loop shorter than a buffer needs.
                const std::uint32_t room = kBufferBytes - (data->isOpusStream() ? data->getPacketBytes() : 0);
                // For Opus, room stops one packet short of the buffer's end, which leaves space
                // for a packet that runs past the request. With room 5000, n at 1500 and a loop of
                // 1000 bytes, the passes add 1000, 1000, 1000 and 500, and reading goes on 500
                // bytes behind the loop start.
                while (n < room) {
                    const std::uint32_t want = std::min(room - n, stream.m_loopEnd - nextPosition);
                    // The last argument is the space truly left in the buffer, which can be more
                    // than want.
                    std::uint32_t got = data->read(stream.m_readBuffer + n, nextPosition, want, kBufferBytes - n);
                    // Whole Opus packets may run past what was asked.
                    got = std::min(got, want);
                    // Without this stop, a file that gives nothing would keep the loop turning for
                    // good. What was gathered so far still goes into the ring.
                    if (got == 0) {
                        break;
                    }
                    n += got;
                    nextPosition += got;
                    if (nextPosition >= stream.m_loopEnd) {
                        nextPosition = stream.m_loopStart;
                    }
                }
            }
        }
        stream.m_pendingLength = n;
    }
    stream.m_streamLock.lock();
    // While the ring is full no new read is planned, so further calls leave the file alone until
    // takeStreamBuffer frees a slot.
    if (stream.m_ringCount == FSoundStreamParams::kRingSlots) {
        stream.m_streamLock.unlock();
        return 0;
    }
    if (!stream.m_readPending) {
        const std::uint32_t left = stream.m_loopEnd - stream.m_readPosition;
        // A read is planned no further than the loop end; the wrap is made when the read is
        // carried out.
        stream.m_readSize = left < kBufferBytes ? left : kBufferBytes;
        stream.m_readPending = true;
    } else {
        if (stream.m_pendingLength > 0) {
            FSoundStreamParams::Slot& slot = stream.m_ring[stream.m_ringWrite];
            std::memcpy(slot.buffer, stream.m_readBuffer, stream.m_pendingLength);
            slot.size = stream.m_pendingLength;
            ++stream.m_ringCount;
            stream.m_ringWrite = (stream.m_ringWrite + 1) % FSoundStreamParams::kRingSlots;
            if (reachedEnd && !channel->m_loop) {
                // Set when the last buffer enters the ring, not when it has been heard.
                // onBufferEnd looks at it only after the ring has run empty.
                stream.m_endReached = true;
            }
            // The position moves on only together with a filled slot, so nothing is skipped when a
            // read gives no bytes.
            stream.m_readPosition = nextPosition;
        } else if (emptyRead) {
            // A file that gives nothing where the sound should go on (damaged
            // or cut short) ends the stream instead of stalling it.
            stream.m_endReached = true;
        }
        stream.m_readPending = false;
    }
    stream.m_streamLock.unlock();
    return 0;
}

// Copies the oldest slot out and answers its size, or 0 with destination untouched when the ring
// is empty. The destination must have room for a whole slot.
std::uint32_t FSound::takeStreamBuffer(FSoundChannelController* channel, std::uint8_t* destination) {
    FSoundStreamParams& stream = *channel->m_streamState;
    stream.m_streamLock.lock();
    std::uint32_t size = 0;
    if (stream.m_ringCount > 0) {
        const FSoundStreamParams::Slot& slot = stream.m_ring[stream.m_ringRead];
        size = slot.size;
        std::memcpy(destination, slot.buffer, size);
        --stream.m_ringCount;
        stream.m_ringRead = (stream.m_ringRead + 1) % FSoundStreamParams::kRingSlots;
        // Counts bytes handed out for the voice, which is ahead of what has been heard.
        stream.m_playedPosition += size;
        // A loop shorter than a buffer wraps more than once.
        while (stream.m_playedPosition >= stream.m_loopEnd && stream.m_loopEnd > stream.m_loopStart) {
            // With a loop from 1000 to 5000, 4500 plus a buffer of 2000 is 6500, which becomes
            // 2500 and counts one loop. A sound that does not loop has its start at 0, so reaching
            // its end also sets the position to 0 and counts one.
            stream.m_playedPosition -= stream.m_loopEnd - stream.m_loopStart;
            // The counter stops at its largest value instead of going back to 0.
            if (stream.m_loopCounter != 0xFFFFFFFFu) {
                ++stream.m_loopCounter;
            }
        }
    }
    stream.m_streamLock.unlock();
    return size;
}

int FSound::submitStreamBuffer(FSoundChannelController* channel, std::uint32_t index) {
    FSoundStreamParams& stream = *channel->m_streamState;
    Audio::VoiceBuffer buffer;
    buffer.bytes = stream.m_submitSizes[index];
    buffer.data = stream.m_submitBuffers[index];
    // Comes back in bufferEndCallback, which finds the channel by it.
    buffer.context = channel;
    return Audio::submitBuffer(m_musicVoices[stream.m_musicIndex & 1], buffer) == Audio::kOk ? 0 : 9;
}

int FSound::prepareBgmVoice(FSoundChannelController* channel, FSoundData* data, std::uint32_t startFrame) {
    if (channel->m_streamState == nullptr || !isVoiceFree(channel->m_id)) {
        return 9;
    }
    // The music voices are stereo 16-bit PCM: anything else would play as
    // noise or at twice its speed.
    if (data->getKind() != FSoundData::kPcm || data->getChannels() != 2 || data->getBlockAlign() != 4) {
        frameworkLog(1, "FSoundWin32:music must be stereo PCM:[channels:%u][kind:%u][file:%s]\n",
                     data->getChannels(), data->getKind(), data->getName());
        return 9;
    }
    // A start at or behind the end means no loop: the sound then plays once from 0 to its last
    // frame.
    const bool loops = data->getLoopStart() < data->getLoopEnd();
    const std::uint32_t start = loops ? data->getLoopStart() : 0;
    // A loop end past the sound (a tag larger than the file) ends with it.
    std::uint32_t end = loops ? data->getLoopEnd() : data->getTotalFrames();
    end = end < data->getTotalFrames() ? end : data->getTotalFrames();
    // A start frame in front of the loop start is allowed: with a loop from 1000 to 5000 and start
    // frame 0, the first 1000 frames play once as an intro.
    if (startFrame >= end || start >= end) {
        frameworkLog(1, "invalid BGM offset: offset(%d) >= loopEnd(%d)\n", static_cast<int>(startFrame),
                     static_cast<int>(end));
        return 9;
    }
    frameworkLog(2, "BGM loop info: start=%d end=%d total=%d loop=%d\n", static_cast<int>(start),
                 static_cast<int>(end), static_cast<int>(data->getTotalFrames()), loops ? 1 : 0);
    FSoundStreamParamsWin32& stream = *streamOf(channel);
    {
        // Keeps the stream thread from reading with half-set positions. The scope must end before
        // the refills below, which take the same lock.
        ReaderLock reader(stream);
        channel->m_loop = loops;
        stream.reset();
        const std::uint32_t blockAlign = data->getBlockAlign();
        // From here on positions are bytes: at four bytes a frame, frame 1000 is byte 4000.
        stream.m_loopStart = start * blockAlign;
        stream.m_loopEnd = end * blockAlign;
        stream.m_playedPosition = startFrame * blockAlign;
        stream.m_readPosition = startFrame * blockAlign;
    }
    // One call plans and one reads, so each pass fills one buffer and moves it out to be
    // submitted. The next loop then fills the three ring slots, which makes five buffers ready
    // before the voice starts. A short sound leaves later ones empty.
    for (std::uint32_t i = 0; i < 2; ++i) {
        refillStream(channel, data);
        refillStream(channel, data);
        stream.m_submitSizes[i] = takeStreamBuffer(channel, stream.m_submitBuffers[i]);
    }
    for (std::uint32_t i = 0; i < 3; ++i) {
        refillStream(channel, data);
        refillStream(channel, data);
    }
    // At an engine rate of 48000, a 44100 Hz sound with pitch 1 gets the ratio 0.91875.
    Audio::SourceVoice* voice = m_musicVoices[stream.m_musicIndex & 1];
    // The voice plays the sound at its own rate, whatever it is.
    Audio::setFrequencyRatio(voice, channel->m_pitchFade.current * static_cast<float>(data->getSampleRate()) /
                                        static_cast<float>(Audio::kEngineRate));
    for (std::uint32_t i = 0; i < 2; ++i) {
        // No first buffer means there is nothing to play, which is a failure. A missing second one
        // only means that the sound fits into a single buffer.
        if (stream.m_submitSizes[i] == 0) {
            if (i == 0) {
                return 9;
            }
            continue;
        }
        if (submitStreamBuffer(channel, i) != 0) {
            return 9;
        }
    }
    // Buffer 0 was submitted first, so it ends first and is the one to refill first.
    stream.m_submitIndex = 0;
    return 0;
}

void FSound::onBufferEnd(FSoundChannelController* channel) {
    FSoundStreamParamsWin32& stream = *streamOf(channel);
    lockChannel(channel);
    // During a flush a finished buffer is not refilled, as that would queue new sound behind it.
    if (stream.m_flushing.load()) {
        if (stream.m_flushed.load() && channel->isActive() && !isVoiceFree(channel->m_id)) {
            channel->release();
        }
        unlockChannel(channel);
        return;
    }
    if (!channel->isActive()) {
        unlockChannel(channel);
        return;
    }
    const std::uint32_t index = stream.m_submitIndex;
    // The buffer that has just ended is overwritten while the other one still plays. Buffers end
    // in the order they were submitted, so the index alternates between 0 and 1.
    const std::uint32_t taken = takeStreamBuffer(channel, stream.m_submitBuffers[index]);
    if (taken > 0) {
        stream.m_submitSizes[index] = taken;
    } else if (stream.m_endReached) {
        // The last buffer still plays: the channel ends with its callback.
        if (isVoiceFree(channel->m_id)) {
            channel->stop(0.0f);
            channel->release();
        }
        unlockChannel(channel);
        return;
    }
    // If the ring was empty before the sound's end, the buffer goes back with its old bytes and
    // size. That keeps the callbacks coming until the reader has caught up.
    submitStreamBuffer(channel, index);
    stream.m_submitIndex = index ^ 1;
    unlockChannel(channel);
}

// A plain function for the voice to call: self is the FSound, context the channel that
// submitStreamBuffer put into the buffer.
void FSound::bufferEndCallback(void* self, void* context) {
    if (context != nullptr) {
        static_cast<FSound*>(self)->onBufferEnd(static_cast<FSoundChannelController*>(context));
    }
}

std::uint64_t FSound::streamThreadMain(void* self) {
    auto* sound = static_cast<FSound*>(self);
    while (!sound->m_streamStop.load()) {
        for (std::uint32_t index = 0; index < sound->m_bgmChannels.count(); ++index) {
            FSoundChannelController* channel = sound->m_bgmChannels[index];
            if (channel->isActive()) {
                // The two calls plan and read one buffer, so each pass gives every active channel
                // at most one and no channel holds up the others for long.
                sound->refillStream(channel, nullptr);
                sound->refillStream(channel, nullptr);
            }
        }
        // Without the pause the thread would spin whenever all rings are full.
        Zizuz::sleep(1);
    }
    return 0;
}

// The difference of two rounded-down totals, so that fractions carry over instead of being lost.
// Steps worth 333.4 frames give 333, 333 and 334, as the totals are 333.4, 666.8 and 1000.2.
std::uint32_t FSound::lockStepFrames(float seconds) const {
    const double total = m_lockStepFrames + static_cast<double>(seconds) * Audio::kEngineRate;
    return static_cast<std::uint32_t>(std::floor(total)) - static_cast<std::uint32_t>(std::floor(m_lockStepFrames));
}

void FSound::advanceLockStep(float seconds, std::int16_t* out) {
    // The negated comparison turns away NaN as well as negative times.
    if (!m_lockStep || m_engine == nullptr || !(seconds >= 0.0f)) {
        return;
    }
    // The update thread's pass: commands, then every tick the game time owes.
    // A command held back behind a file read (every first play of a sound
    // preloads it) waits for the read here: its frame must not depend on how
    // fast the reading thread is.
    m_updateMutex.lock();
    executeCommands();
    while (m_pendingFileRequest != 0) {
        if (getAsyncFileState(m_pendingFileRequest) == 1) {
            Zizuz::sleep(1);
        }
        executeCommands();
    }
    m_lockStepTime += seconds;
    // With two and a half ticks owed, two run and the half stays in the difference for the next
    // call. The time scale changes how much time a tick is given, not how many ticks run.
    while (m_lockStepTime - m_lockStepTicked >= static_cast<double>(kTickSeconds)) {
        tick(m_timeScale * kTickSeconds);
        m_lockStepTicked += static_cast<double>(kTickSeconds);
    }
    m_updateMutex.unlock();
    // The stream thread's reading, until each ring is full or its sound ends.
    for (std::uint32_t index = 0; index < m_bgmChannels.count(); ++index) {
        FSoundChannelController* channel = m_bgmChannels[index];
        // Three slots at two calls each need six, so eight calls are enough to fill an empty ring.
        for (int step = 0; step < 8 && channel->isActive(); ++step) {
            refillStream(channel, nullptr);
        }
    }
    // Must come before m_lockStepFrames is advanced, because it compares the old total with the
    // new one.
    const std::uint32_t frames = lockStepFrames(seconds);
    m_lockStepFrames += static_cast<double>(seconds) * Audio::kEngineRate;
    std::vector<std::int16_t> captured;
    // A capture needs the samples even if the caller wants none, so they go into a buffer of two
    // samples a frame.
    if (out == nullptr && m_capture >= 0) {
        captured.resize(std::size_t{frames} * 2);
        out = captured.data();
    }
    Audio::advanceEngine(m_engine, frames, out);
    if (m_capture >= 0) {
        std::uint32_t written = 0;
        Platform::writeFile(static_cast<Platform::FileHandle>(m_capture), out, frames * 4, &written);
        // Counts what was really written, four bytes a frame, so that the final header matches the
        // file after a short write.
        m_capturedFrames += written / 4;
    }
}

namespace {

// A 48 kHz stereo 16-bit WAV header for that many frames.
void captureHeader(std::uint8_t* header, std::uint64_t frames) {
    // Capped so that the RIFF size, which is 36 more, still fits: 0xFFFFFFDB + 36 is 0xFFFFFFFF.
    const auto data = static_cast<std::uint32_t>(frames * 4 > 0xFFFFFFDBull ? 0xFFFFFFDBull : frames * 4);
    auto put32 = [header](std::uint32_t at, std::uint32_t value) {
        for (int n = 0; n < 4; ++n) {
            header[at + n] = static_cast<std::uint8_t>(value >> (8 * n));
        }
    };
    std::memcpy(header, "RIFF", 4);
    // The RIFF size leaves out its own first eight bytes: 44 bytes of header less 8 are 36.
    put32(4, 36 + data);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put32(16, 16);
    // Two 16-bit fields in one write, the lower one first: format 1 (PCM) and two channels. The
    // write at 32 does the same with four bytes a frame and 16 bits a sample.
    put32(20, 1 | (2u << 16));
    put32(24, Audio::kEngineRate);
    put32(28, Audio::kEngineRate * 4);
    put32(32, 4 | (16u << 16));
    std::memcpy(header + 36, "data", 4);
    put32(40, data);
}

}  // namespace

bool FSound::setLockStepCapture(const char* path) {
    Platform::FileHandle handle = Platform::kInvalidFileHandle;
    if (path == nullptr || Platform::openFileForWriting(path, &handle) != Platform::FileStatus::Ok) {
        frameworkLog(1, "FSound: cannot write the sound capture: %s\n", path != nullptr ? path : "");
        return false;
    }
    // The running capture is closed only after the new file has opened, so a bad path leaves it
    // going.
    finishLockStepCapture();
    Platform::truncateFile(handle);
    std::uint8_t header[44];
    // A header for 0 frames holds the 44 bytes free; finishLockStepCapture writes the real sizes
    // over it.
    captureHeader(header, 0);
    std::uint32_t written = 0;
    Platform::writeFile(handle, header, sizeof header, &written);
    m_capture = handle;
    m_capturedFrames = 0;
    return true;
}

void FSound::finishLockStepCapture() {
    // A negative handle means that no capture is running, so a second call does nothing.
    if (m_capture < 0) {
        return;
    }
    const auto handle = static_cast<Platform::FileHandle>(m_capture);
    std::uint8_t header[44];
    captureHeader(header, m_capturedFrames);
    std::uint64_t position = 0;
    std::uint32_t written = 0;
    Platform::seekFile(handle, 0, Platform::SeekOrigin::Begin, &position);
    Platform::writeFile(handle, header, sizeof header, &written);
    Platform::closeFile(handle);
    m_capture = -1;
}

int FSound::playSeAndWait(const char* name, bool loop, std::int32_t category, float volume, float fadeIn,
                          float fadeInStart, float pan, float pitch, std::int32_t reverb, const SoundSource* source,
                          std::uint32_t maxInstances, bool steal, float minInterval) {
    if (!m_lockStep) {
        return FSoundBase::playSeAndWait(name, loop, category, volume, fadeIn, fadeInStart, pan, pitch, reverb,
                                         source, maxInstances, steal, minInterval);
    }
    // -2 stands for "not decided yet". It must be set before the play is queued, or the result of
    // an earlier play would be taken for this one.
    m_lastPlayResult.store(-2);
    if (playSe(name, loop, category, volume, fadeIn, fadeInStart, pan, pitch, reverb, source, maxInstances, steal,
               minInterval) != 0) {
        return 9;
    }
    // The update thread's pass without its ticks: the commands queued so far,
    // this play among them. A preload that waits for a file read holds the
    // play until the read is done.
    for (int pass = 0; pass < 1000 && m_lastPlayResult.load() == -2; ++pass) {
        m_updateMutex.lock();
        executeCommands();
        m_updateMutex.unlock();
        if (m_lastPlayResult.load() == -2) {
            // The wait is outside the mutex, so other threads can take it between passes. After
            // 1000 passes without a result the play is given up.
            Zizuz::sleep(1);
        }
    }
    // Both a refused play (-1) and one still undecided (-2) are reported as 9.
    return m_lastPlayResult.load() == -1 || m_lastPlayResult.load() == -2 ? 9 : 0;
}
