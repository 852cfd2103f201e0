// The submix reverb: early reflections from a delay tap and a late tail from
// a four-line feedback-delay network with damping, fed the mono sum.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio.h"

namespace Platform::Audio {

class Reverb {
public:
    Reverb();
    void setParameters(const ReverbParameters& parameters);
    // Clears every line: the next sound starts from silence.
    void clear();
    // Stereo frames in place: the wet share replaces that much of the input.
    void process(float* frames, std::uint32_t count);

private:
    static constexpr std::uint32_t kLines = 4;

    struct Line {
        std::vector<float> samples;
        std::uint32_t length = 1;
        std::uint32_t position = 0;
        float feedback = 0.0f;
        float damping = 0.0f;
        float low = 0.0f;
    };

    ReverbParameters m_parameters;
    std::vector<float> m_preDelay;
    std::uint32_t m_prePosition = 0;
    std::uint32_t m_reflectionsTap = 0;
    std::uint32_t m_reverbTap = 0;
    float m_diffuser[2] = {};
    float m_diffusion = 0.0f;
    Line m_lines[kLines];
};

}  // namespace Platform::Audio
