// Bullet objects made and freed through Bullet's allocator, which the physics
// interface routes to the engine heap: a failed allocation gives null
// instead of a crash. For the physics library's own sources only.
#pragma once

#include <new>
#include <utility>

#include <LinearMath/btAlignedAllocator.h>

namespace Zizuz {
namespace PPhysics {
namespace PInternal {

template <class T, class... Arguments>
T* bulletNew(Arguments&&... arguments) {
    void* storage = btAlignedAlloc(sizeof(T), alignof(T) > 16 ? alignof(T) : 16);
    if (storage == nullptr) {
        return nullptr;
    }
    return ::new (storage) T(std::forward<Arguments>(arguments)...);
}

// Null is ignored; the pointer is cleared.
template <class T>
void bulletDelete(T*& object) {
    if (object != nullptr) {
        object->~T();
        btAlignedFree(object);
        object = nullptr;
    }
}

}  // namespace PInternal
}  // namespace PPhysics
}  // namespace Zizuz
