// Compiled containers that do what the Direct3D 11 tests' HLSL shaders do
// (tests/platform/d3d11/shaders), written with the assembler: each twin has
// the name of its HLSL file and gives the same pictures and buffers.
#pragma once

#include <cstdint>
#include <vector>

namespace ZizuzTools {
namespace Dxbc {

struct TestShaderTwin {
    const char* m_name;
    std::vector<std::uint8_t> (*m_write)();
};

// Every twin, in the order of their names.
const std::vector<TestShaderTwin>& testShaderTwins();
// The twin's container, or nothing for a name without one.
std::vector<std::uint8_t> writeTestShaderTwin(const char* name);

}  // namespace Dxbc
}  // namespace ZizuzTools
