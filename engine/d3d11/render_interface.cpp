// The render interface: device and swap-chain creation and release.
#include "engine/d3d11/render_interface.h"

#include <atomic>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/d3d11/release_object.h"
#include "engine/d3d11/shader_stage_bindings.h"
#include "engine/d3d11/shaders/embedded_shaders.h"
#include "engine/rendering/texture_format.h"
#include "platform/d3d11/window_metrics.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Builds and tears down the Direct3D 11 device, its context, an optional swap chain and the
// per-device resources, all held by one lazily built interface object. A start-up call takes the
// window's size and options into device creation, which probes multisampling, makes the swap
// chain, wraps its buffer as a render target and then fills in buffers, the sampler and shaders.
// Release undoes this roughly from the outside in, with the device last, and also runs from the
// destructor. Separately, two atomics hold the active headset and its submit callback, which must
// be written and read in opposite orders.
constexpr std::uint32_t kMaxSampleCount = 16;
constexpr DXGI_FORMAT kBackBufferFormat = DXGI_FORMAT_R8G8B8A8_UNORM;

// The refresh rate of the display mode of the primary screen's size; the
// last matching mode wins, 60/1 when none matches or there is no output.
DXGI_RATIONAL refreshRateOf(IDXGIAdapter1* adapter) {
    // This value survives each early return and a mode list without a match, so the caller gets a
    // usable rate whatever fails.
    DXGI_RATIONAL rate{60, 1};
    PReleaseOnExit<IDXGIOutput> output;
    if (FAILED(adapter->EnumOutputs(0, &output.m_object)) || output.m_object == nullptr) {
        return rate;
    }
    UINT count = 0;
    // The first call passes no array and only fills in the count, which sizes the allocation
    // below.
    if (FAILED(output.m_object->GetDisplayModeList(kBackBufferFormat, DXGI_ENUM_MODES_INTERLACED, &count, nullptr)) ||
        count == 0) {
        return rate;
    }
    auto* modes = static_cast<DXGI_MODE_DESC*>(PMemoryBase::operator new(sizeof(DXGI_MODE_DESC) * count));
    if (modes == nullptr) {
        return rate;
    }
    // The list can grow between the two calls; DXGI then reports an error instead of overrunning
    // the array, and the rate stays 60/1.
    if (SUCCEEDED(output.m_object->GetDisplayModeList(kBackBufferFormat, DXGI_ENUM_MODES_INTERLACED, &count, modes))) {
        const auto screenWidth = static_cast<UINT>(Platform::Window::getScreenWidth());
        const auto screenHeight = static_cast<UINT>(Platform::Window::getScreenHeight());
        for (UINT index = 0; index < count; ++index) {
            // Only exact sizes count. If 1920x1080 is listed at 60 Hz and later at 144 Hz, a
            // 1920x1080 screen ends with 144 Hz.
            if (modes[index].Width == screenWidth && modes[index].Height == screenHeight) {
                rate = modes[index].RefreshRate;
            }
        }
    }
    PMemoryBase::operator delete(modes);
    return rate;
}

// A target's multisample count: 0 stands for single-sampled.
std::uint8_t targetSampleCount(std::uint32_t sampleCount) {
    // Counts 0 and 1 both give 0, while 4 stays 4. Device creation caps the count at 16, so the
    // narrowing to a byte loses nothing there.
    return sampleCount <= 1 ? 0 : static_cast<std::uint8_t>(sampleCount);
}

}  // namespace

// Target i is built over texture i, in the order of PInternalTarget, so a new internal target
// needs an entry here too. The textures are declared before the targets in the class and are
// therefore constructed first. The pairs rely on the object staying put, which the deleted copy
// operations ensure.
PRenderInterface::PRenderInterface()
    : m_renderTargets{PRenderTarget{&m_textures[0]}, PRenderTarget{&m_textures[1]}, PRenderTarget{&m_textures[2]},
                      PRenderTarget{&m_textures[3]}, PRenderTarget{&m_textures[4]}} {
    // Only the description is filled in here, as there is no device yet; createDeviceAndSwapChain
    // makes the sampler object from it.
    m_defaultSampler.m_minFilter = 0;
    m_defaultSampler.m_magFilter = 0;
    m_defaultSampler.m_wrapS = 2;
    m_defaultSampler.m_wrapT = 2;
    m_defaultSampler.m_wrapR = 2;
}

PRenderInterface::~PRenderInterface() {
    releaseDevice();
}

// The window description is read only during this call. Its full-screen field is inverted into the
// windowed flag that device creation expects.
PResult PRenderInterface::initRenderInterface(const PMainWindowDescription* window) {
    if (window == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // Each row of the 8 by 4 array decays to a pointer to its four floats, so writing through it
    // changes the member itself and every colour slot starts alike.
    for (float* colour : m_clearColours) {
        colour[0] = 0.1f;
        colour[1] = 0.1f;
        colour[2] = 0.8f;
        colour[3] = 0.5f;
    }
    RECT client{};
    Platform::Window::getClientRect(window->m_window, &client);
    // The rectangle becomes a size by subtraction: edges 0, 0, 1280, 720 give 1280 by 720.
    return createDeviceAndSwapChain(static_cast<std::uint32_t>(client.right - client.left),
                                    static_cast<std::uint32_t>(client.bottom - client.top), window->m_sampleCount,
                                    window->m_fullScreen == 0, window->m_vsync != 0, window->m_window);
}

// Tries the requested count, then each lower one, until the device reports a quality level. If 6
// is asked for and 6 and 5 are refused but 4 is accepted, the result is 4. The explicit device
// parameter lets creation ask a temporary device before m_device exists.
std::uint32_t PRenderInterface::checkMultisampleQuality(DXGI_FORMAT format, std::uint32_t sampleCount, ID3D11Device* device) {
    if (device == nullptr) {
        device = m_device;
    }
    if (device == nullptr) {
        return 1;
    }
    for (std::uint32_t count = sampleCount;; --count) {
        UINT levels = 0;
        HRESULT checked = device->CheckMultisampleQualityLevels(format, count, &levels);
        // Direct3D can succeed and still report zero levels, which means the count is not
        // supported for this format, so both conditions are needed.
        if (SUCCEEDED(checked) && levels != 0) {
            logPrintf(0, "CheckMultisampleQualityLevels succeeded: format=%d, multisampleCount=%d/%d, maxQualityLevel=%d\n",
                      static_cast<int>(format), static_cast<int>(count), static_cast<int>(sampleCount), static_cast<int>(levels));
            return count;
        }
        logPrintf(0, "CheckMultisampleQualityLevels failed: multisampleCount=%d/%d, format=%d, maxQualityLevel=%d\n",
                  static_cast<int>(count), static_cast<int>(sampleCount), static_cast<int>(format), static_cast<int>(levels));
        // The counter is unsigned, so the loop has to end here; another decrement would wrap to a
        // huge count.
        if (count == 0) {
            return 1;
        }
    }
}

// Each step returns on its first failure without undoing earlier ones: members already made stay
// until releaseDevice, which the destructor also calls. Several later steps skip a resource that
// already exists.
PResult PRenderInterface::createDeviceAndSwapChain(std::uint32_t width, std::uint32_t height, std::uint32_t sampleCount,
                                                   bool windowed, bool vsync, HWND window) {
    // Brings the request into 1 to 16: 0 becomes 1 and 32 becomes 16.
    sampleCount = sampleCount < 1 ? 1 : sampleCount > kMaxSampleCount ? kMaxSampleCount : sampleCount;
    const D3D_DRIVER_TYPE driver = window != nullptr ? D3D_DRIVER_TYPE_HARDWARE : D3D_DRIVER_TYPE_WARP;
    const D3D_FEATURE_LEVEL level11 = D3D_FEATURE_LEVEL_11_0;

    D3D_FEATURE_LEVEL supported = D3D_FEATURE_LEVEL_9_1;
    // With no device or context pointer to fill, this only tests whether the driver type can be
    // used. Direct3D answers S_FALSE on success in that case, which FAILED does not treat as an
    // error.
    if (FAILED(D3D11CreateDevice(nullptr, driver, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, nullptr, &supported, nullptr))) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }

    PReleaseOnExit<IDXGIFactory1> factory;
    PReleaseOnExit<IDXGIAdapter1> adapter;
    HRESULT created = S_OK;
    D3D_FEATURE_LEVEL featureLevel = level11;
    if (window != nullptr) {
        {
            // The sample count has to be known before the swap chain is described, and asking for
            // it needs a device, hence this short-lived one. The inner block limits its lifetime
            // to the query.
            PReleaseOnExit<ID3D11Device> probe;
            PReleaseOnExit<ID3D11DeviceContext> probeContext;
            if (SUCCEEDED(D3D11CreateDevice(nullptr, driver, nullptr, 0, &level11, 1, D3D11_SDK_VERSION, &probe.m_object, nullptr,
                                            &probeContext.m_object)) &&
                probe.m_object != nullptr) {
                // If the probe device cannot be made, this is skipped and the clamped request goes
                // into the description unchanged.
                sampleCount = checkMultisampleQuality(kBackBufferFormat, sampleCount, probe.m_object);
            }
        }
        if (FAILED(CreateDXGIFactory1(IID_IDXGIFactory1, reinterpret_cast<void**>(&factory.m_object))) ||
            FAILED(factory.m_object->EnumAdapters1(0, &adapter.m_object))) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        m_swapChainDesc = {};
        m_swapChainDesc.BufferDesc.Width = width;
        m_swapChainDesc.BufferDesc.Height = height;
        m_swapChainDesc.BufferDesc.RefreshRate = {60, 1};
        m_swapChainDesc.BufferDesc.Format = kBackBufferFormat;
        m_swapChainDesc.BufferDesc.ScanlineOrdering = DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED;
        m_swapChainDesc.BufferDesc.Scaling = DXGI_MODE_SCALING_UNSPECIFIED;
        // Quality 0 is valid for any count that reports at least one level, so the number of
        // levels need not be kept.
        m_swapChainDesc.SampleDesc = {sampleCount, 0};
        m_swapChainDesc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
        m_swapChainDesc.BufferCount = 1;
        m_swapChainDesc.OutputWindow = window;
        m_swapChainDesc.Windowed = windowed ? TRUE : FALSE;
        // The discard model allows a multisampled back buffer; the flip models do not, so changing
        // this would also require a separate multisampled target and a resolve.
        m_swapChainDesc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
        m_swapChainDesc.Flags = DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH;
        m_swapChainDesc.BufferDesc.RefreshRate = refreshRateOf(adapter.m_object);
        // The adapter argument is null because Direct3D rejects an explicit adapter combined with
        // the hardware driver type. The adapter enumerated above serves only to find the refresh
        // rate.
        created = D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, &level11, 1, D3D11_SDK_VERSION,
                                                &m_swapChainDesc, &m_swapChain, &m_device, &featureLevel, &m_context);
    } else {
        created = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, 0, &level11, 1, D3D11_SDK_VERSION, &m_device,
                                    &featureLevel, &m_context);
    }
    releaseObject(adapter.m_object);
    // The swap chain is required only when there is a window; the WARP path leaves it null, and
    // later steps test for that.
    if (FAILED(created) || m_device == nullptr || m_context == nullptr || (window != nullptr && m_swapChain == nullptr)) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    m_featureLevel = featureLevel;
    releaseObject(factory.m_object);

    if (m_swapChain != nullptr) {
        // The window association must be set on the factory that made the swap chain. Direct3D
        // used its own factory in the combined call, so it is fetched through GetParent instead of
        // reusing the one created above.
        PReleaseOnExit<IDXGIFactory> parent;
        if (FAILED(m_swapChain->GetParent(IID_IDXGIFactory, reinterpret_cast<void**>(&parent.m_object))) ||
            parent.m_object == nullptr) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        // Stops DXGI from watching the window's messages and from switching to full screen on
        // Alt+Enter.
        parent.m_object->MakeWindowAssociation(window, DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER);
        // Uses the count settled by the probe, so that the depth target matches the multisampling
        // of the swap chain's buffer.
        PResult attached = attachBackBuffer(sampleCount);
        if (attached != ZE_RESULT_NO_ERROR) {
            return attached;
        }
    }

    m_backBufferWidth = width;
    m_backBufferHeight = height;
    setViewport(0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    m_defaultTargets[0] = {width, height, findBuiltInTextureFormat("RGBA8")};
    m_defaultTargets[1] = {width, height, findBuiltInTextureFormat("DEPTH24S8")};
    PResult result = createDebugDrawObjects();
    if (result == ZE_RESULT_NO_ERROR) {
        result = createClearObjects();
    }
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    m_vsync = vsync ? 1 : 0;

    result = createDynamicGeometryBuffers(m_device, m_dynamicVertexBufferSize, m_dynamicIndexBufferSize,
                                                  D3D11_USAGE_DYNAMIC, 0, D3D11_CPU_ACCESS_WRITE);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    for (std::uint32_t copy = 0; copy < 2; ++copy) {
        // Each of the two buffer copies has its own system-memory shadow, 16-byte aligned. The
        // null tests keep shadows that already exist.
        if (m_dynamicVertexShadow[copy] == nullptr) {
            m_dynamicVertexShadow[copy] = static_cast<std::uint8_t*>(memAlignedAlloc(m_dynamicVertexBufferSize, 16));
        }
        if (m_dynamicIndexShadow[copy] == nullptr) {
            m_dynamicIndexShadow[copy] = static_cast<std::uint8_t*>(memAlignedAlloc(m_dynamicIndexBufferSize + 16, 16));
        }
        if (m_dynamicVertexShadow[copy] == nullptr || m_dynamicIndexShadow[copy] == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    result = createComputeGeometryBuffers(m_device, m_computeVertexBufferSize, m_computeIndexBufferSize);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (m_featureLevel >= D3D_FEATURE_LEVEL_11_0 && m_drawArgsBuffer == nullptr) {
        D3D11_BUFFER_DESC args{};
        // Room for four 32-bit values, which is what an indirect instanced draw reads: vertex
        // count, instance count, first vertex and first instance.
        args.ByteWidth = 16;
        args.Usage = D3D11_USAGE_DEFAULT;
        args.MiscFlags = D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS;
        args.StructureByteStride = 4;
        if (FAILED(m_device->CreateBuffer(&args, nullptr, &m_drawArgsBuffer))) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    // Must come after attachBackBuffer, which creates the views bound here. A windowless device
    // has no back buffer to bind.
    if (m_swapChain != nullptr) {
        bindBackBuffer();
    }
    if (!m_defaultSampler.isCreated()) {
        result = m_defaultSampler.createResource();
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    // The null test comes first, so an existing shader is kept and CreateComputeShader is not
    // called again.
    if (m_drawArgsShader == nullptr &&
        (FAILED(m_device->CreateComputeShader(kDrawArgsComputeShader.m_bytes, kDrawArgsComputeShader.codeLength(), nullptr,
                                              &m_drawArgsShader)) ||
         m_drawArgsShader == nullptr)) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // Eye targets come with the headset device; without one there are none.
    return ZE_RESULT_NO_ERROR;
}

// Wraps the swap chain's buffer 0 as the internal colour texture and then sizes a depth texture to
// match. Needs m_swapChain to be set. Colour goes first because the depth size is taken from it.
PResult PRenderInterface::attachBackBuffer(std::uint32_t sampleCount) {
    PReleaseOnExit<ID3D11Texture2D> buffer;
    if (FAILED(m_swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(&buffer.m_object))) ||
        buffer.m_object == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    PRenderTarget& colourTarget = m_renderTargets[kBackBufferColour];
    PTexture2D& colour = m_textures[kBackBufferColour];
    colourTarget.m_msaaType = targetSampleCount(sampleCount);
    colourTarget.m_renderTargetFlags &= ~PRenderTargetBase::kFlagResolve;
    PTexture2DBufferD3D11* copy = colour.m_buffers.at(0);
    // Drops the reference to a previously attached texture before the pointer is overwritten.
    releaseObject(copy->m_texture);
    copy->m_texture = buffer.m_object;
    // GetBuffer added a reference, which now belongs to the texture entry. Clearing the guard
    // keeps it from releasing that reference on return.
    buffer.m_object = nullptr;
    // Size and description are read back from the actual buffer, so the texture's fields reflect
    // what DXGI made rather than what was asked for.
    copy->m_texture->GetDesc(&colour.m_description);
    colour.m_format = findBuiltInTextureFormat("RGBA8");
    colour.m_width = colour.m_description.Width;
    colour.m_height = colour.m_description.Height;
    colour.m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
    colour.m_mipmapCount = 0;
    // The storage came from the swap chain instead of the texture's own creation path, so the
    // entry is marked as created by hand, before its views are made.
    colour.m_created = 1;
    PResult result = colourTarget.createViews();
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }

    PRenderTarget& depthTarget = m_renderTargets[kBackBufferDepth];
    PTexture2D& depth = m_textures[kBackBufferDepth];
    depthTarget.m_msaaType = targetSampleCount(sampleCount);
    depthTarget.m_renderTargetFlags &= ~PRenderTargetBase::kFlagResolve;
    result = depth.setDimensions(colour.m_width, colour.m_height, findBuiltInTextureFormat("DEPTH24S8"), 0);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    depth.m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
    // Runs after the automatic-mipmap flag is cleared, so that the count is worked out from the
    // new flags.
    depth.updateMipCount();
    return depthTarget.createViews();
}

// Goes straight to the context and leaves the m_bound fields as they were.
void PRenderInterface::bindBackBuffer() {
    if (m_context == nullptr) {
        return;
    }
    ID3D11RenderTargetView* colour = m_renderTargets[kBackBufferColour].getColourView(0);
    ID3D11DepthStencilView* depth = m_renderTargets[kBackBufferDepth].getDepthView(0);
    m_context->OMSetRenderTargets(1, &colour, depth);
}

// Unbinds first, then releases what was made from the device, then the swap chain, the context and
// finally the device. The object itself stays usable for another createDeviceAndSwapChain.
void PRenderInterface::releaseDevice() {
    // The next device draws all it is given.
    m_drawsSkipped = false;
    // The context holds references to whatever is bound, so bindings are dropped before the
    // resources go. The flush is there because Direct3D 11 defers destruction until the context is
    // flushed.
    if (m_context != nullptr) {
        m_context->OMSetRenderTargets(0, nullptr, nullptr);
        m_context->ClearState();
        m_context->Flush();
    }
    getBoundState().reset();
    releaseDebugDrawObjects();
    m_overrideState.releaseStateObjects();
    releaseStateCache();
    // These pointers are only nulled, not released, so that none is left naming a view of the
    // targets released below.
    for (ID3D11RenderTargetView*& view : m_boundColourViews) {
        view = nullptr;
    }
    m_boundDepthView = nullptr;
    m_boundColourViewCount = 0;
    for (std::uint32_t which = 0; which < kInternalTargetCount; ++which) {
        // The target goes before its texture, since a view keeps its resource alive until the view
        // itself is released.
        m_renderTargets[which].releaseResourcesIfCreated();
        m_textures[which].releaseResources();
    }
    m_defaultSampler.releaseResource();
    for (std::uint32_t copy = 0; copy < 2; ++copy) {
        PMemoryBase::operator delete(m_dynamicVertexShadow[copy]);
        PMemoryBase::operator delete(m_dynamicIndexShadow[copy]);
        m_dynamicVertexShadow[copy] = nullptr;
        m_dynamicIndexShadow[copy] = nullptr;
    }
    releaseGeometryBuffers();
    releaseGpuTimers();
    releaseObject(m_drawArgsBuffer);
    releaseObject(m_drawArgsShader);
    releaseObject(m_drawArgsConstants);
    if (m_swapChain != nullptr) {
        // DXGI does not allow a swap chain to be released while it is full screen, so it returns
        // to windowed mode first.
        m_swapChain->SetFullscreenState(FALSE, nullptr);
        releaseObject(m_swapChain);
    }
    // A second clear and flush lets the deferred destruction of everything released above take
    // place while there is still a context to carry it out.
    if (m_context != nullptr) {
        m_context->ClearState();
        m_context->Flush();
        releaseObject(m_context);
    }
    releaseObject(m_device);
}

namespace {

std::atomic<bool> g_renderInterfaceBuilt{false};

// The render interface with a mark of its life, so that asking whether it
// exists builds nothing (and after its destruction at exit says no).
struct PMarkedRenderInterface {
    // The body runs after m_value is constructed, so the flag turns true only once the interface
    // is complete.
    PMarkedRenderInterface() { g_renderInterfaceBuilt.store(true, std::memory_order_release); }
    // The body runs before m_value is destroyed, so the flag is already false while the device is
    // being released.
    ~PMarkedRenderInterface() { g_renderInterfaceBuilt.store(false, std::memory_order_release); }
    PRenderInterface m_value;
};

}  // namespace

PRenderInterface& getRenderInterface() {
    // A function-local static is built once even when several threads arrive together, and is
    // destroyed at exit, which releases any remaining device.
    static PMarkedRenderInterface renderInterface;
    return renderInterface.m_value;
}

bool renderInterfaceExists() {
    // Pairs with the release stores in PMarkedRenderInterface: a thread that reads true also sees
    // the finished construction.
    return g_renderInterfaceBuilt.load(std::memory_order_acquire);
}

PRenderInterface& getRenderInterfaceLocked() {
    // Takes no lock itself; holding the device-context lock is the caller's part.
    return getRenderInterface();
}

namespace {
std::atomic<void*> s_headset{nullptr};
std::atomic<PHeadsetSubmit> s_headsetSubmit{nullptr};
}  // namespace

// The callback is stored before the headset, so a reader that sees the new headset also sees its
// callback. A null headset clears the callback as well, whatever was passed.
void setActiveHeadset(void* headset, PHeadsetSubmit submit) {
    s_headsetSubmit.store(headset != nullptr ? submit : nullptr, std::memory_order_release);
    s_headset.store(headset, std::memory_order_release);
}

bool hasHeadsetDevice() {
    return s_headset.load(std::memory_order_acquire) != nullptr;
}

void submitToHeadset(PRenderTarget& left, PRenderTarget& right) {
    // The headset is loaded first, the reverse of the order in setActiveHeadset; swapping the two
    // loads could pair a new headset with an older callback.
    void* headset = s_headset.load(std::memory_order_acquire);
    const PHeadsetSubmit submit = s_headsetSubmit.load(std::memory_order_acquire);
    // Both are tested because a reader in the middle of a change can still see the old headset
    // with the callback already null; nothing is submitted then.
    if (headset != nullptr && submit != nullptr) {
        submit(headset, left, right);
    }
}

}  // namespace PRendering
}  // namespace Zizuz
