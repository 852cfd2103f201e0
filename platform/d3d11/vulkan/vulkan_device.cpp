// The Vulkan device's creation and capabilities (its life is DeviceOf's).
// Implements: multisample answers from the device's sample counts (lavapipe:
// 1 and 4).
#include "platform/d3d11/vulkan/vulkan_device.h"

#include <new>

#include "platform/d3d11/format_info.h"
#include "platform/d3d11/vulkan/vulkan_context.h"
#include "platform/d3d11/vulkan/vulkan_format.h"

namespace Platform::D3D11 {

// Creates and destroys the Vulkan device, answers its multisample queries and instantiates the
// device and immediate context templates for it. Creation takes the shared runtime, then builds
// the queue, the pipelines and last the context, and destruction takes them down around a wait for
// the GPU. The runtime is borrowed and outlives the device.
template class DeviceOf<VulkanDevice, VulkanContext>;
template class ImmediateContextOf<VulkanDevice>;

void retainDeviceForChild(VulkanDevice* device) { device->retainChild(); }
void releaseDeviceForChild(VulkanDevice* device) { device->releaseChild(); }
ID3D11Device* addPublicDeviceReference(VulkanDevice* device) {
    device->AddRef();
    return device;
}

VulkanDevice* VulkanDevice::create(D3D_FEATURE_LEVEL featureLevel) {
    VulkanRuntime* runtime = VulkanRuntime::shared();
    if (runtime == nullptr) {
        return nullptr;
    }
    // The destructor uses m_queue without a null test, so from here on the device may be deleted
    // only once the queue exists. The context comes last and receives a device whose queue and
    // pipelines are in place.
    auto* device = new (std::nothrow) VulkanDevice(featureLevel);
    if (device == nullptr) {
        return nullptr;
    }
    device->m_runtime = runtime;
    device->m_queue = std::make_unique<VulkanQueue>(*device->m_runtime);
    device->m_pipelines = std::make_unique<VulkanPipelines>(*device->m_runtime);
    device->m_context = new (std::nothrow) VulkanContext(device);
    if (device->m_context == nullptr) {
        delete device;
        return nullptr;
    }
    return device;
}

VulkanDevice::VulkanDevice(D3D_FEATURE_LEVEL featureLevel) : m_featureLevel(featureLevel) {}

VulkanDevice::~VulkanDevice() {
    delete m_context;
    // Vulkan forbids destroying a pipeline that pending work still uses, so the wait comes before
    // the pipelines go. The queue goes last.
    m_queue->waitIdle();
    m_pipelines.reset();
    m_queue.reset();
}

VkSampleCountFlags VulkanDevice::sampleCounts() const {
    const VkPhysicalDeviceLimits& limits = m_runtime->properties.limits;
    // An image may be bound as colour or depth, so a count must be in both masks: colour 1, 4 and
    // 8 (13) with depth 1 and 4 (5) leaves 5.
    return limits.framebufferColorSampleCounts & limits.framebufferDepthSampleCounts;
}

HRESULT VulkanDevice::CheckMultisampleQualityLevels(DXGI_FORMAT format, UINT sampleCount, UINT* qualityLevels) {
    if (qualityLevels == nullptr) {
        return E_INVALIDARG;
    }
    *qualityLevels = 0;
    const FormatInfo* info = findFormat(format);
    if (info == nullptr || sampleCount == 0 || sampleCount > D3D11_MAX_MULTISAMPLE_SAMPLE_COUNT) {
        return E_INVALIDARG;
    }
    // Zero levels with S_OK means the count is unsupported. The power-of-two test is needed
    // because the mask test looks at bits: a count of 5 would otherwise match a mask of 1 and 4.
    if (sampleCount == 1) {
        *qualityLevels = 1;
    } else if ((sampleCount & (sampleCount - 1)) == 0 && (sampleCounts() & sampleCount) != 0 &&
               (familySupport(*info) & kSupportMultisample) != 0) {
        *qualityLevels = 1;
    }
    return S_OK;
}

}  // namespace Platform::D3D11
