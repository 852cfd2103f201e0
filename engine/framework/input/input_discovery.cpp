// Device discovery: the keyboard and mouse of the attached devices, and a
// pad for each game controller served as XInput, at most four.
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/framework/input/input_device.h"

namespace Zizuz {
namespace PFramework {

namespace {

// Turns the instances the platform enumerates into engine input devices. createInputDevices starts
// the platform input once and passes each instance to enumerateAllDevices; updateInputDevices
// enumerates again only when devicesChanged is set, looks at controllers alone, and then updates
// the device list. s_state carries the pad count and the instance GUIDs of the created pads, and
// s_inputStarted records whether there is a platform input to terminate. releaseInputSystem resets
// both.
PInputDiscoveryState s_state;
bool s_inputStarted = false;

void createMouse(const Platform::InputDeviceInstance& instance) {
    Platform::InputDeviceHandle native = Platform::createDevice(instance.instanceGuid);
    if (native == nullptr) {
        return;
    }
    Platform::acquireDevice(native);
    PMouseHolder* holder = new PMouseHolder;
    if (holder == nullptr) {
        Platform::releaseDevice(native);
        return;
    }
    holder->m_device = native;
    // If this allocation fails nothing else refers to the holder or the native handle, so both are
    // given back here.
    if (new PInputDeviceMouse(holder) == nullptr) {
        delete holder;
        Platform::releaseDevice(native);
    }
}

void createKeyboard(const Platform::InputDeviceInstance& instance) {
    Platform::InputDeviceHandle native = Platform::createDevice(instance.instanceGuid);
    if (native == nullptr) {
        return;
    }
    Platform::acquireDevice(native);
    if (new PInputDeviceKeyboard(native) == nullptr) {
        Platform::releaseDevice(native);
    }
}

// Only the low byte takes part: 0x0214 is compared as 0x14, whatever the higher bits hold.
bool isControllerType(std::uint32_t deviceType) {
    const std::uint32_t low = deviceType & 0xFFu;
    return low == Platform::kDeviceTypeJoystick || low == Platform::kDeviceTypeGamepad ||
           low == Platform::kDeviceTypeFirstPerson;
}

bool enumerateAllDevices(const Platform::InputDeviceInstance& instance, void*) {
    const std::uint32_t low = instance.deviceType & 0xFFu;
    if (low == Platform::kDeviceTypeMouse) {
        createMouse(instance);
    } else if (low == Platform::kDeviceTypeKeyboard) {
        createKeyboard(instance);
    } else if (isControllerType(instance.deviceType)) {
        discoverPad(instance);
    }
    return true;
}

// Keyboards and mice are left out because createMouse and createKeyboard have no duplicate check
// and would build a second object on each enumeration. discoverPad does check, so controllers may
// be passed again.
bool enumerateControllers(const Platform::InputDeviceInstance& instance, void*) {
    if (isControllerType(instance.deviceType)) {
        discoverPad(instance);
    }
    return true;
}

}  // namespace

PInputDiscoveryState& getInputDiscoveryState() { return s_state; }

void discoverPad(const Platform::InputDeviceInstance& instance) {
    // Pad indices are consecutive, so the first missing one ends the search. A pad with the same
    // instance GUID means this controller is already served.
    for (std::uint32_t i = 0; i < 11; ++i) {
        auto* pad = static_cast<PInputDevicePad*>(findInputDevice(PInputDevice::kPad, i));
        if (pad == nullptr) {
            break;
        }
        if (pad->getDeviceInstance().instanceGuid == instance.instanceGuid) {
            return;
        }
    }
    if (!Platform::isXInputDevice(instance.productGuid)) {
        return;
    }
    if (s_state.padCount < 4) {
        logPrintf(0, "Creating new XInput Device: %d\n", static_cast<int>(s_state.padCount));
        logPrintf(0, "DeviceType=%08x\n", instance.deviceType);
        // The count before its increment becomes the constructor argument: 0 for the first pad, 3
        // for the fourth.
        PInputDevicePadXInput* pad = new PInputDevicePadXInput(s_state.padCount);
        if (pad != nullptr) {
            pad->m_deviceInstance = instance;
            // The array grows by one entry per pad. With two GUIDs stored, three are allocated,
            // two copied and the new one written at index 2. The old block is freed only after the
            // copy, and a failed allocation leaves the old array and its count as they were.
            auto* grown = static_cast<Platform::InputGuid*>(
                memAlignedAlloc(sizeof(Platform::InputGuid) * (s_state.instanceCount + 1), 8));
            if (grown != nullptr) {
                if (s_state.instanceCount != 0) {
                    std::memcpy(static_cast<void*>(grown), s_state.instances,
                                sizeof(Platform::InputGuid) * s_state.instanceCount);
                }
                grown[s_state.instanceCount] = instance.instanceGuid;
                PMemoryBase::operator delete(s_state.instances);
                s_state.instances = grown;
                ++s_state.instanceCount;
            }
        }
    }
    ++s_state.padCount;
}

PResult createInputDevices() {
    if (!s_inputStarted) {
        if (!Platform::initializeInput()) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        // Set before the enumeration, so a later call after a failed enumeration does not
        // initialise the platform input twice.
        s_inputStarted = true;
    }
    return Platform::enumerateDevices(&enumerateAllDevices, nullptr) ? ZE_RESULT_NO_ERROR : ZE_RESULT_UNKNOWN_ERROR;
}

PResult updateInputDevices() {
    if (s_state.devicesChanged != 0) {
        // Cleared first, so a change flagged during the enumeration is kept for the next call. A
        // failed enumeration is not repeated until the flag is set again.
        s_state.devicesChanged = 0;
        if (!Platform::enumerateDevices(&enumerateControllers, nullptr)) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    PSimpleDoubleList<PInputDevice>& devices = getInputDeviceList();
    for (PInputDevice* device = devices.first(); device != nullptr; device = devices.next(device)) {
        device->update();
    }
    return ZE_RESULT_NO_ERROR;
}

void releaseInputSystem() {
    PMemoryBase::operator delete(s_state.instances);
    // The exclusive mouse setting is carried across the reset; all other discovery state returns
    // to its defaults. The GUID array is freed beforehand because the reset drops the pointer to
    // it.
    const std::uint8_t exclusive = s_state.exclusiveMouse;
    s_state = PInputDiscoveryState();
    s_state.exclusiveMouse = exclusive;
    if (s_inputStarted) {
        Platform::terminateInput();
        s_inputStarted = false;
    }
}

}  // namespace PFramework
}  // namespace Zizuz
