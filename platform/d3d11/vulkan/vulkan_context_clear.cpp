// Clears of the Vulkan context.
// Implements: render-target and depth-stencil clears that wait to become the
// load operation of the next rendering into the view (over the whole view),
// else recorded as renderings of their own over the view before anything
// else uses the resource (so the view's format, sRGB included, encodes the
// colour, and only the view's mip and slices change), depth clamped to 0..1,
// depth or stencil alone; unordered-access clears of raw, structured and 32-bit typed buffers
// by fills and of textures by image clears.
// Does not: float clears of typed buffer views other than 32-bit float
// formats (refused, logged).
#include <algorithm>
#include <cstring>

#include "platform/d3d11/vulkan/vulkan_context.h"
#include "platform/d3d11/vulkan/vulkan_device.h"
#include "platform/d3d11/vulkan/vulkan_format.h"
#include "platform/d3d11/vulkan/vulkan_resource.h"
#include "platform/d3d11/vulkan/vulkan_view.h"

namespace Platform::D3D11 {
namespace {

// The render area has to be the size of the mip being cleared, while the resource holds the size
// of mip 0. The short side shifts down to 0 first, hence the floor of 1: 256x64 at mip 7 gives
// 2x1.
VkExtent2D mipExtent(const VulkanResourceBase& resource, UINT mip) {
    return {std::max<UINT>(1, resource.width >> mip), std::max<UINT>(1, resource.height >> mip)};
}

// The first channel speaks for the whole format. The count is tested before channels[0] is read,
// so a format without channels counts as not integer.
bool integerFormat(const FormatInfo& format) {
    return format.channelCount > 0 && (format.channels[0].kind == ChannelKind::Uint || format.channels[0].kind == ChannelKind::Sint);
}

}  // namespace

// Records nothing itself: it writes the colour into the member of the clear value that suits the
// format and leaves the rest to deferClear. Both load fields stay at LOAD because a colour view is
// cleared without consulting them.
void VulkanContext::ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colour[4]) {
    VulkanViewBase* target = vulkanView(view);
    if (target == nullptr || colour == nullptr || target->target->anyMapped()) {
        refuse("ClearRenderTargetView");
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    PendingClear clear{view, target, true, VK_ATTACHMENT_LOAD_OP_LOAD, VK_ATTACHMENT_LOAD_OP_LOAD, {}};
    if (integerFormat(*target->extent.format)) {
        for (int i = 0; i < 4; ++i) {
            // The fraction is dropped, so 2.7 becomes 2. Negative values are raised to 0 for
            // unsigned formats, since converting a negative float to an unsigned type is
            // undefined; signed ones go through int32, so -1.5 becomes -1 and is stored as
            // 0xFFFFFFFF.
            clear.value.color.uint32[i] = target->extent.format->channels[0].kind == ChannelKind::Uint
                                              ? static_cast<std::uint32_t>(std::max(0.0f, colour[i]))
                                              : static_cast<std::uint32_t>(static_cast<std::int32_t>(colour[i]));
        }
    } else {
        std::memcpy(clear.value.color.float32, colour, sizeof clear.value.color.float32);
    }
    deferClear(view, *target, clear);
}

void VulkanContext::ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) {
    VulkanViewBase* target = vulkanView(view);
    if (target == nullptr || (flags & ~(D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL)) != 0 || target->target->anyMapped()) {
        refuse("ClearDepthStencilView");
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    PendingClear clear{view, target, false, VK_ATTACHMENT_LOAD_OP_LOAD, VK_ATTACHMENT_LOAD_OP_LOAD, {}};
    // Both values are stored whatever the flags say; a value takes effect only where its aspect's
    // load operation is set to CLEAR below. A depth of 1.5 is stored as 1.0.
    clear.value.depthStencil = {std::clamp(depth, 0.0f, 1.0f), stencil};
    if ((flags & D3D11_CLEAR_DEPTH) != 0) {
        clear.depthLoad = VK_ATTACHMENT_LOAD_OP_CLEAR;
    }
    if ((flags & D3D11_CLEAR_STENCIL) != 0) {
        clear.stencilLoad = VK_ATTACHMENT_LOAD_OP_CLEAR;
    }
    deferClear(view, *target, clear);
}

// deferClear records a waiting clear before it queues one for another view of the same resource,
// so one entry at most waits per resource and the first match is the answer. The pointer leads
// into m_pendingClears, which a push or an erase can invalidate.
VulkanContext::PendingClear* VulkanContext::pendingClearOf(const VulkanResourceBase& resource) {
    for (PendingClear& clear : m_pendingClears) {
        if (clear.target->target == &resource) {
            return &clear;
        }
    }
    return nullptr;
}

void VulkanContext::deferClear(ID3D11View* view, VulkanViewBase& target, const PendingClear& clear) {
    PendingClear* waiting = pendingClearOf(*target.target);
    if (waiting != nullptr && waiting->target == &target) {
        // The same view again: the later values win, a depth view keeps the
        // aspects either clear named.
        if (clear.colour) {
            waiting->value = clear.value;
        }
        // The aspects merge one by one: a depth clear to 1.0 followed by a stencil clear to 3
        // leaves a single entry that clears both.
        if (clear.depthLoad == VK_ATTACHMENT_LOAD_OP_CLEAR) {
            waiting->value.depthStencil.depth = clear.value.depthStencil.depth;
            waiting->depthLoad = VK_ATTACHMENT_LOAD_OP_CLEAR;
        }
        if (clear.stencilLoad == VK_ATTACHMENT_LOAD_OP_CLEAR) {
            waiting->value.depthStencil.stencil = clear.value.depthStencil.stencil;
            waiting->stencilLoad = VK_ATTACHMENT_LOAD_OP_CLEAR;
        }
        return;
    }
    // A clear of another view of the resource, or of an output the rendering
    // going on writes, keeps its place in the order of the work.
    bool written = false;
    // Resources are compared, not views, so another mip or slice of the same texture counts as
    // written too.
    for (ID3D11RenderTargetView* bound : m_state.targets) {
        VulkanViewBase* output = vulkanView(bound);
        written = written || (output != nullptr && output->target == target.target);
    }
    VulkanViewBase* depth = vulkanView(m_state.depthStencil);
    written = written || (depth != nullptr && depth->target == target.target);
    // Closing the rendering first keeps the draws already recorded ahead of this clear, and
    // recording the waiting clear keeps it ahead of the new one.
    if (waiting != nullptr || (m_rendering && written)) {
        closeRendering();
        recordPendingClears(target.target);
    }
    // The entry holds plain pointers, so this reference keeps the view alive until the clear is
    // recorded or folded into a rendering, where it is released.
    view->AddRef();
    m_pendingClears.push_back(clear);
}

// Records the waiting clears of one resource, or of every resource when given null, in the order
// they were queued.
void VulkanContext::recordPendingClears(const VulkanResourceBase* of) {
    for (std::size_t index = 0; index < m_pendingClears.size();) {
        PendingClear clear = m_pendingClears[index];
        if (of != nullptr && clear.target->target != of) {
            ++index;
            continue;
        }
        // The entry was copied because erasing destroys it. The index stays put, as the next entry
        // has moved into this place. The view is released last, since recordClear still reads it.
        m_pendingClears.erase(m_pendingClears.begin() + static_cast<std::ptrdiff_t>(index));
        recordClear(clear);
        clear.view->Release();
    }
}

void VulkanContext::recordClear(const PendingClear& clear) {
    VulkanResourceBase& resource = *clear.target->target;
    const std::uint64_t epoch = m_queue.epoch();
    // Work of the current epoch on this resource has had no barrier yet, so the clear could
    // overtake it without one.
    if (resource.writtenEpoch == epoch || resource.readEpoch == epoch) {
        m_queue.recordBarrier();
    }
    VkRenderingAttachmentInfo attachment = vulkanInfo<VkRenderingAttachmentInfo>(VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO);
    attachment.imageView = clear.target->imageView;
    attachment.imageLayout = VK_IMAGE_LAYOUT_GENERAL;
    attachment.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachment.clearValue = clear.value;
    // Copied while both still match; for a depth view each then takes its own load operation, so
    // an aspect that was not named is loaded and stored unchanged.
    VkRenderingAttachmentInfo stencil = attachment;
    VkRenderingInfo rendering = vulkanInfo<VkRenderingInfo>(VK_STRUCTURE_TYPE_RENDERING_INFO);
    rendering.renderArea = {{0, 0}, mipExtent(resource, clear.target->extent.firstMip)};
    rendering.layerCount = clear.target->range().layerCount;
    if (clear.colour) {
        rendering.colorAttachmentCount = 1;
        rendering.pColorAttachments = &attachment;
    } else {
        attachment.loadOp = clear.depthLoad;
        stencil.loadOp = clear.stencilLoad;
        // Only aspects the view has are attached: a depth-only format gets no stencil attachment.
        if ((clear.target->aspect & VK_IMAGE_ASPECT_DEPTH_BIT) != 0) {
            rendering.pDepthAttachment = &attachment;
        }
        if ((clear.target->aspect & VK_IMAGE_ASPECT_STENCIL_BIT) != 0) {
            rendering.pStencilAttachment = &stencil;
        }
    }
    VkCommandBuffer commands = m_queue.commands();
    // No draw is needed between the two calls, as beginning performs the load operation and ending
    // performs the store.
    vkCmdBeginRendering(commands, &rendering);
    vkCmdEndRendering(commands);
    ++m_queue.counts().clearRenderings;
    // The epoch is read again instead of reusing the local, which was taken before the barrier
    // above.
    resource.writtenEpoch = m_queue.epoch();
    m_queue.markUnsynced();
    touch(resource);
}

// Fills and image clears are transfer commands that Vulkan forbids inside a rendering, so the open
// one is ended first.
void VulkanContext::ClearUnorderedAccessViewUint(ID3D11UnorderedAccessView* view, const UINT values[4]) {
    VulkanViewBase* target = vulkanView(view);
    if (target == nullptr || values == nullptr || target->target->anyMapped()) {
        refuse("ClearUnorderedAccessViewUint");
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    endRendering();
    VkCommandBuffer commands = m_queue.commandsOutsideRendering();
    if (target->target->isBuffer()) {
        // A fill repeats one 32-bit word, so typed views need 4-byte texels. Structured views
        // without a format and raw views pass.
        if (target->extent.format != nullptr && !target->extent.raw && target->extent.format->bytes != 4) {
            refuse("ClearUnorderedAccessViewUint (typed buffer views of other than 32-bit texels)");
            return;
        }
        vkCmdFillBuffer(commands, target->target->buffer.buffer, target->extent.firstByte, target->extent.byteCount, values[0]);
    } else {
        VkClearColorValue value{};
        std::memcpy(value.uint32, values, sizeof value.uint32);
        const VkImageSubresourceRange range = target->range();
        vkCmdClearColorImage(commands, target->target->image, VK_IMAGE_LAYOUT_GENERAL, &value, 1, &range);
    }
    m_queue.barrier();
    touch(*target->target);
}

// Raw, structured and integer views are refused before anything is recorded or the open rendering
// is ended.
void VulkanContext::ClearUnorderedAccessViewFloat(ID3D11UnorderedAccessView* view, const FLOAT values[4]) {
    VulkanViewBase* target = vulkanView(view);
    if (target == nullptr || values == nullptr || target->target->anyMapped() || target->extent.raw || target->extent.structured ||
        (target->extent.format != nullptr && integerFormat(*target->extent.format))) {
        refuse("ClearUnorderedAccessViewFloat");
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    endRendering();
    VkCommandBuffer commands = m_queue.commandsOutsideRendering();
    if (target->target->isBuffer()) {
        if (target->extent.format->format != DXGI_FORMAT_R32_FLOAT) {
            refuse("ClearUnorderedAccessViewFloat (typed buffer views other than R32_FLOAT)");
            return;
        }
        // The fill takes a 32-bit word, so the float's bits are copied unconverted: 1.0 fills with
        // 0x3F800000.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &values[0], sizeof bits);
        vkCmdFillBuffer(commands, target->target->buffer.buffer, target->extent.firstByte, target->extent.byteCount, bits);
    } else {
        VkClearColorValue value{};
        std::memcpy(value.float32, values, sizeof value.float32);
        const VkImageSubresourceRange range = target->range();
        vkCmdClearColorImage(commands, target->target->image, VK_IMAGE_LAYOUT_GENERAL, &value, 1, &range);
    }
    m_queue.barrier();
    touch(*target->target);
}

}  // namespace Platform::D3D11
