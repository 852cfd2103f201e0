// Binding the programs of a shader pass.
#include "engine/d3d11/shader_pass_d3d11.h"

#include "engine/core/log.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_binding_state.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/shader_stage_bindings.h"

namespace Zizuz {
namespace PRendering {

PResult PShaderPassD3D11::bindPrograms(PShaderBindingState& binding) {
    binding.m_currentPass = this;
    PShaderProgramBase* programs[6] = {m_vertexProgram, m_fragmentProgram, m_geometryProgram,
                                       m_computeProgram, m_hullProgram,     m_domainProgram};
    for (std::uint32_t stage = 0; stage < 6; ++stage) {
        binding.m_programs[stage] = static_cast<PShaderProgramD3D11*>(programs[stage]);
    }
    ID3D11DeviceContext* context = getRenderInterfaceLocked().m_context;
    if (context == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    static constexpr PShaderStage kOrder[6] = {PShaderStage::Vertex,  PShaderStage::Geometry, PShaderStage::Fragment,
                                               PShaderStage::Compute, PShaderStage::Hull,     PShaderStage::Domain};
    PBoundState& bound = getBoundState();
    for (PShaderStage stage : kOrder) {
        PShaderProgramD3D11* program = binding.m_programs[static_cast<std::uint32_t>(stage)];
        ID3D11DeviceChild* wanted = nullptr;
        if (program != nullptr) {
            if (program->createResources(stage) != ZE_RESULT_NO_ERROR) {
                // Drawing with the previous pass's shader would draw wrongly:
                // the stage is cleared instead.
                static bool warned = false;
                if (!warned) {
                    warned = true;
                    logPrintf(1, "A shader program of a pass could not be created; its stage is drawn without a shader\n");
                }
            } else {
                wanted = program->m_shader;
            }
        }
        bound.setShader(context, static_cast<PBindingStage>(stage), wanted);
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
