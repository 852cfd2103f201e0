// Movie packets: buffers of the C library's allocator.
#include "engine/framework/video/video_packet.h"

#include <cstdlib>

namespace Zizuz {
namespace PVideo {

PVideoPacket::~PVideoPacket() { std::free(m_data); }

bool PVideoPacket::reserve(std::uint64_t bytes) {
    // The capacity is a signed 32-bit field, so 2147483647 bytes is the most it can record.
    if (bytes > 0x7FFFFFFFu) {
        return false;
    }
    if (bytes <= static_cast<std::uint64_t>(m_capacity)) {
        return true;
    }
    // Kept in a local first: a failed realloc leaves the old block allocated, and m_data must go
    // on owning it.
    auto* grown = static_cast<std::uint8_t*>(std::realloc(m_data, static_cast<std::size_t>(bytes)));
    if (grown == nullptr) {
        return false;
    }
    m_data = grown;
    m_capacity = static_cast<std::int32_t>(bytes);
    return true;
}

}  // namespace PVideo
}  // namespace Zizuz
