// Releases a Direct3D object the back end owns and forgets it.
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

}  // namespace PRendering
}  // namespace Zizuz
