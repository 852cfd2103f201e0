// The DXGI objects: a factory with one adapter and one output, and a swap
// chain whose back buffer is a texture of its device (the null or the Vulkan
// device; the Vulkan device adds a presenter that shows the image).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/com_object.h"
#include "platform/d3d11/null/resource_memory.h"
#include "platform/d3d11/private_data.h"

namespace Platform::D3D11 {

template <class Interface>
class DxgiObject : public ComObject<Interface, IID_IDXGIObject> {
public:
    // The parent is referenced for the object's life.
    explicit DxgiObject(IUnknown* parent) : m_parent(parent) {
        if (m_parent != nullptr) {
            m_parent->AddRef();
        }
    }

    HRESULT SetPrivateData(REFGUID name, UINT dataSize, const void* data) override { return m_privateData.set(name, dataSize, data); }
    HRESULT GetPrivateData(REFGUID name, UINT* dataSize, void* data) override { return m_privateData.get(name, dataSize, data); }
    HRESULT GetParent(REFIID riid, void** parent) override {
        if (parent == nullptr) {
            return DXGI_ERROR_INVALID_CALL;
        }
        if (m_parent == nullptr) {
            *parent = nullptr;
            return E_NOINTERFACE;
        }
        return m_parent->QueryInterface(riid, parent);
    }

protected:
    ~DxgiObject() override {
        if (m_parent != nullptr) {
            m_parent->Release();
        }
    }

private:
    IUnknown* m_parent;
    PrivateData m_privateData;
};

class NullFactory final : public DxgiObject<IDXGIFactory1> {
public:
    NullFactory() : DxgiObject<IDXGIFactory1>(nullptr) {}

    HRESULT EnumAdapters(UINT adapter, IDXGIAdapter** adapterObject) override;
    HRESULT EnumAdapters1(UINT adapter, IDXGIAdapter1** adapterObject) override;
    HRESULT MakeWindowAssociation(HWND window, UINT flags) override;
    HRESULT CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** swapChain) override;

    HWND associatedWindow = nullptr;
    UINT associationFlags = 0;

protected:
    bool answers(REFIID riid) const override { return riid == IID_IDXGIFactory || riid == IID_IDXGIFactory1; }
};

class NullAdapter final : public DxgiObject<IDXGIAdapter1> {
public:
    explicit NullAdapter(IUnknown* factory) : DxgiObject<IDXGIAdapter1>(factory) {}
    HRESULT EnumOutputs(UINT output, IDXGIOutput** outputObject) override;

protected:
    bool answers(REFIID riid) const override { return riid == IID_IDXGIAdapter || riid == IID_IDXGIAdapter1; }
};

class NullOutput final : public DxgiObject<IDXGIOutput> {
public:
    explicit NullOutput(IUnknown* adapter) : DxgiObject<IDXGIOutput>(adapter) {}
    HRESULT GetDisplayModeList(DXGI_FORMAT format, UINT flags, UINT* modeCount, DXGI_MODE_DESC* modes) override;

protected:
    bool answers(REFIID riid) const override { return riid == IID_IDXGIOutput; }
};

// What a swap chain keeps of the image it showed: rows of the back buffer's format.
struct PresentedImage {
    std::vector<std::uint8_t> bytes;
    UINT rowPitch = 0;
    UINT width = 0;
    UINT height = 0;
};

// Shows the back buffer of a device that draws for real.
class SwapChainPresenter {
public:
    virtual ~SwapChainPresenter() = default;
    // Shows the image (sync interval 0 does not wait for the display) and keeps a copy, or
    // its size with the bytes left for takeKept.
    virtual HRESULT present(ID3D11Texture2D* backBuffer, UINT syncInterval, PresentedImage& kept) = 0;
    // Fills in the kept bytes a present left for later (nothing when it left none).
    virtual void takeKept(PresentedImage& kept) { (void)kept; }
    // The back buffer was made anew (a resize).
    virtual void backBufferChanged() = 0;
};

class NullSwapChain final : public DxgiObject<IDXGISwapChain>, private StoredBytesWatcher {
public:
    NullSwapChain(IUnknown* factory, ID3D11Device* device, const DXGI_SWAP_CHAIN_DESC& desc, std::unique_ptr<SwapChainPresenter> presenter);
    ~NullSwapChain() override;
    // Creates the back buffer; a failure leaves the swap chain unusable.
    HRESULT createBackBuffer();

    HRESULT GetDevice(REFIID riid, void** device) override;
    HRESULT Present(UINT syncInterval, UINT flags) override;
    HRESULT GetBuffer(UINT buffer, REFIID riid, void** surface) override;
    HRESULT SetFullscreenState(BOOL fullscreen, IDXGIOutput* target) override;
    HRESULT GetFullscreenState(BOOL* fullscreen, IDXGIOutput** target) override;
    HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) override;
    HRESULT ResizeBuffers(UINT bufferCount, UINT width, UINT height, DXGI_FORMAT format, UINT flags) override;

    UINT presentCount = 0;
    UINT lastSyncInterval = 0;
    UINT lastFlags = 0;
    const SwapChainPresenter* presenter() const { return m_presenter.get(); }
    // The image of the latest present, taken now if it was kept for later.
    const PresentedImage& presentedImage();

protected:
    bool answers(REFIID riid) const override { return riid == IID_IDXGISwapChain; }

private:
    // On the null device a present keeps the back buffer's picture for later,
    // as nothing reads it but tests: its pending clear's texel, or its stored
    // bytes, copied only when they are about to change.
    void keepForLater(ResourceMemory& backBuffer);
    void storedBytesChanging(ResourceMemory& memory) override;
    void stopWatching();
    // Copies the watched back buffer's bytes now, if a present left them for later.
    void takeWatchedBytes();

    PresentedImage m_presented;
    ResourceMemory* m_watched = nullptr;
    std::uint8_t m_presentedTexel[ResourceMemory::kMaxTexelBytes] = {};
    std::size_t m_presentedTexelBytes = 0;
    std::size_t m_presentedSize = 0;
    ID3D11Device* m_device;
    DXGI_SWAP_CHAIN_DESC m_desc;
    ID3D11Texture2D* m_backBuffer = nullptr;
    std::unique_ptr<SwapChainPresenter> m_presenter;
};

// The presenter of a Vulkan device for that window: a Vulkan surface when the
// window has one, else none (Present then only keeps the image).
std::unique_ptr<SwapChainPresenter> createVulkanPresenter(ID3D11Device* device, HWND window);
// The presenter of a swap chain of ours, or null.
const SwapChainPresenter* presenterOf(IDXGISwapChain* swapChain);

// Checks a swap-chain description as DXGI does, with the device's answers on multisampling.
HRESULT validateSwapChainDesc(ID3D11Device* device, const DXGI_SWAP_CHAIN_DESC& desc);

}  // namespace Platform::D3D11
