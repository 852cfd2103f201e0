// Clears of the Vulkan context.
// Implements: render-target and depth-stencil clears as rendering passes over
// the view (so the view's format, sRGB included, encodes the colour, and only
// the view's mip and slices change), depth clamped to 0..1, depth or stencil
// alone; unordered-access clears of raw, structured and 32-bit typed buffers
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

VkExtent2D mipExtent(const VulkanResourceBase& resource, UINT mip) {
    return {std::max<UINT>(1, resource.width >> mip), std::max<UINT>(1, resource.height >> mip)};
}

bool integerFormat(const FormatInfo& format) {
    return format.channelCount > 0 && (format.channels[0].kind == ChannelKind::Uint || format.channels[0].kind == ChannelKind::Sint);
}

}  // namespace

void VulkanContext::ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colour[4]) {
    VulkanViewBase* target = vulkanView(view);
    if (target == nullptr || colour == nullptr || target->target->anyMapped()) {
        refuse("ClearRenderTargetView");
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    endRendering();
    VkClearValue value{};
    if (integerFormat(*target->extent.format)) {
        for (int i = 0; i < 4; ++i) {
            value.color.uint32[i] = target->extent.format->channels[0].kind == ChannelKind::Uint
                                        ? static_cast<std::uint32_t>(std::max(0.0f, colour[i]))
                                        : static_cast<std::uint32_t>(static_cast<std::int32_t>(colour[i]));
        }
    } else {
        std::memcpy(value.color.float32, colour, sizeof value.color.float32);
    }
    VkRenderingAttachmentInfo attachment = vulkanInfo<VkRenderingAttachmentInfo>(VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO);
    attachment.imageView = target->imageView;
    attachment.imageLayout = VK_IMAGE_LAYOUT_GENERAL;
    attachment.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachment.clearValue = value;
    VkRenderingInfo rendering = vulkanInfo<VkRenderingInfo>(VK_STRUCTURE_TYPE_RENDERING_INFO);
    rendering.renderArea = {{0, 0}, mipExtent(*target->target, target->extent.firstMip)};
    rendering.layerCount = target->range().layerCount;
    rendering.colorAttachmentCount = 1;
    rendering.pColorAttachments = &attachment;
    VkCommandBuffer commands = m_queue.commandsOutsideRendering();
    vkCmdBeginRendering(commands, &rendering);
    vkCmdEndRendering(commands);
    m_queue.barrier();
    touch(*target->target);
}

void VulkanContext::ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) {
    VulkanViewBase* target = vulkanView(view);
    if (target == nullptr || (flags & ~(D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL)) != 0 || target->target->anyMapped()) {
        refuse("ClearDepthStencilView");
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    endRendering();
    VkRenderingAttachmentInfo depthAttachment = vulkanInfo<VkRenderingAttachmentInfo>(VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO);
    depthAttachment.imageView = target->imageView;
    depthAttachment.imageLayout = VK_IMAGE_LAYOUT_GENERAL;
    depthAttachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    depthAttachment.clearValue.depthStencil = {std::clamp(depth, 0.0f, 1.0f), stencil};
    VkRenderingAttachmentInfo stencilAttachment = depthAttachment;
    depthAttachment.loadOp = (flags & D3D11_CLEAR_DEPTH) != 0 ? VK_ATTACHMENT_LOAD_OP_CLEAR : VK_ATTACHMENT_LOAD_OP_LOAD;
    stencilAttachment.loadOp = (flags & D3D11_CLEAR_STENCIL) != 0 ? VK_ATTACHMENT_LOAD_OP_CLEAR : VK_ATTACHMENT_LOAD_OP_LOAD;
    VkRenderingInfo rendering = vulkanInfo<VkRenderingInfo>(VK_STRUCTURE_TYPE_RENDERING_INFO);
    rendering.renderArea = {{0, 0}, mipExtent(*target->target, target->extent.firstMip)};
    rendering.layerCount = target->range().layerCount;
    if ((target->aspect & VK_IMAGE_ASPECT_DEPTH_BIT) != 0) {
        rendering.pDepthAttachment = &depthAttachment;
    }
    if ((target->aspect & VK_IMAGE_ASPECT_STENCIL_BIT) != 0) {
        rendering.pStencilAttachment = &stencilAttachment;
    }
    VkCommandBuffer commands = m_queue.commandsOutsideRendering();
    vkCmdBeginRendering(commands, &rendering);
    vkCmdEndRendering(commands);
    m_queue.barrier();
    touch(*target->target);
}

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
