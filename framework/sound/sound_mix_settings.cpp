// The process-wide mix settings and the channel level formula.
#include "framework/sound/sound_mix_settings.h"

// Holds the one set of mix settings and turns it into left and right channel gains. The gains are
// a product of factors, so any factor at 0 silences the channel.
void SoundMixSettings::reset() {
    masterVolume = 1.0f;
    panScale = 1.0f;
    for (std::int32_t n = 0; n < kCategories; ++n) {
        categoryVolumes[n].store(0.7f);
        // A default fade has current at 1 and no duration, so it leaves the gain unchanged.
        categoryFades[n] = SoundFade{};
    }
    loopSeFade = SoundFade{};
    listenerPosition[0] = listenerPosition[1] = listenerPosition[2] = 0.0f;
    listenerFacing[0] = listenerFacing[1] = 0.0f;
    listenerFacing[2] = 1.0f;
}

SoundMixSettings& soundMixSettings() {
    static SoundMixSettings settings;
    return settings;
}

namespace {

// NaN counts as silence.
float clampUnit(float value) { return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; }

}  // namespace

SoundLevels computeChannelLevels(float fadeVolume, float attenuation, std::int32_t category, bool loop, float pan) {
    const SoundMixSettings& mix = soundMixSettings();
    if (!SoundMixSettings::isCategory(category)) {
        return {0.0f, 0.0f};
    }
    float gain = mix.masterVolume * mix.categoryVolumes[category].load(std::memory_order_relaxed) * fadeVolume *
                 attenuation * mix.categoryFades[category].current;
    if (loop && category == SoundMixSettings::kEffectCategory) {
        gain *= mix.loopSeFade.current;
    }
    SoundLevels levels{gain, gain};
    if (pan < 0.0f) {
        // Pan only lowers the opposite side: -0.25 keeps left at gain and sets right to 0.75 of
        // it.
        levels.right = gain * (1.0f + pan);
    } else if (pan > 0.0f) {
        levels.left = gain * (1.0f - pan);
    }
    // Clamping comes after the pan, so a gain of 1.5 panned 0.5 gives left 0.75 and right 1.
    levels.left = clampUnit(levels.left);
    levels.right = clampUnit(levels.right);
    return levels;
}
