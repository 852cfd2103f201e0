// The Vulkan Direct3D 11 device on the machine's Vulkan driver (Mesa's
// software one here) for real pictures. D3D11CreateDevice gives it for the
// hardware driver type and the null device for WARP; the environment
// variable KORVANE_D3D11_DEVICE=null|vulkan chooses for every driver type.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d3d11/d3d11.h"

namespace Platform::D3D11 {

// Creates a Vulkan device and its immediate context at the feature level (as
// createNullDevice); DXGI_ERROR_UNSUPPORTED when no Vulkan device can be had.
HRESULT createVulkanDevice(D3D_FEATURE_LEVEL featureLevel, ID3D11Device** device, ID3D11DeviceContext** context);
// True for a device (or context) of the Vulkan device.
bool isVulkanDevice(ID3D11Device* device);
// Errors the Vulkan validation layer reported in this process; the layer is on
// when KORVANE_VULKAN_VALIDATION=1 and it is installed.
std::uint64_t vulkanValidationErrors();
// Errors and warnings of the layer in this process.
std::uint64_t vulkanValidationMessages();
// Whether the process's Vulkan connection runs with the layer (it was asked
// for and installed when the first device was made); connects when needed.
bool vulkanValidationActive();
// How many pipelines the device's cache holds (0 for other devices).
std::size_t vulkanCachedPipelines(ID3D11Device* device);

// What a Vulkan device's context has recorded since the device was made:
// renderings begun for draws, renderings recorded for a clear alone,
// barriers, draws and submitted batches.
struct VulkanWorkCounts {
    std::uint64_t renderings = 0;
    std::uint64_t clearRenderings = 0;
    std::uint64_t barriers = 0;
    std::uint64_t draws = 0;
    std::uint64_t submits = 0;
};
// The counts of the device's work (all zero for other devices).
VulkanWorkCounts vulkanWorkCounts(ID3D11Device* device);

// Whether a swap chain of the Vulkan device shows its images in a window (a
// window made for Vulkan); without one, Present only keeps the image.
bool vulkanSwapChainShows(IDXGISwapChain* swapChain);
// What the latest Present blitted into the window's image: B8G8R8A8 rows of
// the window's size, tightly packed.
bool vulkanShownFrame(IDXGISwapChain* swapChain, const std::uint8_t** bgra, UINT* width, UINT* height);

}  // namespace Platform::D3D11
