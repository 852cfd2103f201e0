// The pipeline cache of a Vulkan device: push-descriptor set layouts and
// pipeline layouts from the bindings the shaders declare, and graphics and
// compute pipelines keyed by the shaders, input layout, topology, the three
// fixed-function states, the target formats and the sample count, kept
// while their shaders and input layout live.
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/vulkan/vulkan_runtime.h"

namespace Platform::D3D11 {

class VulkanShaderBase;
class VulkanInputLayout;
class VulkanQueue;

struct VulkanPipelineLayout {
    VkDescriptorSetLayout set = VK_NULL_HANDLE;
    VkPipelineLayout layout = VK_NULL_HANDLE;
    // Absolute binding numbers (stage span included) and their types.
    std::vector<VkDescriptorSetLayoutBinding> bindings;
};

struct GraphicsPipelineKey {
    std::uint64_t shaders[5] = {};  // vertex, pixel, geometry, hull, domain
    std::uint64_t inputLayout = 0;
    std::uint64_t rasterizer = 0, blend = 0, depthStencil = 0;
    std::uint32_t topology = 0;
    std::uint32_t colourCount = 0;
    VkFormat colours[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT] = {};
    VkFormat depthFormat = VK_FORMAT_UNDEFINED;
    VkImageAspectFlags depthAspects = 0;
    std::uint32_t samples = 1;
    std::uint32_t sampleMask = 0xFFFFFFFFu;
    // Compared as bytes: every member is 4 or 8 bytes wide, so there is no padding.
    bool operator<(const GraphicsPipelineKey& other) const;
};

// What a graphics pipeline is made of; null states are Direct3D's defaults.
struct GraphicsPipelineParts {
    VulkanShaderBase* shaders[5] = {};
    const VulkanInputLayout* inputLayout = nullptr;
    const D3D11_RASTERIZER_DESC* rasterizer = nullptr;
    const D3D11_BLEND_DESC* blend = nullptr;
    const D3D11_DEPTH_STENCIL_DESC* depthStencil = nullptr;
};

class VulkanPipelines {
public:
    explicit VulkanPipelines(VulkanRuntime& runtime) : m_runtime(runtime) {}
    ~VulkanPipelines();

    // Null (logged) when the shaders cannot go together.
    VkPipeline graphics(const GraphicsPipelineKey& key, const GraphicsPipelineParts& parts, const VulkanPipelineLayout** layout);
    VkPipeline compute(VulkanShaderBase& shader, const VulkanPipelineLayout** layout);
    // Drops the pipelines made with the object of that identity (a shader or
    // an input layout being released); each is destroyed once the batches
    // recorded so far are done.
    void forget(std::uint64_t objectId, VulkanQueue& queue);
    // How many graphics and compute pipelines the cache holds.
    std::size_t size();

private:
    const VulkanPipelineLayout* layoutFor(VulkanShaderBase* const* shaders, std::size_t count);

    VulkanRuntime& m_runtime;
    std::mutex m_lock;
    std::map<std::vector<std::uint32_t>, std::unique_ptr<VulkanPipelineLayout>> m_layouts;
    std::map<GraphicsPipelineKey, std::pair<VkPipeline, const VulkanPipelineLayout*>> m_graphics;
    std::map<std::uint64_t, std::pair<VkPipeline, const VulkanPipelineLayout*>> m_compute;
};

}  // namespace Platform::D3D11
