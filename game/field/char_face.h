// One face part of a character (eyes and brows, mouth, eyeballs, face
// texture) driven by its face pattern: poses, waits, speeds, loops and
// named sub-patterns ("[name]", the "FC_" blocks of the face script or the
// character's ani script).
#pragma once

#include <cstdint>

class CharWork;

struct FacePart {
    static constexpr std::uint32_t kTextSize = 256;
    static constexpr std::uint16_t kTalkMode = 2;
    static constexpr float kFollowPartZero = 127.0f;

    // Starts the pattern (refused when empty; cleared when too long).
    void start(const char* text, float stepInterval, std::uint16_t loops);
    // One frame: the new pose value, or -1 when nothing changed.
    float step(float dt);
    // Runs the pattern language; see the character's face step.
    float interpret(bool fromStart);
    float getBlendTime() const;
    void reset(CharWork* character, std::uint8_t partIndex);

    char pattern[kTextSize] = {};
    char savedPattern[kTextSize] = {};
    const char* cursor = nullptr;
    // The bracket's block (a NUL-ended text inside a script image), or null.
    const char* fcBlock = nullptr;
    CharWork* owner = nullptr;
    std::uint8_t position = 0;
    std::uint8_t stepCount = 0xFF;
    std::uint8_t paused = 0;
    std::uint8_t interpolate = 1;
    std::uint8_t restartPending = 0;
    std::uint8_t enabled = 1;
    std::uint8_t index = 0;
    float value = -1.0f;
    float elapsed = -1.0f;
    float interval = 0.0f;
    float speed = 1.0f;
    float wait = 0.0f;
    std::uint16_t modeFlags = 0;
    std::uint16_t loopCount = 0;
    std::uint16_t loopsRun = 0;
    float weight = 1.0f;
    float neutralMix = 1.0f;
    // The block copied out of its image (bounded, stopped at the image end).
    char blockText[kTextSize] = {};
};
