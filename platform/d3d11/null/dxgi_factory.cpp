// The null DXGI factory, adapter and output.
// Implements: one adapter with one output, window association kept for
// inspection, swap chains on null devices, and the output's display-mode list
// (a configurable set, the same for every display format) with the interface's
// count query and too-small answer.
// Does not: watch windows (there is no window system behind it), enumerate
// interlaced or scaled modes.
#include <mutex>
#include <new>
#include <vector>

#include "platform/d3d11/null/device.h"
#include "platform/d3d11/null/dxgi_objects.h"
#include "platform/d3d11/format_info.h"
#include "platform/d3d11/null_device.h"
#include "platform/d3d11/vulkan_device.h"

namespace Platform::D3D11 {
namespace {

// Hands out the DXGI object chain, from factory to adapter to output, and builds swap chains for
// null and Vulkan devices. Each enumerated object holds a reference to its parent, so a caller may
// release the factory while still using an output. The display modes are one list shared by the
// whole process, guarded by its mutex: setNullDisplayModes replaces it and GetDisplayModeList
// copies from it. Window associations are merely stored in the factory, where
// nullWindowAssociation reads them back.
struct DisplayModes {
    std::mutex lock;
    std::vector<DXGI_MODE_DESC> modes;
};

std::vector<DXGI_MODE_DESC> defaultModes() {
    static constexpr UINT kSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1600, 900}, {1920, 1080}};
    std::vector<DXGI_MODE_DESC> modes;
    for (const auto& size : kSizes) {
        // Each size gets a refresh rate of 60/1. The format stays unknown because
        // GetDisplayModeList fills in the one the caller asked about.
        modes.push_back({size[0], size[1], {60, 1}, DXGI_FORMAT_UNKNOWN, DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE, DXGI_MODE_SCALING_UNSPECIFIED});
    }
    return modes;
}

DisplayModes& displayModes() {
    // A function-local static is built once, on first use, even when several threads arrive
    // together. The mutex is constructed in place, as it can be neither copied nor moved.
    static DisplayModes modes{{}, defaultModes()};
    return modes;
}

}  // namespace

// A null pointer restores the default list and ignores count. A non-null pointer with a count of 0
// sets an empty list. The modes are copied, so the caller's array need not outlive the call.
void setNullDisplayModes(const DXGI_MODE_DESC* modes, UINT count) {
    DisplayModes& shared = displayModes();
    std::lock_guard<std::mutex> guard(shared.lock);
    shared.modes = modes != nullptr ? std::vector<DXGI_MODE_DESC>(modes, modes + count) : defaultModes();
}

HRESULT NullFactory::EnumAdapters(UINT adapter, IDXGIAdapter** adapterObject) {
    IDXGIAdapter1* found = nullptr;
    // The local is needed because the newer method writes an IDXGIAdapter1 pointer. It stays null
    // on failure, so an index of 1 gives a null adapter with DXGI_ERROR_NOT_FOUND.
    const HRESULT hr = EnumAdapters1(adapter, &found);
    if (adapterObject != nullptr) {
        *adapterObject = found;
    }
    return hr;
}

HRESULT NullFactory::EnumAdapters1(UINT adapter, IDXGIAdapter1** adapterObject) {
    if (adapterObject == nullptr) {
        return DXGI_ERROR_INVALID_CALL;
    }
    *adapterObject = nullptr;
    // Index 0 is the sole adapter, and the not-found answer for 1 is what ends a caller's
    // enumeration loop. Each successful call makes a new object, so pointers from two calls
    // differ.
    if (adapter != 0) {
        return DXGI_ERROR_NOT_FOUND;
    }
    *adapterObject = new (std::nothrow) NullAdapter(this);
    return *adapterObject != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT NullFactory::MakeWindowAssociation(HWND window, UINT flags) {
    // Any bit outside the three known flags refuses the call and leaves the earlier association in
    // place. The window handle itself is not checked.
    if ((flags & ~(DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER | DXGI_MWA_NO_PRINT_SCREEN)) != 0) {
        return DXGI_ERROR_INVALID_CALL;
    }
    associatedWindow = window;
    associationFlags = flags;
    return S_OK;
}

HRESULT NullFactory::CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** swapChain) {
    if (swapChain == nullptr || desc == nullptr || device == nullptr) {
        return DXGI_ERROR_INVALID_CALL;
    }
    *swapChain = nullptr;
    ID3D11Device* d3dDevice = nullptr;
    // The object must answer as a Direct3D 11 device and also be one of the two kinds made here.
    // When the query succeeds but the kind is wrong, the reference it added has to be released
    // before returning.
    if (FAILED(device->QueryInterface(IID_ID3D11Device, reinterpret_cast<void**>(&d3dDevice))) ||
        (dynamic_cast<NullDevice*>(d3dDevice) == nullptr && !isVulkanDevice(d3dDevice))) {
        if (d3dDevice != nullptr) {
            d3dDevice->Release();
        }
        return DXGI_ERROR_INVALID_CALL;
    }
    HRESULT hr = validateSwapChainDesc(d3dDevice, *desc);
    if (SUCCEEDED(hr)) {
        // A null device gets an empty presenter. For a Vulkan device the presenter may also be
        // empty, if the window has no surface.
        std::unique_ptr<SwapChainPresenter> presenter;
        if (isVulkanDevice(d3dDevice)) {
            presenter = createVulkanPresenter(d3dDevice, desc->OutputWindow);
        }
        auto* created = new (std::nothrow) NullSwapChain(this, d3dDevice, *desc, std::move(presenter));
        // The back buffer is made in a second step because a constructor cannot return an HRESULT.
        // If it fails, releasing the new swap chain destroys it and the caller's pointer stays
        // null.
        hr = created == nullptr ? E_OUTOFMEMORY : created->createBackBuffer();
        if (SUCCEEDED(hr)) {
            *swapChain = created;
        } else if (created != nullptr) {
            created->Release();
        }
    }
    // Drops the reference added by the query above, on success and failure alike.
    d3dDevice->Release();
    return hr;
}

HRESULT NullAdapter::EnumOutputs(UINT output, IDXGIOutput** outputObject) {
    if (outputObject == nullptr) {
        return DXGI_ERROR_INVALID_CALL;
    }
    *outputObject = nullptr;
    if (output != 0) {
        return DXGI_ERROR_NOT_FOUND;
    }
    *outputObject = new (std::nothrow) NullOutput(this);
    return *outputObject != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT NullOutput::GetDisplayModeList(DXGI_FORMAT format, UINT, UINT* modeCount, DXGI_MODE_DESC* modes) {
    if (modeCount == nullptr) {
        return DXGI_ERROR_INVALID_CALL;
    }
    const FormatInfo* info = findFormat(format);
    // An unknown format, or one that cannot be displayed, is not an error: the caller gets S_OK
    // with 0 modes.
    if (info == nullptr || (info->support & kSupportDisplay) == 0) {
        *modeCount = 0;
        return S_OK;
    }
    DisplayModes& shared = displayModes();
    // Held from reading the size to the end of the copy, so a concurrent setNullDisplayModes
    // cannot change the list in between. It does not span two calls, so the count from a first
    // query may be out of date by the second.
    std::lock_guard<std::mutex> guard(shared.lock);
    const auto available = static_cast<UINT>(shared.modes.size());
    if (modes == nullptr) {
        *modeCount = available;
        return S_OK;
    }
    // On input modeCount is the capacity of the array, on output the number written. With the 7
    // default modes, a capacity of 3 copies 3 and returns DXGI_ERROR_MORE_DATA; a capacity of 10
    // copies 7 and returns S_OK.
    const UINT copied = *modeCount < available ? *modeCount : available;
    for (UINT i = 0; i < copied; ++i) {
        modes[i] = shared.modes[i];
        modes[i].Format = format;
    }
    *modeCount = copied;
    return copied < available ? DXGI_ERROR_MORE_DATA : S_OK;
}

bool nullWindowAssociation(IDXGIFactory* factory, HWND* window, UINT* flags) {
    // A null factory or one of another class fails the cast, giving false with both outputs
    // untouched. Before any association is made, a null factory object reports a null window and
    // flags of 0.
    auto* null = dynamic_cast<NullFactory*>(factory);
    if (null == nullptr) {
        return false;
    }
    if (window != nullptr) {
        *window = null->associatedWindow;
    }
    if (flags != nullptr) {
        *flags = null->associationFlags;
    }
    return true;
}

}  // namespace Platform::D3D11
