// What converting a class's stored objects amounts to when the stored layout
// and byte order equal the program's: byte ranges copied to the same offsets,
// the rest of each object taken from the class's default image. Such a list
// is then copied as one block instead of member by member.
#pragma once

#include <cstdint>

namespace Zizuz {
class PClassDescriptor;
namespace PSerialization {

struct PObjectCopyRange {
    std::uint32_t m_offset = 0;
    std::uint32_t m_size = 0;
};

// One 16-byte piece of an object that holds bytes of the default image:
// 0xFF in the mask where the byte comes from the image.
struct PObjectCopyBlend {
    std::uint32_t m_offset = 0;
    std::uint8_t m_mask[16] = {};
};

struct PObjectCopyPlan {
    static constexpr std::uint32_t kMaxRanges = 24;
    static constexpr std::uint32_t kMaxBlends = 8;
    static constexpr std::uint32_t kMaxBools = 32;

    // Starts recording the copies of objects of this class and stored window.
    void begin(PClassDescriptor* descriptor, std::uint32_t window);
    // One member copy of the conversion; a copy to another offset or one too
    // many for the plan leaves the list to member-by-member conversion.
    void recordCopy(std::int64_t destinationOffset, std::int64_t sourceOffset, std::uint32_t size);
    // Bytes of bool members among the copies, settled to 0 or 1 after each
    // copy; more than the plan holds leaves the list to member-by-member
    // conversion.
    void recordBools(std::int64_t destinationOffset, std::uint32_t count);
    // Sorts and joins the copies and works out the bytes between them, and
    // the pieces that mix them with stored bytes.
    void finish(std::uint32_t objectSize);
    // count objects, objectSize bytes apart in both stored and run-time form.
    // Both return the largest bool byte other than 0 and 1 they settled, else 0.
    std::uint8_t apply(const unsigned char* stored, unsigned char* objects, std::uint32_t count,
                       const unsigned char* defaults) const;
    // The same for objects already holding their stored bytes: only the bytes
    // the file does not give are taken from the default image.
    std::uint8_t applyInPlace(unsigned char* objects, std::uint32_t count, const unsigned char* defaults) const;

    // The mixing pieces of the finished ranges.
    void planBlends();
    std::uint8_t settleBools(unsigned char* objects, std::uint32_t count) const;

    PClassDescriptor* m_class = nullptr;
    std::uint32_t m_window = 0;
    std::uint32_t m_objectSize = 0;
    bool m_plain = false;
    std::uint32_t m_copyCount = 0;
    std::uint32_t m_gapCount = 0;
    PObjectCopyRange m_copies[kMaxRanges];
    PObjectCopyRange m_gaps[kMaxRanges + 1];
    // Objects of 16 bytes or more whose default bytes lie in at most
    // kMaxBlends of the 16-byte pieces they are copied in (every 16 bytes
    // from the start, and the last 16) are completed by rewriting those
    // pieces mixed with the image; the pieces in ascending order.
    bool m_blended = false;
    std::uint32_t m_blendCount = 0;
    PObjectCopyBlend m_blends[kMaxBlends];
    std::uint32_t m_boolCount = 0;
    std::uint32_t m_bools[kMaxBools] = {};
};

// Fills total bytes of objects, size bytes apart, from one default image.
void fillWithDefaults(unsigned char* objects, const unsigned char* defaults, std::uint64_t size, std::uint64_t total);

}  // namespace PSerialization
}  // namespace Zizuz
