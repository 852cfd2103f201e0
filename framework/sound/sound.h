// FSound: the game's sound object on the platform's audio engine. Each
// effect channel has a mono and a stereo voice routed through a dry and a
// reverb submix; each music channel one stereo voice fed 96,000-byte
// buffers by its stream. Under a fixed time step the sound runs in lock step:
// no device and no threads, and each frame advances it by the frame's time.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/thread.h"
#include "framework/sound/sound_base.h"
#include "platform/audio/audio.h"

class FSoundChannelController;
class FSoundStreamParamsWin32;

class FSound : public FSoundBase {
public:
    // One source voice of an effect channel.
    struct ChannelVoice {
        Platform::Audio::SourceVoice* voice = nullptr;
        std::int32_t mode = 0;
        std::uint16_t channels = 2;
        std::uint32_t sampleRate = Platform::Audio::kEngineRate;
    };

    // The dry and reverb submixes of an effect channel.
    struct ReverbRoute {
        int attachVoice(Platform::Audio::SourceVoice* voice);
        void setLevels(const ChannelVoice& voice, float left, float right, float send);
        int applyParameters(const Platform::Audio::ReverbParameters& parameters);
        void reset();
        void destroy();

        Platform::Audio::SubmixVoice* dry = nullptr;
        Platform::Audio::SubmixVoice* reverb = nullptr;
        Platform::Audio::ReverbParameters applied;
        bool ready = false;
    };

    struct ChannelVoices {
        // The voice of the current mode, or null when none is chosen.
        ChannelVoice* current();
        void selectVoice(std::int32_t mode);
        int setVoiceRatio(float ratio);

        bool ready = false;
        std::int32_t mode = -1;
        ChannelVoice stereo;
        ChannelVoice mono;
        ReverbRoute route;
    };

    FSound() = default;
    ~FSound() override;

    int startVoice(std::int32_t id) override;
    int stopVoice(std::int32_t id) override;
    int pauseVoice(std::int32_t id) override;
    int resumeVoice(std::int32_t id) override;
    int setMasteringVolume(float volume) override;
    int setOutputLevels(std::int32_t id, float left, float right) override;
    int setFrequencyRatio(std::int32_t id, float ratio) override;
    bool isVoiceFree(std::int32_t id) override;
    int prepareSeVoice(FSoundChannelController* channel, FSoundData* data, float ratio, std::int32_t reverb,
                       bool hasSources) override;
    int prepareBgmVoice(FSoundChannelController* channel, FSoundData* data, std::uint32_t startFrame) override;
    int applyChannelReverb(std::int32_t id, const float* record, float wet, float dry) override;
    int setReverbNow(const float* record, float wet, float dry) override;
    // In lock step the play runs at once on the caller's thread: there is no
    // update thread to wait for.
    int playSeAndWait(const char* name, bool loop, std::int32_t category, float volume, float fadeIn,
                      float fadeInStart, float pan, float pitch, std::int32_t reverb, const SoundSource* source,
                      std::uint32_t maxInstances, bool steal, float minInterval) override;

    // The engine, the voices and routes, the channels and both threads (none
    // in lock step); 9 when the engine or a music voice fails, 13 without
    // memory for a channel or its stream.
    int init() override;
    int terminate() override;

    // Before init: run without a device, advanced by advanceLockStep.
    void setLockStep(bool lockStep) { m_lockStep = lockStep; }
    bool isLockStep() const { return m_lockStep; }
    // Lock step: the commands, the ticks due by the time given, the streams'
    // reading, then the frame's samples mixed into out (interleaved stereo,
    // may be null) and the buffer-end callbacks.
    void advanceLockStep(float seconds, std::int16_t* out);
    // The frames advanceLockStep (seconds) mixes.
    std::uint32_t lockStepFrames(float seconds) const;
    // Lock step: every frame mixed from now on is also written to a WAV file
    // (48 kHz stereo 16-bit), finished at terminate; false when it cannot be
    // created.
    bool setLockStepCapture(const char* path);

    // One step of a music channel's reader (the stream thread's work); 1
    // when the channel has no sound.
    int refillStream(FSoundChannelController* channel, FSoundData* data);
    // Moves the next ring buffer into destination; bytes moved.
    std::uint32_t takeStreamBuffer(FSoundChannelController* channel, std::uint8_t* destination);
    // A music voice finished a buffer (the engine's callback thread).
    void onBufferEnd(FSoundChannelController* channel);

    Platform::Audio::Engine* getEngine() const { return m_engine; }
    ChannelVoices* getChannelVoices(std::int32_t id) const;
    Platform::Audio::SourceVoice* getMusicVoice(std::uint32_t index) const { return m_musicVoices[index]; }
    const Platform::Audio::ReverbParameters& getNativeReverb() const { return m_nativeReverb; }

private:
    int createChannelVoices(ChannelVoices& set);
    int createMusicVoice(std::uint32_t index);
    int submitStreamBuffer(FSoundChannelController* channel, std::uint32_t index);
    FSoundStreamParamsWin32* streamOf(FSoundChannelController* channel) const;
    void finishLockStepCapture();
    static std::uint64_t streamThreadMain(void* self);
    static void bufferEndCallback(void* self, void* context);

    Platform::Audio::Engine* m_engine = nullptr;
    Platform::Audio::SourceVoice* m_musicVoices[kBgmChannels] = {};
    ChannelVoices* m_channelVoices[kSeChannels] = {};
    Zizuz::PThread m_streamThread;
    bool m_streamThreadStarted = false;
    std::atomic<bool> m_streamStop{false};
    Platform::Audio::ReverbParameters m_nativeReverb;
    bool m_lockStep = false;
    double m_lockStepTime = 0.0;
    double m_lockStepTicked = 0.0;
    double m_lockStepFrames = 0.0;
    std::int64_t m_capture = -1;
    std::uint64_t m_capturedFrames = 0;
};
