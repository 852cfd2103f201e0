// The description checks of states, shaders, input layouts and queries,
// the same on both devices: E_INVALIDARG for what the interface refuses.
#pragma once

#include <cstdint>

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/shader_bytecode.h"

namespace Platform::D3D11 {

HRESULT checkSamplerDesc(const D3D11_SAMPLER_DESC* desc);
HRESULT checkRasterizerDesc(const D3D11_RASTERIZER_DESC* desc);
HRESULT checkBlendDesc(const D3D11_BLEND_DESC* desc);
HRESULT checkDepthStencilDesc(const D3D11_DEPTH_STENCIL_DESC* desc);

// The program type a container's version token gives each stage.
constexpr std::uint32_t kPixelProgram = 0;
constexpr std::uint32_t kVertexProgram = 1;
constexpr std::uint32_t kGeometryProgram = 2;
constexpr std::uint32_t kHullProgram = 3;
constexpr std::uint32_t kDomainProgram = 4;
constexpr std::uint32_t kComputeProgram = 5;

// Well-formed bytecode of that stage (available: the feature level has the stage); info is the reader's.
HRESULT checkShaderCode(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, bool available, std::uint32_t programType,
                        BytecodeInfo& info);
HRESULT checkInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT elementCount, const void* bytecode, SIZE_T bytecodeLength,
                         BytecodeInfo& info);
HRESULT checkQueryDesc(const D3D11_QUERY_DESC* desc);
// The bytes GetData answers for a query kind.
UINT queryDataSize(D3D11_QUERY query);

}  // namespace Platform::D3D11
