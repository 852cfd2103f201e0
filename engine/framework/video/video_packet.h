// One frame of a movie track as read from the container: its bytes in a
// buffer that grows to the largest frame seen, and its time.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PVideo {

struct PVideoPacket {
    PVideoPacket() = default;
    ~PVideoPacket();
    PVideoPacket(const PVideoPacket&) = delete;
    PVideoPacket& operator=(const PVideoPacket&) = delete;

    // Room for bytes; false (buffer kept) when memory is short.
    bool reserve(std::uint64_t bytes);
    bool isEmpty() const { return m_size == 0; }

    // 0: empty.
    std::int32_t m_size = 0;
    std::int32_t m_capacity = 0;
    std::uint8_t* m_data = nullptr;
    // Presentation time in seconds.
    double m_time = 0.0;
};

}  // namespace PVideo
}  // namespace Zizuz
