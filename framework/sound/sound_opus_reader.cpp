// The Ogg Opus reader: whole files decoded into the pool, streaming files
// kept open with their loop taken from the comment tags.
#include <opusfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "framework/core/text_helpers.h"
#include "framework/sound/sound_bank.h"
#include "framework/sound/sound_data.h"
#include "framework/sound/sound_readers.h"

namespace {

constexpr std::uint32_t kOpusRate = 48000;

// "key" followed by one or more decimal digits and nothing else; false also
// for a value that does not fit 32 bits.
bool matchTag(const char* comment, const char* key, std::uint32_t* value) {
    const std::size_t keyLength = std::strlen(key);
    if (std::strncmp(comment, key, keyLength) != 0 || comment[keyLength] == '\0') {
        return false;
    }
    std::uint64_t number = 0;
    for (const char* c = comment + keyLength; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return false;
        }
        number = number * 10 + static_cast<std::uint64_t>(*c - '0');
        if (number > 0xFFFFFFFFull) {
            return false;
        }
    }
    *value = static_cast<std::uint32_t>(number);
    return true;
}

// Channels, rate and block align from the stream's head; false without one
// or for more channels than a voice plays.
bool takeHead(OggOpusFile* file, FSoundData* record) {
    const OpusHead* head = op_head(file, -1);
    if (head == nullptr || head->channel_count < 1 || head->channel_count > 2) {
        return false;
    }
    record->m_channels = static_cast<std::uint16_t>(head->channel_count);
    record->m_sampleRate = kOpusRate;
    record->m_blockAlign = static_cast<std::uint16_t>(record->m_channels * 2);
    record->m_bitsPerSample = 16;
    return true;
}

// The largest Ogg page: its 27-byte header, 255 lacing values and 255
// segments of 255 bytes.
constexpr opus_int64 kLargestPage = 27 + 255 + 255 * 255;

// Whether the file's last whole page, the one ending at the end of the file,
// ends the stream. A writer always closes its stream with that page, so a
// file without it was cut short: what it holds would loop a part of the piece.
bool endsWithStreamEnd(const char* name) {
    OpusFileCallbacks callbacks{};
    void* stream = op_fopen(&callbacks, name, "rb");
    if (stream == nullptr) {
        return false;
    }
    bool ended = false;
    const opus_int64 size = callbacks.seek(stream, 0, SEEK_END) == 0 ? callbacks.tell(stream) : -1;
    const opus_int64 tail = std::min(size, kLargestPage);
    if (tail >= 27 && callbacks.seek(stream, size - tail, SEEK_SET) == 0) {
        const auto bytes = std::make_unique<unsigned char[]>(static_cast<std::size_t>(tail));
        opus_int64 got = 0;
        for (int n; got < tail && (n = callbacks.read(stream, bytes.get() + got, static_cast<int>(tail - got))) > 0;) {
            got += n;
        }
        const unsigned char* b = bytes.get();
        for (opus_int64 at = 0; got == tail && at + 27 <= tail; ++at) {
            if (std::memcmp(b + at, "OggS", 4) != 0 || b[at + 4] != 0) {
                continue;
            }
            const opus_int64 segments = b[at + 26];
            if (at + 27 + segments > tail) {
                continue;
            }
            opus_int64 end = at + 27 + segments;
            for (opus_int64 n = 0; n < segments; ++n) {
                end += b[at + 27 + n];
            }
            if (end == tail) {
                ended = (b[at + 5] & 0x04) != 0;
            }
        }
    }
    (void)callbacks.close(stream);
    return ended;
}

// The page checksum: polynomial 0x04C11DB7, no reflection, start 0, over
// the page with its checksum field read as zero.
struct PageCrc {
    std::uint32_t table[256];
    constexpr PageCrc() : table() {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t r = n << 24;
            for (int bit = 0; bit < 8; ++bit) {
                r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
            }
            table[n] = r;
        }
    }
};
constexpr PageCrc kPageCrc;

std::uint32_t readLe32(const unsigned char* b) {
    return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
}

// The length of the whole page at b (header, lacing and body) when b holds
// one with its checksum right within available bytes, else 0.
opus_int64 checkedPage(const unsigned char* b, opus_int64 available) {
    if (available < 27 || std::memcmp(b, "OggS", 4) != 0 || b[4] != 0) {
        return 0;
    }
    const opus_int64 segments = b[26];
    if (27 + segments > available) {
        return 0;
    }
    opus_int64 length = 27 + segments;
    for (opus_int64 n = 0; n < segments; ++n) {
        length += b[27 + n];
    }
    if (length > available) {
        return 0;
    }
    std::uint32_t crc = 0;
    for (opus_int64 n = 0; n < length; ++n) {
        const std::uint8_t byte = n >= 22 && n < 26 ? 0 : b[n];
        crc = (crc << 8) ^ kPageCrc.table[((crc >> 24) & 0xFF) ^ byte];
    }
    return crc == readLe32(b + 22) ? length : 0;
}

// The game's sound files hold one stream. The library walks a chained file
// (a second beginning-of-stream page, or pages of another serial number)
// link by link and keeps some of a link it gives up, so such a file is
// refused before the library sees it. Every place a checked page could
// start is looked at, as the library may search from any position.
bool holdsOneStream(const char* name) {
    OpusFileCallbacks callbacks{};
    void* stream = op_fopen(&callbacks, name, "rb");
    if (stream == nullptr) {
        return false;
    }
    // A window of two largest pages: every start in its first half has a
    // whole largest page behind it.
    constexpr opus_int64 kWindow = 2 * kLargestPage;
    const auto window = std::make_unique<unsigned char[]>(static_cast<std::size_t>(kWindow));
    unsigned char* b = window.get();
    opus_int64 held = 0;
    bool atEnd = false;
    bool first = true;
    bool one = true;
    std::uint32_t serial = 0;
    opus_int64 at = 0;
    while (one) {
        if (!atEnd && held - at < kLargestPage) {
            std::memmove(b, b + at, static_cast<std::size_t>(held - at));
            held -= at;
            at = 0;
            while (held < kWindow) {
                const int n = callbacks.read(stream, b + held, static_cast<int>(kWindow - held));
                if (n <= 0) {
                    atEnd = true;
                    break;
                }
                held += n;
            }
        }
        if (held - at < 27) {
            break;
        }
        const opus_int64 length = checkedPage(b + at, held - at);
        if (length != 0) {
            const std::uint32_t pageSerial = readLe32(b + at + 14);
            const bool beginsStream = (b[at + 5] & 0x02) != 0;
            if (first) {
                serial = pageSerial;
                first = false;
            } else if (beginsStream || pageSerial != serial) {
                one = false;
            }
        }
        ++at;
    }
    (void)callbacks.close(stream);
    return one;
}

}  // namespace

std::int64_t measureOPUS(FSoundData* record, const char* name) {
    if (!holdsOneStream(name)) {
        frameworkLog(1, "measureOPUS: %s holds more than one stream\n", name);
        return -1;
    }
    OggOpusFile* file = op_open_file(name, nullptr);
    if (file == nullptr) {
        return -1;
    }
    std::int64_t result = -1;
    const ogg_int64_t total = op_pcm_total(file, -1);
    if (takeHead(file, record) && total >= 0) {
        result = (static_cast<std::int64_t>(total) + FSoundData::kOpusPacketFrames) * record->m_blockAlign;
    }
    op_free(file);
    return result;
}

int loadOPUS(FSoundData* record, const char* name, bool streaming) {
    if (!holdsOneStream(name)) {
        frameworkLog(1, "loadOPUS: %s holds more than one stream\n", name);
        return 9;
    }
    OggOpusFile* file = op_open_file(name, nullptr);
    if (file == nullptr) {
        return 9;
    }
    if (!endsWithStreamEnd(name)) {
        op_free(file);
        frameworkLog(1, "loadOPUS: %s is cut short (no end of its stream)\n", name);
        return 9;
    }
    const ogg_int64_t raw = op_raw_total(file, -1);
    const ogg_int64_t total = op_pcm_total(file, -1);
    record->m_size = raw > 0 ? static_cast<std::uint32_t>(raw) : 0;
    const std::uint64_t dataSize = total >= 0 ? static_cast<std::uint64_t>(total) * 4 : 0;
    if (!takeHead(file, record) || total < 0 || dataSize > 0x7FFFFFFFull) {
        op_free(file);
        return 9;
    }
    record->m_dataSize = static_cast<std::uint32_t>(static_cast<std::uint64_t>(total) * record->m_blockAlign);
    record->m_kind = FSoundData::kPcm;
    record->m_totalFrames = record->m_dataSize / record->m_blockAlign;
    record->m_duration = static_cast<float>(record->m_totalFrames) / static_cast<float>(kOpusRate);
    if (streaming) {
        record->m_opusStream = file;
        record->m_loopStart = 0;
        record->m_loopEnd = 0;
        bool loopEndTagged = false;
        if (const OpusTags* tags = op_tags(file, -1)) {
            for (int n = 0; n < tags->comments; ++n) {
                const char* comment = tags->user_comments[n];
                if (comment == nullptr) {
                    continue;
                }
                std::uint32_t value = 0;
                if (matchTag(comment, "loopstart=", &value)) {
                    record->m_loopStart = value;
                } else if (matchTag(comment, "loopend=", &value)) {
                    record->m_loopEnd = value;
                    loopEndTagged = true;
                }
            }
        }
        if (!loopEndTagged) {
            record->m_loopEnd = record->m_totalFrames;
        }
        return 0;
    }
    if (record->m_data != nullptr) {
        frameworkLog(3, "loadOPUS:allocation error\n");
    }
    const std::uint32_t blockBytes = record->m_dataSize + FSoundData::kOpusPacketFrames * record->m_blockAlign;
    auto* block = static_cast<std::uint8_t*>(soundPoolAlloc(blockBytes, 16));
    if (block == nullptr) {
        op_free(file);
        return 9;
    }
    soundPoolFree(record->m_data);
    record->m_data = block;
    record->m_size = blockBytes;
    std::uint32_t decoded = 0;
    while (decoded < blockBytes) {
        const int frames = op_read(file, reinterpret_cast<opus_int16*>(block + decoded),
                                   static_cast<int>((blockBytes - decoded) / 2), nullptr);
        if (frames <= 0) {
            break;
        }
        decoded += static_cast<std::uint32_t>(frames) * record->m_blockAlign;
    }
    if (decoded < blockBytes) {
        // A short decode would otherwise leave an earlier sound's bytes here.
        std::memset(block + decoded, 0, blockBytes - decoded);
    }
    if (decoded != record->m_dataSize) {
        frameworkLog(1, "FSoundWin32::invalid read size [%d][%d]\n", static_cast<int>(decoded),
                     static_cast<int>(record->m_dataSize));
    }
    op_free(file);
    record->m_loopStart = 0;
    record->m_loopEnd = record->m_totalFrames;
    return 0;
}
