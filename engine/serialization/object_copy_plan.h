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

struct PObjectCopyPlan {
    static constexpr std::uint32_t kMaxRanges = 24;

    // Starts recording the copies of objects of this class and stored window.
    void begin(PClassDescriptor* descriptor, std::uint32_t window);
    // One member copy of the conversion; a copy to another offset or one too
    // many for the plan leaves the list to member-by-member conversion.
    void recordCopy(std::int64_t destinationOffset, std::int64_t sourceOffset, std::uint32_t size);
    // Sorts and joins the copies and works out the bytes between them.
    void finish(std::uint32_t objectSize);
    // count objects, objectSize bytes apart in both stored and run-time form.
    void apply(const unsigned char* stored, unsigned char* objects, std::uint32_t count,
               const unsigned char* defaults) const;
    // The same for objects already holding their stored bytes: only the bytes
    // the file does not give are taken from the default image.
    void applyInPlace(unsigned char* objects, std::uint32_t count, const unsigned char* defaults) const;

    PClassDescriptor* m_class = nullptr;
    std::uint32_t m_window = 0;
    std::uint32_t m_objectSize = 0;
    bool m_plain = false;
    std::uint32_t m_copyCount = 0;
    std::uint32_t m_gapCount = 0;
    PObjectCopyRange m_copies[kMaxRanges];
    PObjectCopyRange m_gaps[kMaxRanges + 1];
};

// Fills total bytes of objects, size bytes apart, from one default image.
void fillWithDefaults(unsigned char* objects, const unsigned char* defaults, std::uint64_t size, std::uint64_t total);

}  // namespace PSerialization
}  // namespace Zizuz
