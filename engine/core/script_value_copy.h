// Copies a value that a script hands over into native memory: engine
// containers copy their texts and elements, other classes use their copy
// assignment.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/array.h"
#include "engine/core/engine_array_storage.h"
#include "engine/core/engine_string.h"
#include "engine/core/sharray.h"

namespace Zizuz {
namespace PInternal {

template <class T>
struct PIsSharrayClass : std::false_type {};
template <class X>
struct PIsSharrayClass<PSharray<X>> : std::true_type {
    static constexpr bool kStrings = std::is_same_v<X, PString>;
    static constexpr std::uint32_t kElementSize = sizeof(X);
};

// Arrays whose elements cannot be copied (objects that own what they hold)
// are not copied from scripts either.
template <class T>
struct PHasCopyableElements : std::true_type {};
template <class X, std::uint32_t Alignment>
struct PHasCopyableElements<PArray<X, Alignment>>
    : std::bool_constant<std::is_copy_constructible_v<X> || std::is_same_v<X, PString>> {};

// False when the class has no way to be copied; the destination is unchanged then.
template <class T>
bool assignScriptValue(T& destination, const T& source) {
    if (&destination == &source) {
        return true;
    }
    if constexpr (std::is_same_v<T, PString>) {
        PString::assign(destination.m_buffer, PString::textOf(source.m_buffer));
        return true;
    } else if constexpr (PIsSharrayClass<T>::value) {
        PEngineArrayStorage::copySharray(&destination, &source, PIsSharrayClass<T>::kStrings,
                                         PIsSharrayClass<T>::kElementSize);
        return true;
    } else if constexpr (requires { destination.assign(source); } && PHasCopyableElements<T>::value) {
        destination.assign(source);
        return true;
    } else if constexpr (std::is_copy_assignable_v<T>) {
        destination = source;
        return true;
    } else {
        return false;
    }
}

}  // namespace PInternal
}  // namespace Zizuz
