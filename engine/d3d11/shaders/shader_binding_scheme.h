// The one binding scheme of the back end's own shaders: HLSL registers of
// each kind move to their own range of SPIR-V bindings. The shader build
// reads these numbers from this file.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {

constexpr std::uint32_t kShaderConstantBufferBindingShift = 0;
constexpr std::uint32_t kShaderTextureBindingShift = 16;
constexpr std::uint32_t kShaderSamplerBindingShift = 32;
constexpr std::uint32_t kShaderUnorderedBindingShift = 48;

}  // namespace PRendering
}  // namespace Zizuz
