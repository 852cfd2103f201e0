// What a pipeline of the Vulkan device is made of before the driver sees it:
// the one push-descriptor set's bindings, gathered from its shaders, and the
// vertex shader's inputs matched to the input layout's elements.
#pragma once

#include <vulkan/vulkan.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d11/vulkan/shader_intake.h"

namespace Platform::D3D11 {

struct VulkanInputElement;

// The Vulkan stage of a shader stage.
VkShaderStageFlagBits vulkanStageBit(ShaderStage stage);

struct PipelineBindingPlan {
    // Absolute binding numbers (the stage's span included), in order.
    std::vector<VkDescriptorSetLayoutBinding> bindings;
    // Binding numbers and types in turn: the key the set layouts are kept by.
    std::vector<std::uint32_t> key;
};

// The bindings of the shaders given (null entries skipped).
PipelineBindingPlan planPipelineBindings(const PreparedShader* const* shaders, std::size_t count);

struct VertexInputPlan {
    std::vector<VkVertexInputAttributeDescription> attributes;
    std::vector<VkVertexInputBindingDescription> bindings;
    // The input the layout lacks, as semantic and index ("TEXCOORD1").
    std::string missing;
};

// Each input of the vertex shader that is no system value from the layout
// element of its semantic (case aside) and index, the last such element
// where several match; one vertex binding per slot used. False, with the
// input named in missing, when the layout (or its absence) lacks one.
bool planVertexInputs(const PreparedShader& vertex, const VulkanInputElement* elements, std::size_t elementCount,
                      VertexInputPlan& out);

}  // namespace Platform::D3D11
