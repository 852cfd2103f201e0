// View creation of the null device, after the shared description checks;
// append and counter views get their hidden counter.
#include <new>

#include "platform/d3d11/null/device.h"
#include "platform/d3d11/null/view.h"

namespace Platform::D3D11 {
namespace {

// The check runs before anything is allocated, and it fills in both the description and the extent
// that the new view stores.
template <class View, class Interface, class Desc, class Check>
HRESULT makeView(NullDevice* device, ID3D11Resource* resource, const Desc* desc, Interface** out, Check check) {
    // Cleared first, so a failed check leaves the caller with null rather than a stale pointer.
    if (out != nullptr) {
        *out = nullptr;
    }
    ResourceMemory* memory = resourceMemory(resource);
    // The view keeps this copy, not the caller's, so GetDesc returns what the check resolved.
    Desc resolved{};
    ViewExtent extent;
    const HRESULT checked = check(memory, desc, resolved, extent);
    if (FAILED(checked)) {
        return checked;
    }
    // A successful check must mean a non-null resource, because the view's constructor calls
    // AddRef on it untested.
    auto* object = new (std::nothrow) View(device, resource, memory, resolved, extent);
    // Moves the counter from -1, which marks a view without one, to an empty count of 0.
    if (object != nullptr && extent.counted) {
        object->counter = 0;
    }
    // After a failed allocation the cast keeps the pointer null, and handOut receives that null.
    return handOut(static_cast<Interface*>(object), out);
}

}  // namespace

// ID3D11View and ViewBase are unrelated bases of NullView, so only a run-time cast can cross
// between them; a view of another class gives null.
ViewBase* viewBase(ID3D11View* view) { return view == nullptr ? nullptr : dynamic_cast<ViewBase*>(view); }

HRESULT NullDevice::CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                             ID3D11ShaderResourceView** view) {
    // Captures the device because this check also needs its limits().
    return makeView<NullShaderResourceView>(this, resource, desc, view, [this](auto* memory, auto* d, auto& resolved, auto& extent) {
        return checkShaderResourceView(memory, d, limits(), resolved, extent);
    });
}

HRESULT NullDevice::CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc, ID3D11RenderTargetView** view) {
    return makeView<NullRenderTargetView>(this, resource, desc, view, [](auto* memory, auto* d, auto& resolved, auto& extent) {
        return checkRenderTargetView(memory, d, resolved, extent);
    });
}

HRESULT NullDevice::CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc, ID3D11DepthStencilView** view) {
    return makeView<NullDepthStencilView>(this, resource, desc, view, [](auto* memory, auto* d, auto& resolved, auto& extent) {
        return checkDepthStencilView(memory, d, resolved, extent);
    });
}

HRESULT NullDevice::CreateUnorderedAccessView(ID3D11Resource* resource, const D3D11_UNORDERED_ACCESS_VIEW_DESC* desc,
                                              ID3D11UnorderedAccessView** view) {
    return makeView<NullUnorderedAccessView>(this, resource, desc, view, [](auto* memory, auto* d, auto& resolved, auto& extent) {
        return checkUnorderedAccessView(memory, d, resolved, extent);
    });
}

}  // namespace Platform::D3D11
