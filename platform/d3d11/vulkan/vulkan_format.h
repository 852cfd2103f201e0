// DXGI formats as Vulkan formats: what an image of a format is created as,
// and what a view of a format reads.
#pragma once

#include <vulkan/vulkan.h>

#include "platform/d3d11/format_info.h"

namespace Platform::D3D11 {

// The Vulkan format of a typed DXGI format, VK_FORMAT_UNDEFINED for typeless
// or unknown ones. Depth-reading formats (R24_UNORM_X8_TYPELESS, ...) give the
// depth format they read.
VkFormat vulkanViewFormat(DXGI_FORMAT format);
// The format an image of that DXGI format is created as: typeless groups take
// a member (a depth format when the image is bound as depth-stencil).
VkFormat vulkanImageFormat(const FormatInfo& format, bool depthStencil);
VkImageAspectFlags vulkanAspects(VkFormat format);
// The aspect a view of that DXGI format reads of a depth-stencil image:
// stencil for the X.._G8 formats, depth otherwise; colour images read colour.
VkImageAspectFlags vulkanViewAspect(DXGI_FORMAT format, VkFormat imageFormat);
bool isDepthFormat(VkFormat format);

}  // namespace Platform::D3D11
