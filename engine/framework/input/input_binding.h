// Input bindings: small records a client attaches to a device, whose value
// and edges the device's update fills.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PFramework {

class PInputDevice;

struct PInputBinding {
    PInputBinding* m_next = nullptr;
    PInputBinding* m_previous = nullptr;
    PInputDevice* m_device = nullptr;
    std::uint32_t m_id = 0;
    float m_scale = 1.0f;
    float m_bias = 0.0f;
    float m_deadZone = 0.0f;
    float m_value = 0.0f;
    std::int32_t m_integerValue = 0;
    std::uint8_t m_down = 0;
    std::uint8_t m_pressed = 0;
    std::uint8_t m_released = 0;
    const std::uint8_t* m_buttonSource = nullptr;
    const std::int32_t* m_axisSource = nullptr;
};

// Input ids: 1-10 axes, 11-29 buttons (mouse 11-13), 30-125 keyboard keys.
constexpr std::uint32_t kFirstAxisId = 1;
constexpr std::uint32_t kLastAxisId = 10;
constexpr std::uint32_t kFirstButtonId = 11;
constexpr std::uint32_t kLastButtonId = 29;
constexpr std::uint32_t kFirstKeyId = 30;
constexpr std::uint32_t kLastKeyId = 125;
constexpr std::uint32_t kKeyCount = 96;
constexpr std::uint32_t kPadButtonCount = 19;
constexpr std::uint32_t kPadAxisCount = 10;

// The value of a binding from its raw axis: ids 1-6 over 255, 7-10 over 1023.
float scaleAxis(std::uint32_t id, std::int32_t raw, std::int32_t* integerValue);

}  // namespace PFramework
}  // namespace Zizuz
