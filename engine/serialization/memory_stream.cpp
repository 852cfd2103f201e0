// The memory reader.
#include "engine/serialization/memory_stream.h"

#include <cstring>

namespace Zizuz {
namespace PSerialization {

// Only the pointer and size are kept, so the block must stay alive until close() or the last use
// of a view.
PStreamReaderMemory::PStreamReaderMemory(const void* data, std::uint64_t size)
    : m_buffer(static_cast<const std::uint8_t*>(data)), m_bufferSize(size) {
    m_streamSize = size;
}

bool PStreamReaderMemory::close() {
    m_buffer = nullptr;
    m_bufferSize = 0;
    return true;
}

bool PStreamReaderMemory::isOpen() {
    return m_buffer != nullptr;
}

bool PStreamReaderMemory::open(const char*) {
    return false;
}

bool PStreamReaderMemory::reopen() {
    m_position = 0;
    return true;
}

// Returns the number of bytes copied and leaves m_position where it was. With 100 bytes and a
// position of 90, a request for 20 copies 10.
std::uint64_t PStreamReaderMemory::read(void* buffer, std::uint64_t n) {
    if (m_buffer == nullptr || m_position >= m_bufferSize) {
        return 0;
    }
    const std::uint64_t remaining = m_bufferSize - m_position;
    const std::uint64_t count = n < remaining ? n : remaining;
    if (count != 0) {
        std::memcpy(buffer, m_buffer + m_position, count);
    }
    return count;
}

std::uint64_t PStreamReaderMemory::skip(std::uint64_t n) {
    // Testing the position first keeps the subtraction from wrapping, and comparing n with the
    // remainder avoids a sum that a huge n could overflow.
    if (m_position > m_bufferSize || n > m_bufferSize - m_position) {
        return 0;
    }
    return n;
}

const std::uint8_t* PStreamReaderMemory::view(std::uint64_t n) {
    if (m_buffer == nullptr || m_position > m_bufferSize || n > m_bufferSize - m_position) {
        return nullptr;
    }
    return m_buffer + m_position;
}

}  // namespace PSerialization
}  // namespace Zizuz
