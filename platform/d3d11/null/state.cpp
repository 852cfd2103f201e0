// State objects, shaders, input layouts and queries of the null device.
// Implements: the checks of sampler, rasterizer, blend and depth-stencil
// descriptions (enumeration ranges, anisotropy, bias and level ranges, blend
// factors that alpha cannot take), shaders from well-formed bytecode of their
// own stage (a checked container or a SPIR-V module; hull and domain shaders
// from feature level 11_0, compute from 10_0), input layouts (element counts,
// semantics, vertex formats, slots, step rates, offsets, and every element
// of the shader's input signature supplied), and event, occlusion,
// occlusion-predicate, timestamp and disjoint queries.
// Does not: run shaders, share identical state objects, pipeline-statistics and stream-output queries
// (refused with E_INVALIDARG), dynamic shader linkage (a class linkage is refused).
#include "platform/d3d11/null/state.h"

#include <cmath>
#include <cstring>
#include <new>

#include "platform/d3d11/null/device.h"
#include "platform/d3d11/format_info.h"
#include "platform/d3d11/shader_bytecode.h"

namespace Platform::D3D11 {
namespace {

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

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

bool validComparison(D3D11_COMPARISON_FUNC func) { return inRange(func, D3D11_COMPARISON_NEVER, D3D11_COMPARISON_ALWAYS); }

bool validBlend(D3D11_BLEND blend, bool alpha) {
    if (!inRange(blend, D3D11_BLEND_ZERO, D3D11_BLEND_INV_SRC1_ALPHA) || blend == 12 || blend == 13) {
        return false;
    }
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

bool validStencilFace(const D3D11_DEPTH_STENCILOP_DESC& face) {
    return inRange(face.StencilFailOp, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_DECR) &&
           inRange(face.StencilDepthFailOp, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_DECR) &&
           inRange(face.StencilPassOp, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_DECR) && validComparison(face.StencilFunc);
}

template <class State, class Interface, class Desc>
HRESULT makeState(NullDevice* device, const Desc& desc, Interface** out) {
    return handOut(static_cast<Interface*>(new (std::nothrow) State(device, desc)), out);
}

// The program type a container's version token gives each stage.
constexpr std::uint32_t kPixelProgram = 0;
constexpr std::uint32_t kVertexProgram = 1;
constexpr std::uint32_t kGeometryProgram = 2;
constexpr std::uint32_t kHullProgram = 3;
constexpr std::uint32_t kDomainProgram = 4;
constexpr std::uint32_t kComputeProgram = 5;

template <class Interface>
HRESULT makeShader(NullDevice* device, const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, bool available,
                   std::uint32_t programType, Interface** out) {
    if (out != nullptr) {
        *out = nullptr;
    }
    if (bytecode == nullptr || length == 0 || linkage != nullptr || !available) {
        return E_INVALIDARG;
    }
    BytecodeInfo info;
    if (!readBytecode(bytecode, length, &info) || (info.kind == BytecodeKind::Container && info.programType != programType)) {
        return E_INVALIDARG;
    }
    return handOut(static_cast<Interface*>(new (std::nothrow) NullShader<Interface>(device, length)), out);
}

}  // namespace

HRESULT NullDevice::CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) {
    if (state != nullptr) {
        *state = nullptr;
    }
    if (desc == nullptr || !validFilter(desc->Filter) || !validComparison(desc->ComparisonFunc) ||
        !inRange(desc->AddressU, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_MIRROR_ONCE) ||
        !inRange(desc->AddressV, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_MIRROR_ONCE) ||
        !inRange(desc->AddressW, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_MIRROR_ONCE) ||
        desc->MaxAnisotropy > D3D11_REQ_MAXANISOTROPY || !(desc->MipLODBias >= D3D11_MIP_LOD_BIAS_MIN) ||
        !(desc->MipLODBias <= D3D11_MIP_LOD_BIAS_MAX) || !(desc->MinLOD <= desc->MaxLOD)) {
        return E_INVALIDARG;
    }
    return makeState<NullSamplerState>(this, *desc, state);
}

HRESULT NullDevice::CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) {
    if (state != nullptr) {
        *state = nullptr;
    }
    if (desc == nullptr || !inRange(desc->FillMode, D3D11_FILL_WIREFRAME, D3D11_FILL_SOLID) ||
        !inRange(desc->CullMode, D3D11_CULL_NONE, D3D11_CULL_BACK) || std::isnan(desc->DepthBiasClamp)) {
        return E_INVALIDARG;
    }
    return makeState<NullRasterizerState>(this, *desc, state);
}

HRESULT NullDevice::CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) {
    if (state != nullptr) {
        *state = nullptr;
    }
    if (desc == nullptr) {
        return E_INVALIDARG;
    }
    const UINT targets = desc->IndependentBlendEnable ? D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT : 1;
    for (UINT i = 0; i < targets; ++i) {
        const D3D11_RENDER_TARGET_BLEND_DESC& target = desc->RenderTarget[i];
        if (!target.BlendEnable) {
            continue;
        }
        if (!validBlend(target.SrcBlend, false) || !validBlend(target.DestBlend, false) || !validBlend(target.SrcBlendAlpha, true) ||
            !validBlend(target.DestBlendAlpha, true) || !inRange(target.BlendOp, D3D11_BLEND_OP_ADD, D3D11_BLEND_OP_MAX) ||
            !inRange(target.BlendOpAlpha, D3D11_BLEND_OP_ADD, D3D11_BLEND_OP_MAX)) {
            return E_INVALIDARG;
        }
    }
    for (UINT i = 0; i < targets; ++i) {
        if ((desc->RenderTarget[i].RenderTargetWriteMask & ~D3D11_COLOR_WRITE_ENABLE_ALL) != 0) {
            return E_INVALIDARG;
        }
    }
    return makeState<NullBlendState>(this, *desc, state);
}

HRESULT NullDevice::CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state) {
    if (state != nullptr) {
        *state = nullptr;
    }
    if (desc == nullptr || !inRange(desc->DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_DEPTH_WRITE_MASK_ALL) ||
        !validComparison(desc->DepthFunc) || !validStencilFace(desc->FrontFace) || !validStencilFace(desc->BackFace)) {
        return E_INVALIDARG;
    }
    return makeState<NullDepthStencilState>(this, *desc, state);
}

HRESULT NullDevice::CreateVertexShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11VertexShader** shader) {
    return makeShader(this, bytecode, length, linkage, true, kVertexProgram, shader);
}
HRESULT NullDevice::CreatePixelShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11PixelShader** shader) {
    return makeShader(this, bytecode, length, linkage, true, kPixelProgram, shader);
}
HRESULT NullDevice::CreateGeometryShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11GeometryShader** shader) {
    return makeShader(this, bytecode, length, linkage, m_featureLevel >= D3D_FEATURE_LEVEL_10_0, kGeometryProgram, shader);
}
HRESULT NullDevice::CreateHullShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11HullShader** shader) {
    return makeShader(this, bytecode, length, linkage, limits().tessellation, kHullProgram, shader);
}
HRESULT NullDevice::CreateDomainShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11DomainShader** shader) {
    return makeShader(this, bytecode, length, linkage, limits().tessellation, kDomainProgram, shader);
}
HRESULT NullDevice::CreateComputeShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11ComputeShader** shader) {
    return makeShader(this, bytecode, length, linkage, limits().computeShaders, kComputeProgram, shader);
}

HRESULT NullDevice::CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT elementCount, const void* bytecode, SIZE_T bytecodeLength,
                                      ID3D11InputLayout** inputLayout) {
    if (inputLayout != nullptr) {
        *inputLayout = nullptr;
    }
    if (elements == nullptr || elementCount == 0 || elementCount > D3D11_IA_VERTEX_INPUT_STRUCTURE_ELEMENT_COUNT || bytecode == nullptr ||
        bytecodeLength == 0) {
        return E_INVALIDARG;
    }
    BytecodeInfo info;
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
        if (element.AlignedByteOffset != D3D11_APPEND_ALIGNED_ELEMENT && element.AlignedByteOffset % 4 != 0) {
            return E_INVALIDARG;
        }
        const bool perInstance = element.InputSlotClass == D3D11_INPUT_PER_INSTANCE_DATA;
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
    return handOut(static_cast<ID3D11InputLayout*>(new (std::nothrow) NullInputLayout(this, elementCount)), inputLayout);
}

HRESULT NullDevice::CreateQuery(const D3D11_QUERY_DESC* desc, ID3D11Query** query) {
    if (query != nullptr) {
        *query = nullptr;
    }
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
    return handOut(static_cast<ID3D11Query*>(new (std::nothrow) NullQuery(this, *desc)), query);
}

UINT NullQuery::GetDataSize() {
    switch (m_desc.Query) {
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
