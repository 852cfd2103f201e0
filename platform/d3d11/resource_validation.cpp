// Description checks of resources, shared by both devices.
// Implements: sizes and limits of the feature level, mip counts, formats and the
// bindings their group allows, usage against CPU access, binding and initial
// data, multisampling, cube maps, mip generation, constant, structured, raw and
// indirect-argument buffers.
// Does not: shared resources, resource clamps or GDI-compatible textures (all
// refused), 1D textures.
#include "platform/d3d11/resource_validation.h"

#include "platform/d3d11/format_info.h"

namespace Platform::D3D11 {
namespace {

// Decides whether a buffer or texture description may become a resource, before anything is laid
// out or allocated. The texture entry points look up the format, check sizes, settle the mip count
// and then hand bindings, usage and mip generation to validateTextureUse; the buffer one applies
// its own binding and flag rules and calls validateUsage directly. All three end by checking the
// initial-data pointers. The order matters for textures, because later checks and the subresource
// count need MipLevels already resolved from 0.
constexpr UINT kOutputBinds = D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_UNORDERED_ACCESS | D3D11_BIND_STREAM_OUTPUT;
constexpr UINT kTextureBinds = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_UNORDERED_ACCESS;
constexpr UINT kBufferBinds = D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER | D3D11_BIND_CONSTANT_BUFFER | D3D11_BIND_SHADER_RESOURCE |
                              D3D11_BIND_STREAM_OUTPUT | D3D11_BIND_RENDER_TARGET | D3D11_BIND_UNORDERED_ACCESS;
constexpr UINT kCpuAccess = D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE;

// Each usage fixes who may touch the memory. Bits outside read and write are refused first, so the
// cases below compare known flags, and a usage value outside the enumeration falls through to
// E_INVALIDARG.
HRESULT validateUsage(D3D11_USAGE usage, UINT bindFlags, UINT cpuAccess, bool hasInitialData) {
    if ((cpuAccess & ~kCpuAccess) != 0) {
        return E_INVALIDARG;
    }
    switch (usage) {
        case D3D11_USAGE_DEFAULT:
            return cpuAccess == 0 ? S_OK : E_INVALIDARG;
        case D3D11_USAGE_IMMUTABLE:
            // Immutable contents can't be written after creation, so they have to arrive now, and
            // no output binding may be present.
            return hasInitialData && cpuAccess == 0 && (bindFlags & kOutputBinds) == 0 ? S_OK : E_INVALIDARG;
        case D3D11_USAGE_DYNAMIC:
            // Compares for equality, so asking for read together with write fails as well as
            // asking for no access.
            return cpuAccess == D3D11_CPU_ACCESS_WRITE && (bindFlags & kOutputBinds) == 0 ? S_OK : E_INVALIDARG;
        case D3D11_USAGE_STAGING:
            return bindFlags == 0 && cpuAccess != 0 ? S_OK : E_INVALIDARG;
    }
    return E_INVALIDARG;
}

// A null array means no initial data and passes. Otherwise the caller's array must hold count
// entries, and one null pSysMem among them refuses the whole description.
HRESULT validateInitialData(const D3D11_SUBRESOURCE_DATA* initialData, UINT count) {
    if (initialData == nullptr) {
        return S_OK;
    }
    for (UINT i = 0; i < count; ++i) {
        if (initialData[i].pSysMem == nullptr) {
            return E_INVALIDARG;
        }
    }
    return S_OK;
}

// Each texture binding must be one that some member of the format's group can have.
HRESULT validateTextureBinds(const FormatInfo& format, UINT bindFlags) {
    if ((bindFlags & ~kTextureBinds) != 0) {
        return E_INVALIDARG;
    }
    // The support bits are those of the format's whole group, so a typeless format is judged by
    // what its typed views could do.
    const std::uint32_t support = familySupport(format);
    if ((support & kSupportTexture) == 0) {
        return E_INVALIDARG;
    }
    // Needs its own test: a group may support both bindings through different members, and the
    // table below looks at one binding at a time.
    if ((bindFlags & D3D11_BIND_RENDER_TARGET) != 0 && (bindFlags & D3D11_BIND_DEPTH_STENCIL) != 0) {
        return E_INVALIDARG;
    }
    struct Need {
        UINT bind;
        std::uint32_t support;
    };
    static constexpr Need kNeeds[] = {{D3D11_BIND_SHADER_RESOURCE, kSupportShaderResource},
                                      {D3D11_BIND_RENDER_TARGET, kSupportRenderTarget},
                                      {D3D11_BIND_DEPTH_STENCIL, kSupportDepthStencil},
                                      {D3D11_BIND_UNORDERED_ACCESS, kSupportUnorderedAccess}};
    for (const Need& need : kNeeds) {
        // Only requested bindings are looked up, so a texture without any, such as a staging one,
        // passes here.
        if ((bindFlags & need.bind) != 0 && (support & need.support) == 0) {
            return E_INVALIDARG;
        }
    }
    return S_OK;
}

HRESULT validateMipGeneration(const FormatInfo& format, UINT bindFlags, UINT miscFlags, D3D11_USAGE usage) {
    if ((miscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS) == 0) {
        return S_OK;
    }
    // Generating mips reads one level as a shader resource and renders into the next, hence both
    // bindings are required, not either one.
    const UINT needed = D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE;
    if ((bindFlags & needed) != needed || usage != D3D11_USAGE_DEFAULT || (familySupport(format) & kSupportMipGeneration) == 0) {
        return E_INVALIDARG;
    }
    return S_OK;
}

// Bindings, usage and mip generation of either texture kind; dynamic textures have one level.
template <class Desc>
HRESULT validateTextureUse(const FormatInfo& format, const Desc& desc, bool hasInitialData) {
    HRESULT hr = validateTextureBinds(format, desc.BindFlags);
    if (FAILED(hr)) {
        return hr;
    }
    hr = validateUsage(desc.Usage, desc.BindFlags, desc.CPUAccessFlags, hasInitialData);
    if (FAILED(hr)) {
        return hr;
    }
    // Relies on MipLevels being resolved: a 256 x 256 dynamic texture that asked for 0 levels
    // arrives here with 9 and is refused, while a 1 x 1 one arrives with 1 and passes.
    if (desc.Usage == D3D11_USAGE_DYNAMIC && desc.MipLevels != 1) {
        return E_INVALIDARG;
    }
    return validateMipGeneration(format, desc.BindFlags, desc.MiscFlags, desc.Usage);
}

}  // namespace

// Counts halvings down to 1: 256 gives 9 levels and 5 gives 3 (5, 2, 1). Both 0 and 1 give 1.
UINT fullMipCount(UINT largestSide) {
    UINT levels = 1;
    while (largestSide > 1) {
        largestSide >>= 1;
        ++levels;
    }
    return levels;
}

HRESULT validateBufferDesc(const D3D11_BUFFER_DESC& desc, const D3D11_SUBRESOURCE_DATA* initialData) {
    if (desc.ByteWidth == 0 || (desc.BindFlags & ~kBufferBinds) != 0) {
        return E_INVALIDARG;
    }
    if ((desc.BindFlags & D3D11_BIND_CONSTANT_BUFFER) != 0) {
        // A constant buffer excludes every other binding and misc flag. Its size is whole 16-byte
        // constants, up to 4096 of them: 64 bytes pass, 72 do not.
        if (desc.BindFlags != D3D11_BIND_CONSTANT_BUFFER || desc.ByteWidth % 16 != 0 ||
            desc.ByteWidth > D3D11_REQ_CONSTANT_BUFFER_ELEMENT_COUNT * 16 || desc.MiscFlags != 0) {
            return E_INVALIDARG;
        }
    }
    constexpr UINT kBufferMisc = D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS | D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS |
                                 D3D11_RESOURCE_MISC_BUFFER_STRUCTURED;
    if ((desc.MiscFlags & ~kBufferMisc) != 0) {
        return E_INVALIDARG;
    }
    if ((desc.MiscFlags & D3D11_RESOURCE_MISC_BUFFER_STRUCTURED) != 0) {
        const UINT stride = desc.StructureByteStride;
        // The stride is tested against 0 before it divides ByteWidth, so this order must stay. The
        // buffer has to hold whole elements: stride 12 with 96 bytes gives 8, with 100 bytes it
        // fails.
        if ((desc.MiscFlags & (D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS | D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS)) != 0 || stride == 0 ||
            stride % 4 != 0 || stride > 2048 || desc.ByteWidth % stride != 0 ||
            (desc.BindFlags & (D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER | D3D11_BIND_STREAM_OUTPUT)) != 0) {
            return E_INVALIDARG;
        }
    }
    const HRESULT usage = validateUsage(desc.Usage, desc.BindFlags, desc.CPUAccessFlags, initialData != nullptr);
    if (FAILED(usage)) {
        return usage;
    }
    // A buffer has one subresource, so one entry is looked at.
    return validateInitialData(initialData, 1);
}

// Writes the resolved MipLevels back into desc, even when a later check fails, so callers should
// pass a copy they may change.
HRESULT validateTexture2DDesc(D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* initialData, const FeatureLimits& limits) {
    const FormatInfo* format = findFormat(desc.Format);
    if (format == nullptr) {
        return E_INVALIDARG;
    }
    const bool cube = (desc.MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) != 0;
    const UINT sizeLimit = cube ? limits.textureCubeSize : limits.texture2DSize;
    // ArraySize counts faces for cube maps, which is why their limit is six times the slice limit.
    if (desc.Width == 0 || desc.Height == 0 || desc.Width > sizeLimit || desc.Height > sizeLimit || desc.ArraySize == 0 ||
        desc.ArraySize > (cube ? limits.textureArraySize * 6 : limits.textureArraySize)) {
        return E_INVALIDARG;
    }
    const UINT maxMips = fullMipCount(desc.Width > desc.Height ? desc.Width : desc.Height);
    if (desc.MipLevels > maxMips) {
        return E_INVALIDARG;
    }
    if (desc.MipLevels == 0) {
        desc.MipLevels = maxMips;
    }
    if ((desc.MiscFlags & ~(D3D11_RESOURCE_MISC_GENERATE_MIPS | D3D11_RESOURCE_MISC_TEXTURECUBE)) != 0) {
        return E_INVALIDARG;
    }
    // Six faces make a cube. 12 slices are two cubes and need cubeArrays; 8 slices fail anywhere.
    if (cube && (desc.ArraySize % 6 != 0 || (desc.ArraySize > 6 && !limits.cubeArrays))) {
        return E_INVALIDARG;
    }
    const HRESULT hr = validateTextureUse(*format, desc, initialData != nullptr);
    if (FAILED(hr)) {
        return hr;
    }
    if (desc.Usage == D3D11_USAGE_DYNAMIC && desc.ArraySize != 1) {
        return E_INVALIDARG;
    }
    const UINT samples = desc.SampleDesc.Count;
    if (samples == 0 || samples > D3D11_MAX_MULTISAMPLE_SAMPLE_COUNT) {
        return E_INVALIDARG;
    }
    if (samples > 1) {
        // Counts such as 3 or 16 get past the range test above and are refused here.
        const bool supported = (samples == 2 || samples == 4 || samples == 8) && (familySupport(*format) & kSupportMultisample) != 0;
        if (!supported || desc.SampleDesc.Quality != 0 || desc.MipLevels != 1 || desc.Usage != D3D11_USAGE_DEFAULT ||
            (desc.BindFlags & D3D11_BIND_UNORDERED_ACCESS) != 0 || initialData != nullptr || cube ||
            (desc.MiscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS) != 0) {
            return E_INVALIDARG;
        }
    } else if (desc.SampleDesc.Quality != 0) {
        return E_INVALIDARG;
    }
    // One entry per level of each slice, the same count and order layOutSubresources produces: 9
    // levels and 6 faces need 54.
    return validateInitialData(initialData, desc.MipLevels * desc.ArraySize);
}

HRESULT validateTexture3DDesc(D3D11_TEXTURE3D_DESC& desc, const D3D11_SUBRESOURCE_DATA* initialData, const FeatureLimits& limits) {
    const FormatInfo* format = findFormat(desc.Format);
    if (format == nullptr) {
        return E_INVALIDARG;
    }
    const UINT limit = limits.texture3DSize;
    if (desc.Width == 0 || desc.Height == 0 || desc.Depth == 0 || desc.Width > limit || desc.Height > limit || desc.Depth > limit) {
        return E_INVALIDARG;
    }
    // Depth shrinks with the levels too, so it takes part in the mip count: 4 x 4 x 16 allows 5
    // levels, not 3.
    UINT largest = desc.Width > desc.Height ? desc.Width : desc.Height;
    largest = largest > desc.Depth ? largest : desc.Depth;
    const UINT maxMips = fullMipCount(largest);
    if (desc.MipLevels > maxMips) {
        return E_INVALIDARG;
    }
    if (desc.MipLevels == 0) {
        desc.MipLevels = maxMips;
    }
    // Refused by dimension, whatever the format supports: volumes take no depth-stencil binding,
    // and mip generation is the one misc flag left.
    if ((desc.MiscFlags & ~D3D11_RESOURCE_MISC_GENERATE_MIPS) != 0 || (desc.BindFlags & D3D11_BIND_DEPTH_STENCIL) != 0) {
        return E_INVALIDARG;
    }
    const HRESULT hr = validateTextureUse(*format, desc, initialData != nullptr);
    if (FAILED(hr)) {
        return hr;
    }
    return validateInitialData(initialData, desc.MipLevels);
}

}  // namespace Platform::D3D11
