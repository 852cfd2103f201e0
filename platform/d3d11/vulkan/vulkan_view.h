// Views of the Vulkan device: image views of the subresources a view covers
// (with the usage of that view kind only), buffer ranges, texel-buffer views
// of typed buffer views, and the counter buffer of append and counter views.
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>

#include "platform/d3d11/vulkan/vulkan_child.h"
#include "platform/d3d11/view_checks.h"
#include "platform/d3d11/vulkan/vulkan_resource.h"

namespace Platform::D3D11 {

class VulkanViewBase {
public:
    virtual ~VulkanViewBase();

    VulkanDevice* device = nullptr;
    ID3D11Resource* resource = nullptr;  // referenced by the view
    VulkanResourceBase* target = nullptr;
    ViewExtent extent;
    VkImageView imageView = VK_NULL_HANDLE;
    VkImageViewType viewType = VK_IMAGE_VIEW_TYPE_2D;
    VkFormat viewFormat = VK_FORMAT_UNDEFINED;
    VkImageAspectFlags aspect = 0;
    VkBufferView bufferView = VK_NULL_HANDLE;
    // The texel kind bufferView was made for, and the copy of the buffer it
    // views (the buffer's rename count then).
    VkBufferUsageFlags texelUsage = 0;
    std::uint64_t viewedCopy = 0;
    // Append and counter views: the hidden counter (4 bytes).
    VulkanAllocation counter;
    VkBufferView counterView = VK_NULL_HANDLE;
    // The subresources the view covers.
    VkImageSubresourceRange range() const;
    // The texel-buffer view of the buffer's current copy: a write-discard map
    // renames a dynamic buffer, so a view made on an earlier copy is made
    // again on the current one, the old view released once the batches that
    // may use it are done. Null when the view has no texel-buffer view.
    VkBufferView currentBufferView();
};

VulkanViewBase* vulkanView(ID3D11View* view);

template <class Interface, class Desc>
class VulkanView final : public DeviceChildOf<VulkanDevice, Interface>, public VulkanViewBase {
public:
    VulkanView(VulkanDevice* owner, ID3D11Resource* viewed, VulkanResourceBase* viewedTarget, const Desc& desc, const ViewExtent& viewExtent)
        : DeviceChildOf<VulkanDevice, Interface>(owner), m_desc(desc) {
        viewed->AddRef();
        device = owner;
        resource = viewed;
        target = viewedTarget;
        extent = viewExtent;
    }
    ~VulkanView() override { resource->Release(); }

    void GetResource(ID3D11Resource** out) override {
        if (out != nullptr) {
            resource->AddRef();
            *out = resource;
        }
    }
    void GetDesc(Desc* desc) override {
        if (desc != nullptr) {
            *desc = m_desc;
        }
    }
    const Desc& desc() const { return m_desc; }

private:
    Desc m_desc;
};

using VulkanShaderResourceView = VulkanView<ID3D11ShaderResourceView, D3D11_SHADER_RESOURCE_VIEW_DESC>;
using VulkanRenderTargetView = VulkanView<ID3D11RenderTargetView, D3D11_RENDER_TARGET_VIEW_DESC>;
using VulkanDepthStencilView = VulkanView<ID3D11DepthStencilView, D3D11_DEPTH_STENCIL_VIEW_DESC>;
using VulkanUnorderedAccessView = VulkanView<ID3D11UnorderedAccessView, D3D11_UNORDERED_ACCESS_VIEW_DESC>;

}  // namespace Platform::D3D11
