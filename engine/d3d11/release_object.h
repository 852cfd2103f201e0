// Releases a Direct3D object the back end owns and forgets it, now or at
// the end of a scope.
#pragma once

namespace Zizuz {
namespace PRendering {

template <class T>
void releaseObject(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// Holds a reference for a scope and releases it on every way out.
template <class T>
struct PReleaseOnExit {
    T* m_object = nullptr;
    ~PReleaseOnExit() { releaseObject(m_object); }
};

}  // namespace PRendering
}  // namespace Zizuz
