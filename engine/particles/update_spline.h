// The curve updates: a particle's size, colour, 2D angle or 2D angular
// velocity set every sub-step from a curve of four control values over its
// normalised age, or blended between two such curves (an envelope) by one
// of the per-particle factors its emission drew.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/vector_math.h"
#include "engine/particles/particle_process_type.h"

namespace Zizuz {
namespace PParticle {

// Any other stored value is evaluated as the Bézier curve.
enum PCurveMethod : std::int32_t { kCurveBezier = 0, kCurveLinear = 1, kCurveStep = 2 };
constexpr std::uint32_t kCurveMethodCount = 3;

inline constexpr Math::Vector4 kSplineWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Four control values name0 to name3 of one default.
#define ZIZUZ_SPLINE_CONTROLS(Type, name, value) \
    Type name##0 = value;                        \
    Type name##1 = value;                        \
    Type name##2 = value;                        \
    Type name##3 = value
// The timing members, with the envelope's factor choice after the repeat.
#define ZIZUZ_SPLINE_TIMING(...)                   \
    float m_repeatCount = 1.0f;                    \
    __VA_ARGS__                                    \
    PCurveMethod m_curveMethod = kCurveBezier;     \
    float m_time1 = 0.33333334f;                   \
    float m_time2 = 0.6666667f
#define ZIZUZ_SPLINE_ENVELOPE_TIMING ZIZUZ_SPLINE_TIMING(std::uint32_t m_interpolatorSelect = 0;)

class PUpdateSizeFromSplineState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
    ZIZUZ_SPLINE_CONTROLS(float, m_size, 1.0f);
    ZIZUZ_SPLINE_TIMING();
};

class PUpdateSizeFromSplineEnvelopeState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
    ZIZUZ_SPLINE_CONTROLS(float, m_sizeA, 1.0f);
    ZIZUZ_SPLINE_CONTROLS(float, m_sizeB, 1.0f);
    ZIZUZ_SPLINE_ENVELOPE_TIMING;
};

class PUpdateColorFromSplineState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
    ZIZUZ_SPLINE_CONTROLS(Math::Vector4, m_color, kSplineWhite);
    ZIZUZ_SPLINE_TIMING();
};

class PUpdateColorFromSplineEnvelopeState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
    ZIZUZ_SPLINE_CONTROLS(Math::Vector4, m_colorA, kSplineWhite);
    ZIZUZ_SPLINE_CONTROLS(Math::Vector4, m_colorB, kSplineWhite);
    ZIZUZ_SPLINE_ENVELOPE_TIMING;
};

class PUpdateOrientation2DFromSplineState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
    ZIZUZ_SPLINE_CONTROLS(float, m_orientation, 1.0f);
    ZIZUZ_SPLINE_TIMING();
};

class PUpdateOrientation2DFromSplineEnvelopeState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
    ZIZUZ_SPLINE_CONTROLS(float, m_orientationA, 1.0f);
    ZIZUZ_SPLINE_CONTROLS(float, m_orientationB, 1.0f);
    ZIZUZ_SPLINE_ENVELOPE_TIMING;
};

class PUpdateAngularVelocity2DFromSplineState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
    ZIZUZ_SPLINE_CONTROLS(float, m_angularVelocity, 0.0f);
    ZIZUZ_SPLINE_TIMING();
};

class PUpdateAngularVelocity2DFromSplineEnvelopeState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
    ZIZUZ_SPLINE_CONTROLS(float, m_angularVelocityA, 0.0f);
    ZIZUZ_SPLINE_CONTROLS(float, m_angularVelocityB, 0.0f);
    ZIZUZ_SPLINE_ENVELOPE_TIMING;
};

#undef ZIZUZ_SPLINE_ENVELOPE_TIMING
#undef ZIZUZ_SPLINE_TIMING
#undef ZIZUZ_SPLINE_CONTROLS

// The update type of curve state class State.
template <class State>
class PUpdateFromSpline : public PParticleUpdateType {
public:
    PUpdateFromSpline(const char* name, PParticleElementType* output);
    PClassDescriptor* getStateDescriptor() const override { return State::getStaticClassDescriptor(); }
    void update(PParticleProcessBlock& block, void* state, const std::uint8_t* offsets) const override;
    // The size forms: the largest absolute control value; 0 for the others
    // and for no state.
    float getMaxSize(const void* state, const PEmitterInstance* instance) const override;
    // An envelope choosing a factor past the element's four is refused.
    bool acceptsState(const void* state) const override;
};

using PUpdateSizeFromSpline = PUpdateFromSpline<PUpdateSizeFromSplineState>;
using PUpdateSizeFromSplineEnvelope = PUpdateFromSpline<PUpdateSizeFromSplineEnvelopeState>;
using PUpdateColorFromSpline = PUpdateFromSpline<PUpdateColorFromSplineState>;
using PUpdateColorFromSplineEnvelope = PUpdateFromSpline<PUpdateColorFromSplineEnvelopeState>;
using PUpdateOrientation2DFromSpline = PUpdateFromSpline<PUpdateOrientation2DFromSplineState>;
using PUpdateOrientation2DFromSplineEnvelope = PUpdateFromSpline<PUpdateOrientation2DFromSplineEnvelopeState>;
using PUpdateAngularVelocity2DFromSpline = PUpdateFromSpline<PUpdateAngularVelocity2DFromSplineState>;
using PUpdateAngularVelocity2DFromSplineEnvelope =
    PUpdateFromSpline<PUpdateAngularVelocity2DFromSplineEnvelopeState>;

PUpdateSizeFromSpline& getUpdateSizeFromSpline();
PUpdateSizeFromSplineEnvelope& getUpdateSizeFromSplineEnvelope();
PUpdateColorFromSpline& getUpdateColorFromSpline();
PUpdateColorFromSplineEnvelope& getUpdateColorFromSplineEnvelope();
PUpdateOrientation2DFromSpline& getUpdateOrientation2DFromSpline();
PUpdateOrientation2DFromSplineEnvelope& getUpdateOrientation2DFromSplineEnvelope();
PUpdateAngularVelocity2DFromSpline& getUpdateAngularVelocity2DFromSpline();
PUpdateAngularVelocity2DFromSplineEnvelope& getUpdateAngularVelocity2DFromSplineEnvelope();

}  // namespace PParticle
}  // namespace Zizuz
