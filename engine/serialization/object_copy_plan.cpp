// Block copies of instance lists whose stored layout equals the program's.
#include "engine/serialization/object_copy_plan.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

namespace Zizuz {
namespace PSerialization {
namespace {

// Copies width bytes (at most 32) without a library call: two fixed-size
// copies that overlap where the width lies between their sizes.
template <std::uint32_t kPart>
inline void copyOverlapping(unsigned char* destination, const unsigned char* source, std::uint32_t width) {
    std::memcpy(destination, source, kPart);
    std::memcpy(destination + width - kPart, source + width - kPart, kPart);
}

// One range of every object, objectSize bytes apart, from source (stepping
// by sourceStride: the stored objects, or 0 for the default image). Ranges
// are short and repeated for thousands of objects, so each width class gets
// its own loop of fixed-size copies.
template <std::uint32_t kPart>
void copyRangeOfEach(unsigned char* destination, const unsigned char* source, std::uint64_t sourceStride,
                     std::uint64_t objectSize, std::uint32_t count, std::uint32_t width) {
    for (std::uint32_t object = 0; object < count; ++object) {
        copyOverlapping<kPart>(destination, source, width);
        destination += objectSize;
        source += sourceStride;
    }
}

void copyRangeOfEach(unsigned char* destination, const unsigned char* source, std::uint64_t sourceStride,
                     std::uint64_t objectSize, std::uint32_t count, std::uint32_t width) {
    if (width >= 16 && width <= 32) {
        copyRangeOfEach<16>(destination, source, sourceStride, objectSize, count, width);
    } else if (width >= 8 && width < 16) {
        copyRangeOfEach<8>(destination, source, sourceStride, objectSize, count, width);
    } else if (width >= 4 && width < 8) {
        copyRangeOfEach<4>(destination, source, sourceStride, objectSize, count, width);
    } else if (width >= 2 && width < 4) {
        copyRangeOfEach<2>(destination, source, sourceStride, objectSize, count, width);
    } else if (width == 1) {
        copyRangeOfEach<1>(destination, source, sourceStride, objectSize, count, width);
    } else {
        for (std::uint32_t object = 0; object < count; ++object) {
            std::memcpy(destination, source, width);
            destination += objectSize;
            source += sourceStride;
        }
    }
}

// The pieces an object of size bytes (16 or more) is copied in: one every 16
// bytes, and one ending at its end when the size is no multiple of 16.
std::uint32_t pieceCount(std::uint32_t size) {
    return size / 16 + (size % 16 != 0 ? 1 : 0);
}

std::uint32_t pieceOffset(std::uint32_t size, std::uint32_t piece) {
    return std::min(piece * 16, size - 16);
}

// The mixing pieces of a plan with their masks and masked images at hand.
class PBlendPieces {
public:
    PBlendPieces(const PObjectCopyBlend* blends, std::uint32_t count, const unsigned char* defaults) : m_count(count) {
        for (std::uint32_t blend = 0; blend < count; ++blend) {
            m_offsets[blend] = blends[blend].m_offset;
            m_masks[blend] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blends[blend].m_mask));
            m_images[blend] = _mm_and_si128(
                m_masks[blend], _mm_loadu_si128(reinterpret_cast<const __m128i*>(defaults + m_offsets[blend])));
        }
    }

    // Writes each mixing piece of object from the same piece of stored (the
    // stored object, or the object itself) and the image. In ascending order,
    // so that of two overlapping pieces the last one, right in all its bytes,
    // stays.
    void mix(const unsigned char* stored, unsigned char* object) const {
        for (std::uint32_t blend = 0; blend < m_count; ++blend) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stored + m_offsets[blend]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(object + m_offsets[blend]),
                             _mm_or_si128(_mm_andnot_si128(m_masks[blend], bytes), m_images[blend]));
        }
    }

private:
    std::uint32_t m_count;
    std::uint32_t m_offsets[PObjectCopyPlan::kMaxBlends];
    __m128i m_masks[PObjectCopyPlan::kMaxBlends];
    __m128i m_images[PObjectCopyPlan::kMaxBlends];
};

inline void copyPiece(const unsigned char* stored, unsigned char* object, std::uint32_t offset) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(object + offset),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(stored + offset)));
}

// count objects of size bytes in one pass: each copied piece by piece, then
// its mixing pieces rewritten from the stored object while both are cached.
void copyBlended(const unsigned char* stored, unsigned char* objects, std::uint32_t count, std::uint32_t size,
                 const PBlendPieces& pieces) {
    const std::uint32_t whole = size / 16;
    for (std::uint32_t object = 0; object < count; ++object) {
        for (std::uint32_t piece = 0; piece < whole; ++piece) {
            copyPiece(stored, objects, piece * 16);
        }
        if (size % 16 != 0) {
            copyPiece(stored, objects, size - 16);
        }
        pieces.mix(stored, objects);
        stored += size;
        objects += size;
    }
}

}  // namespace

void fillWithDefaults(unsigned char* objects, const unsigned char* defaults, std::uint64_t size, std::uint64_t total) {
    if (total == 0) {
        return;
    }
    // The image, then the filled part copied behind itself: a few large copies.
    std::memcpy(objects, defaults, size);
    for (std::uint64_t filled = size; filled < total && filled != 0; filled *= 2) {
        std::memcpy(objects + filled, objects, std::min(filled, total - filled));
    }
}

void PObjectCopyPlan::begin(PClassDescriptor* descriptor, std::uint32_t window) {
    m_class = descriptor;
    m_window = window;
    m_objectSize = 0;
    m_plain = true;
    m_copyCount = 0;
    m_gapCount = 0;
    m_blended = false;
    m_blendCount = 0;
    m_boolCount = 0;
}

void PObjectCopyPlan::recordBools(std::int64_t destinationOffset, std::uint32_t count) {
    if (!m_plain) {
        return;
    }
    if (destinationOffset < 0 || destinationOffset + count > UINT32_MAX || count > kMaxBools - m_boolCount) {
        m_plain = false;
        return;
    }
    for (std::uint32_t element = 0; element < count; ++element) {
        m_bools[m_boolCount++] = static_cast<std::uint32_t>(destinationOffset) + element;
    }
}

std::uint8_t PObjectCopyPlan::settleBools(unsigned char* objects, std::uint32_t count) const {
    std::uint8_t odd = 0;
    if (m_boolCount == 0) {
        return odd;
    }
    for (std::uint32_t object = 0; object < count; ++object, objects += m_objectSize) {
        for (std::uint32_t index = 0; index < m_boolCount; ++index) {
            unsigned char& value = objects[m_bools[index]];
            odd = value > odd && value > 1 ? value : odd;
            value = value != 0 ? 1 : 0;
        }
    }
    return odd;
}

void PObjectCopyPlan::recordCopy(std::int64_t destinationOffset, std::int64_t sourceOffset, std::uint32_t size) {
    if (!m_plain || size == 0) {
        return;
    }
    if (destinationOffset != sourceOffset || destinationOffset < 0 || destinationOffset > UINT32_MAX ||
        (m_copyCount == kMaxRanges && m_copies[m_copyCount - 1].m_offset + m_copies[m_copyCount - 1].m_size !=
                                             static_cast<std::uint64_t>(destinationOffset))) {
        m_plain = false;
        return;
    }
    auto offset = static_cast<std::uint32_t>(destinationOffset);
    // Members mostly follow each other: one range serves a run of them.
    if (m_copyCount != 0 && m_copies[m_copyCount - 1].m_offset + m_copies[m_copyCount - 1].m_size == offset) {
        m_copies[m_copyCount - 1].m_size += size;
        return;
    }
    m_copies[m_copyCount++] = {offset, size};
}

void PObjectCopyPlan::finish(std::uint32_t objectSize) {
    m_objectSize = objectSize;
    if (!m_plain) {
        return;
    }
    std::sort(m_copies, m_copies + m_copyCount,
              [](const PObjectCopyRange& a, const PObjectCopyRange& b) { return a.m_offset < b.m_offset; });
    std::uint32_t joined = 0;
    for (std::uint32_t index = 0; index < m_copyCount; ++index) {
        const PObjectCopyRange& copy = m_copies[index];
        if (std::uint64_t{copy.m_offset} + copy.m_size > objectSize) {
            m_plain = false;
            return;
        }
        if (joined != 0 && copy.m_offset <= m_copies[joined - 1].m_offset + m_copies[joined - 1].m_size) {
            PObjectCopyRange& last = m_copies[joined - 1];
            last.m_size = std::max(last.m_offset + last.m_size, copy.m_offset + copy.m_size) - last.m_offset;
        } else {
            m_copies[joined++] = copy;
        }
    }
    m_copyCount = joined;
    std::uint32_t covered = 0;
    for (std::uint32_t index = 0; index < m_copyCount; ++index) {
        if (m_copies[index].m_offset > covered) {
            m_gaps[m_gapCount++] = {covered, m_copies[index].m_offset - covered};
        }
        covered = m_copies[index].m_offset + m_copies[index].m_size;
    }
    if (covered < objectSize) {
        m_gaps[m_gapCount++] = {covered, objectSize - covered};
    }
    planBlends();
}

void PObjectCopyPlan::planBlends() {
    m_blendCount = 0;
    m_blended = false;
    if (m_objectSize < 16) {
        return;
    }
    // Every piece that covers a default byte mixes it in, so that pieces
    // overlapping at the end never put a stored byte over a default one.
    std::uint32_t gap = 0;
    for (std::uint32_t piece = 0; piece < pieceCount(m_objectSize); ++piece) {
        const std::uint32_t offset = pieceOffset(m_objectSize, piece);
        while (gap < m_gapCount && m_gaps[gap].m_offset + m_gaps[gap].m_size <= offset) {
            ++gap;
        }
        PObjectCopyBlend blend;
        blend.m_offset = offset;
        bool mixes = false;
        for (std::uint32_t index = gap; index < m_gapCount && m_gaps[index].m_offset < offset + 16; ++index) {
            const std::uint32_t first = std::max(m_gaps[index].m_offset, offset);
            const std::uint32_t last = std::min(m_gaps[index].m_offset + m_gaps[index].m_size, offset + 16);
            for (std::uint32_t byte = first; byte < last; ++byte) {
                blend.m_mask[byte - offset] = 0xFF;
                mixes = true;
            }
        }
        if (!mixes) {
            continue;
        }
        if (m_blendCount == kMaxBlends) {
            m_blendCount = 0;
            return;
        }
        m_blends[m_blendCount++] = blend;
    }
    m_blended = true;
}

std::uint8_t PObjectCopyPlan::apply(const unsigned char* stored, unsigned char* objects, std::uint32_t count,
                                    const unsigned char* defaults) const {
    if (m_blended) {
        copyBlended(stored, objects, count, m_objectSize, PBlendPieces(m_blends, m_blendCount, defaults));
        return settleBools(objects, count);
    }
    std::uint64_t size = m_objectSize;
    // Whichever side has fewer ranges is copied range by range.
    if (m_copyCount <= m_gapCount) {
        fillWithDefaults(objects, defaults, size, size * count);
        for (std::uint32_t index = 0; index < m_copyCount; ++index) {
            const PObjectCopyRange& copy = m_copies[index];
            copyRangeOfEach(objects + copy.m_offset, stored + copy.m_offset, size, size, count, copy.m_size);
        }
        return settleBools(objects, count);
    }
    std::memcpy(objects, stored, size * count);
    return applyInPlace(objects, count, defaults);
}

std::uint8_t PObjectCopyPlan::applyInPlace(unsigned char* objects, std::uint32_t count,
                                           const unsigned char* defaults) const {
    if (m_blended) {
        const PBlendPieces pieces(m_blends, m_blendCount, defaults);
        for (std::uint32_t object = 0; object < count; ++object) {
            pieces.mix(objects + std::uint64_t{object} * m_objectSize, objects + std::uint64_t{object} * m_objectSize);
        }
        return settleBools(objects, count);
    }
    for (std::uint32_t index = 0; index < m_gapCount; ++index) {
        const PObjectCopyRange& gap = m_gaps[index];
        copyRangeOfEach(objects + gap.m_offset, defaults + gap.m_offset, 0, m_objectSize, count, gap.m_size);
    }
    return settleBools(objects, count);
}

}  // namespace PSerialization
}  // namespace Zizuz
