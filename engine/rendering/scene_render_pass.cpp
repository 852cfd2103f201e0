// The reflection of scene render passes.
#include "engine/rendering/scene_render_pass.h"

#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PRendering {

// Exposes the six data members of a scene render pass to reflection under a concrete descriptor;
// all are registered with flags 0, so none is marked read-only, and no script methods are added.
ZIZUZ_DEFINE_CLASS(PSceneRenderPass, PClassDescriptorConcrete, Zizuz::PBase, "PSceneRenderPass")
void PSceneRenderPass::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PSceneRenderPass, m_passType, 0);
    ZIZUZ_DATA_MEMBER(PSceneRenderPass, m_shaders, 0);
    ZIZUZ_DATA_MEMBER(PSceneRenderPass, m_flags, 0);
    ZIZUZ_DATA_MEMBER(PSceneRenderPass, m_entryPoints, 0);
    ZIZUZ_DATA_MEMBER(PSceneRenderPass, m_variantsFoldingTable, 0);
    ZIZUZ_DATA_MEMBER(PSceneRenderPass, m_platforms, 0);
}

}  // namespace PRendering
}  // namespace Zizuz
