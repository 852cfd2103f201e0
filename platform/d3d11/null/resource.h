// Memory-backed buffers and 2D and 3D textures of the null device, laid out as
// Direct3D lays out their subresources.
#pragma once

#include "platform/d3d11/null/device_child.h"
#include "platform/d3d11/null/resource_memory.h"

namespace Platform::D3D11 {

// The memory behind a null resource, or null for anything else.
ResourceMemory* resourceMemory(ID3D11Resource* resource);

template <class Interface>
struct ResourceInterfaceId;
template <>
struct ResourceInterfaceId<ID3D11Buffer> {
    static constexpr const IID& value = IID_ID3D11Buffer;
};
template <>
struct ResourceInterfaceId<ID3D11Texture2D> {
    static constexpr const IID& value = IID_ID3D11Texture2D;
};
template <>
struct ResourceInterfaceId<ID3D11Texture3D> {
    static constexpr const IID& value = IID_ID3D11Texture3D;
};

template <class Interface, class Desc>
class NullResource final : public DeviceChild<Interface>, public ResourceMemory {
public:
    NullResource(NullDevice* device, const Desc& desc) : DeviceChild<Interface>(device), m_desc(desc) { resource = this; }

    void GetType(D3D11_RESOURCE_DIMENSION* type) override {
        if (type != nullptr) {
            *type = dimension;
        }
    }
    void GetDesc(Desc* desc) override {
        if (desc != nullptr) {
            *desc = m_desc;
        }
    }

protected:
    bool answers(REFIID riid) const override { return riid == IID_ID3D11Resource || riid == ResourceInterfaceId<Interface>::value; }

private:
    Desc m_desc;
};

using NullBuffer = NullResource<ID3D11Buffer, D3D11_BUFFER_DESC>;
using NullTexture2D = NullResource<ID3D11Texture2D, D3D11_TEXTURE2D_DESC>;
using NullTexture3D = NullResource<ID3D11Texture3D, D3D11_TEXTURE3D_DESC>;

}  // namespace Platform::D3D11
