// The null swap chain.
// Implements: the description checks (window, size, display format, buffer
// count, swap effect, multisampling), one back buffer as a texture of the
// device with the bindings its usage asks for, Present that keeps a copy of
// the image shown (through the Vulkan device's presenter, which also shows
// it; on the null device taken only when asked for or when the back buffer
// is about to change) and counts frames, resizes refused while the back
// buffer is still referenced.
// Does not: show anything on the null device, full-screen mode (refused as not available), more
// than one accessible back buffer, sizes taken from a window (a size of 0 is
// refused at creation and keeps the current size on resize).
#include <cstring>

#include "platform/d3d11/null/dxgi_objects.h"
#include "platform/d3d11/format_info.h"
#include "platform/d3d11/null/resource.h"
#include "platform/d3d11/null/texel_fill.h"
#include "platform/d3d11/null_device.h"

namespace Platform::D3D11 {
namespace {

// DXGI accepts sync intervals 0 to 4, so Present refuses 5.
constexpr UINT kMaxSyncInterval = 4;

// A format that findFormat does not know is refused just like a known one without the display bit.
bool isDisplayFormat(DXGI_FORMAT format) {
    const FormatInfo* info = findFormat(format);
    return info != nullptr && (info->support & kSupportDisplay) != 0;
}

}  // namespace

// ResizeBuffers runs its merged description through here too, so a rule added here also limits
// what an existing chain can be resized to. The device is asked about quality levels only after
// the plain field checks have passed.
HRESULT validateSwapChainDesc(ID3D11Device* device, const DXGI_SWAP_CHAIN_DESC& desc) {
    const bool flip = desc.SwapEffect == DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL || desc.SwapEffect == DXGI_SWAP_EFFECT_FLIP_DISCARD;
    const bool knownEffect = flip || desc.SwapEffect == DXGI_SWAP_EFFECT_DISCARD || desc.SwapEffect == DXGI_SWAP_EFFECT_SEQUENTIAL;
    const UINT flags = DXGI_SWAP_CHAIN_FLAG_NONPREROTATED | DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH | DXGI_SWAP_CHAIN_FLAG_GDI_COMPATIBLE;
    // The two flip effects need at least two buffers, while the older effects accept one. Any flag
    // bit outside the three accepted above refuses the whole description.
    if (desc.OutputWindow == nullptr || desc.BufferDesc.Width == 0 || desc.BufferDesc.Height == 0 || !isDisplayFormat(desc.BufferDesc.Format) ||
        desc.BufferCount == 0 || desc.BufferCount > DXGI_MAX_SWAP_CHAIN_BUFFERS || !knownEffect || (flip && desc.BufferCount < 2) ||
        (desc.Flags & ~flags) != 0 || desc.SampleDesc.Count == 0) {
        return DXGI_ERROR_INVALID_CALL;
    }
    // A sample count of 1 skips the device query. Above that, flip effects are refused outright,
    // and Quality must lie below the reported level count: with levels at 1 only quality 0 passes,
    // and with levels at 0 nothing does.
    if (desc.SampleDesc.Count > 1) {
        UINT levels = 0;
        if (flip || FAILED(device->CheckMultisampleQualityLevels(desc.BufferDesc.Format, desc.SampleDesc.Count, &levels)) ||
            desc.SampleDesc.Quality >= levels) {
            return DXGI_ERROR_INVALID_CALL;
        }
    }
    return S_OK;
}

NullSwapChain::NullSwapChain(IUnknown* factory, ID3D11Device* device, const DXGI_SWAP_CHAIN_DESC& desc,
                             std::unique_ptr<SwapChainPresenter> presenter)
    : DxgiObject<IDXGISwapChain>(factory), m_device(device), m_desc(desc), m_presenter(std::move(presenter)) {
    m_device->AddRef();
}

// The watch ends first because the application may still hold the back buffer, which would
// otherwise call into a destroyed swap chain on its next write. The presenter goes while the back
// buffer and the device are still referenced, and the device reference is dropped last.
NullSwapChain::~NullSwapChain() {
    stopWatching();
    m_presenter.reset();
    if (m_backBuffer != nullptr) {
        m_backBuffer->Release();
    }
    m_device->Release();
}

// Builds the texture from m_desc, so the caller must have put the wanted size and format there
// already. The old back buffer is let go only once the new one exists, so a failure leaves the
// chain with the buffer and picture it had.
HRESULT NullSwapChain::createBackBuffer() {
    D3D11_TEXTURE2D_DESC texture{};
    texture.Width = m_desc.BufferDesc.Width;
    texture.Height = m_desc.BufferDesc.Height;
    texture.MipLevels = 1;
    texture.ArraySize = 1;
    texture.Format = m_desc.BufferDesc.Format;
    texture.SampleDesc = m_desc.SampleDesc;
    texture.Usage = D3D11_USAGE_DEFAULT;
    if ((m_desc.BufferUsage & DXGI_USAGE_RENDER_TARGET_OUTPUT) != 0) {
        texture.BindFlags |= D3D11_BIND_RENDER_TARGET;
    }
    if ((m_desc.BufferUsage & DXGI_USAGE_SHADER_INPUT) != 0) {
        texture.BindFlags |= D3D11_BIND_SHADER_RESOURCE;
    }
    if ((m_desc.BufferUsage & DXGI_USAGE_UNORDERED_ACCESS) != 0) {
        texture.BindFlags |= D3D11_BIND_UNORDERED_ACCESS;
    }
    ID3D11Texture2D* created = nullptr;
    const HRESULT hr = m_device->CreateTexture2D(&texture, nullptr, &created);
    if (FAILED(hr)) {
        // Running out of memory keeps its own code. Other texture errors become the one DXGI code
        // that callers of a swap chain expect.
        return hr == E_OUTOFMEMORY ? hr : DXGI_ERROR_INVALID_CALL;
    }
    // The picture shown stays what it was after the resize.
    takeWatchedBytes();
    // The watched bytes belong to this old buffer, so they had to be copied out before this
    // release can free them.
    if (m_backBuffer != nullptr) {
        m_backBuffer->Release();
    }
    m_backBuffer = created;
    if (m_presenter != nullptr) {
        m_presenter->backBufferChanged();
    }
    return S_OK;
}

HRESULT NullSwapChain::GetDevice(REFIID riid, void** device) {
    if (device == nullptr) {
        return DXGI_ERROR_INVALID_CALL;
    }
    return m_device->QueryInterface(riid, device);
}

// The counters and last arguments change only after a present that succeeded, so a refused, failed
// or test call leaves nullPresentInfo reporting the one before.
HRESULT NullSwapChain::Present(UINT syncInterval, UINT flags) {
    if (syncInterval > kMaxSyncInterval || m_backBuffer == nullptr) {
        return DXGI_ERROR_INVALID_CALL;
    }
    // A test present stops after the argument checks: the kept image and presentCount stay as they
    // were.
    if ((flags & DXGI_PRESENT_TEST) != 0) {
        return S_OK;
    }
    if (m_presenter != nullptr) {
        const HRESULT shown = m_presenter->present(m_backBuffer, syncInterval, m_presented);
        if (FAILED(shown)) {
            return shown;
        }
    } else {
        keepForLater(*resourceMemory(m_backBuffer));
    }
    lastSyncInterval = syncInterval;
    lastFlags = flags;
    ++presentCount;
    return S_OK;
}

// Notes what is needed to rebuild the picture without copying it. A buffer of one repeated texel
// is kept as that texel, at most 16 bytes. Any other buffer is watched, and its bytes are copied
// only if they are about to change.
void NullSwapChain::keepForLater(ResourceMemory& backBuffer) {
    // The previous picture is being replaced, so its watch is dropped without taking the bytes.
    stopWatching();
    const SubresourceLayout& layout = backBuffer.subresources[0];
    m_presented.rowPitch = layout.rowPitch;
    m_presented.width = layout.width;
    m_presented.height = layout.height;
    m_presentedSize = layout.size;
    m_presentedTexelBytes = backBuffer.uniformTexel(0, m_presentedTexel);
    // Zero means the contents are not known to be one texel. No clear is pending then either, so
    // the stored bytes are exactly the picture shown, and a clear made later stays out of them
    // until it is filled in.
    if (m_presentedTexelBytes == 0) {
        m_watched = &backBuffer;
        backBuffer.watch(this);
    }
}

// Runs while the old bytes are still in place, either from the memory just before a write or from
// takeWatchedBytes. Both have already unhooked the watcher, so only this side's pointer is left to
// reset.
void NullSwapChain::storedBytesChanging(ResourceMemory& memory) {
    m_presented.bytes.assign(memory.stored(0), memory.stored(0) + m_presentedSize);
    m_watched = nullptr;
}

void NullSwapChain::stopWatching() {
    // The memory has a single watcher slot, so it is emptied only while it still holds this chain.
    if (m_watched != nullptr && m_watched->watcher() == this) {
        m_watched->watch(nullptr);
    }
    m_watched = nullptr;
}

// Forces the copy that a write would have triggered. The reference is saved first because
// stopWatching sets m_watched to null.
void NullSwapChain::takeWatchedBytes() {
    if (m_watched != nullptr) {
        ResourceMemory& watched = *m_watched;
        stopWatching();
        storedBytesChanging(watched);
    }
}

// Brings m_presented up to date on demand: from the presenter if there is one, then from a buffer
// still watched, then from a kept texel.
const PresentedImage& NullSwapChain::presentedImage() {
    if (m_presenter != nullptr) {
        m_presenter->takeKept(m_presented);
    }
    takeWatchedBytes();
    // Expands a kept texel over the whole surface: 32 bytes of 4-byte texels take 32 / 4 = 8
    // copies. Setting the count to 0 afterwards makes a second call return the same bytes without
    // filling again.
    if (m_presentedTexelBytes != 0) {
        m_presented.bytes.resize(m_presentedSize);
        TexelFill(m_presentedTexel, m_presentedTexelBytes).fill(m_presented.bytes.data(), m_presentedSize / m_presentedTexelBytes);
        m_presentedTexelBytes = 0;
    }
    return m_presented;
}

HRESULT NullSwapChain::GetBuffer(UINT buffer, REFIID riid, void** surface) {
    if (surface == nullptr) {
        return DXGI_ERROR_INVALID_CALL;
    }
    *surface = nullptr;
    if (buffer != 0 || m_backBuffer == nullptr) {
        return DXGI_ERROR_INVALID_CALL;
    }
    return m_backBuffer->QueryInterface(riid, surface);
}

// Asking for windowed mode succeeds because the chain is already in it.
HRESULT NullSwapChain::SetFullscreenState(BOOL fullscreen, IDXGIOutput*) {
    return fullscreen ? DXGI_ERROR_NOT_CURRENTLY_AVAILABLE : S_OK;
}

HRESULT NullSwapChain::GetFullscreenState(BOOL* fullscreen, IDXGIOutput** target) {
    if (fullscreen != nullptr) {
        *fullscreen = FALSE;
    }
    if (target != nullptr) {
        *target = nullptr;
    }
    return S_OK;
}

HRESULT NullSwapChain::GetDesc(DXGI_SWAP_CHAIN_DESC* desc) {
    if (desc == nullptr) {
        return DXGI_ERROR_INVALID_CALL;
    }
    *desc = m_desc;
    return S_OK;
}

HRESULT NullSwapChain::ResizeBuffers(UINT bufferCount, UINT width, UINT height, DXGI_FORMAT format, UINT flags) {
    // Every reference to the back buffer (views, bindings) must be gone first.
    m_backBuffer->AddRef();
    // Release returns the references left after undoing the AddRef. With only the chain's own the
    // count goes 1, 2, 1 and the resize goes on; with one more held elsewhere it goes 2, 3, 2 and
    // is refused.
    if (m_backBuffer->Release() > 1) {
        return DXGI_ERROR_INVALID_CALL;
    }
    // Zero counts and sizes and an unknown format keep their present values. Working on a copy
    // leaves m_desc alone if the merged description is refused.
    DXGI_SWAP_CHAIN_DESC resized = m_desc;
    if (bufferCount != 0) {
        resized.BufferCount = bufferCount;
    }
    if (width != 0) {
        resized.BufferDesc.Width = width;
    }
    if (height != 0) {
        resized.BufferDesc.Height = height;
    }
    if (format != DXGI_FORMAT_UNKNOWN) {
        resized.BufferDesc.Format = format;
    }
    // Unlike the other arguments, flags have no value meaning "keep": 0 clears the earlier ones.
    resized.Flags = flags;
    const HRESULT valid = validateSwapChainDesc(m_device, resized);
    if (FAILED(valid)) {
        return valid;
    }
    const DXGI_SWAP_CHAIN_DESC previous = m_desc;
    // createBackBuffer reads m_desc, so the new description goes in first and is put back if the
    // texture cannot be made. GetDesc then still matches the buffer in use.
    m_desc = resized;
    const HRESULT created = createBackBuffer();
    if (FAILED(created)) {
        m_desc = previous;
    }
    return created;
}

// The cast yields null for a swap chain of another class, so null here means either a foreign
// chain or one without a presenter.
const SwapChainPresenter* presenterOf(IDXGISwapChain* swapChain) {
    auto* chain = dynamic_cast<NullSwapChain*>(swapChain);
    return chain == nullptr ? nullptr : chain->presenter();
}

bool nullPresentInfo(IDXGISwapChain* swapChain, NullPresentInfo* info) {
    auto* null = dynamic_cast<NullSwapChain*>(swapChain);
    if (null == nullptr || info == nullptr) {
        return false;
    }
    info->presentCount = null->presentCount;
    info->lastSyncInterval = null->lastSyncInterval;
    info->lastFlags = null->lastFlags;
    return true;
}

// Fails until one present has succeeded. The data pointer reaches into the chain's own copy, so it
// should be used before the chain is presented to, resized or released.
bool nullPresentedImage(IDXGISwapChain* swapChain, const std::uint8_t** data, UINT* rowPitch, UINT* width, UINT* height) {
    auto* null = dynamic_cast<NullSwapChain*>(swapChain);
    if (null == nullptr || null->presentCount == 0) {
        return false;
    }
    const PresentedImage& presented = null->presentedImage();
    *data = presented.bytes.data();
    *rowPitch = presented.rowPitch;
    *width = presented.width;
    *height = presented.height;
    return true;
}

}  // namespace Platform::D3D11
