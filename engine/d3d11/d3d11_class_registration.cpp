// The reflection of the Direct3D 11 classes of the renderer.
#include "engine/d3d11/d3d11_class_registration.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/object_model.h"
#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_pass_state_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/stream_input_layout_d3d11.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"

namespace Zizuz {
namespace PRendering {

// Collects the class descriptors of the Direct3D 11 renderer classes in a local array and passes
// them to initializeClasses in a single call. The descriptors come from the static
// getStaticClassDescriptor of the classes, so no renderer object or device is needed to run this.
// Where a class has a D3D11 form and a plain one, the list names the D3D11 form first, as with
// PConstantBufferD3D11 and PConstantBuffer, which derives from it.
PResult registerRenderingClasses() {
    // The braces are evaluated from left to right, so the descriptors are fetched in the order
    // written. The array's length follows from the entries, and a new class needs only its header
    // and a line here.
    PClassDescriptor* classes[] = {
        PStreamInputDescD3D11::getStaticClassDescriptor(),
        PStreamInputLayoutD3D11::getStaticClassDescriptor(),
        PShaderProgramD3D11::getStaticClassDescriptor(),
        PShaderVertexProgramD3D11::getStaticClassDescriptor(),
        PShaderFragmentProgramD3D11::getStaticClassDescriptor(),
        PShaderGeometryProgramD3D11::getStaticClassDescriptor(),
        PShaderComputeProgramD3D11::getStaticClassDescriptor(),
        PShaderHullProgramD3D11::getStaticClassDescriptor(),
        PShaderDomainProgramD3D11::getStaticClassDescriptor(),
        PShaderVertexProgram::getStaticClassDescriptor(),
        PShaderFragmentProgram::getStaticClassDescriptor(),
        PShaderGeometryProgram::getStaticClassDescriptor(),
        PShaderComputeProgram::getStaticClassDescriptor(),
        PShaderHullProgram::getStaticClassDescriptor(),
        PShaderDomainProgram::getStaticClassDescriptor(),
        PTexture2DD3D11::getStaticClassDescriptor(),
        PTexture2D::getStaticClassDescriptor(),
        PTexture3DD3D11::getStaticClassDescriptor(),
        PTexture3D::getStaticClassDescriptor(),
        PTextureCubeMapD3D11::getStaticClassDescriptor(),
        PTextureCubeMap::getStaticClassDescriptor(),
        PTexture2DArrayD3D11::getStaticClassDescriptor(),
        PTexture2DArray::getStaticClassDescriptor(),
        PTextureCubeMapArrayD3D11::getStaticClassDescriptor(),
        PTextureCubeMapArray::getStaticClassDescriptor(),
        PSamplerStateD3D11::getStaticClassDescriptor(),
        PSamplerState::getStaticClassDescriptor(),
        PShaderPassStateD3D11::getStaticClassDescriptor(),
        PShaderPassD3D11::getStaticClassDescriptor(),
        PShaderPass::getStaticClassDescriptor(),
        PRenderTarget::getStaticClassDescriptor(),
        PConstantBufferD3D11::getStaticClassDescriptor(),
        PConstantBuffer::getStaticClassDescriptor(),
        PStructuredBufferD3D11::getStaticClassDescriptor(),
        PStructuredBuffer::getStaticClassDescriptor(),
        PIndirectArgsBufferD3D11::getStaticClassDescriptor(),
        PIndirectArgsBuffer::getStaticClassDescriptor(),
    };
    // Receives the array without a separate count, so it must stay a real array here and not
    // become a bare pointer.
    initializeClasses(classes);
    // The one value this function returns; it carries nothing about how the call above went.
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
