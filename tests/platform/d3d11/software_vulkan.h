// Points the Vulkan loader at Mesa's software driver, for the tests and the
// device benchmark.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace D3D11Test {

// Chooses the software driver and a runtime folder unless the caller chose
// otherwise; validation is turned on by the tests, not here.
inline void useSoftwareVulkanDriver() {
    if (std::getenv("VK_DRIVER_FILES") == nullptr && std::getenv("VK_ICD_FILENAMES") == nullptr) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/share/vulkan/icd.d", error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("lvp_icd", 0) == 0) {
                setenv("VK_DRIVER_FILES", entry.path().c_str(), 1);
                break;
            }
        }
    }
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        setenv("XDG_RUNTIME_DIR", std::filesystem::temp_directory_path().c_str(), 1);
    }
}

}  // namespace D3D11Test
