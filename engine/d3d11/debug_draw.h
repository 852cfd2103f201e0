// The back end's own drawing: coloured or textured debug primitives from
// the CPU, and clears of part of the bound targets by one triangle.
#pragma once

#include <cstdint>

#include "engine/d3d11/shader_pass_state_d3d11.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PRendering {

enum class PDebugTextureKind : std::uint8_t { None, Texture2D, Texture2DArray, Texture3D, CubeMap, CubeMapArray };

struct PDebugDrawObjects {
    static constexpr std::uint32_t kRingSize = 16;
    static constexpr std::uint32_t kVerticesPerBuffer = 4096;
    static constexpr std::uint32_t kVertexBytes = 48;

    ID3D11Buffer* m_vertexBuffers[kRingSize] = {};
    std::uint32_t m_ringIndex = 0;
    ID3D11InputLayout* m_inputLayout = nullptr;
    ID3D11Buffer* m_constantBuffer = nullptr;
    ID3D11VertexShader* m_vertexShader = nullptr;
    // Untextured, 2D, 2D array, cube map, cube-map array.
    ID3D11PixelShader* m_pixelShaders[5] = {};
    ID3D11ShaderResourceView* m_textureView = nullptr;
    PDebugTextureKind m_textureKind = PDebugTextureKind::Texture2D;
    ID3D11SamplerState* m_sampler = nullptr;
    PShaderPassStateD3D11 m_passState;
};

struct PClearObjects {
    ID3D11Buffer* m_constantBuffer = nullptr;
    ID3D11VertexShader* m_vertexShader = nullptr;
    // Shader N writes N + 1 targets.
    ID3D11PixelShader* m_pixelShaders[8] = {};
    // Record k: colour written when bit 0 is set, depth when bit 1 is set.
    PShaderPassStateD3D11 m_states[8];
};

// The 80 bytes of the debug constants: the transform's rows (its elements
// stored column by column), row 2 made half row 2 plus half row 3 so that
// depth lands in 0 .. 1, then the colour.
void buildDebugDrawConstants(const float transform[16], const float colour[4], float out[20]);

}  // namespace PRendering
}  // namespace Zizuz
