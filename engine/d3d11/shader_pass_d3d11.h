// The Direct3D 11 part of a shader pass: its fixed-function state block,
// the constant-buffer location tables of each stage (values and resources),
// and binding its programs to the six pipeline stages through the
// current-shader records; and the registered pass class.
#pragma once

#include "engine/core/result.h"
#include "engine/d3d11/shader_pass_state_d3d11.h"
#include "engine/rendering/shader_pass_base.h"

namespace Zizuz {
namespace PRendering {

struct PShaderBindingState;

class PShaderPassD3D11 : public PShaderPassBase {
    ZIZUZ_REFLECTED_CLASS();

    // Makes the pass current and sets every stage's shader, creating the
    // programs on first use. A program that cannot be created leaves its
    // stage without a shader. Always 0.
    PResult bindPrograms(PShaderBindingState& binding);

    PShaderPassStateD3D11 m_state;
    PShaderPassParameterLocationTypesConstantBuffer m_vertexParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_fragmentParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_geometryParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_computeParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_hullParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_domainParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_vertexTexParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_fragmentTexParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_geometryTexParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_computeTexParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_hullTexParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_domainTexParameterLocation;
};

// Destroying a pass leaves its programs alone: other passes may share them.
class PShaderPass : public PShaderPassD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

}  // namespace PRendering
}  // namespace Zizuz
