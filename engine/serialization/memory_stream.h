// An input stream over a memory block that the caller owns.
#pragma once

#include <cstdint>

#include "engine/serialization/stream.h"

namespace Zizuz {
namespace PSerialization {

class PStreamReaderMemory : public PStreamReader {
public:
    PStreamReaderMemory(const void* data, std::uint64_t size);

    // Forgets the block.
    bool close() override;
    bool isOpen() override;
    // A memory reader cannot open names.
    bool open(const char* name) override;
    bool reopen() override;
    // Copies what remains after m_position, at most n bytes.
    std::uint64_t read(void* buffer, std::uint64_t n) override;
    // n when that many bytes remain after m_position, else 0; nothing moves.
    std::uint64_t skip(std::uint64_t n) override;
    // The caller's block after m_position when n bytes remain there.
    const std::uint8_t* view(std::uint64_t n) override;

    const std::uint8_t* m_buffer;
    std::uint64_t m_bufferSize;
};

}  // namespace PSerialization
}  // namespace Zizuz
