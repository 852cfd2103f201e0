// FSoundBase and FSound: the game's sound entry (BGM, sound effects, voices).
// Least form until the sound layer is built: every operation is accepted and
// recorded in order, nothing is decoded or played, and the queries answer
// from what was recorded (a BGM started and not stopped is playing).
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class FSoundBase : public Zizuz::PMemoryBase {
public:
    enum class Operation : std::uint8_t {
        Init, Terminate, SetMasterVolume, PlayBgm, StopBgm, SetBgmVolume, PlaySe, PlaySeAndWait, StopSe,
        SetSeVolume, SetSePitch, PreloadSound, SetPlaybackRate, SetReverb, FadeMixLevel, SetCategoryVolume,
        PauseAll, ResumeAll, UnloadRequest,
    };
    struct Record {
        Operation m_operation;
        char m_name[48];
        float m_values[3];
        std::int32_t m_stream;
    };
    static constexpr std::uint32_t kRecordCapacity = 256;
    static constexpr std::uint32_t kStreams = 2;

    FSoundBase() = default;
    FSoundBase(const FSoundBase&) = delete;
    FSoundBase& operator=(const FSoundBase&) = delete;
    virtual ~FSoundBase() = default;

    virtual int init();
    virtual int terminate();
    void setMasterVolume(float volume);
    std::int32_t getBgmPosition(std::int32_t stream) const;
    // 0 not playing that name (or nothing without a name), 1 playing, 2 fading out to stop.
    std::int32_t getBgmState(std::int32_t stream, const char* name) const;
    bool isSoundActive(const char* name) const;
    int playBgm(const char* name, std::int32_t start, std::int32_t reserved, float volume, float fadeIn, float fadeOut,
                std::int32_t stream);
    int playSe(const char* name, bool loop, std::int32_t kind, float volume, std::int32_t a, std::int32_t b,
               std::int32_t c, float d, std::int32_t mode, const void* placement, std::int32_t group, bool toggle,
               float seconds);
    int playSeAndWait(const char* name, bool loop, std::int32_t kind, float volume, std::int32_t a, std::int32_t b,
                      std::int32_t c, float d, std::int32_t mode, const void* placement, std::int32_t group,
                      bool toggle, float seconds);
    void preloadSound(const char* name);
    void setBgmVolume(float volume, float seconds, std::int32_t stream);
    void setPlaybackRate(float rate);
    void setReverb(const void* parameters, float a, float b, float c);
    void setSePitch(const char* name, float semitones, float seconds, std::uint8_t curve);
    void setSeVolume(const char* name, float volume, float seconds);
    void stopBgm(float fadeSeconds, std::int32_t stream);
    void stopSe(const char* name, float fadeSeconds, std::uint16_t instanceFilter);
    void fadeMixLevel(std::int32_t level, float target, float seconds);
    void setCategoryVolume(std::int32_t category, float volume);
    void pauseAll();
    void resumeAll();
    // Nothing is loaded, so every sound is 0 seconds long.
    float getSoundLength(const char* name) const;
    int requestUnload(const char* name, std::uint32_t instance);

    std::uint32_t recordCount() const { return m_recordCount; }
    // Records in order, the oldest dropped once the capacity is reached.
    const Record& record(std::uint32_t index) const;
    float playbackRate() const { return m_playbackRate; }
    float categoryVolume(std::int32_t category) const;

private:
    void add(Operation operation, const char* name, float a = 0, float b = 0, float c = 0, std::int32_t stream = 0);

    Record m_records[kRecordCapacity] = {};
    std::uint32_t m_recordCount = 0;
    char m_bgm[kStreams][48] = {};
    bool m_bgmStopping[kStreams] = {};
    float m_playbackRate = 1.0f;
    float m_masterVolume = 1.0f;
    float m_categoryVolumes[3] = {1.0f, 1.0f, 1.0f};
    bool m_running = false;
};

class FSound : public FSoundBase {};
