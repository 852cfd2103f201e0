// The first game pad, read in the layout of the system's pad interface, and
// notifications of pads being plugged in or removed.
#pragma once

#include <cstdint>

namespace Platform::Ui {

// Buttons of a pad state, with the system's bit values.
enum PadButtons : std::uint16_t {
    kPadDpadUp = 0x0001,
    kPadDpadDown = 0x0002,
    kPadDpadLeft = 0x0004,
    kPadDpadRight = 0x0008,
    kPadStart = 0x0010,
    kPadBack = 0x0020,
    kPadLeftThumb = 0x0040,
    kPadRightThumb = 0x0080,
    kPadLeftShoulder = 0x0100,
    kPadRightShoulder = 0x0200,
    kPadA = 0x1000,
    kPadB = 0x2000,
    kPadX = 0x4000,
    kPadY = 0x8000,
};

struct PadState {
    std::uint16_t buttons = 0;
    std::uint8_t leftTrigger = 0, rightTrigger = 0;  // 0 to 255
    // -32768 to 32767, positive to the right and up.
    std::int16_t leftX = 0, leftY = 0, rightX = 0, rightY = 0;
};

class GamePad {
public:
    GamePad() = default;
    ~GamePad();
    GamePad(const GamePad&) = delete;
    GamePad& operator=(const GamePad&) = delete;

    // Opens the first attached game pad. False when there is none.
    bool open();
    void close();
    bool isOpen() const { return m_device != nullptr; }
    // Reads the current state. False when the pad is closed or gone.
    bool read(PadState& state);

private:
    void* m_device = nullptr;
};

// Device notifications are served while dialogs are open once the pad system
// has started (the first GamePad::open starts it). Returns true and the kind of
// the next pending notification, false when none is pending.
bool nextPadDeviceChange(bool& arrival);
bool padSystemStarted();

}  // namespace Platform::Ui
