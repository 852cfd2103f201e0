// Machine facts on Linux.
// Implements: the kernel release as the system version, MemTotal of
// /proc/meminfo as the physical memory, and the device-local memory of the
// first Vulkan device, when a Vulkan loader is installed, as the video memory.
// Does not: report a Windows version number, or pick among several graphics
// devices.
#include "platform/ui/system_spec.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <sys/utsname.h>
#include <vulkan/vulkan.h>

namespace Platform::Ui {

// Gathers kernel release, physical memory and video memory through independent queries that share
// no state with one another. The memory queries return false and leave the caller's number
// unwritten when a step fails, while the version query reports success through its known flag.
// Physical memory is read as text and handed to a parser that needs no file. Video memory goes
// through a Vulkan instance that lives for one call.
SystemVersion querySystemVersion() {
    SystemVersion version;
    struct utsname name;
    // Both numbers must parse: a release of "6.8.0-generic" gives major 6 and minor 8, and the
    // rest is ignored.
    if (::uname(&name) == 0 && std::sscanf(name.release, "%d.%d", &version.major, &version.minor) == 2) {
        version.known = true;
        version.windows = false;
    }
    return version;
}

bool parseMemTotal(const std::string& text, std::uint64_t& bytes) {
    std::size_t line = text.find("MemTotal:");
    // The first match must start a line, so a longer key that merely ends in "MemTotal:" is
    // refused.
    if (line == std::string::npos || (line != 0 && text[line - 1] != '\n')) {
        return false;
    }
    // The 9 is the length of "MemTotal:"; strtoull then skips the padding before the digits.
    const char* cursor = text.c_str() + line + 9;
    char* end = nullptr;
    unsigned long long value = std::strtoull(cursor, &end, 10);
    if (end == cursor) {
        return false;
    }
    while (*end == ' ' || *end == '\t') ++end;
    if (end[0] != 'k' || end[1] != 'B') {
        return false;
    }
    // The unit was checked as kB, counted in 1024 bytes: "16384 kB" becomes 16777216.
    bytes = static_cast<std::uint64_t>(value) * 1024u;
    return true;
}

bool queryPhysicalMemory(std::uint64_t& bytes) {
    std::ifstream in("/proc/meminfo");
    if (!in) {
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseMemTotal(text, bytes);
}

bool queryVideoMemory(std::uint64_t& bytes) {
    // The loader stays loaded once opened: drivers keep state behind it.
    static void* loader = ::dlopen("libvulkan.so.1", RTLD_NOW | RTLD_LOCAL);
    if (loader == nullptr) {
        return false;
    }
    auto getProc = reinterpret_cast<PFN_vkGetInstanceProcAddr>(::dlsym(loader, "vkGetInstanceProcAddr"));
    if (getProc == nullptr) {
        return false;
    }
    // The instance is null because vkCreateInstance must be found before an instance exists; the
    // later lookups pass the real one.
    auto createInstance = reinterpret_cast<PFN_vkCreateInstance>(getProc(nullptr, "vkCreateInstance"));
    if (createInstance == nullptr) {
        return false;
    }
    VkApplicationInfo application{};
    application.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    application.apiVersion = VK_API_VERSION_1_0;
    VkInstanceCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    info.pApplicationInfo = &application;
    VkInstance instance = VK_NULL_HANDLE;
    if (createInstance(&info, nullptr, &instance) != VK_SUCCESS) {
        return false;
    }
    auto destroyInstance = reinterpret_cast<PFN_vkDestroyInstance>(getProc(instance, "vkDestroyInstance"));
    auto enumerate = reinterpret_cast<PFN_vkEnumeratePhysicalDevices>(getProc(instance, "vkEnumeratePhysicalDevices"));
    auto memoryProperties = reinterpret_cast<PFN_vkGetPhysicalDeviceMemoryProperties>(
        getProc(instance, "vkGetPhysicalDeviceMemoryProperties"));
    bool found = false;
    // Room for one device. With more present, the call fills in the first and returns
    // VK_INCOMPLETE, which is therefore accepted below.
    uint32_t count = 1;
    VkPhysicalDevice device = VK_NULL_HANDLE;
    if (enumerate != nullptr && memoryProperties != nullptr) {
        VkResult result = enumerate(instance, &count, &device);
        if ((result == VK_SUCCESS || result == VK_INCOMPLETE) && count > 0 && device != VK_NULL_HANDLE) {
            VkPhysicalDeviceMemoryProperties properties{};
            memoryProperties(device, &properties);
            std::uint64_t total = 0;
            // Sums the device-local heaps: with 8 GiB device-local and 16 GiB of other memory, the
            // total is 8 GiB.
            for (uint32_t i = 0; i < properties.memoryHeapCount; ++i) {
                if ((properties.memoryHeaps[i].flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT) != 0) {
                    total += properties.memoryHeaps[i].size;
                }
            }
            if (total > 0) {
                bytes = total;
                found = true;
            }
        }
    }
    // Reached whether or not a device was found, so the instance does not outlive the call.
    if (destroyInstance != nullptr) {
        destroyInstance(instance, nullptr);
    }
    return found;
}

}  // namespace Platform::Ui
