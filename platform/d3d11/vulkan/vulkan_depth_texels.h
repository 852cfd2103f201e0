// Depth and stencil texels between Direct3D's interleaved layout and the
// per-aspect copies of Vulkan. Copies from a depth image into a staging
// texture land, per subresource, in a scratch area after the subresources
// (depth, then stencil, each packed as Vulkan copies them) until a map
// interleaves them; uploads into depth images are split per aspect on the
// CPU into the upload ring.
#pragma once

#include <vulkan/vulkan.h>

#include <cstddef>
#include <cstdint>

#include "platform/d3d11/transfer_checks.h"

namespace Platform::D3D11 {

class VulkanQueue;
class VulkanResourceBase;

// Where a staging subresource's copied depth and stencil wait for a map.
struct DepthScratch {
    VkDeviceSize depth = 0;
    VkDeviceSize stencil = 0;
    VkFormat format = VK_FORMAT_UNDEFINED;  // of the image copied from
    Region pending{};
    bool isPending = false;
};

// Lays out the scratch areas of a staging texture from offset on and gives
// the bytes they take (0 for formats that never hold copies of depth images
// needing one).
VkDeviceSize layOutDepthScratch(VulkanResourceBase& staging, VkDeviceSize offset);

// Records the copies of a region of a depth image into a staging texture's
// scratch; the subresource's scratch must not be pending.
void copyDepthToScratch(VkCommandBuffer commands, VulkanResourceBase& to, UINT toSubresource, UINT x, UINT y, UINT z,
                        const VulkanResourceBase& from, UINT fromSubresource, const Region& source);

bool depthScratchPending(const VulkanResourceBase& staging);
bool depthScratchPending(const VulkanResourceBase& staging, UINT subresource);
// Interleaves every pending scratch into the staging texels, once the
// copies that filled them have completed.
void mergeDepthScratch(VulkanResourceBase& staging);

// Records an upload of texels in Direct3D's layout (first texel of the
// region at texels) into a region of a depth image; false when the upload
// ring is out of memory.
bool uploadDepthTexels(VulkanQueue& queue, const VulkanResourceBase& image, UINT subresource, const Region& region, const std::uint8_t* texels,
                       std::size_t rowPitch, std::size_t depthPitch);

}  // namespace Platform::D3D11
