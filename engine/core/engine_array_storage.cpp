// Storage operations shared by the engine array members and array classes.
#include "engine/core/engine_array_storage.h"

#include <cstddef>
#include <cstring>

#include "engine/core/array.h"
#include "engine/core/engine_string.h"
#include "engine/core/memory_base.h"
#include "engine/core/sharray.h"

namespace Zizuz {

// The functions below cast arrays of unknown element type to these raw structs, so a layout change
// in the real classes must stop the build instead of misplacing reads and writes.
static_assert(sizeof(PEngineArrayStorage::PRawArray) == sizeof(PArray<unsigned char>) &&
                  offsetof(PEngineArrayStorage::PRawArray, m_els) == offsetof(PArray<unsigned char>, m_els),
              "engine arrays are a count word and a pointer");
static_assert(sizeof(PEngineArrayStorage::PRawSharray) == sizeof(PSharray<PString>) &&
                  offsetof(PEngineArrayStorage::PRawSharray, m_u) == offsetof(PSharray<PString>, m_u),
              "shared arrays are a count word and one element or a pointer");

namespace {

// String elements are text fields of engine strings.
char** texts(void* elements) {
    return static_cast<char**>(elements);
}

}  // namespace

namespace PEngineArrayStorage {

void freeBlock(void* block) {
    PMemoryBase::operator delete(block);
}

void freeTexts(void* elements, std::uint32_t first, std::uint32_t end) {
    for (std::uint32_t index = first; index < end; ++index) {
        // release takes the slot by reference: it frees an owned text, leaves a borrowed one alone
        // and nulls the slot either way, so a second pass over the same range frees nothing.
        PString::release(texts(elements)[index]);
    }
}

bool duplicateTexts(void* destination, const void* source, std::uint32_t n) {
    for (std::uint32_t index = 0; index < n; ++index) {
        // stringDuplicate reads the text exactly as addressed, so bit 0 of a borrowed pointer is
        // cleared first. The copy is then owned, even when the source text was borrowed.
        const char* text = PString::textOf(static_cast<char* const*>(source)[index]);
        char* copy = stringDuplicate(text);
        // A null text gives a null copy and is no failure. If the copy at index 2 fails, the
        // copies at 0 and 1 are freed again.
        if (text != nullptr && copy == nullptr) {
            freeTexts(destination, 0, index);
            return false;
        }
        texts(destination)[index] = copy;
    }
    return true;
}

void releaseArray(void* array, bool stringElements) {
    PRawArray* raw = rawArray(array);
    // Storage that is not owned is merely forgotten; its block and its texts stay with whoever
    // owns them.
    if ((raw->m_count & kNotOwned) == 0 && raw->m_els != nullptr) {
        if (stringElements) {
            // The texts go before the block because the pointers to them are stored in it.
            freeTexts(raw->m_els, 0, raw->m_count & kCountMask);
        }
        freeBlock(raw->m_els);
    }
    raw->m_els = nullptr;
    raw->m_count = 0;
}

PResult adoptArray(void* array, void* elements, std::int32_t count, bool stringElements) {
    if (count < 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PRawArray* raw = rawArray(array);
    // Passing the block the array already holds must not release it first, or the array would end
    // up pointing at freed memory.
    if (raw->m_els != elements) {
        releaseArray(array, stringElements);
    }
    raw->m_els = elements;
    // Three elements are stored as 0x80000003, so a later releaseArray leaves the block alone.
    raw->m_count = static_cast<std::uint32_t>(count) | kNotOwned;
    return ZE_RESULT_NO_ERROR;
}

void* sharrayElements(void* array) {
    PRawSharray* raw = rawSharray(array);
    std::uint32_t count = raw->m_count & kCountMask;
    if (count == 0) {
        return nullptr;
    }
    // The count decides what m_u means: with one element the slot is the element itself, so its
    // address is returned; with more it holds the pointer to the block.
    return count == 1 ? static_cast<void*>(&raw->m_u) : raw->m_u;
}

void releaseSharray(void* array, bool stringElements) {
    PRawSharray* raw = rawSharray(array);
    std::uint32_t count = raw->m_count & kCountMask;
    if ((raw->m_count & kNotOwned) == 0) {
        // Only a count above 1 makes m_u a block pointer; freeing it for a single element would
        // treat that element's value as an address.
        if (count > 1 && raw->m_u != nullptr) {
            if (stringElements) {
                freeTexts(raw->m_u, 0, count);
            }
            freeBlock(raw->m_u);
        } else if (count == 1 && stringElements) {
            // The slot is passed by address, as a text array of length one.
            freeTexts(&raw->m_u, 0, 1);
        }
    }
    raw->m_u = nullptr;
    raw->m_count = 0;
}

PResult adoptSharray(void* array, void* elements, std::int32_t count, bool stringElements,
                     std::uint32_t elementSize) {
    if (count < 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PRawSharray* raw = rawSharray(array);
    if (count == 1) {
        if (elements == nullptr) {
            return ZE_RESULT_INVALID_ARGUMENT;
        }
        // The single element is copied into the in-place slot; a narrower
        // value reads no byte beyond itself.
        void* value = nullptr;
        // value starts as null, so a 2-byte element fills the first two bytes and the rest stay
        // zero.
        std::memcpy(&value, elements, elementSize < sizeof(void*) ? elementSize : sizeof(void*));
        // For a string the bytes just copied are the source's own pointer; duplicateTexts
        // overwrites it with an owned copy, so the two never share a text.
        if (stringElements && !duplicateTexts(&value, elements, 1)) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // The old storage goes only after the copy is complete: elements may point into this very
        // array, and a failed copy leaves the array as it was.
        releaseSharray(array, stringElements);
        raw->m_u = value;
        raw->m_count = 1;
        return ZE_RESULT_NO_ERROR;
    }
    if (sharrayElements(array) != elements) {
        releaseSharray(array, stringElements);
    }
    raw->m_u = elements;
    raw->m_count = static_cast<std::uint32_t>(count) | kNotOwned;
    return ZE_RESULT_NO_ERROR;
}

PResult copySharray(void* destination, const void* source, bool stringElements, std::uint32_t elementSize) {
    if (destination == source) {
        return ZE_RESULT_NO_ERROR;
    }
    void* sourceElements = sharrayElements(const_cast<void*>(source));
    std::uint32_t count = rawSharray(const_cast<void*>(source))->m_count & kCountMask;
    void* single = nullptr;
    // With no element or one, copies points at the local slot, so the code below fills it just as
    // it would a heap block.
    void* copies = &single;
    if (stringElements || elementSize > sizeof(void*)) {
        elementSize = sizeof(void*);
    }
    if (count > 1) {
        copies = memAlignedAlloc(std::uint64_t{count} * elementSize, 8);
        if (copies == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    if (stringElements) {
        if (!duplicateTexts(copies, sourceElements, count)) {
            // The local slot is not heap memory and must not be handed to freeBlock.
            if (copies != &single) {
                freeBlock(copies);
            }
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    } else if (count != 0) {
        std::memcpy(copies, sourceElements, std::uint64_t{count} * elementSize);
    }
    // Nothing can fail from here on, which is why the destination's storage is given up this late.
    releaseSharray(destination, stringElements);
    PRawSharray* raw = rawSharray(destination);
    // The count is stored without bit 31, so the destination owns its block and texts even when
    // the source did not.
    raw->m_count = count;
    raw->m_u = count == 1 ? single : count > 1 ? copies : nullptr;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PEngineArrayStorage

}  // namespace Zizuz
