// Sine and cosine of the last angle asked, kept beside their user: 2D
// widgets and sprites ask for the same rotation every frame and rarely
// change it, so the pair is computed again only when the angle changes.
// The results are the library's own, bit for bit.
#pragma once

#include <cmath>

class SinCosMemo {
public:
    // Cosine and sine of radians.
    void of(float radians, float& c, float& s) {
        if (!(radians == m_radians)) {
            m_radians = radians;
            m_cos = std::cos(radians);
            m_sin = std::sin(radians);
        }
        c = m_cos;
        s = m_sin;
    }

private:
    float m_radians = 0.0f;
    float m_cos = 1.0f;
    float m_sin = 0.0f;
};
