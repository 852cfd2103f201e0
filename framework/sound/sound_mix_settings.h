// SoundMixSettings: the process-wide factors of every channel's level (master
// volume, category volumes and fades, the looping-effect level) and the
// listener that positional channels are heard from.
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/sound/sound_fade.h"

struct SoundMixSettings {
    static constexpr std::int32_t kCategories = 3;  // 0 BGM, 1 sound effects, 2 voices
    static constexpr std::int32_t kEffectCategory = 1;

    // Back to the values the process starts with.
    void reset();
    static bool isCategory(std::int32_t category) { return category >= 0 && category < kCategories; }

    float masterVolume = 1.0f;
    float panScale = 1.0f;
    // Game threads read these without a lock.
    std::atomic<float> categoryVolumes[kCategories] = {0.7f, 0.7f, 0.7f};
    SoundFade categoryFades[kCategories];
    SoundFade loopSeFade;
    float listenerPosition[3] = {0.0f, 0.0f, 0.0f};
    float listenerFacing[3] = {0.0f, 0.0f, 1.0f};
};

// The one instance; it outlives every sound object.
SoundMixSettings& soundMixSettings();

struct SoundLevels {
    float left;
    float right;
};

// A channel's left and right gains from its fade volume, positional
// attenuation, category, loop flag and pan, each clamped to [0, 1]. A category
// outside the table is silent.
SoundLevels computeChannelLevels(float fadeVolume, float attenuation, std::int32_t category, bool loop, float pan);
