// The framework's global pointer table: engine objects that several parts of
// the system reach without an owner in between. Slot 9 is the active VR
// device, null whenever the system does not draw in VR mode.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PFramework {

constexpr std::uint32_t kFrameworkGlobalSlots = 16;
constexpr std::uint32_t kVrDeviceSlot = 9;

struct FrameworkGlobals {
    void* slots[kFrameworkGlobalSlots] = {};
    bool installed = false;
};
FrameworkGlobals& getFrameworkGlobals();

}  // namespace PFramework
}  // namespace Zizuz
