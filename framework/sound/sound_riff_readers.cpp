// The RIFF readers (WAV, RFB, RFC) and the ADP reader. Every size is checked
// in 64 bits against its chunk and the file before anything is read.
#include <cstring>

#include "framework/core/file.h"
#include "framework/core/text_helpers.h"
#include "framework/sound/sound_bank.h"
#include "framework/sound/sound_data.h"
#include "framework/sound/sound_readers.h"

namespace {

// Upper limit of one read call. A block of 150000 bytes arrives as 65536, 65536 and 18928.
constexpr std::uint32_t kReadPiece = 65536;

enum class Riff { Wav, Rfb, Rfc };

// Built byte by byte, lowest first, so neither the buffer's alignment nor the host's byte order
// matters.
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}
// Highest byte first: the ADP header stores its sample rate this way, unlike the RIFF chunks.
std::uint32_t u32be(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// The open file with its failure path: closed and deleted unless kept.
class ReaderFile {
public:
    bool open(const char* name) {
        // Stored in the member before the open is tried, so the destructor deletes the object
        // after a failed open as well.
        m_file = new FFile();
        return m_file != nullptr && m_file->open(name, 0);
    }
    ~ReaderFile() {
        if (m_file != nullptr) {
            m_file->close();
            delete m_file;
        }
    }
    std::uint64_t size() const { return m_file->m_size; }
    std::uint64_t position() { return m_file->tell(); }
    bool read(void* out, std::uint32_t n) { return m_file->read(out, n) == n; }
    // The end is tested before the seek, and the position is compared after it: a seek that lands
    // anywhere but on the target, for example because the target did not fit the 32-bit argument,
    // answers false.
    bool skip(std::uint64_t n) {
        if (position() + n > size()) {
            return false;
        }
        const std::uint64_t target = position() + n;
        m_file->seek(static_cast<std::int32_t>(target), 0);
        return position() == target;
    }
    bool seekTo(std::uint64_t offset) {
        m_file->seek(static_cast<std::int32_t>(offset), 0);
        return position() == offset;
    }
    // Hands the open file to the caller, who must close and delete it from then on. The destructor
    // then does nothing, and no other method may be called afterwards, since they all go through
    // m_file.
    FFile* keep() {
        FFile* file = m_file;
        m_file = nullptr;
        return file;
    }

private:
    FFile* m_file = nullptr;
};

// Reads n bytes at the file's position into a 16-byte-aligned pool block.
std::uint8_t* readIntoPool(ReaderFile& file, std::uint32_t n) {
    // An empty block still takes one byte, so a null result means failure and not "no data".
    auto* block = static_cast<std::uint8_t*>(soundPoolAlloc(n != 0 ? n : 1, 16));
    if (block == nullptr) {
        return nullptr;
    }
    for (std::uint32_t done = 0; done < n;) {
        const std::uint32_t piece = n - done < kReadPiece ? n - done : kReadPiece;
        if (!file.read(block + done, piece)) {
            // A short read gives the block back here; the caller sees the same null as for a full
            // pool.
            soundPoolFree(block);
            return nullptr;
        }
        done += piece;
    }
    return block;
}

// Walks the chunks from the start to the end of the file, filling the record as they come, then
// checks and derives the rest once all are seen. On failure the file is closed, but fields and
// pool blocks already stored stay in the record.
int readRiff(FSoundData* record, const char* name, bool streaming, Riff flavour) {
    ReaderFile file;
    if (!file.open(name)) {
        return 9;
    }
    record->m_size = static_cast<std::uint32_t>(file.size());
    std::uint8_t head[12];
    if (file.size() < 12 || !file.read(head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        return 9;
    }
    // As much of the format chunk as the flavour uses: WAV up to the bits per sample (14 + 2), RFB
    // up to the codec configuration (44 + 4), RFC up to the sample rate (4 + 4).
    const std::uint32_t fmtBytes = flavour == Riff::Wav ? 16 : (flavour == Riff::Rfb ? 48 : 8);
    bool haveFormat = false;
    bool haveData = false;
    while (file.position() < file.size()) {
        std::uint8_t chunk[8];
        if (file.size() - file.position() < 8 || !file.read(chunk, 8)) {
            return 9;
        }
        const std::uint64_t body = u32(chunk + 4);
        const std::uint64_t bodyStart = file.position();
        // The sum is taken in 64 bits: a size of 0xFFFFFFFF at offset 20 would wrap to 19 in 32
        // bits and pass.
        if (bodyStart + body > file.size()) {
            return 9;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            std::uint8_t fmt[48];
            // The lower bound also keeps body - fmtBytes below from wrapping.
            if (body < fmtBytes || !file.read(fmt, fmtBytes)) {
                return 9;
            }
            record->m_channels = u16(fmt + 2);
            record->m_sampleRate = u32(fmt + 4);
            if (record->m_channels != 1 && record->m_channels != 2) {
                return 9;
            }
            // For RFC only eight bytes of fmt were read, so offset 12 holds nothing yet.
            if (flavour != Riff::Rfc) {
                record->m_blockAlign = u16(fmt + 12);
            }
            if (flavour == Riff::Wav) {
                record->m_bitsPerSample = u16(fmt + 14);
                if (record->m_bitsPerSample != 16) {
                    frameworkLog(3, "invalid WAV file: %s(bitsPerSample=%d)\n", name, record->m_bitsPerSample);
                    return 9;
                }
            } else if (flavour == Riff::Rfb) {
                record->m_samplesPerBlock = u16(fmt + 18);
                record->m_codecConfiguration = u32(fmt + 44);
            }
            haveFormat = true;
            if (!file.skip(body - fmtBytes)) {
                return 9;
            }
        } else if (std::memcmp(chunk, "fact", 4) == 0 && flavour != Riff::Wav) {
            std::uint8_t fact[12];
            if (body < 12 || !file.read(fact, 12)) {
                return 9;
            }
            // RFB and RFC take their length from here; WAV works it out from the data size after
            // the walk.
            record->m_totalFrames = u32(fact);
            record->m_factValue = u32(fact + 8);
            if (!file.skip(body - 12)) {
                return 9;
            }
        } else if (std::memcmp(chunk, "smpl", 4) == 0) {
            std::uint8_t fixed[36];
            if (body < 36 || !file.read(fixed, 36)) {
                return 9;
            }
            const std::uint64_t loops = u32(fixed + 28);
            // Two loops need 36 + 48 = 84 bytes. The count is 64 bits wide, so even the largest
            // one cannot overflow the product.
            if (36 + loops * 24 > body) {
                return 9;
            }
            for (std::uint64_t n = 0; n < loops; ++n) {
                std::uint8_t loop[24];
                if (!file.read(loop, 24)) {
                    return 9;
                }
                // Each loop overwrites the one before, so the last in the chunk is the one the
                // record keeps.
                record->m_loopStart = u32(loop + 8);
                record->m_loopEnd = u32(loop + 12);
            }
            // The next chunk is read straight after the loops; what else the
            // body holds is taken as chunks, as files of this game expect.
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            record->m_dataSize = static_cast<std::uint32_t>(body);
            haveData = true;
            // Streaming needs the offset to seek back to the data, RFC to know how long the header
            // copy below is.
            if (flavour == Riff::Rfc || streaming) {
                record->m_dataOffset = static_cast<std::uint32_t>(bodyStart);
            }
            if (streaming) {
                // The data is passed over, not the end of the walk: chunks behind it, such as the
                // loops, still have to be read.
                if (!file.skip(body)) {
                    return 9;
                }
            } else {
                // With a second data chunk the block of the first is given back before it is
                // replaced.
                soundPoolFree(record->m_data);
                record->m_data = readIntoPool(file, record->m_dataSize);
                if (record->m_data == nullptr) {
                    return 9;
                }
            }
        } else if (!file.skip(body)) {
            return 9;
        }
    }
    // Tested after the walk because chunks may come in any order. The sample rate divides below,
    // so it must not be 0.
    if (!haveFormat || !haveData || record->m_sampleRate == 0) {
        return 9;
    }
    if (flavour == Riff::Wav) {
        // Frames must be the samples the format names, or the voice plays noise.
        if (record->m_blockAlign != record->m_channels * 2) {
            return 9;
        }
        record->m_kind = FSoundData::kPcm;
        // 400 bytes of stereo, four bytes a frame, are 100 frames.
        record->m_totalFrames = record->m_dataSize / record->m_blockAlign;
    } else if (flavour == Riff::Rfb) {
        if (record->m_blockAlign == 0) {
            return 9;
        }
        record->m_kind = FSoundData::kRfb;
    } else {
        record->m_kind = FSoundData::kRfc;
        // RFC keeps a copy of everything in front of the data, from the first byte of the file.
        // The walk has left the position at the end, hence the seek to 0.
        record->m_header = static_cast<std::uint8_t*>(soundPoolAlloc(record->m_dataOffset, 16));
        if (record->m_header == nullptr || !file.seekTo(0) || !file.read(record->m_header, record->m_dataOffset)) {
            return 9;
        }
    }
    record->m_duration = static_cast<float>(record->m_totalFrames) / static_cast<float>(record->m_sampleRate);
    if (streaming) {
        if (!file.seekTo(record->m_dataOffset)) {
            return 9;
        }
        // Handed over only after the last check, so that every earlier return closes the file.
        record->m_streamFile = file.keep();
    }
    return 0;
}

}  // namespace

int loadWAV(FSoundData* record, const char* name, bool streaming) {
    return readRiff(record, name, streaming, Riff::Wav);
}

int loadRFB(FSoundData* record, const char* name, bool streaming) {
    return readRiff(record, name, streaming, Riff::Rfb);
}

int loadRFC(FSoundData* record, const char* name, bool streaming) {
    return readRiff(record, name, streaming, Riff::Rfc);
}

int loadADP(FSoundData* record, const char* name, bool streaming) {
    constexpr std::uint32_t kHeader = 48;
    ReaderFile file;
    if (!file.open(name)) {
        return 9;
    }
    record->m_size = static_cast<std::uint32_t>(file.size());
    std::uint8_t head[kHeader];
    if (file.size() < kHeader || !file.read(head, kHeader) || std::memcmp(head, "ADP", 3) != 0) {
        return 9;
    }
    record->m_sampleRate = u32be(head + 16);
    // A channel byte of 0 counts as mono; more than two channels are refused just below.
    record->m_channels = head[30] == 0 ? 1 : head[30];
    if (record->m_sampleRate == 0 || record->m_channels > 2) {
        return 9;
    }
    record->m_dataSize = static_cast<std::uint32_t>(file.size() - kHeader);
    if (streaming) {
        record->m_dataOffset = kHeader;
    } else {
        record->m_data = readIntoPool(file, record->m_dataSize);
        if (record->m_data == nullptr) {
            return 9;
        }
    }
    record->m_kind = FSoundData::kAdp;
    // Each 16 stored bytes count as 14 of sample data with two samples to the byte. 1600 bytes
    // give 1400, then 2800 samples: 1400 frames in stereo, 2800 in mono. The product needs 64 bits
    // from about 306 million bytes on.
    const std::uint64_t frames = ((std::uint64_t{record->m_dataSize} * 14) / 16) * 2 / record->m_channels;
    record->m_totalFrames = static_cast<std::uint32_t>(frames);
    record->m_duration = static_cast<float>(record->m_totalFrames) / static_cast<float>(record->m_sampleRate);
    if (streaming) {
        // No seek is needed: reading the 48 header bytes left the file at the start of the data.
        record->m_streamFile = file.keep();
    }
    return 0;
}
