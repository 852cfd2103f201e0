// Creation of the null device, its DXGI factory, and the system's creation
// functions over them.
// Implements: the feature-level choice from the caller's list (levels up to
// 11_0), the feature-level probe without a device, the argument rules of the
// creation functions, device and swap chain in one call.
// The device behind the driver type: the Vulkan device for the hardware
// driver (the null device when no Vulkan device can be had), the null device
// for WARP; KORVANE_D3D11_DEVICE=null|vulkan chooses for every driver type.
// Does not: a debug layer (asking for one fails as a missing component).
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/d3d11/null/context.h"
#include "platform/d3d11/null/device.h"
#include "platform/d3d11/null/dxgi_objects.h"
#include "platform/d3d11/null_device.h"
#include "platform/d3d11/vulkan_device.h"

namespace Platform::D3D11 {
namespace {

// Turns a caller's request into a device, its context and, if wanted, a swap chain, or into an
// error code with those pointers cleared. The full creation function works in stages: clear the
// outputs, check the driver arguments, settle on one feature level, create a device for the driver
// type, then build the swap chain through a short-lived factory. D3D11CreateDevice takes the same
// path without a swap chain. References obtained on the way are either passed to the caller or
// released before returning.
constexpr D3D_FEATURE_LEVEL kDefaultLevels[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0,
                                                D3D_FEATURE_LEVEL_9_3,  D3D_FEATURE_LEVEL_9_2,  D3D_FEATURE_LEVEL_9_1};

// The order of the list is the order of preference, not the numeric level: {10_0, 11_0} gives
// 10_0. A null list must come with a count of 0 and stands for the defaults, while a non-null list
// with a count of 0 is an error. The result is written only on success.
HRESULT chooseFeatureLevel(const D3D_FEATURE_LEVEL* levels, UINT count, D3D_FEATURE_LEVEL* chosen) {
    if (levels == nullptr) {
        if (count != 0) {
            return E_INVALIDARG;
        }
        levels = kDefaultLevels;
        count = sizeof kDefaultLevels / sizeof kDefaultLevels[0];
    }
    if (count == 0) {
        return E_INVALIDARG;
    }
    // The whole list is checked before any level is picked, so an unknown value fails the call
    // even when an earlier entry would have fitted.
    for (UINT i = 0; i < count; ++i) {
        if (!isKnownFeatureLevel(levels[i])) {
            return E_INVALIDARG;
        }
    }
    // Levels above 11_0 are passed over rather than refused: {11_1, 10_1} gives 10_1, and a list
    // holding nothing but 11_1 falls through to the unsupported answer.
    for (UINT i = 0; i < count; ++i) {
        if (levels[i] <= D3D_FEATURE_LEVEL_11_0) {
            *chosen = levels[i];
            return S_OK;
        }
    }
    return DXGI_ERROR_UNSUPPORTED;
}

HRESULT checkDriverArguments(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags, UINT sdkVersion) {
    // The comparison of the two conditions makes adapter and driver type depend on each other: an
    // adapter needs D3D_DRIVER_TYPE_UNKNOWN, and that type needs an adapter. An adapter with
    // HARDWARE fails, as does UNKNOWN with a null adapter.
    if (sdkVersion != D3D11_SDK_VERSION || (adapter != nullptr) != (driverType == D3D_DRIVER_TYPE_UNKNOWN) ||
        (driverType == D3D_DRIVER_TYPE_SOFTWARE && software == nullptr) || driverType > D3D_DRIVER_TYPE_WARP) {
        return E_INVALIDARG;
    }
    // Tested after the arguments, so a call that is wrong in both ways reports E_INVALIDARG.
    if ((flags & D3D11_CREATE_DEVICE_DEBUG) != 0) {
        return DXGI_ERROR_SDK_COMPONENT_MISSING;
    }
    return S_OK;
}

HRESULT createDeviceForDriver(D3D_DRIVER_TYPE driverType, D3D_FEATURE_LEVEL level, ID3D11Device** device, ID3D11DeviceContext** context) {
    // The variable is read on each call and must match exactly, including case. Any other value
    // acts as if it were unset. A forced "vulkan" has no fallback: its failure goes straight back
    // to the caller.
    const char* choice = std::getenv("KORVANE_D3D11_DEVICE");
    if (choice != nullptr && std::strcmp(choice, "vulkan") == 0) {
        return createVulkanDevice(level, device, context);
    }
    if (choice != nullptr && std::strcmp(choice, "null") == 0) {
        return createNullDevice(level, device, context);
    }
    if (driverType == D3D_DRIVER_TYPE_HARDWARE || driverType == D3D_DRIVER_TYPE_UNKNOWN) {
        const HRESULT hr = createVulkanDevice(level, device, context);
        // An argument error is returned as it is, since falling back would hide it behind a
        // working null device. Other failures go on to the null device, which clears both outputs
        // again before it starts.
        if (SUCCEEDED(hr) || hr == E_INVALIDARG) {
            return hr;
        }
    }
    return createNullDevice(level, device, context);
}

}  // namespace

HRESULT createNullDevice(D3D_FEATURE_LEVEL featureLevel, ID3D11Device** device, ID3D11DeviceContext** context) {
    if (device != nullptr) {
        *device = nullptr;
    }
    if (context != nullptr) {
        *context = nullptr;
    }
    D3D_FEATURE_LEVEL chosen = featureLevel;
    // Passing the single level as a list of one applies the same rules as the public functions: an
    // unknown level gives E_INVALIDARG, one above 11_0 gives DXGI_ERROR_UNSUPPORTED.
    const HRESULT hr = chooseFeatureLevel(&featureLevel, 1, &chosen);
    if (FAILED(hr)) {
        return hr;
    }
    NullDevice* created = NullDevice::create(chosen);
    if (created == nullptr) {
        return E_OUTOFMEMORY;
    }
    handOutDevice(created, device, context);
    return S_OK;
}

HRESULT createNullFactory(IDXGIFactory1** factory) {
    if (factory == nullptr) {
        return E_INVALIDARG;
    }
    *factory = new (std::nothrow) NullFactory();
    // The non-throwing new leaves a null pointer on failure, so the caller's output is null
    // whenever this returns E_OUTOFMEMORY.
    return *factory != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace Platform::D3D11

HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                          const D3D_FEATURE_LEVEL* featureLevels, UINT featureLevelCount, UINT sdkVersion, ID3D11Device** device,
                          D3D_FEATURE_LEVEL* featureLevel, ID3D11DeviceContext** immediateContext) {
    // The two null arguments are the swap-chain description and its output. With no output asked
    // for, the description check and the factory step are both skipped.
    return D3D11CreateDeviceAndSwapChain(adapter, driverType, software, flags, featureLevels, featureLevelCount, sdkVersion, nullptr, nullptr,
                                         device, featureLevel, immediateContext);
}

HRESULT D3D11CreateDeviceAndSwapChain(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                                      const D3D_FEATURE_LEVEL* featureLevels, UINT featureLevelCount, UINT sdkVersion,
                                      const DXGI_SWAP_CHAIN_DESC* swapChainDesc, IDXGISwapChain** swapChain, ID3D11Device** device,
                                      D3D_FEATURE_LEVEL* featureLevel, ID3D11DeviceContext** immediateContext) {
    using namespace Platform::D3D11;
    // The outputs are cleared before the first check, so that every early return leaves null
    // pointers instead of whatever the caller had there.
    if (device != nullptr) {
        *device = nullptr;
    }
    if (immediateContext != nullptr) {
        *immediateContext = nullptr;
    }
    if (swapChain != nullptr) {
        *swapChain = nullptr;
    }
    HRESULT hr = checkDriverArguments(adapter, driverType, software, flags, sdkVersion);
    if (FAILED(hr)) {
        return hr;
    }
    if (swapChain != nullptr && swapChainDesc == nullptr) {
        return E_INVALIDARG;
    }
    D3D_FEATURE_LEVEL chosen = D3D_FEATURE_LEVEL_11_0;
    hr = chooseFeatureLevel(featureLevels, featureLevelCount, &chosen);
    if (FAILED(hr)) {
        return hr;
    }
    // Written before any device exists, which lets a probe learn the level without creating one.
    // It also means the level stays set if device creation fails later.
    if (featureLevel != nullptr) {
        *featureLevel = chosen;
    }
    // S_FALSE still passes SUCCEEDED, so callers must not take success alone as proof that a
    // device exists. A request for just the context or just the swap chain goes on and creates the
    // device.
    if (device == nullptr && immediateContext == nullptr && swapChain == nullptr) {
        return S_FALSE;
    }
    // Both objects are requested into locals even if the caller wants one of them, so this
    // function holds a reference to each until the end.
    ID3D11Device* created = nullptr;
    ID3D11DeviceContext* context = nullptr;
    hr = createDeviceForDriver(driverType, chosen, &created, &context);
    if (FAILED(hr)) {
        return hr;
    }
    if (swapChain != nullptr) {
        IDXGIFactory1* factory = nullptr;
        hr = createNullFactory(&factory);
        if (SUCCEEDED(hr)) {
            // CreateSwapChain takes a pointer to a non-const description, so it gets a copy and
            // the caller's const one stays untouched.
            DXGI_SWAP_CHAIN_DESC desc = *swapChainDesc;
            hr = factory->CreateSwapChain(created, &desc, swapChain);
            factory->Release();
        }
        // Reached when either the factory or the swap chain failed. The device and context were
        // never handed out, so both references are dropped here.
        if (FAILED(hr)) {
            context->Release();
            created->Release();
            return hr;
        }
    }
    // A reference the caller did not ask for is released instead of handed over; otherwise it
    // would keep the object alive for good.
    if (immediateContext != nullptr) {
        *immediateContext = context;
    } else {
        context->Release();
    }
    if (device != nullptr) {
        *device = created;
    } else {
        created->Release();
    }
    return S_OK;
}

HRESULT CreateDXGIFactory1(REFIID riid, void** factory) {
    if (factory == nullptr) {
        return E_INVALIDARG;
    }
    *factory = nullptr;
    IDXGIFactory1* created = nullptr;
    HRESULT hr = Platform::D3D11::createNullFactory(&created);
    if (FAILED(hr)) {
        return hr;
    }
    // A successful query adds the caller's own reference, so the release below drops just the
    // creation reference. If riid is not supported, that same release destroys the factory.
    hr = created->QueryInterface(riid, factory);
    created->Release();
    return hr;
}
