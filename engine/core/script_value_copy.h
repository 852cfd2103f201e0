// Copies a value that a script hands over into native memory: engine
// containers copy their texts and elements, other classes use their copy
// assignment.
#pragma once

#include <type_traits>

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
};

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
        PEngineArrayStorage::copySharray(&destination, &source, PIsSharrayClass<T>::kStrings);
        return true;
    } else if constexpr (requires { destination.assign(source); }) {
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
