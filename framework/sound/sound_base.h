// FSoundBase: the game's one sound object. Public operations queue commands
// in a byte ring and return; the sound update thread carries them out in
// order and steps every channel's fades on a 1/30-second tick. The platform
// voice operations are virtual slots that FSound fills on the audio engine.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/system_mutex.h"
#include "engine/core/thread.h"
#include "framework/sound/sound_command_ring.h"

namespace Platform {
class Clock;
}

class FSoundBank;
class FSoundChannelController;
class FSoundData;
struct SoundSource;

class FSoundBase : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kSeChannels = 64;
    static constexpr std::uint32_t kBgmChannels = 2;
    static constexpr std::int32_t kFirstBgmId = 64;
    static constexpr std::uint32_t kPoolBytes = 31457280;
    static constexpr std::uint32_t kCommandRingBytes = 65536;
    static constexpr std::uint32_t kExecRingBytes = 2048;
    static constexpr float kTickSeconds = 0.033333335f;
    static constexpr std::uint32_t kTickMicroseconds = 33333;
    static constexpr float kTimeScaleEpsilon = 1.1920929e-7f;
    static constexpr std::uint32_t kReverbValues = 13;

    enum Command : std::uint32_t {
        kPreload = 0, kPlaySe, kStopSe, kStopAllSe, kSetSeVolume, kSetSePitch, kPlayBgm, kStopBgm, kSetBgmVolume,
        kPauseAll, kResumeAll, kSetMasterVolume, kSetCategoryVolume, kFadeCategoryVolume, kFadeLoopSeVolume,
        kSetListener, kMoveSeSource, kSetReverb, kUnloadAll, kExpireSe, kCommandCount
    };

    struct BgmRequest {
        // Game threads poll it without the BGM mutex.
        std::atomic<bool> pending{false};
        char* name = nullptr;
        std::uint32_t startOffset = 0;
        std::int32_t category = 0;
        float volume = 1.0f;
        float fadeIn = 0.0f;
    };

    FSoundBase();
    FSoundBase(const FSoundBase&) = delete;
    FSoundBase& operator=(const FSoundBase&) = delete;

    // Platform voice operations; the base has no voices.
    virtual int startVoice(std::int32_t id);
    virtual int stopVoice(std::int32_t id);
    virtual int pauseVoice(std::int32_t id);
    virtual int resumeVoice(std::int32_t id);
    virtual int setMasteringVolume(float volume);
    virtual int setOutputLevels(std::int32_t id, float left, float right);
    virtual int setFrequencyRatio(std::int32_t id, float ratio);
    virtual bool isVoiceFree(std::int32_t id);
    // The sound-effect channel of that id, else the BGM channel, else null.
    virtual FSoundChannelController* findChannel(std::int32_t id);
    virtual int prepareSeVoice(FSoundChannelController* channel, FSoundData* data, float ratio, std::int32_t reverb,
                               bool hasSources);
    virtual int prepareBgmVoice(FSoundChannelController* channel, FSoundData* data, std::uint32_t startFrame);
    virtual int applyChannelReverb(std::int32_t id, const float* record, float wet, float dry);

    // The first active sound-effect channel playing that name, or -1; the
    // caller holds the channel mutexes.
    virtual std::int32_t findPlayingSe(const char* name);
    // Loads the name into the bank (not streaming) under every effect mutex.
    virtual int loadSound(const char* name);

    // Direct operations the update thread runs for the queued commands.
    virtual std::int32_t playSeNow(const char* name, bool loop, std::int32_t category, float volume, float fadeIn,
                                   float fadeInStart, float pan, float pitch, std::int32_t reverb,
                                   const SoundSource* source, std::uint32_t maxInstances, bool steal,
                                   float minInterval);
    virtual int stopSeNow(const char* name, float fade, std::uint32_t sourceId);
    virtual int stopAllSeNow(float fade, std::int32_t filter);
    virtual int setSeVolumeNow(const char* name, float volume, float time);
    virtual int setSePitchNow(const char* name, float semitones, float time, std::int32_t curve);
    virtual int playBgmNow(const char* name, std::uint32_t startOffset, std::int32_t category, float volume,
                           float fadeIn, float fadeOut, std::uint32_t index);
    virtual int stopBgmNow(float fade, std::uint32_t index);
    virtual int setBgmVolumeNow(float volume, float time, std::uint32_t index);
    virtual int pauseAllNow();
    virtual int resumeAllNow();
    virtual int setMasterVolumeNow(float volume);
    virtual int setCategoryVolumeNow(std::uint32_t category, float volume);
    virtual int fadeCategoryVolumeNow(std::uint32_t category, float volume, float time);
    virtual int fadeLoopSeVolumeNow(float volume, float time);
    virtual int setListenerNow(const float* position, const float* direction, float panScale);
    virtual int moveSeSourceNow(std::uint64_t ownerKey, const float* position);
    virtual int setReverbNow(const float* record, float wet, float dry);
    virtual int unloadAllSounds();
    virtual int expireSeNow(const char* name, std::uint32_t sourceId);

    virtual ~FSoundBase();
    // The bank, the rings and the mutexes; 13 without memory, or the bank's
    // result. The platform's init adds the channels and starts the thread.
    virtual int init();
    // Deletes the channels, the bank and the rings' bytes.
    virtual int terminate();
    virtual void tick(float dt);

    // Queued operations: 0 when queued, 9 when not (ring full, bad argument).
    virtual int preloadSound(const char* name);
    // fadeIn seconds from fadeInStart to volume; pan -1 left to +1 right;
    // pitch in semitones; reverb -1 off, 0 on, else unchanged; a source of
    // kind 3 or none plays unplaced; maxInstances counts the instances already
    // playing; steal stops the oldest when there are as many; minInterval in
    // seconds of sound clock since the newest instance.
    virtual int playSe(const char* name, bool loop, std::int32_t category, float volume, float fadeIn,
                       float fadeInStart, float pan, float pitch, std::int32_t reverb, const SoundSource* source,
                       std::uint32_t maxInstances, bool steal, float minInterval);
    // As playSe, then waits until the update thread has run the play; 9 when
    // the play was refused. Game threads only.
    virtual int playSeAndWait(const char* name, bool loop, std::int32_t category, float volume, float fadeIn,
                              float fadeInStart, float pan, float pitch, std::int32_t reverb,
                              const SoundSource* source, std::uint32_t maxInstances, bool steal, float minInterval);
    virtual int stopSe(const char* name, float fade, std::uint32_t sourceId);
    // filter 1 looping channels only, 2 the others only, else all.
    virtual int stopAllSe(float fade, std::int32_t filter);
    virtual bool isSePlaying(const char* name);
    virtual int setSeVolume(const char* name, float volume, float time);
    virtual int setSePitch(const char* name, float semitones, float time, std::int32_t curve);
    virtual float getSoundDuration(const char* name);
    virtual int playBgm(const char* name, std::uint32_t startOffset, std::int32_t category, float volume,
                        float fadeIn, float fadeOut, std::uint32_t index);
    virtual int stopBgm(float fade, std::uint32_t index);
    // 0 not playing (that name), 1 playing, 2 fading out to stop.
    virtual std::int32_t getBgmState(std::uint32_t index, const char* name);
    virtual bool isBgmPending(std::uint32_t index);
    virtual int setBgmVolume(float volume, float time, std::uint32_t index);
    // Frames played of the BGM on that channel, 0 when none plays.
    virtual std::uint32_t getBgmPosition(std::uint32_t index);
    virtual int pauseAll();
    virtual int resumeAll();
    virtual int setMasterVolume(float volume);
    virtual int setCategoryVolume(std::uint32_t category, float volume);
    virtual int fadeCategoryVolume(std::uint32_t category, float volume, float time);
    // A sound group's volume, eased over the time (at once with 0).
    int setGroupVolume(std::uint32_t group, float volume, float time) {
        return time > 0.0f ? fadeCategoryVolume(group, volume, time) : setCategoryVolume(group, volume);
    }
    virtual int fadeLoopSeVolume(float volume, float time);
    // Positions and directions are four floats; the fourth is not used.
    virtual int setListener(const float* position, const float* direction, float panScale);
    virtual int moveSeSource(std::uint64_t ownerKey, const float* position);
    // record: 13 floats; the third value is carried and not used.
    virtual int setReverb(const void* record, float wet, float dry, float unused);
    virtual float getCategoryVolume(std::uint32_t category);
    virtual int unloadAllSoundsQueued();
    virtual int expireSe(const char* name, std::uint32_t sourceId);

    // Non-virtual helpers of the thread, the platform and the game.
    int startUpdateThread();
    int stopUpdateThread();
    void stopAllAndWait();
    void setTimeScale(float scale);
    void lockChannel(const FSoundChannelController* channel);
    void unlockChannel(const FSoundChannelController* channel);
    void lockAllSeChannels();
    void unlockAllSeChannels();
    void applyAllVolumes();
    // Whether a play of the name is still queued; the ring is left as it was.
    bool isPlayCmdExists(const char* name);
    void executeCommands();
    // One pass of the update thread: the commands, then a tick when one is
    // due by the clock. Whether a tick ran.
    bool updatePass();
    // The clock of the update passes (null: the system clock); set before
    // the thread starts.
    void setClock(Platform::Clock* clock) { m_clock = clock; }

    FSoundBank* getBank() const { return m_bank; }
    float getSoundClock() const { return m_soundClock; }
    float getTimeScale() const { return m_timeScale; }
    std::uint32_t getSeChannelCount() const { return m_seChannels.count(); }
    FSoundChannelController* getSeChannel(std::uint32_t index) const { return m_seChannels[index]; }
    FSoundChannelController* getBgmChannel(std::uint32_t index) const {
        return index < m_bgmChannels.count() ? m_bgmChannels[index] : nullptr;
    }
    const SoundCommandRing& getCommandRing() const { return m_commandRing; }
    // Bytes queued now, read under the ring's mutex (other threads queue).
    std::uint32_t getQueuedBytes();
    const float* getReverbRecord() const { return m_reverbRecord; }

protected:
    // Adds a channel the platform created; false when memory is short.
    bool addSeChannel(FSoundChannelController* channel);
    bool addBgmChannel(FSoundChannelController* channel);

    FSoundBank* m_bank = nullptr;
    Zizuz::PArray<FSoundChannelController*> m_seChannels;
    Zizuz::PArray<FSoundChannelController*> m_bgmChannels;
    float m_soundClock = 0.0f;
    BgmRequest m_bgmRequests[kBgmChannels];
    Zizuz::PSystemMutex m_updateMutex;
    Zizuz::PSystemMutex m_seMutexes[kSeChannels];
    Zizuz::PSystemMutex m_bgmMutexes[kBgmChannels];
    Zizuz::PSystemMutex m_cmdBufMutex;
    Zizuz::PSystemMutex m_execMutex;
    Zizuz::PThread m_updateThread;
    bool m_threadRunning = false;
    std::atomic<bool> m_quitRequested{false};
    // A busy wait would hold a core for every sound object; a sleep of one
    // millisecond starts a command as soon.
    bool m_spinWait = false;
    float m_timeScale = 1.0f;
    SoundCommandRing m_commandRing;
    SoundCommandRing m_execRing;
    std::uint32_t m_pendingFileRequest = 0;
    std::atomic<std::int32_t> m_lastPlayResult{-1};
    std::atomic<std::uint32_t> m_executingPlayHash{0};
    float m_reverbRecord[kReverbValues] = {};
    float m_reverbWet = 1.0f;
    float m_reverbDry = 1.0f;
    float m_reverbSend = 1.0f;

private:
    // The common queueing procedure: the command body is written by fill.
    template <class Fill>
    int queue(std::uint32_t code, Fill fill);
    int createMutexes();
    void destroyMutexes();
    void runCommand(std::uint32_t code);
    std::uint32_t clockMicroseconds();
    static std::uint64_t threadMain(void* self);

    Platform::Clock* m_clock = nullptr;
    std::uint32_t m_lastTick = 0;
    bool m_tickClockStarted = false;
    bool m_mutexesCreated = false;
};
