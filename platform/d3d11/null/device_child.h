// The base of every object a null device creates.
#pragma once

#include "platform/d3d11/device_child.h"

namespace Platform::D3D11 {

class NullDevice;

void retainDeviceForChild(NullDevice* device);
void releaseDeviceForChild(NullDevice* device);
ID3D11Device* addPublicDeviceReference(NullDevice* device);

template <class Interface>
using DeviceChild = DeviceChildOf<NullDevice, Interface>;

}  // namespace Platform::D3D11
