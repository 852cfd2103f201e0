// Depth and stencil texels between Direct3D's layout and Vulkan's aspects.
// Implements: the scratch areas of staging textures in the 16-bit, R24G8 and
// R32G8X24 groups (a 16-bit group member may receive a D16 copy whose place
// in the texels is not 4-byte aligned, as Vulkan requires of depth copies),
// their interleaving at map time (R24G8: depth in the low 24 bits, stencil in
// the top byte; R32G8X24: the float, the stencil byte and three zero bytes),
// and the split of uploads into packed depth and stencil.
#include "platform/d3d11/vulkan/vulkan_depth_texels.h"

#include <cstring>
#include <vector>

#include "platform/d3d11/vulkan/vulkan_queue.h"
#include "platform/d3d11/vulkan/vulkan_resource.h"

namespace Platform::D3D11 {
namespace {

// Moves depth and stencil between Direct3D texels that hold both and the packed one-aspect arrays
// that Vulkan copies. For reads, layOutDepthScratch reserves room behind a staging texture,
// copyDepthToScratch records the GPU copy and marks the subresource pending, and mergeDepthScratch
// later writes the texels on the CPU through the mapped buffer. These steps share the DepthScratch
// entries, one per subresource, so the layout has to come first and the merge has to wait until
// the copies have completed. For writes, uploadDepthTexels splits texels into upload memory and
// records the copy into the image at once, with no pending state.
constexpr VkDeviceSize align16(VkDeviceSize value) { return (value + 15) & ~VkDeviceSize(15); }

// The bytes of a depth texel as Vulkan copies it: 2 for D16, else 4.
std::size_t vulkanDepthBytes(VkFormat format) { return format == VK_FORMAT_D16_UNORM ? 2 : 4; }

bool hasStencil(VkFormat format) { return format == VK_FORMAT_D24_UNORM_S8_UINT || format == VK_FORMAT_D32_SFLOAT_S8_UINT; }

// The depth image format a staging texture's group copies from.
VkFormat scratchFormatOf(const ResourceShape& staging) {
    // Buffers, textures without a known format and textures of any other usage get no scratch;
    // VK_FORMAT_UNDEFINED is how layOutDepthScratch learns that.
    if (staging.usage != D3D11_USAGE_STAGING || staging.isBuffer() || staging.format == nullptr) {
        return VK_FORMAT_UNDEFINED;
    }
    switch (staging.format->family) {
        case DXGI_FORMAT_R16_TYPELESS: return VK_FORMAT_D16_UNORM;
        case DXGI_FORMAT_R24G8_TYPELESS: return VK_FORMAT_D24_UNORM_S8_UINT;
        case DXGI_FORMAT_R32G8X24_TYPELESS: return VK_FORMAT_D32_SFLOAT_S8_UINT;
        default: return VK_FORMAT_UNDEFINED;
    }
}

// One Direct3D texel from its packed depth and stencil.
void interleave(VkFormat format, const std::uint8_t* depth, std::uint8_t stencil, std::uint8_t* texel) {
    switch (format) {
        case VK_FORMAT_D24_UNORM_S8_UINT: {
            std::uint32_t packed = 0;
            std::memcpy(&packed, depth, 4);
            // Vulkan leaves the top byte of a copied D24 depth word undefined, so it is masked off
            // before the stencil goes in. Depth 0xFFABCDEF with stencil 0x12 becomes 0x12ABCDEF.
            packed = (packed & 0xFFFFFFu) | (static_cast<std::uint32_t>(stencil) << 24);
            std::memcpy(texel, &packed, 4);
            break;
        }
        case VK_FORMAT_D32_SFLOAT_S8_UINT:
            std::memcpy(texel, depth, 4);
            texel[4] = stencil;
            // The staging memory may hold older data here, so the three padding bytes are cleared
            // rather than skipped.
            texel[5] = texel[6] = texel[7] = 0;
            break;
        default:
            std::memcpy(texel, depth, vulkanDepthBytes(format));
            break;
    }
}

// The packed depth and stencil of one Direct3D texel.
void split(VkFormat format, const std::uint8_t* texel, std::uint8_t* depth, std::uint8_t* stencil) {
    switch (format) {
        case VK_FORMAT_D24_UNORM_S8_UINT: {
            std::uint32_t packed = 0;
            std::memcpy(&packed, texel, 4);
            const std::uint32_t value = packed & 0xFFFFFFu;
            // The stencil byte is cleared from the depth word and handed out separately, the
            // reverse of interleave: 0x12ABCDEF gives depth 0x00ABCDEF and stencil 0x12.
            std::memcpy(depth, &value, 4);
            *stencil = static_cast<std::uint8_t>(packed >> 24);
            break;
        }
        case VK_FORMAT_D32_SFLOAT_S8_UINT:
            std::memcpy(depth, texel, 4);
            *stencil = texel[4];
            break;
        default:
            std::memcpy(depth, texel, vulkanDepthBytes(format));
            break;
    }
}

// The first factor is widened to size_t, so the whole product is computed at that width. The
// bounds are unsigned and must be ordered; equal bounds on an axis give 0.
std::size_t texelsOf(const Region& region) {
    return static_cast<std::size_t>(region.right - region.left) * (region.bottom - region.top) * (region.back - region.front);
}

VkBufferImageCopy aspectCopy(VkDeviceSize offset, const Region& region, VkImageSubresourceLayers layers, VkImageAspectFlags aspect,
                             VkOffset3D at) {
    VkBufferImageCopy copy{};
    copy.bufferOffset = offset;
    // Row length and image height count texels, not bytes, and equal the region's own size, so the
    // buffer side is tightly packed whatever the pitch of the Direct3D texels. The CPU loops rely
    // on this when they step through it with one running index.
    copy.bufferRowLength = region.right - region.left;
    copy.bufferImageHeight = region.bottom - region.top;
    copy.imageSubresource = layers;
    // Vulkan takes a single aspect per region in copies between buffers and images, so the
    // caller's mask is replaced and depth and stencil each need a copy of their own.
    copy.imageSubresource.aspectMask = aspect;
    copy.imageOffset = at;
    copy.imageExtent = {region.right - region.left, region.bottom - region.top, region.back - region.front};
    return copy;
}

}  // namespace

// Walks the subresources with a cursor aligned to 16 bytes, which also meets Vulkan's 4-byte rule
// for depth copies. One 3x3 R24G8 subresource at offset 36 puts depth at 48, its 36 bytes end at
// 84, stencil starts at 96 and ends at 105, and the cursor stops at 112. The result is 76, which
// includes the padding before the first area.
VkDeviceSize layOutDepthScratch(VulkanResourceBase& staging, VkDeviceSize offset) {
    const VkFormat format = scratchFormatOf(staging);
    staging.depthScratch.clear();
    if (format == VK_FORMAT_UNDEFINED) {
        return 0;
    }
    VkDeviceSize cursor = align16(offset);
    for (const SubresourceLayout& layout : staging.subresources) {
        const VkDeviceSize texels = static_cast<VkDeviceSize>(layout.width) * layout.height * layout.depth;
        DepthScratch scratch;
        scratch.depth = cursor;
        cursor = align16(cursor + texels * vulkanDepthBytes(format));
        // For D16 this is merely the start of the next area; no stencil space is reserved and the
        // offset is not read through.
        scratch.stencil = cursor;
        if (hasStencil(format)) {
            cursor = align16(cursor + texels);
        }
        staging.depthScratch.push_back(scratch);
    }
    return cursor - offset;
}

// The source region picks the texels in the image, while x, y and z say where they belong in the
// staging texture. The copy fills the scratch from its start, and the destination box is kept for
// the merge. The staging texture must already have an entry for toSubresource, and each entry
// remembers a single box, so a second copy before a merge would replace the first.
void copyDepthToScratch(VkCommandBuffer commands, VulkanResourceBase& to, UINT toSubresource, UINT x, UINT y, UINT z,
                        const VulkanResourceBase& from, UINT fromSubresource, const Region& source) {
    DepthScratch& scratch = to.depthScratch[toSubresource];
    const VkOffset3D at{static_cast<std::int32_t>(source.left), static_cast<std::int32_t>(source.top), static_cast<std::int32_t>(source.front)};
    const VkImageSubresourceLayers layers = from.layersOf(fromSubresource, from.aspects);
    VkBufferImageCopy copies[2] = {aspectCopy(scratch.depth, source, layers, VK_IMAGE_ASPECT_DEPTH_BIT, at),
                                   aspectCopy(scratch.stencil, source, layers, VK_IMAGE_ASPECT_STENCIL_BIT, at)};
    // Both regions are filled in above, but the stencil one is passed on only if the image has
    // that aspect.
    const std::uint32_t count = (from.aspects & VK_IMAGE_ASPECT_STENCIL_BIT) != 0 ? 2 : 1;
    vkCmdCopyImageToBuffer(commands, from.image, VK_IMAGE_LAYOUT_GENERAL, to.buffer.buffer, count, copies);
    scratch.format = from.imageFormat;
    // The box is in staging coordinates: a source spanning 8 to 24 in x, copied to x = 4, is
    // pending from 4 to 20.
    scratch.pending = {x, y, z, x + (source.right - source.left), y + (source.bottom - source.top), z + (source.back - source.front)};
    scratch.isPending = true;
}

bool depthScratchPending(const VulkanResourceBase& staging) {
    for (const DepthScratch& scratch : staging.depthScratch) {
        if (scratch.isPending) {
            return true;
        }
    }
    return false;
}

bool depthScratchPending(const VulkanResourceBase& staging, UINT subresource) {
    // The bounds test also answers false for textures without scratch, whose list is empty.
    return subresource < staging.depthScratch.size() && staging.depthScratch[subresource].isPending;
}

// Runs on the CPU through the persistent mapping and touches just the pending boxes, so texels
// outside them keep their contents. Calling it again without a new copy does nothing.
void mergeDepthScratch(VulkanResourceBase& staging) {
    for (std::size_t i = 0; i < staging.depthScratch.size(); ++i) {
        DepthScratch& scratch = staging.depthScratch[i];
        if (!scratch.isPending) {
            continue;
        }
        scratch.isPending = false;
        const SubresourceLayout& layout = staging.subresources[i];
        const Region& region = scratch.pending;
        const std::size_t depthBytes = vulkanDepthBytes(scratch.format);
        const std::uint8_t* depth = staging.buffer.mapped + scratch.depth;
        const std::uint8_t* stencil = staging.buffer.mapped + scratch.stencil;
        const std::size_t texelBytes = staging.format->bytes;
        // The scratch is packed in x, then y, then z order, so one index follows it while the
        // destination is addressed by its row and depth pitches.
        std::size_t index = 0;
        for (UINT z = region.front; z < region.back; ++z) {
            for (UINT y = region.top; y < region.bottom; ++y) {
                std::uint8_t* row = staging.buffer.mapped + layout.offset + static_cast<std::size_t>(z) * layout.depthPitch +
                                    static_cast<std::size_t>(y) * layout.rowPitch;
                for (UINT x = region.left; x < region.right; ++x, ++index) {
                    interleave(scratch.format, depth + index * depthBytes, hasStencil(scratch.format) ? stencil[index] : 0,
                               row + static_cast<std::size_t>(x) * texelBytes);
                }
            }
        }
    }
}

// Reserves one block of upload memory with packed depth first and packed stencil behind it, splits
// the texels into it row by row, then records one copy per aspect. If the reservation fails,
// nothing has been recorded.
bool uploadDepthTexels(VulkanQueue& queue, const VulkanResourceBase& image, UINT subresource, const Region& region, const std::uint8_t* texels,
                       std::size_t rowPitch, std::size_t depthPitch) {
    const VkFormat format = image.imageFormat;
    const std::size_t count = texelsOf(region);
    const std::size_t depthBytes = vulkanDepthBytes(format);
    // Stencil starts at the next multiple of 16: nine D24 texels take 36 bytes, so stencil starts
    // at 48 and the block is 57 bytes long.
    const VkDeviceSize stencilAt = align16(count * depthBytes);
    VulkanUpload upload;
    if (!queue.upload(stencilAt + (hasStencil(format) ? count : 0), upload)) {
        return false;
    }
    const std::size_t texelBytes = image.format->bytes;
    // Stands in as the stencil target for depth-only formats, for which split leaves the pointer
    // untouched.
    std::uint8_t unused = 0;
    std::size_t index = 0;
    for (UINT z = 0; z < region.back - region.front; ++z) {
        for (UINT y = 0; y < region.bottom - region.top; ++y) {
            const std::uint8_t* row = texels + z * depthPitch + y * rowPitch;
            for (UINT x = 0; x < region.right - region.left; ++x, ++index) {
                std::uint8_t* stencil = hasStencil(format) ? upload.data + stencilAt + index : &unused;
                split(format, row + x * texelBytes, upload.data + index * depthBytes, stencil);
            }
        }
    }
    const VkOffset3D at{static_cast<std::int32_t>(region.left), static_cast<std::int32_t>(region.top), static_cast<std::int32_t>(region.front)};
    const VkImageSubresourceLayers layers = image.layersOf(subresource, image.aspects);
    VkBufferImageCopy copies[2] = {aspectCopy(upload.offset, region, layers, VK_IMAGE_ASPECT_DEPTH_BIT, at),
                                   aspectCopy(upload.offset + stencilAt, region, layers, VK_IMAGE_ASPECT_STENCIL_BIT, at)};
    // Vulkan forbids this copy inside a render pass instance, hence the command buffer asked for
    // here.
    vkCmdCopyBufferToImage(queue.commandsOutsideRendering(), upload.buffer, image.image, VK_IMAGE_LAYOUT_GENERAL, hasStencil(format) ? 2 : 1,
                           copies);
    return true;
}

}  // namespace Platform::D3D11
