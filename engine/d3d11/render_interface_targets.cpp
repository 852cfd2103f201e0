// Clear values, target slots, viewport and scissor, and the device side of
// begin, clear and end. Rectangles come with a bottom-left origin and are
// flipped against the height of the surface bound by the last begin.
#include "engine/d3d11/render_interface.h"
#include "engine/rendering/render_statistics.h"

namespace Zizuz {
namespace PRendering {
namespace {

constexpr std::uint32_t kColourSlotCount = 8;
constexpr std::uint32_t kClearColour = 0x1;
constexpr std::uint32_t kClearDepth = 0x2;
constexpr std::uint32_t kClearStencil = 0x8;

void unpack(std::uint32_t argb, float colour[4]) {
    colour[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    colour[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    colour[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    colour[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

}  // namespace

void PRenderInterface::setClearColours(const float colour[4]) {
    for (float* slot : m_clearColours) {
        for (int channel = 0; channel < 4; ++channel) {
            slot[channel] = colour[channel];
        }
    }
}

void PRenderInterface::setClearColoursPacked(std::uint32_t argb) {
    float colour[4];
    unpack(argb, colour);
    setClearColours(colour);
}

PResult PRenderInterface::setClearColour(std::uint32_t slot, const float colour[4]) {
    if (slot >= kColourSlotCount) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    for (int channel = 0; channel < 4; ++channel) {
        m_clearColours[slot][channel] = colour[channel];
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PRenderInterface::setClearColourPacked(std::uint32_t slot, std::uint32_t argb) {
    float colour[4];
    unpack(argb, colour);
    return setClearColour(slot, colour);
}

PResult PRenderInterface::setColourTarget(std::uint32_t slot, const PRenderTargetBinding* binding) {
    if (slot >= kColourSlotCount) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (binding != nullptr && binding->m_renderTarget != nullptr) {
        m_colourTargets[slot] = *binding;
        m_colourSlotMask = static_cast<std::uint8_t>(m_colourSlotMask | (1u << slot));
    } else {
        clearRenderTargetBinding(&m_colourTargets[slot]);
        m_colourSlotMask = static_cast<std::uint8_t>(m_colourSlotMask & ~(1u << slot));
    }
    return ZE_RESULT_NO_ERROR;
}

void PRenderInterface::setDepthTarget(const PRenderTargetBinding* binding) {
    if (binding != nullptr && binding->m_renderTarget != nullptr) {
        m_depthTarget = *binding;
        m_depthBound = 1;
    } else {
        clearRenderTargetBinding(&m_depthTarget);
        m_depthBound = 0;
    }
}

void PRenderInterface::applyViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    if (m_context == nullptr) {
        return;
    }
    D3D11_VIEWPORT viewport{};
    viewport.TopLeftX = static_cast<float>(x);
    viewport.TopLeftY = static_cast<float>(static_cast<std::int64_t>(m_backBufferHeight) - y - height);
    viewport.Width = static_cast<float>(width);
    viewport.Height = static_cast<float>(height);
    viewport.MinDepth = 0.0f;
    viewport.MaxDepth = 1.0f;
    m_context->RSSetViewports(1, &viewport);
}

void PRenderInterface::setViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
    applyViewport(x, y, width, height);
}

void PRenderInterface::setScissor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    if (m_context == nullptr) {
        return;
    }
    const std::int32_t surface = static_cast<std::int32_t>(m_backBufferHeight);
    D3D11_RECT rect{x, surface - y - height, x + width, surface - y};
    m_context->RSSetScissorRects(1, &rect);
}

bool PRenderInterface::bindRenderTargets(std::uint32_t clearFlags) {
    if (m_context == nullptr) {
        return false;
    }
    // Render targets of the slots bind their views once render targets have
    // device views of their own; until then a bound slot cannot be honoured.
    if (m_colourSlotMask != 0 || m_depthBound != 0) {
        return false;
    }
    for (ID3D11RenderTargetView*& view : m_boundColourViews) {
        view = nullptr;
    }
    m_boundColourViews[0] = m_backBufferView;
    m_boundColourViewCount = m_backBufferView != nullptr ? 1 : 0;
    m_boundDepthView = m_depthBufferView;
    if (m_backBuffer != nullptr) {
        D3D11_TEXTURE2D_DESC desc{};
        m_backBuffer->GetDesc(&desc);
        m_backBufferWidth = desc.Width;
        m_backBufferHeight = desc.Height;
    }
    m_context->OMSetRenderTargets(m_boundColourViewCount, m_boundColourViews, m_boundDepthView);
    applyViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    return clearTargets(clearFlags);
}

bool PRenderInterface::clearTargets(std::uint32_t clearFlags) {
    if (clearFlags == 0) {
        return true;
    }
    if (m_context == nullptr) {
        return false;
    }
    const bool fullSurface = m_viewport[0] == 0 && m_viewport[1] == 0 &&
                             m_viewport[2] == static_cast<std::int32_t>(m_backBufferWidth) &&
                             m_viewport[3] == static_cast<std::int32_t>(m_backBufferHeight);
    if (!fullSurface) {
        // A part of the surface is cleared by drawing a rectangle over the
        // viewport (the clear shaders bind the colours and values).
        m_context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        m_context->Draw(4, 0);
        getRenderStatistics().m_drawcalls.add(1);
        getRenderStatistics().m_vertexCount.add(4);
        return true;
    }
    if ((clearFlags & kClearColour) != 0) {
        for (std::uint32_t slot = 0; slot < m_boundColourViewCount; ++slot) {
            if (m_boundColourViews[slot] != nullptr) {
                m_context->ClearRenderTargetView(m_boundColourViews[slot], m_clearColours[slot]);
            }
        }
    }
    UINT depthFlags = 0;
    depthFlags |= (clearFlags & kClearDepth) != 0 ? D3D11_CLEAR_DEPTH : 0;
    depthFlags |= (clearFlags & kClearStencil) != 0 ? D3D11_CLEAR_STENCIL : 0;
    if (depthFlags != 0 && m_boundDepthView != nullptr) {
        m_context->ClearDepthStencilView(m_boundDepthView, depthFlags, m_clearDepth, static_cast<UINT8>(m_clearStencil & 0xFF));
    }
    return true;
}

bool PRenderInterface::resolveTargets() {
    // Only the back buffer is bound so far: nothing to resolve or to mip.
    return true;
}

}  // namespace PRendering
}  // namespace Zizuz
