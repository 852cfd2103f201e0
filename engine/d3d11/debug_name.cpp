// Debug names of Direct3D objects.
#include "engine/d3d11/debug_name.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace Zizuz {
namespace PRendering {
namespace {

constexpr int kNameBufferSize = 128;

}  // namespace

void setDebugObjectName(ID3D11DeviceChild* object, const char* format, ...) {
    if (object == nullptr) {
        return;
    }
    char name[kNameBufferSize];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(name, sizeof name, format, arguments);
    va_end(arguments);
    object->SetPrivateData(WKPDID_D3DDebugObjectName, 0, nullptr);
    // A failed format leaves no text to name the object with; never hand the
    // device a size it would read past the buffer with.
    if (length < 0) {
        return;
    }
    UINT size = static_cast<UINT>(length < kNameBufferSize ? length : kNameBufferSize - 1);
    object->SetPrivateData(WKPDID_D3DDebugObjectName, size, name);
}

void setDebugName(ID3D11DeviceChild* object, const char* typeName, const void* owner) {
    if (object != nullptr && typeName != nullptr) {
        // The type name and the address in hex digits, the "%s_%08p" of the
        // target's C library; this one's %p takes no zero padding.
        setDebugObjectName(object, "%s_%016llX", typeName,
                           static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(owner)));
    }
}

}  // namespace PRendering
}  // namespace Zizuz
