// From C++ types to their reflected types: the scalar singletons and the
// descriptors of reflected classes.
#pragma once

#include <type_traits>

#include "engine/core/base.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/type_default.h"

namespace Zizuz {

// The descriptor of a reflected class: classes that declare
// getStaticClassDescriptor, and specializations for classes reflected from
// outside (engine strings and arrays).
template <class T, class = void>
struct PClassOf {};

template <class T>
struct PClassOf<T, std::void_t<decltype(&T::getStaticClassDescriptor)>> {
    static PClassDescriptor* get() { return T::getStaticClassDescriptor(); }
};

template <>
struct PClassOf<PBase, void> {
    static PClassDescriptor* get() { return getPBaseClassDescriptor(); }
};

// The type of a value of T; a class descriptor for reflected classes.
template <class T>
struct PTypeOf {
    static PType* get();
};

template <class T>
PType* PTypeOf<T>::get() {
    if constexpr (std::is_same_v<T, signed char>) {
        return PTypeDefault<char>::getInstance();
    } else if constexpr (std::is_same_v<T, long>) {
        return PTypeDefault<long long>::getInstance();
    } else if constexpr (std::is_same_v<T, unsigned long>) {
        return PTypeDefault<unsigned long long>::getInstance();
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, PQWord>) {
        return PTypeDefault<T>::getInstance();
    } else {
        return PClassOf<T>::get();
    }
}

}  // namespace Zizuz
