// Maps, updates, copies, resolves and mip generation of the Vulkan context,
// after the shared call checks (calls that fail them are dropped and logged).
// Implements: staging maps that wait for the work using the resource (or
// answer DXGI_ERROR_WAS_STILL_DRAWING with do-not-wait) and keep Direct3D's
// pitches; write-discard maps of dynamic buffers that rename the buffer
// without waiting when the old copy may still be in use, and no-overwrite
// maps of the current copy; dynamic textures written through an upload at
// Unmap; UpdateSubresource of a whole constant buffer written by the CPU
// into a fresh copy of the buffer when the old one may still be read (the
// rendering going on is not ended, no barrier recorded), other updates
// through the upload ring; copies between buffers,
// images and staging memory in call order with barriers; depth and stencil
// copies per aspect (interleaved into staging texels at Map, split on the
// CPU on the way into depth images); resolves; GenerateMips by linear
// blits; CopyStructureCount from the view's counter.
#include <algorithm>
#include <cstring>

#include "platform/d3d11/transfer_checks.h"
#include "platform/d3d11/vulkan/vulkan_context.h"
#include "platform/d3d11/vulkan/vulkan_depth_texels.h"
#include "platform/d3d11/vulkan/vulkan_device.h"
#include "platform/d3d11/vulkan/vulkan_format.h"
#include "platform/d3d11/vulkan/vulkan_resource.h"
#include "platform/d3d11/vulkan/vulkan_view.h"

namespace Platform::D3D11 {
namespace {

// Texels per row (and rows) of a subresource of a host-backed texture, as
// the copy commands count them.
std::uint32_t rowLengthOf(const VulkanResourceBase& resource, const SubresourceLayout& layout) {
    const UINT blockSide = resource.format->blockCompressed ? 4 : 1;
    return layout.rowPitch / resource.format->bytes * blockSide;
}

// A staging texture's pitches in the texels of the image it is copied with:
// an uncompressed texel as wide as a block counts as one block of the image.
void bufferLayoutFor(const VulkanResourceBase& image, const SubresourceLayout& staging, VkBufferImageCopy& copy) {
    const UINT blockSide = image.format->blockCompressed ? 4 : 1;
    copy.bufferRowLength = staging.rowPitch / image.format->bytes * blockSide;
    copy.bufferImageHeight = staging.rowCount * blockSide;
}

// The texel extent a source region covers in the image it lands in: scaled
// by the block side from an uncompressed format into a block-compressed one.
VkExtent3D landingExtent(const VulkanResourceBase& to, const VulkanResourceBase& from, const Region& source) {
    VkExtent3D extent{source.right - source.left, source.bottom - source.top, source.back - source.front};
    if (to.format->blockCompressed && !from.format->blockCompressed) {
        extent.width *= 4;
        extent.height *= 4;
    }
    return extent;
}

// The byte offset of texel (x, y, z) of a subresource in Direct3D's layout.
VkDeviceSize offsetOf(const VulkanResourceBase& resource, UINT subresource, UINT x, UINT y, UINT z) {
    const SubresourceLayout& layout = resource.subresources[subresource];
    if (resource.isBuffer()) {
        return x;
    }
    const UINT blockSide = resource.format->blockCompressed ? 4 : 1;
    return layout.offset + static_cast<VkDeviceSize>(z) * layout.depthPitch + static_cast<VkDeviceSize>(y / blockSide) * layout.rowPitch +
           static_cast<VkDeviceSize>(x / blockSide) * resource.format->bytes;
}

// Copy extents of block-compressed formats may end at the level's edge.
VkExtent3D copyExtent(const Region& region) {
    return {region.right - region.left, region.bottom - region.top, region.back - region.front};
}

bool isDepthImage(const VulkanResourceBase& resource) { return resource.isImage() && (resource.aspects & VK_IMAGE_ASPECT_COLOR_BIT) == 0; }

}  // namespace

bool VulkanContext::waitForResource(VulkanResourceBase& resource, bool doNotWait) {
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    if (resource.lastUse <= m_queue.completedSerial()) {
        return true;
    }
    if (doNotWait) {
        if (resource.lastUse == m_queue.recordingSerial()) {
            endRendering();
            m_queue.submit();
        }
        return resource.lastUse <= m_queue.completedSerial();
    }
    endRendering();
    m_queue.waitFor(resource.lastUse);
    return true;
}

void VulkanContext::settleDepthScratch(VulkanResourceBase& staging) {
    if (depthScratchPending(staging)) {
        waitForResource(staging, false);
        mergeDepthScratch(staging);
    }
}

HRESULT VulkanContext::Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP mapType, UINT mapFlags, D3D11_MAPPED_SUBRESOURCE* mapped) {
    VulkanResourceBase* target = vulkanResource(resource);
    if (mapped != nullptr) {
        *mapped = {};
    }
    if (target == nullptr || mapped == nullptr || !mapCallValid(*target, subresource, mapType, mapFlags)) {
        refuse("Map");
        return E_INVALIDARG;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    const SubresourceLayout& layout = target->subresources[subresource];
    std::uint8_t* data = nullptr;
    if (target->usage == D3D11_USAGE_DYNAMIC && target->isBuffer()) {
        // The GPU may still read the current copy: hand out another one.
        if (mapType == D3D11_MAP_WRITE_DISCARD && target->lastUse > m_queue.completedSerial() && !renameBuffer(*target)) {
            return E_OUTOFMEMORY;
        }
        data = target->buffer.mapped;
    } else if (target->usage == D3D11_USAGE_DYNAMIC) {
        // Not from the upload ring: the map may be held while later batches
        // are recorded, submitted and done, and the ring reuses its space then.
        VulkanAllocation& held = target->mapMemory[subresource];
        const VkDeviceSize bytes = (layout.size + 15) & ~VkDeviceSize(15);
        if (held.buffer == VK_NULL_HANDLE && !m_queue.reuse(bytes, VK_BUFFER_USAGE_TRANSFER_SRC_BIT, held) &&
            !m_queue.allocate(bytes, VK_BUFFER_USAGE_TRANSFER_SRC_BIT, true, held)) {
            held = {};
            return E_OUTOFMEMORY;
        }
        target->mapUploads[subresource] = {held.buffer, 0, held.mapped};
        data = held.mapped;
    } else {
        if (!waitForResource(*target, (mapFlags & D3D11_MAP_FLAG_DO_NOT_WAIT) != 0)) {
            return DXGI_ERROR_WAS_STILL_DRAWING;
        }
        mergeDepthScratch(*target);
        data = target->buffer.mapped + layout.offset;
    }
    target->mapped[subresource] = static_cast<std::uint8_t>(mapType);
    mapped->pData = data;
    mapped->RowPitch = layout.rowPitch;
    mapped->DepthPitch = layout.depthPitch;
    return S_OK;
}

void VulkanContext::Unmap(ID3D11Resource* resource, UINT subresource) {
    VulkanResourceBase* target = vulkanResource(resource);
    if (target == nullptr || subresource >= target->subresourceCount() || target->mapped[subresource] == 0) {
        refuse("Unmap");
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    target->mapped[subresource] = 0;
    if (target->usage == D3D11_USAGE_DYNAMIC && target->isImage()) {
        const VulkanUpload& upload = target->mapUploads[subresource];
        const SubresourceLayout& layout = target->subresources[subresource];
        endRendering();
        if (isDepthImage(*target)) {
            const Region whole{0, 0, 0, layout.width, layout.height, layout.depth};
            const bool uploaded = uploadDepthTexels(m_queue, *target, subresource, whole, upload.data, layout.rowPitch, layout.depthPitch);
            // The texels are copied out on the CPU.
            releaseMapMemory(*target, subresource);
            if (!uploaded) {
                refuse("Unmap (out of upload memory)");
                return;
            }
            m_queue.barrier();
            touch(*target);
            return;
        }
        VkBufferImageCopy region{};
        region.bufferOffset = upload.offset;
        region.bufferRowLength = rowLengthOf(*target, layout);
        region.bufferImageHeight = layout.rowCount * (target->format->blockCompressed ? 4 : 1);
        region.imageSubresource = target->layersOf(subresource, target->aspects);
        region.imageExtent = target->extentOf(subresource);
        vkCmdCopyBufferToImage(m_queue.commandsOutsideRendering(), upload.buffer, target->image, VK_IMAGE_LAYOUT_GENERAL, 1, &region);
        m_queue.barrier();
        touch(*target);
        releaseMapMemory(*target, subresource);
    }
}

bool VulkanContext::renameBuffer(VulkanResourceBase& target) {
    VulkanAllocation fresh;
    if (!m_queue.reuse(target.buffer.size, target.bufferUsage, fresh) &&
        !m_queue.allocate(target.buffer.size, target.bufferUsage, true, fresh)) {
        return false;
    }
    if (target.buffer.mapped != nullptr) {
        m_queue.retire(target.buffer, target.bufferUsage);
    } else {
        // Device memory never goes among the host-visible copies handed out again.
        VulkanAllocation old = target.buffer;
        VulkanQueue* queue = &m_queue;
        m_queue.deferRelease([queue, old]() mutable { queue->free(old); });
    }
    target.buffer = fresh;
    ++target.bufferCopy;
    // No work has reached the new copy.
    target.lastUse = 0;
    target.writtenEpoch = 0;
    target.readEpoch = 0;
    return true;
}

bool VulkanContext::replaceConstants(VulkanResourceBase& target, const void* data) {
    const bool idle = target.buffer.mapped != nullptr && target.lastUse < m_queue.recordingSerial() &&
                      target.lastUse <= m_queue.completedSerial();
    if (!idle && !renameBuffer(target)) {
        return false;
    }
    std::memcpy(target.buffer.mapped, data, target.width);
    return true;
}

void VulkanContext::releaseMapMemory(VulkanResourceBase& target, UINT subresource) {
    if (subresource >= target.mapMemory.size() || target.mapMemory[subresource].buffer == VK_NULL_HANDLE) {
        return;
    }
    // Reused once the batch that copies from it is done.
    m_queue.retire(target.mapMemory[subresource], VK_BUFFER_USAGE_TRANSFER_SRC_BIT);
    target.mapMemory[subresource] = {};
}

void VulkanContext::UpdateSubresource(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box, const void* data, UINT rowPitch,
                                      UINT depthPitch) {
    VulkanResourceBase* target = vulkanResource(resource);
    Region region{};
    if (target == nullptr || !checkUpdate(*target, subresource, box, data, region)) {
        refuse("UpdateSubresource");
        return;
    }
    if (region.empty()) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    if (depthScratchPending(*target, subresource)) {
        settleDepthScratch(*target);
    }
    if (isDepthImage(*target)) {
        endRendering();
        if (!uploadDepthTexels(m_queue, *target, subresource, region, static_cast<const std::uint8_t*>(data), rowPitch, depthPitch)) {
            refuse("UpdateSubresource (out of upload memory)");
            return;
        }
        m_queue.barrier();
        touch(*target);
        return;
    }
    // Constants replaced whole go to a copy of their own that the CPU writes
    // (the draws recorded before keep reading the one they saw): the
    // rendering goes on and no barrier is needed.
    if (target->isBuffer() && (target->bindFlags & D3D11_BIND_CONSTANT_BUFFER) != 0 && region.left == 0 &&
        region.right == target->width && replaceConstants(*target, data)) {
        return;
    }
    const Span span = spanOf(*target, region);
    const UINT depth = region.back - region.front;
    VulkanUpload upload;
    const VkDeviceSize tight = static_cast<VkDeviceSize>(span.rowBytes) * span.rows * depth;
    if (!m_queue.upload(tight, upload)) {
        refuse("UpdateSubresource (out of upload memory)");
        return;
    }
    const auto* from = static_cast<const std::uint8_t*>(data);
    for (UINT z = 0; z < depth; ++z) {
        for (UINT row = 0; row < span.rows; ++row) {
            std::memcpy(upload.data + (static_cast<std::size_t>(z) * span.rows + row) * span.rowBytes,
                        from + static_cast<std::size_t>(z) * depthPitch + static_cast<std::size_t>(row) * rowPitch, span.rowBytes);
        }
    }
    endRendering();
    VkCommandBuffer commands = m_queue.commandsOutsideRendering();
    if (target->isImage()) {
        VkBufferImageCopy copy{};
        copy.bufferOffset = upload.offset;
        const UINT blockSide = target->format->blockCompressed ? 4 : 1;
        copy.bufferRowLength = static_cast<std::uint32_t>(span.rowBytes / target->format->bytes * blockSide);
        copy.bufferImageHeight = span.rows * blockSide;
        copy.imageSubresource = target->layersOf(subresource, target->aspects);
        copy.imageOffset = {static_cast<std::int32_t>(region.left), static_cast<std::int32_t>(region.top), static_cast<std::int32_t>(region.front)};
        copy.imageExtent = copyExtent(region);
        vkCmdCopyBufferToImage(commands, upload.buffer, target->image, VK_IMAGE_LAYOUT_GENERAL, 1, &copy);
    } else {
        std::vector<VkBufferCopy> copies;
        for (UINT z = 0; z < depth; ++z) {
            for (UINT row = 0; row < span.rows; ++row) {
                copies.push_back({upload.offset + (static_cast<VkDeviceSize>(z) * span.rows + row) * span.rowBytes,
                                  offsetOf(*target, subresource, region.left, region.top, region.front + z) +
                                      static_cast<VkDeviceSize>(row) * target->subresources[subresource].rowPitch,
                                  span.rowBytes});
            }
        }
        vkCmdCopyBuffer(commands, upload.buffer, target->buffer.buffer, static_cast<std::uint32_t>(copies.size()), copies.data());
    }
    m_queue.barrier();
    touch(*target);
}

void VulkanContext::copyRegion(VulkanResourceBase& to, UINT toSubresource, UINT x, UINT y, UINT z, VulkanResourceBase& from,
                               UINT fromSubresource, UINT left, UINT top, UINT front, UINT right, UINT bottom, UINT back) {
    // A staging scratch holds one copy per subresource, merged before the
    // GPU reads the texels or writes over them.
    settleDepthScratch(from);
    if (depthScratchPending(to, toSubresource)) {
        settleDepthScratch(to);
    }
    const Region source{left, top, front, right, bottom, back};
    if (isDepthImage(to) && !from.isImage()) {
        // The staging texels are split on the CPU once the work writing them is done.
        waitForResource(from, false);
        const SubresourceLayout& layout = from.subresources[fromSubresource];
        const Region target{x, y, z, x + (right - left), y + (bottom - top), z + (back - front)};
        if (!uploadDepthTexels(m_queue, to, toSubresource, target, from.buffer.mapped + offsetOf(from, fromSubresource, left, top, front),
                               layout.rowPitch, layout.depthPitch)) {
            refuse("copy into a depth texture (out of upload memory)");
        }
        return;
    }
    VkCommandBuffer commands = m_queue.commandsOutsideRendering();
    const VkOffset3D fromOffset{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(front)};
    const VkOffset3D toOffset{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(z)};
    if (to.isImage() && from.isImage()) {
        VkImageCopy copy{};
        copy.srcSubresource = from.layersOf(fromSubresource, from.aspects);
        copy.srcOffset = fromOffset;
        copy.dstSubresource = to.layersOf(toSubresource, to.aspects);
        copy.dstOffset = toOffset;
        copy.extent = copyExtent(source);
        vkCmdCopyImage(commands, from.image, VK_IMAGE_LAYOUT_GENERAL, to.image, VK_IMAGE_LAYOUT_GENERAL, 1, &copy);
    } else if (isDepthImage(from) && !to.depthScratch.empty()) {
        copyDepthToScratch(commands, to, toSubresource, x, y, z, from, fromSubresource, source);
    } else if (from.isImage()) {
        // Into a staging texture: Direct3D's pitches as the buffer's row length.
        const SubresourceLayout& layout = to.subresources[toSubresource];
        VkBufferImageCopy copy{};
        copy.bufferOffset = offsetOf(to, toSubresource, x, y, z);
        bufferLayoutFor(from, layout, copy);
        copy.imageSubresource = from.layersOf(fromSubresource, from.aspects);
        copy.imageOffset = fromOffset;
        copy.imageExtent = copyExtent(source);
        vkCmdCopyImageToBuffer(commands, from.image, VK_IMAGE_LAYOUT_GENERAL, to.buffer.buffer, 1, &copy);
    } else if (to.isImage()) {
        const SubresourceLayout& layout = from.subresources[fromSubresource];
        VkBufferImageCopy copy{};
        copy.bufferOffset = offsetOf(from, fromSubresource, left, top, front);
        bufferLayoutFor(to, layout, copy);
        copy.imageSubresource = to.layersOf(toSubresource, to.aspects);
        copy.imageOffset = toOffset;
        copy.imageExtent = landingExtent(to, from, source);
        vkCmdCopyBufferToImage(commands, from.buffer.buffer, to.image, VK_IMAGE_LAYOUT_GENERAL,
                               1, &copy);
    } else if (to.isBuffer()) {
        const VkBufferCopy copy{left, x, static_cast<VkDeviceSize>(right - left)};
        vkCmdCopyBuffer(commands, from.buffer.buffer, to.buffer.buffer, 1, &copy);
    } else {
        // Between staging textures: row by row with each one's pitches.
        const Span span = spanOf(from, source);
        std::vector<VkBufferCopy> copies;
        for (UINT d = 0; d < back - front; ++d) {
            for (UINT row = 0; row < span.rows; ++row) {
                copies.push_back({offsetOf(from, fromSubresource, left, top, front + d) +
                                      static_cast<VkDeviceSize>(row) * from.subresources[fromSubresource].rowPitch,
                                  offsetOf(to, toSubresource, x, y, z + d) + static_cast<VkDeviceSize>(row) * to.subresources[toSubresource].rowPitch,
                                  span.rowBytes});
            }
        }
        if (!copies.empty()) {
            vkCmdCopyBuffer(commands, from.buffer.buffer, to.buffer.buffer, static_cast<std::uint32_t>(copies.size()), copies.data());
        }
    }
}

void VulkanContext::CopyResource(ID3D11Resource* destination, ID3D11Resource* source) {
    VulkanResourceBase* to = vulkanResource(destination);
    VulkanResourceBase* from = vulkanResource(source);
    if (to == nullptr || from == nullptr || !checkCopyResource(*to, *from)) {
        refuse("CopyResource");
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    endRendering();
    if (to->isBuffer()) {
        copyRegion(*to, 0, 0, 0, 0, *from, 0, 0, 0, 0, from->width, 1, 1);
    } else {
        for (UINT i = 0; i < to->subresourceCount(); ++i) {
            const SubresourceLayout& layout = from->subresources[i];
            copyRegion(*to, i, 0, 0, 0, *from, i, 0, 0, 0, layout.width, layout.height, layout.depth);
        }
    }
    m_queue.barrier();
    touch(*to);
    touch(*from);
}

void VulkanContext::CopySubresourceRegion(ID3D11Resource* destination, UINT destinationSubresource, UINT x, UINT y, UINT z,
                                          ID3D11Resource* source, UINT sourceSubresource, const D3D11_BOX* box) {
    VulkanResourceBase* to = vulkanResource(destination);
    VulkanResourceBase* from = vulkanResource(source);
    Region region{};
    Region target{};
    if (to == nullptr || from == nullptr ||
        !checkCopyRegion(*to, destinationSubresource, x, y, z, *from, sourceSubresource, box, region, target)) {
        refuse("CopySubresourceRegion");
        return;
    }
    if (region.empty()) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    endRendering();
    copyRegion(*to, destinationSubresource, x, y, z, *from, sourceSubresource, region.left, region.top, region.front, region.right,
               region.bottom, region.back);
    m_queue.barrier();
    touch(*to);
    touch(*from);
}

void VulkanContext::CopyStructureCount(ID3D11Buffer* destination, UINT offset, ID3D11UnorderedAccessView* view) {
    VulkanResourceBase* to = vulkanResource(destination);
    VulkanViewBase* counted = vulkanView(view);
    if (to == nullptr || counted == nullptr || counted->counter.buffer == VK_NULL_HANDLE || !checkStructureCountTarget(*to, offset)) {
        refuse("CopyStructureCount");
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    endRendering();
    const VkBufferCopy copy{0, offset, 4};
    vkCmdCopyBuffer(m_queue.commandsOutsideRendering(), counted->counter.buffer, to->buffer.buffer, 1, &copy);
    m_queue.barrier();
    touch(*to);
}

void VulkanContext::ResolveSubresource(ID3D11Resource* destination, UINT destinationSubresource, ID3D11Resource* source, UINT sourceSubresource,
                                       DXGI_FORMAT format) {
    VulkanResourceBase* to = vulkanResource(destination);
    VulkanResourceBase* from = vulkanResource(source);
    if (to == nullptr || from == nullptr || !checkResolve(*to, destinationSubresource, *from, sourceSubresource, format) || !to->isImage() ||
        !from->isImage()) {
        refuse("ResolveSubresource");
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    endRendering();
    VkImageResolve resolve{};
    resolve.srcSubresource = from->layersOf(sourceSubresource, VK_IMAGE_ASPECT_COLOR_BIT);
    resolve.dstSubresource = to->layersOf(destinationSubresource, VK_IMAGE_ASPECT_COLOR_BIT);
    resolve.extent = to->extentOf(destinationSubresource);
    vkCmdResolveImage(m_queue.commandsOutsideRendering(), from->image, VK_IMAGE_LAYOUT_GENERAL, to->image, VK_IMAGE_LAYOUT_GENERAL, 1, &resolve);
    m_queue.barrier();
    touch(*to);
    touch(*from);
}

void VulkanContext::GenerateMips(ID3D11ShaderResourceView* view) {
    VulkanViewBase* source = vulkanView(view);
    if (source == nullptr || source->target->isBuffer() || (source->target->miscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS) == 0 ||
        source->target->anyMapped()) {
        refuse("GenerateMips");
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    endRendering();
    VulkanResourceBase& target = *source->target;
    const bool volume = target.imageType == VK_IMAGE_TYPE_3D;
    const UINT firstSlice = volume ? 0 : source->extent.firstSlice;
    const UINT slices = volume ? 1 : source->extent.sliceCount;
    for (UINT mip = source->extent.firstMip + 1; mip < source->extent.firstMip + source->extent.mipCount; ++mip) {
        VkImageBlit blit{};
        blit.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, mip - 1, firstSlice, slices};
        blit.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, mip, firstSlice, slices};
        auto side = [](UINT size, UINT level) { return static_cast<std::int32_t>(std::max<UINT>(1, size >> level)); };
        blit.srcOffsets[1] = {side(target.width, mip - 1), side(target.height, mip - 1), volume ? side(target.depth, mip - 1) : 1};
        blit.dstOffsets[1] = {side(target.width, mip), side(target.height, mip), volume ? side(target.depth, mip) : 1};
        vkCmdBlitImage(m_queue.commandsOutsideRendering(), target.image, VK_IMAGE_LAYOUT_GENERAL, target.image, VK_IMAGE_LAYOUT_GENERAL, 1, &blit,
                       VK_FILTER_LINEAR);
        m_queue.barrier();
    }
    touch(target);
}

}  // namespace Platform::D3D11
