// The Direct3D 11 render interface: the one process-wide object that owns
// the device, its immediate context and the swap chain, with what the back
// end keeps per device: back-buffer targets, the per-frame geometry buffers,
// the GPU timer pool, clear values and the bound output state. It is
// constructed without a device; createDeviceAndSwapChain makes one.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/d3d11/debug_draw.h"
#include "engine/d3d11/main_window_description.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/shader_pass_state_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/renderer/render_target_binding.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PGeometry {
class PDataBlockD3D11;
class PIndexDataBlockD3D11;
}  // namespace PGeometry

namespace PRendering {

// The flags of the clears (clearTargets, bindRenderTargets, clearByDrawing).
constexpr std::uint32_t kClearColour = 0x1;
constexpr std::uint32_t kClearDepth = 0x2;
constexpr std::uint32_t kClearStencil = 0x8;

class PIndirectArgsBufferD3D11;
struct PShaderBindingState;
struct PStateCacheEntry;

// One GPU timing: a disjoint query around two timestamps.
struct PGpuTimer {
    ID3D11Query* m_disjointQuery;
    ID3D11Query* m_beginQuery;
    ID3D11Query* m_endQuery;
    std::uint8_t m_begun;
    std::uint8_t m_ended;
};

struct PViewportRect {
    std::int32_t m_x;
    std::int32_t m_y;
    std::int32_t m_width;
    std::int32_t m_height;
};

class PRenderInterface {
public:
    static constexpr std::uint32_t kColourSlotCount = 8;
    static constexpr std::uint32_t kUnorderedSlotCount = 8;
    static constexpr std::uint32_t kDefaultDynamicVertexBytes = 0x100000;
    static constexpr std::uint32_t kDefaultDynamicIndexBytes = 0x40000;
    // The five internal textures and their targets.
    enum PInternalTarget : std::uint32_t { kBackBufferColour, kBackBufferDepth, kLeftEye, kRightEye, kEyeDepth, kInternalTargetCount };
    enum PGeometryGroup : std::uint32_t { kGroupDynamic = 0, kGroupCompute = 1 };

    PRenderInterface();
    ~PRenderInterface();
    PRenderInterface(const PRenderInterface&) = delete;
    PRenderInterface& operator=(const PRenderInterface&) = delete;

    // 1 for a null window; else the clear colours, the window's client size
    // and createDeviceAndSwapChain.
    PResult initRenderInterface(const PMainWindowDescription* window);
    // The device (hardware with a window, WARP without), the swap chain and
    // its back-buffer targets, the per-frame buffers and the default sampler;
    // 9 for a refused Direct3D or DXGI call, or what a called step gives.
    PResult createDeviceAndSwapChain(std::uint32_t width, std::uint32_t height, std::uint32_t sampleCount, bool windowed,
                                     bool vsync, HWND window);
    // The largest sample count up to the given one that the device can use
    // for the format (1 when none); a null device means this interface's.
    std::uint32_t checkMultisampleQuality(DXGI_FORMAT format, std::uint32_t sampleCount, ID3D11Device* device);
    PResult createDynamicGeometryBuffers(ID3D11Device* device, std::uint32_t vertexSize, std::uint32_t indexSize,
                                         D3D11_USAGE usage, UINT extraBindFlags, UINT cpuAccess);
    PResult createComputeGeometryBuffers(ID3D11Device* device, std::uint32_t vertexSize, std::uint32_t indexSize);
    void beginDynamicGeometry(std::uint32_t copy);
    PResult uploadDynamicGeometry(std::uint32_t copy);
    // Places per-frame blocks in the current copy of group 0 (dynamic) or 1
    // (compute); 13 with nothing changed when they do not fit.
    PResult allocateTransientGeometry(std::uint32_t group, PGeometry::PDataBlockD3D11* const* blocks, std::uint32_t count,
                                      PGeometry::PIndexDataBlockD3D11* indexBlock);
    PResult createGpuTimers(std::uint32_t count);
    void beginGpuTimer(PGpuTimer* timer);
    void endGpuTimer(PGpuTimer* timer);
    // A windowless device when there is none yet, for start-up paths that
    // have no window description; 0 when a device exists.
    PResult createDevice() { return hasDevice() ? ZE_RESULT_NO_ERROR : createDeviceAndSwapChain(64, 64, 1, true, false, nullptr); }
    // Releases every Direct3D object; the interface stays for a new device.
    void releaseDevice();
    bool hasDevice() const { return m_device != nullptr; }

    // Present, resize and the back buffer.
    bool present();
    bool resolveEye();
    PResult resize(std::uint32_t width, std::uint32_t height);
    PResult getBackBufferSize(std::uint32_t* width, std::uint32_t* height, std::uint32_t* rowBytes);
    PResult captureBackBuffer(std::uint8_t* destination);
    // A 2D texture of four bytes per pixel read back as the back buffer is
    // (rows bottom-up), keeping the first 3 or 4 bytes of each pixel.
    PResult captureTexture(ID3D11Texture2D* texture, std::uint8_t* destination, std::uint32_t pixelBytes);
    // The part of the back buffer the game's captures are taken from.
    void setCaptureRectangle(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
        m_captureRectangle = PViewportRect{x, y, width, height};
    }
    // Left and right eye side by side; 9 when an eye has no image or could
    // not be read, its half left as it was.
    PResult captureEyes(std::uint8_t* destination);
    // Null bindings name the back buffer. A whole copy when the two are alike
    // and filter is 0, else the source drawn over the destination under
    // "StretchBlit"; 5 for a target that is not 2D or has no texture copy, 9
    // when a resource is missing.
    PResult stretchBlit(const PRenderTargetBinding* source, const PRenderTargetBinding* destination, std::uint32_t filter);

    // Output binding, viewport and clears.
    bool bindRenderTargets(std::uint32_t clearFlags);
    bool clearTargets(std::uint32_t clearFlags);
    bool resolveTargets();
    void setViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void applyViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void setScissor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    PResult setOutputTargetsAndUnorderedAccessViews(ID3D11UnorderedAccessView* const* views, std::uint32_t slotCount,
                                                    const UINT* initialCounts);
    // Binds colour view 0 of the back buffer and its depth view.
    void bindBackBuffer();
    // The back end's own shaders and what they draw with.
    PResult createDebugDrawObjects();
    PResult createClearObjects();
    void releaseDebugDrawObjects();
    // Points (4 floats each, or picked by the indices) of one colour, by
    // chunks of 4096 vertices; a null transform is the identity.
    PResult drawDebugPrimitives(std::uint32_t kind, const float* positions, const float colour[4], const std::uint32_t* indices,
                                std::uint32_t count, const float transform[16]);
    // A texture over (x0, y0)-(x1, y1) in 0..1 units of the viewport; a null
    // sampler is the default one.
    PResult drawDebugQuad(ID3D11ShaderResourceView* view, PDebugTextureKind kind, bool renderTargetTexture, float x0, float y0,
                          float x1, float y1, PSamplerState* sampler);
    // Clears the viewport's part of the bound targets by drawing over it.
    PResult clearByDrawing(std::uint32_t flags, const float colour[4], float depth, std::uint8_t stencil,
                           std::uint32_t colourTargetCount);

    // Fixed-function state: copies the fields of the mask into the
    // requested state and sends what changed through the state cache.
    void applyPassState(const PShaderPassStateD3D11& source, std::uint32_t mask);
    std::uint32_t getStateCacheSize() const;

    // Draws by engine primitive kind; false for a kind without a topology.
    bool draw(std::uint32_t kind, std::uint32_t startVertex, std::uint32_t vertexCount);
    bool drawInstanced(std::uint32_t kind, std::uint32_t startVertex, std::uint32_t vertexCount, std::uint32_t instanceCount);
    bool drawIndexedPrimitives(std::uint32_t kind, std::uint32_t indexCount, PGeometry::PIndexDataBlockD3D11* block,
                               std::uint32_t copy, std::uint32_t startIndex);
    bool drawIndexedInstanced(std::uint32_t kind, std::uint32_t indexCount, PGeometry::PIndexDataBlockD3D11* block,
                              std::uint32_t copy, std::uint32_t instanceCount);
    PResult dispatch(std::uint32_t x, std::uint32_t y, std::uint32_t z);
    // From an indirect-argument buffer, with its written arguments copied in
    // first; these count no statistics.
    bool drawInstancedIndirect(std::uint32_t kind, PIndirectArgsBufferD3D11* arguments);
    bool drawIndexedInstancedIndirect(std::uint32_t kind, PIndirectArgsBufferD3D11* arguments, PGeometry::PIndexDataBlockD3D11* block,
                                      std::uint32_t copy);
    PResult dispatchIndirect(PIndirectArgsBufferD3D11* arguments);

    // The render commands that are not draws.
    void setClearColour(const float colour[4]);
    void setClearColourPacked(std::uint32_t argb);
    PResult setClearColourOfSlot(const float colour[4], std::uint32_t slot);
    PResult setClearColourOfSlotPacked(std::uint32_t argb, std::uint32_t slot);
    void setClearDepth(float depth);
    void setClearStencil(std::uint32_t stencil);
    PResult setColourTarget(const PRenderTargetBinding* binding, std::uint32_t slot);
    void setDepthTarget(const PRenderTargetBinding* binding);
    // Drops a target that is going away from every slot it is set or bound
    // in, so that a later bind that leaves a slot as it was never reaches it.
    void forgetRenderTarget(const PRenderTargetD3D11* target);
    bool beginScene(std::uint32_t clearFlags);
    bool endScene();
    void setBlendMode(bool enable, std::uint32_t source, std::uint32_t destination);
    void setSeparateBlendMode(bool enable, std::uint32_t source, std::uint32_t destination, std::uint32_t alphaSource,
                              std::uint32_t alphaDestination);
    void setAlphaToCoverage(bool enable);
    void setBlendOperations(std::uint32_t colour, std::uint32_t alpha);
    void setDepthTest(bool enable, std::uint32_t function);
    void setDepthWrite(bool enable);
    void setCullMode(std::uint32_t mode);
    void setFillMode(std::uint32_t mode);
    void setColourWriteMask(bool red, bool green, bool blue, bool alpha);
    // Enable, front function, unused, read mask, front fail, depth-fail and
    // pass operations, write mask, back function, two unused, back fail,
    // depth-fail and pass operations.
    void setStencil(const std::uint32_t values[14]);
    // Blend colour, alpha test, polygon offset and the other fixed-function
    // settings this device does not have: 23, and nothing reaches the device.
    PResult setUnsupportedState() const { return ZE_RESULT_UNSUPPORTED; }
    // After a state command: the override state for what the last pass owned
    // and the current one does not, then the current pass's own fields.
    void applyStateAfterCommand(PShaderBindingState& binding);
    // The fields the last pass owned return to the override state.
    void restoreOverrideState(PShaderBindingState& binding);
    // Takes the text of a debug marker as 16-bit characters, cut to fit; it
    // has no effect on the device.
    void setDebugMarker(const char* text);

    PTexture2D& getInternalTexture(PInternalTarget which) { return m_textures[which]; }
    PRenderTarget& getInternalTarget(PInternalTarget which) { return m_renderTargets[which]; }

    // Renderer-facing part.
    std::uint8_t m_initialised = 0;
    PViewportRect m_captureRectangle{0, 0, 0, 0};
    std::uint32_t m_sceneFlags = 0;
    PRenderTargetBinding m_colourTargetSlots[kColourSlotCount];
    PRenderTargetBinding m_depthTargetSlot;
    std::uint8_t m_colourSlotMask = 0;
    std::uint8_t m_depthBound = 0;
    PGpuTimer* m_nextFreeGpuTimer = nullptr;
    std::uint32_t m_freeGpuTimerCount = 0;
    std::uint32_t m_dynamicVertexBufferSize = 0;
    std::uint32_t m_dynamicIndexBufferSize = 0;
    std::uint32_t m_computeVertexBufferSize = kDefaultDynamicVertexBytes;
    std::uint32_t m_computeIndexBufferSize = kDefaultDynamicIndexBytes;

    ID3D11Device* m_device = nullptr;
    ID3D11DeviceContext* m_context = nullptr;
    IDXGISwapChain* m_swapChain = nullptr;
    DXGI_SWAP_CHAIN_DESC m_swapChainDesc{};
    D3D_FEATURE_LEVEL m_featureLevel = D3D_FEATURE_LEVEL_9_1;

    PTexture2D m_textures[kInternalTargetCount];
    PRenderTarget m_renderTargets[kInternalTargetCount];
    PRenderTargetDescription m_defaultTargets[4];

    // What is bound as the output now.
    PRenderTargetBinding m_boundColourBindings[kColourSlotCount];
    PRenderTargetBinding m_boundDepthBinding;
    ID3D11RenderTargetView* m_boundColourViews[kColourSlotCount] = {};
    ID3D11DepthStencilView* m_boundDepthView = nullptr;
    ID3D11UnorderedAccessView* m_boundUnorderedViews[kUnorderedSlotCount] = {};
    std::uint32_t m_boundColourViewCount = 0;
    std::uint32_t m_lastUnorderedSlotCount = 0;

    std::uint32_t m_currentGeometryIndex = 0;
    PGpuTimer* m_gpuTimers = nullptr;
    std::uint32_t m_gpuTimerCount = 0;

    ID3D11Buffer* m_dynamicVertexBuffers[2] = {};
    ID3D11Buffer* m_dynamicIndexBuffers[2] = {};
    std::uint32_t m_dynamicVertexBufferBytes = 0;
    std::uint32_t m_dynamicIndexBufferBytes = 0;
    std::uint8_t* m_dynamicVertexShadow[2] = {};
    std::uint8_t* m_dynamicIndexShadow[2] = {};
    std::uint32_t m_dynamicVertexUsed[2] = {};
    std::uint32_t m_dynamicIndexUsed[2] = {};

    ID3D11Buffer* m_computeVertexBuffers[2] = {};
    ID3D11Buffer* m_computeIndexBuffers[2] = {};
    std::uint32_t m_computeVertexBufferBytes = 0;
    std::uint32_t m_computeIndexBufferBytes = 0;
    std::uint32_t m_computeVertexUsed[2] = {};
    std::uint32_t m_computeIndexUsed[2] = {};
    ID3D11UnorderedAccessView* m_computeVertexViews[2] = {};
    ID3D11UnorderedAccessView* m_computeIndexViews[2] = {};

    ID3D11Buffer* m_drawArgsBuffer = nullptr;

    float m_clearColours[kColourSlotCount][4] = {};
    float m_clearDepth = 1.0f;
    std::uint8_t m_clearStencil = 0;

    PSamplerState m_defaultSampler;
    std::uint8_t m_vsync = 0;
    // Set for frames nobody looks at (a command file's frames away from its
    // pictures, "-picturesOnly"): their draws, clears, dispatches, target
    // copies and presents are left out, so that the device fills nothing,
    // while every resource the frame creates or updates still reaches it and
    // the statistics count the draws as made. Changed only while the render
    // thread is idle.
    bool m_drawsSkipped = false;
    PViewportRect m_viewport{};
    std::uint32_t m_backBufferWidth = 0;
    std::uint32_t m_backBufferHeight = 0;
    std::uint32_t m_sceneCount = 0;

    // The state the commands set, the state to apply next, the state last
    // sent, and the cache of state objects by description.
    PShaderPassStateD3D11 m_overrideState;
    PShaderPassStateD3D11 m_requestedState;
    PShaderPassStateD3D11 m_appliedState;
    PStateCacheEntry* m_stateCache = nullptr;

    PDebugDrawObjects m_debugDraw;
    PClearObjects m_clearObjects;
    // The compute shader that writes indirect arguments, and its constants.
    ID3D11ComputeShader* m_drawArgsShader = nullptr;
    ID3D11Buffer* m_drawArgsConstants = nullptr;
    // The headset eye being drawn: false the left, true the right.
    bool m_eyeToggle = false;
    // The latest debug-marker text.
    char16_t m_debugMarker[64] = {};

private:
    PResult attachBackBuffer(std::uint32_t sampleCount);
    // The independent-blend flag of both state blocks, from target 0 of the
    // override state.
    void updateIndependentBlend();
    bool setTopologyOf(std::uint32_t kind);
    PResult prepareDebugDraw(const float transform[16], const float colour[4]);
    PResult issueDebugDraw(ID3D11Buffer* buffer, std::uint32_t kind, std::uint32_t vertexCount);
    void bindIndexBuffer(PGeometry::PIndexDataBlockD3D11* block, std::uint32_t copy);
    void releaseStateCache();
    void releaseGeometryBuffers();
    void releaseGpuTimers();
};

// Built on first use, without a device.
PRenderInterface& getRenderInterface();
// The same, for a caller that holds the device-context lock.
PRenderInterface& getRenderInterfaceLocked();
// Whether the render interface has been built and not yet destroyed at exit;
// asking builds nothing.
bool renderInterfaceExists();

// Engine enumerations as Direct3D values. A fan is drawn as a strip, with
// "FAN_NOT_SUPPORTED" logged the first time in the run.
D3D11_PRIMITIVE_TOPOLOGY toPrimitiveTopology(std::uint32_t kind, bool hullShaderBound);
// Lets the next fan log its warning again, as at the start of a run (tests).
void resetFanWarning();
D3D11_COMPARISON_FUNC toComparisonFunc(std::uint32_t value);
D3D11_STENCIL_OP toStencilOp(std::uint32_t value);
D3D11_BLEND toBlendFactor(std::uint32_t value);
D3D11_BLEND_OP toBlendOp(std::uint32_t value);

// The headset that shows the two eye images while the system draws in VR:
// the VR device sets it on entering VR mode and clears it (null) on leaving,
// while the render thread is idle. The present hands it the two eye targets
// and then presents without waiting for the display.
using PHeadsetSubmit = void (*)(void* headset, PRenderTarget& left, PRenderTarget& right);
void setActiveHeadset(void* headset, PHeadsetSubmit submit);
// Whether a headset is active.
bool hasHeadsetDevice();
// Hands the eye targets to the active headset, if any.
void submitToHeadset(PRenderTarget& left, PRenderTarget& right);

}  // namespace PRendering
}  // namespace Zizuz
