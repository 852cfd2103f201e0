// Present, the eye resolve, screen capture, copies between colour targets
// and debug markers.
#include <cstring>

#include "engine/d3d11/render_interface.h"
#include "engine/rendering/render_statistics.h"

namespace Zizuz {
namespace PRendering {

PResult PRenderInterface::present() {
    if (m_swapChain == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    return SUCCEEDED(m_swapChain->Present(m_vsync ? 1 : 0, 0)) ? ZE_RESULT_NO_ERROR : ZE_RESULT_UNKNOWN_ERROR;
}

PResult PRenderInterface::resolveEye() {
    // No head-mounted display on this system: nothing to resolve.
    return ZE_RESULT_NO_ERROR;
}

PResult PRenderInterface::captureBackBuffer(std::uint8_t* destination) {
    if (destination == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    if (m_backBuffer == nullptr || m_context == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    D3D11_TEXTURE2D_DESC desc{};
    m_backBuffer->GetDesc(&desc);
    // The readable copy is single-sampled: a multisampled back buffer is
    // resolved into a plain texture first.
    ID3D11Texture2D* source = m_backBuffer;
    ID3D11Texture2D* resolved = nullptr;
    D3D11_TEXTURE2D_DESC copyDesc = desc;
    copyDesc.SampleDesc.Count = 1;
    copyDesc.SampleDesc.Quality = 0;
    copyDesc.MiscFlags = 0;
    if (desc.SampleDesc.Count > 1) {
        D3D11_TEXTURE2D_DESC resolveDesc = copyDesc;
        resolveDesc.Usage = D3D11_USAGE_DEFAULT;
        resolveDesc.BindFlags = 0;
        resolveDesc.CPUAccessFlags = 0;
        if (FAILED(m_device->CreateTexture2D(&resolveDesc, nullptr, &resolved))) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        m_context->ResolveSubresource(resolved, 0, m_backBuffer, 0, desc.Format);
        source = resolved;
    }
    copyDesc.Usage = D3D11_USAGE_STAGING;
    copyDesc.BindFlags = 0;
    copyDesc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ID3D11Texture2D* staging = nullptr;
    PResult result = ZE_RESULT_UNKNOWN_ERROR;
    if (SUCCEEDED(m_device->CreateTexture2D(&copyDesc, nullptr, &staging))) {
        m_context->CopyResource(staging, source);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        if (SUCCEEDED(m_context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped))) {
            std::uint8_t* out = destination;
            for (std::uint32_t row = desc.Height; row-- > 0;) {
                const std::uint8_t* in = static_cast<const std::uint8_t*>(mapped.pData) + std::size_t{row} * mapped.RowPitch;
                for (std::uint32_t x = 0; x < desc.Width; ++x) {
                    std::memcpy(out, in + std::size_t{x} * 4, 3);
                    out += 3;
                }
            }
            m_context->Unmap(staging, 0);
            result = ZE_RESULT_NO_ERROR;
        }
        staging->Release();
    }
    if (resolved != nullptr) {
        resolved->Release();
    }
    return result;
}

PResult PRenderInterface::stretchBlit(const PRenderTargetBinding* source, const PRenderTargetBinding* destination,
                                      std::uint32_t stretch) {
    // Render targets other than the back buffer bind once they have device
    // views; a binding naming one is the missing-target case and does nothing.
    if ((source != nullptr && source->m_renderTarget != nullptr) ||
        (destination != nullptr && destination->m_renderTarget != nullptr)) {
        return ZE_RESULT_NO_ERROR;
    }
    if (m_backBuffer == nullptr || m_context == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    if (stretch == 0) {
        // Source and destination are the same surface.
        return ZE_RESULT_NO_ERROR;
    }
    setDebugMarker("StretchBlit");
    D3D11_TEXTURE2D_DESC desc{};
    m_backBuffer->GetDesc(&desc);
    m_context->OMSetRenderTargets(1, &m_backBufferView, nullptr);
    D3D11_VIEWPORT full{0.0f, 0.0f, static_cast<float>(desc.Width), static_cast<float>(desc.Height), 0.0f, 1.0f};
    m_context->RSSetViewports(1, &full);
    m_context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    m_context->Draw(4, 0);
    getRenderStatistics().m_drawcalls.add(1);
    getRenderStatistics().m_vertexCount.add(4);
    m_context->OMSetRenderTargets(m_boundColourViewCount, m_boundColourViews, m_boundDepthView);
    applyViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    return ZE_RESULT_NO_ERROR;
}

void PRenderInterface::setDebugMarker(const char* text) {
    std::size_t length = 0;
    if (text != nullptr) {
        for (; text[length] != '\0' && length + 1 < sizeof m_debugMarker / sizeof m_debugMarker[0]; ++length) {
            m_debugMarker[length] = static_cast<char16_t>(static_cast<unsigned char>(text[length]));
        }
    }
    m_debugMarker[length] = u'\0';
}

}  // namespace PRendering
}  // namespace Zizuz
