// The Vulkan side of a device: instance (with the validation layer on request
// and the window-surface extensions when offered), the first physical device
// with Vulkan 1.3, one queue that draws, computes and copies, and the device
// features Direct3D 11 behaviour needs (null descriptors, depth clip, custom
// border colours, push descriptors, dynamic rendering).
// Does not: choose among several adapters; the first that qualifies is used.
#include "platform/d3d11/vulkan/vulkan_runtime.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/os/diagnostics.h"

namespace Platform::D3D11 {
namespace {

// Both counters are atomic because the validation layer calls back on whichever thread made the
// Vulkan call. A warning raises only s_validationMessages and an error raises both, so three
// warnings and two errors read as 5 messages and 2 errors.
std::atomic<std::uint64_t> s_validationErrors{0};
std::atomic<std::uint64_t> s_validationMessages{0};

// The messenger asks for errors and warnings only; both are logged, and
// errors are also counted on their own.
VKAPI_ATTR VkBool32 VKAPI_CALL onValidationMessage(VkDebugUtilsMessageSeverityFlagBitsEXT severity, VkDebugUtilsMessageTypeFlagsEXT,
                                                   const VkDebugUtilsMessengerCallbackDataEXT* data, void*) {
    const bool error = (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT) != 0;
    s_validationMessages.fetch_add(1);
    if (error) {
        s_validationErrors.fetch_add(1);
    }
    // A missing text is logged as an empty string, because handing a null pointer to %s is
    // undefined.
    vulkanLog("Vulkan validation %s: %s", error ? "error" : "warning",
              data != nullptr && data->pMessage != nullptr ? data->pMessage : "");
    // VK_FALSE lets the Vulkan call that raised the message carry on; VK_TRUE would ask the layer
    // to abort it.
    return VK_FALSE;
}

// Uses Vulkan's two-call enumeration: a null array asks for the count, and the second call fills a
// vector of that size. With no layers installed the vector is empty and the answer is false.
bool hasLayer(const char* name) {
    std::uint32_t count = 0;
    vkEnumerateInstanceLayerProperties(&count, nullptr);
    std::vector<VkLayerProperties> layers(count);
    vkEnumerateInstanceLayerProperties(&count, layers.data());
    for (const VkLayerProperties& layer : layers) {
        if (std::strcmp(layer.layerName, name) == 0) {
            return true;
        }
    }
    return false;
}

// Searches a list the caller has already fetched, so connect() enumerates once and then tests
// several names. It serves instance and device extensions alike, since Vulkan describes both with
// the same structure.
bool hasInstanceExtension(const std::vector<VkExtensionProperties>& offered, const char* name) {
    for (const VkExtensionProperties& extension : offered) {
        if (std::strcmp(extension.extensionName, name) == 0) {
            return true;
        }
    }
    return false;
}

// The null layer name leaves out extensions that only an explicitly named layer would provide. An
// empty result makes connect() pass over the device, as the required names are not found in it.
std::vector<VkExtensionProperties> deviceExtensions(VkPhysicalDevice device) {
    std::uint32_t count = 0;
    vkEnumerateDeviceExtensionProperties(device, nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> extensions(count);
    vkEnumerateDeviceExtensionProperties(device, nullptr, &count, extensions.data());
    return extensions;
}

}  // namespace

std::uint64_t vulkanValidationErrorCount() { return s_validationErrors.load(); }

// Warnings alone are this count minus vulkanValidationErrorCount(). The two are loaded separately,
// so a message that arrives between the calls can skew the difference.
std::uint64_t vulkanValidationMessageCount() { return s_validationMessages.load(); }

// Only the exact value "1" counts; "true" or "01" leaves validation off. The variable is tested
// first, so the installed layers are enumerated only when validation was asked for.
bool vulkanValidationRequested() {
    const char* setting = std::getenv("KORVANE_VULKAN_VALIDATION");
    return setting != nullptr && std::strcmp(setting, "1") == 0 && hasLayer("VK_LAYER_KHRONOS_validation");
}

// Longer messages are cut, never overrun. The formatting limit of 1022 bytes leaves at most 1021
// characters and the terminator, so the newline still fits: 1021 + 1 + 1 = 1023 of the 1024 bytes.
void vulkanLog(const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text - 2, format, arguments);
    va_end(arguments);
    std::strncat(text, "\n", sizeof text - std::strlen(text) - 1);
    Platform::debugOutput(text);
}

// Bit i of typeBits stands for memory type i, as in VkMemoryRequirements. The lowest allowed index
// whose flags include all the wanted ones wins: with typeBits 0b1010 only types 1 and 3 are looked
// at, and 3 is returned if 1 lacks a wanted flag. Extra flags do not rule a type out, and wanted =
// 0 takes the first allowed type. Callers must test for -1 before using the result as an index.
int VulkanRuntime::memoryType(std::uint32_t typeBits, VkMemoryPropertyFlags wanted) const {
    for (std::uint32_t i = 0; i < memory.memoryTypeCount; ++i) {
        if ((typeBits & (1u << i)) != 0 && (memory.memoryTypes[i].propertyFlags & wanted) == wanted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {

// Leaves the half-made connection in place: its handles stay reachable and
// nothing else uses them.
VulkanRuntime* refuse(VulkanRuntime*) { return nullptr; }

// Works in the order Vulkan demands: instance, messenger, physical device, features, logical
// device, queue. Each step uses handles that an earlier one stored in the runtime, so the steps
// cannot be swapped freely. A step that cannot go on logs its reason and returns null through
// refuse().
VulkanRuntime* connect() {
    auto* runtime = new VulkanRuntime();
    runtime->validation = vulkanValidationRequested();

    std::uint32_t offeredCount = 0;
    vkEnumerateInstanceExtensionProperties(nullptr, &offeredCount, nullptr);
    std::vector<VkExtensionProperties> offered(offeredCount);
    vkEnumerateInstanceExtensionProperties(nullptr, &offeredCount, offered.data());
    std::vector<const char*> extensions;
    // The window system extensions depend on VK_KHR_surface, so they are looked for only when it
    // is offered. Offering it alone is not enough: surfaces turns true only once at least one
    // window system extension is enabled too.
    if (hasInstanceExtension(offered, VK_KHR_SURFACE_EXTENSION_NAME)) {
        extensions.push_back(VK_KHR_SURFACE_EXTENSION_NAME);
        for (const char* name : {"VK_KHR_xlib_surface", "VK_KHR_xcb_surface", "VK_KHR_wayland_surface"}) {
            if (hasInstanceExtension(offered, name)) {
                extensions.push_back(name);
                runtime->surfaces = true;
            }
        }
    }
    // The messenger created below belongs to this extension. Without it the layer still runs, but
    // nothing reaches onValidationMessage and both counters stay at zero.
    if (runtime->validation && hasInstanceExtension(offered, VK_EXT_DEBUG_UTILS_EXTENSION_NAME)) {
        extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    }
    VkApplicationInfo application = vulkanInfo<VkApplicationInfo>(VK_STRUCTURE_TYPE_APPLICATION_INFO);
    application.pApplicationName = "korvane";
    application.pEngineName = "Zizuz";
    application.apiVersion = VK_API_VERSION_1_3;
    const char* layer = "VK_LAYER_KHRONOS_validation";
    VkInstanceCreateInfo instanceInfo = vulkanInfo<VkInstanceCreateInfo>(VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO);
    instanceInfo.pApplicationInfo = &application;
    // The layer name is always pointed to, but a count of 0 makes Vulkan ignore it. A count of 1
    // relies on vulkanValidationRequested() having found the layer, because naming an absent one
    // makes instance creation fail.
    instanceInfo.enabledLayerCount = runtime->validation ? 1 : 0;
    instanceInfo.ppEnabledLayerNames = &layer;
    instanceInfo.enabledExtensionCount = static_cast<std::uint32_t>(extensions.size());
    instanceInfo.ppEnabledExtensionNames = extensions.data();
    if (vkCreateInstance(&instanceInfo, nullptr, &runtime->instance) != VK_SUCCESS) {
        vulkanLog("Vulkan: no instance could be created");
        return refuse(runtime);
    }
    if (runtime->validation) {
        auto createMessenger =
            reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(vkGetInstanceProcAddr(runtime->instance, "vkCreateDebugUtilsMessengerEXT"));
        VkDebugUtilsMessengerCreateInfoEXT messengerInfo = vulkanInfo<VkDebugUtilsMessengerCreateInfoEXT>(VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT);
        messengerInfo.messageSeverity = VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT;
        messengerInfo.messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT;
        messengerInfo.pfnUserCallback = &onValidationMessage;
        // The function comes from an extension and is looked up by name, so the pointer can be
        // null when that extension was not enabled. Validation then goes on without the messenger.
        if (createMessenger != nullptr) {
            createMessenger(runtime->instance, &messengerInfo, nullptr, &runtime->messenger);
        }
    }

    std::uint32_t deviceCount = 0;
    vkEnumeratePhysicalDevices(runtime->instance, &deviceCount, nullptr);
    std::vector<VkPhysicalDevice> devices(deviceCount);
    vkEnumeratePhysicalDevices(runtime->instance, &deviceCount, devices.data());
    // Takes the first device, in the driver's order, that passes the version, extension and queue
    // family tests. With no devices at all the loop does not run and the null check after it
    // reports the refusal.
    for (VkPhysicalDevice candidate : devices) {
        VkPhysicalDeviceProperties properties;
        vkGetPhysicalDeviceProperties(candidate, &properties);
        if (properties.apiVersion < VK_API_VERSION_1_3) {
            continue;
        }
        const std::vector<VkExtensionProperties> offeredDevice = deviceExtensions(candidate);
        // None of these four belongs to core Vulkan 1.3, so the version test above says nothing
        // about them. The same four names are enabled at device creation, where one that is not
        // offered would make vkCreateDevice fail.
        if (!hasInstanceExtension(offeredDevice, VK_KHR_PUSH_DESCRIPTOR_EXTENSION_NAME) ||
            !hasInstanceExtension(offeredDevice, VK_EXT_ROBUSTNESS_2_EXTENSION_NAME) ||
            !hasInstanceExtension(offeredDevice, VK_EXT_DEPTH_CLIP_ENABLE_EXTENSION_NAME) ||
            !hasInstanceExtension(offeredDevice, VK_EXT_CUSTOM_BORDER_COLOR_EXTENSION_NAME)) {
            continue;
        }
        std::uint32_t familyCount = 0;
        vkGetPhysicalDeviceQueueFamilyProperties(candidate, &familyCount, nullptr);
        std::vector<VkQueueFamilyProperties> families(familyCount);
        vkGetPhysicalDeviceQueueFamilyProperties(candidate, &familyCount, families.data());
        for (std::uint32_t i = 0; i < familyCount; ++i) {
            // Copying needs no flag of its own: Vulkan lets any graphics or compute family do
            // transfers, even when it does not report the transfer bit.
            const VkQueueFlags needed = VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_COMPUTE_BIT;
            if ((families[i].queueFlags & needed) == needed) {
                runtime->physical = candidate;
                runtime->queueFamily = i;
                runtime->timestampBits = families[i].timestampValidBits;
                runtime->properties = properties;
                // Presenting needs both halves: an instance that can make window surfaces and a
                // device with the swapchain extension. If either is missing the runtime still
                // works, only without a swapchain.
                runtime->swapchain = runtime->surfaces && hasInstanceExtension(offeredDevice, VK_KHR_SWAPCHAIN_EXTENSION_NAME);
                break;
            }
        }
        // The break above leaves only the family loop. A physical handle that is set doubles as
        // the sign that a device was found and ends the outer loop too.
        if (runtime->physical != VK_NULL_HANDLE) {
            break;
        }
    }
    if (runtime->physical == VK_NULL_HANDLE) {
        vulkanLog("Vulkan: no device with Vulkan 1.3, push descriptors, robustness2, depth clip and custom border colours");
        return refuse(runtime);
    }
    // memoryType() searches this table, so it has to be read from the chosen device before any
    // allocation picks a type.
    vkGetPhysicalDeviceMemoryProperties(runtime->physical, &runtime->memory);

    // The structures are declared from the tail of the chain to its head, since each takes the
    // address of the one before. One query fills them all and the same chain is later passed to
    // vkCreateDevice, so they must stay alive until that call.
    VkPhysicalDeviceCustomBorderColorFeaturesEXT borderColours = vulkanInfo<VkPhysicalDeviceCustomBorderColorFeaturesEXT>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_CUSTOM_BORDER_COLOR_FEATURES_EXT);
    VkPhysicalDeviceDepthClipEnableFeaturesEXT depthClip = vulkanInfo<VkPhysicalDeviceDepthClipEnableFeaturesEXT>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DEPTH_CLIP_ENABLE_FEATURES_EXT, &borderColours);
    VkPhysicalDeviceRobustness2FeaturesEXT robustness = vulkanInfo<VkPhysicalDeviceRobustness2FeaturesEXT>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ROBUSTNESS_2_FEATURES_EXT, &depthClip);
    VkPhysicalDeviceVulkan13Features features13 = vulkanInfo<VkPhysicalDeviceVulkan13Features>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES, &robustness);
    VkPhysicalDeviceVulkan12Features features12 = vulkanInfo<VkPhysicalDeviceVulkan12Features>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_FEATURES, &features13);
    VkPhysicalDeviceFeatures2 features = vulkanInfo<VkPhysicalDeviceFeatures2>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2, &features12);
    vkGetPhysicalDeviceFeatures2(runtime->physical, &features);
    // An offered extension only means that its feature structure is understood; each feature in it
    // is still reported on its own, so the values are tested here.
    if (!robustness.nullDescriptor || !features13.dynamicRendering || !depthClip.depthClipEnable) {
        vulkanLog("Vulkan: the device lacks null descriptors, dynamic rendering or depth clip control");
        return refuse(runtime);
    }
    // Everything offered stays on except what costs and nothing here needs.
    features.features.robustBufferAccess = VK_TRUE;
    // Clearing a member after the query is what turns the feature off, because vkCreateDevice
    // reads these same structures. Using a feature cleared here would be invalid on the resulting
    // device.
    features.features.sparseBinding = VK_FALSE;
    features.features.sparseResidencyBuffer = VK_FALSE;
    features.features.sparseResidencyImage2D = VK_FALSE;
    features.features.sparseResidencyImage3D = VK_FALSE;
    features.features.sparseResidencyAliased = VK_FALSE;
    features.features.sparseResidency2Samples = VK_FALSE;
    features.features.sparseResidency4Samples = VK_FALSE;
    features.features.sparseResidency8Samples = VK_FALSE;
    features.features.sparseResidency16Samples = VK_FALSE;
    features.features.variableMultisampleRate = VK_FALSE;
    features.features.inheritedQueries = VK_FALSE;
    features12.bufferDeviceAddressCaptureReplay = VK_FALSE;
    features12.bufferDeviceAddressMultiDevice = VK_FALSE;
    // Direct3D's samplers know no format: border colours need the device to
    // take them without one where it can (samplers name one otherwise).
    runtime->borderColourWithoutFormat = borderColours.customBorderColorWithoutFormat == VK_TRUE;
    runtime->hostQueryReset = features12.hostQueryReset == VK_TRUE;
    // Copied after the changes above, so it tells what is enabled rather than what the driver
    // offered. makeVulkanSampler() relies on this when it looks at samplerAnisotropy.
    runtime->features = features.features;

    std::vector<const char*> enabled = {VK_KHR_PUSH_DESCRIPTOR_EXTENSION_NAME, VK_EXT_ROBUSTNESS_2_EXTENSION_NAME,
                                        VK_EXT_DEPTH_CLIP_ENABLE_EXTENSION_NAME, VK_EXT_CUSTOM_BORDER_COLOR_EXTENSION_NAME};
    if (runtime->swapchain) {
        enabled.push_back(VK_KHR_SWAPCHAIN_EXTENSION_NAME);
    }
    const float priority = 1.0f;
    VkDeviceQueueCreateInfo queueInfo = vulkanInfo<VkDeviceQueueCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO);
    queueInfo.queueFamilyIndex = runtime->queueFamily;
    queueInfo.queueCount = 1;
    queueInfo.pQueuePriorities = &priority;
    // The features travel in the pNext chain, so pEnabledFeatures stays null; Vulkan forbids
    // giving both.
    VkDeviceCreateInfo deviceInfo = vulkanInfo<VkDeviceCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO, &features);
    deviceInfo.queueCreateInfoCount = 1;
    deviceInfo.pQueueCreateInfos = &queueInfo;
    deviceInfo.enabledExtensionCount = static_cast<std::uint32_t>(enabled.size());
    deviceInfo.ppEnabledExtensionNames = enabled.data();
    if (vkCreateDevice(runtime->physical, &deviceInfo, nullptr, &runtime->device) != VK_SUCCESS) {
        vulkanLog("Vulkan: the logical device could not be created");
        return refuse(runtime);
    }
    // Index 0 is the only valid one, as a single queue was requested from the family.
    vkGetDeviceQueue(runtime->device, runtime->queueFamily, 0, &runtime->queue);
    // An extension command has to be fetched by name. Fetched through the device, the pointer is
    // valid for this device only.
    runtime->pushDescriptorSet =
        reinterpret_cast<PFN_vkCmdPushDescriptorSetKHR>(vkGetDeviceProcAddr(runtime->device, "vkCmdPushDescriptorSetKHR"));
    return runtime;
}

}  // namespace

// The tried flag is separate from the pointer so that a failed attempt is remembered as well:
// later calls return null at once instead of connecting and logging again. The lock is held during
// connect(), so threads arriving meanwhile wait and then get the same result.
VulkanRuntime* VulkanRuntime::shared() {
    static std::mutex lock;
    static bool tried = false;
    static VulkanRuntime* runtime = nullptr;
    std::lock_guard<std::mutex> guard(lock);
    if (!tried) {
        tried = true;
        runtime = connect();
    }
    return runtime;
}

}  // namespace Platform::D3D11
