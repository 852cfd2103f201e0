// The shadow-map pass: map assignment over a cluster's casters, and the
// rendering of one caster's splits into their maps and tiles.
#include "engine/rendering/shadows/shadow_map_pass.h"

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/log.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/render_target_base.h"
#include "engine/rendering/renderer/log_once.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/shadows/shadow_split_fitting.h"
#include "engine/rendering/visibility/visible_bounds_collector.h"

namespace Zizuz {
namespace PRendering {
namespace {

using PShadowSplit = PShadowCaster::PShadowSplit;

constexpr std::uint32_t kClearDepthOnly = 2;
constexpr std::uint32_t kShadowPassOrder = 2;
constexpr std::uint32_t kShadowTransparentPassOrder = 3;

PLogOnce g_insideSceneLogged;
PLogOnce g_failureLogged;
PLogOnce g_cullFailureLogged;

// The light camera of one split; it has no world-matrix object, so view 0
// takes its placement from the light view.
void buildSplitCamera(PCamera& camera, const PShadowCaster& caster, const PShadowSplit& split) {
    camera.m_localToWorldMatrix = nullptr;
    camera.m_viewMatrix = caster.m_lightViewMatrix;
    camera.m_projectionMatrix = split.m_projectionMatrix;
    camera.m_viewProjectionMatrix = split.m_projectionMatrix * caster.m_lightViewMatrix.toMatrix4();
    camera.m_nearPlane = split.m_projectionNear;
    camera.m_farPlane = split.m_projectionFar;
}

bool isCascaded(const PShadowCaster& caster) {
    return caster.m_shadowCasterType == getBuiltInShadowCasterType(2) ||
           caster.m_shadowCasterType == getBuiltInShadowCasterType(3);
}

// What one call of the pass changed on the renderer, so that every exit
// puts it back.
class PShadowPass {
public:
    PShadowPass(const PArray<PMeshInstanceBounds*>& boundsSource, PRenderer& renderer, PRendererForJobs* jobRenderers,
                PShadowCaster& caster, std::uint32_t sizeHint, PShadowSplitCallback callback, void* user)
        : m_boundsSource(boundsSource),
          m_renderer(renderer),
          m_jobRenderers(jobRenderers),
          m_caster(caster),
          m_sizeHint(sizeHint),
          m_callback(callback),
          m_user(user),
          m_previousCamera(renderer.m_cameras[0]) {
        for (int index = 0; index < 4; ++index) {
            m_viewport[index] = renderer.m_viewport[index];
        }
    }

    PResult run() {
        if (!note(m_renderer.setClearDepth(1.0f)) || !note(m_renderer.setClearStencil(0))) {
            return finish();
        }
        for (std::uint32_t index = 0; index < m_caster.m_splits.count(); ++index) {
            if (m_caster.m_splits[index].m_shadowMap != nullptr && !renderSplit(index)) {
                break;
            }
        }
        return finish();
    }

private:
    // Keeps the first failure; false for a failure.
    bool note(PResult result) {
        if (result != ZE_RESULT_NO_ERROR && m_result == ZE_RESULT_NO_ERROR) {
            m_result = result;
        }
        return result == ZE_RESULT_NO_ERROR;
    }

    // False when a target, viewport or scene step failed, which ends the pass.
    bool renderSplit(std::uint32_t index) {
        PShadowSplit& split = m_caster.m_splits[index];
        buildSplitCamera(m_splitCamera, m_caster, split);
        if (m_callback != nullptr) {
            m_callback(m_user, &m_splitCamera);
        }
        if (split.m_shadowMap != m_begunMap && !beginMap(split.m_shadowMap)) {
            return false;
        }
        const auto x = static_cast<std::int32_t>(split.m_tileX);
        const auto y = static_cast<std::int32_t>(split.m_tileY);
        const auto width = static_cast<std::int32_t>(split.m_tileWidth);
        const auto height = static_cast<std::int32_t>(split.m_tileHeight);
        if (!note(m_renderer.setViewport(x, y, width, height)) || !note(m_renderer.setScissor(x, y, width, height))) {
            return false;
        }
        note(m_renderer.setPolygonOffset(false, 0.0f, 0.0f));
        drawCasters(index);
        if (m_callback != nullptr) {
            m_renderer.m_sceneRenderPass = getEngineSceneRenderPassType(kShadowPassOrder);
            m_callback(m_user, nullptr);
            m_renderer.m_sceneRenderPass = getEngineSceneRenderPassType(kShadowTransparentPassOrder);
            m_callback(m_user, nullptr);
        }
        note(m_renderer.setPolygonOffset(false, 0.0f, 0.0f));
        return true;
    }

    // Ends the map begun before, binds this one as the only target and
    // begins it with a depth clear over the whole texture: splits rely on
    // their tile holding the clear depth, whichever row of the atlas it is.
    bool beginMap(PRenderTarget* map) {
        if (m_sceneBegun) {
            m_sceneBegun = false;
            if (!note(m_renderer.endScene())) {
                return false;
            }
        }
        if (!note(m_renderer.setColourTarget(nullptr, 0))) {
            return false;
        }
        PRenderTargetBindingRecord binding;
        initRenderTargetBinding(binding, map, 0);
        if (!note(m_renderer.setDepthTarget(&binding))) {
            return false;
        }
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (!getRenderTargetDrawableSize(*map, &width, &height)) {
            note(ZE_RESULT_NOT_INITIALIZED);
            return false;
        }
        const auto w = static_cast<std::int32_t>(width);
        const auto h = static_cast<std::int32_t>(height);
        if (!note(m_renderer.setViewport(0, 0, w, h)) || !note(m_renderer.setScissor(0, 0, w, h)) ||
            !note(m_renderer.beginScene(kClearDepthOnly))) {
            return false;
        }
        m_sceneBegun = true;
        m_begunMap = map;
        return true;
    }

    // Culls the bounds source for the split camera and draws what it finds
    // in both shadow passes, in the order of the visible list. A cull that
    // runs out of memory leaves the tile cleared and is reported; the other
    // splits still render.
    void drawCasters(std::uint32_t index) {
        PVisibleBoundsCollector collector;
        collector.initialize(&m_splitCamera, 1);
        // Drawn without job renderers, the casters' two passes are worked
        // out by the cull's jobs as they find each caster.
        const bool masked = m_jobRenderers == nullptr;
        PSceneRenderPassType* const types[2] = {getEngineSceneRenderPassType(kShadowPassOrder),
                                                getEngineSceneRenderPassType(kShadowTransparentPassOrder)};
        if (masked) {
            collector.setPassTypes(types, 2);
        }
        // The jobs also take the box a cascaded split is fitted to.
        const bool cascaded = isCascaded(m_caster);
        collector.setClipBoxes(cascaded);
        PResult culled = ZE_RESULT_NO_ERROR;
        if (m_sizeHint != 0) {
            culled = collector.reserveOutputEntries(m_sizeHint);
        }
        if (culled == ZE_RESULT_NO_ERROR) {
            culled = collector.addMeshInstanceList(m_boundsSource.begin(), m_boundsSource.count());
        }
        const std::uint32_t count = collector.waitForJobs();
        PPreprocessRingBufferBlock* block = nullptr;
        // The visible list, then (masked) the passes of each entry.
        const std::uint32_t listBytes = count * static_cast<std::uint32_t>(sizeof(PMeshInstance*));
        if (culled == ZE_RESULT_NO_ERROR && count != 0) {
            block = getPreprocessRingBuffer().allocate(listBytes + (masked ? (count * 2 + 15) & ~15u : 0));
            if (block == nullptr) {
                culled = ZE_RESULT_OUT_OF_MEMORY;
            }
        }
        if (culled != ZE_RESULT_NO_ERROR) {
            if (g_cullFailureLogged.first()) {
                logPrintf(3, "Shadow split %u: its casters could not be culled (%d); the tile stays empty\n", index,
                          static_cast<int>(culled));
            }
            note(culled);
            return;
        }
        if (block == nullptr) {
            return;
        }
        auto* masks = reinterpret_cast<std::uint16_t*>(static_cast<unsigned char*>(block->data()) + listBytes);
        const PVisibleRange visible =
            collector.collectVisible(static_cast<PMeshInstance**>(block->data()), count, masked ? masks : nullptr);
        if (visible.m_first != nullptr) {
            if (cascaded) {
                fitSplitToClipBox(collector.getClipMinimum(), collector.getClipMaximum(), m_caster, index);
                buildSplitCamera(m_splitCamera, m_caster, m_caster.m_splits[index]);
            }
            m_renderer.setCamera(&m_splitCamera, 0);
            const std::uint32_t listMasks = collector.getPassGate();
            for (std::uint32_t type = 0; type < 2; ++type) {
                m_renderer.m_sceneRenderPass = types[type];
                // A draw that fails is reported; the split's other draws and passes go on.
                note(masked ? renderMeshInstancesByMask(m_renderer, visible.m_first, visible.m_end, masks, listMasks, type,
                                                        false)
                            : renderMeshInstancesInOrder(m_renderer, visible.m_first, visible.m_end, m_jobRenderers,
                                                         nullptr));
            }
        }
        block->release();
    }

    // Puts back view 0's camera, ends a begun scene, unbinds the targets and
    // restores the viewport and scissor, whether the pass got through or not.
    PResult finish() {
        // The split camera lives only for this call, so view 0 never keeps it.
        m_renderer.setCamera(m_previousCamera, 0);
        if (m_sceneBegun) {
            m_sceneBegun = false;
            note(m_renderer.endScene());
        }
        note(m_renderer.setColourTarget(nullptr, 0));
        note(m_renderer.setDepthTarget(nullptr));
        note(m_renderer.setViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]));
        note(m_renderer.setScissor(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]));
        if (m_result != ZE_RESULT_NO_ERROR && g_failureLogged.first()) {
            logPrintf(3, "Shadow maps: a step failed with %d; the renderer was put back\n", static_cast<int>(m_result));
        }
        return m_result;
    }

    const PArray<PMeshInstanceBounds*>& m_boundsSource;
    PRenderer& m_renderer;
    PRendererForJobs* m_jobRenderers;
    PShadowCaster& m_caster;
    std::uint32_t m_sizeHint;
    PShadowSplitCallback m_callback;
    void* m_user;
    PCamera* m_previousCamera;
    std::int32_t m_viewport[4] = {};
    PCamera m_splitCamera;
    PRenderTarget* m_begunMap = nullptr;
    bool m_sceneBegun = false;
    PResult m_result = ZE_RESULT_NO_ERROR;
};

}  // namespace

void assignSceneShadowMaps(PRenderTarget* const* textures, std::uint32_t textureCount, PCluster* cluster,
                           const PCamera& camera) {
    if (cluster == nullptr) {
        return;
    }
    std::uint32_t index = 0;
    PClusterObjectIterator iterator;
    PCluster::beginObjectsOfType(iterator, cluster, PShadowCaster::getStaticClassDescriptor());
    for (; !iterator.atEnd(); iterator.advance()) {
        // A caster that cannot be fitted is left without maps; the others go on.
        (void)assignShadowMaps(*static_cast<PShadowCaster*>(iterator.object()), index, camera, textures, textureCount);
    }
}

PResult renderShadowMaps(const PArray<PMeshInstanceBounds*>& boundsSource, PRenderer& renderer,
                         PRendererForJobs* jobRenderers, const PCamera* /*camera*/, PShadowCaster& caster,
                         std::uint32_t sizeHint, PShadowSplitCallback callback, void* user) {
    if (renderer.isInsideScene()) {
        if (g_insideSceneLogged.first()) {
            logPrintf(3, "Shadow maps are rendered outside a scene; nothing was drawn\n");
        }
        return ZE_RESULT_ALREADY_SET;
    }
    PShadowPass pass(boundsSource, renderer, jobRenderers, caster, sizeHint, callback, user);
    return pass.run();
}

PResult renderShadowMaps(PShadowCaster& caster, const PArray<PMeshInstanceBounds*>& boundsSource,
                         PRenderer& renderer, PRendererForJobs* jobRenderers, const PCamera* camera,
                         PShadowSplitCallback callback, void* user) {
    return renderShadowMaps(boundsSource, renderer, jobRenderers, camera, caster, boundsSource.count(), callback,
                            user);
}

}  // namespace PRendering
}  // namespace Zizuz
