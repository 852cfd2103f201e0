// Block copies of instance lists whose stored layout equals the program's.
#include "engine/serialization/object_copy_plan.h"

#include <algorithm>
#include <cstring>

namespace Zizuz {
namespace PSerialization {
namespace {

// One range of every object, objectSize bytes apart, from source (stepping
// by sourceStride: the stored objects, or 0 for the default image). Ranges
// are short; the common widths are copied without a library call.
template <std::uint32_t kWidth>
void copyRangeOfEach(unsigned char* destination, const unsigned char* source, std::uint64_t sourceStride,
                     std::uint64_t objectSize, std::uint32_t count) {
    for (std::uint32_t object = 0; object < count; ++object) {
        std::memcpy(destination, source, kWidth);
        destination += objectSize;
        source += sourceStride;
    }
}

void copyRangeOfEach(unsigned char* destination, const unsigned char* source, std::uint64_t sourceStride,
                     std::uint64_t objectSize, std::uint32_t count, std::uint32_t width) {
    switch (width) {
        case 4:
            copyRangeOfEach<4>(destination, source, sourceStride, objectSize, count);
            return;
        case 8:
            copyRangeOfEach<8>(destination, source, sourceStride, objectSize, count);
            return;
        case 12:
            copyRangeOfEach<12>(destination, source, sourceStride, objectSize, count);
            return;
        case 16:
            copyRangeOfEach<16>(destination, source, sourceStride, objectSize, count);
            return;
        default:
            for (std::uint32_t object = 0; object < count; ++object) {
                std::memcpy(destination, source, width);
                destination += objectSize;
                source += sourceStride;
            }
            return;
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
}

void PObjectCopyPlan::apply(const unsigned char* stored, unsigned char* objects, std::uint32_t count,
                            const unsigned char* defaults) const {
    std::uint64_t size = m_objectSize;
    // Whichever side has fewer ranges is copied range by range.
    if (m_copyCount <= m_gapCount) {
        fillWithDefaults(objects, defaults, size, size * count);
        for (std::uint32_t index = 0; index < m_copyCount; ++index) {
            const PObjectCopyRange& copy = m_copies[index];
            copyRangeOfEach(objects + copy.m_offset, stored + copy.m_offset, size, size, count, copy.m_size);
        }
        return;
    }
    std::memcpy(objects, stored, size * count);
    applyInPlace(objects, count, defaults);
}

void PObjectCopyPlan::applyInPlace(unsigned char* objects, std::uint32_t count, const unsigned char* defaults) const {
    for (std::uint32_t index = 0; index < m_gapCount; ++index) {
        const PObjectCopyRange& gap = m_gaps[index];
        copyRangeOfEach(objects + gap.m_offset, defaults + gap.m_offset, 0, m_objectSize, count, gap.m_size);
    }
}

}  // namespace PSerialization
}  // namespace Zizuz
