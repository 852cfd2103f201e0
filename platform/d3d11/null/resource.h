// Memory-backed buffers and 2D and 3D textures of the null device, laid out as
// Direct3D lays out their subresources.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d11/null/device_child.h"
#include "platform/d3d11/null/format_info.h"

namespace Platform::D3D11 {

struct SubresourceLayout {
    std::size_t offset;
    UINT width;
    UINT height;
    UINT depth;
    // Bytes of one row of texels (of 4 x 4 blocks), rows per depth slice, bytes per slice.
    UINT rowPitch;
    UINT rowCount;
    UINT depthPitch;
    std::size_t size;
};

// What the context needs of any resource: its description in one form and its memory.
class ResourceMemory {
public:
    virtual ~ResourceMemory() = default;

    D3D11_RESOURCE_DIMENSION dimension = D3D11_RESOURCE_DIMENSION_UNKNOWN;
    const FormatInfo* format = nullptr;  // null for buffers
    D3D11_USAGE usage = D3D11_USAGE_DEFAULT;
    UINT bindFlags = 0;
    UINT cpuAccess = 0;
    UINT miscFlags = 0;
    UINT structureStride = 0;
    UINT width = 0;  // bytes for buffers
    UINT height = 1;
    UINT depth = 1;
    UINT mipLevels = 1;
    UINT arraySize = 1;
    UINT sampleCount = 1;
    std::vector<SubresourceLayout> subresources;
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t byteSize = 0;
    // The map type of each subresource while it is mapped, else 0.
    std::vector<std::uint8_t> mapped;

    ID3D11Resource* resource = nullptr;

    std::uint8_t* data(UINT subresource) { return bytes.get() + subresources[subresource].offset; }
    UINT subresourceCount() const { return static_cast<UINT>(subresources.size()); }
    bool anyMapped() const;
};

// The memory behind a null resource, or null for anything else.
ResourceMemory* resourceMemory(ID3D11Resource* resource);

// Lays out the subresources and allocates zeroed memory; false when it cannot be had.
bool allocateResourceMemory(ResourceMemory& memory);
// Copies D3D11_SUBRESOURCE_DATA entries (one per subresource) into the memory.
HRESULT copyInitialData(ResourceMemory& memory, const D3D11_SUBRESOURCE_DATA* initialData);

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
