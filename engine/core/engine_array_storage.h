// Storage operations on the two engine array layouts as the reflection sees
// them, whatever their element type: release, adoption and text copies.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
namespace PEngineArrayStorage {

// An engine array: a count word (bit 31: not owned) and a pointer.
struct PRawArray {
    std::uint32_t m_count;
    void* m_els;
};
// A shared array: a count word, then the single element in place or a pointer.
struct PRawSharray {
    std::uint32_t m_count;
    void* m_u;
};

// Bit 31 of a count word: the storage is not owned.
constexpr std::uint32_t kNotOwned = 0x80000000u;
constexpr std::uint32_t kCountMask = 0x7FFFFFFFu;

inline PRawArray* rawArray(void* array) {
    return static_cast<PRawArray*>(array);
}
inline PRawSharray* rawSharray(void* array) {
    return static_cast<PRawSharray*>(array);
}
// Frees an element block of the engine heap.
void freeBlock(void* block);

// Frees an owned element buffer (with the owned texts of string elements)
// and leaves the array empty.
void releaseArray(void* array, bool stringElements);
// Takes the elements without owning them; 5 for a negative count.
PResult adoptArray(void* array, void* elements, std::int32_t count, bool stringElements);
// The elements of a shared array: the in-place slot for one, null for none.
void* sharrayElements(void* array);
void releaseSharray(void* array, bool stringElements);
// One element is copied in place (a text as an owned copy; a value of
// elementSize bytes, the rest of the slot cleared); more are taken without
// owning them. 5 for a negative count or one missing element.
PResult adoptSharray(void* array, void* elements, std::int32_t count, bool stringElements,
                     std::uint32_t elementSize = sizeof(void*));

// A deep copy into an owned storage of its own (one element in place, more in
// a new array of alignment 8; texts as owned copies); the destination's old
// storage is released. 13 when memory runs short, the destination unchanged.
PResult copySharray(void* destination, const void* source, bool stringElements,
                    std::uint32_t elementSize = sizeof(void*));

// Frees the owned texts of string elements first .. end - 1.
void freeTexts(void* elements, std::uint32_t first, std::uint32_t end);
// Owned copies of n texts; false after undoing the copies made when memory runs short.
bool duplicateTexts(void* destination, const void* source, std::uint32_t n);

}  // namespace PEngineArrayStorage
}  // namespace Zizuz
