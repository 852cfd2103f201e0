// The engine's dynamic array: a count word whose bit 31 marks a buffer the
// array does not own, and a buffer of exactly that many elements.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "engine/core/engine_string.h"
#include "engine/core/result.h"

namespace Zizuz {

// Base of 32-byte array entries that begin with an owned string: arrays of
// them copy and free that string with the entry. The rest of an entry is
// plain data, copied as bytes.
struct PArrayStringEntry {
    PString m_string;
};

// Operations on element blocks that the array template shares.
namespace PArrayBlock {

// A block of bytes at alignment from the engine heap, or null.
void* allocate(std::uint64_t bytes, std::uint32_t alignment);
void release(void* block);
// Elements of elementSize bytes the owned block has room for.
std::uint64_t capacityOf(const void* block, std::uint32_t elementSize);
// The capacity an append to n elements grows a buffer to: half as much again,
// so a run of appends copies each element a bounded number of times.
inline std::uint32_t grownCapacity(std::uint32_t n) {
    const std::uint64_t grown = std::uint64_t{n} + (n / 2 != 0 ? n / 2 : 1);
    return grown < 0x7FFFFFFFu ? static_cast<std::uint32_t>(grown) : 0x7FFFFFFFu;
}
// Owned copies of n strings (a borrowed text is copied from its real address);
// false when memory runs short, after freeing the copies already made.
bool duplicateStrings(PString* destination, const PString* source, std::uint32_t n);
void freeStrings(PString* strings, std::uint32_t n);
// Copies n entries of entrySize bytes, then gives each its own copy of its string.
bool duplicateStringEntries(void* destination, const void* source, std::uint32_t n, std::uint32_t entrySize);
void freeStringEntries(void* entries, std::uint32_t n, std::uint32_t entrySize);

}  // namespace PArrayBlock

// Element kinds, by what the array has to do for them besides moving bytes.
template <class T>
inline constexpr bool kArrayOfStrings = std::is_same_v<T, PString>;
template <class T>
inline constexpr bool kArrayOfStringEntries = std::is_base_of_v<PArrayStringEntry, T>;
template <class T>
inline constexpr bool kArrayOfObjects =
    !kArrayOfStrings<T> && !kArrayOfStringEntries<T> && !std::is_trivially_copyable_v<T>;
// Pointers and the kinds that hold texts start out null; other values are left
// uninitialised, as raw data buffers are.
template <class T>
inline constexpr bool kArrayZeroesNewElements = std::is_pointer_v<T> || kArrayOfStrings<T> || kArrayOfStringEntries<T>;

// Buffers are allocated at the element's alignment (8 for pointers, strings
// and entries, 4 for 16-byte float vectors and 32-bit values, 2 for 16-bit
// values, 1 for bytes); a larger one may be given, for example 4 for the raw
// byte buffers of data blocks.
template <class T, std::uint32_t Alignment = alignof(T)>
class PArray {
    static_assert(Alignment >= alignof(T) && (Alignment & (Alignment - 1)) == 0, "buffers keep their elements aligned");
    static_assert(!kArrayOfStringEntries<T> || (sizeof(T) == 32 && std::is_trivially_copyable_v<T>),
                  "string entries are 32 bytes of plain data");

public:
    static constexpr std::uint32_t kNotOwned = 0x80000000;
    static constexpr std::uint32_t kCountMask = 0x7FFFFFFF;

    PArray() = default;
    ~PArray() { reset(); }
    PArray(const PArray&) = delete;
    PArray& operator=(const PArray&) = delete;

    std::uint32_t count() const { return m_count & kCountMask; }
    bool isOwned() const { return (m_count & kNotOwned) == 0; }
    T& operator[](std::uint32_t index) { return m_els[index]; }
    const T& operator[](std::uint32_t index) const { return m_els[index]; }
    T* begin() { return m_els; }
    T* end() { return m_els + count(); }
    const T* begin() const { return m_els; }
    const T* end() const { return m_els + count(); }

    // Frees an owned buffer with what its elements own; the array is empty after.
    PResult reset() {
        if (isOwned()) {
            releaseBuffer(m_els, count());
        }
        m_els = nullptr;
        m_count = 0;
        return ZE_RESULT_NO_ERROR;
    }

    // A fresh buffer of n elements in place of the old one, whose contents
    // are not copied. Nothing happens when n equals the whole count word, so a
    // buffer that is not owned is always replaced. 13 when n elements cannot
    // be had; the array is unchanged then.
    PResult resize(std::uint32_t n) {
        if (n == m_count) {
            return ZE_RESULT_NO_ERROR;
        }
        if (n > kCountMask) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        T* fresh = nullptr;
        if (n != 0) {
            fresh = static_cast<T*>(PArrayBlock::allocate(std::uint64_t{n} * sizeof(T), Alignment));
            if (fresh == nullptr) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
            if constexpr (kArrayZeroesNewElements<T>) {
                std::memset(static_cast<void*>(fresh), 0, std::uint64_t{n} * sizeof(T));
            } else if constexpr (kArrayOfObjects<T>) {
                for (std::uint32_t index = 0; index < n; ++index) {
                    ::new (fresh + index) T();
                }
            }
        }
        if (isOwned()) {
            releaseBuffer(m_els, count());
        }
        m_els = fresh;
        m_count = n;
        return ZE_RESULT_NO_ERROR;
    }

    // Appends a copy of value (strings get their own copy of the text). An
    // owned buffer with room takes it in place; a full one moves to a buffer
    // half as large again. A buffer that is not owned is copied into an owned
    // one and left as it is. 13 when memory runs short; the array is
    // unchanged then.
    PResult pushBack(const T& value) {
        const std::uint32_t n = count();
        if (n == kCountMask) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        if (isOwned() && m_els != nullptr && PArrayBlock::capacityOf(m_els, sizeof(T)) > n) {
            if (!copyElement(m_els + n, value)) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
            m_count = n + 1;
            return ZE_RESULT_NO_ERROR;
        }
        const std::uint32_t capacity = PArrayBlock::grownCapacity(n);
        T* fresh = isOwned() ? static_cast<T*>(PArrayBlock::allocate(std::uint64_t{capacity} * sizeof(T), Alignment))
                             : copyBuffer(m_els, n, capacity);
        if (fresh == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // The value may lie in the old buffer: it is copied before that goes.
        if (!copyElement(fresh + n, value)) {
            releaseBuffer(fresh, isOwned() ? 0 : n);
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        if (isOwned()) {
            moveElements(fresh, m_els, n);
            PArrayBlock::release(m_els);
        }
        m_els = fresh;
        m_count = n + 1;
        return ZE_RESULT_NO_ERROR;
    }

    // Takes buffer and count word as they are; the caller decides ownership
    // through bit 31. An owned old buffer other than the new one is freed.
    void adopt(T* buffer, std::uint32_t countWord) {
        if (isOwned() && m_els != buffer) {
            releaseBuffer(m_els, count());
        }
        m_els = buffer;
        m_count = countWord;
    }

    // Copy assignment into an owned buffer of the other's elements. 13 when
    // memory runs short; the array is unchanged then.
    PResult assign(const PArray& other) {
        if (&other == this) {
            return ZE_RESULT_NO_ERROR;
        }
        std::uint32_t n = other.count();
        T* fresh = nullptr;
        if (n != 0) {
            fresh = copyBuffer(other.m_els, n, n);
            if (fresh == nullptr) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        }
        if (isOwned()) {
            releaseBuffer(m_els, count());
        }
        m_els = fresh;
        m_count = n;
        return ZE_RESULT_NO_ERROR;
    }

    bool contains(T value) const
        requires std::is_pointer_v<T>
    {
        for (const T& element : *this) {
            if (element == value) {
                return true;
            }
        }
        return false;
    }

    std::uint32_t m_count = 0;
    T* m_els = nullptr;

private:
    static void releaseBuffer(T* buffer, std::uint32_t n) {
        if (buffer == nullptr) {
            return;
        }
        if constexpr (kArrayOfStrings<T>) {
            PArrayBlock::freeStrings(buffer, n);
        } else if constexpr (kArrayOfStringEntries<T>) {
            PArrayBlock::freeStringEntries(buffer, n, sizeof(T));
        } else if constexpr (kArrayOfObjects<T>) {
            for (std::uint32_t index = 0; index < n; ++index) {
                buffer[index].~T();
            }
        }
        PArrayBlock::release(buffer);
    }

    // A fresh buffer of capacity elements holding copies of the first n of
    // source, or null when memory runs short.
    static T* copyBuffer(const T* source, std::uint32_t n, std::uint32_t capacity) {
        auto* fresh = static_cast<T*>(PArrayBlock::allocate(std::uint64_t{capacity} * sizeof(T), Alignment));
        if (fresh == nullptr) {
            return nullptr;
        }
        bool copied = true;
        if constexpr (kArrayOfStrings<T>) {
            copied = PArrayBlock::duplicateStrings(fresh, source, n);
        } else if constexpr (kArrayOfStringEntries<T>) {
            copied = PArrayBlock::duplicateStringEntries(fresh, source, n, sizeof(T));
        } else if constexpr (kArrayOfObjects<T>) {
            for (std::uint32_t index = 0; index < n; ++index) {
                ::new (fresh + index) T(source[index]);
            }
        } else if (n != 0) {
            std::memcpy(static_cast<void*>(fresh), source, std::uint64_t{n} * sizeof(T));
        }
        if (!copied) {
            PArrayBlock::release(fresh);
            return nullptr;
        }
        return fresh;
    }

    // Moves n elements into uninitialised room; what they own goes with them,
    // so the source is left as raw bytes to free.
    static void moveElements(T* destination, T* source, std::uint32_t n) {
        if constexpr (kArrayOfObjects<T>) {
            for (std::uint32_t index = 0; index < n; ++index) {
                ::new (destination + index) T(static_cast<T&&>(source[index]));
                source[index].~T();
            }
        } else if (n != 0) {
            std::memcpy(static_cast<void*>(destination), static_cast<const void*>(source), std::uint64_t{n} * sizeof(T));
        }
    }

    static bool copyElement(T* destination, const T& value) {
        if constexpr (kArrayOfStrings<T>) {
            return PArrayBlock::duplicateStrings(destination, &value, 1);
        } else if constexpr (kArrayOfStringEntries<T>) {
            return PArrayBlock::duplicateStringEntries(destination, &value, 1, sizeof(T));
        } else {
            ::new (destination) T(value);
            return true;
        }
    }
};

}  // namespace Zizuz
