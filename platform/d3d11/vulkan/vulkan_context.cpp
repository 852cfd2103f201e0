// The Vulkan context's construction, refusals and submission.
// Implements: Flush (submits the work recorded so far), the log line of the
// first refusal of each kind; the end of a rendering, with or without the
// barrier behind it.
#include "platform/d3d11/vulkan/vulkan_context.h"

#include <cstring>

#include "platform/d3d11/vulkan/vulkan_device.h"
#include "platform/d3d11/vulkan/vulkan_resource.h"

namespace Platform::D3D11 {

VulkanContext::VulkanContext(VulkanDevice* device) : ImmediateContextOf(device), m_queue(device->queue()) {
    resetState();
    m_queue.setRenderingEnd([this]() { endRendering(); });
}

VulkanContext::~VulkanContext() {
    // The queue outlives the context: close the rendering the context has
    // open and take back the callback that reaches this object.
    {
        std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
        endRendering();
        m_queue.setRenderingEnd(nullptr);
    }
    if (m_defaultSampler != VK_NULL_HANDLE) {
        vkDestroySampler(m_queue.device(), m_defaultSampler, nullptr);
    }
}

void VulkanContext::refuse(const char* call) {
    // One bit per call name's hash keeps the log to one line per kind.
    std::uint64_t hash = 1469598103934665603ull;
    for (const char* c = call; *c != '\0'; ++c) {
        hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    }
    const std::uint64_t bit = 1ull << (hash % 64);
    if ((m_refusedKinds & bit) == 0) {
        m_refusedKinds |= bit;
        vulkanLog("Vulkan device: %s refused", call);
    }
}

void VulkanContext::touch(VulkanResourceBase& resource) { resource.lastUse = m_queue.recordingSerial(); }

void VulkanContext::closeRendering() {
    if (m_rendering) {
        m_rendering = false;
        vkCmdEndRendering(m_queue.commands());
    }
}

void VulkanContext::endRendering() {
    closeRendering();
    recordPendingClears(nullptr);
    if (m_queue.unsynced()) {
        m_queue.recordBarrier();
    }
}


void VulkanContext::Flush() {
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    endRendering();
    m_queue.submit();
}


}  // namespace Platform::D3D11
