// The view-description checks both devices make: the default views made from
// a null description, binding flags, view formats against the resource's
// format group and the format's capabilities, view dimensions against the
// resource, and mip, slice and element ranges; typed, structured and raw
// buffer views; append and counter views.
// Does not: views of 1D textures, render-target views of buffers.
#include "platform/d3d11/view_checks.h"

namespace Platform::D3D11 {
namespace {

// Turns a view request into two results: d, the description with defaults filled in, and extent,
// the mips, slices or bytes it covers. The four checks keep one order: bind flag, description
// copied or defaulted, extent reset, ranges for the view's dimension, then the format of textures.
// A default gets no shortcut and passes the same range and format tests as a caller's description.
// Helpers write only the fields they settle, sometimes before a later test fails, so d and extent
// count only after S_OK.
constexpr UINT kAll = 0xffffffffu;

bool is2D(const ResourceShape& memory) { return memory.dimension == D3D11_RESOURCE_DIMENSION_TEXTURE2D; }
bool is3D(const ResourceShape& memory) { return memory.dimension == D3D11_RESOURCE_DIMENSION_TEXTURE3D; }

// The format a texture view reads: the resource's own for UNKNOWN, otherwise a
// typed member of the same group with the capability asked for.
const FormatInfo* viewFormat(const ResourceShape& memory, DXGI_FORMAT requested, std::uint32_t needed) {
    // UNKNOWN borrows the resource's own format, which still goes through the tests below. A
    // typeless resource therefore cannot be viewed with UNKNOWN, nor through a default
    // description, and needs a typed format named.
    const FormatInfo* format = requested == DXGI_FORMAT_UNKNOWN ? memory.format : findFormat(requested);
    // The capability test passes when any bit of needed is present, which is exact as long as
    // callers pass a single bit, as those here do.
    if (format == nullptr || memory.format == nullptr || (format->support & kSupportTypeless) != 0 ||
        !formatsCompatible(*memory.format, *format) || (format->support & needed) == 0) {
        return nullptr;
    }
    return format;
}

// Settles which mips a view covers. With 5 levels and first 2, available is 3: a count of 3 or
// kAll gives mips 2 to 4, while 4 is refused. Output and unordered-access views pass a count of 1.
bool mipRange(const ResourceShape& memory, UINT first, UINT count, ViewExtent& extent) {
    if (first >= memory.mipLevels) {
        return false;
    }
    // The test above keeps this subtraction from wrapping. Comparing count with what is left also
    // avoids the sum first + count, which could overflow for a large count.
    const UINT available = memory.mipLevels - first;
    if (count == kAll) {
        count = available;
    }
    if (count == 0 || count > available) {
        return false;
    }
    extent.firstMip = first;
    extent.mipCount = count;
    return true;
}

// The same rule as mipRange, with the total passed in because slices mean different things: array
// slices, cube faces, or the depth slices of one mip of a 3D texture. A count of 0 is refused, and
// kAll takes the rest from first on.
bool sliceRange(UINT total, UINT first, UINT count, ViewExtent& extent) {
    if (first >= total) {
        return false;
    }
    const UINT available = total - first;
    if (count == kAll) {
        count = available;
    }
    if (count == 0 || count > available) {
        return false;
    }
    extent.firstSlice = first;
    extent.sliceCount = count;
    return true;
}

// Depth halves with each mip and stops at 1: a depth of 16 gives 4 at mip 2 and 1 at mip 5. A
// shift by 32 or more would be undefined, so callers run mipRange first and rely on && to skip
// this call when the mip is out of range.
UINT depthAt(const ResourceShape& memory, UINT mip) {
    const UINT depth = memory.depth >> mip;
    return depth == 0 ? 1 : depth;
}

// Buffer views: raw (32-bit words), structured (the buffer's stride) or typed.
bool bufferExtent(const ResourceShape& memory, DXGI_FORMAT format, UINT firstElement, UINT elementCount, bool raw, std::uint32_t needed,
                  ViewExtent& extent) {
    // The raw request is tested before the stride, so a raw view is measured in 4-byte words
    // whatever the buffer's structureStride is.
    if (raw) {
        if (format != DXGI_FORMAT_R32_TYPELESS || (memory.miscFlags & D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS) == 0) {
            return false;
        }
        extent.format = findFormat(format);
        extent.elementBytes = 4;
        extent.raw = true;
    } else if (memory.structureStride != 0) {
        // The stride defines a structured element, so a format would contradict it. extent.format
        // is left as the caller reset it, and structured tells the two cases apart.
        if (format != DXGI_FORMAT_UNKNOWN) {
            return false;
        }
        extent.elementBytes = memory.structureStride;
        extent.structured = true;
    } else {
        const FormatInfo* typed = findFormat(format);
        // Elements must be single texels of a fixed type, so that bytes is the distance from one
        // element to the next; a block-compressed format counts bytes per block.
        if (typed == nullptr || typed->blockCompressed || (typed->support & kSupportTypeless) != 0 || (typed->support & needed) == 0) {
            return false;
        }
        extent.format = typed;
        extent.elementBytes = typed->bytes;
    }
    // The first operand is widened before the addition: in 32 bits, element 0xffffffff with a
    // count of 1 would sum to 0 and pass. With a width of 256 and 16-byte elements, first 4 and
    // count 12 end at exactly 256 and pass, and 13 ends at 272 and fails. The accepted view starts
    // at byte 64 and covers 192 bytes. kAll has no special meaning here and is taken as a plain
    // count.
    const std::uint64_t end = (static_cast<std::uint64_t>(firstElement) + elementCount) * extent.elementBytes;
    if (elementCount == 0 || end > memory.width) {
        return false;
    }
    extent.firstByte = static_cast<std::uint64_t>(firstElement) * extent.elementBytes;
    extent.byteCount = static_cast<std::uint64_t>(elementCount) * extent.elementBytes;
    return true;
}

// The default view of a 2D texture for writing (render-target and depth-stencil views): mip 0 of every slice.
template <class Desc, class Dimension>
void defaultOutputView(const ResourceShape& memory, Desc& d, Dimension single, Dimension array, Dimension multisampled,
                       Dimension multisampledArray) {
    // Render-target and depth-stencil descriptions are unrelated types that share these member
    // names, which is why this is a template taking the dimension values as arguments. Members
    // outside the shared set, such as the depth-stencil Flags, are not touched and must be zeroed
    // by the caller.
    d.Format = memory.format->format;
    if (memory.sampleCount > 1) {
        d.ViewDimension = memory.arraySize == 1 ? multisampled : multisampledArray;
        // The array member is filled for the single multisampled dimension as well;
        // outputViewExtent reads no range for that one, so the values do no harm.
        d.Texture2DMSArray = {0, memory.arraySize};
    } else if (memory.arraySize == 1) {
        d.ViewDimension = single;
        d.Texture2D = {0};
    } else {
        d.ViewDimension = array;
        d.Texture2DArray = {0, 0, memory.arraySize};
    }
}

// The extent of a 2D output view of one of the four 2D dimensions; false for others.
template <class Desc, class Dimension>
bool outputViewExtent(const ResourceShape& memory, const Desc& d, Dimension single, Dimension array, Dimension multisampled,
                      Dimension multisampledArray, ViewExtent& extent) {
    // The default description of any texture that is not 3D comes out as a 2D one, so this test is
    // what refuses a 1D texture for render targets.
    if (!is2D(memory)) {
        return false;
    }
    if (d.ViewDimension == single) {
        // The sample count must agree with the dimension: a multisampled texture cannot be viewed
        // as TEXTURE2D, nor a single-sampled one as TEXTURE2DMS. No slice range is written for
        // this dimension, so those fields keep their reset values.
        return memory.sampleCount == 1 && mipRange(memory, d.Texture2D.MipSlice, 1, extent);
    }
    if (d.ViewDimension == array) {
        return memory.sampleCount == 1 && mipRange(memory, d.Texture2DArray.MipSlice, 1, extent) &&
               sliceRange(memory.arraySize, d.Texture2DArray.FirstArraySlice, d.Texture2DArray.ArraySize, extent);
    }
    if (d.ViewDimension == multisampled) {
        // There is no mip or slice to choose, so extent keeps its reset values.
        return memory.sampleCount > 1;
    }
    if (d.ViewDimension == multisampledArray) {
        return memory.sampleCount > 1 && sliceRange(memory.arraySize, d.Texture2DMSArray.FirstArraySlice, d.Texture2DMSArray.ArraySize, extent);
    }
    return false;
}

}  // namespace

HRESULT checkShaderResourceView(const ResourceShape* memory, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc, const FeatureLimits& limits, D3D11_SHADER_RESOURCE_VIEW_DESC& d,
                               ViewExtent& extent) {
    if (memory == nullptr || (memory->bindFlags & D3D11_BIND_SHADER_RESOURCE) == 0) {
        return E_INVALIDARG;
    }
    // d is cleared before desc is copied, so desc must not point at d: its contents would be gone
    // before the copy.
    d = {};
    if (desc != nullptr) {
        d = *desc;
    } else if (memory->isBuffer()) {
        // A buffer without a stride has no default view, because nothing tells the format or size
        // of its elements; the caller has to describe it.
        if (memory->structureStride == 0) {
            return E_INVALIDARG;
        }
        d.Format = DXGI_FORMAT_UNKNOWN;
        d.ViewDimension = D3D11_SRV_DIMENSION_BUFFER;
        d.Buffer.FirstElement = 0;
        d.Buffer.NumElements = memory->width / memory->structureStride;
    } else if (is3D(*memory)) {
        d.Format = memory->format->format;
        d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE3D;
        d.Texture3D = {0, memory->mipLevels};
    } else if ((memory->miscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) != 0) {
        d.Format = memory->format->format;
        // Six slices make one cube; more are counted in cubes, so an arraySize of 12 gives 2. The
        // cube-array default still has to pass the limits.cubeArrays test below.
        if (memory->arraySize == 6) {
            d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURECUBE;
            d.TextureCube = {0, memory->mipLevels};
        } else {
            d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURECUBEARRAY;
            d.TextureCubeArray = {0, memory->mipLevels, 0, memory->arraySize / 6};
        }
    } else {
        d.Format = memory->format->format;
        if (memory->sampleCount > 1) {
            d.ViewDimension = memory->arraySize == 1 ? D3D11_SRV_DIMENSION_TEXTURE2DMS : D3D11_SRV_DIMENSION_TEXTURE2DMSARRAY;
            d.Texture2DMSArray = {0, memory->arraySize};
        } else if (memory->arraySize == 1) {
            d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
            d.Texture2D = {0, memory->mipLevels};
        } else {
            d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2DARRAY;
            d.Texture2DArray = {0, memory->mipLevels, 0, memory->arraySize};
        }
    }

    // The reset matters because each path sets only its own fields; without it a texture view
    // could keep raw, structured or byte values from an earlier use of extent.
    extent = {};
    bool valid = false;
    switch (d.ViewDimension) {
        // This dimension has no flags and so cannot ask for a raw view; BUFFEREX below can, and
        // accepts no flag but that one.
        case D3D11_SRV_DIMENSION_BUFFER:
            valid = memory->isBuffer() &&
                    bufferExtent(*memory, d.Format, d.Buffer.FirstElement, d.Buffer.NumElements, false, kSupportShaderResource, extent);
            break;
        case D3D11_SRV_DIMENSION_BUFFEREX:
            valid = memory->isBuffer() && (d.BufferEx.Flags & ~D3D11_BUFFEREX_SRV_FLAG_RAW) == 0 &&
                    bufferExtent(*memory, d.Format, d.BufferEx.FirstElement, d.BufferEx.NumElements,
                                 (d.BufferEx.Flags & D3D11_BUFFEREX_SRV_FLAG_RAW) != 0, kSupportShaderResource, extent);
            break;
        case D3D11_SRV_DIMENSION_TEXTURE2D:
            valid = is2D(*memory) && memory->sampleCount == 1 && mipRange(*memory, d.Texture2D.MostDetailedMip, d.Texture2D.MipLevels, extent);
            break;
        case D3D11_SRV_DIMENSION_TEXTURE2DARRAY:
            valid = is2D(*memory) && memory->sampleCount == 1 &&
                    mipRange(*memory, d.Texture2DArray.MostDetailedMip, d.Texture2DArray.MipLevels, extent) &&
                    sliceRange(memory->arraySize, d.Texture2DArray.FirstArraySlice, d.Texture2DArray.ArraySize, extent);
            break;
        case D3D11_SRV_DIMENSION_TEXTURE2DMS:
            valid = is2D(*memory) && memory->sampleCount > 1;
            break;
        case D3D11_SRV_DIMENSION_TEXTURE2DMSARRAY:
            valid = is2D(*memory) && memory->sampleCount > 1 &&
                    sliceRange(memory->arraySize, d.Texture2DMSArray.FirstArraySlice, d.Texture2DMSArray.ArraySize, extent);
            break;
        case D3D11_SRV_DIMENSION_TEXTURE3D:
            valid = is3D(*memory) && mipRange(*memory, d.Texture3D.MostDetailedMip, d.Texture3D.MipLevels, extent);
            break;
        // A single cube view starts at face 0, so the fixed range of 0 and 6 only confirms that
        // the texture has six slices.
        case D3D11_SRV_DIMENSION_TEXTURECUBE:
            valid = is2D(*memory) && (memory->miscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) != 0 &&
                    mipRange(*memory, d.TextureCube.MostDetailedMip, d.TextureCube.MipLevels, extent) &&
                    sliceRange(memory->arraySize, 0, 6, extent);
            break;
        case D3D11_SRV_DIMENSION_TEXTURECUBEARRAY:
            valid = is2D(*memory) && (memory->miscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) != 0 && limits.cubeArrays &&
                    d.TextureCubeArray.NumCubes != kAll &&
                    mipRange(*memory, d.TextureCubeArray.MostDetailedMip, d.TextureCubeArray.MipLevels, extent) &&
                    sliceRange(memory->arraySize, d.TextureCubeArray.First2DArrayFace, d.TextureCubeArray.NumCubes * 6, extent);
            break;
        default:
            break;
    }
    if (!valid) {
        return E_INVALIDARG;
    }
    // Buffers are left out because bufferExtent has already settled their format, and a structured
    // view has none.
    if (!memory->isBuffer()) {
        extent.format = viewFormat(*memory, d.Format, kSupportShaderResource);
        if (extent.format == nullptr) {
            return E_INVALIDARG;
        }
        // Writing the resolved format back means that d no longer says UNKNOWN for a texture.
        d.Format = extent.format->format;
    }
    return S_OK;
}

HRESULT checkRenderTargetView(const ResourceShape* memory, const D3D11_RENDER_TARGET_VIEW_DESC* desc, D3D11_RENDER_TARGET_VIEW_DESC& d, ViewExtent& extent) {
    if (memory == nullptr || (memory->bindFlags & D3D11_BIND_RENDER_TARGET) == 0) {
        return E_INVALIDARG;
    }
    if (memory->isBuffer()) {
        return E_INVALIDARG;
    }
    d = {};
    if (desc != nullptr) {
        d = *desc;
    } else if (is3D(*memory)) {
        d.Format = memory->format->format;
        d.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE3D;
        // At mip 0 the slice count is the full depth. A view of a smaller mip has to name fewer
        // slices or pass kAll.
        d.Texture3D = {0, 0, memory->depth};
    } else {
        defaultOutputView(*memory, d, D3D11_RTV_DIMENSION_TEXTURE2D, D3D11_RTV_DIMENSION_TEXTURE2DARRAY, D3D11_RTV_DIMENSION_TEXTURE2DMS,
                          D3D11_RTV_DIMENSION_TEXTURE2DMSARRAY);
    }
    extent = {};
    // The 3D arm measures slices against the depth of the chosen mip: with a depth of 16, mip 1
    // has 8 slices, so FirstWSlice 2 with WSize kAll covers 6. Other dimensions go to
    // outputViewExtent, which refuses whatever is not one of its four.
    const bool valid =
        d.ViewDimension == D3D11_RTV_DIMENSION_TEXTURE3D
            ? is3D(*memory) && mipRange(*memory, d.Texture3D.MipSlice, 1, extent) &&
                  sliceRange(depthAt(*memory, d.Texture3D.MipSlice), d.Texture3D.FirstWSlice, d.Texture3D.WSize, extent)
            : outputViewExtent(*memory, d, D3D11_RTV_DIMENSION_TEXTURE2D, D3D11_RTV_DIMENSION_TEXTURE2DARRAY, D3D11_RTV_DIMENSION_TEXTURE2DMS,
                               D3D11_RTV_DIMENSION_TEXTURE2DMSARRAY, extent);
    if (!valid) {
        return E_INVALIDARG;
    }
    extent.format = viewFormat(*memory, d.Format, kSupportRenderTarget);
    if (extent.format == nullptr) {
        return E_INVALIDARG;
    }
    d.Format = extent.format->format;
    return S_OK;
}

HRESULT checkDepthStencilView(const ResourceShape* memory, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc, D3D11_DEPTH_STENCIL_VIEW_DESC& d, ViewExtent& extent) {
    if (memory == nullptr || (memory->bindFlags & D3D11_BIND_DEPTH_STENCIL) == 0) {
        return E_INVALIDARG;
    }
    if (!is2D(*memory)) {
        return E_INVALIDARG;
    }
    // Clearing also sets Flags to 0, which the default path depends on because defaultOutputView
    // does not write it.
    d = {};
    if (desc != nullptr) {
        d = *desc;
    } else {
        defaultOutputView(*memory, d, D3D11_DSV_DIMENSION_TEXTURE2D, D3D11_DSV_DIMENSION_TEXTURE2DARRAY, D3D11_DSV_DIMENSION_TEXTURE2DMS,
                          D3D11_DSV_DIMENSION_TEXTURE2DMSARRAY);
    }
    extent = {};
    // The two read-only bits may be set alone or together; any other bit fails before the ranges
    // are looked at.
    const bool valid = (d.Flags & ~(D3D11_DSV_READ_ONLY_DEPTH | D3D11_DSV_READ_ONLY_STENCIL)) == 0 &&
                       outputViewExtent(*memory, d, D3D11_DSV_DIMENSION_TEXTURE2D, D3D11_DSV_DIMENSION_TEXTURE2DARRAY,
                                        D3D11_DSV_DIMENSION_TEXTURE2DMS, D3D11_DSV_DIMENSION_TEXTURE2DMSARRAY, extent);
    if (!valid) {
        return E_INVALIDARG;
    }
    extent.format = viewFormat(*memory, d.Format, kSupportDepthStencil);
    if (extent.format == nullptr) {
        return E_INVALIDARG;
    }
    d.Format = extent.format->format;
    return S_OK;
}

HRESULT checkUnorderedAccessView(const ResourceShape* memory, const D3D11_UNORDERED_ACCESS_VIEW_DESC* desc, D3D11_UNORDERED_ACCESS_VIEW_DESC& d, ViewExtent& extent) {
    if (memory == nullptr || (memory->bindFlags & D3D11_BIND_UNORDERED_ACCESS) == 0) {
        return E_INVALIDARG;
    }
    d = {};
    if (desc != nullptr) {
        d = *desc;
    } else if (memory->isBuffer()) {
        if (memory->structureStride == 0) {
            return E_INVALIDARG;
        }
        d.Format = DXGI_FORMAT_UNKNOWN;
        d.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
        d.Buffer = {0, memory->width / memory->structureStride, 0};
    } else if (is3D(*memory)) {
        d.Format = memory->format->format;
        d.ViewDimension = D3D11_UAV_DIMENSION_TEXTURE3D;
        d.Texture3D = {0, 0, memory->depth};
    } else {
        d.Format = memory->format->format;
        // A cube texture has no unordered-access dimension of its own, so its faces are viewed as
        // a 2D array.
        if (memory->arraySize == 1) {
            d.ViewDimension = D3D11_UAV_DIMENSION_TEXTURE2D;
            d.Texture2D = {0};
        } else {
            d.ViewDimension = D3D11_UAV_DIMENSION_TEXTURE2DARRAY;
            d.Texture2DArray = {0, 0, memory->arraySize};
        }
    }
    extent = {};
    bool valid = false;
    bool counted = false;
    switch (d.ViewDimension) {
        case D3D11_UAV_DIMENSION_BUFFER: {
            const UINT flags = d.Buffer.Flags;
            // The flags are compared for equality, not masked, so they exclude one another: APPEND
            // is 2 and COUNTER is 4, and a value of 6 is neither raw nor counted and is refused.
            const bool raw = flags == D3D11_BUFFER_UAV_FLAG_RAW;
            counted = flags == D3D11_BUFFER_UAV_FLAG_APPEND || flags == D3D11_BUFFER_UAV_FLAG_COUNTER;
            // Append and counter views need a structured buffer, and the non-zero stride then
            // makes bufferExtent insist on the UNKNOWN format.
            valid = memory->isBuffer() && (flags == 0 || raw || (counted && memory->structureStride != 0)) &&
                    bufferExtent(*memory, d.Format, d.Buffer.FirstElement, d.Buffer.NumElements, raw, kSupportUnorderedAccess, extent);
            break;
        }
        case D3D11_UAV_DIMENSION_TEXTURE2D:
            valid = is2D(*memory) && mipRange(*memory, d.Texture2D.MipSlice, 1, extent);
            break;
        case D3D11_UAV_DIMENSION_TEXTURE2DARRAY:
            valid = is2D(*memory) && mipRange(*memory, d.Texture2DArray.MipSlice, 1, extent) &&
                    sliceRange(memory->arraySize, d.Texture2DArray.FirstArraySlice, d.Texture2DArray.ArraySize, extent);
            break;
        case D3D11_UAV_DIMENSION_TEXTURE3D:
            valid = is3D(*memory) && mipRange(*memory, d.Texture3D.MipSlice, 1, extent) &&
                    sliceRange(depthAt(*memory, d.Texture3D.MipSlice), d.Texture3D.FirstWSlice, d.Texture3D.WSize, extent);
            break;
        default:
            break;
    }
    if (!valid) {
        return E_INVALIDARG;
    }
    if (!memory->isBuffer()) {
        extent.format = viewFormat(*memory, d.Format, kSupportUnorderedAccess);
        if (extent.format == nullptr) {
            return E_INVALIDARG;
        }
        d.Format = extent.format->format;
    }
    // Set last, from the local, so a refused view does not leave extent marked as counted.
    extent.counted = counted;
    return S_OK;
}

}  // namespace Platform::D3D11
