// The null DXGI objects: a factory with one adapter and one output, and a swap
// chain whose back buffer is a texture of the null device.
#pragma once

#include <vector>

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/com_object.h"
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

class NullSwapChain final : public DxgiObject<IDXGISwapChain> {
public:
    NullSwapChain(IUnknown* factory, ID3D11Device* device, const DXGI_SWAP_CHAIN_DESC& desc);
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
    std::vector<std::uint8_t> presented;
    UINT presentedRowPitch = 0;
    UINT presentedWidth = 0;
    UINT presentedHeight = 0;

protected:
    bool answers(REFIID riid) const override { return riid == IID_IDXGISwapChain; }

private:
    ID3D11Device* m_device;
    DXGI_SWAP_CHAIN_DESC m_desc;
    ID3D11Texture2D* m_backBuffer = nullptr;
};

// Checks a swap-chain description as DXGI does, with the device's answers on multisampling.
HRESULT validateSwapChainDesc(ID3D11Device* device, const DXGI_SWAP_CHAIN_DESC& desc);

}  // namespace Platform::D3D11
