// The value of an input source: its physical input's current state read from
// the device states by the rule of its type value, signed and scaled.
#pragma once

#include "engine/scene/input_device_state.h"

namespace Zizuz {
namespace PInputs {

class PInputSource;

// Mouse movement counts are scaled by this before the sign and scale apply.
constexpr float kMouseDeltaFactor = 0.05f;
// Two fingers drag together while their directions differ by less than
// 30 degrees (the cosine of 0.5235988 radians).
constexpr float kTwoFingerDragCosine = 0.866025388f;

// 0 for a null source, a missing device, a device number beyond the device
// tables or a channel outside its rule's range.
float getSourceValue(const PInputSource* source, const PInputDeviceState& devices);

}  // namespace PInputs
}  // namespace Zizuz
