// The audio engine's mix of one 1,024-frame period: 1, 16 and 64 looping
// voices, mono or stereo, at ratio 1.0 or 0.91875 (44.1 kHz sounds), sent dry
// or each through a submix of its own with the reverb on (as the game routes
// its effect channels), against a plain loop summing the same 16-bit
// samples with their gains. Prints the medians and their ratio at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/median_reporter.h"
#include "platform/audio/audio.h"

namespace {

namespace Audio = Platform::Audio;

// Both benchmarks fill 1,024 stereo 16-bit frames per iteration from the same generated wave, one
// by advancing the audio engine and the other by summing the voices directly. The engine run takes
// voices, channels, a ratio index and a reverb flag; the plain run takes only the first two, so
// one plain median is held against four engine results. printRatios() finds the medians by
// rebuilding the argument strings, which ties it to the argument order set in engineArguments()
// and plainArguments().
constexpr std::uint32_t kPeriod = 1024;
constexpr std::uint32_t kSoundFrames = 48000;
// Benchmark arguments are integers, so the ratio is passed as an index into this array; 44,100 /
// 48,000 = 0.91875.
constexpr float kRatios[2] = {1.0f, 0.91875f};

std::vector<std::int16_t> sound(std::uint16_t channels) {
    std::vector<std::int16_t> samples(std::size_t{kSoundFrames} * channels);
    for (std::size_t n = 0; n < samples.size(); ++n) {
        // The index counts samples, not frames, so in stereo the two sides take alternate steps of
        // one wave: frame 1 holds n = 2 and n = 3.
        samples[n] = static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(n) * 0.05));
    }
    return samples;
}

void BM_EngineMix(benchmark::State& state) {
    const auto voices = static_cast<std::uint32_t>(state.range(0));
    const auto channels = static_cast<std::uint16_t>(state.range(1));
    const float ratio = kRatios[state.range(2)];
    const bool reverb = state.range(3) != 0;
    Audio::Engine* engine = Audio::acquireEngine(Audio::EngineMode::LockStep);
    const std::vector<std::int16_t> samples = sound(channels);
    std::vector<Audio::SourceVoice*> sources(voices, nullptr);
    std::vector<Audio::SubmixVoice*> rooms;
    for (Audio::SourceVoice*& voice : sources) {
        Audio::createSourceVoice(engine, channels, 2.0f, nullptr, nullptr, &voice);
        Audio::VoiceBuffer buffer;
        // Two bytes per sample: 96,000 for mono and 192,000 for stereo. The buffer points into
        // samples, which stays alive and unresized until the voices are destroyed.
        buffer.bytes = static_cast<std::uint32_t>(samples.size() * 2);
        buffer.data = reinterpret_cast<const std::uint8_t*>(samples.data());
        buffer.loopCount = Audio::kLoopInfinite;
        Audio::submitBuffer(voice, buffer);
        Audio::setFrequencyRatio(voice, ratio);
        const float levels[4] = {0.3f, 0.0f, 0.0f, 0.3f};
        if (reverb) {
            Audio::SubmixVoice* room = nullptr;
            Audio::createSubmixVoice(engine, true, &room);
            Audio::enableReverb(room, true);
            Audio::setOutputVoices(voice, &room, 1);
            rooms.push_back(room);
            // The matrix names the room as its destination, so the voice is routed there first.
            Audio::setOutputMatrix(voice, room, channels, 2, levels);
        } else {
            Audio::setOutputMatrix(voice, nullptr, channels, 2, levels);
        }
        Audio::startVoice(voice);
    }
    std::vector<std::int16_t> out(std::size_t{kPeriod} * 2);
    for (auto _ : state) {
        // The engine is acquired in lock-step mode and asked here for exactly one period, so an
        // iteration covers one mix.
        Audio::advanceEngine(engine, kPeriod, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    // Voices go before the rooms they send to, and the engine is released last.
    for (Audio::SourceVoice* voice : sources) {
        Audio::destroySourceVoice(voice);
    }
    for (Audio::SubmixVoice* room : rooms) {
        Audio::destroySubmixVoice(room);
    }
    Audio::releaseEngine(engine);
}

// The same samples times the same gains summed into the period, and clamped.
void BM_PlainSum(benchmark::State& state) {
    const auto voices = static_cast<std::uint32_t>(state.range(0));
    const auto channels = static_cast<std::uint16_t>(state.range(1));
    const std::vector<std::int16_t> samples = sound(channels);
    std::vector<float> mix(std::size_t{kPeriod} * 2);
    std::vector<std::int16_t> out(std::size_t{kPeriod} * 2);
    std::uint32_t position = 0;
    for (auto _ : state) {
        std::fill(mix.begin(), mix.end(), 0.0f);
        for (std::uint32_t v = 0; v < voices; ++v) {
            const std::int16_t* in = samples.data() + std::size_t{position} * channels;
            for (std::uint32_t f = 0; f < kPeriod; ++f) {
                // Scaled to the range of -1 to 1 with the gain applied: a peak of 8000 becomes
                // about 0.073.
                const float left = in[f * channels] * (0.3f / 32768.0f);
                // Picks the frame's last channel. In stereo, frame 3 reads samples 6 and 7; in
                // mono both sides read sample 3.
                const float right = in[f * channels + channels - 1] * (0.3f / 32768.0f);
                mix[2 * f] += left;
                mix[2 * f + 1] += right;
            }
        }
        for (std::size_t n = 0; n < mix.size(); ++n) {
            // One voice peaks at 8000 * 0.3 = 2400, but 16 voices in step reach 38,400, beyond 16
            // bits, so the clamp has to come before the cast.
            out[n] = static_cast<std::int16_t>(std::lround(std::clamp(mix[n] * 32768.0f, -32768.0f, 32767.0f)));
        }
        // Wrapping at 46,976 keeps a whole period inside the sound: the largest start, 46,975,
        // reads up to frame 47,998. After 46,080 the next start is 47,104 - 46,976 = 128.
        position = (position + kPeriod) % (kSoundFrames - kPeriod);
        benchmark::DoNotOptimize(out.data());
    }
}

void engineArguments(benchmark::internal::Benchmark* benchmark) {
    for (int voices : {1, 16, 64}) {
        for (int channels : {1, 2}) {
            for (int ratio : {0, 1}) {
                for (int reverb : {0, 1}) {
                    // 3 * 2 * 2 * 2 = 24 engine runs, against 6 plain ones.
                    benchmark->Args({voices, channels, ratio, reverb});
                }
            }
        }
    }
}

void plainArguments(benchmark::internal::Benchmark* benchmark) {
    for (int voices : {1, 16, 64}) {
        for (int channels : {1, 2}) {
            benchmark->Args({voices, channels});
        }
    }
}

BENCHMARK(BM_EngineMix)->Apply(engineArguments)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PlainSum)->Apply(plainArguments)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void printRatios(const ZizuzBench::MedianReporter& reporter) {
    std::printf("\nMedian real time per 1,024-frame period (engine / plain loop):\n");
    for (int voices : {1, 16, 64}) {
        for (int channels : {1, 2}) {
            const std::string plainArgs = std::to_string(voices) + "/" + std::to_string(channels);
            const double plain = reporter.nanoseconds("BM_PlainSum", plainArgs);
            for (int ratio : {0, 1}) {
                for (int reverb : {0, 1}) {
                    // Sixteen stereo voices at the second ratio without reverb give "16/2/1/0".
                    const std::string args = plainArgs + "/" + std::to_string(ratio) + "/" + std::to_string(reverb);
                    const double engine = reporter.nanoseconds("BM_EngineMix", args);
                    // A pair lacking either median is skipped, which also keeps zero out of the
                    // division.
                    if (engine <= 0 || plain <= 0) {
                        continue;
                    }
                    std::printf("  %2d voices %s ratio %.5f %-6s: engine %9.0f ns, plain %8.0f ns, ratio %.2f\n",
                                voices, channels == 1 ? "mono  " : "stereo", static_cast<double>(kRatios[ratio]),
                                reverb != 0 ? "reverb" : "dry", engine, plain, engine / plain);
                }
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(argc, argv, printRatios,
                                      "Measured: one period of the audio engine's lock-step mix against a plain sum "
                                      "of the same samples.\n\n");
}
