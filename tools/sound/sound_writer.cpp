// RIFF writers, test signals and damage.
#include "tools/sound/sound_writer.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include "tools/sound/byte_append.h"

namespace SoundTool {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Shifts by 24, 16, 8 and 0, so the highest byte goes first and 1 becomes 00 00 00 01. writeAdp
// needs this order for its header numbers.
void put32be(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int n = 3; n >= 0; --n) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * n)));
    }
}
// Copies exactly four characters and looks for no terminator, so an id must fill all four; a
// shorter name carries a space, as "fmt " does.
void putId(std::vector<std::uint8_t>& out, const char* id) {
    for (int n = 0; n < 4; ++n) {
        out.push_back(static_cast<std::uint8_t>(id[n]));
    }
}

// No pad byte follows an odd body. chunkBody steps by the same 8 + size, so both agree on where
// the next chunk starts.
void putChunk(std::vector<std::uint8_t>& out, const char* id, const std::vector<std::uint8_t>& body) {
    putId(out, id);
    put32(out, static_cast<std::uint32_t>(body.size()));
    for (std::uint8_t byte : body) {
        out.push_back(byte);
    }
}

// The fixed part takes 28 + 4 + 4 = 36 bytes and each loop adds 24, so two loops make 84. The
// count at offset 28 must match the records behind it.
std::vector<std::uint8_t> smplBody(const std::vector<Loop>& loops) {
    std::vector<std::uint8_t> body(28, 0);
    put32(body, static_cast<std::uint32_t>(loops.size()));
    put32(body, 0);
    for (std::size_t n = 0; n < loops.size(); ++n) {
        put32(body, static_cast<std::uint32_t>(n));
        put32(body, 0);
        put32(body, loops[n].start);
        put32(body, loops[n].end);
        put32(body, 0);
        put32(body, 0);
    }
    return body;
}

std::vector<std::uint8_t> riff(const std::vector<std::uint8_t>& chunks) {
    std::vector<std::uint8_t> out;
    putId(out, "RIFF");
    // The size covers "WAVE" and the chunks but not "RIFF" or itself: 132 bytes of chunks give 136
    // here and a file of 144.
    put32(out, static_cast<std::uint32_t>(chunks.size() + 4));
    putId(out, "WAVE");
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

}  // namespace

std::vector<std::int16_t> tone(double hertz, std::uint32_t rate, std::uint32_t frames, std::uint16_t channels,
                               double amplitude) {
    return twoTone(hertz, amplitude, 0.0, 0.0, rate, frames, channels);
}

std::vector<std::int16_t> twoTone(double hertzA, double amplitudeA, double hertzB, double amplitudeB,
                                  std::uint32_t rate, std::uint32_t frames, std::uint16_t channels) {
    std::vector<std::int16_t> out(std::size_t{frames} * channels);
    for (std::uint32_t n = 0; n < frames; ++n) {
        // Time comes from the frame number rather than a running sum, so rounding errors do not
        // build up over a long signal. The rate must not be 0.
        const double t = static_cast<double>(n) / rate;
        const double v = amplitudeA * std::sin(kTwoPi * hertzA * t) + amplitudeB * std::sin(kTwoPi * hertzB * t);
        // Two tones of amplitude 0.8 can add up to 1.6, which times 32767 no longer fits 16 bits.
        // Clamped, the result stays within -32767 to 32767.
        const double clamped = v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
        for (std::uint16_t c = 0; c < channels; ++c) {
            out[std::size_t{n} * channels + c] = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
        }
    }
    return out;
}

std::vector<std::int16_t> frameRamp(std::uint32_t frames, std::uint16_t channels) {
    std::vector<std::int16_t> out(std::size_t{frames} * channels);
    for (std::uint32_t n = 0; n < frames; ++n) {
        for (std::uint16_t c = 0; c < channels; ++c) {
            out[std::size_t{n} * channels + c] = static_cast<std::int16_t>(n % 32768);
        }
    }
    return out;
}

std::vector<std::uint8_t> writeWav(const WavSpec& spec) {
    std::vector<std::uint8_t> chunks;
    std::vector<std::uint8_t> fmt;
    // Multiplies before dividing: two channels of 12 bits give 24 / 8 = 3 bytes, where dividing
    // first would give 2. A value set in the spec wins, even one that disagrees with the format.
    const std::uint16_t blockAlign =
        spec.blockAlign != 0 ? spec.blockAlign : static_cast<std::uint16_t>(spec.channels * spec.bitsPerSample / 8);
    put16(fmt, spec.formatTag);
    put16(fmt, spec.channels);
    put32(fmt, spec.rate);
    put32(fmt, spec.rate * blockAlign);
    put16(fmt, blockAlign);
    put16(fmt, spec.bitsPerSample);
    putChunk(chunks, "fmt ", fmt);
    std::vector<std::uint8_t> data;
    if (spec.useRawData) {
        data = spec.rawData;
    } else {
        for (std::int16_t s : spec.samples) {
            put16(data, static_cast<std::uint16_t>(s));
        }
    }
    // The data had to be built first because the frame count comes from its size: 2000 bytes in
    // blocks of 4 are 500 frames. A block size of 0 gives a count of 0 instead of a division by
    // zero.
    if (spec.fact) {
        std::vector<std::uint8_t> fact;
        put32(fact, blockAlign != 0 ? static_cast<std::uint32_t>(data.size() / blockAlign) : 0);
        putChunk(chunks, "fact", fact);
    }
    for (const Chunk& chunk : spec.extraChunks) {
        putChunk(chunks, chunk.id.c_str(), chunk.body);
    }
    if (!spec.loops.empty()) {
        putChunk(chunks, "smpl", smplBody(spec.loops));
    }
    putChunk(chunks, "data", data);
    return riff(chunks);
}

std::vector<std::uint8_t> writeAdp(std::uint32_t rate, std::uint8_t channelByte, std::uint32_t dataBytes) {
    std::vector<std::uint8_t> out;
    putId(out, "ADP1");
    put32be(out, 1);
    put32be(out, 0);
    put32be(out, dataBytes);
    put32be(out, rate);
    // Twenty bytes are written so far. Filling to 30 puts the channel byte at offset 30, and
    // filling to 48 fixes where the blocks start.
    out.resize(30, 0);
    out.push_back(channelByte);
    out.resize(48, 0);
    for (std::uint32_t n = 0; n < dataBytes; ++n) {
        // The shifted term keeps the pattern from repeating every 256 bytes: byte 0 is 0 but byte
        // 256 is 16.
        out.push_back(static_cast<std::uint8_t>((n * 37) ^ (n >> 4)));
    }
    return out;
}

std::vector<std::uint8_t> writeCodecRiff(const CodecSpec& spec) {
    std::vector<std::uint8_t> chunks;
    std::vector<std::uint8_t> fmt;
    put16(fmt, spec.rfc ? 0x0166 : 0x0165);
    put16(fmt, spec.channels);
    put32(fmt, spec.rate);
    if (!spec.rfc) {
        put32(fmt, spec.rate * 4);
        put16(fmt, spec.blockAlign);
        put16(fmt, 0);
        // The number of bytes after this field: 2 + 24 of the fill + 4 = 30, which ends the body
        // at 48.
        put16(fmt, 30);
        put16(fmt, spec.samplesPerBlock);
        fmt.resize(44, 0);
        put32(fmt, spec.codecConfiguration);
    }
    putChunk(chunks, "fmt ", fmt);
    std::vector<std::uint8_t> fact;
    put32(fact, spec.totalFrames);
    put32(fact, 0);
    put32(fact, spec.factValue);
    putChunk(chunks, "fact", fact);
    if (!spec.loops.empty()) {
        putChunk(chunks, "smpl", smplBody(spec.loops));
    }
    std::vector<std::uint8_t> data(spec.dataBytes);
    for (std::uint32_t n = 0; n < spec.dataBytes; ++n) {
        data[n] = static_cast<std::uint8_t>(n * 13 + 7);
    }
    putChunk(chunks, "data", data);
    return riff(chunks);
}

// Walks the chunks from offset 12, just past the RIFF header. The earliest body can only start at
// 20, which leaves 0 free to mean "not found".
std::uint32_t chunkBody(const std::vector<std::uint8_t>& file, const char* id) {
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        std::uint32_t size = 0;
        std::memcpy(&size, &file[at + 4], 4);
        if (std::memcmp(&file[at], id, 4) == 0) {
            return static_cast<std::uint32_t>(at + 8);
        }
        // Widened before adding, so that on a 64-bit build a huge damaged size steps past the end
        // and stops the loop instead of wrapping round.
        at += 8 + std::size_t{size};
    }
    return 0;
}

// Changes only the size field, four bytes before the body. chunkBody follows stored sizes, so
// chunks behind a changed one may no longer be found: damage the later chunks first.
bool setChunkSize(std::vector<std::uint8_t>& file, const char* id, std::uint32_t size) {
    const std::uint32_t body = chunkBody(file, id);
    if (body == 0) {
        return false;
    }
    std::memcpy(&file[body - 4], &size, 4);
    return true;
}

void truncate(std::vector<std::uint8_t>& file, std::uint32_t length) {
    if (length < file.size()) {
        file.resize(length);
    }
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<std::int16_t> readWavSamples(const std::string& path, std::uint16_t* channels, std::uint32_t* rate) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples;
    // An unreadable file leaves an empty vector, which fails this check like a file too short for
    // a RIFF header. The output parameters then stay untouched.
    const std::uint32_t fmt = file.size() >= 12 ? chunkBody(file, "fmt ") : 0;
    const std::uint32_t data = file.size() >= 12 ? chunkBody(file, "data") : 0;
    if (fmt == 0 || data == 0 || fmt + 16 > file.size()) {
        return samples;
    }
    std::uint16_t c = 0;
    std::uint32_t r = 0;
    std::uint32_t size = 0;
    std::memcpy(&c, &file[fmt + 2], 2);
    std::memcpy(&r, &file[fmt + 4], 4);
    std::memcpy(&size, &file[data - 4], 4);
    // A cut file still yields what is left: a stored size of 1000 with 600 bytes present gives 300
    // samples. The halving below drops an odd last byte.
    if (data + std::size_t{size} > file.size()) {
        size = static_cast<std::uint32_t>(file.size() - data);
    }
    samples.resize(size / 2);
    std::memcpy(samples.data(), &file[data], samples.size() * 2);
    if (channels != nullptr) {
        *channels = c;
    }
    if (rate != nullptr) {
        *rate = r;
    }
    return samples;
}

}  // namespace SoundTool
