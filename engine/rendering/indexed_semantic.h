// Named enumerations: named semantics whose values also sit at fixed
// indices below 32 of a slot table, each with the mask 1 << index that
// effects list them in. A value is registered only when its slot is empty
// and no registered value has its name.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/named_semantic.h"
#include "engine/core/named_semantic_type.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PRendering {

template <class T>
class PIndexedSemantic : public PNamedSemantic<T> {
public:
    static constexpr std::uint32_t kSlotCount = 32;

    PIndexedSemantic(const char* name, std::uint32_t index)
        : PNamedSemantic<T>(name), m_mask(index < kSlotCount ? 1u << index : 0u), m_index(index) {}
    // A registered value leaves its slot (the list link goes with the base).
    ~PIndexedSemantic() { clearSlot(); }
    PIndexedSemantic(const PIndexedSemantic&) = delete;
    PIndexedSemantic& operator=(const PIndexedSemantic&) = delete;

    // 3 for an index of 32 or more, 18 when the slot is taken or the name
    // registered, 17 without a name.
    static PResult registerIndexed(T* value) {
        PIndexedSemantic* entry = value;
        if (entry->m_index >= kSlotCount) {
            return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
        }
        if (s_slots[entry->m_index] != nullptr) {
            return ZE_RESULT_NAME_EXISTS;
        }
        PResult result = PNamedSemantic<T>::registerValue(value);
        if (result == ZE_RESULT_NO_ERROR) {
            s_slots[entry->m_index] = entry;
        }
        return result;
    }
    static void unregisterIndexed(T* value) {
        PNamedSemantic<T>::unregisterValue(value);
        static_cast<PIndexedSemantic*>(value)->clearSlot();
    }
    // Null above 31 or for an empty slot.
    static T* getByIndex(std::uint32_t index) {
        return index < kSlotCount ? static_cast<T*>(s_slots[index]) : nullptr;
    }
    // The string lookup of loads: 19 and null when no value has the name.
    static PResult resolve(T** value, const char* name) {
        *value = PNamedSemantic<T>::find(name);
        return *value != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_OBJECT_NOT_FOUND;
    }
    // Every registered value, newest first; 13 without memory.
    static PResult listAll(PArray<T*>& values) { return PNamedSemanticDescriptorOf<T>::listValues(values); }

    const char* getName() const { return this->m_name; }

    std::uint32_t m_mask;
    std::uint32_t m_index;

private:
    void clearSlot() {
        if (m_index < kSlotCount && s_slots[m_index] == this) {
            s_slots[m_index] = nullptr;
        }
    }

    inline static PIndexedSemantic* s_slots[kSlotCount] = {};
};

}  // namespace PRendering
}  // namespace Zizuz
