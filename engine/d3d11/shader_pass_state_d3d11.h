// The Direct3D 11 part of a shader pass's fixed-function state: the
// rasterizer, depth-stencil and blend descriptions and the state objects
// made from them.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/rendering/shader_base.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PRendering {

class PShaderPassStateD3D11 : public PShaderPassStateBase {
    ZIZUZ_REFLECTED_CLASS();

    // The state of a pass that was not loaded: solid, no culling, no depth
    // test, render target 0 writing nothing.
    PShaderPassStateD3D11();
    ~PShaderPassStateD3D11();
    PShaderPassStateD3D11(const PShaderPassStateD3D11&) = delete;
    PShaderPassStateD3D11& operator=(const PShaderPassStateD3D11&) = delete;

    // Creates whichever of the rasterizer, wireframe rasterizer, blend and
    // depth-stencil objects is absent, each under the device-context lock; 9
    // as soon as the device refuses one (those made stay). Nothing without a
    // device.
    PResult createStateObjects();
    void releaseStateObjects();

    D3D11_RASTERIZER_DESC m_rasterDesc;
    D3D11_DEPTH_STENCIL_DESC m_depthDesc;
    D3D11_BLEND_DESC m_blendDesc;
    ID3D11RasterizerState* m_rasterState = nullptr;
    ID3D11RasterizerState* m_wireframeRasterState = nullptr;
    ID3D11DepthStencilState* m_depthStencilState = nullptr;
    ID3D11BlendState* m_blendState = nullptr;
    std::uint8_t m_stencilRef = 0;
};

}  // namespace PRendering
}  // namespace Zizuz
