// The feedback-delay network reverb and the conversion of a room
// description into its parameters.
#include "platform/audio/linux/reverb.h"

#include <algorithm>
#include <cmath>

namespace Platform::Audio {

namespace {

// Mutually prime lengths in frames at 48 kHz, for a dense, even tail.
constexpr std::uint32_t kBaseLengths[4] = {1031, 1327, 1523, 1871};
// The longest total delay: reflections may wait 0.3 s and the late feed 0.1 s more. At 48 kHz that
// is 19200 frames, and the ring gets one more slot so that the largest tap stays below its size.
constexpr float kMaxPreDelay = 0.4f;

// 2000 millibels are a factor of ten in amplitude: 0 gives 1, 2000 gives 10, and -10000 gives
// 0.00001, which is quiet but not zero.
float fromMillibels(float millibels) { return std::pow(10.0f, millibels / 2000.0f); }
// NaN and both infinities become the low bound; std::clamp alone would hand a NaN back.
float clampTo(float value, float low, float high) { return std::isfinite(value) ? std::clamp(value, low, high) : low; }

}  // namespace

// Turns gains in millibels and percentages into linear factors. The room, reflections and reverb
// gains are used by process() as stored, so their ceilings are set here; setParameters() clamps
// the remaining values again.
ReverbParameters convertReverbParameters(std::int32_t room, std::int32_t roomHf, float decayTime, float decayHfRatio,
                                         std::int32_t reflections, float reflectionsDelay, std::int32_t reverb,
                                         float reverbDelay, float diffusion, float density, float hfReference) {
    ReverbParameters out;
    out.wetDryMix = 100.0f;
    out.roomGain = fromMillibels(clampTo(static_cast<float>(room), -10000.0f, 0.0f));
    out.roomHfGain = fromMillibels(clampTo(static_cast<float>(roomHf), -10000.0f, 0.0f));
    out.decayTime = clampTo(decayTime, 0.1f, 20.0f);
    out.decayHfRatio = clampTo(decayHfRatio, 0.1f, 2.0f);
    out.reflectionsGain = fromMillibels(clampTo(static_cast<float>(reflections), -10000.0f, 1000.0f));
    out.reflectionsDelay = clampTo(reflectionsDelay, 0.0f, 0.3f);
    out.reverbGain = fromMillibels(clampTo(static_cast<float>(reverb), -10000.0f, 2000.0f));
    out.reverbDelay = clampTo(reverbDelay, 0.0f, 0.1f);
    out.diffusion = clampTo(diffusion / 100.0f, 0.0f, 1.0f);
    out.density = clampTo(density / 100.0f, 0.0f, 1.0f);
    out.hfReference = clampTo(hfReference, 20.0f, 20000.0f);
    return out;
}

// Allocates every buffer at its largest size, so later parameter changes just move taps and
// lengths inside them.
Reverb::Reverb() {
    m_preDelay.assign(static_cast<std::size_t>(kMaxPreDelay * kEngineRate) + 1, 0.0f);
    for (std::uint32_t n = 0; n < kLines; ++n) {
        m_lines[n].samples.assign(kBaseLengths[n] + 1, 0.0f);
    }
    setParameters(ReverbParameters{});
}

// Derives the taps, lengths and coefficients process() reads. The buffered sound is kept, so a
// tail that is ringing goes on under the new settings.
void Reverb::setParameters(const ReverbParameters& parameters) {
    m_parameters = parameters;
    const auto rate = static_cast<float>(kEngineRate);
    m_reflectionsTap = static_cast<std::uint32_t>(clampTo(parameters.reflectionsDelay, 0.0f, 0.3f) * rate);
    // Counted from the reflections tap, not from the input: 0.125 s and 0.0625 s at 48 kHz give
    // taps of 6000 and 9000 frames.
    m_reverbTap = m_reflectionsTap + static_cast<std::uint32_t>(clampTo(parameters.reverbDelay, 0.0f, 0.1f) * rate);
    // Stays at 0.6 or less, as the all-pass feeds back on itself and needs a factor below 1 to die
    // away.
    m_diffusion = 0.6f * clampTo(parameters.diffusion, 0.0f, 1.0f);
    const float decay = clampTo(parameters.decayTime, 0.1f, 20.0f);
    const float hfDecay = decay * clampTo(parameters.decayHfRatio, 0.1f, 2.0f);
    // The damping low-pass loses more above the reference the shorter the
    // high frequencies decay.
    const float corner = clampTo(parameters.hfReference, 20.0f, 20000.0f) / rate;
    for (std::uint32_t n = 0; n < kLines; ++n) {
        Line& line = m_lines[n];
        // Density 0 halves the lines and 1 gives them full length: 1031 becomes 515 or 1031,
        // within the allocation either way.
        const float scale = 0.5f + 0.5f * clampTo(parameters.density, 0.0f, 1.0f);
        line.length = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(kBaseLengths[n] * scale));
        // process() wraps on equality, so a position left beyond a shortened line would run past
        // it.
        line.position %= line.length;
        const float seconds = static_cast<float>(line.length) / rate;
        // Loses 60 dB over the decay time. A line of 1871 frames at 48 kHz with a 2 s decay gets
        // about 0.874 a pass.
        line.feedback = std::pow(10.0f, -3.0f * seconds / decay);
        const float hfFeedback = std::pow(10.0f, -3.0f * seconds / hfDecay);
        // With that 0.874 and a ratio of 0.5 the high frequencies keep 0.764, a loss of about
        // 0.126. Ratios of 1 or more give no damping.
        const float loss = std::clamp(1.0f - hfFeedback / line.feedback, 0.0f, 0.95f);
        // The cap below 1 matters: at 1 the low-pass would hold its old value and ignore the line.
        line.damping = std::clamp(loss * (1.0f - std::exp(-6.2831853f * corner)) * 8.0f, 0.0f, 0.95f);
    }
}

// Positions and parameters stay, since any position is as good in a silent buffer.
void Reverb::clear() {
    std::fill(m_preDelay.begin(), m_preDelay.end(), 0.0f);
    for (Line& line : m_lines) {
        std::fill(line.samples.begin(), line.samples.end(), 0.0f);
        line.low = 0.0f;
    }
    m_diffuser[0] = m_diffuser[1] = 0.0f;
}

// Sums each frame to mono, delays it, feeds the four lines and blends the result back over the
// same frame.
void Reverb::process(float* frames, std::uint32_t count) {
    const auto preSize = static_cast<std::uint32_t>(m_preDelay.size());
    const float wet = clampTo(m_parameters.wetDryMix, 0.0f, 100.0f) / 100.0f;
    const float room = m_parameters.roomGain;
    // Bright input for the high-frequency room gain below 1.
    const float hfCut = 1.0f - clampTo(m_parameters.roomHfGain, 0.0f, 1.0f);
    const float reflectionsGain = m_parameters.reflectionsGain;
    const float reverbGain = m_parameters.reverbGain;
    const float diffusion = m_diffusion;
    const std::uint32_t reflectionsTap = m_reflectionsTap;
    const std::uint32_t reverbTap = m_reverbTap;
    // The state lives in locals for the period: the frames' stores could
    // otherwise be taken to change it, and every frame would reload it.
    float* const preDelay = m_preDelay.data();
    std::uint32_t prePosition = m_prePosition;
    float diffuser0 = m_diffuser[0];
    float diffuser1 = m_diffuser[1];
    float* samples[kLines];
    std::uint32_t lengths[kLines];
    std::uint32_t positions[kLines];
    float feedback[kLines];
    float damping[kLines];
    float low[kLines];
    for (std::uint32_t n = 0; n < kLines; ++n) {
        samples[n] = m_lines[n].samples.data();
        lengths[n] = m_lines[n].length;
        positions[n] = m_lines[n].position;
        feedback[n] = m_lines[n].feedback;
        damping[n] = m_lines[n].damping;
        low[n] = m_lines[n].low;
    }
    for (std::uint32_t f = 0; f < count; ++f) {
        float* frame = frames + 2 * f;
        float input = (frame[0] + frame[1]) * 0.5f * room;
        // The second diffuser slot holds the previous result of this line, making it a one-pole
        // low-pass. A cut of 0 passes the input; 1 averages it with that result.
        input = input - hfCut * (input - diffuser1) * 0.5f;
        // Stored before the taps are read, so a tap of 0 hears the current frame.
        preDelay[prePosition] = input;
        const std::uint32_t earlyAt =
            prePosition >= reflectionsTap ? prePosition - reflectionsTap : prePosition + preSize - reflectionsTap;
        const std::uint32_t lateAt = prePosition >= reverbTap ? prePosition - reverbTap : prePosition + preSize - reverbTap;
        const float early = preDelay[earlyAt];
        float late = preDelay[lateAt];
        if (++prePosition == preSize) {
            prePosition = 0;
        }
        // One all-pass stage spreads the input before the network.
        const float diffused = late + diffusion * diffuser0;
        const float spread = diffuser0 - diffusion * diffused;
        diffuser0 = diffused;
        diffuser1 = input;
        late = spread;

        float out[kLines];
#pragma GCC unroll 4
        for (std::uint32_t n = 0; n < kLines; ++n) {
            // The slot about to be overwritten holds the line's oldest sample, written one line
            // length ago.
            const float delayed = samples[n][positions[n]];
            low[n] = delayed + damping[n] * (low[n] - delayed);
            out[n] = low[n];
        }
        // A Hadamard mix keeps the network's energy while it exchanges it.
        const float mixed[kLines] = {
            0.5f * (out[0] + out[1] + out[2] + out[3]), 0.5f * (out[0] - out[1] + out[2] - out[3]),
            0.5f * (out[0] + out[1] - out[2] - out[3]), 0.5f * (out[0] - out[1] - out[2] + out[3])};
#pragma GCC unroll 4
        // A separate loop, because the mix needs the outputs of all four lines before their inputs
        // are written.
        for (std::uint32_t n = 0; n < kLines; ++n) {
            samples[n][positions[n]] = late + mixed[n] * feedback[n];
            if (++positions[n] == lengths[n]) {
                positions[n] = 0;
            }
        }
        const float earlyOut = early * reflectionsGain;
        const float left = earlyOut + (out[0] + out[2]) * 0.5f * reverbGain;
        const float right = earlyOut + (out[1] + out[3]) * 0.5f * reverbGain;
        frame[0] = frame[0] * (1.0f - wet) + left * wet;
        frame[1] = frame[1] * (1.0f - wet) + right * wet;
    }
    // Carried to the next call so the sound joins without a break.
    m_prePosition = prePosition;
    m_diffuser[0] = diffuser0;
    m_diffuser[1] = diffuser1;
    for (std::uint32_t n = 0; n < kLines; ++n) {
        m_lines[n].position = positions[n];
        m_lines[n].low = low[n];
    }
}

}  // namespace Platform::Audio
