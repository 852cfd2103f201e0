// The curve updates.
#include "engine/particles/update_spline.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/particles/particle_process_block.h"
#include "engine/particles/update_motion.h"

namespace Zizuz {
namespace PParticle {
namespace {

// Curve parameters at which the three segments meet. Timing maps the two stored times onto these
// values and Linear and Step split at them, so changing one side alone would move the segment
// changes away from m_time1 and m_time2.
constexpr float kThird = 1.0f / 3.0f;
constexpr float kTwoThirds = 2.0f / 3.0f;

// The control values of one update: [curve A or B][component][0 to 3].
struct Controls {
    // A scalar curve fills component 0 alone, and a state with one curve leaves curve 1 at zero.
    // The control index comes last so that a method's apply gets the four values of one component
    // as a contiguous array.
    float k[2][4][4];
};

// The member's type selects the overload, which lets one load macro serve both float and Vector4
// states.
void put(Controls& controls, int curve, int index, float value) {
    controls.k[curve][0][index] = value;
}
void put(Controls& controls, int curve, int index, const Math::Vector4& value) {
    for (int component = 0; component < 4; ++component) {
        controls.k[curve][component][index] = value.m_elements[component];
    }
}

// Pastes the digits 0 to 3 onto the member prefix, so the state must name its control values that
// way. It expands to four statements, the last without its semicolon, and must not be the body of
// an unbraced if.
#define ZIZUZ_SPLINE_LOAD(controls, curve, state, name) \
    put(controls, curve, 0, state.name##0);             \
    put(controls, curve, 1, state.name##1);             \
    put(controls, curve, 2, state.name##2);             \
    put(controls, curve, 3, state.name##3)

// What distinguishes the eight: components, envelope or not, the float of
// the output element written, whether the value is an angle to wrap.
template <class State>
struct SplineTraits;

// The trailing arguments are the load statements, pasted into load() where controls and state are
// in scope. Controls starts zeroed, so whatever a state does not have stays 0.
#define ZIZUZ_SPLINE_TRAITS(State, components, field, wrap, ...)                     \
    template <>                                                                       \
    struct SplineTraits<State> {                                                      \
        static constexpr int kComponents = components;                                \
        static constexpr int kField = field;                                          \
        static constexpr bool kWrap = wrap;                                           \
        static Controls load(const State& state) {                                    \
            Controls controls{};                                                      \
            __VA_ARGS__;                                                              \
            return controls;                                                          \
        }                                                                             \
    }

ZIZUZ_SPLINE_TRAITS(PUpdateSizeFromSplineState, 1, 0, false, ZIZUZ_SPLINE_LOAD(controls, 0, state, m_size));
ZIZUZ_SPLINE_TRAITS(PUpdateSizeFromSplineEnvelopeState, 1, 0, false, ZIZUZ_SPLINE_LOAD(controls, 0, state, m_sizeA);
                    ZIZUZ_SPLINE_LOAD(controls, 1, state, m_sizeB));
ZIZUZ_SPLINE_TRAITS(PUpdateColorFromSplineState, 4, 0, false, ZIZUZ_SPLINE_LOAD(controls, 0, state, m_color));
ZIZUZ_SPLINE_TRAITS(PUpdateColorFromSplineEnvelopeState, 4, 0, false, ZIZUZ_SPLINE_LOAD(controls, 0, state, m_colorA);
                    ZIZUZ_SPLINE_LOAD(controls, 1, state, m_colorB));
// The result is an angle, so evaluate wraps it before it is stored.
ZIZUZ_SPLINE_TRAITS(PUpdateOrientation2DFromSplineState, 1, 0, true,
                    ZIZUZ_SPLINE_LOAD(controls, 0, state, m_orientation));
ZIZUZ_SPLINE_TRAITS(PUpdateOrientation2DFromSplineEnvelopeState, 1, 0, true,
                    ZIZUZ_SPLINE_LOAD(controls, 0, state, m_orientationA);
                    ZIZUZ_SPLINE_LOAD(controls, 1, state, m_orientationB));
// Angular velocity shares an element with the angle: field 1 places the write 4 bytes in and
// leaves the angle at float 0 untouched. A rate is not wrapped.
ZIZUZ_SPLINE_TRAITS(PUpdateAngularVelocity2DFromSplineState, 1, 1, false,
                    ZIZUZ_SPLINE_LOAD(controls, 0, state, m_angularVelocity));
ZIZUZ_SPLINE_TRAITS(PUpdateAngularVelocity2DFromSplineEnvelopeState, 1, 1, false,
                    ZIZUZ_SPLINE_LOAD(controls, 0, state, m_angularVelocityA);
                    ZIZUZ_SPLINE_LOAD(controls, 1, state, m_angularVelocityB));

#undef ZIZUZ_SPLINE_TRAITS
#undef ZIZUZ_SPLINE_LOAD

// Gates the second curve, the factor read, the third element and the select check. An envelope
// state left out of this list would still compile but would be evaluated from curve A alone.
template <class State>
constexpr bool kEnvelope = std::is_same_v<State, PUpdateSizeFromSplineEnvelopeState> ||
                           std::is_same_v<State, PUpdateColorFromSplineEnvelopeState> ||
                           std::is_same_v<State, PUpdateOrientation2DFromSplineEnvelopeState> ||
                           std::is_same_v<State, PUpdateAngularVelocity2DFromSplineEnvelopeState>;

// The age-to-parameter mapping through (0, 0), (t1, 1/3), (t2, 2/3), (1, 1),
// with the stored times brought into 0.001 <= t1 < t2 <= 0.999 (a time that
// is not a number takes the nearer bound).
struct Timing {
    // Precomputes three straight lines, so that a particle costs one multiply and one add. Times
    // 0.1 and 0.5 give slope1 3.333, slope2 0.833 with offset2 0.25, and slope3 0.667 with offset3
    // 0.333; age 0.5 then maps to 0.417 + 0.25 = 0.667. The default times give the identity.
    Timing(float time1, float time2, float repeatCount) : repeat(repeatCount) {
        // The cap of 0.997 leaves room for t2 above t1 and below 1, which keeps the three divisors
        // below positive.
        t1 = time1 > 0.001f ? (time1 < 0.997f ? time1 : 0.997f) : 0.001f;
        const float upper = time2 < 0.999f ? time2 : 0.999f;
        // Times in the wrong order are not swapped: 0.8 and 0.2 give t1 = 0.8 and t2 = 0.801, a
        // middle segment that is almost a jump.
        t2 = upper > t1 + 0.001f ? upper : t1 + 0.001f;
        slope1 = kThird / t1;
        slope2 = kThird / (t2 - t1);
        offset2 = kThird - slope2 * t1;
        slope3 = kThird / (1.0f - t2);
        offset3 = kTwoThirds - slope3 * t2;
    }
    // The curve parameter of the particle's normalised age.
    float parameter(float age) const {
        // The repeat count runs the curve that many times over one life: with 3 repeats, age 0.5
        // gives 1.5, which is halfway through the second run.
        float x = age * repeat;
        const float whole = std::trunc(x);
        // Removes the completed runs, except at the very end of life, where one run is kept so
        // that the curve finishes on its end instead of jumping back to its start. With 3 repeats
        // and age 1, whole is 3 > 2.99, so 2 is subtracted and x is 1. With 2.5 repeats, whole is
        // 2, not above 2.49, and x ends at 0.5.
        x -= whole > repeat - 0.01f ? whole - 1.0f : whole;
        // Written as a negation so that a value that is not a number also becomes 1. It also holds
        // a particle past its life at the curve's end: age 1.5 with one repeat leaves x at 1.5
        // before this line.
        if (!(x < 1.0f)) {
            x = 1.0f;
        }
        if (x <= t1) {
            return x * slope1;
        }
        // Neighbouring lines give the same value at t1 and at t2, so the parameter has no jump
        // there.
        return x <= t2 ? x * slope2 + offset2 : x * slope3 + offset3;
    }
    float repeat, t1, t2, slope1, slope2, offset2, slope3, offset3;
};

// The three methods as what one parameter gives every component.
struct Bezier {
    // The weights depend on u alone and are computed once per particle, then reused for its
    // components and for both curves. They add up to 1: u = 0.5 gives 1/8, 3/8, 3/8, 1/8. The
    // curve meets control values 0 and 3 at its ends and is merely pulled towards 1 and 2.
    explicit Bezier(float u) {
        const float v = 1.0f - u;
        w[0] = v * v * v;
        w[1] = 3.0f * v * v * u;
        w[2] = 3.0f * v * u * u;
        w[3] = u * u * u;
    }
    float apply(const float k[4]) const { return w[0] * k[0] + w[1] * k[1] + w[2] * k[2] + w[3] * k[3]; }
    float w[4];
};

struct Linear {
    // Joins the control values by straight lines, reaching value 1 at t1 and value 2 at t2. A
    // parameter of 0.5 gives segment 1 and fraction 0.5, halfway between values 1 and 2.
    explicit Linear(float u) {
        if (u < kThird) {
            segment = 0;
            const float f = 3.0f * u;
            // A parameter below 0 holds control value 0 instead of extrapolating.
            fraction = f > 0.0f ? f : 0.0f;
        } else if (u < kTwoThirds) {
            segment = 1;
            fraction = 3.0f * (u - kThird);
        } else {
            segment = 2;
            const float f = 3.0f * (u - kTwoThirds);
            // Keeps rounding near the end from passing control value 3.
            fraction = f < 1.0f ? f : 1.0f;
        }
    }
    // The segment is at most 2, so segment + 1 stays within the four values.
    float apply(const float k[4]) const { return k[segment] + (k[segment + 1] - k[segment]) * fraction; }
    int segment;
    float fraction;
};

// Control value 3 is never the output.
struct Step {
    // Holds value 0 until t1, value 1 until t2 and value 2 from there on, without blending.
    explicit Step(float u) : segment(u < kThird ? 0 : (u < kTwoThirds ? 1 : 2)) {}
    float apply(const float k[4]) const { return k[segment]; }
    int segment;
};

// Method is a template argument so that the choice of curve is made once per block and not inside
// the particle loop. The offsets follow the order of m_elements set in the constructor: lifetime,
// output, factors.
template <class State, class Method>
void evaluate(PParticleProcessBlock& block, const State& state, const Controls& controls, const std::uint8_t* offsets) {
    using Traits = SplineTraits<State>;
    const Timing timing(state.m_time1, state.m_time2, state.m_repeatCount);
    std::uint32_t select = 0;
    if constexpr (kEnvelope<State>) {
        // Refused at set-up; a later change cannot read past the element.
        select = state.m_interpolatorSelect < 3 ? state.m_interpolatorSelect : 3;
    }
    // Byte offsets into a record, worked out once for the whole block. Two lifetime floats lie 32
    // bytes into the first element.
    const std::uint32_t life = offsets[0] + 32u;
    const std::uint32_t output = offsets[1] + 4u * Traits::kField;
    const std::uint32_t factor = offsets[2] + 4u * select;
    for (std::uint32_t index = 0; index < block.m_particleCount; ++index) {
        unsigned char* record = block.record(index);
        float remaining[2];
        // Copying bytes avoids any assumption about the alignment or type of the raw record.
        std::memcpy(remaining, record + life, sizeof(remaining));
        // The product of the two floats is the share of life left, so 1 minus it is the normalised
        // age: 1.5 and 0.5 give 0.75 left and an age of 0.25.
        const Method method(timing.parameter(1.0f - remaining[0] * remaining[1]));
        float values[Traits::kComponents];
        float s = 0.0f;
        if constexpr (kEnvelope<State>) {
            std::memcpy(&s, record + factor, sizeof(s));
        }
        for (int component = 0; component < Traits::kComponents; ++component) {
            float value = method.apply(controls.k[0][component]);
            if constexpr (kEnvelope<State>) {
                // The factor blends from curve A at 0 to curve B at 1: A = 2, B = 6 and s = 0.25
                // give 3.
                value += (method.apply(controls.k[1][component]) - value) * s;
            }
            if constexpr (Traits::kWrap) {
                // Wrapping comes after the blend. Wrapping the two curves first would make the
                // blend take another way round when they lie in different turns.
                value = wrapParticleAngle(value);
            }
            values[component] = value;
        }
        // Writes kComponents floats and no more, so the element's other floats keep their values.
        std::memcpy(record + output, values, sizeof(values));
    }
}

template <class State>
constexpr std::uint32_t kControlCount = kEnvelope<State> ? 8 : 4;

}  // namespace

// The slots filled here fix the meaning of offsets[0] to offsets[2] in evaluate; reordering them
// needs the same change there.
template <class State>
PUpdateFromSpline<State>::PUpdateFromSpline(const char* name, PParticleElementType* output)
    : PParticleUpdateType(name) {
    m_elements[0] = getPositionVelocityLifetimeElement();
    m_access[0] = kRead;
    m_elements[1] = output;
    m_access[1] = kWritten;
    if constexpr (kEnvelope<State>) {
        m_elements[2] = getEnvelopeInterpolatorsElement();
        m_access[2] = kRead;
    }
}

// Resolves the state, copies its control values once and runs one specialised loop over the block.
// Since the copy is made on every call, changed parameters take effect at the next update.
template <class State>
void PUpdateFromSpline<State>::update(PParticleProcessBlock& block, void* state, const std::uint8_t* offsets) const {
    if (block.m_particleCount == 0) {
        return;
    }
    // A missing state falls back on the member defaults declared in the header, built once and
    // shared by later calls.
    static const State kDefaults{};
    const State& parameters = state != nullptr ? *static_cast<const State*>(state) : kDefaults;
    const Controls controls = SplineTraits<State>::load(parameters);
    switch (parameters.m_curveMethod) {
        case kCurveLinear: evaluate<State, Linear>(block, parameters, controls, offsets); break;
        case kCurveStep: evaluate<State, Step>(block, parameters, controls, offsets); break;
        default: evaluate<State, Bezier>(block, parameters, controls, offsets); break;
    }
}

// The control values bound the curve without sampling it: for parameters from 0 to 1 the three
// methods give weighted averages of them, as does an envelope factor from 0 to 1. Sizes -3, 1, 2,
// 0 give 3.
template <class State>
float PUpdateFromSpline<State>::getMaxSize(const void* state, const PEmitterInstance*) const {
    constexpr bool kSize = std::is_same_v<State, PUpdateSizeFromSplineState> ||
                           std::is_same_v<State, PUpdateSizeFromSplineEnvelopeState>;
    // A plain if, so the code below is compiled for the other states too and must stay valid for
    // them.
    if (!kSize || state == nullptr) {
        return 0.0f;
    }
    const Controls controls = SplineTraits<State>::load(*static_cast<const State*>(state));
    float largest = 0.0f;
    for (std::uint32_t index = 0; index < kControlCount<State>; ++index) {
        // The index runs through curve A and then curve B: 6 is curve 1, value 2. Component 0 is
        // enough because a size is a single float.
        const float value = std::fabs(controls.k[index / 4][0][index % 4]);
        largest = value > largest ? value : largest;
    }
    return largest;
}

// No state is accepted because update then uses the defaults, whose factor choice is 0. The choice
// is unsigned, so a negative number stored in it is refused as a very large one.
template <class State>
bool PUpdateFromSpline<State>::acceptsState(const void* state) const {
    if constexpr (kEnvelope<State>) {
        return state == nullptr || static_cast<const State*>(state)->m_interpolatorSelect <= 3;
    } else {
        (void)state;
        return true;
    }
}

// The member bodies live in this source file, so other files can link only against the forms
// instantiated here. A new state class needs its own line.
template class PUpdateFromSpline<PUpdateSizeFromSplineState>;
template class PUpdateFromSpline<PUpdateSizeFromSplineEnvelopeState>;
template class PUpdateFromSpline<PUpdateColorFromSplineState>;
template class PUpdateFromSpline<PUpdateColorFromSplineEnvelopeState>;
template class PUpdateFromSpline<PUpdateOrientation2DFromSplineState>;
template class PUpdateFromSpline<PUpdateOrientation2DFromSplineEnvelopeState>;
template class PUpdateFromSpline<PUpdateAngularVelocity2DFromSplineState>;
template class PUpdateFromSpline<PUpdateAngularVelocity2DFromSplineEnvelopeState>;

#define ZIZUZ_SPLINE_MEMBERS(Class, name)     \
    ZIZUZ_DATA_MEMBER(Class, name##0, 0);     \
    ZIZUZ_DATA_MEMBER(Class, name##1, 0);     \
    ZIZUZ_DATA_MEMBER(Class, name##2, 0);     \
    ZIZUZ_DATA_MEMBER(Class, name##3, 0)
// Shared by both kinds of state. The count passed with the method is the number of PCurveMethod
// values and must grow with that enum.
#define ZIZUZ_SPLINE_METHOD_AND_TIMES(Class)                              \
    ZIZUZ_ENUM_MEMBER(Class, m_curveMethod, 0, kCurveMethodCount);        \
    ZIZUZ_DATA_MEMBER(Class, m_time1, 0);                                 \
    ZIZUZ_DATA_MEMBER(Class, m_time2, 0)
// The pasted names must match those the header's control macro made; a mismatch fails to compile.
#define ZIZUZ_SPLINE_CURVE_CLASS(Class, name)                                 \
    ZIZUZ_DEFINE_CLASS(Class, PClassDescriptorConcrete, PBase, #Class)        \
    void Class::describeClass(PClassDescriptor* descriptor) {                 \
        ZIZUZ_SPLINE_MEMBERS(Class, name);                                    \
        ZIZUZ_DATA_MEMBER(Class, m_repeatCount, 0);                           \
        ZIZUZ_SPLINE_METHOD_AND_TIMES(Class);                                 \
    }
// Differs from the single-curve form by the second set of control values and the factor choice.
// Members are listed in the order in which the header declares them.
#define ZIZUZ_SPLINE_ENVELOPE_CLASS(Class, nameA, nameB)                      \
    ZIZUZ_DEFINE_CLASS(Class, PClassDescriptorConcrete, PBase, #Class)        \
    void Class::describeClass(PClassDescriptor* descriptor) {                 \
        ZIZUZ_SPLINE_MEMBERS(Class, nameA);                                   \
        ZIZUZ_SPLINE_MEMBERS(Class, nameB);                                   \
        ZIZUZ_DATA_MEMBER(Class, m_repeatCount, 0);                           \
        ZIZUZ_DATA_MEMBER(Class, m_interpolatorSelect, 0);                    \
        ZIZUZ_SPLINE_METHOD_AND_TIMES(Class);                                 \
    }

ZIZUZ_SPLINE_CURVE_CLASS(PUpdateSizeFromSplineState, m_size)
ZIZUZ_SPLINE_ENVELOPE_CLASS(PUpdateSizeFromSplineEnvelopeState, m_sizeA, m_sizeB)
ZIZUZ_SPLINE_CURVE_CLASS(PUpdateColorFromSplineState, m_color)
ZIZUZ_SPLINE_ENVELOPE_CLASS(PUpdateColorFromSplineEnvelopeState, m_colorA, m_colorB)
ZIZUZ_SPLINE_CURVE_CLASS(PUpdateOrientation2DFromSplineState, m_orientation)
ZIZUZ_SPLINE_ENVELOPE_CLASS(PUpdateOrientation2DFromSplineEnvelopeState, m_orientationA, m_orientationB)
ZIZUZ_SPLINE_CURVE_CLASS(PUpdateAngularVelocity2DFromSplineState, m_angularVelocity)
ZIZUZ_SPLINE_ENVELOPE_CLASS(PUpdateAngularVelocity2DFromSplineEnvelopeState, m_angularVelocityA, m_angularVelocityB)

#undef ZIZUZ_SPLINE_ENVELOPE_CLASS
#undef ZIZUZ_SPLINE_CURVE_CLASS
#undef ZIZUZ_SPLINE_METHOD_AND_TIMES
#undef ZIZUZ_SPLINE_MEMBERS

PUpdateSizeFromSpline& getUpdateSizeFromSpline() {
    // Built on the first call, which is also when the element is fetched, so nothing depends on
    // the start-up order of globals. Callers share this one object.
    static PUpdateSizeFromSpline type("UpdateSizeFromSpline", getSizeElement());
    return type;
}
PUpdateSizeFromSplineEnvelope& getUpdateSizeFromSplineEnvelope() {
    static PUpdateSizeFromSplineEnvelope type("UpdateSizeFromSplineEnvelope", getSizeElement());
    return type;
}
PUpdateColorFromSpline& getUpdateColorFromSpline() {
    static PUpdateColorFromSpline type("UpdateColorFromSpline", getColorElement());
    return type;
}
PUpdateColorFromSplineEnvelope& getUpdateColorFromSplineEnvelope() {
    static PUpdateColorFromSplineEnvelope type("UpdateColorFromSplineEnvelope", getColorElement());
    return type;
}
PUpdateOrientation2DFromSpline& getUpdateOrientation2DFromSpline() {
    static PUpdateOrientation2DFromSpline type("UpdateOrientation2DFromSpline", getOrientation2DElement());
    return type;
}
PUpdateOrientation2DFromSplineEnvelope& getUpdateOrientation2DFromSplineEnvelope() {
    static PUpdateOrientation2DFromSplineEnvelope type("UpdateOrientation2DFromSplineEnvelope",
                                                       getOrientation2DElement());
    return type;
}
PUpdateAngularVelocity2DFromSpline& getUpdateAngularVelocity2DFromSpline() {
    // Takes the orientation element because the angular velocity is its second float; the traits'
    // field number tells the two apart.
    static PUpdateAngularVelocity2DFromSpline type("UpdateAngularVelocity2DFromSpline", getOrientation2DElement());
    return type;
}
PUpdateAngularVelocity2DFromSplineEnvelope& getUpdateAngularVelocity2DFromSplineEnvelope() {
    static PUpdateAngularVelocity2DFromSplineEnvelope type("UpdateAngularVelocity2DFromSplineEnvelope",
                                                           getOrientation2DElement());
    return type;
}

}  // namespace PParticle
}  // namespace Zizuz
