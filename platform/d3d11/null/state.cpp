// State objects, shaders, input layouts and queries of the null device,
// after the shared description checks.
// Does not: run shaders, share identical state objects.
#include "platform/d3d11/null/state.h"

#include <new>

#include "platform/d3d11/null/device.h"
#include "platform/d3d11/state_checks.h"

namespace Platform::D3D11 {
namespace {

// The check has already run by the time this is called, as its result is an argument. Here desc is
// dereferenced only after that result is known to be good, so a check passed in must itself refuse
// a desc that cannot be read.
template <class State, class Interface, class Desc>
HRESULT makeState(NullDevice* device, HRESULT checked, const Desc* desc, Interface** out) {
    if (out != nullptr) {
        *out = nullptr;
    }
    // The output was set to null before this return, so a refused description never leaves an old
    // pointer in the caller's variable.
    if (FAILED(checked)) {
        return checked;
    }
    // A failed allocation gives a null pointer instead of an exception, and handOut receives that
    // null to turn into the result.
    return handOut(static_cast<Interface*>(new (std::nothrow) State(device, *desc)), out);
}

// Shared by all six shader stages. The caller says through available whether the device offers the
// stage, and through programType which kind of program the bytecode must contain.
template <class Interface>
HRESULT makeShader(NullDevice* device, const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, bool available,
                   std::uint32_t programType, Interface** out) {
    if (out != nullptr) {
        *out = nullptr;
    }
    // Filled by the check and then dropped: the shader object receives only the length.
    BytecodeInfo info;
    const HRESULT checked = checkShaderCode(bytecode, length, linkage, available, programType, info);
    if (FAILED(checked)) {
        return checked;
    }
    return handOut(static_cast<Interface*>(new (std::nothrow) NullShader<Interface>(device, length)), out);
}

}  // namespace

HRESULT NullDevice::CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) {
    return makeState<NullSamplerState>(this, checkSamplerDesc(desc), desc, state);
}

HRESULT NullDevice::CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) {
    return makeState<NullRasterizerState>(this, checkRasterizerDesc(desc), desc, state);
}

HRESULT NullDevice::CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) {
    return makeState<NullBlendState>(this, checkBlendDesc(desc), desc, state);
}

HRESULT NullDevice::CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state) {
    return makeState<NullDepthStencilState>(this, checkDepthStencilDesc(desc), desc, state);
}

// Vertex and pixel shaders pass true because every feature level has them. The stages below derive
// the answer from the feature level or from limits().
HRESULT NullDevice::CreateVertexShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11VertexShader** shader) {
    return makeShader(this, bytecode, length, linkage, true, kVertexProgram, shader);
}
HRESULT NullDevice::CreatePixelShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11PixelShader** shader) {
    return makeShader(this, bytecode, length, linkage, true, kPixelProgram, shader);
}
// Geometry shaders begin with feature level 10_0, so a 9_x device passes false here.
HRESULT NullDevice::CreateGeometryShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11GeometryShader** shader) {
    return makeShader(this, bytecode, length, linkage, m_featureLevel >= D3D_FEATURE_LEVEL_10_0, kGeometryProgram, shader);
}
// Hull and domain shaders depend on the same tessellation limit, so a device offers both or
// neither.
HRESULT NullDevice::CreateHullShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11HullShader** shader) {
    return makeShader(this, bytecode, length, linkage, limits().tessellation, kHullProgram, shader);
}
HRESULT NullDevice::CreateDomainShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11DomainShader** shader) {
    return makeShader(this, bytecode, length, linkage, limits().tessellation, kDomainProgram, shader);
}
HRESULT NullDevice::CreateComputeShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11ComputeShader** shader) {
    return makeShader(this, bytecode, length, linkage, limits().computeShaders, kComputeProgram, shader);
}

// The bytecode serves only the check of the elements against it and is not kept. The layout copies
// the elements and their semantic names, so the caller may free its array once this returns.
HRESULT NullDevice::CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT elementCount, const void* bytecode, SIZE_T bytecodeLength,
                                      ID3D11InputLayout** inputLayout) {
    if (inputLayout != nullptr) {
        *inputLayout = nullptr;
    }
    BytecodeInfo info;
    const HRESULT checked = checkInputLayout(elements, elementCount, bytecode, bytecodeLength, info);
    if (FAILED(checked)) {
        return checked;
    }
    return handOut(static_cast<ID3D11InputLayout*>(new (std::nothrow) NullInputLayout(this, elements, elementCount)), inputLayout);
}

// Each new query starts in phase Idle with value 0. The description is copied, so desc is not
// needed after the call.
HRESULT NullDevice::CreateQuery(const D3D11_QUERY_DESC* desc, ID3D11Query** query) {
    if (query != nullptr) {
        *query = nullptr;
    }
    const HRESULT checked = checkQueryDesc(desc);
    if (FAILED(checked)) {
        return checked;
    }
    return handOut(static_cast<ID3D11Query*>(new (std::nothrow) NullQuery(this, *desc)), query);
}

// The size follows from the kind of query alone, so it can be asked for in any phase.
UINT NullQuery::GetDataSize() { return queryDataSize(m_desc.Query); }

}  // namespace Platform::D3D11
