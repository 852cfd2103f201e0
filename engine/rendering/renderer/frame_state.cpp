// Cameras, targets and the pass-data lookups of the renderers.
#include "engine/rendering/renderer/frame_state.h"

#include <atomic>

#include "engine/core/class_descriptor.h"
#include "engine/core/log.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/render_context.h"
#include "engine/rendering/renderer/log_once.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/scene_settings.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PRendering {
namespace {

// m_boundColourSlots keeps one bit per slot in a byte, so a higher count would also need a wider
// mask.
constexpr std::uint32_t kColourSlotCount = 8;
constexpr std::uint32_t kRememberedVariants = 32;

// The variants whose context-variant index ran past their shaders, so each
// is reported once; beyond the capacity the rest go unreported.
std::atomic<const PEffectVariant*> g_reportedVariants[kRememberedVariants] = {};
// The run of the rendering module the memory belongs to.
std::atomic<std::uint32_t> g_reportedRun{0};

// A small set without a lock: variants are entered from the front, and a run only adds to it, so
// the search may stop at the first empty slot it manages to claim.
bool firstReportOf(const PEffectVariant* variant) {
    const std::uint32_t run = getLogOnceRun();
    // The first call after beginLogOnceRun finds another run number stored and empties the slots,
    // so a variant reported in the previous run can be reported again.
    if (g_reportedRun.exchange(run, std::memory_order_acq_rel) != run) {
        for (std::atomic<const PEffectVariant*>& slot : g_reportedVariants) {
            slot.store(nullptr, std::memory_order_release);
        }
    }
    for (std::atomic<const PEffectVariant*>& slot : g_reportedVariants) {
        const PEffectVariant* seen = slot.load(std::memory_order_acquire);
        if (seen == variant) {
            return false;
        }
        if (seen == nullptr) {
            const PEffectVariant* expected = nullptr;
            // When another thread takes the slot first, the failed exchange leaves that thread's
            // variant in expected. If it is the same variant, the report is already made;
            // otherwise the search goes on with the next slot.
            if (slot.compare_exchange_strong(expected, variant, std::memory_order_acq_rel)) {
                return true;
            }
            if (expected == variant) {
                return false;
            }
        }
    }
    return false;
}

// The device context lock covers just the size query. The result of the query is dropped, so width
// and height start at 0: if nothing is written to them, the viewport comes out as 0, 0, 0, 0
// instead of holding undefined values.
void setBackBufferViewport(std::int32_t* viewport) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    {
        PDeviceContextLockGuard lock;
        (void)getRenderInterfaceLocked().getBackBufferSize(&width, &height, nullptr);
    }
    viewport[0] = 0;
    viewport[1] = 0;
    viewport[2] = static_cast<std::int32_t>(width);
    viewport[3] = static_cast<std::int32_t>(height);
}

// The viewport for a binding: the back buffer for a binding without target;
// false (21) for a target of a known kind without texture.
bool viewportForBinding(const PRenderTargetBindingRecord& binding, std::int32_t* viewport) {
    if (binding.m_target == nullptr) {
        setBackBufferViewport(viewport);
        return true;
    }
    const PRenderTargetBase& target = *binding.m_target;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // A target without a drawable size whose kind lies above kKindCubeMap still succeeds: the
    // width and height the caller passed in stay, and only the origin is set to 0.
    if (getRenderTargetDrawableSize(target, &width, &height)) {
        viewport[2] = static_cast<std::int32_t>(width);
        viewport[3] = static_cast<std::int32_t>(height);
    } else if (target.m_kind <= PRenderTargetBase::kKindCubeMap) {
        return false;
    }
    viewport[0] = 0;
    viewport[1] = 0;
    return true;
}

// Opcodes 17 and 18 carry a 32-byte copy of the binding in the data area.
PResult recordTargetCommand(PRendererBase& renderer, std::uint32_t opcode, const PRenderTargetBinding* binding,
                            std::uint32_t slot) {
    // The copy is written through a PRenderTargetBinding pointer, so that structure has to fit in
    // these bytes.
    constexpr std::uint32_t kCopyBytes = 32;
    // Data and command are asked for together, so a shortage shows before either is taken. An
    // unbind asks for 0 bytes and one command.
    PResult result = renderer.makeSpace(binding != nullptr ? kCopyBytes : 0, 1);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    void* copy = nullptr;
    if (binding != nullptr) {
        copy = renderer.allocateData(kCopyBytes);
        if (copy == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        *static_cast<PRenderTargetBinding*>(copy) = *binding;
    }
    PRenderCommand* command = renderer.allocateCommand();
    if (command == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    command->m_opcode = opcode;
    // A null pointer here is how an unbind is recorded. The slot at offset 16 is written for
    // colour targets alone; the depth command leaves it out.
    command->put<void*>(8, copy);
    if (opcode == kOpcodeSetColourTarget) {
        command->put<std::uint32_t>(16, slot);
    }
    return ZE_RESULT_NO_ERROR;
}

// Records a colour or depth binding (null unbinds) and keeps it in stored;
// a bound target's size becomes the viewport. Nothing changes on failure.
PResult recordTargetBinding(PRendererBase& renderer, std::uint32_t opcode, const PRenderTargetBindingRecord* binding,
                            std::uint32_t slot, PRenderTargetBinding& stored) {
    // Stays value-initialised for an unbind, so stored is then reset to an empty binding.
    PRenderTargetBinding deviceForm{};
    // The new size is worked out in a copy, so a failed lookup or a full command list leaves the
    // renderer's viewport as it was. For an unbind the copy goes back unchanged; the callers
    // restore the back buffer's size once no target is left.
    std::int32_t viewport[4] = {renderer.m_viewport[0], renderer.m_viewport[1], renderer.m_viewport[2],
                                renderer.m_viewport[3]};
    if (binding != nullptr) {
        if (!viewportForBinding(*binding, viewport)) {
            return ZE_RESULT_NOT_INITIALIZED;
        }
        deviceForm = toRenderTargetBinding(*binding);
    }
    const PResult result = recordTargetCommand(renderer, opcode, binding != nullptr ? &deviceForm : nullptr, slot);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    for (int index = 0; index < 4; ++index) {
        renderer.m_viewport[index] = viewport[index];
    }
    stored = deviceForm;
    // takeSceneConstants keeps a block that is already set, so without this reset the next draws
    // would go on with the block taken before the new target and viewport.
    renderer.m_sceneConstants = nullptr;
    return ZE_RESULT_NO_ERROR;
}

PSceneRenderPass* passEntryFor(PEffectVariant* variant, PSceneRenderPassType* type) {
    return variant != nullptr ? variant->findSceneRenderPass(type) : nullptr;
}

}  // namespace

// Held draws run before anything changes, so they are recorded under the camera they were held
// with; this happens even when view turns out to be out of range. Both views store their camera,
// but only view 0 sets the renderer's matrices.
void PRendererBase::setCamera(PCamera* camera, std::uint32_t view) {
    runDeferredDraws();
    if (view > 1) {
        return;
    }
    m_cameras[view] = camera;
    if (view != 0) {
        return;
    }
    Math::Matrix4 world = Math::Matrix4::identity();
    if (camera != nullptr) {
        // A camera placed in the world by a node gives its world matrix directly; one without it
        // gives the inverse of its view matrix. A null camera leaves the identity.
        world = camera->m_localToWorldMatrix != nullptr ? camera->m_localToWorldMatrix->getMatrix().toMatrix4()
                                                         : Math::affineInverse(camera->m_viewMatrix.toMatrix4());
    }
    // Derived from world in both cases instead of copied from the camera, so that m_viewMatrix and
    // m_cameraMatrix are inverses of each other.
    const Math::Matrix4 view0 = Math::affineInverse(world);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // The arrays are stored column after column: column 3, row 1 lands at 3 * 4 + 1 = 13.
            m_cameraMatrix[column * 4 + row] = world.getElem(column, row);
            m_viewMatrix[column * 4 + row] = view0.getElem(column, row);
        }
    }
    m_sceneConstants = nullptr;
}

// Targets cannot change inside a scene. The slot is checked before m_colourTargets is indexed, and
// the mask is updated after the command has been recorded, so a failure leaves it true to what is
// bound. With slot 0 bound, binding slot 2 gives 1 | 4 = 5; unbinding slot 0 then leaves 4.
PResult PRenderer::setColourTarget(const PRenderTargetBindingRecord* binding, std::uint32_t slot) {
    if (isInsideScene()) {
        return ZE_RESULT_ALREADY_SET;
    }
    if (slot >= kColourSlotCount) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    const PResult result = recordTargetBinding(*this, kOpcodeSetColourTarget, binding, slot, m_colourTargets[slot]);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (binding != nullptr) {
        m_boundColourSlots = static_cast<std::uint8_t>(m_boundColourSlots | (1u << slot));
    } else {
        m_boundColourSlots = static_cast<std::uint8_t>(m_boundColourSlots & ~(1u << slot));
        // The back buffer's size returns when the last target goes. While a colour or depth target
        // remains, the viewport keeps its size, even if that size came from the target just
        // unbound.
        if (m_boundColourSlots == 0 && m_depthTargetBound == 0) {
            setBackBufferViewport(m_viewport);
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// The slot 0 passed on is not recorded, since the depth opcode carries none. m_depthTargetBound
// changes only on success, because setColourTarget relies on it to decide whether any target is
// left.
PResult PRenderer::setDepthTarget(const PRenderTargetBindingRecord* binding) {
    if (isInsideScene()) {
        return ZE_RESULT_ALREADY_SET;
    }
    const PResult result = recordTargetBinding(*this, kOpcodeSetDepthTarget, binding, 0, m_depthTarget);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    m_depthTargetBound = binding != nullptr ? 1 : 0;
    if (binding == nullptr && m_boundColourSlots == 0) {
        setBackBufferViewport(m_viewport);
    }
    return ZE_RESULT_NO_ERROR;
}

PShader* getPassDataOfIndex(const PEffectVariant* variant, PSceneRenderPass& entry, std::uint32_t index) {
    // The switches chose no variant at all, which is a normal answer and gives null without a
    // report; an index without a shader is reported below.
    if (index == kNoContextVariant) {
        return nullptr;
    }
    PShader* shader = entry.getShader(index);
    // The order of the two tests matters: firstReportOf enters the variant in its memory, so
    // asking it for a shader that was found would silence a later real report.
    if (shader == nullptr && firstReportOf(variant)) {
        logPrintf(1, "Context variant %u of a scene render pass has no shader (the pass holds %u); nothing is drawn with it\n",
                  index, entry.m_shaders.count());
    }
    return shader;
}

// Both out parameters are written on success only, so a caller must not read them after another
// result. The lookup goes from pass type to entry, from the effect's switches to an index, and
// from the index to the shader.
PResult findEffectPassData(PRendererBase& renderer, PEffectVariant* variant, PSceneRenderPass** entry, PShader** passData) {
    PSceneRenderPassType* type = renderer.m_sceneRenderPass;
    if (type == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    PSceneRenderPass* found = passEntryFor(variant, type);
    if (found == nullptr) {
        logPrintf(2, "Can't find scene render pass type %s\n", type->getName() != nullptr ? type->getName() : "");
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    if (variant->m_effect == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    // Every context switch still runs over the defaults and writes its words.
    static const PRendererSettings kDefaultSettings;
    auto* instance = static_cast<const PMeshInstance*>(
        PClassDescriptor::getDefaultInstance(PMeshInstance::getStaticClassDescriptor()));
    // Receives what the switches write about lights. It ends with this call, since a draw without
    // an instance has no segment to keep it for.
    PMeshSegmentContext lights;
    const std::uint32_t index = variant->m_effect->findContextVariant(instance, &kDefaultSettings, &lights, nullptr);
    PShader* shader = getPassDataOfIndex(variant, *found, index);
    if (shader == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    *entry = found;
    *passData = shader;
    return ZE_RESULT_NO_ERROR;
}

// Finds the entry for the remapped type, gets a context-variant index from the segment's cache or
// from the effect's switches, and turns it into a shader. Lights are settled before the switches
// run, as the switches are given the context that holds them. findSegmentPassData fills the cache
// that is read here.
PResult findMaterialPassData(PRendererBase& renderer, PMeshInstance* instance, PEffectVariant* variant,
                             const PMaterial* material, PSceneRenderPassType* type, PRenderContext* context,
                             PMeshInstanceSegmentContext* segmentContext, PMeshSegmentContext* lights,
                             PSceneRenderPass** entry, PShader** passData) {
    // The remap comes before the entry lookup and is applied once: m_remapTo is not compared with
    // m_remapFrom again.
    if (material != nullptr && material->m_remapFrom != nullptr && type == material->m_remapFrom) {
        type = material->m_remapTo;
    }
    PSceneRenderPass* found = passEntryFor(variant, type);
    if (found == nullptr || variant->m_effect == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    std::uint32_t index = kNoContextVariant;
    // The cached index is the one without instances: a draw of instances
    // asks the switches again.
    const bool instanced = context != nullptr && context->m_instanceSegment != nullptr;
    // The cached index holds only while the variant is the same, the index is not negative and the
    // switch generation has not moved. It is an index of a context variant, chosen without regard
    // to the pass type, so it serves other passes of the same variant too. A hit skips the light
    // choice as well as the switches.
    if (!instanced && segmentContext != nullptr && segmentContext->m_cachedEffectVariant == variant &&
        segmentContext->m_cachedPassIndex >= 0 &&
        segmentContext->m_cachedSwitchGeneration == getContextSwitchGeneration()) {
        index = static_cast<std::uint32_t>(segmentContext->m_cachedPassIndex);
    } else {
        PRendererSettings* settings = renderer.m_sceneSettings;
        // The choice is made once per context. beginInstanceDraw starts a fresh context, so the
        // segments of one instance share their lights and the next instance chooses again.
        if (context != nullptr && !context->m_lightsChosen && found->isLit()) {
            if (settings != nullptr && settings->m_lightSelector != nullptr && instance != nullptr) {
                context->m_lightCount = settings->m_lightSelector->selectLights(*instance, context->m_selectedLights,
                                                                                PRenderContext::kMaxSelectedLights);
                // A returned count above the capacity is cut, so that m_lightCount never exceeds
                // what m_selectedLights was given room for.
                if (context->m_lightCount > PRenderContext::kMaxSelectedLights) {
                    context->m_lightCount = PRenderContext::kMaxSelectedLights;
                }
                context->m_lights = context->m_selectedLights;
            } else if (settings != nullptr) {
                context->m_lights = settings->m_defaultLights.m_lights;
                // Without an array the count is forced to 0, so nobody walks a null pointer.
                context->m_lightCount = settings->m_defaultLights.m_lights != nullptr ? settings->m_defaultLights.m_count : 0;
            } else {
                context->m_lights = nullptr;
                context->m_lightCount = 0;
            }
            // Set even when no light was found, so that the next lit segment does not repeat the
            // search.
            context->m_lightsChosen = true;
        }
        static const PRendererSettings kDefaultSettings;
        index = variant->m_effect->findContextVariant(instance, settings != nullptr ? settings : &kDefaultSettings, lights,
                                                      context);
    }
    PShader* shader = getPassDataOfIndex(variant, *found, index);
    if (shader == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    *entry = found;
    *passData = shader;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
