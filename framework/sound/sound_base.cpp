// The sound object's life: its bank, rings and mutexes, the update thread
// and the per-tick step of every channel and mix fade.
#include "framework/sound/sound_base.h"

#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/profiler.h"
#include "framework/core/spin_wait.h"
#include "framework/sound/sound_bank.h"
#include "framework/sound/sound_channel_controller.h"
#include "framework/sound/sound_mix_settings.h"
#include "framework/sound/sound_stream_params.h"
#include "platform/os/clock.h"

// Owns the bank, the channels, the command rings and the mutexes, and drives them from one update
// thread. Each pass of that thread takes the update mutex, runs the queued commands and, when
// enough clock time has gone by, makes one tick that starts waiting music, steps the channels and
// then the mix fades. Work on a channel is done under that channel's own mutex, chosen by
// lockChannel. init builds the bank, rings and mutexes before the thread starts; at shutdown the
// thread must have ended before stopAllAndWait and terminate run.
FSoundBase::FSoundBase() {
    for (BgmRequest& request : m_bgmRequests) {
        // Each request owns a heap copy from the start, so the destructor and playBgmNow release
        // the name in the same way whether or not music was ever asked for.
        request.name = Zizuz::stringDuplicate("");
    }
}

FSoundBase::~FSoundBase() {
    m_commandRing.release();
    m_execRing.release();
    for (BgmRequest& request : m_bgmRequests) {
        Zizuz::PString::release(request.name);
    }
    for (FSoundChannelController* channel : m_seChannels) {
        delete channel;
    }
    for (FSoundChannelController* channel : m_bgmChannels) {
        delete channel;
    }
    m_seChannels.reset();
    m_bgmChannels.reset();
    // The channels went first because their m_data points to records that the bank owns. After
    // terminate() the arrays are empty and m_bank is null, so the deletes here find nothing to do
    // twice.
    delete m_bank;
    m_bank = nullptr;
    destroyMutexes();
}

int FSoundBase::startVoice(std::int32_t) { return 0; }
int FSoundBase::stopVoice(std::int32_t) { return 0; }
int FSoundBase::pauseVoice(std::int32_t) { return 0; }
int FSoundBase::resumeVoice(std::int32_t) { return 0; }
int FSoundBase::setMasteringVolume(float) { return 0; }
int FSoundBase::setOutputLevels(std::int32_t, float, float) { return 0; }
int FSoundBase::setFrequencyRatio(std::int32_t, float) { return 0; }
// With false no music can start: playBgmNow turns each play into a waiting request and the tick
// leaves it waiting. A back end has to override this to get any BGM.
bool FSoundBase::isVoiceFree(std::int32_t) { return false; }
int FSoundBase::prepareSeVoice(FSoundChannelController*, FSoundData*, float, std::int32_t, bool) { return 0; }
int FSoundBase::prepareBgmVoice(FSoundChannelController*, FSoundData*, std::uint32_t) { return 0; }
int FSoundBase::applyChannelReverb(std::int32_t, const float*, float, float) { return 0; }

int FSoundBase::setReverbNow(const float* record, float wet, float dry) {
    // Kept for the back end, which gives the values their meaning.
    std::memcpy(m_reverbRecord, record, sizeof m_reverbRecord);
    m_reverbWet = wet;
    m_reverbDry = dry;
    m_reverbSend = 1.0f;
    return 0;
}

FSoundChannelController* FSoundBase::findChannel(std::int32_t id) {
    for (FSoundChannelController* channel : m_seChannels) {
        if (channel->m_id == id) {
            return channel;
        }
    }
    for (FSoundChannelController* channel : m_bgmChannels) {
        if (channel->m_id == id) {
            return channel;
        }
    }
    return nullptr;
}

bool FSoundBase::addSeChannel(FSoundChannelController* channel) {
    // The limit matches the size of m_seMutexes, which lockChannel indexes by channel id. On false
    // the channel was not stored, so this object will not delete it.
    return channel != nullptr && m_seChannels.count() < kSeChannels && m_seChannels.pushBack(channel) == 0;
}

bool FSoundBase::addBgmChannel(FSoundChannelController* channel) {
    return channel != nullptr && m_bgmChannels.count() < kBgmChannels && m_bgmChannels.pushBack(channel) == 0;
}

int FSoundBase::init() {
    m_bank = new FSoundBank();
    if (m_bank == nullptr) {
        return 13;
    }
    const int result = m_bank->init(kPoolBytes);
    if (result != 0) {
        return result;
    }
    // Without its bytes a ring would be written through null.
    if (!m_commandRing.allocate(kCommandRingBytes) || !m_execRing.allocate(kExecRingBytes)) {
        Zizuz::logPrintf(3, "FSoundBase::init(): failed to allocate the command buffers\n");
        return 13;
    }
    // Every public operation takes one of these, also before the thread runs.
    return createMutexes();
}

int FSoundBase::terminate() {
    for (FSoundChannelController* channel : m_seChannels) {
        delete channel;
    }
    m_seChannels.reset();
    for (FSoundChannelController* channel : m_bgmChannels) {
        delete channel;
    }
    m_bgmChannels.reset();
    delete m_bank;
    m_bank = nullptr;
    m_commandRing.release();
    m_execRing.release();
    destroyMutexes();
    return 0;
}

int FSoundBase::createMutexes() {
    if (m_mutexesCreated) {
        return 0;
    }
    int result = m_updateMutex.create("FSoundUpdateThread");
    // The first failure ends the loop and skips the later steps, so the caller gets the code of
    // the mutex that failed.
    for (std::uint32_t n = 0; result == 0 && n < kSeChannels; ++n) {
        result = m_seMutexes[n].create("FSoundSe");
    }
    for (std::uint32_t n = 0; result == 0 && n < kBgmChannels; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "FSoundBgm%u", n);
        result = m_bgmMutexes[n].create(name);
    }
    if (result == 0) {
        result = m_cmdBufMutex.create("FSoundCmdBuf");
    }
    if (result == 0) {
        result = m_execMutex.create("FSoundExecCmd");
    }
    m_mutexesCreated = true;
    return result;
}

void FSoundBase::destroyMutexes() {
    if (!m_mutexesCreated) {
        return;
    }
    // A createMutexes that stopped half-way leaves some handles null, hence the test before each
    // destroy. The BGM mutexes are listed by hand, so this array has to follow a change of
    // kBgmChannels.
    Zizuz::PSystemMutex* order[] = {&m_execMutex, &m_cmdBufMutex, &m_bgmMutexes[0], &m_bgmMutexes[1]};
    for (Zizuz::PSystemMutex* mutex : order) {
        if (mutex->m_handle != nullptr) {
            mutex->destroy();
        }
    }
    for (Zizuz::PSystemMutex& mutex : m_seMutexes) {
        if (mutex.m_handle != nullptr) {
            mutex.destroy();
        }
    }
    if (m_updateMutex.m_handle != nullptr) {
        m_updateMutex.destroy();
    }
    m_mutexesCreated = false;
}

int FSoundBase::startUpdateThread() {
    int result = createMutexes();
    if (result != 0) {
        return result;
    }
    // Cleared before the thread exists; a flag left over from an earlier stopUpdateThread would
    // end the new thread before its first pass.
    m_quitRequested.store(false);
    Zizuz::PThreadCreateParams params(&FSoundBase::threadMain);
    params.m_userData = this;
    params.m_stackSize = 0;
    params.m_name = "FSoundUpdateThread";
    params.m_priority = 2;
    result = Zizuz::PThread::create(&m_updateThread, params);
    m_threadRunning = true;
    return result;
}

int FSoundBase::stopUpdateThread() {
    m_quitRequested.store(true);
    if (m_updateThread.m_handle != nullptr) {
        std::uint32_t exitCode = 0;
        const int result = Zizuz::PThread::join(&m_updateThread, &exitCode);
        if (result != 0) {
            return result;
        }
        Zizuz::PThread::waitForExit(&m_updateThread);
    }
    m_threadRunning = false;
    return 0;
}

void FSoundBase::stopAllAndWait() {
    auto stopAndRelease = [this](FSoundChannelController* channel) {
        lockChannel(channel);
        channel->stop(0.0f);
        // The update thread has ended and nothing else would hand a stopped
        // channel back: shutting down must never wait on one.
        if (channel->isActive()) {
            channel->release();
        }
        unlockChannel(channel);
        // Waits with the mutex already given back, so anything that needs the channel's mutex to
        // finish can still take it.
        channel->waitInactive();
    };
    for (FSoundChannelController* channel : m_seChannels) {
        stopAndRelease(channel);
    }
    for (FSoundChannelController* channel : m_bgmChannels) {
        stopAndRelease(channel);
    }
}

std::uint32_t FSoundBase::clockMicroseconds() {
    // Sound keeps the wall clock's pace even where the game's clock is driven
    // by a fixed time step.
    const std::uint32_t ms = m_clock != nullptr ? m_clock->getMilliseconds() : Platform::systemClock().getMilliseconds();
    // The product wraps at 2^32 microseconds, about every 71.6 minutes; updatePass allows for
    // that.
    return ms * 1000u;
}

bool FSoundBase::updatePass() {
    if (!m_tickClockStarted) {
        // Starts the count at the first pass, so the first tick comes a full interval later and
        // not at once.
        m_lastTick = clockMicroseconds();
        m_tickClockStarted = true;
    }
    m_updateMutex.lock();
    executeCommands();
    const std::uint32_t now = clockMicroseconds();
    // A difference of the two unsigned words taken in 64 bits: once the word
    // has wrapped it is huge and the tick runs at once.
    const std::int64_t elapsed = static_cast<std::int64_t>(now) - static_cast<std::int64_t>(m_lastTick);
    // The clock moves in whole milliseconds, so 33000 is too early and 34000 is the first step
    // that is due. After a wrap from 4294967000 to 704 the difference is negative, and the second
    // test runs the tick instead of stalling for over an hour.
    const bool due = elapsed >= static_cast<std::int64_t>(kTickMicroseconds) || elapsed < 0;
    if (due) {
        // The step is fixed and ignores how late the pass is. After a gap of 100000 microseconds
        // there is still one tick of 1/30 second at scale 1, and counting restarts from now, so
        // lost ticks are not made up.
        tick(m_timeScale * kTickSeconds);
        m_lastTick = now;
    }
    m_updateMutex.unlock();
    return due;
}

std::uint64_t FSoundBase::threadMain(void* self) {
    auto* sound = static_cast<FSoundBase*>(self);
    // The flag is read between passes only, so a pass under way when the stop is requested still
    // completes.
    while (!sound->m_quitRequested.load()) {
        sound->updatePass();
        if (sound->m_spinWait) {
            spinWait(1);
        } else {
            Zizuz::sleep(1);
        }
    }
    return 0;
}

void FSoundBase::tick(float dt) {
    Zizuz::PProfiling::PProfileScope* scope = Zizuz::PProfiling::beginProfileScope("SoundThread", 0, nullptr, 0, 0);
    for (std::uint32_t index = 0; index < kBgmChannels && index < m_bgmChannels.count(); ++index) {
        BgmRequest& request = m_bgmRequests[index];
        FSoundChannelController* channel = m_bgmChannels[index];
        // A request waits until the old piece has left the channel and the platform voice is free
        // too. Requests are served before the channels are stepped, so a piece started here gets
        // its first step in this same tick.
        if (request.pending.load() && !channel->isActive() && isVoiceFree(channel->m_id)) {
            request.pending.store(false);
            // The fade-out of 1 second matters only if the channel has become busy again;
            // playBgmNow then stores the request anew and the next ticks retry.
            playBgmNow(request.name, request.startOffset, request.category, request.volume, request.fadeIn, 1.0f,
                       index);
        }
    }
    for (FSoundChannelController* channel : m_seChannels) {
        lockChannel(channel);
        channel->tick(dt);
        unlockChannel(channel);
    }
    for (FSoundChannelController* channel : m_bgmChannels) {
        lockChannel(channel);
        channel->tick(dt);
        unlockChannel(channel);
    }
    SoundMixSettings& mix = soundMixSettings();
    for (SoundFade& fade : mix.categoryFades) {
        // A category's volume can bear on any channel, so a step that reports a change refreshes
        // them all. This runs outside the loops above because applyAllVolumes takes the channel
        // mutexes itself.
        if (fade.step(dt)) {
            applyAllVolumes();
        }
    }
    if (mix.loopSeFade.step(dt)) {
        applyAllVolumes();
    }
    // Counts scaled time: at a time scale of 0.5 each tick adds about 0.0167 seconds, so intervals
    // measured on this clock stretch with the scale.
    m_soundClock += dt;
    if (scope != nullptr) {
        Zizuz::PProfiling::endProfileScope(scope);
    }
}

void FSoundBase::setTimeScale(float scale) {
    const float difference = scale - m_timeScale;
    if (difference < kTimeScaleEpsilon && difference > -kTimeScaleEpsilon) {
        return;
    }
    // updatePass holds this mutex through its commands and tick, so a new scale takes effect
    // between passes and never inside one.
    m_updateMutex.lock();
    m_timeScale = scale;
    m_updateMutex.unlock();
}

// Stream channels use the mutex of their music index, the others that of their id. unlockChannel
// makes the same choice afresh, so m_streamState, its index and the id must not change while the
// lock is held, or another mutex would be released.
void FSoundBase::lockChannel(const FSoundChannelController* channel) {
    if (channel->m_streamState != nullptr) {
        m_bgmMutexes[channel->m_streamState->m_musicIndex & 1].lock();
    } else if (channel->m_id >= 0 && channel->m_id < static_cast<std::int32_t>(kSeChannels)) {
        m_seMutexes[channel->m_id].lock();
    }
}

void FSoundBase::unlockChannel(const FSoundChannelController* channel) {
    if (channel->m_streamState != nullptr) {
        m_bgmMutexes[channel->m_streamState->m_musicIndex & 1].unlock();
    } else if (channel->m_id >= 0 && channel->m_id < static_cast<std::int32_t>(kSeChannels)) {
        m_seMutexes[channel->m_id].unlock();
    }
}

void FSoundBase::lockAllSeChannels() {
    // Taken in rising index order, so two threads doing this cannot each hold a mutex the other is
    // waiting for.
    for (Zizuz::PSystemMutex& mutex : m_seMutexes) {
        mutex.lock();
    }
}

void FSoundBase::unlockAllSeChannels() {
    for (Zizuz::PSystemMutex& mutex : m_seMutexes) {
        mutex.unlock();
    }
}

// Holds one channel's mutex at a time, so a caller needs none of them beforehand.
void FSoundBase::applyAllVolumes() {
    for (FSoundChannelController* channel : m_seChannels) {
        lockChannel(channel);
        if (channel->isActive()) {
            channel->applyVolume();
        }
        unlockChannel(channel);
    }
    for (FSoundChannelController* channel : m_bgmChannels) {
        lockChannel(channel);
        if (channel->isActive()) {
            channel->applyVolume();
        }
        unlockChannel(channel);
    }
}
