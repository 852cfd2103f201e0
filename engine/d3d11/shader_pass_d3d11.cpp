// Binding the programs of a shader pass.
#include "engine/d3d11/shader_pass_d3d11.h"

#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_binding_state.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/shader_stage_bindings.h"

namespace Zizuz {
namespace PRendering {

// Registers the Direct3D 11 pass classes for reflection and puts a pass's six programs on the
// pipeline. bindPrograms first records the pass and its programs in the binding, then goes stage
// by stage: the program creates its device objects if they are absent, and its shader is handed to
// the bound-state record. A program that fails costs its own stage only; the loop goes on with the
// next.
ZIZUZ_DEFINE_CLASS(PShaderPassD3D11, PClassDescriptorAbstract, PShaderPassBase, "PShaderPassD3D11")
void PShaderPassD3D11::describeClass(PClassDescriptor* descriptor) {
    constexpr std::uint32_t kReadOnly = PClassMember::kFlagReadOnly;
    ZIZUZ_DATA_MEMBER(PShaderPassD3D11, m_state, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassD3D11, m_vertexParameterLocation, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassD3D11, m_fragmentParameterLocation, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassD3D11, m_geometryParameterLocation, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassD3D11, m_computeParameterLocation, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassD3D11, m_hullParameterLocation, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassD3D11, m_domainParameterLocation, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassD3D11, m_vertexTexParameterLocation, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassD3D11, m_fragmentTexParameterLocation, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassD3D11, m_geometryTexParameterLocation, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassD3D11, m_computeTexParameterLocation, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassD3D11, m_hullTexParameterLocation, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderPassD3D11, m_domainTexParameterLocation, kReadOnly);
}

ZIZUZ_DEFINE_CLASS(PShaderPass, PClassDescriptorConcrete, PShaderPassD3D11, "PShaderPass")
void PShaderPass::describeClass(PClassDescriptor*) {}

PResult PShaderPassD3D11::bindPrograms(PShaderBindingState& binding) {
    binding.m_currentPass = this;
    // Must stay in PShaderStage order, because the loop below indexes by enum value: kOrder[1] is
    // Geometry, value 2, which reads m_geometryProgram here.
    PShaderProgramD3D11* programs[6] = {m_vertexProgram, m_fragmentProgram, m_geometryProgram,
                                        m_computeProgram, m_hullProgram,     m_domainProgram};
    for (std::uint32_t stage = 0; stage < 6; ++stage) {
        binding.m_programs[stage] = programs[stage];
    }
    ID3D11DeviceContext* context = getRenderInterfaceLocked().m_context;
    // Without a context the binding still names this pass and its programs, but no device object
    // is made.
    if (context == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    static constexpr PShaderStage kOrder[6] = {PShaderStage::Vertex,  PShaderStage::Geometry, PShaderStage::Fragment,
                                               PShaderStage::Compute, PShaderStage::Hull,     PShaderStage::Domain};
    PBoundState& bound = getBoundState();
    for (PShaderStage stage : kOrder) {
        PShaderProgramD3D11* program = binding.m_programs[static_cast<std::uint32_t>(stage)];
        // Stays null for a stage without a program, so that the shader of an earlier pass is taken
        // off it.
        ID3D11DeviceChild* wanted = nullptr;
        if (program != nullptr) {
            // The vertex stage also makes its input layout.
            const PResult created = stage == PShaderStage::Vertex
                                        ? static_cast<PShaderVertexProgramD3D11*>(program)->createResources()
                                        : program->createResources(stage);
            // Also taken when the shader exists but its constant buffer or input layout failed;
            // such a stage is cleared too.
            if (created != ZE_RESULT_NO_ERROR) {
                // Drawing with the previous pass's shader would draw wrongly:
                // the stage is cleared instead.
                static bool warned = false;
                // One flag serves all passes and stages, so only the first failure is logged.
                if (!warned) {
                    warned = true;
                    logPrintf(1, "A shader program of a pass could not be created; its stage is drawn without a shader\n");
                }
            } else {
                // May still be null after success: an unsupported profile or empty byte code makes
                // no shader and is no error.
                wanted = program->m_shader;
            }
        }
        // The cast needs PBindingStage to number the stages as PShaderStage does.
        bound.setShader(context, static_cast<PBindingStage>(stage), wanted);
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
