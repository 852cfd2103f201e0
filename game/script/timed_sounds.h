// Timed sounds: sound effects that scripts schedule to start after a delay,
// play again at an interval within a play window, fade in and out over that
// window and repeat it a number of times or for ever, optionally placed at a
// point, a named field object or a followed character. One program-wide
// list; the field advances it once a frame and removes entries with their
// owners.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class ScriptCharacter;

struct TimedSound : public Zizuz::PMemoryBase {
    TimedSound* next = nullptr;
    float elapsed = 0.0f;
    float countdown = 0.0f;
    float window = 0.0f;
    float interval = 0.0f;
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
    float delay = 0.0f;
    std::int16_t repeats = 0;
    std::uint16_t slot = 0;
    const void* owner = nullptr;
    std::uint16_t soundId = 0;
    float volume = 0.0f;
    float p1 = 0.0f;
    float p2 = 0.0f;
    float p3 = 0.0f;
    std::uint8_t byteParameter = 0;
    // The placement hands four values on; the fourth stays 0.
    float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float* positionPointer = nullptr;
    float p4 = 0.0f;
    char objectName[64] = {};
    ScriptCharacter* followed = nullptr;

    // 0 keeps the record, -1 asks for its deletion.
    int update(float dt);
};

// Records scheduled at once; past them addTimedSound refuses (a script that
// schedules in a loop would otherwise grow the list for the whole map).
inline constexpr std::uint32_t kTimedSoundCapacity = 256;

// Null (and nothing added) while the list is full (one level-1 line until it
// has room again), while bit 0x4000 of the application's state flag
// word is set or when the record cannot be allocated. interval, fadeIn and
// fadeOut are clamped to window; the position is copied.
TimedSound* addTimedSound(float window, float interval, float fadeIn, float fadeOut, float delay,
                          std::int16_t repeats, std::uint16_t slot, const void* owner, std::uint16_t soundId,
                          float volume, float p1, float p2, float p3, std::uint8_t byteParameter,
                          const float* position, float p4, const char* objectName, ScriptCharacter* followed);
void clearTimedSounds();
void removeTimedSoundsById(std::uint16_t soundId);
// Every record of owner whose slot equals slot, or every record of owner for -1.
void removeTimedSoundsOfCharacter(const void* owner, std::int32_t slot);
// A character that leaves the field: its own records go, and records that
// follow it stay where it was last.
void releaseTimedSoundCharacter(ScriptCharacter* character);
void updateTimedSounds(float dt);

// The list's head, for the commands that read it and for tests.
TimedSound* getTimedSounds();
std::uint32_t getTimedSoundCount();
