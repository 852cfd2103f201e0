// FSoundChannelController: one playing channel (64 for sound effects, 2 for
// music). It holds what plays, its fades, pan and emitters, and turns them
// into the owner's platform voice operations. Callers hold the channel's
// mutex; the controller has no lock of its own.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/memory_base.h"
#include "framework/sound/sound_fade.h"
#include "framework/sound/sound_source.h"

class FSoundBase;
class FSoundData;
class FSoundStreamParams;

class FSoundChannelController : public Zizuz::PMemoryBase {
public:
    enum FadeMode : std::int32_t { kFadeNone = 0, kFadeToStop = 1, kStoppedByFade = 2 };
    // How long waitInactive waits before it gives up.
    static constexpr std::uint32_t kInactiveWaitMilliseconds = 2000;

    // A stream state, when given, is owned by the channel (music channels).
    FSoundChannelController(FSoundBase* owner, std::int32_t id, FSoundStreamParams* stream = nullptr);
    FSoundChannelController(const FSoundChannelController&) = delete;
    FSoundChannelController& operator=(const FSoundChannelController&) = delete;
    virtual ~FSoundChannelController();

    virtual int start();
    // A positive fade time fades to silence and stops in a later tick;
    // otherwise the voice stops at once.
    virtual int stop(float fadeTime);
    virtual int pause();
    virtual int resume();
    // Gives the sound back (a streaming sound's last user unloads it), drops
    // the emitters and clears active and paused.
    virtual int release();
    virtual bool isActive() const;
    // Until another thread releases the channel, at most
    // kInactiveWaitMilliseconds; whether it became inactive.
    virtual bool waitInactive();
    virtual int applyVolume();
    virtual int applyPitch();
    virtual int tick(float dt);

    // A new sound's volume: with a fade-in, applied at the start volume and
    // then rising linearly to volume; otherwise applied at once.
    void beginVolume(float volume, float fadeIn, float fadeInStart);

    FSoundBase* m_owner;
    FSoundData* m_data = nullptr;
    // Game threads read the hash and the active flag without the mutex.
    std::atomic<std::uint32_t> m_nameHash{0};
    FSoundStreamParams* m_streamState;
    std::int32_t m_id;
    std::int32_t m_category = 0;
    float m_attenuation = 0.0f;
    SoundFade m_volumeFade;
    std::int32_t m_fadeMode = kFadeNone;
    SoundFade m_pitchFade;
    float m_pan = 0.0f;
    std::int32_t m_reverb = -1;
    SoundSourceList m_sources;
    float m_startTime = 0.0f;
    bool m_loop = false;
    std::atomic<bool> m_active{false};
    bool m_paused = false;
};

// The platform's channel: a channel whose voice has run dry is handed back.
class FSoundChannelControllerWin32 : public FSoundChannelController {
public:
    using FSoundChannelController::FSoundChannelController;
    int tick(float dt) override;
};
