// The amplitude of one frequency over a stretch of samples (Goertzel), and
// the strongest frequency of a range: for tests that judge what was mixed.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ZizuzTest {

inline double toneAmplitude(const std::vector<double>& s, std::size_t first, std::size_t count, double hertz,
                            double rate) {
    const double w = 2.0 * M_PI * hertz / rate;
    const double coefficient = 2.0 * std::cos(w);
    double a = 0.0;
    double b = 0.0;
    for (std::size_t n = first; n < first + count && n < s.size(); ++n) {
        const double c = s[n] + coefficient * a - b;
        b = a;
        a = c;
    }
    const double power = a * a + b * b - coefficient * a * b;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(count);
}

// The frequency of [low, high] in steps of step whose amplitude is largest.
inline double strongestTone(const std::vector<double>& s, std::size_t first, std::size_t count, double low,
                            double high, double step, double rate) {
    double best = low;
    double bestAmplitude = -1.0;
    for (double hertz = low; hertz <= high; hertz += step) {
        const double amplitude = toneAmplitude(s, first, count, hertz, rate);
        if (amplitude > bestAmplitude) {
            bestAmplitude = amplitude;
            best = hertz;
        }
    }
    return best;
}

}  // namespace ZizuzTest
