// The base of every object a Vulkan device creates.
#pragma once

#include "platform/d3d11/device_child.h"

namespace Platform::D3D11 {

class VulkanDevice;

void retainDeviceForChild(VulkanDevice* device);
void releaseDeviceForChild(VulkanDevice* device);
ID3D11Device* addPublicDeviceReference(VulkanDevice* device);

}  // namespace Platform::D3D11
