// The Vulkan instance, physical device, logical device and queue behind one
// Vulkan Direct3D 11 device, with the validation layer's error count.
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>

namespace Platform::D3D11 {

// A zeroed Vulkan structure of that type, chained to next.
template <class Info>
Info vulkanInfo(VkStructureType type, void* next = nullptr) {
    Info info{};
    info.sType = type;
    info.pNext = next;
    return info;
}

struct VulkanRuntime {
    VkInstance instance = VK_NULL_HANDLE;
    VkPhysicalDevice physical = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    std::uint32_t queueFamily = 0;
    VkPhysicalDeviceProperties properties{};
    VkPhysicalDeviceMemoryProperties memory{};
    VkPhysicalDeviceFeatures features{};
    bool surfaces = false;   // the instance can make window surfaces
    bool swapchain = false;  // the device can present
    bool validation = false;
    // Custom border colours may leave the image format unnamed.
    bool borderColourWithoutFormat = false;
    // Queries may be reset from the CPU (outside any command buffer).
    bool hostQueryReset = false;
    // The bits a timestamp of the queue holds (0: the queue writes none).
    std::uint32_t timestampBits = 0;
    VkDebugUtilsMessengerEXT messenger = VK_NULL_HANDLE;
    PFN_vkCmdPushDescriptorSetKHR pushDescriptorSet = nullptr;

    // The process's one connection to the driver, made on first use and kept
    // to the end (drivers keep state behind the loader, and making an
    // instance costs about a second on the software driver). Null when no
    // Vulkan 1.3 device with push descriptors and null descriptors exists;
    // the reason is logged once.
    static VulkanRuntime* shared();

    // A memory type of those bits with the properties, or -1.
    int memoryType(std::uint32_t typeBits, VkMemoryPropertyFlags properties) const;
};

// Errors the validation layer reported in this process (the layer is on when
// KORVANE_VULKAN_VALIDATION=1 and it is installed).
std::uint64_t vulkanValidationErrorCount();
// Errors and warnings together.
std::uint64_t vulkanValidationMessageCount();
// Whether the layer was asked for and is installed.
bool vulkanValidationRequested();

// One line on the log (stderr and the debugger output).
void vulkanLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Platform::D3D11
