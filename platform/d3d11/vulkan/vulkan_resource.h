// Buffers and textures of the Vulkan device. Default and immutable resources
// live in device memory (images keep the general layout for their whole life);
// staging resources are host-visible buffers in Direct3D's subresource
// layout; dynamic buffers are host-visible and renamed by write-discard maps;
// dynamic textures are images written through uploads at Unmap.
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>
#include <vector>

#include "platform/d3d11/vulkan/vulkan_child.h"
#include "platform/d3d11/resource_shape.h"
#include "platform/d3d11/vulkan/vulkan_depth_texels.h"
#include "platform/d3d11/vulkan/vulkan_queue.h"

namespace Platform::D3D11 {

class VulkanDevice;

class VulkanResourceBase : public ResourceShape {
public:
    explicit VulkanResourceBase(VulkanDevice* owner) : device(owner) {}
    ~VulkanResourceBase() override;

    VulkanDevice* device;
    // Textures other than staging ones.
    VkImage image = VK_NULL_HANDLE;
    VkDeviceMemory imageMemory = VK_NULL_HANDLE;
    VkFormat imageFormat = VK_FORMAT_UNDEFINED;
    VkImageAspectFlags aspects = 0;
    VkImageType imageType = VK_IMAGE_TYPE_2D;
    // Buffers, and the memory of staging textures; the current copy of a dynamic buffer.
    VulkanAllocation buffer;
    VkBufferUsageFlags bufferUsage = 0;
    // How often a write-discard map has renamed the buffer: views made on an
    // earlier copy follow it (VulkanViewBase::currentBufferView).
    std::uint64_t bufferCopy = 0;
    // Staging textures of depth groups, per subresource: where copies from
    // depth images land before a map puts them into Direct3D's texels.
    std::vector<DepthScratch> depthScratch;
    // The serial of the batch that last used (read or wrote) the resource.
    std::uint64_t lastUse = 0;
    // The queue's barrier epochs in which rendering last wrote and last read
    // the resource (VulkanQueue::epoch).
    std::uint64_t writtenEpoch = 0;
    std::uint64_t readEpoch = 0;
    // Dynamic textures: the upload a map handed out, per subresource, in
    // memory of its own that lives until the unmap's copy has run (a map may
    // be held across many batches, which the upload ring would reuse).
    std::vector<VulkanUpload> mapUploads;
    std::vector<VulkanAllocation> mapMemory;

    bool isImage() const { return image != VK_NULL_HANDLE; }
    bool hostBacked() const { return usage == D3D11_USAGE_STAGING || (usage == D3D11_USAGE_DYNAMIC && isBuffer()); }
    // The range of image subresources of a Direct3D subresource index.
    VkImageSubresourceLayers layersOf(UINT subresource, VkImageAspectFlags aspect) const;
    VkExtent3D extentOf(UINT subresource) const;
};

VulkanResourceBase* vulkanResource(ID3D11Resource* resource);

template <class Interface>
struct VulkanResourceInterfaceId;
template <>
struct VulkanResourceInterfaceId<ID3D11Buffer> {
    static constexpr const IID& value = IID_ID3D11Buffer;
};
template <>
struct VulkanResourceInterfaceId<ID3D11Texture2D> {
    static constexpr const IID& value = IID_ID3D11Texture2D;
};
template <>
struct VulkanResourceInterfaceId<ID3D11Texture3D> {
    static constexpr const IID& value = IID_ID3D11Texture3D;
};

template <class Interface, class Desc>
class VulkanResource final : public DeviceChildOf<VulkanDevice, Interface>, public VulkanResourceBase {
public:
    VulkanResource(VulkanDevice* owner, const Desc& desc) : DeviceChildOf<VulkanDevice, Interface>(owner), VulkanResourceBase(owner), m_desc(desc) {
        resource = this;
    }

    void GetType(D3D11_RESOURCE_DIMENSION* type) override {
        if (type != nullptr) {
            *type = dimension;
        }
    }
    void GetDesc(Desc* desc) override {
        if (desc != nullptr) {
            *desc = m_desc;
        }
    }

protected:
    bool answers(REFIID riid) const override { return riid == IID_ID3D11Resource || riid == VulkanResourceInterfaceId<Interface>::value; }

private:
    Desc m_desc;
};

using VulkanBuffer = VulkanResource<ID3D11Buffer, D3D11_BUFFER_DESC>;
using VulkanTexture2D = VulkanResource<ID3D11Texture2D, D3D11_TEXTURE2D_DESC>;
using VulkanTexture3D = VulkanResource<ID3D11Texture3D, D3D11_TEXTURE3D_DESC>;

}  // namespace Platform::D3D11
