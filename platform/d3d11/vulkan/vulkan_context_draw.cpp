// Draws, dispatches and queries of the Vulkan context.
// Implements: rendering into the bound targets, kept open while the same
// outputs stay bound and the viewports stay within its area (the viewports'
// area, or the whole outputs when a clear waits to be its load operation),
// ended by anything that cannot run inside it and after draws that write
// unordered views; a barrier before a draw only when it reads what earlier
// work wrote without one, or renders into what that work wrote or read; the
// cached pipeline of the bound shaders, layout, topology, states, target
// formats and sample count; descriptors pushed from the bound slots, null
// views reading zero and a null sampler being Direct3D's default sampler;
// Direct3D's viewports (top-left origin, y down) and scissors only when the
// rasterizer enables them; vertex and index buffers with their strides and
// offsets; direct and indirect draws and dispatches; event, occlusion,
// occlusion-predicate, timestamp and disjoint queries (a timestamp whose
// last value is in is reset by the CPU and written inside the rendering going
// on; a queue without timestamps answers every disjoint query as disjoint).
// Does not: stream output; draws whose pipeline cannot be made are dropped (logged).
#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>

#include "platform/d3d11/vulkan/vulkan_context.h"
#include "platform/d3d11/vulkan/vulkan_device.h"
#include "platform/d3d11/vulkan/vulkan_format.h"
#include "platform/d3d11/vulkan/vulkan_resource.h"
#include "platform/d3d11/vulkan/vulkan_state.h"
#include "platform/d3d11/vulkan/vulkan_view.h"

namespace Platform::D3D11 {
namespace {

// Gives the number that stands for a state object in the pipeline key. Null and objects of another
// class both give 0, so the key treats them as nothing bound.
template <class State>
std::uint64_t idOf(IUnknown* object) {
    auto* state = object == nullptr ? nullptr : dynamic_cast<State*>(object);
    return state == nullptr ? 0 : state->id;
}

// The counterpart of idOf that gives the description itself. The pointer leads into the state
// object and is good only as long as that object lives; null goes with an id of 0.
template <class State, class Desc>
const Desc* descOf(IUnknown* object) {
    auto* state = object == nullptr ? nullptr : dynamic_cast<State*>(object);
    return state == nullptr ? nullptr : &state->desc();
}

// Taking the array by reference keeps its length in the type, so begin and end cover every slot.
bool anyBound(ID3D11UnorderedAccessView* const (&views)[D3D11_PS_CS_UAV_REGISTER_COUNT]) {
    return std::any_of(std::begin(views), std::end(views), [](ID3D11UnorderedAccessView* view) { return view != nullptr; });
}

// Size of the mip the view shows, at least one texel each way: a 1280x720 texture seen from mip 2
// gives 320x180.
VkExtent2D viewExtent(const VulkanViewBase& view) {
    return {std::max<UINT>(1, view.target->width >> view.extent.firstMip), std::max<UINT>(1, view.target->height >> view.extent.firstMip)};
}

}  // namespace

// Smallest whole-pixel rectangle around all bound viewports. The edges round outwards: a viewport
// from 10.5 that is 100 wide ends at 110.5, so the area runs from 10 to 111 and is 101 wide.
VkRect2D VulkanContext::viewportArea() const {
    float left = 0x7FFF;
    float top = 0x7FFF;
    float right = 0.0f;
    float bottom = 0.0f;
    for (UINT i = 0; i < m_state.viewportCount; ++i) {
        const D3D11_VIEWPORT& v = m_state.viewports[i];
        left = std::min(left, v.TopLeftX);
        top = std::min(top, v.TopLeftY);
        right = std::max(right, v.TopLeftX + v.Width);
        bottom = std::max(bottom, v.TopLeftY + v.Height);
    }
    // The low edge stops at 32766 so that x + 1 never passes the upper bound of 32767 used for the
    // far edge; std::clamp needs its bounds in order. This also makes the area at least one pixel
    // wide and high.
    const auto x = static_cast<std::int32_t>(std::clamp(std::floor(left), 0.0f, 32766.0f));
    const auto y = static_cast<std::int32_t>(std::clamp(std::floor(top), 0.0f, 32766.0f));
    const auto x1 = static_cast<std::int32_t>(std::clamp(std::ceil(right), static_cast<float>(x + 1), 32767.0f));
    const auto y1 = static_cast<std::int32_t>(std::clamp(std::ceil(bottom), static_cast<float>(y + 1), 32767.0f));
    return {{x, y}, {static_cast<std::uint32_t>(x1 - x), static_cast<std::uint32_t>(y1 - y)}};
}

// Opens a rendering over the bound outputs unless one is open already, in which case the draw
// joins it. Settles the area, layers and load operations together, because a waiting clear can
// replace the loading of an output only if the whole view is covered.
void VulkanContext::beginRendering(const VkRect2D& wanted) {
    if (m_rendering) {
        return;
    }
    VkRenderingAttachmentInfo colours[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT];
    VkExtent2D extent{0x7FFF, 0x7FFF};
    std::uint32_t layers = 0xFFFF;
    std::uint32_t count = 0;
    bool anyTarget = false;
    // A clear waiting for an output becomes its load operation when the
    // rendering covers the whole view; otherwise it is recorded first.
    PendingClear* folded[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT + 1] = {};
    // Only a clear of this very view qualifies. One that waits for another mip or slice of the
    // same resource has been recorded by settleDrawHazards before the rendering begins.
    auto takeClear = [&](VulkanViewBase& view) -> PendingClear* {
        PendingClear* clear = pendingClearOf(*view.target);
        return clear != nullptr && clear->target == &view ? clear : nullptr;
    };
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        VulkanViewBase* view = vulkanView(m_state.targets[i]);
        colours[i] = vulkanInfo<VkRenderingAttachmentInfo>(VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO);
        colours[i].imageLayout = VK_IMAGE_LAYOUT_GENERAL;
        colours[i].loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
        colours[i].storeOp = VK_ATTACHMENT_STORE_OP_STORE;
        if (view != nullptr) {
            colours[i].imageView = view->imageView;
            const VkExtent2D own = viewExtent(*view);
            // A rendering may not reach outside any of its attachments, so the smallest width,
            // height and layer count among the outputs apply to all.
            extent = {std::min(extent.width, own.width), std::min(extent.height, own.height)};
            layers = std::min(layers, view->range().layerCount);
            // The count reaches up to the highest bound slot, so attachment numbers match target
            // slots: targets in slots 0 and 2 give 3, with slot 1 left without a view.
            count = i + 1;
            anyTarget = true;
            folded[i] = takeClear(*view);
        }
    }
    VkRenderingAttachmentInfo depth = vulkanInfo<VkRenderingAttachmentInfo>(VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO);
    VulkanViewBase* depthView = vulkanView(m_state.depthStencil);
    if (depthView != nullptr) {
        depth.imageView = depthView->imageView;
        depth.imageLayout = VK_IMAGE_LAYOUT_GENERAL;
        depth.loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
        depth.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
        const VkExtent2D own = viewExtent(*depthView);
        extent = {std::min(extent.width, own.width), std::min(extent.height, own.height)};
        layers = std::min(layers, depthView->range().layerCount);
        anyTarget = true;
        folded[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT] = takeClear(*depthView);
    }
    VkRect2D area = wanted;
    if (!anyTarget) {
        // Unordered views only: the viewport says how much is rasterised.
        const D3D11_VIEWPORT& viewport = m_state.viewports[0];
        area = {{0, 0},
                {static_cast<std::uint32_t>(std::max(1.0f, viewport.TopLeftX + viewport.Width)),
                 static_cast<std::uint32_t>(std::max(1.0f, viewport.TopLeftY + viewport.Height))}};
        layers = 1;
    }
    bool anyFolded = false;
    for (PendingClear*& clear : folded) {
        if (clear == nullptr) {
            continue;
        }
        // With a 1024x1024 colour view beside a 512x512 depth view the common extent is 512x512. A
        // clear of the depth view passes this test, while one of the colour view does not, as
        // three quarters of it would stay uncleared.
        const VkExtent2D own = viewExtent(*clear->target);
        if (own.width != extent.width || own.height != extent.height || clear->target->range().layerCount != layers) {
            // The rendering would not cover all of the view: the clear goes
            // first, and the rendering waits for it.
            recordPendingClears(clear->target->target);
            m_queue.recordBarrier();
            clear = nullptr;
            continue;
        }
        anyFolded = true;
    }
    if (anyFolded) {
        // A load operation clears only inside the render area, so a folded clear needs the whole
        // extent even when the viewports are smaller.
        area = {{0, 0}, extent};
    } else if (anyTarget) {
        // The viewports' area within the outputs.
        const std::int32_t x = std::min<std::int32_t>(area.offset.x, static_cast<std::int32_t>(extent.width) - 1);
        const std::int32_t y = std::min<std::int32_t>(area.offset.y, static_cast<std::int32_t>(extent.height) - 1);
        area = {{x, y},
                {std::min<std::uint32_t>(area.extent.width, extent.width - static_cast<std::uint32_t>(x)),
                 std::min<std::uint32_t>(area.extent.height, extent.height - static_cast<std::uint32_t>(y))}};
    }
    // Read after any barrier recorded above, so the outputs are stamped with the epoch in which
    // the rendering really writes them.
    const std::uint64_t epoch = m_queue.epoch();
    for (UINT i = 0; i < count; ++i) {
        if (VulkanViewBase* view = vulkanView(m_state.targets[i])) {
            view->target->writtenEpoch = epoch;
            touch(*view->target);
        }
        if (folded[i] != nullptr) {
            colours[i].loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
            colours[i].clearValue = folded[i]->value;
        }
    }
    // Depth and stencil share one image view and differ only in the load operation: after a
    // depth-only clear, depth starts cleared while stencil is loaded.
    VkRenderingAttachmentInfo stencil = depth;
    if (depthView != nullptr) {
        depthView->target->writtenEpoch = epoch;
        touch(*depthView->target);
        if (const PendingClear* clear = folded[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT]) {
            depth.loadOp = clear->depthLoad;
            stencil.loadOp = clear->stencilLoad;
            depth.clearValue = clear->value;
            stencil.clearValue = clear->value;
        }
    }
    VkRenderingInfo rendering = vulkanInfo<VkRenderingInfo>(VK_STRUCTURE_TYPE_RENDERING_INFO);
    rendering.renderArea = area;
    rendering.layerCount = layers;
    rendering.colorAttachmentCount = count;
    rendering.pColorAttachments = colours;
    if (depthView != nullptr && (depthView->aspect & VK_IMAGE_ASPECT_DEPTH_BIT) != 0) {
        rendering.pDepthAttachment = &depth;
    }
    if (depthView != nullptr && (depthView->aspect & VK_IMAGE_ASPECT_STENCIL_BIT) != 0) {
        rendering.pStencilAttachment = &stencil;
    }
    vkCmdBeginRendering(m_queue.commands(), &rendering);
    ++m_queue.counts().renderings;
    m_rendering = true;
    // prepareDraw compares later viewports with this area to decide whether the rendering can go
    // on.
    m_renderArea = area;
    m_queue.markUnsynced();
    // The folded clears are done with.
    const VulkanViewBase* done[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT + 1] = {};
    for (std::size_t i = 0; i < std::size(folded); ++i) {
        done[i] = folded[i] != nullptr ? folded[i]->target : nullptr;
    }
    const auto end = std::remove_if(m_pendingClears.begin(), m_pendingClears.end(), [&](PendingClear& clear) {
        if (std::find(std::begin(done), std::end(done), clear.target) == std::end(done)) {
            return false;
        }
        clear.view->Release();
        return true;
    });
    m_pendingClears.erase(end, m_pendingClears.end());
}

// Turns the bindings of a pipeline layout into descriptor writes from the bound slots and pushes
// them as set 0. Every binding gets a write, a null one where nothing suitable is bound, so no
// descriptor of an earlier draw shows through.
void VulkanContext::pushDescriptors(VkPipelineBindPoint point, const VulkanPipelineLayout& layout, bool compute) {
    if (layout.bindings.empty()) {
        return;
    }
    // Made on first need and then kept in the context. The widest finite range of levels leaves
    // the choice of mip unrestricted.
    if (m_defaultSampler == VK_NULL_HANDLE) {
        D3D11_SAMPLER_DESC defaults{};
        defaults.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
        defaults.AddressU = defaults.AddressV = defaults.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
        defaults.MaxAnisotropy = 1;
        defaults.ComparisonFunc = D3D11_COMPARISON_NEVER;
        defaults.MinLOD = -3.402823466e+38f;
        defaults.MaxLOD = 3.402823466e+38f;
        m_defaultSampler = makeVulkanSampler(*m_device, defaults);
    }
    // Scratch kept by the context: a draw allocates nothing once the largest layout was seen.
    DescriptorScratch& scratch = m_descriptorScratch;
    // All four arrays get their full size before the loop, since each write points at elements of
    // the others; growing one inside the loop would leave those pointers dangling.
    scratch.writes.resize(layout.bindings.size());
    scratch.images.resize(layout.bindings.size());
    scratch.buffers.resize(layout.bindings.size());
    scratch.texels.resize(layout.bindings.size());
    std::vector<VkWriteDescriptorSet>& writes = scratch.writes;
    std::vector<VkDescriptorImageInfo>& images = scratch.images;
    std::vector<VkDescriptorBufferInfo>& buffers = scratch.buffers;
    std::vector<VkBufferView>& texels = scratch.texels;
    for (std::size_t i = 0; i < layout.bindings.size(); ++i) {
        const VkDescriptorSetLayoutBinding& binding = layout.bindings[i];
        // A binding number packs the stage and a place within it: the quotient by the span is the
        // stage, the remainder falls into the ranges for constant buffers, views, samplers,
        // unordered views and counters, tested below in that order.
        const std::uint32_t stage = binding.binding / kStageBindingSpan;
        const std::uint32_t local = binding.binding % kStageBindingSpan;
        // Compute shaders take their slots from stage 5, whatever stage the binding number yields.
        const VulkanStageBindings& bound = m_state.stages[compute ? 5 : stage];
        VkWriteDescriptorSet& write = writes[i];
        write = vulkanInfo<VkWriteDescriptorSet>(VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET);
        write.dstBinding = binding.binding;
        write.descriptorCount = 1;
        write.descriptorType = binding.descriptorType;
        // All three pointers are set because Vulkan reads only the one that the descriptor type
        // calls for.
        write.pImageInfo = &images[i];
        write.pBufferInfo = &buffers[i];
        write.pTexelBufferView = &texels[i];
        images[i] = {VK_NULL_HANDLE, VK_NULL_HANDLE, VK_IMAGE_LAYOUT_GENERAL};
        // For a null buffer Vulkan demands offset 0 and the whole size.
        buffers[i] = {VK_NULL_HANDLE, 0, VK_WHOLE_SIZE};
        texels[i] = VK_NULL_HANDLE;
        VulkanViewBase* view = nullptr;
        if (local < kResourceBinding) {
            VulkanResourceBase* buffer = vulkanResource(bound.constantBuffers[local]);
            if (buffer != nullptr && (buffer->bindFlags & D3D11_BIND_CONSTANT_BUFFER) != 0) {
                // The range stops at 65536 bytes, the 4096 constants of 16 bytes a Direct3D 11
                // shader can address; a buffer of 100000 bytes is bound with its first 65536.
                buffers[i] = {buffer->buffer.buffer, 0, std::min<VkDeviceSize>(buffer->width, 65536)};
                touch(*buffer);
            }
            continue;
        }
        if (local < kSamplerBinding) {
            view = vulkanView(bound.views[local - kResourceBinding]);
        } else if (local < kUnorderedBinding) {
            auto* sampler = dynamic_cast<VulkanSamplerState*>(bound.samplers[local - kSamplerBinding]);
            images[i].sampler = sampler != nullptr ? sampler->sampler : m_defaultSampler;
            continue;
        } else {
            // The graphics stages share one set of unordered slots, while compute has its own.
            ID3D11UnorderedAccessView* const* slots = compute ? m_state.computeViews : m_state.outputViews;
            // The remainder brings a counter's binding back to a slot number, so a view and its
            // counter are found through the same slot.
            view = vulkanView(slots[(local - kUnorderedBinding) % kUnorderedSlots]);
            if (local >= kCounterBinding) {
                if (view != nullptr && view->counter.buffer != VK_NULL_HANDLE) {
                    // The counter is a single 32-bit value. It is offered both as a texel view and
                    // as a buffer range, and the descriptor type picks one.
                    texels[i] = view->counterView;
                    buffers[i] = {view->counter.buffer, 0, 4};
                }
                continue;
            }
        }
        if (view == nullptr) {
            continue;
        }
        touch(*view->target);
        switch (binding.descriptorType) {
            case VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE:
            case VK_DESCRIPTOR_TYPE_STORAGE_IMAGE:
                images[i].imageView = view->imageView;
                break;
            case VK_DESCRIPTOR_TYPE_UNIFORM_TEXEL_BUFFER:
            case VK_DESCRIPTOR_TYPE_STORAGE_TEXEL_BUFFER:
                texels[i] = view->currentBufferView();
                break;
            default:
                // A texture view bound where the shader expects a buffer is passed over, so the
                // descriptor stays null.
                if (view->target->isBuffer()) {
                    buffers[i] = {view->target->buffer.buffer, view->extent.firstByte, view->extent.byteCount};
                }
                break;
        }
    }
    m_device->runtime().pushDescriptorSet(m_queue.commands(), point, layout.layout, 0, static_cast<std::uint32_t>(writes.size()),
                                          writes.data());
}

// Calls visit with each resource a draw may touch and whether it may write it, so that the hazard
// check and the marking work from the same list. Samplers and counters are left out. A resource
// bound in several places is visited several times, so visitors must bear repeats.
template <class Visit>
void VulkanContext::forEachDrawAccess(const VulkanPipelineLayout& layout, VulkanResourceBase* indices, VulkanResourceBase* arguments,
                                      Visit&& visit) {
    for (const VkDescriptorSetLayoutBinding& binding : layout.bindings) {
        const std::uint32_t stage = binding.binding / kStageBindingSpan;
        const std::uint32_t local = binding.binding % kStageBindingSpan;
        const VulkanStageBindings& bound = m_state.stages[stage];
        if (local < kResourceBinding) {
            if (VulkanResourceBase* buffer = vulkanResource(bound.constantBuffers[local])) {
                visit(*buffer, false);
            }
        } else if (local < kSamplerBinding) {
            if (VulkanViewBase* view = vulkanView(bound.views[local - kResourceBinding])) {
                visit(*view->target, false);
            }
        } else if (local >= kUnorderedBinding && local < kCounterBinding) {
            // Unordered views count as written even if the shader only reads them, as the binding
            // does not tell the two apart.
            if (VulkanViewBase* view = vulkanView(m_state.outputViews[(local - kUnorderedBinding) % kUnorderedSlots])) {
                visit(*view->target, true);
            }
        }
    }
    // Every bound vertex buffer is visited, including slots the input layout does not use; at
    // worst this costs a barrier that was not needed.
    for (ID3D11Buffer* buffer : m_state.vertexBuffers) {
        if (VulkanResourceBase* vertices = vulkanResource(buffer)) {
            visit(*vertices, false);
        }
    }
    if (indices != nullptr) {
        visit(*indices, false);
    }
    if (arguments != nullptr) {
        visit(*arguments, false);
    }
}

// Decides before the draw is recorded whether a barrier or a waiting clear has to come first. With
// neither, it returns with the open rendering untouched, which is what lets successive draws share
// one.
void VulkanContext::settleDrawHazards(const VulkanPipelineLayout& layout, VulkanResourceBase* indices, VulkanResourceBase* arguments) {
    const std::uint64_t epoch = m_queue.epoch();
    bool hazard = false;
    bool clearsFirst = false;
    const auto check = [&](VulkanResourceBase& resource, bool written) {
        clearsFirst = clearsFirst || pendingClearOf(resource) != nullptr;
        // Anything after a write of this epoch needs a barrier, and so does a write after a read.
        // Two reads do not conflict, so a texture sampled by many draws closes nothing.
        hazard = hazard || resource.writtenEpoch == epoch || (written && resource.readEpoch == epoch);
    };
    forEachDrawAccess(layout, indices, arguments, check);
    // The outputs a rendering about to begin writes: after earlier writes
    // and reads of them, and after a clear waiting for another view of them
    // (a clear of the same view becomes the rendering's load operation).
    VulkanViewBase* outputs[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT + 1] = {};
    // Outputs are checked only when no rendering is open: beginRendering stamps them as written,
    // so within the rendering they would look like a hazard at every draw and close it each time.
    if (!m_rendering) {
        for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
            outputs[i] = vulkanView(m_state.targets[i]);
        }
        outputs[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT] = vulkanView(m_state.depthStencil);
        for (VulkanViewBase* view : outputs) {
            if (view != nullptr) {
                const PendingClear* clear = pendingClearOf(*view->target);
                clearsFirst = clearsFirst || (clear != nullptr && clear->target != view);
                hazard = hazard || view->target->writtenEpoch == epoch || view->target->readEpoch == epoch;
            }
        }
    }
    if (!hazard && !clearsFirst) {
        return;
    }
    // The rendering is closed first because neither a clear, which is a rendering of its own, nor
    // the barrier below can go inside it.
    closeRendering();
    if (clearsFirst) {
        // Resources the draw reads need their waiting clears carried out now, or the shader would
        // see the old contents. For a resource with nothing waiting, or visited again, the call
        // does nothing.
        forEachDrawAccess(layout, indices, arguments, [&](VulkanResourceBase& resource, bool) { recordPendingClears(&resource); });
        for (VulkanViewBase* view : outputs) {
            const PendingClear* clear = view != nullptr ? pendingClearOf(*view->target) : nullptr;
            // A clear of the output view itself is left waiting, for beginRendering to fold.
            if (clear != nullptr && clear->target != view) {
                recordPendingClears(view->target);
            }
        }
    }
    // Comes after the clears so that it covers their writes as well as the earlier work.
    m_queue.recordBarrier();
}

// Stamps what the draw touches so that later draws can find hazards against it. It has to follow
// settleDrawHazards: stamped earlier, the draw would take its own accesses for a conflict, and the
// epoch might be one that a barrier had already closed.
void VulkanContext::markDrawAccesses(const VulkanPipelineLayout& layout, VulkanResourceBase* indices, VulkanResourceBase* arguments) {
    const std::uint64_t epoch = m_queue.epoch();
    forEachDrawAccess(layout, indices, arguments, [epoch](VulkanResourceBase& resource, bool written) {
        (written ? resource.writtenEpoch : resource.readEpoch) = epoch;
    });
}

// Does everything a draw needs short of the draw command: finds the pipeline, settles hazards,
// opens the rendering, then sets descriptors, dynamic state and vertex buffers. False means the
// call was refused and the caller must record no draw.
bool VulkanContext::prepareDraw(const char* call, VulkanResourceBase* indices, VulkanResourceBase* arguments) {
    // The key identifies the pipeline by ids and formats, while the parts carry the objects to
    // build it from. The two are filled side by side and must agree, or a cached pipeline would be
    // used for the wrong state.
    GraphicsPipelineKey key{};
    GraphicsPipelineParts parts;
    // Stages 0 to 4 are the graphics ones; stage 5 belongs to compute.
    static constexpr int kGraphicsStages[5] = {0, 1, 2, 3, 4};
    for (int stage : kGraphicsStages) {
        parts.shaders[stage] = vulkanShader(m_state.stages[stage].shader);
        key.shaders[stage] = parts.shaders[stage] != nullptr ? parts.shaders[stage]->id : 0;
    }
    auto* layout = m_state.inputLayout == nullptr ? nullptr : dynamic_cast<VulkanInputLayout*>(m_state.inputLayout);
    parts.inputLayout = layout;
    key.inputLayout = layout != nullptr ? layout->id : 0;
    parts.rasterizer = descOf<VulkanRasterizerState, D3D11_RASTERIZER_DESC>(m_state.rasterizer);
    parts.blend = descOf<VulkanBlendState, D3D11_BLEND_DESC>(m_state.blend);
    parts.depthStencil = descOf<VulkanDepthStencilState, D3D11_DEPTH_STENCIL_DESC>(m_state.depthState);
    key.rasterizer = idOf<VulkanRasterizerState>(m_state.rasterizer);
    key.blend = idOf<VulkanBlendState>(m_state.blend);
    key.depthStencil = idOf<VulkanDepthStencilState>(m_state.depthState);
    key.topology = m_state.topology;
    key.samples = 1;
    key.sampleMask = m_state.sampleMask;
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        VulkanViewBase* view = vulkanView(m_state.targets[i]);
        if (view != nullptr) {
            key.colours[i] = view->viewFormat;
            key.colourCount = i + 1;
            // The sample count comes from the last bound target, or from the depth view if there
            // is one; with no outputs it stays 1.
            key.samples = view->target->sampleCount;
        }
    }
    VulkanViewBase* depthView = vulkanView(m_state.depthStencil);
    if (depthView != nullptr) {
        key.depthFormat = depthView->viewFormat;
        key.depthAspects = depthView->aspect;
        key.samples = depthView->target->sampleCount;
    }
    // Refusals come before anything is recorded, so a refused draw leaves an open rendering as it
    // was.
    if (m_state.topology == D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED || m_state.viewportCount == 0) {
        refuse(call);
        return false;
    }
    const VulkanPipelineLayout* pipelineLayout = nullptr;
    VkPipeline pipeline = m_device->pipelines().graphics(key, parts, &pipelineLayout);
    if (pipeline == VK_NULL_HANDLE) {
        refuse(call);
        return false;
    }
    // The rendering goes on while the outputs stay bound and the viewports
    // stay within its area.
    const VkRect2D area = viewportArea();
    // Each edge is compared in 64 bits, as offset plus extent mixes signed and unsigned values.
    // With an open area of 512x512 at the origin, a 256x256 viewport at (128, 128) ends at 384 and
    // stays inside, while one 1024 wide closes the rendering.
    if (m_rendering && (area.offset.x < m_renderArea.offset.x || area.offset.y < m_renderArea.offset.y ||
                        area.offset.x + static_cast<std::int64_t>(area.extent.width) >
                            m_renderArea.offset.x + static_cast<std::int64_t>(m_renderArea.extent.width) ||
                        area.offset.y + static_cast<std::int64_t>(area.extent.height) >
                            m_renderArea.offset.y + static_cast<std::int64_t>(m_renderArea.extent.height))) {
        closeRendering();
    }
    // The order matters: settling may close the rendering and record a barrier, beginning opens
    // one if none is left, and marking stamps the accesses with the epoch in which the draw is
    // recorded.
    settleDrawHazards(*pipelineLayout, indices, arguments);
    beginRendering(area);
    markDrawAccesses(*pipelineLayout, indices, arguments);
    ++m_queue.counts().draws;
    VkCommandBuffer commands = m_queue.commands();
    vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
    pushDescriptors(VK_PIPELINE_BIND_POINT_GRAPHICS, *pipelineLayout, false);

    VkViewport viewports[D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE];
    VkRect2D scissors[D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE];
    const bool scissorEnabled = parts.rasterizer != nullptr && parts.rasterizer->ScissorEnable;
    for (UINT i = 0; i < m_state.viewportCount; ++i) {
        // A viewport with top 0 and height 720 is passed as y 720 and height -720. Vulkan wants a
        // width above zero, so an empty viewport becomes a sliver of a millionth of a pixel.
        const D3D11_VIEWPORT& v = m_state.viewports[i];
        // Direct3D's y goes down from the top; a negative height turns Vulkan's the same way.
        viewports[i] = {v.TopLeftX, v.TopLeftY + v.Height, std::max(v.Width, 1e-6f), -std::max(v.Height, 1e-6f), v.MinDepth, v.MaxDepth};
        if (scissorEnabled && i < m_state.scissorCount) {
            const D3D11_RECT& r = m_state.scissors[i];
            // Vulkan takes no negative scissor offset. The size is measured from the moved edge,
            // so the far edge stays: left -10 and right 50 give offset 0 and width 50. An inverted
            // rectangle gives size 0 and lets nothing through.
            const LONG left = std::max<LONG>(0, r.left);
            const LONG top = std::max<LONG>(0, r.top);
            scissors[i] = {{left, top}, {static_cast<std::uint32_t>(std::max<LONG>(0, r.right - left)),
                                         static_cast<std::uint32_t>(std::max<LONG>(0, r.bottom - top))}};
        } else if (scissorEnabled) {
            // With scissoring on, a viewport without a rectangle of its own draws nothing.
            scissors[i] = {{0, 0}, {0, 0}};
        } else {
            // Vulkan has no switch for the scissor test, so a rectangle larger than any Direct3D
            // 11 target stands in for having it off.
            scissors[i] = {{0, 0}, {0x7FFF, 0x7FFF}};
        }
    }
    // The number of viewports is dynamic state, and Vulkan requires the scissor count to equal it,
    // so one scissor was filled for each viewport.
    vkCmdSetViewportWithCount(commands, m_state.viewportCount, viewports);
    vkCmdSetScissorWithCount(commands, m_state.viewportCount, scissors);
    vkCmdSetBlendConstants(commands, m_state.blendFactor);
    vkCmdSetStencilReference(commands, VK_STENCIL_FACE_FRONT_AND_BACK, m_state.stencilRef);

    VkBuffer buffers[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT];
    VkDeviceSize offsets[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT];
    VkDeviceSize strides[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT];
    UINT highest = 0;
    if (layout != nullptr) {
        for (const VulkanInputElement& element : layout->elements) {
            // Buffers are bound from slot 0 up to the highest slot the layout uses: elements in
            // slots 0 and 3 give 4 bindings, with unbound slots in between passed as null.
            highest = std::max(highest, element.slot + 1);
        }
    }
    for (UINT slot = 0; slot < highest; ++slot) {
        VulkanResourceBase* buffer = vulkanResource(m_state.vertexBuffers[slot]);
        buffers[slot] = buffer != nullptr ? buffer->buffer.buffer : VK_NULL_HANDLE;
        // Vulkan requires offset 0 for a null vertex buffer.
        offsets[slot] = buffer != nullptr ? m_state.offsets[slot] : 0;
        strides[slot] = m_state.strides[slot];
        if (buffer != nullptr) {
            touch(*buffer);
        }
    }
    // Binding zero buffers is not allowed. Without an input layout the shader fetches no vertex
    // attributes, so there is nothing to bind.
    if (highest > 0) {
        vkCmdBindVertexBuffers2(commands, 0, highest, buffers, offsets, nullptr, strides);
    }
    return true;
}

// Looks at the bound slots, not at what the shaders use, so a view left bound ends the rendering
// after every draw until it is unbound.
void VulkanContext::afterDraw() {
    if (anyBound(m_state.outputViews)) {
        endRendering();
    }
}

void VulkanContext::Draw(UINT vertexCount, UINT startVertex) { DrawInstanced(vertexCount, 1, startVertex, 0); }

void VulkanContext::DrawInstanced(UINT vertexCount, UINT instanceCount, UINT startVertex, UINT startInstance) {
    // The lock is held from prepareDraw to the draw command, so no other holder can record between
    // the state set up and the draw that relies on it.
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    if (prepareDraw("Draw", nullptr, nullptr)) {
        vkCmdDraw(m_queue.commands(), vertexCount, instanceCount, startVertex, startInstance);
        afterDraw();
    }
}

void VulkanContext::DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) { DrawIndexedInstanced(indexCount, 1, startIndex, baseVertex, 0); }

void VulkanContext::DrawIndexedInstanced(UINT indexCount, UINT instanceCount, UINT startIndex, INT baseVertex, UINT startInstance) {
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    VulkanResourceBase* indices = vulkanResource(m_state.indexBuffer);
    // Checked before prepareDraw so that nothing is recorded for a draw that cannot fetch its
    // indices.
    if (indices == nullptr) {
        refuse("DrawIndexed (no index buffer)");
        return;
    }
    if (prepareDraw("DrawIndexed", indices, nullptr)) {
        // Direct3D 11 index buffers are 16 or 32 bits wide, so whatever is not R16_UINT is taken
        // as 32-bit.
        vkCmdBindIndexBuffer(m_queue.commands(), indices->buffer.buffer, m_state.indexOffset,
                             m_state.indexFormat == DXGI_FORMAT_R16_UINT ? VK_INDEX_TYPE_UINT16 : VK_INDEX_TYPE_UINT32);
        touch(*indices);
        vkCmdDrawIndexed(m_queue.commands(), indexCount, instanceCount, startIndex, baseVertex, startInstance);
        afterDraw();
    }
}

void VulkanContext::DrawInstancedIndirect(ID3D11Buffer* buffer, UINT offset) {
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    VulkanResourceBase* arguments = vulkanResource(buffer);
    // The arguments are four 32-bit values, 16 bytes, laid out alike in both APIs, so the buffer
    // is used as it is. In a buffer of 24 bytes offset 8 just fits, while 12 would need 28. Adding
    // in 64 bits keeps a huge offset from wrapping past the test.
    if (arguments == nullptr || (arguments->miscFlags & D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS) == 0 || offset % 4 != 0 ||
        static_cast<std::uint64_t>(offset) + 16 > arguments->width) {
        refuse("DrawInstancedIndirect");
        return;
    }
    if (prepareDraw("DrawInstancedIndirect", nullptr, arguments)) {
        touch(*arguments);
        vkCmdDrawIndirect(m_queue.commands(), arguments->buffer.buffer, offset, 1, 16);
        afterDraw();
    }
}

void VulkanContext::DrawIndexedInstancedIndirect(ID3D11Buffer* buffer, UINT offset) {
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    VulkanResourceBase* arguments = vulkanResource(buffer);
    VulkanResourceBase* indices = vulkanResource(m_state.indexBuffer);
    // Indexed arguments are five 32-bit values, hence 20 bytes here and as the stride below.
    if (arguments == nullptr || indices == nullptr || (arguments->miscFlags & D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS) == 0 || offset % 4 != 0 ||
        static_cast<std::uint64_t>(offset) + 20 > arguments->width) {
        refuse("DrawIndexedInstancedIndirect");
        return;
    }
    if (prepareDraw("DrawIndexedInstancedIndirect", indices, arguments)) {
        vkCmdBindIndexBuffer(m_queue.commands(), indices->buffer.buffer, m_state.indexOffset,
                             m_state.indexFormat == DXGI_FORMAT_R16_UINT ? VK_INDEX_TYPE_UINT16 : VK_INDEX_TYPE_UINT32);
        touch(*arguments);
        touch(*indices);
        vkCmdDrawIndexedIndirect(m_queue.commands(), arguments->buffer.buffer, offset, 1, 20);
        afterDraw();
    }
}

// The compute counterpart of prepareDraw. It does not go through the draw hazard check; instead
// both kinds of dispatch are followed by a barrier.
bool VulkanContext::prepareDispatch(const char* call) {
    VulkanShaderBase* shader = vulkanShader(m_state.stages[5].shader);
    if (shader == nullptr) {
        refuse(call);
        return false;
    }
    const VulkanPipelineLayout* layout = nullptr;
    VkPipeline pipeline = m_device->pipelines().compute(*shader, &layout);
    if (pipeline == VK_NULL_HANDLE) {
        refuse(call);
        return false;
    }
    // Vulkan forbids dispatches inside a rendering. It ends only once the pipeline is at hand, so
    // a refused dispatch does not interrupt the draws.
    endRendering();
    vkCmdBindPipeline(m_queue.commands(), VK_PIPELINE_BIND_POINT_COMPUTE, pipeline);
    pushDescriptors(VK_PIPELINE_BIND_POINT_COMPUTE, *layout, true);
    return true;
}

void VulkanContext::Dispatch(UINT x, UINT y, UINT z) {
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    // Direct3D 11 allows 65535 groups in each direction. A count of 0 passes and runs no groups.
    if (x > D3D11_CS_DISPATCH_MAX_THREAD_GROUPS_PER_DIMENSION || y > D3D11_CS_DISPATCH_MAX_THREAD_GROUPS_PER_DIMENSION ||
        z > D3D11_CS_DISPATCH_MAX_THREAD_GROUPS_PER_DIMENSION) {
        refuse("Dispatch");
        return;
    }
    if (prepareDispatch("Dispatch")) {
        vkCmdDispatch(m_queue.commands(), x, y, z);
        // Makes the shader's writes visible to whatever follows, since the dispatch leaves no
        // epoch marks for a later draw to check.
        m_queue.barrier();
    }
}

void VulkanContext::DispatchIndirect(ID3D11Buffer* buffer, UINT offset) {
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    VulkanResourceBase* arguments = vulkanResource(buffer);
    // Three 32-bit group counts make 12 bytes: in a buffer of 16 bytes offset 4 is the last that
    // fits.
    if (arguments == nullptr || (arguments->miscFlags & D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS) == 0 || offset % 4 != 0 ||
        static_cast<std::uint64_t>(offset) + 12 > arguments->width) {
        refuse("DispatchIndirect");
        return;
    }
    if (prepareDispatch("DispatchIndirect")) {
        touch(*arguments);
        vkCmdDispatchIndirect(m_queue.commands(), arguments->buffer.buffer, offset);
        m_queue.barrier();
    }
}

// Starts a query that spans work. Kinds without a begin, such as timestamps, are refused. A query
// without a pool only changes phase, which End and GetData check.
void VulkanContext::Begin(ID3D11Asynchronous* async) {
    auto* query = async == nullptr ? nullptr : dynamic_cast<VulkanQuery*>(async);
    if (query == nullptr || !query->begins()) {
        refuse("Begin");
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    if (query->pool != VK_NULL_HANDLE) {
        // A reset cannot be recorded inside a rendering, and a query begun outside one must also
        // end outside one, which is why End closes the rendering as well.
        endRendering();
        vkCmdResetQueryPool(m_queue.commands(), query->pool, 0, 1);
        // An exact sample count is asked for only where the count itself is returned; the
        // predicate needs no more than zero or not zero.
        const bool precise = query->kind() == D3D11_QUERY_OCCLUSION && m_device->runtime().features.occlusionQueryPrecise;
        vkCmdBeginQuery(m_queue.commands(), query->pool, 0, precise ? VK_QUERY_CONTROL_PRECISE_BIT : 0);
    }
    query->phase = VulkanQuery::Phase::Building;
}

void VulkanContext::End(ID3D11Asynchronous* async) {
    auto* query = async == nullptr ? nullptr : dynamic_cast<VulkanQuery*>(async);
    // A query that has a Begin must be between Begin and End; kinds without one may be ended at
    // any time.
    if (query == nullptr || (query->begins() && query->phase != VulkanQuery::Phase::Building)) {
        refuse("End");
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    VkCommandBuffer commands = m_queue.commands();
    if (query->kind() == D3D11_QUERY_TIMESTAMP) {
        if (query->pool != VK_NULL_HANDLE) {
            // A timestamp is written inside a rendering and needs no barrier;
            // only its reset cannot be recorded there. The CPU resets a query
            // whose last timestamp is in (a timer read before it runs again),
            // so the rendering goes on.
            const bool settled = query->endSerial < m_queue.recordingSerial() && query->endSerial <= m_queue.completedSerial();
            if (settled && m_device->runtime().hostQueryReset) {
                vkResetQueryPool(m_queue.device(), query->pool, 0, 1);
            } else {
                // The reset has to go into the command buffer here, and so outside the rendering.
                closeRendering();
                vkCmdResetQueryPool(commands, query->pool, 0, 1);
            }
            vkCmdWriteTimestamp(commands, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, query->pool, 0);
        }
    } else if (query->pool != VK_NULL_HANDLE) {
        endRendering();
        vkCmdEndQuery(commands, query->pool, 0);
    }
    // Ties the result to the batch being recorded; GetData compares this serial with the completed
    // one to tell whether the result is in.
    query->endSerial = m_queue.recordingSerial();
    query->phase = VulkanQuery::Phase::Ended;
}

// Answers without blocking on unfinished work: S_FALSE while the batch of the query's End has not
// completed. A null data pointer is allowed and only asks whether the result is ready.
HRESULT VulkanContext::GetData(ID3D11Asynchronous* async, void* data, UINT dataSize, UINT flags) {
    auto* query = async == nullptr ? nullptr : dynamic_cast<VulkanQuery*>(async);
    if (query == nullptr || (data != nullptr && dataSize != query->GetDataSize()) || (flags & ~D3D11_ASYNC_GETDATA_DONOTFLUSH) != 0 ||
        query->phase != VulkanQuery::Phase::Ended) {
        refuse("GetData");
        // A query still between Begin and End gives the invalid-call code; the other refusals
        // count as bad arguments.
        return query != nullptr && query->phase == VulkanQuery::Phase::Building ? DXGI_ERROR_INVALID_CALL : E_INVALIDARG;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    if (query->endSerial > m_queue.completedSerial()) {
        // If the End sits in commands not yet submitted, polling would not bring the result
        // closer, so they are submitted unless the caller forbids it. A batch already submitted
        // needs only time.
        if ((flags & D3D11_ASYNC_GETDATA_DONOTFLUSH) == 0 && query->endSerial == m_queue.recordingSerial()) {
            endRendering();
            m_queue.submit();
        }
        // Looked at again because submitting may have moved the completed serial on.
        if (query->endSerial > m_queue.completedSerial()) {
            return S_FALSE;
        }
    }
    if (data == nullptr) {
        return S_OK;
    }
    std::uint64_t value = 0;
    // Queries without a pool keep the value 0; their answers below come from elsewhere.
    if (query->pool != VK_NULL_HANDLE) {
        vkGetQueryPoolResults(m_queue.device(), query->pool, 0, 1, sizeof value, &value, sizeof value,
                              VK_QUERY_RESULT_64_BIT | VK_QUERY_RESULT_WAIT_BIT);
    }
    switch (query->kind()) {
        case D3D11_QUERY_EVENT: {
            // Direct3D returns a 32-bit BOOL here, so a value of that size is copied rather than
            // the 64-bit result.
            const BOOL done = TRUE;
            std::memcpy(data, &done, sizeof done);
            break;
        }
        case D3D11_QUERY_OCCLUSION_PREDICATE: {
            const BOOL passed = value != 0 ? TRUE : FALSE;
            std::memcpy(data, &passed, sizeof passed);
            break;
        }
        case D3D11_QUERY_TIMESTAMP: {
            // Ticks of the disjoint query's frequency: nanoseconds, from the
            // bits the queue's timestamps hold.
            const VulkanRuntime& runtime = m_device->runtime();
            // Only the valid low bits count: with 36 of them the mask is 0xFFFFFFFFF. 64 bits are
            // left out because shifting a 64-bit value by 64 is undefined.
            if (runtime.timestampBits < 64) {
                value &= (std::uint64_t{1} << runtime.timestampBits) - 1;
            }
            // The period is in nanoseconds per tick, so 1000 ticks at a period of 40 give 40000.
            const double period = runtime.properties.limits.timestampPeriod;
            const UINT64 nanoseconds = static_cast<UINT64>(static_cast<double>(value) * period);
            std::memcpy(data, &nanoseconds, sizeof nanoseconds);
            break;
        }
        case D3D11_QUERY_TIMESTAMP_DISJOINT: {
            // A queue that writes no timestamps makes every span unreliable.
            const BOOL unreliable = m_device->runtime().timestampBits == 0 ? TRUE : FALSE;
            // The frequency of one billion per second matches the nanoseconds that timestamps are
            // converted to, so a difference of 2000000 reads as 2 ms.
            const D3D11_QUERY_DATA_TIMESTAMP_DISJOINT disjoint{1000000000ull, unreliable};
            std::memcpy(data, &disjoint, sizeof disjoint);
            break;
        }
        default:
            // The occlusion count lands here and is copied as the full 64-bit number.
            std::memcpy(data, &value, sizeof value);
            break;
    }
    return S_OK;
}

}  // namespace Platform::D3D11
