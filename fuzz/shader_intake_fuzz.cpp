// Fuzz target of the Vulkan device's shader intake, without a device: the
// first byte picks the stage (low bits) and whether a container's checksum
// is made right first (top bit, so that changed programs reach the
// translator), the rest is Direct3D bytecode or SPIR-V to be translated,
// validated and have its bindings moved. What it accepts is carried on into
// the pipeline's plan as the device makes it before the driver sees it: the
// push-descriptor set's bindings, which must be distinct and inside the
// stage's span, and for a vertex shader its inputs matched to an input
// layout made of them (each found, no location twice) and to a layout that
// lacks them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d11/vulkan/pipeline_plan.h"
#include "platform/d3d11/vulkan/shader_intake.h"
#include "platform/d3d11/vulkan/vulkan_state.h"
#include "tools/dxbc/dxbc_writer.h"

namespace {

using namespace Platform::D3D11;

void planPipeline(const PreparedShader& prepared) {
    const PreparedShader* shaders[1] = {&prepared};
    const PipelineBindingPlan plan = planPipelineBindings(shaders, 1);
    const std::uint32_t base = static_cast<std::uint32_t>(prepared.stage) * kStageBindingSpan;
    for (std::size_t n = 0; n < plan.bindings.size(); ++n) {
        const std::uint32_t binding = plan.bindings[n].binding;
        if (binding < base || binding >= base + kStageBindingSpan || (n > 0 && plan.bindings[n - 1].binding == binding)) {
            std::abort();
        }
    }
    if (prepared.stage != ShaderStage::Vertex) {
        return;
    }
    std::vector<VulkanInputElement> layout;
    UINT offset = 0;
    for (const ShaderInput& input : prepared.inputs) {
        layout.push_back({input.semantic, input.index, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, offset, false, 0});
        offset += 16;
    }
    VertexInputPlan inputs;
    if (!planVertexInputs(prepared, layout.data(), layout.size(), inputs) || inputs.bindings.size() > 1) {
        std::abort();
    }
    for (std::size_t a = 0; a < inputs.attributes.size(); ++a) {
        for (std::size_t b = a + 1; b < inputs.attributes.size(); ++b) {
            if (inputs.attributes[a].location == inputs.attributes[b].location) {
                std::abort();
            }
        }
    }
    const bool needsInputs = std::any_of(prepared.inputs.begin(), prepared.inputs.end(),
                                         [](const ShaderInput& input) { return !input.systemValue; });
    if (planVertexInputs(prepared, nullptr, 0, inputs) == needsInputs) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto stage = static_cast<Platform::D3D11::ShaderStage>((data[0] & 0x7F) % Platform::D3D11::kShaderStageCount);
    std::vector<std::uint8_t> code(data + 1, data + size);
    if ((data[0] & 0x80) != 0 && code.size() >= 32 && std::memcmp(code.data(), "DXBC", 4) == 0) {
        ZizuzTools::Dxbc::updateChecksum(code);
    }
    Platform::D3D11::PreparedShader prepared;
    std::string message;
    if (Platform::D3D11::prepareShader(code.data(), code.size(), stage, prepared, message) != 0) {
        return 0;
    }
    planPipeline(prepared);
    return 0;
}
