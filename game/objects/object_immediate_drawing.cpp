// Drawing an object at once, outside the scene passes, bucket by bucket (the
// UI's models): the object's meshes first, then its attached children's.
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/scene/node.h"
#include "game/objects/object_base.h"
#include "game/objects/object_world.h"

using Zizuz::PRendering::PMeshInstance;
using Zizuz::PRendering::PRendererBase;
using Zizuz::PScene::PNode;

namespace {

// Drawn in this order. Each bucket is finished for the object and its attached children before the
// next begins.
constexpr const char* kImmediateBuckets[] = {"PortraitOpaque", "PortraitOpaqueAlphaTest", "PortraitTransparent",
                                             "TransparentNoDepthMask", "TransparentDelay"};

// Every mesh of the tree under node with its own materials; the draw flags
// are cleared for the draw, so no flag sends a mesh elsewhere.
void drawTree(PRendererBase& renderer, FDaeController& model, PNode* node, bool linkedOnly, std::uint32_t stamp) {
    // Walks the siblings in a loop and the children by recursion, so siblings of the starting node
    // are drawn too.
    for (; node != nullptr; node = node->m_next) {
        PMeshInstance* instance = model.findMeshInstanceEntry(node);
        // A node that is not shown loses only its own mesh; its children are still visited and
        // tested for themselves.
        if (instance != nullptr && (!linkedOnly || model.isNodeShown(node, false))) {
            const std::uint32_t flags = instance->m_exFlags;
            instance->m_exFlags = 0;
            (void)Zizuz::PRendering::renderMeshInstance(renderer, instance, nullptr, nullptr, stamp);
            // The flags hold what writeDrawParameters stored, so they are put back once the mesh
            // is drawn.
            instance->m_exFlags = flags;
        }
        drawTree(renderer, model, node->m_firstChild, linkedOnly, stamp);
    }
}

}  // namespace

void ObjectBase::renderImmediate(const OutlineRecord* outline, const Zizuz::Math::Vector4* colour,
                                 std::uint8_t linkedOnly, std::uint8_t flags) {
    PRendererBase* renderer = getObjectWorld().getRenderer();
    if (m_model == nullptr || renderer == nullptr) {
        return;
    }
    // Only this object's own meshes receive the outline and colour; attached children draw with
    // the parameters they already hold. The null additive leaves the emission alone.
    writeDrawParameters(m_model, nullptr, outline, colour, nullptr, nullptr, 1.0f, flags);
    for (const char* bucket : kImmediateBuckets) {
        renderImmediateBucket(bucket, linkedOnly != 0);
    }
}

void ObjectBase::renderImmediateBucket(const char* bucket, bool linkedOnly) {
    PRendererBase* renderer = getObjectWorld().getRenderer();
    if (m_model == nullptr || renderer == nullptr) {
        return;
    }
    // The renderer's current pass is borrowed for the draw and restored at the end, also when the
    // bucket lookup gives null.
    Zizuz::PRendering::PSceneRenderPassType* previous = renderer->m_sceneRenderPass;
    renderer->m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType(bucket);
    if (renderer->m_sceneRenderPass != nullptr) {
        const std::uint32_t stamp = Zizuz::PRendering::getFrameStamp(*renderer);
        drawTree(*renderer, *m_model, m_model->getRootNode(), linkedOnly, stamp);
        // Reaches one level down: attachments of an attached child are not drawn here.
        for (const Attachment* attachment : m_attachments) {
            ObjectBase* child = attachment->m_child;
            if (child != nullptr && child->m_model != nullptr) {
                drawTree(*renderer, *child->m_model, child->m_model->getRootNode(), linkedOnly, stamp);
            }
        }
    }
    renderer->m_sceneRenderPass = previous;
}
