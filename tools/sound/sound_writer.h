// Sound files of our own for tests and demo data: RIFF WAVE with "fact" and
// "smpl" loops, Ogg Opus with loop tags (a fixed serial: the same bytes on
// every run), ADP headers with opaque blocks, and RIFF files with RFB or RFC
// data; test signals; and damage on request.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace SoundTool {

// Interleaved 16-bit samples; every channel carries the same signal.
std::vector<std::int16_t> tone(double hertz, std::uint32_t rate, std::uint32_t frames, std::uint16_t channels,
                               double amplitude);
std::vector<std::int16_t> twoTone(double hertzA, double amplitudeA, double hertzB, double amplitudeB,
                                  std::uint32_t rate, std::uint32_t frames, std::uint16_t channels);
// Sample n of every channel is n modulo 32768: a played stretch names the
// frames it came from.
std::vector<std::int16_t> frameRamp(std::uint32_t frames, std::uint16_t channels);

struct Loop {
    std::uint32_t start;
    std::uint32_t end;
};

struct Chunk {
    std::string id;
    std::vector<std::uint8_t> body;
};

struct WavSpec {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bitsPerSample = 16;
    // 0: channels x bits / 8.
    std::uint16_t blockAlign = 0;
    std::vector<std::int16_t> samples;
    // Data bytes as given in place of the samples (other bit depths).
    std::vector<std::uint8_t> rawData;
    bool useRawData = false;
    // A "smpl" chunk when there are loops.
    std::vector<Loop> loops;
    // A "fact" chunk with the frame count.
    bool fact = false;
    // Written before "data" as given; an odd body is not padded.
    std::vector<Chunk> extraChunks;
};

std::vector<std::uint8_t> writeWav(const WavSpec& spec);

struct OpusSpec {
    std::uint16_t channels = 2;
    // 48 kHz interleaved.
    std::vector<std::int16_t> samples;
    std::vector<std::string> comments;
    std::uint32_t serial = 0x4B525653;
    std::int32_t bitrate = 128000;
};

// Empty when the encoder refuses the settings.
std::vector<std::uint8_t> writeOpus(const OpusSpec& spec);

// A 48-byte ADP header and dataBytes of opaque blocks.
std::vector<std::uint8_t> writeAdp(std::uint32_t rate, std::uint8_t channelByte, std::uint32_t dataBytes);

struct CodecSpec {
    bool rfc = false;
    std::uint16_t channels = 2;
    std::uint32_t rate = 48000;
    std::uint16_t blockAlign = 8192;
    std::uint16_t samplesPerBlock = 4096;
    std::uint32_t codecConfiguration = 0x12345678;
    std::uint32_t totalFrames = 48000;
    std::uint32_t factValue = 0x00ABCDEF;
    std::uint32_t dataBytes = 4096;
    std::vector<Loop> loops;
};

// RIFF WAVE with RFB (48-byte "fmt ") or RFC (8-byte "fmt ") data.
std::vector<std::uint8_t> writeCodecRiff(const CodecSpec& spec);

// Damage: the body size of the first chunk of that id set to size; the
// bytes cut to length; false when there is no such chunk.
bool setChunkSize(std::vector<std::uint8_t>& file, const char* id, std::uint32_t size);
// Offset of the body of the first chunk of that id, or 0.
std::uint32_t chunkBody(const std::vector<std::uint8_t>& file, const char* id);
void truncate(std::vector<std::uint8_t>& file, std::uint32_t length);

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
// A RIFF WAVE file of 16-bit PCM as a vector of samples (empty when the
// file is not one): for tests that capture what was played.
std::vector<std::int16_t> readWavSamples(const std::string& path, std::uint16_t* channels, std::uint32_t* rate);

}  // namespace SoundTool
