// The frame bracket of every renderer: begin, clear and end of a scene, and
// the eye resolve.
#include "engine/rendering/renderer/renderer_base.h"

namespace Zizuz {
namespace PRendering {

PResult PRendererBase::beginScene(std::uint32_t clearFlags) {
    if (isInsideScene()) {
        return ZE_RESULT_ALREADY_SET;
    }
    m_flags |= kFlagInsideScene;
    return recordOperands(kOpcodeBeginScene, clearFlags);
}

PResult PRendererBase::clear(std::uint32_t clearFlags) {
    if (!isInsideScene()) {
        return ZE_RESULT_ALREADY_SET;
    }
    return recordOperands(kOpcodeClear, clearFlags);
}

PResult PRendererBase::endScene() {
    // Held draws land inside the scene they were made in.
    runDeferredDraws();
    if (!isInsideScene()) {
        return ZE_RESULT_ALREADY_SET;
    }
    m_flags &= ~kFlagInsideScene;
    return recordOperands(kOpcodeEndScene);
}

PResult PRendererBase::resolveEyeTarget() {
    return recordOperands(kOpcodeResolveEyeTarget);
}

}  // namespace PRendering
}  // namespace Zizuz
