// Texel fills: a block of repeated texels copied over the run (memset when
// the texel is one repeated byte), or merged into it under the kept bits.
#include "platform/d3d11/null/texel_fill.h"

#include <cstring>

namespace Platform::D3D11 {

TexelFill::TexelFill(const std::uint8_t* texel, std::size_t texelBytes, const std::uint8_t* keep) : m_texelBytes(texelBytes) {
    m_repeats = texelBytes > 0 && texelBytes <= 16 && kBlock % texelBytes == 0;
    m_oneByte = texelBytes > 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
        const std::size_t byte = texelBytes > 0 ? i % texelBytes : 0;
        m_value[i] = texelBytes > 0 ? texel[byte] : 0;
        m_keep[i] = keep != nullptr && texelBytes > 0 ? keep[byte] : 0;
        // The written bits only: a kept bit takes its value from memory.
        m_value[i] &= static_cast<std::uint8_t>(~m_keep[i]);
        m_keepsBits |= m_keep[i] != 0;
        m_oneByte &= m_value[i] == m_value[0];
    }
}

void TexelFill::fill(std::uint8_t* to, std::size_t count) const {
    std::size_t bytes = count * m_texelBytes;
    if (bytes == 0) {
        return;
    }
    if (!m_repeats) {
        for (std::size_t t = 0; t < count; ++t) {
            std::uint8_t* texel = to + t * m_texelBytes;
            for (std::size_t i = 0; i < m_texelBytes; ++i) {
                texel[i] = static_cast<std::uint8_t>((texel[i] & m_keep[i]) | m_value[i]);
            }
        }
        return;
    }
    if (!m_keepsBits && m_oneByte) {
        std::memset(to, m_value[0], bytes);
        return;
    }
    // Sixteen bytes at a time as the compiler's vector type, the pattern in
    // local copies that the writes cannot alias (so it stays in registers).
    using Lanes = std::uint64_t __attribute__((vector_size(16)));
    constexpr std::size_t kLanes = kBlock / 16;
    Lanes value[kLanes];
    std::memcpy(value, m_value, kBlock);
    if (!m_keepsBits) {
        // The first chunk from the pattern, the rest copied from that chunk
        // while it is still in the nearest cache: the C library's copy runs
        // with the widest stores the processor has.
        const std::size_t chunk = bytes < kChunk ? bytes : kChunk;
        std::uint8_t* const first = to;
        std::size_t done = 0;
        for (; done + kBlock <= chunk; done += kBlock) {
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                std::memcpy(first + done + lane * 16, &value[lane], 16);
            }
        }
        std::memcpy(first + done, m_value, chunk - done);
        for (done = chunk; done + chunk <= bytes; done += chunk) {
            std::memcpy(first + done, first, chunk);
        }
        std::memcpy(first + done, first, bytes - done);
        return;
    }
    Lanes keep[kLanes];
    std::memcpy(keep, m_keep, kBlock);
    if (16 % m_texelBytes == 0) {
        // Texels that divide sixteen bytes repeat in every lane: one lane of
        // value and kept bits stays in registers, and so do the four words
        // of each step (an array of them went through the stack twice).
        const Lanes kept = keep[0];
        const Lanes written = value[0];
        for (; bytes >= 64; bytes -= 64, to += 64) {
            Lanes first;
            Lanes second;
            Lanes third;
            Lanes fourth;
            std::memcpy(&first, to, 16);
            std::memcpy(&second, to + 16, 16);
            std::memcpy(&third, to + 32, 16);
            std::memcpy(&fourth, to + 48, 16);
            first = (first & kept) | written;
            second = (second & kept) | written;
            third = (third & kept) | written;
            fourth = (fourth & kept) | written;
            std::memcpy(to, &first, 16);
            std::memcpy(to + 16, &second, 16);
            std::memcpy(to + 32, &third, 16);
            std::memcpy(to + 48, &fourth, 16);
        }
    }
    for (; bytes >= kBlock; bytes -= kBlock, to += kBlock) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            Lanes word;
            std::memcpy(&word, to + lane * 16, 16);
            word = (word & keep[lane]) | value[lane];
            std::memcpy(to + lane * 16, &word, 16);
        }
    }
    for (std::size_t i = 0; i < bytes; ++i) {
        to[i] = static_cast<std::uint8_t>((to[i] & m_keep[i]) | m_value[i]);
    }
}

}  // namespace Platform::D3D11
