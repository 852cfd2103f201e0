// The game's sound object on the audio engine: start-up and shut-down, and
// the platform voice operations of the effect and music channels.
#include "framework/sound/sound.h"

#include <cmath>

#include "framework/core/text_helpers.h"
#include "framework/sound/sound_channel_controller.h"
#include "framework/sound/sound_data.h"
#include "framework/sound/sound_stream_params.h"

namespace Audio = Platform::Audio;

namespace {

// setReverbNow turns entries 0, 1, 4 and 6 of such a record into whole numbers and passes 2, 3, 5
// and 7 to 10 on as floats. It does not convert the last two.
constexpr float kDefaultReverb[FSoundBase::kReverbValues] = {0,   -100, 1.5f, 0.83f, -2602, 0.007f, 200,
                                                             0.01f, 100,  100,  5000,  80,    0};

// Two consecutive ids belong to music. Callers test this before they use id - kFirstBgmId as an
// index into m_musicVoices, so the subtraction stays within 0 and 1.
bool isMusicId(std::int32_t id) { return id >= FSoundBase::kFirstBgmId && id < FSoundBase::kFirstBgmId + 2; }

// A room value in millibels as a whole number; out-of-range or NaN values
// from a table never reach the conversion.
std::int32_t millibels(float value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    // The clamp comes before the cast because converting a float that does not fit the integer
    // type is undefined. 250000 becomes 100000, -2602 stays as it is, and a fraction is dropped
    // toward zero.
    return static_cast<std::int32_t>(value < -100000.0f ? -100000.0f : (value > 100000.0f ? 100000.0f : value));
}

// The result is 9 whatever the engine code was, so a caller can log and return in one expression.
// The engine's own code survives only in the log line.
int failed(std::uint32_t level, const char* call, Audio::Result result) {
    frameworkLog(level, "%s = 0x%08x\n", call, static_cast<unsigned>(result));
    return 9;
}

}  // namespace

// terminate leaves the set pointers null, so after it the deletes here do nothing.
FSound::~FSound() {
    finishLockStepCapture();
    for (ChannelVoices*& set : m_channelVoices) {
        delete set;
        set = nullptr;
    }
}

// Mode 0 is the stereo voice and mode 1 the mono one. Any other value, such as the initial -1,
// gives null, which callers have to check before using the voice.
FSound::ChannelVoice* FSound::ChannelVoices::current() {
    return mode == 0 ? &stereo : (mode == 1 ? &mono : nullptr);
}

void FSound::ChannelVoices::selectVoice(std::int32_t newMode) {
    // On a change of mode the voice left behind is stopped and emptied, otherwise its queued sound
    // could go on beside the new one. Choosing the same mode again leaves the voice alone, and
    // from -1 there is nothing to stop.
    if (newMode != mode && mode != -1) {
        if (ChannelVoice* old = current()) {
            Audio::stopVoice(old->voice);
            Audio::flushBuffers(old->voice);
        }
    }
    mode = newMode;
}

int FSound::ChannelVoices::setVoiceRatio(float ratio) {
    ChannelVoice* voice = current();
    if (voice == nullptr) {
        return 9;
    }
    // Both rates are converted to float first, as a whole-number division would give 0 for a sound
    // below the engine rate. A sound recorded at half the engine rate and played with ratio 2 gets
    // 0.5 * 2 = 1. sampleRate is the rate of the last sound submitted by prepareSeVoice.
    const float rate = static_cast<float>(voice->sampleRate) / static_cast<float>(Audio::kEngineRate);
    return Audio::setFrequencyRatio(voice->voice, rate * ratio) == Audio::kOk ? 0 : 9;
}

int FSound::ReverbRoute::attachVoice(Audio::SourceVoice* voice) {
    // Without a route the voice keeps its present output and this counts as success.
    // setOutputLevels then sets the voice's matrix directly.
    if (!ready) {
        return 0;
    }
    Audio::SubmixVoice* sends[2] = {dry, reverb};
    if (Audio::setOutputVoices(voice, sends, 2) != Audio::kOk) {
        return 9;
    }
    // A temporary record, since setLevels needs no more than the voice and its channel count. The
    // starting levels are full on both sides, dry and wet alike.
    ChannelVoice attached;
    attached.voice = voice;
    attached.channels = Audio::getVoiceChannels(voice);
    setLevels(attached, 1.0f, 1.0f, 1.0f);
    return 0;
}

// Sends the voice to both submixes with the same left and right balance, the reverb share scaled
// by send. Left 0.8, right 0.4 and send 0.5 give 0.8 and 0.4 dry, 0.4 and 0.2 wet. Voices with
// other than one or two channels keep their levels.
void FSound::ReverbRoute::setLevels(const ChannelVoice& voice, float left, float right, float send) {
    if (!ready || Audio::getSubmixChannels(dry) != 2 || Audio::getSubmixChannels(reverb) != 2) {
        return;
    }
    if (voice.channels == 1) {
        const float dryLevels[2] = {left, right};
        const float wetLevels[2] = {left * send, right * send};
        Audio::setOutputMatrix(voice.voice, dry, 1, 2, dryLevels);
        Audio::setOutputMatrix(voice.voice, reverb, 1, 2, wetLevels);
    } else if (voice.channels == 2) {
        // The zeros keep the sides apart: source left feeds only output left, and source right
        // only output right.
        const float dryLevels[4] = {left, 0.0f, 0.0f, right};
        const float wetLevels[4] = {left * send, 0.0f, 0.0f, right * send};
        Audio::setOutputMatrix(voice.voice, dry, 2, 2, dryLevels);
        Audio::setOutputMatrix(voice.voice, reverb, 2, 2, wetLevels);
    }
}

int FSound::ReverbRoute::applyParameters(const Audio::ReverbParameters& parameters) {
    if (!ready) {
        return 0;
    }
    // The parameters are remembered before the engine call, so applied holds the last ones
    // requested even when that call fails.
    applied = parameters;
    const Audio::Result result = Audio::setReverbParameters(reverb, parameters);
    return result == Audio::kOk ? 0 : failed(1, "IXAudio2SubmixVoice::SetEffectParameters()", result);
}

// Gives an unprocessed sound: the effect is off, the reverb submix is silent and the dry one is at
// full volume. prepareSeVoice undoes this when a sound asks for reverb 0.
void FSound::ReverbRoute::reset() {
    if (!ready) {
        return;
    }
    Audio::enableReverb(reverb, false);
    Audio::setSubmixVolume(reverb, 0.0f);
    Audio::setSubmixVolume(dry, 1.0f);
}

void FSound::ReverbRoute::destroy() {
    // With ready cleared, later calls to setLevels, applyParameters and reset return early and do
    // not touch the destroyed submixes.
    ready = false;
    Audio::destroySubmixVoice(dry);
    Audio::destroySubmixVoice(reverb);
    dry = nullptr;
    reverb = nullptr;
}

// Makes both voices of an effect channel and then its route. ready is set only at the end, so
// after an early return startVoice, isVoiceFree and prepareSeVoice turn the channel down.
int FSound::createChannelVoices(ChannelVoices& set) {
    for (ChannelVoice* voice : {&set.stereo, &set.mono}) {
        voice->mode = voice == &set.stereo ? 0 : 1;
        voice->channels = voice == &set.stereo ? 2 : 1;
        if (Audio::createSourceVoice(m_engine, voice->channels, Audio::kMaxFrequencyRatio, nullptr, nullptr,
                                     &voice->voice) != Audio::kOk) {
            return 9;
        }
        Audio::Result result = Audio::setVoiceVolume(voice->voice, 1.0f);
        if (result != Audio::kOk) {
            failed(3, "IXAudio2SourceVoice::SetVolume()", result);
            Audio::destroySourceVoice(voice->voice);
            voice->voice = nullptr;
            return 9;
        }
        const float volumes[2] = {2.0f, 2.0f};
        if ((result = Audio::setChannelVolumes(voice->voice, voice->channels, volumes)) != Audio::kOk) {
            failed(3, "IXAudio2SourceVoice::SetChannelVolumes()", result);
            Audio::destroySourceVoice(voice->voice);
            voice->voice = nullptr;
            return 9;
        }
    }
    ReverbRoute& route = set.route;
    if (Audio::createSubmixVoice(m_engine, false, &route.dry) == Audio::kOk &&
        Audio::createSubmixVoice(m_engine, true, &route.reverb) == Audio::kOk) {
        // The route counts as ready only with both submixes. If either fails the route is taken
        // down, but the set still becomes ready and its voices play without reverb.
        route.ready = true;
    } else {
        route.destroy();
    }
    route.attachVoice(set.stereo.voice);
    route.attachVoice(set.mono.voice);
    set.ready = true;
    return 0;
}

int FSound::createMusicVoice(std::uint32_t index) {
    Audio::SourceVoice*& voice = m_musicVoices[index];
    // The object itself goes along as the callback's first argument, because bufferEndCallback is
    // static and has no other way to reach it. Effect voices are made without a callback, as each
    // sound is submitted to them whole.
    if (Audio::createSourceVoice(m_engine, 2, Audio::kMaxFrequencyRatio, &FSound::bufferEndCallback, this, &voice) !=
        Audio::kOk) {
        return 9;
    }
    Audio::Result result = Audio::setVoiceVolume(voice, 1.0f);
    if (result != Audio::kOk) {
        failed(3, "IXAudio2SourceVoice::SetVolume()", result);
        return 0;
    }
    const float volumes[2] = {2.0f, 2.0f};
    if ((result = Audio::setChannelVolumes(voice, 2, volumes)) != Audio::kOk) {
        failed(3, "IXAudio2SourceVoice::SetChannelVolumes()", result);
    }
    return 0;
}

// Builds from the bottom up: base, engine, voices, reverb, channels, and the threads last, since
// they work on everything made before them. The first failure of a required step ends it with that
// step's code.
int FSound::init() {
    int result = FSoundBase::init();
    if (result != 0) {
        return result;
    }
    m_engine = Audio::acquireEngine(m_lockStep ? Audio::EngineMode::LockStep : Audio::EngineMode::Device);
    if (m_engine == nullptr) {
        return failed(3, "XAudio2Create()", Audio::kFailed);
    }
    if (Audio::isSilentFallback(m_engine)) {
        frameworkLog(1, "FSound::init(): no sound device opened: playing silently\n");
    }
    // One engine serves the process: a second sound object runs as the first.
    m_lockStep = Audio::getEngineMode(m_engine) == Audio::EngineMode::LockStep;
    for (ChannelVoices*& set : m_channelVoices) {
        set = new ChannelVoices;
        if (set != nullptr) {
            // The result is not needed here: a set that could not be completed stays not ready, so
            // that one channel refuses sounds while the others work.
            createChannelVoices(*set);
        }
    }
    for (std::uint32_t index = 0; index < kBgmChannels; ++index) {
        if (createMusicVoice(index) != 0) {
            return 9;
        }
    }
    // This only computes m_nativeReverb. The loop below has to follow it to hand the values to
    // each channel's route.
    setReverbNow(kDefaultReverb, 1.0f, 1.0f);
    for (ChannelVoices* set : m_channelVoices) {
        if (set != nullptr) {
            set->route.applyParameters(m_nativeReverb);
        }
    }
    // Effect ids start at 0 and equal the index into m_channelVoices, which getChannelVoices
    // relies on.
    for (std::int32_t id = 0; id < static_cast<std::int32_t>(kSeChannels); ++id) {
        if (!addSeChannel(new FSoundChannelControllerWin32(this, id))) {
            return 13;
        }
    }
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(kBgmChannels); ++index) {
        auto* stream = new FSoundStreamParamsWin32(index);
        if (stream == nullptr || (result = stream->create()) != 0) {
            delete stream;
            return 13;
        }
        // Music ids start at kFirstBgmId, so index 1 becomes kFirstBgmId + 1 and maps back to
        // m_musicVoices[1].
        auto* channel = new FSoundChannelControllerWin32(this, kFirstBgmId + index, stream);
        if (channel == nullptr) {
            delete stream;
            return 13;
        }
        if (!addBgmChannel(channel)) {
            delete channel;
            return 13;
        }
    }
    // In lock step advanceLockStep does the work of both threads, so neither is started.
    if (m_lockStep) {
        return 0;
    }
    // terminate leaves this flag true. It is cleared before the thread is created, or a thread
    // started by a second init could see the old request and end at once.
    m_streamStop.store(false);
    Zizuz::PThreadCreateParams params(&FSound::streamThreadMain);
    params.m_userData = this;
    params.m_stackSize = 0;
    params.m_name = "FSoundStream";
    if (Zizuz::PThread::create(&m_streamThread, params) != 0) {
        return 9;
    }
    // Set only once the thread exists, so terminate never joins one that was not created.
    m_streamThreadStarted = true;
    return startUpdateThread();
}

// Takes things down in the reverse order: the update thread, the sounds, the stream thread, then
// voices, submixes and the engine. If the update thread cannot be stopped, it returns that code
// and leaves the rest standing, since the thread may still be using it.
int FSound::terminate() {
    int result = stopUpdateThread();
    if (result != 0) {
        return result;
    }
    stopAllAndWait();
    if (m_streamThreadStarted) {
        // The stop request has to come before the join, which waits for the thread to end. Only
        // after that may the music voices it feeds be destroyed.
        m_streamStop.store(true);
        std::uint32_t exitCode = 0;
        Zizuz::PThread::join(&m_streamThread, &exitCode);
        m_streamThreadStarted = false;
    }
    for (Audio::SourceVoice*& voice : m_musicVoices) {
        Audio::destroySourceVoice(voice);
        voice = nullptr;
    }
    for (ChannelVoices*& set : m_channelVoices) {
        if (set == nullptr) {
            continue;
        }
        for (ChannelVoice* voice : {&set->stereo, &set->mono}) {
            // The voices are detached and destroyed before route.destroy below, because a submix
            // must not go while a voice still sends to it.
            Audio::setOutputVoices(voice->voice, nullptr, 0);
            Audio::destroySourceVoice(voice->voice);
            voice->voice = nullptr;
        }
        set->route.destroy();
        delete set;
        set = nullptr;
    }
    if (m_engine != nullptr) {
        Audio::releaseEngine(m_engine);
        m_engine = nullptr;
    }
    finishLockStepCapture();
    return FSoundBase::terminate();
}

// Gives null for music ids and others out of range, and also for an effect channel before init or
// after terminate. Callers use that null to tell that there is no effect voice to act on.
FSound::ChannelVoices* FSound::getChannelVoices(std::int32_t id) const {
    return id >= 0 && id < static_cast<std::int32_t>(kSeChannels) ? m_channelVoices[id] : nullptr;
}

namespace {

int modeNotSpecified() {
    frameworkLog(3, "FSoundWin32:mode is not specified.");
    return 9;
}

}  // namespace

int FSound::startVoice(std::int32_t id) {
    if (isMusicId(id)) {
        const Audio::Result result = Audio::startVoice(m_musicVoices[id - kFirstBgmId]);
        return result == Audio::kOk ? 0 : failed(1, "IXAudio2SourceVoice::Start()", result);
    }
    ChannelVoices* set = getChannelVoices(id);
    if (set == nullptr || !set->ready) {
        return 9;
    }
    // The mode is chosen by prepareSeVoice, so a channel that has never had a sound prepared ends
    // here with 9.
    ChannelVoice* voice = set->current();
    if (voice == nullptr) {
        return modeNotSpecified();
    }
    return Audio::startVoice(voice->voice) == Audio::kOk ? 0 : 9;
}

// Stops and empties the voice, so the sound cannot be resumed afterwards; pauseVoice keeps the
// queue. An unknown or inactive channel counts as already stopped and gives 0.
int FSound::stopVoice(std::int32_t id) {
    FSoundChannelController* channel = findChannel(id);
    if (channel == nullptr) {
        return 0;
    }
    lockChannel(channel);
    int result = 0;
    if (channel->isActive()) {
        if (isMusicId(id)) {
            Audio::SourceVoice* voice = m_musicVoices[id - kFirstBgmId];
            FSoundStreamParamsWin32* stream = streamOf(channel);
            Audio::Result step = Audio::stopVoice(voice);
            if (step != Audio::kOk) {
                result = failed(1, "IXAudio2SourceVoice::Stop()", step);
            } else {
                // m_flushing is raised before the flush and m_flushed only after it succeeded.
                // Being atomic, the two let another thread tell a flush that has begun from one
                // that has been carried out. Neither is touched when the stop itself fails.
                stream->m_flushing.store(true);
                if ((step = Audio::flushBuffers(voice)) != Audio::kOk) {
                    result = failed(1, "IXAudio2SourceVoice::FlushSourceBuffers()", step);
                } else {
                    stream->m_flushed.store(true);
                }
            }
        } else if (ChannelVoices* set = getChannelVoices(id); set != nullptr && set->ready) {
            // Both voices are handled whatever the mode, so this works without a current voice and
            // leaves no buffer queued on either.
            for (ChannelVoice* voice : {&set->stereo, &set->mono}) {
                Audio::stopVoice(voice->voice);
                Audio::flushBuffers(voice->voice);
            }
        }
    }
    unlockChannel(channel);
    return result;
}

int FSound::pauseVoice(std::int32_t id) {
    FSoundChannelController* channel = findChannel(id);
    if (channel == nullptr) {
        return 0;
    }
    lockChannel(channel);
    int result = 0;
    if (channel->isActive()) {
        if (isMusicId(id)) {
            // The voice is stopped without a flush. Its buffers stay queued, and resumeVoice
            // continues from the same position.
            const Audio::Result step = Audio::stopVoice(m_musicVoices[id - kFirstBgmId]);
            result = step == Audio::kOk ? 0 : failed(1, "IXAudio2SourceVoice::Stop()", step);
        } else if (ChannelVoices* set = getChannelVoices(id); set != nullptr && set->current() != nullptr) {
            Audio::stopVoice(set->current()->voice);
        }
        // A failed stop leaves the channel unmarked, so m_paused is not set for music that is
        // still playing.
        if (result == 0) {
            channel->m_paused = true;
        }
    }
    unlockChannel(channel);
    return result;
}

int FSound::resumeVoice(std::int32_t id) {
    FSoundChannelController* channel = findChannel(id);
    if (channel == nullptr) {
        return 0;
    }
    lockChannel(channel);
    int result = 0;
    // Only a channel marked by pauseVoice is started, so a call for a playing or stopped one
    // changes nothing and gives 0. After a failed start the mark stays and the call can be
    // repeated.
    if (channel->m_paused) {
        if (isMusicId(id)) {
            const Audio::Result step = Audio::startVoice(m_musicVoices[id - kFirstBgmId]);
            result = step == Audio::kOk ? 0 : failed(1, "IXAudio2SourceVoice::Start()", step);
        } else if (ChannelVoices* set = getChannelVoices(id); set != nullptr && set->current() != nullptr) {
            Audio::startVoice(set->current()->voice);
        }
        if (result == 0) {
            channel->m_paused = false;
        }
    }
    unlockChannel(channel);
    return result;
}

int FSound::setMasteringVolume(float volume) {
    const Audio::Result result = Audio::setMasterVolume(m_engine, volume);
    return result == Audio::kOk ? 0 : failed(3, "IXAudio2MasteringVoice::SetVolume()", result);
}

int FSound::setOutputLevels(std::int32_t id, float left, float right) {
    if (isMusicId(id)) {
        Audio::SourceVoice* voice = m_musicVoices[id - kFirstBgmId];
        const std::uint16_t channels = Audio::getVoiceChannels(voice);
        const float mono[2] = {left, right};
        const float stereo[4] = {left, 0.0f, 0.0f, right};
        const Audio::Result result =
            Audio::setOutputMatrix(voice, nullptr, channels, 2, channels == 1 ? mono : stereo);
        return result == Audio::kOk ? 0 : failed(1, "IXAudio2SourceVoice::SetOutputMatrix()", result);
    }
    ChannelVoices* set = getChannelVoices(id);
    FSoundChannelController* channel = findChannel(id);
    if (set == nullptr || channel == nullptr) {
        return 0;
    }
    ChannelVoice* voice = set->current();
    // With no mode chosen there is no voice to set, and this is not an error. setFrequencyRatio
    // reports the same state with 9.
    if (voice == nullptr) {
        return 0;
    }
    // m_reverbSend counts only for a channel that uses reverb 0 and has at least one source. Any
    // other channel feeds the reverb submix at the full left and right levels.
    const float send = channel->m_reverb == 0 && !channel->m_sources.isEmpty() ? m_reverbSend : 1.0f;
    if (set->route.ready) {
        set->route.setLevels(*voice, left, right, send);
    } else if (voice->channels == 1 || voice->channels == 2) {
        const float mono[2] = {left, right};
        const float stereo[4] = {left, 0.0f, 0.0f, right};
        Audio::setOutputMatrix(voice->voice, nullptr, voice->channels, 2, voice->channels == 1 ? mono : stereo);
    }
    return 0;
}

int FSound::setFrequencyRatio(std::int32_t id, float ratio) {
    if (isMusicId(id)) {
        FSoundChannelController* channel = findChannel(id);
        int result = 0;
        // The lock is held from the test of m_data to the end of its use. A channel that is
        // inactive or has no sound gives 0 with its ratio unchanged.
        lockChannel(channel);
        if (channel->isActive() && channel->m_data != nullptr) {
            const float rate = static_cast<float>(channel->m_data->getSampleRate()) / Audio::kEngineRate;
            const Audio::Result step = Audio::setFrequencyRatio(m_musicVoices[id - kFirstBgmId], ratio * rate);
            result = step == Audio::kOk ? 0 : failed(1, "IXAudio2SourceVoice::SetFrequencyRatio()", step);
        }
        unlockChannel(channel);
        return result;
    }
    ChannelVoices* set = getChannelVoices(id);
    if (set == nullptr || set->current() == nullptr) {
        return modeNotSpecified();
    }
    set->setVoiceRatio(ratio);
    return 0;
}

// A voice is free when no buffer is queued on it. A paused voice keeps its queue and is therefore
// busy, as is one repeating an endless loop until it is flushed. A failed state query also counts
// as busy.
bool FSound::isVoiceFree(std::int32_t id) {
    Audio::VoiceState state{};
    if (isMusicId(id)) {
        return Audio::getVoiceState(m_musicVoices[id - kFirstBgmId], &state) == Audio::kOk &&
               state.buffersQueued == 0;
    }
    ChannelVoices* set = getChannelVoices(id);
    if (set == nullptr || !set->ready) {
        return false;
    }
    ChannelVoice* voice = set->current();
    // No mode has been chosen yet, so nothing was ever submitted to this channel.
    if (voice == nullptr) {
        return true;
    }
    return Audio::getVoiceState(voice->voice, &state) == Audio::kOk && state.buffersQueued == 0;
}

// Checks the sound, picks the mono or stereo voice, queues the whole sound as one buffer and sets
// rate and reverb. It does not start the voice; that is left to startVoice.
int FSound::prepareSeVoice(FSoundChannelController* channel, FSoundData* data, float ratio, std::int32_t reverb,
                           bool) {
    if (isMusicId(channel->m_id)) {
        frameworkLog(3, "FSoundWin32:No effects on BGM:[channel:%d][file:%s]\n", channel->m_id, data->getName());
        return 9;
    }
    // The engine plays 16-bit PCM only: other kinds would be heard as noise.
    if (data->getKind() != FSoundData::kPcm || data->getData() == nullptr || data->getBlockAlign() == 0) {
        frameworkLog(1, "FSoundWin32:no decoder for this sound:[kind:%u][file:%s]\n", data->getKind(),
                     data->getName());
        return 9;
    }
    ChannelVoices* set = getChannelVoices(channel->m_id);
    // The channel must be empty first, because a buffer submitted to a busy voice would wait
    // behind the old sound.
    if (set == nullptr || !set->ready || !isVoiceFree(channel->m_id)) {
        return 9;
    }
    // One channel takes the mono voice and every other count the stereo one. current() below
    // cannot be null after this.
    set->selectVoice(data->getChannels() == 1 ? 1 : 0);
    ChannelVoice* voice = set->current();
    Audio::VoiceBuffer buffer;
    buffer.flags = Audio::kEndOfStream;
    // Cuts an incomplete last frame off: 1003 bytes with a block of 4 leave 1003 - 3 = 1000. The
    // check above has already refused a block size of 0, which would make the remainder undefined.
    buffer.bytes = data->getDataSize() - data->getDataSize() % data->getBlockAlign();
    buffer.data = data->getData();
    if (channel->m_loop) {
        buffer.loopBegin = data->getLoopStart();
        // The engine takes a start and a length, the sound holds a start and an end. A loop from
        // 1000 to 5000 gives a length of 4000.
        buffer.loopLength = data->getLoopEnd() - data->getLoopStart();
        buffer.loopCount = Audio::kLoopInfinite;
    }
    int result = 9;
    if (Audio::submitBuffer(voice->voice, buffer) == Audio::kOk) {
        // Stored before setVoiceRatio runs below, since that reads it; otherwise the pitch would
        // follow the previous sound's rate.
        voice->sampleRate = data->getSampleRate();
        result = Audio::setFrequencyRatio(voice->voice, static_cast<float>(voice->sampleRate) /
                                                            static_cast<float>(Audio::kEngineRate)) == Audio::kOk
                     ? 0
                     : 9;
    }
    // Replaces the plain rate set above with the rate times the caller's ratio. The value returned
    // still tells only whether the submit and the plain rate succeeded.
    set->setVoiceRatio(ratio);
    if (set->route.ready) {
        // -1 plays without reverb, 0 with the current one. Any other value leaves the route as the
        // channel's last sound set it.
        if (reverb == -1) {
            set->route.reset();
        } else if (reverb == 0) {
            Audio::enableReverb(set->route.reverb, true);
            Audio::setSubmixVolume(set->route.dry, m_reverbDry);
            Audio::setSubmixVolume(set->route.reverb, m_reverbWet);
            set->route.applyParameters(m_nativeReverb);
        }
    }
    return result;
}

// m_nativeReverb is shared by all channels, but only this channel's route receives the new values
// now. The others keep what they have until a sound with reverb 0 is prepared on them.
int FSound::applyChannelReverb(std::int32_t id, const float* record, float wet, float dry) {
    if (isMusicId(id)) {
        frameworkLog(3, "FSoundWin32:No reverb on BGM:[channel:%d]\n", id);
        return 9;
    }
    setReverbNow(record, wet, dry);
    if (ChannelVoices* set = getChannelVoices(id)) {
        set->route.applyParameters(m_nativeReverb);
    }
    return 0;
}

int FSound::setReverbNow(const float* record, float wet, float dry) {
    FSoundBase::setReverbNow(record, wet, dry);
    // The values are taken from the base class's record after its call, not from the argument.
    // Only m_nativeReverb changes here; what is heard changes once applyParameters passes it to a
    // route.
    const float* r = m_reverbRecord;
    m_nativeReverb = Audio::convertReverbParameters(millibels(r[0]), millibels(r[1]), r[2], r[3], millibels(r[4]),
                                                    r[5], millibels(r[6]), r[7], r[8], r[9], r[10]);
    return 0;
}
