// The Direct3D 11 render interface: the one process-wide object that owns the
// device, its immediate context and the swap chain with its back-buffer
// targets, and keeps the clear values, the viewport and the requested
// pipeline state that the render thread's commands change. A run without a
// window gets the null device on first use.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/rendering/render_target_binding.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PRendering {

class PGPUTimer;

class PRenderInterface {
public:
    PRenderInterface();
    ~PRenderInterface();
    PRenderInterface(const PRenderInterface&) = delete;
    PRenderInterface& operator=(const PRenderInterface&) = delete;

    // The device of a run without a window (the null device at 11_0) when
    // there is none; 9 when it cannot be made.
    PResult createDevice();
    // Releases the context and the device; callers hold the device-context lock.
    void releaseDevice();
    void releaseBackBufferTargets();
    bool hasDevice() const { return m_device != nullptr; }

    // The device with a swap chain for the window (the null device renders
    // into memory), or a windowless device for a null window; releases the
    // device there was. Attaches the back buffer and a depth-stencil target of
    // the same size and sets the viewport to the whole of it. 9 when Direct3D
    // refuses any of it.
    PResult createDeviceAndSwapChain(std::uint32_t width, std::uint32_t height, std::uint32_t sampleCount, bool windowed,
                                     bool vsync, HWND window);
    // Width, height and the byte length of an RGB row (width x 3) of the back
    // buffer; zeros without one.
    void getBackBufferSize(std::uint32_t* width, std::uint32_t* height, std::uint32_t* rowBytes) const;

    // Clear values (render_interface_targets.cpp).
    void setClearColours(const float colour[4]);
    void setClearColoursPacked(std::uint32_t argb);
    // Slots 0 to 7; 5 for another slot, nothing changed.
    PResult setClearColour(std::uint32_t slot, const float colour[4]);
    PResult setClearColourPacked(std::uint32_t slot, std::uint32_t argb);
    // Slot 0 to 7 with a binding record, null to unbind; takes effect at the
    // next begin. 5 for another slot.
    PResult setColourTarget(std::uint32_t slot, const PRenderTargetBinding* binding);
    void setDepthTarget(const PRenderTargetBinding* binding);

    // Rectangles have their origin at the bottom-left corner of the current
    // render surface. setViewport stores the rectangle as the last viewport.
    void setViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void applyViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void setScissor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    // The device side of a scene: binds the targets of the slots (the back
    // buffer when none is bound), sets the viewport and clears by the flags
    // (0x1 colour, 0x2 depth, 0x8 stencil). False when the targets do not fit
    // together or cannot be bound.
    bool bindRenderTargets(std::uint32_t clearFlags);
    bool clearTargets(std::uint32_t clearFlags);
    bool resolveTargets();

    // Present and back-buffer copies (render_interface_present.cpp).
    PResult present();
    // With a head-mounted display: resolves the current eye and switches eyes.
    PResult resolveEye();
    // Writes width x height x 3 bytes, the bottom row first; 21 without a back
    // buffer, 9 when the readable copy cannot be made.
    PResult captureBackBuffer(std::uint8_t* destination);
    // Null bindings name the back buffer. A whole copy when the two are alike
    // and stretch is 0, else a textured rectangle drawn under "StretchBlit".
    PResult stretchBlit(const PRenderTargetBinding* source, const PRenderTargetBinding* destination, std::uint32_t stretch);
    // Takes the text of a debug marker; it has no effect on the device.
    void setDebugMarker(const char* text);

    // The requested fixed-function state (render_interface_state.cpp), in the
    // engine's codes; applied before the next draw.
    void setBlendMode(bool enable, std::uint32_t source, std::uint32_t destination, std::uint32_t alphaSource,
                      std::uint32_t alphaDestination);
    void setBlendOperation(std::uint32_t colourOperation, std::uint32_t alphaOperation);
    void setAlphaToCoverage(bool enable);
    void setDepthTest(bool enable, std::uint32_t compareFunction);
    void setDepthWrite(bool enable);
    void setCullMode(std::uint32_t mode);
    void setPolygonMode(std::uint32_t mode);
    void setColourWriteMask(bool red, bool green, bool blue, bool alpha);
    // Enable, read and write masks for both faces, per face the compare
    // function and the fail, depth-fail and pass operations.
    void setStencil(bool enable, std::uint32_t readMask, std::uint32_t writeMask, const std::uint32_t front[4],
                    const std::uint32_t back[4]);

    ID3D11Device* m_device = nullptr;
    ID3D11DeviceContext* m_context = nullptr;
    D3D_FEATURE_LEVEL m_featureLevel = D3D_FEATURE_LEVEL_9_1;
    // The GPU timer pool: free timers and the next one.
    std::int32_t m_freeGpuTimerCount = 0;
    PGPUTimer* m_nextFreeGpuTimer = nullptr;

    // Renderer-facing part. Scene flags bit 0: inside a scene.
    std::uint32_t m_sceneFlags = 0;
    // Scenes begun, counted by the begin step.
    std::uint32_t m_sceneCount = 0;
    PRenderTargetBinding m_colourTargets[8] = {};
    PRenderTargetBinding m_depthTarget = {};
    std::uint8_t m_colourSlotMask = 0;
    std::uint8_t m_depthBound = 0;

    IDXGISwapChain* m_swapChain = nullptr;
    DXGI_SWAP_CHAIN_DESC m_swapChainDesc{};
    bool m_vsync = false;
    // The back buffer's colour and depth-stencil targets.
    ID3D11Texture2D* m_backBuffer = nullptr;
    ID3D11RenderTargetView* m_backBufferView = nullptr;
    ID3D11Texture2D* m_depthBuffer = nullptr;
    ID3D11DepthStencilView* m_depthBufferView = nullptr;
    // The surface drawn into since the last begin.
    std::uint32_t m_backBufferWidth = 0;
    std::uint32_t m_backBufferHeight = 0;
    // The last viewport set by setViewport: x, y, width, height.
    std::int32_t m_viewport[4] = {};
    ID3D11RenderTargetView* m_boundColourViews[8] = {};
    ID3D11DepthStencilView* m_boundDepthView = nullptr;
    std::uint32_t m_boundColourViewCount = 0;

    float m_clearColours[8][4] = {};
    float m_clearDepth = 1.0f;
    std::uint32_t m_clearStencil = 0;

    // The fixed-function state: the renderer's values (override) and what
    // the next draw asks for (requested).
    struct PStateBlock {
        D3D11_BLEND_DESC m_blend;
        D3D11_DEPTH_STENCIL_DESC m_depthStencil;
        D3D11_RASTERIZER_DESC m_rasterizer;
    };
    PStateBlock m_overrideState = defaultStateBlock();
    PStateBlock m_requestedState = defaultStateBlock();
    static PStateBlock defaultStateBlock();

    // The 16-byte scratch buffer of structure-count copies; made on first use.
    ID3D11Buffer* m_drawArgsBuffer = nullptr;
    // The latest debug-marker text in 16-bit characters, cut to fit.
    char16_t m_debugMarker[64] = {};
};

// Built on first use, which also creates its device.
PRenderInterface& getRenderInterface();
// The same, for a caller that holds the device-context lock.
PRenderInterface& getRenderInterfaceLocked();

}  // namespace PRendering
}  // namespace Zizuz
