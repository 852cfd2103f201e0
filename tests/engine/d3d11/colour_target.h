// A single-level RGBA8 colour target of a given size, for tests that draw
// into a texture of their own and read it back.
#pragma once

#include <cstdint>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/renderer/render_target_binding.h"
#include "engine/rendering/texture_format.h"

namespace D3D11EngineTest {

struct ColourTarget {
    Zizuz::PRendering::PTexture2D m_texture;
    Zizuz::PRendering::PRenderTarget m_target{&m_texture};
    Zizuz::PRendering::PRenderTargetBinding m_binding = Zizuz::PRendering::initRenderTargetBinding(&m_target);

    ColourTarget(std::uint32_t width, std::uint32_t height) {
        m_texture.m_width = width;
        m_texture.m_height = height;
        m_texture.m_format = Zizuz::PRendering::findBuiltInTextureFormat("RGBA8");
        m_texture.m_textureFlags &= ~Zizuz::PRendering::PTextureCommonBase::kFlagAutomaticMipmaps;
    }
};

}  // namespace D3D11EngineTest
