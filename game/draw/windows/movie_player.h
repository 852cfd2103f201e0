// The game side of full-screen movies: the file chosen by language and
// format, the skip after the first second with its darkening, and the frame
// drawn in place of the scene. Decoding and the video texture are the
// framework's video renderer.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

class KX3App;

class MoviePlayer {
public:
    // options bits.
    static constexpr std::uint8_t kNoSkip = 0x1;
    static constexpr std::uint8_t kSkipOnAction9Only = 0x2;
    // States.
    static constexpr std::int16_t kIdle = 0;
    static constexpr std::int16_t kPlaying = 1;
    static constexpr std::int16_t kFadingOut = 2;
    static constexpr std::int16_t kStopping = 3;
    static constexpr std::int16_t kFinished = 4;
    static constexpr float kSkipDelay = 1.0f;
    static constexpr float kSkipFade = 0.5f;
    static constexpr float kPlayTimeCap = 1.5f;

    void update(float dt);
    // True when the movie frame was drawn instead of the scene.
    bool render();
    bool isActive() const { return state != kIdle; }
    // The frame into the application's frame target (cleared first; the
    // video drawn when drawVideo), then copied to the back buffer.
    Zizuz::PResult drawFrame(KX3App& app, bool drawVideo) const;

    std::uint8_t options = 0;
    std::int16_t state = kIdle;
    float fadeFrom = 0.0f;
    float fadeTo = 0.0f;
    float fade = 0.0f;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
    std::int32_t fadeCurve = 0;
    float playTime = 0.0f;
    std::uint8_t textureOnly = 0;
    bool frameFetched = false;
};

// Starts the movie `name` (no folder, no extension); false when there is no
// such file or the video renderer refuses it, the player then finishing on
// its next update.
bool playMovie(MoviePlayer& player, const char* name, std::uint8_t options, std::uint8_t loop,
               std::uint8_t textureOnly);
// Stops the video when one plays.
void stopMovie();
