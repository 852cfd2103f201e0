// Buffers and textures of the null device.
// Implements: creation after the description checks, subresources laid out as
// Direct3D defines them (mip levels of each array slice in turn; rows of
// width x bytes per texel, or per 4 x 4 block for block-compressed formats;
// depth slices one after another), zeroed memory, copies of the initial data
// with the caller's pitches, at most 2 GiB per resource.
// Does not: keep samples of multisampled textures apart; nothing rasterises,
// so every sample of a texel always holds the same value and one is stored.
#include "platform/d3d11/null/resource.h"

#include <cstring>
#include <new>

#include "platform/d3d11/null/device.h"
#include "platform/d3d11/null/resource_validation.h"

namespace Platform::D3D11 {
namespace {

constexpr std::uint64_t kMaxResourceBytes = 1ull << 31;

UINT levelSize(UINT size, UINT level) {
    const UINT shifted = size >> level;
    return shifted == 0 ? 1 : shifted;
}

template <class Object, class Interface>
HRESULT finishResource(Object* object, const D3D11_SUBRESOURCE_DATA* initialData, Interface** out) {
    if (!allocateResourceMemory(*object)) {
        object->Release();
        return E_OUTOFMEMORY;
    }
    const HRESULT copied = copyInitialData(*object, initialData);
    if (FAILED(copied)) {
        object->Release();
        return copied;
    }
    return handOut(static_cast<Interface*>(object), out);
}

}  // namespace

bool ResourceMemory::anyMapped() const {
    for (std::uint8_t type : mapped) {
        if (type != 0) {
            return true;
        }
    }
    return false;
}

ResourceMemory* resourceMemory(ID3D11Resource* resource) { return resource == nullptr ? nullptr : dynamic_cast<ResourceMemory*>(resource); }

bool allocateResourceMemory(ResourceMemory& memory) {
    std::uint64_t total = 0;
    memory.subresources.clear();
    if (memory.dimension == D3D11_RESOURCE_DIMENSION_BUFFER) {
        memory.subresources.push_back({0, memory.width, 1, 1, memory.width, 1, memory.width, memory.width});
        total = memory.width;
    } else {
        for (UINT slice = 0; slice < memory.arraySize; ++slice) {
            for (UINT level = 0; level < memory.mipLevels; ++level) {
                SubresourceLayout layout{};
                layout.offset = static_cast<std::size_t>(total);
                layout.width = levelSize(memory.width, level);
                layout.height = levelSize(memory.height, level);
                layout.depth = levelSize(memory.depth, level);
                layout.rowPitch = rowPitchOf(*memory.format, layout.width);
                layout.rowCount = rowCountOf(*memory.format, layout.height);
                const std::uint64_t depthPitch = static_cast<std::uint64_t>(layout.rowPitch) * layout.rowCount;
                const std::uint64_t size = depthPitch * layout.depth;
                if (depthPitch > 0xffffffffu || total + size > kMaxResourceBytes) {
                    return false;
                }
                layout.depthPitch = static_cast<UINT>(depthPitch);
                layout.size = static_cast<std::size_t>(size);
                total += size;
                memory.subresources.push_back(layout);
            }
        }
    }
    if (total > kMaxResourceBytes) {
        return false;
    }
    memory.byteSize = static_cast<std::size_t>(total);
    memory.bytes.reset(new (std::nothrow) std::uint8_t[memory.byteSize == 0 ? 1 : memory.byteSize]());
    memory.mapped.assign(memory.subresources.size(), 0);
    return memory.bytes != nullptr;
}

HRESULT copyInitialData(ResourceMemory& memory, const D3D11_SUBRESOURCE_DATA* initialData) {
    if (initialData == nullptr) {
        return S_OK;
    }
    for (UINT i = 0; i < memory.subresourceCount(); ++i) {
        const SubresourceLayout& layout = memory.subresources[i];
        const D3D11_SUBRESOURCE_DATA& source = initialData[i];
        const auto* from = static_cast<const std::uint8_t*>(source.pSysMem);
        std::uint8_t* to = memory.data(i);
        if (memory.dimension == D3D11_RESOURCE_DIMENSION_BUFFER) {
            std::memcpy(to, from, layout.size);
            continue;
        }
        // Pitches shorter than a row or a slice would read the caller's rows over each other.
        if ((layout.rowCount > 1 && source.SysMemPitch < layout.rowPitch) ||
            (layout.depth > 1 && source.SysMemSlicePitch < layout.depthPitch)) {
            return E_INVALIDARG;
        }
        for (UINT z = 0; z < layout.depth; ++z) {
            for (UINT row = 0; row < layout.rowCount; ++row) {
                std::memcpy(to + static_cast<std::size_t>(z) * layout.depthPitch + static_cast<std::size_t>(row) * layout.rowPitch,
                            from + static_cast<std::size_t>(z) * source.SysMemSlicePitch + static_cast<std::size_t>(row) * source.SysMemPitch,
                            layout.rowPitch);
            }
        }
    }
    return S_OK;
}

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
    object->usage = resolved.Usage;
    object->bindFlags = resolved.BindFlags;
    object->cpuAccess = resolved.CPUAccessFlags;
    object->miscFlags = resolved.MiscFlags;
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
        [](ResourceMemory& memory, const D3D11_BUFFER_DESC& d) {
            memory.dimension = D3D11_RESOURCE_DIMENSION_BUFFER;
            memory.structureStride = (d.MiscFlags & D3D11_RESOURCE_MISC_BUFFER_STRUCTURED) != 0 ? d.StructureByteStride : 0;
            memory.width = d.ByteWidth;
        });
}

HRESULT NullDevice::CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Texture2D** texture) {
    return createResource<NullTexture2D>(
        this, desc, initialData, texture, [&](D3D11_TEXTURE2D_DESC& d) { return validateTexture2DDesc(d, initialData, limits()); },
        [](ResourceMemory& memory, const D3D11_TEXTURE2D_DESC& d) {
            memory.dimension = D3D11_RESOURCE_DIMENSION_TEXTURE2D;
            memory.format = findFormat(d.Format);
            memory.width = d.Width;
            memory.height = d.Height;
            memory.mipLevels = d.MipLevels;
            memory.arraySize = d.ArraySize;
            memory.sampleCount = d.SampleDesc.Count;
        });
}

HRESULT NullDevice::CreateTexture3D(const D3D11_TEXTURE3D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Texture3D** texture) {
    return createResource<NullTexture3D>(
        this, desc, initialData, texture, [&](D3D11_TEXTURE3D_DESC& d) { return validateTexture3DDesc(d, initialData, limits()); },
        [](ResourceMemory& memory, const D3D11_TEXTURE3D_DESC& d) {
            memory.dimension = D3D11_RESOURCE_DIMENSION_TEXTURE3D;
            memory.format = findFormat(d.Format);
            memory.width = d.Width;
            memory.height = d.Height;
            memory.depth = d.Depth;
            memory.mipLevels = d.MipLevels;
        });
}

}  // namespace Platform::D3D11
