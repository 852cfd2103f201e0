// A loaded sound's teardown and its sample reads.
#include "framework/sound/sound_data.h"

#include <opusfile.h>

#include <cstring>

#include "engine/core/engine_string.h"
#include "framework/core/file.h"
#include "framework/sound/sound_bank.h"

// Frees what a sound record holds and serves its sample bytes from the first source that is set:
// the pool block, then the stream file, then the Opus stream. Both streams keep their own read
// position between calls, so sequential reads need no seek.
FSoundData::~FSoundData() {
    soundPoolFree(m_header);
    soundPoolFree(m_data);
    m_header = nullptr;
    m_data = nullptr;
    if (m_streamFile != nullptr) {
        m_streamFile->close();
        delete m_streamFile;
        m_streamFile = nullptr;
    }
    if (m_opusStream != nullptr) {
        op_free(m_opusStream);
        m_opusStream = nullptr;
    }
    Zizuz::PString::release(m_name);
}

const char* FSoundData::getName() const {
    if (m_name == nullptr) {
        return "";
    }
    // Bit 0 of the pointer is only the ownership flag, so it is masked off before use: 0x1001
    // gives the text at 0x1000.
    return reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(m_name) & ~std::uintptr_t{1});
}

std::uint32_t FSoundData::read(void* destination, std::int64_t position, std::uint32_t size, std::int64_t limit) {
    if (m_data != nullptr) {
        if (position < 0 || position >= m_dataSize) {
            return 0;
        }
        const std::uint64_t rest = m_dataSize - static_cast<std::uint64_t>(position);
        // With 100 bytes of data, position 90 and size 32, rest is 10 and 10 bytes are copied.
        const auto n = static_cast<std::uint32_t>(size < rest ? size : rest);
        std::memcpy(destination, m_data + position, n);
        return n;
    }
    if (m_streamFile != nullptr) {
        // Negative positions reach back into the bytes in front of the data, as far as the start
        // of the file.
        if (position < -static_cast<std::int64_t>(m_dataOffset) || (position > 0 && position >= m_dataSize)) {
            return 0;
        }
        const std::int64_t wanted = static_cast<std::int64_t>(m_dataOffset) + position;
        const std::int64_t current = m_streamFile->tell();
        if (current != wanted) {
            m_streamFile->seek(static_cast<std::int32_t>(wanted - current), 1);
        }
        // Never past the data: what follows it is not sound.
        std::uint32_t n = size;
        if (position >= 0 && m_dataSize - static_cast<std::uint64_t>(position) < n) {
            n = static_cast<std::uint32_t>(m_dataSize - position);
        }
        return m_streamFile->read(destination, n);
    }
    if (m_opusStream != nullptr) {
        if (limit < 0 || position < 0 || (position > 0 && position >= m_dataSize) || m_blockAlign == 0) {
            return 0;
        }
        const std::int64_t frame = position / m_blockAlign;
        // The decoder tells its place in frames, hence the factor; it seeks only when that place
        // differs from position.
        const bool placed = op_pcm_tell(m_opusStream) * m_blockAlign == position ||
                            op_pcm_seek(m_opusStream, frame) == 0;
        if (!placed || size == 0) {
            return 0;
        }
        auto* out = static_cast<std::uint8_t*>(destination);
        std::uint64_t decoded = 0;
        // A stereo packet may need 5760 * 4 = 23040 bytes, so decoding stops once less room is
        // left. op_read counts 16-bit values, hence limit / 2.
        while (limit >= static_cast<std::int64_t>(getPacketBytes())) {
            const int frames = op_read(m_opusStream, reinterpret_cast<opus_int16*>(out), static_cast<int>(limit / 2),
                                       nullptr);
            // 0 is the end of the stream and a negative value an error; bytes decoded before
            // either are still returned.
            if (frames <= 0) {
                break;
            }
            const std::uint64_t bytes = static_cast<std::uint64_t>(frames) * m_blockAlign;
            out += bytes;
            limit -= static_cast<std::int64_t>(bytes);
            decoded += bytes;
            if (decoded >= size) {
                break;
            }
        }
        return static_cast<std::uint32_t>(decoded);
    }
    return 0;
}
