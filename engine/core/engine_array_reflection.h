// Descriptors of the engine array classes ("PArray<PUInt8>",
// "PSharray<PString>", ...): built on first use, named and registered by the
// first caller that passes a name.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <type_traits>

#include "engine/core/annotation.h"
#include "engine/core/array.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_array_storage.h"
#include "engine/core/sharray.h"
#include "engine/core/string_reflection.h"

namespace Zizuz {

namespace PInternal {

template <class X>
using PElementValue = std::remove_cv_t<std::remove_pointer_t<X>>;

template <class X>
PType* elementTypeOf() {
    return PTypeOf<PElementValue<X>>::get();
}

// Writes "Prefix<Element>", "Prefix<Element *>" or, for an alignment other
// than the element's own, "Prefix<Element, N>" into buffer.
const char* buildArrayClassName(char* buffer, std::uint32_t size, const char* prefix, PType* elementType,
                                bool pointerElements, std::uint32_t alignment, std::uint32_t naturalAlignment);

// The count callback of the arrays' element members.
std::uint32_t engineArrayCount(void* basePointer);
// The set-elements callback of a shared array's "m_u": the array's own
// in-place slot with one element takes the element class's defaults.
PResult setSharrayElements(void* basePointer, void* elements, std::int32_t count, PType* elementType,
                           bool stringElements, std::uint32_t elementSize = sizeof(void*));

// The class and member statics of one engine array class.
template <class ArrayT, class X, bool Shared, std::uint32_t Alignment>
struct PEngineArrayClass {
    static constexpr bool kPointerElements = std::is_pointer_v<X>;
    static constexpr bool kStringElements = std::is_same_v<X, PString>;

    // Registered once named; unnamed it stays out of the tree and the namespace.
    class PDescriptor : public PClassDescriptorConcrete<ArrayT> {
    public:
        using PClassDescriptorConcrete<ArrayT>::PClassDescriptorConcrete;
        void initializeClass() override {
            if (this->m_name != nullptr) {
                initializeGeneratedClass(this, this->m_describe);
            }
        }
    };

    static PClassDescriptor* get(const char* name) {
        static PStaticClassRegistration<PDescriptor, ArrayT, PBase> registration(nullptr, &describe);
        PClassDescriptor* descriptor = &registration.m_descriptor;
        if (name != nullptr && !s_named.load(std::memory_order_acquire)) {
            // One thread names the class and builds its members; the others wait.
            static std::mutex naming;
            std::lock_guard<std::mutex> guard(naming);
            if (descriptor->m_name == nullptr) {
                descriptor->m_name = name;
                descriptor->initializeClass();
            }
            s_named.store(true, std::memory_order_release);
        }
        return descriptor;
    }

    inline static std::atomic<bool> s_named{false};

    static const char* automaticName() {
        static char name[128];
        static const char* built =
            buildArrayClassName(name, sizeof(name), Shared ? "PSharray" : "PArray", elementTypeOf<X>(),
                                kPointerElements, Alignment, kPointerElements ? alignof(void*) : alignof(X));
        return built;
    }

    static PResult setArrayElements(void* basePointer, void* elements, std::int32_t count) {
        return PEngineArrayStorage::adoptArray(basePointer, elements, count, kStringElements);
    }
    static PResult setSharray(void* basePointer, void* elements, std::int32_t count) {
        return setSharrayElements(basePointer, elements, count, elementTypeOf<X>(), kStringElements, sizeof(X));
    }

    static void describe(PClassDescriptor* descriptor) {
        constexpr std::uint32_t elementFlags = kPointerElements ? PClassMember::kFlagPointer : 0;
        static PAnnotationWithValue<unsigned int> writeMask(getWriteMaskAnnotationKey(), PTypeOf<unsigned int>::get(),
                                                            0x7FFFFFFFu);
        if constexpr (Shared) {
            static PClassDataMemberArrayDynamic elements(descriptor, elementTypeOf<X>(), "m_u",
                                                         ZIZUZ_OFFSET_OF(ArrayT, m_u),
                                                         elementFlags | PClassMember::kFlagInPlace, Alignment,
                                                         &engineArrayCount, nullptr, &setSharray);
        }
        static PClassDataMember count(descriptor, PTypeOf<unsigned int>::get(), "m_count",
                                      ZIZUZ_OFFSET_OF(ArrayT, m_count), 0);
        if (!writeMask.isLinked()) {
            PAnnotatable::addAnnotation(&count, &writeMask);
        }
        if constexpr (!Shared) {
            static PClassDataMemberArrayDynamic elements(descriptor, elementTypeOf<X>(), "m_els",
                                                         ZIZUZ_OFFSET_OF(ArrayT, m_els), elementFlags, Alignment,
                                                         &engineArrayCount, nullptr, &setArrayElements);
        }
    }
};

}  // namespace PInternal

template <class X, std::uint32_t A>
struct PClassOf<PArray<X, A>, void> {
    using Class = PInternal::PEngineArrayClass<PArray<X, A>, X, false, A>;
    static PClassDescriptor* get() { return Class::get(Class::automaticName()); }
    // The first name passed names the class; later names are ignored.
    static PClassDescriptor* get(const char* name) { return Class::get(name); }
};

template <class X>
struct PClassOf<PSharray<X>, void> {
    using Class = PInternal::PEngineArrayClass<PSharray<X>, X, true, alignof(void*)>;
    static PClassDescriptor* get() { return Class::get(Class::automaticName()); }
    static PClassDescriptor* get(const char* name) { return Class::get(name); }
};

}  // namespace Zizuz
