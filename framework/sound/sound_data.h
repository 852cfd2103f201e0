// FSoundData: one loaded sound of the bank: its name, format and loop points,
// and either its whole data in the sound pool or an open stream that is read
// while it plays.
#pragma once

#include <cstdint>

#include "engine/core/list_element.h"
#include "engine/core/memory_base.h"

class FFile;
struct OggOpusFile;

class FSoundData : public Zizuz::PMemoryBase, public Zizuz::PSimpleListElement<FSoundData> {
public:
    enum Kind : std::uint32_t { kPcm = 0, kAdp = 1, kRfb = 2, kRfc = 3 };
    // Frames of the longest Opus packet (120 ms at 48 kHz).
    static constexpr std::uint32_t kOpusPacketFrames = 5760;

    FSoundData() = default;
    FSoundData(const FSoundData&) = delete;
    FSoundData& operator=(const FSoundData&) = delete;
    // Returns the header and data to the pool, closes the stream.
    virtual ~FSoundData();

    std::uint32_t getSize() const { return m_size; }
    std::uint32_t getDataSize() const { return m_dataSize; }
    const std::uint8_t* getData() const { return m_data; }
    std::uint16_t getChannels() const { return m_channels; }
    std::uint32_t getSampleRate() const { return m_sampleRate; }
    std::uint16_t getBlockAlign() const { return m_blockAlign; }
    std::uint32_t getTotalFrames() const { return m_totalFrames; }
    std::uint32_t getLoopStart() const { return m_loopStart; }
    std::uint32_t getLoopEnd() const { return m_loopEnd; }
    std::uint32_t getKind() const { return m_kind; }
    float getDuration() const { return m_duration; }
    const char* getName() const;
    std::uint32_t getNameHash() const { return m_nameHash; }
    std::int32_t getUseCount() const { return m_useCount; }
    bool isStreaming() const { return m_streamFile != nullptr || m_opusStream != nullptr; }
    bool isOpusStream() const { return m_opusStream != nullptr; }
    std::uint32_t getPacketBytes() const { return std::uint32_t{m_blockAlign} * kOpusPacketFrames; }

    void addUse(std::int32_t n) { m_useCount += n; }
    void releaseUse(std::int32_t n) { m_useCount -= n; }

    // Copies sample bytes from byte position of the data into destination:
    // at most size from the pool or a stream file; an Opus stream decodes
    // whole packets while limit leaves room for one, so it may give up to a
    // packet more than size, never more than limit. Bytes given.
    std::uint32_t read(void* destination, std::int64_t position, std::uint32_t size, std::int64_t limit);

    FFile* m_streamFile = nullptr;
    std::uint32_t m_size = 0;
    std::uint32_t m_dataOffset = 0;
    std::uint8_t* m_header = nullptr;
    std::uint8_t* m_data = nullptr;
    std::uint32_t m_dataSize = 0;
    std::uint16_t m_channels = 0;
    std::uint32_t m_sampleRate = 0;
    std::uint16_t m_blockAlign = 0;
    std::uint16_t m_bitsPerSample = 0;
    std::uint16_t m_samplesPerBlock = 0;
    std::uint32_t m_codecConfiguration = 0;
    std::uint32_t m_totalFrames = 0;
    std::uint32_t m_factValue = 0;
    std::uint32_t m_loopStart = 0;
    std::uint32_t m_loopEnd = 0;
    std::uint32_t m_kind = kPcm;
    float m_duration = 0.0f;
    // Bit 0 set: a text the record does not own.
    char* m_name = nullptr;
    std::uint32_t m_nameHash = 0;
    std::int32_t m_useCount = 0;
    OggOpusFile* m_opusStream = nullptr;
};
