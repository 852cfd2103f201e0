// The back end's own shaders, compiled at build time and embedded. The
// stored length counts two bytes more than the code, as the shipped tables
// always did; the code is the stored length minus 2.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {

struct PEmbeddedShader {
    const unsigned char* m_bytes;
    std::uint32_t m_storedLength;

    std::uint32_t codeLength() const { return m_storedLength >= 2 ? m_storedLength - 2 : 0; }
};

extern const PEmbeddedShader kDebugDrawVertexShader;
// Untextured, 2D, 2D array, cube map, cube-map array.
extern const PEmbeddedShader kDebugDrawPixelShaders[5];
extern const PEmbeddedShader kClearVertexShader;
// Shader N writes targets 0 to N (N = 0 .. 7).
extern const PEmbeddedShader kClearPixelShaders[8];
extern const PEmbeddedShader kDrawArgsComputeShader;

}  // namespace PRendering
}  // namespace Zizuz
