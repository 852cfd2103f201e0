// Fuzz target of the Vulkan device's shader intake, without a device: the
// first byte picks the stage (low bits) and whether a container's checksum
// is made right first (top bit, so that changed programs reach the
// translator), the rest is Direct3D bytecode or SPIR-V to be translated,
// validated and have its bindings moved.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d11/vulkan/shader_intake.h"
#include "tools/dxbc/dxbc_writer.h"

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
    Platform::D3D11::prepareShader(code.data(), code.size(), stage, prepared, message);
    return 0;
}
