// The sound of our own movies: a sine tone encoded as Vorbis (libvorbis) or
// Opus (libopus) packets with the codec's private data as a WebM audio track
// carries it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace WebmWrite {

enum class SoundCodec { kVorbis, kOpus };

struct SoundTrack {
    SoundCodec codec = SoundCodec::kVorbis;
    std::uint32_t sampleRate = 48000;
    std::uint32_t channels = 2;
};

struct SoundPacket {
    std::vector<std::uint8_t> data;
    std::uint64_t timeMs = 0;
};

struct EncodedSound {
    // Vorbis: its three headers in Xiph lacing; Opus: its identification
    // header.
    std::vector<std::uint8_t> codecPrivate;
    std::vector<SoundPacket> packets;
    // The samples of one channel the packets hold, and the Opus encoder's
    // look-ahead (its pre-skip) in nanoseconds (0 for Vorbis).
    std::uint64_t samples = 0;
    std::uint64_t codecDelayNs = 0;
};

// A sine tone of the frequency, its peak the given share of full scale, the
// same in every channel; interleaved.
std::vector<float> sineTone(const SoundTrack& track, double seconds, double hertz, double peak);

// Encodes the interleaved samples; false with a message on a bad track or
// an encoder failure. The same samples give the same bytes every run.
bool encodeSound(const SoundTrack& track, const std::vector<float>& samples, EncodedSound& out, std::string* error);

}  // namespace WebmWrite
