// Device and swap-chain creation and the back buffer's targets.
#include "engine/core/log.h"
#include "engine/d3d11/release_object.h"
#include "engine/d3d11/render_interface.h"

namespace Zizuz {
namespace PRendering {

// The bound views are cached copies of pointers and are nulled without a release. The four objects
// after them are owned here, and each view goes before the texture it looks at.
void PRenderInterface::releaseBackBufferTargets() {
    for (ID3D11RenderTargetView*& view : m_boundColourViews) {
        view = nullptr;
    }
    m_boundDepthView = nullptr;
    m_boundColourViewCount = 0;
    releaseObject(m_backBufferView);
    releaseObject(m_backBuffer);
    releaseObject(m_depthBufferView);
    releaseObject(m_depthBuffer);
}

PResult PRenderInterface::createDeviceAndSwapChain(std::uint32_t width, std::uint32_t height, std::uint32_t sampleCount,
                                                   bool windowed, bool vsync, HWND window) {
    // An earlier device is dropped first, so the creation calls below do not overwrite pointers
    // that still own something.
    releaseDevice();
    // The count is held between 1 and 16: 0 becomes 1 and 32 becomes 16.
    sampleCount = sampleCount < 1 ? 1 : (sampleCount > 16 ? 16 : sampleCount);
    const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_11_0};
    HRESULT created = S_OK;
    // The window decides the kind of device. With one, a hardware device and its swap chain are
    // made together; without one, the software rasterizer WARP is used and no swap chain exists.
    if (window != nullptr) {
        DXGI_SWAP_CHAIN_DESC& desc = m_swapChainDesc;
        desc = DXGI_SWAP_CHAIN_DESC{};
        desc.BufferDesc.Width = width;
        desc.BufferDesc.Height = height;
        desc.BufferDesc.RefreshRate.Numerator = 60;
        desc.BufferDesc.RefreshRate.Denominator = 1;
        desc.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        desc.SampleDesc.Count = sampleCount;
        desc.SampleDesc.Quality = 0;
        desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
        desc.BufferCount = 1;
        desc.OutputWindow = window;
        desc.Windowed = windowed ? TRUE : FALSE;
        desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
        desc.Flags = DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH;
        created = D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, levels, 1, D3D11_SDK_VERSION, &desc,
                                                &m_swapChain, &m_device, &m_featureLevel, &m_context);
    } else {
        created = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, 0, levels, 1, D3D11_SDK_VERSION, &m_device,
                                    &m_featureLevel, &m_context);
    }
    // The pointers are tested along with the result, and a missing swap chain is an error only if
    // a window was given. Whatever was partly created is released before returning.
    if (FAILED(created) || m_device == nullptr || m_context == nullptr || (window != nullptr && m_swapChain == nullptr)) {
        logPrintf(3, "Unable to create the Direct3D 11 device (0x%08x)\n", static_cast<unsigned>(created));
        releaseDevice();
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    m_vsync = vsync;
    // A windowless device is complete at this point and has no back buffer to attach.
    if (m_swapChain == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    // From here each step runs only if the one before succeeded, and attached keeps the first
    // failure for the single check at the end.
    HRESULT attached = m_swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(&m_backBuffer));
    if (SUCCEEDED(attached)) {
        attached = m_device->CreateRenderTargetView(m_backBuffer, nullptr, &m_backBufferView);
    }
    if (SUCCEEDED(attached)) {
        D3D11_TEXTURE2D_DESC depth{};
        depth.Width = width;
        depth.Height = height;
        depth.MipLevels = 1;
        depth.ArraySize = 1;
        depth.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
        // The sample count must equal the swap chain's, because Direct3D requires colour and depth
        // views bound together to have the same sampling.
        depth.SampleDesc.Count = sampleCount;
        depth.Usage = D3D11_USAGE_DEFAULT;
        depth.BindFlags = D3D11_BIND_DEPTH_STENCIL;
        attached = m_device->CreateTexture2D(&depth, nullptr, &m_depthBuffer);
    }
    if (SUCCEEDED(attached)) {
        attached = m_device->CreateDepthStencilView(m_depthBuffer, nullptr, &m_depthBufferView);
    }
    if (FAILED(attached)) {
        logPrintf(3, "Unable to attach the back buffer (0x%08x)\n", static_cast<unsigned>(attached));
        releaseDevice();
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // Stored ahead of setViewport, which needs the height to flip the rectangle.
    m_backBufferWidth = width;
    m_backBufferHeight = height;
    m_context->OMSetRenderTargets(1, &m_backBufferView, m_depthBufferView);
    setViewport(0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    return ZE_RESULT_NO_ERROR;
}

// Reads the size from the back buffer texture itself, and gives zeros when there is none. Width
// and height must not be null; only rowBytes is optional.
void PRenderInterface::getBackBufferSize(std::uint32_t* width, std::uint32_t* height, std::uint32_t* rowBytes) const {
    D3D11_TEXTURE2D_DESC desc{};
    if (m_backBuffer != nullptr) {
        m_backBuffer->GetDesc(&desc);
    }
    *width = desc.Width;
    *height = desc.Height;
    if (rowBytes != nullptr) {
        *rowBytes = desc.Width * 3;
    }
}

}  // namespace PRendering
}  // namespace Zizuz
