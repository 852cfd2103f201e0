// The references a context holds on what is bound to it.
#pragma once

#include <cstddef>

namespace Platform::D3D11 {

// Replaces what a slot holds, taking a reference on the new object first.
template <class T>
void hold(T*& slot, T* value) {
    if (value != nullptr) {
        value->AddRef();
    }
    if (slot != nullptr) {
        slot->Release();
    }
    slot = value;
}

template <class T, std::size_t N>
void releaseAll(T* (&slots)[N]) {
    for (T*& slot : slots) {
        hold(slot, static_cast<T*>(nullptr));
    }
}

}  // namespace Platform::D3D11
