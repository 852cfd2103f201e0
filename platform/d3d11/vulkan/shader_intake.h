// The shader intake of the Vulkan device, without a device: Direct3D
// bytecode translated to SPIR-V, SPIR-V taken as it is, both validated before
// any driver sees them, with their descriptor bindings moved into the range
// of their stage and listed for the pipeline layouts.
#pragma once

#include <vulkan/vulkan.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::D3D11 {

enum class ShaderStage : std::uint8_t { Vertex, Pixel, Geometry, Hull, Domain, Compute };
constexpr std::uint32_t kShaderStageCount = 6;

// The binding scheme: each stage has 64 bindings of set 0; within them
// constant buffers b0..b15 at 0, shader resources t0..t15 at 16, samplers
// s0..s15 at 32, unordered views u0..u7 at 48 and their counters at 56. The
// back end's own SPIR-V shaders are built with these shifts (stage 0).
constexpr std::uint32_t kStageBindingSpan = 64;
constexpr std::uint32_t kConstantBufferBinding = 0;
constexpr std::uint32_t kResourceBinding = 16;
constexpr std::uint32_t kSamplerBinding = 32;
constexpr std::uint32_t kUnorderedBinding = 48;
constexpr std::uint32_t kCounterBinding = 56;
constexpr std::uint32_t kBindingSlots = 16;
constexpr std::uint32_t kUnorderedSlots = 8;

struct ShaderBinding {
    std::uint32_t binding;  // within the stage's span, before the stage's base
    VkDescriptorType type;
};

struct ShaderInput {
    std::string semantic;  // without the index
    std::uint32_t index;
    std::uint32_t location;
    bool systemValue;
};

struct PreparedShader {
    ShaderStage stage = ShaderStage::Vertex;
    std::vector<std::uint32_t> words;  // bindings moved to the stage's range
    std::vector<ShaderBinding> bindings;
    std::vector<ShaderInput> inputs;  // vertex shaders
    bool translated = false;          // from Direct3D bytecode
};

// S_OK, or E_INVALIDARG with the reason in message (the translator's or the
// validator's words, or what the checks found) for code that is malformed,
// of another stage, names registers it does not declare or of the wrong
// kind, uses registers past the scheme, or is SPIR-V that does not validate.
long prepareShader(const void* code, std::size_t length, ShaderStage stage, PreparedShader& out, std::string& message);

}  // namespace Platform::D3D11
