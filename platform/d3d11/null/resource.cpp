// Buffers and textures of the null device.
// Implements: creation after the description checks, subresources laid out as
// Direct3D defines them (mip levels of each array slice in turn; rows of
// width x bytes per texel, or per 4 x 4 block for block-compressed formats;
// depth slices one after another), zeroed memory, copies of the initial data
// with the caller's pitches, at most 2 GiB per resource.
// Does not: keep samples of multisampled textures apart; nothing rasterises,
// so every sample of a texel always holds the same value and one is stored.
#include "platform/d3d11/null/resource.h"

#include <new>

#include "platform/d3d11/null/device.h"
#include "platform/d3d11/resource_validation.h"

namespace Platform::D3D11 {
namespace {

template <class Object, class Interface>
HRESULT finishResource(Object* object, const D3D11_SUBRESOURCE_DATA* initialData, Interface** out) {
    if (!object->allocate()) {
        object->Release();
        return E_OUTOFMEMORY;
    }
    const HRESULT copied = initialData == nullptr ? S_OK : copyInitialData(*object, initialData, object->initialBytes());
    if (FAILED(copied)) {
        object->Release();
        return copied;
    }
    return handOut(static_cast<Interface*>(object), out);
}

}  // namespace

ResourceMemory* resourceMemory(ID3D11Resource* resource) { return resource == nullptr ? nullptr : dynamic_cast<ResourceMemory*>(resource); }

namespace {

// The steps every creation shares: check (and resolve) the description, make
// the object, let the kind describe its memory, then allocate and fill it.
template <class Object, class Interface, class Desc, class Validate, class Describe>
HRESULT createResource(NullDevice* device, const Desc* desc, const D3D11_SUBRESOURCE_DATA* initialData, Interface** out, Validate validate,
                       Describe describe) {
    if (out != nullptr) {
        *out = nullptr;
    }
    if (desc == nullptr) {
        return E_INVALIDARG;
    }
    Desc resolved = *desc;
    const HRESULT valid = validate(resolved);
    if (FAILED(valid)) {
        return valid;
    }
    auto* object = new (std::nothrow) Object(device, resolved);
    if (object == nullptr) {
        return E_OUTOFMEMORY;
    }
    describe(*object, resolved);
    return finishResource(object, initialData, out);
}

}  // namespace

HRESULT NullDevice::CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Buffer** buffer) {
    return createResource<NullBuffer>(
        this, desc, initialData, buffer,
        [initialData](D3D11_BUFFER_DESC& d) {
            const HRESULT valid = validateBufferDesc(d, initialData);
            return FAILED(valid) || d.ByteWidth <= kMaxResourceBytes ? valid : E_OUTOFMEMORY;
        },
        [](ResourceShape& shape, const D3D11_BUFFER_DESC& d) { describeBuffer(shape, d); });
}

HRESULT NullDevice::CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Texture2D** texture) {
    return createResource<NullTexture2D>(
        this, desc, initialData, texture, [&](D3D11_TEXTURE2D_DESC& d) { return validateTexture2DDesc(d, initialData, limits()); },
        [](ResourceShape& shape, const D3D11_TEXTURE2D_DESC& d) { describeTexture2D(shape, d); });
}

HRESULT NullDevice::CreateTexture3D(const D3D11_TEXTURE3D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Texture3D** texture) {
    return createResource<NullTexture3D>(
        this, desc, initialData, texture, [&](D3D11_TEXTURE3D_DESC& d) { return validateTexture3DDesc(d, initialData, limits()); },
        [](ResourceShape& shape, const D3D11_TEXTURE3D_DESC& d) { describeTexture3D(shape, d); });
}

}  // namespace Platform::D3D11
