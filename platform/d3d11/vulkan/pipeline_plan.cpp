/*
 * Turns prepared shaders into plain Vulkan description structures without calling the driver. One
 * path merges the bindings of a pipeline's shaders into a sorted list with a matching key; the
 * other pairs vertex shader inputs with layout elements. The two share no state and can run in
 * either order.
 */
#include "platform/d3d11/vulkan/pipeline_plan.h"

#include <algorithm>
#include <strings.h>

#include "platform/d3d11/vulkan/vulkan_format.h"
#include "platform/d3d11/vulkan/vulkan_state.h"

namespace Platform::D3D11 {
VkShaderStageFlagBits vulkanStageBit(ShaderStage stage) {
    // Indexed by the numeric value of ShaderStage, so the entries must stay in that enum's order.
    static constexpr VkShaderStageFlagBits kStageBits[kShaderStageCount] = {
        VK_SHADER_STAGE_VERTEX_BIT, VK_SHADER_STAGE_FRAGMENT_BIT, VK_SHADER_STAGE_GEOMETRY_BIT,
        VK_SHADER_STAGE_TESSELLATION_CONTROL_BIT, VK_SHADER_STAGE_TESSELLATION_EVALUATION_BIT, VK_SHADER_STAGE_COMPUTE_BIT};
    return kStageBits[static_cast<int>(stage)];
}

PipelineBindingPlan planPipelineBindings(const PreparedShader* const* shaders, std::size_t count) {
    PipelineBindingPlan plan;
    for (std::size_t i = 0; i < count; ++i) {
        if (shaders[i] == nullptr) {
            continue;
        }
        const PreparedShader& code = *shaders[i];
        // Each stage owns a range of kStageBindingSpan numbers: binding 3 of the stage with value
        // 2 becomes 2 * kStageBindingSpan + 3.
        const std::uint32_t base = static_cast<std::uint32_t>(code.stage) * kStageBindingSpan;
        for (const ShaderBinding& binding : code.bindings) {
            plan.bindings.push_back({base + binding.binding, binding.type, 1,
                                     static_cast<VkShaderStageFlags>(vulkanStageBit(code.stage)), nullptr});
        }
    }
    // Sorting makes the key independent of the order in which the shaders were passed.
    std::sort(plan.bindings.begin(), plan.bindings.end(), [](const auto& a, const auto& b) { return a.binding < b.binding; });
    for (const auto& binding : plan.bindings) {
        // Stage flags are left out of the key because the offset binding number already implies
        // the stage, and the descriptor count is always 1.
        plan.key.push_back(binding.binding);
        plan.key.push_back(static_cast<std::uint32_t>(binding.descriptorType));
    }
    return plan;
}

bool planVertexInputs(const PreparedShader& vertex, const VulkanInputElement* elements, std::size_t elementCount,
                      VertexInputPlan& out) {
    out = {};
    for (const ShaderInput& input : vertex.inputs) {
        if (input.systemValue) {
            continue;
        }
        const VulkanInputElement* match = nullptr;
        for (std::size_t n = 0; n < elementCount; ++n) {
            if (elements[n].index == input.index && strcasecmp(elements[n].semantic.c_str(), input.semantic.c_str()) == 0) {
                match = &elements[n];
            }
        }
        if (match == nullptr) {
            out.missing = input.semantic + std::to_string(input.index);
            // Attributes and bindings gathered before the missing input stay in out, so they are a
            // partial result.
            return false;
        }
        out.attributes.push_back({input.location, match->slot, vulkanViewFormat(match->format), match->offset});
        // Inputs from slots 0, 0 and 1 give three attributes but two bindings. A slot's input rate
        // comes from the first matched element that uses it.
        const bool known = std::any_of(out.bindings.begin(), out.bindings.end(), [&](const auto& b) { return b.binding == match->slot; });
        if (!known) {
            out.bindings.push_back({match->slot, 0, match->perInstance ? VK_VERTEX_INPUT_RATE_INSTANCE : VK_VERTEX_INPUT_RATE_VERTEX});
        }
    }
    return true;
}

}  // namespace Platform::D3D11
