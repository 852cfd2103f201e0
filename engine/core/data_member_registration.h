// Data members from C++ member declarations: the member record of the kind
// that fits the member's type, built as a static of the class description.
//
//   ZIZUZ_DATA_MEMBER(PThing, m_count, 0);        // scalar, class, pointer, T[N], PArray, PSharray
//   ZIZUZ_ENUM_MEMBER(PThing, m_mode, 0, 3);      // an enumeration of 3 values
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/class_data_member.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_array_reflection.h"
#include "engine/core/string_reflection.h"

#define ZIZUZ_CONCAT_INNER(a, b) a##b
#define ZIZUZ_CONCAT(a, b) ZIZUZ_CONCAT_INNER(a, b)

// Declares the static member record s_<member> inside describeClass.
#define ZIZUZ_DATA_MEMBER(Class, member, flags)                                                                  \
    static auto ZIZUZ_CONCAT(s_, member) = ::Zizuz::PInternal::makeDataMember<decltype(Class::member)>(         \
        descriptor, #member, ZIZUZ_OFFSET_OF(Class, member), flags)

#define ZIZUZ_ENUM_MEMBER(Class, member, flags, valueCount)                                                      \
    static ::Zizuz::PClassDataMemberEnum ZIZUZ_CONCAT(s_, member)(                                              \
        descriptor, ::Zizuz::PTypeOf<std::underlying_type_t<decltype(Class::member)>>::get(), #member,          \
        ZIZUZ_OFFSET_OF(Class, member), flags, valueCount)

namespace Zizuz {
namespace PInternal {

template <class M>
struct PIsEngineArray : std::false_type {};
template <class X, std::uint32_t A>
struct PIsEngineArray<PArray<X, A>> : std::true_type {
    using Element = X;
    static constexpr std::uint32_t kAlignment = A;
};
template <class M, class = void>
struct PIsEngineSharray : std::false_type {};
template <class X>
struct PIsEngineSharray<PSharray<X>> : std::true_type {
    using Element = X;
};
template <class M>
struct PIsEngineSharray<M, std::void_t<typename M::PSharrayRecord>> : std::true_type {
    using Element = typename M::PSharrayRecord;
};

template <class X>
constexpr std::uint32_t pointerFlag() {
    return std::is_pointer_v<X> ? PClassMember::kFlagPointer : 0;
}

template <class M>
auto makeDataMember(PClassDescriptor* owner, const char* name, std::uint32_t offset, std::uint32_t flags) {
    if constexpr (std::is_enum_v<M>) {
        return PClassDataMemberEnum(owner, PTypeOf<std::underlying_type_t<M>>::get(), name, offset, flags, 0);
    } else if constexpr (std::is_pointer_v<M>) {
        return PClassDataMember(owner, elementTypeOf<M>(), name, offset, flags | PClassMember::kFlagPointer);
    } else if constexpr (std::is_array_v<M>) {
        using Element = std::remove_extent_t<M>;
        static_assert(std::rank_v<M> == 1, "fixed arrays have one dimension");
        return PClassDataMemberArrayFixedSize(owner, elementTypeOf<Element>(), name, offset,
                                              flags | pointerFlag<Element>(), std::extent_v<M>);
    } else if constexpr (PIsEngineArray<M>::value) {
        using Element = typename PIsEngineArray<M>::Element;
        return PClassDataMemberZizuzArray(owner, PClassOf<M>::get(), elementTypeOf<Element>(), name, offset, flags,
                                          PIsEngineArray<M>::kAlignment, std::is_pointer_v<Element>,
                                          std::is_same_v<Element, PString>);
    } else if constexpr (PIsEngineSharray<M>::value) {
        using Element = typename PIsEngineSharray<M>::Element;
        return PClassDataMemberZizuzSharray(owner, PClassOf<M>::get(), elementTypeOf<Element>(), name, offset,
                                            flags, alignof(void*), std::is_pointer_v<Element>,
                                            std::is_same_v<Element, PString>);
    } else {
        return PClassDataMember(owner, PTypeOf<M>::get(), name, offset, flags);
    }
}

}  // namespace PInternal
}  // namespace Zizuz
