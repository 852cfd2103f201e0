// Creation of the Vulkan device and the questions tests ask of it.
#include <cstring>

#include "platform/d3d11/feature_limits.h"
#include "platform/d3d11/vulkan/vulkan_context.h"
#include "platform/d3d11/vulkan/vulkan_device.h"
#include "platform/d3d11/vulkan_device.h"

namespace Platform::D3D11 {

// Both outputs are nulled before any check, so a caller that passed them finds null, not a stale
// pointer, after every failure return.
HRESULT createVulkanDevice(D3D_FEATURE_LEVEL featureLevel, ID3D11Device** device, ID3D11DeviceContext** context) {
    if (device != nullptr) {
        *device = nullptr;
    }
    if (context != nullptr) {
        *context = nullptr;
    }
    if (!isKnownFeatureLevel(featureLevel)) {
        return E_INVALIDARG;
    }
    // A level that is not known has already returned E_INVALIDARG. A known one above 11_0, such as
    // 11_1, is a valid request this device does not serve, hence the different code.
    if (featureLevel > D3D_FEATURE_LEVEL_11_0) {
        return DXGI_ERROR_UNSUPPORTED;
    }
    VulkanDevice* created = VulkanDevice::create(featureLevel);
    if (created == nullptr) {
        return DXGI_ERROR_UNSUPPORTED;
    }
    handOutDevice(created, device, context);
    return S_OK;
}

bool isVulkanDevice(ID3D11Device* device) { return device != nullptr && dynamic_cast<VulkanDevice*>(device) != nullptr; }

std::uint64_t vulkanValidationErrors() { return vulkanValidationErrorCount(); }

std::uint64_t vulkanValidationMessages() { return vulkanValidationMessageCount(); }

// True only when the shared runtime exists, has its validation flag set and holds a messenger; the
// flag alone is not enough.
bool vulkanValidationActive() {
    const VulkanRuntime* runtime = VulkanRuntime::shared();
    return runtime != nullptr && runtime->validation && runtime->messenger != VK_NULL_HANDLE;
}

// A null device, or one of another implementation, fails the cast and counts as 0.
std::size_t vulkanCachedPipelines(ID3D11Device* device) {
    auto* vulkan = device != nullptr ? dynamic_cast<VulkanDevice*>(device) : nullptr;
    return vulkan != nullptr ? vulkan->pipelines().size() : 0;
}

VulkanWorkCounts vulkanWorkCounts(ID3D11Device* device) {
    auto* vulkan = device != nullptr ? dynamic_cast<VulkanDevice*>(device) : nullptr;
    if (vulkan == nullptr) {
        return {};
    }
    // The returned counts are copied before the guard releases the queue's lock, so they are read
    // under it. The lock is recursive, so a thread already holding it can ask.
    std::lock_guard<std::recursive_mutex> guard(vulkan->queue().lock());
    return vulkan->queue().counts();
}

}  // namespace Platform::D3D11
