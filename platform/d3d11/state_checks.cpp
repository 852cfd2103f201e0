// The checks both devices make of state, shader and input-layout
// descriptions and of query kinds: enumeration ranges, anisotropy, bias and
// level ranges, blend factors that alpha cannot take; shaders from
// well-formed bytecode of their own stage (a checked container or a SPIR-V
// module; hull and domain shaders from feature level 11_0, compute from
// 10_0); input layouts (element counts, semantics, vertex formats, slots,
// step rates, offsets, and every element of the shader's input signature
// supplied); event, occlusion, occlusion-predicate, timestamp and disjoint
// queries.
// Does not: pipeline-statistics and stream-output queries (refused with
// E_INVALIDARG), dynamic shader linkage (a class linkage is refused).
#include "platform/d3d11/state_checks.h"

#include <cmath>
#include <cstring>

#include "platform/d3d11/format_info.h"

namespace Platform::D3D11 {
namespace {


// Validates descriptions and answers S_OK or E_INVALIDARG, keeping no state between calls. The
// private helpers judge single enumeration values, and the state checks combine them into one
// verdict per description. The two bytecode checks run readBytecode first, which fills the
// caller's info, and then judge what it found, so info counts only after S_OK. checkQueryDesc and
// queryDataSize switch over the same five query kinds, so a kind added to one is needed in the
// other. inRange includes both ends and knows nothing of gaps between them, which stay the
// caller's concern.
bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// The filters are listed one by one because their values are bit patterns with gaps:
// MIN_MAG_POINT_MIP_LINEAR is 1 and MIN_POINT_MAG_LINEAR_MIP_POINT is 4, so a range test would let
// 2 and 3 through.
bool validFilter(D3D11_FILTER filter) {
    switch (filter) {
        case D3D11_FILTER_MIN_MAG_MIP_POINT:
        case D3D11_FILTER_MIN_MAG_POINT_MIP_LINEAR:
        case D3D11_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT:
        case D3D11_FILTER_MIN_POINT_MAG_MIP_LINEAR:
        case D3D11_FILTER_MIN_LINEAR_MAG_MIP_POINT:
        case D3D11_FILTER_MIN_LINEAR_MAG_POINT_MIP_LINEAR:
        case D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT:
        case D3D11_FILTER_MIN_MAG_MIP_LINEAR:
        case D3D11_FILTER_ANISOTROPIC:
        case D3D11_FILTER_COMPARISON_MIN_MAG_MIP_POINT:
        case D3D11_FILTER_COMPARISON_MIN_MAG_POINT_MIP_LINEAR:
        case D3D11_FILTER_COMPARISON_MIN_POINT_MAG_LINEAR_MIP_POINT:
        case D3D11_FILTER_COMPARISON_MIN_POINT_MAG_MIP_LINEAR:
        case D3D11_FILTER_COMPARISON_MIN_LINEAR_MAG_MIP_POINT:
        case D3D11_FILTER_COMPARISON_MIN_LINEAR_MAG_POINT_MIP_LINEAR:
        case D3D11_FILTER_COMPARISON_MIN_MAG_LINEAR_MIP_POINT:
        case D3D11_FILTER_COMPARISON_MIN_MAG_MIP_LINEAR:
        case D3D11_FILTER_COMPARISON_ANISOTROPIC:
            return true;
    }
    return false;
}

// The functions run from 1 to 8 without a gap, so a range test is enough, and the 0 of a zeroed
// description fails.
bool validComparison(D3D11_COMPARISON_FUNC func) { return inRange(func, D3D11_COMPARISON_NEVER, D3D11_COMPARISON_ALWAYS); }

bool validBlend(D3D11_BLEND blend, bool alpha) {
    // The factors run from 1 to 19, but no factor has the value 12 or 13: SRC_ALPHA_SAT is 11 and
    // BLEND_FACTOR is 14. The range test alone would accept both.
    if (!inRange(blend, D3D11_BLEND_ZERO, D3D11_BLEND_INV_SRC1_ALPHA) || blend == 12 || blend == 13) {
        return false;
    }
    // Colour factors are refused in the alpha slots only: SRC_COLOR passes as SrcBlend and fails
    // as SrcBlendAlpha. SRC_ALPHA_SAT and BLEND_FACTOR reach the default case and pass in both.
    if (alpha) {
        switch (blend) {
            case D3D11_BLEND_SRC_COLOR:
            case D3D11_BLEND_INV_SRC_COLOR:
            case D3D11_BLEND_DEST_COLOR:
            case D3D11_BLEND_INV_DEST_COLOR:
            case D3D11_BLEND_SRC1_COLOR:
            case D3D11_BLEND_INV_SRC1_COLOR:
                return false;
            default:
                break;
        }
    }
    return true;
}

// KEEP is 1 and DECR is 8, so a face left zeroed fails on its first operation.
bool validStencilFace(const D3D11_DEPTH_STENCILOP_DESC& face) {
    return inRange(face.StencilFailOp, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_DECR) &&
           inRange(face.StencilDepthFailOp, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_DECR) &&
           inRange(face.StencilPassOp, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_DECR) && validComparison(face.StencilFunc);
}

}  // namespace

HRESULT checkSamplerDesc(const D3D11_SAMPLER_DESC* desc) {
    // The float limits are written as negated comparisons so that NaN is refused: every comparison
    // with NaN is false, and the negation turns that into a failure. Written as MipLODBias < MIN,
    // the test would let NaN pass. ComparisonFunc must be valid even when the filter does not
    // compare.
    if (desc == nullptr || !validFilter(desc->Filter) || !validComparison(desc->ComparisonFunc) ||
        !inRange(desc->AddressU, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_MIRROR_ONCE) ||
        !inRange(desc->AddressV, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_MIRROR_ONCE) ||
        !inRange(desc->AddressW, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_MIRROR_ONCE) ||
        desc->MaxAnisotropy > D3D11_REQ_MAXANISOTROPY || !(desc->MipLODBias >= D3D11_MIP_LOD_BIAS_MIN) ||
        !(desc->MipLODBias <= D3D11_MIP_LOD_BIAS_MAX) || !(desc->MinLOD <= desc->MaxLOD)) {
        return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT checkRasterizerDesc(const D3D11_RASTERIZER_DESC* desc) {
    // A NaN clamp has no order against any bias, so it is refused by name; infinities and negative
    // clamps pass.
    if (desc == nullptr || !inRange(desc->FillMode, D3D11_FILL_WIREFRAME, D3D11_FILL_SOLID) ||
        !inRange(desc->CullMode, D3D11_CULL_NONE, D3D11_CULL_BACK) || std::isnan(desc->DepthBiasClamp)) {
        return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT checkBlendDesc(const D3D11_BLEND_DESC* desc) {
    if (desc == nullptr) {
        return E_INVALIDARG;
    }
    // Without independent blending only RenderTarget[0] is read, so the other seven entries may
    // hold anything.
    const UINT targets = desc->IndependentBlendEnable ? D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT : 1;
    for (UINT i = 0; i < targets; ++i) {
        const D3D11_RENDER_TARGET_BLEND_DESC& target = desc->RenderTarget[i];
        // The factors and operations of a target that does not blend are not examined, so they may
        // stay zero although zero is no valid factor.
        if (!target.BlendEnable) {
            continue;
        }
        if (!validBlend(target.SrcBlend, false) || !validBlend(target.DestBlend, false) || !validBlend(target.SrcBlendAlpha, true) ||
            !validBlend(target.DestBlendAlpha, true) || !inRange(target.BlendOp, D3D11_BLEND_OP_ADD, D3D11_BLEND_OP_MAX) ||
            !inRange(target.BlendOpAlpha, D3D11_BLEND_OP_ADD, D3D11_BLEND_OP_MAX)) {
            return E_INVALIDARG;
        }
    }
    // The write masks need a loop of their own: the one above skips targets with blending off, yet
    // their masks are checked too. The four channel bits make 15, so a mask of 0x1F is refused.
    for (UINT i = 0; i < targets; ++i) {
        if ((desc->RenderTarget[i].RenderTargetWriteMask & ~D3D11_COLOR_WRITE_ENABLE_ALL) != 0) {
            return E_INVALIDARG;
        }
    }
    return S_OK;
}

HRESULT checkDepthStencilDesc(const D3D11_DEPTH_STENCIL_DESC* desc) {
    // Neither DepthEnable nor StencilEnable is consulted, so the comparison and both faces must
    // hold valid values even when their test is off.
    if (desc == nullptr || !inRange(desc->DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_DEPTH_WRITE_MASK_ALL) ||
        !validComparison(desc->DepthFunc) || !validStencilFace(desc->FrontFace) || !validStencilFace(desc->BackFace)) {
        return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT checkShaderCode(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, bool available, std::uint32_t programType,
                        BytecodeInfo& info) {
    if (bytecode == nullptr || length == 0 || linkage != nullptr || !available) {
        return E_INVALIDARG;
    }
    // The stage is compared for containers only; for SPIR-V, programType plays no part here. A
    // container whose type is unknown (0xFFFFFFFF) matches none of the stage constants and fails.
    if (!readBytecode(bytecode, length, &info) || (info.kind == BytecodeKind::Container && info.programType != programType)) {
        return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT checkInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT elementCount, const void* bytecode, SIZE_T bytecodeLength,
                         BytecodeInfo& info) {
    // The upper bound on elementCount also protects the fixed names array below, which has exactly
    // that many entries, so it must be tested before the array is filled.
    if (elements == nullptr || elementCount == 0 || elementCount > D3D11_IA_VERTEX_INPUT_STRUCTURE_ELEMENT_COUNT || bytecode == nullptr ||
        bytecodeLength == 0) {
        return E_INVALIDARG;
    }
    if (!readBytecode(bytecode, bytecodeLength, &info)) {
        return E_INVALIDARG;
    }
    InputElementName names[D3D11_IA_VERTEX_INPUT_STRUCTURE_ELEMENT_COUNT];
    for (UINT i = 0; i < elementCount; ++i) {
        names[i] = {elements[i].SemanticName, elements[i].SemanticIndex};
    }
    if (!layoutMatchesSignature(names, elementCount, info.inputSignature)) {
        return E_INVALIDARG;
    }
    for (UINT i = 0; i < elementCount; ++i) {
        const D3D11_INPUT_ELEMENT_DESC& element = elements[i];
        const FormatInfo* format = findFormat(element.Format);
        if (element.SemanticName == nullptr || element.SemanticName[0] == '\0' || format == nullptr ||
            (format->support & kSupportVertexBuffer) == 0 || element.InputSlot >= D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT) {
            return E_INVALIDARG;
        }
        // D3D11_APPEND_ALIGNED_ELEMENT is 0xffffffff, which leaves 3 when divided by 4, so it has
        // to be exempted from the alignment test.
        if (element.AlignedByteOffset != D3D11_APPEND_ALIGNED_ELEMENT && element.AlignedByteOffset % 4 != 0) {
            return E_INVALIDARG;
        }
        const bool perInstance = element.InputSlotClass == D3D11_INPUT_PER_INSTANCE_DATA;
        // A slot class that is neither of the two leaves perInstance false and fails the first
        // half. Per-vertex elements must have a step rate of 0, while per-instance ones may have
        // any rate, 0 included.
        if ((!perInstance && element.InputSlotClass != D3D11_INPUT_PER_VERTEX_DATA) || (!perInstance && element.InstanceDataStepRate != 0)) {
            return E_INVALIDARG;
        }
        // One semantic name and index may be declared once.
        for (UINT j = 0; j < i; ++j) {
            if (elements[j].SemanticIndex == element.SemanticIndex && std::strcmp(elements[j].SemanticName, element.SemanticName) == 0) {
                return E_INVALIDARG;
            }
        }
    }
    return S_OK;
}

HRESULT checkQueryDesc(const D3D11_QUERY_DESC* desc) {
    if (desc == nullptr || (desc->MiscFlags & ~D3D11_QUERY_MISC_PREDICATEHINT) != 0) {
        return E_INVALIDARG;
    }
    switch (desc->Query) {
        case D3D11_QUERY_EVENT:
        case D3D11_QUERY_OCCLUSION:
        case D3D11_QUERY_TIMESTAMP:
        case D3D11_QUERY_TIMESTAMP_DISJOINT:
        case D3D11_QUERY_OCCLUSION_PREDICATE:
            break;
        default:
            return E_INVALIDARG;
    }
    return S_OK;
}

// The disjoint result is a structure of a UINT64 and a BOOL, so its size includes padding and is
// best left to sizeof. The kinds that checkQueryDesc refuses give 0.
UINT queryDataSize(D3D11_QUERY query) {
    switch (query) {
        case D3D11_QUERY_EVENT:
        case D3D11_QUERY_OCCLUSION_PREDICATE:
            return sizeof(BOOL);
        case D3D11_QUERY_OCCLUSION:
        case D3D11_QUERY_TIMESTAMP:
            return sizeof(UINT64);
        case D3D11_QUERY_TIMESTAMP_DISJOINT:
            return sizeof(D3D11_QUERY_DATA_TIMESTAMP_DISJOINT);
        default:
            return 0;
    }
}

}  // namespace Platform::D3D11
