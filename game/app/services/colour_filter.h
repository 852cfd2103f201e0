// The full-screen colour filter: an eased (r, g, b, strength) value with the
// blend kind and the image it is drawn from. The filter is on while its
// current strength is above 0.
#pragma once

#include <cstdint>

class ColourFilter {
public:
    static constexpr std::int32_t kBlendAdditive = 1;
    static constexpr std::int32_t kImageCloudNoise = 1;

    ColourFilter() { reset(); }

    // The target (r, g, b, strength); with a duration the value eases there
    // from where it is, else start, end and current take it at once.
    void set(std::int32_t imageKind, std::int32_t blendKind, const float colour[4], float duration,
             std::int32_t curve);
    // Advances the easing; answers the current strength.
    float update(float step);
    // Both kinds 0, the value at its cleared default (0, 0.3, 0.5, 1) at once.
    void reset();

    // 1 square, 2 inverse square, 4 a half sine on each half, 5 a step at the
    // end, every other curve the cosine ease.
    static float ease(std::int32_t curve, float t);

    const float* start() const { return m_start; }
    const float* end() const { return m_end; }
    const float* current() const { return m_current; }
    float duration() const { return m_duration; }
    float elapsed() const { return m_elapsed; }
    std::int32_t curve() const { return m_curve; }
    std::int32_t blendKind() const { return m_blendKind; }
    std::int32_t imageKind() const { return m_imageKind; }
    bool isOn() const { return m_current[3] > 0.0f; }

private:
    float m_start[4] = {};
    float m_end[4] = {};
    float m_current[4] = {};
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    std::int32_t m_curve = 0;
    std::int32_t m_blendKind = 0;
    std::int32_t m_imageKind = 0;
};
