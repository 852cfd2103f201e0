// Fuzz target of the shader bytecode reader: any bytes, as a container or
// a SPIR-V module, with the signature check run on what was read.
#include <cstddef>
#include <cstdint>

#include "platform/d3d11/shader_bytecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Platform::D3D11::BytecodeInfo info;
    if (Platform::D3D11::readBytecode(data, size, &info)) {
        const Platform::D3D11::InputElementName names[2] = {{"POSITION", 0}, {"TEXCOORD", 1}};
        Platform::D3D11::layoutMatchesSignature(names, 2, info.inputSignature);
        for (std::uint32_t index = 0; index < info.inputSignature.count; ++index) {
            volatile char first = info.inputSignature.elements[index].semanticName[0];
            (void)first;
        }
    }
    return 0;
}
