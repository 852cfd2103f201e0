// The rendering module.
#include "engine/rendering/utility_rendering.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/object_model.h"
#include "engine/rendering/sampler_state_base.h"
#include "engine/rendering/shader_base.h"
#include "engine/rendering/structured_buffer_base.h"
#include "engine/rendering/texture_base.h"

namespace Zizuz {
namespace PRendering {

PResult PUtilityRendering::initialize() {
    PClassDescriptor* classes[] = {
        PTextureCommonBase::getStaticClassDescriptor(),  PTexture2DBase::getStaticClassDescriptor(),
        PTexture3DBase::getStaticClassDescriptor(),      PTextureCubeMapBase::getStaticClassDescriptor(),
        PTexture2DArrayBase::getStaticClassDescriptor(), PTextureCubeMapArrayBase::getStaticClassDescriptor(),
        PSamplerStateBase::getStaticClassDescriptor(),   PShaderProgramBase::getStaticClassDescriptor(),
        PShaderPassStateBase::getStaticClassDescriptor(),
        PStructuredBufferBase::getStaticClassDescriptor(),
        PIndirectArgsBufferBase::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    return ZE_RESULT_NO_ERROR;
}

PUtilityRendering& getUtilityRendering() {
    static PUtilityRendering module;
    return module;
}

}  // namespace PRendering
}  // namespace Zizuz
