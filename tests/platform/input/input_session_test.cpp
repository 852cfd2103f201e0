// Play sessions of the input layer without devices: the answers told to a
// recording come back from its lines in a replay, call by call and frame by
// frame, and damaged lines are refused.
#include "platform/input/input_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// The session is global state, so TearDown stops it before the next test can inherit it. It also
// stops before m_lines is destroyed, which matters because a recording's sink is handed a pointer
// to that vector.
class InputSessionTest : public ::testing::Test {
protected:
    void TearDown() override { stopInputSession(); }
    // The lambda captures nothing, so it can be passed as a plain function pointer; m_lines
    // reaches it through the user argument. Each line is copied into a string as it arrives.
    void record() {
        m_lines.clear();
        startInputSession(InputSessionMode::kRecord, [](const char* line, void* user) {
            static_cast<std::vector<std::string>*>(user)->push_back(line);
        }, &m_lines);
    }
    // A replay of what was recorded.
    void replay() {
        // Starting the replay takes over from the recording without a stop in between. Lines must
        // go in as they were written, since one that lies before the latest line is refused.
        startInputSession(InputSessionMode::kReplay, nullptr, nullptr);
        for (const std::string& line : m_lines) {
            ASSERT_TRUE(addInputSessionLine(line.c_str())) << line;
        }
    }
    std::vector<std::string> m_lines;
};

// The left trigger and the right stick are fixed at non-zero values; -32768 is the lowest a 16-bit
// axis can hold, so sign and range are both tested on the way through text.
PadState padState(std::uint32_t packet, std::uint16_t buttons, std::int16_t leftX) {
    PadState state;
    state.packetNumber = packet;
    state.gamepad.buttons = buttons;
    state.gamepad.thumbLX = leftX;
    state.gamepad.leftTrigger = 200;
    state.gamepad.thumbRY = -32768;
    return state;
}

TEST_F(InputSessionTest, RecordedAnswersComeBackCallByCallAndFrameByFrame) {
    std::uint8_t keys[256] = {};
    MouseState moved;
    moved.x = 5;
    moved.y = -3;
    moved.z = 120;
    moved.buttons[0] = 0x80;
    record();
    // Start-up: focus for the keyboard, a keyboard without focus.
    InputSession::recordAcquire(kDeviceTypeKeyboard, true);
    InputSession::recordKeyboard(false, keys);
    setInputSessionFrame(0);
    // A key change is written as two hex digits of index and two of value: key 0x1E at 0x80
    // becomes 1e80. Only keys that differ from the answer before are listed.
    keys[0x1E] = 0x80;
    InputSession::recordKeyboard(true, keys);
    InputSession::recordMouse(true, moved);
    InputSession::recordPad(1, true, padState(1, kPadA, 1000));
    setInputSessionFrame(1);
    InputSession::recordKeyboard(true, keys);  // unchanged: no line
    MouseState still = moved;
    still.x = still.y = still.z = 0;
    InputSession::recordMouse(true, still);  // only the motion stopped: no line
    InputSession::recordPad(1, true, padState(1, kPadA, 1000));
    setInputSessionFrame(2);
    keys[0x1E] = 0;
    keys[0xC8] = 0x80;
    // Both differences since the last keyboard line go into one: 1e00 for the key let go and c880
    // for the key pressed.
    InputSession::recordKeyboard(true, keys);
    InputSession::recordKeyboard(true, keys);  // a second read in the frame
    InputSession::recordPad(1, false, PadState());
    // Eleven answers leave six lines. After the frame and the device come the number of the call
    // within the frame, the yes or no answer, and then the state. The failed keyboard read at
    // start-up writes nothing, as a replay without a line answers no anyway.
    EXPECT_EQ(m_lines, (std::vector<std::string>{
                           "#in:s:acqk:0:1\n",
                           "#in:0:kb:0:1:1e80\n",
                           "#in:0:mouse:0:1:5:-3:120:8000000000000000\n",
                           "#in:0:pad1:0:1:1:4096:200:0:1000:0:0:-32768\n",
                           "#in:2:kb:0:1:1e00,c880\n",
                           "#in:2:pad1:0:0:0:0:0:0:0:0:0:0\n",
                       }));

    replay();
    std::uint8_t read[256] = {};
    MouseState mouse;
    PadState pad;
    EXPECT_TRUE(InputSession::replayAcquire(kDeviceTypeKeyboard));
    EXPECT_FALSE(InputSession::replayKeyboard(read));
    setInputSessionFrame(0);
    ASSERT_TRUE(InputSession::replayKeyboard(read));
    EXPECT_EQ(read[0x1E], 0x80);
    ASSERT_TRUE(InputSession::replayMouse(mouse));
    EXPECT_EQ(mouse.x, 5);
    EXPECT_EQ(mouse.y, -3);
    EXPECT_EQ(mouse.z, 120);
    EXPECT_EQ(mouse.buttons[0], 0x80);
    ASSERT_TRUE(InputSession::replayPad(1, pad));
    EXPECT_EQ(pad.gamepad.buttons, kPadA);
    EXPECT_EQ(pad.gamepad.thumbRY, -32768);
    EXPECT_FALSE(InputSession::replayPad(0, pad)) << "a pad never answered for has no controller";
    setInputSessionFrame(1);
    // Frame 1 has no lines at all, so the keyboard, the mouse buttons and the pad carry on from
    // frame 0. Mouse motion is the exception: it is relative, and repeating it would move the
    // pointer again.
    ASSERT_TRUE(InputSession::replayKeyboard(read));
    EXPECT_EQ(read[0x1E], 0x80);
    ASSERT_TRUE(InputSession::replayMouse(mouse));
    EXPECT_EQ(mouse.x, 0) << "a mouse without a line of its own did not move";
    EXPECT_EQ(mouse.buttons[0], 0x80);
    EXPECT_TRUE(InputSession::replayPad(1, pad));
    setInputSessionFrame(2);
    ASSERT_TRUE(InputSession::replayKeyboard(read));
    EXPECT_EQ(read[0x1E], 0);
    EXPECT_EQ(read[0xC8], 0x80);
    // The second read in the frame has no line either and gets the answer of the first.
    ASSERT_TRUE(InputSession::replayKeyboard(read));
    EXPECT_EQ(read[0xC8], 0x80);
    EXPECT_FALSE(InputSession::replayPad(1, pad));
    EXPECT_FALSE(InputSession::replayPadPresent(1));
}

TEST_F(InputSessionTest, EnumerationsKeepTheirDevicesAndEscapedNames) {
    InputDeviceInstance pad;
    pad.size = sizeof(pad);
    pad.instanceGuid = {0x01020304u, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
    pad.productGuid = {0x00AA00BBu, 0, 0, {'P', 'I', 'D', 'V', 'I', 'D', 0, 0}};
    pad.deviceType = kDeviceTypeGamepad;
    // The name holds a colon, which separates fields, and a percent sign, which starts an escape;
    // in the line they become %3a and %25. Quotes and spaces pass unchanged.
    std::strcpy(pad.instanceName, "Pad: 100% \"odd\"");
    std::strcpy(pad.productName, "Pad");
    std::vector<std::string> seen;
    auto collect = [](const InputDeviceInstance& instance, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(instance.instanceName);
        return true;
    };
    record();
    InputSession::EnumerationRecorder recorder;
    InputSession::beginEnumeration(recorder, collect, &seen);
    // The recorder is passed as the user pointer, the way an enumeration would call back; it was
    // given the caller's own callback and pointer by beginEnumeration.
    EXPECT_TRUE(InputSession::recordEnumeratedDevice(pad, &recorder));
    InputSession::endEnumeration(recorder, true);
    InputSession::recordXInput(true);
    setInputSessionFrame(7);
    InputSession::EnumerationRecorder empty;
    InputSession::beginEnumeration(empty, collect, &seen);
    InputSession::endEnumeration(empty, true);
    // The first enumeration takes a line of its own and one for its device, the XInput answer
    // takes one, and the empty enumeration in frame 7 still takes one, so that a replay can tell
    // it was made.
    ASSERT_EQ(m_lines.size(), 4u);
    EXPECT_EQ(m_lines[1], "#in:s:dev:0:15:0102030405060708090a0b0c0d0e0f10:00aa00bb00000000504944564944000"
                          "0:Pad%3a 100%25 \"odd\":Pad\n");

    replay();
    std::vector<InputDeviceInstance> devices;
    auto keepDevice = [](const InputDeviceInstance& instance, void* user) {
        static_cast<std::vector<InputDeviceInstance>*>(user)->push_back(instance);
        return true;
    };
    EXPECT_TRUE(InputSession::replayEnumeration(keepDevice, &devices));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_STREQ(devices[0].instanceName, "Pad: 100% \"odd\"");
    EXPECT_STREQ(devices[0].productName, "Pad");
    EXPECT_TRUE(devices[0].instanceGuid == pad.instanceGuid);
    EXPECT_TRUE(devices[0].productGuid == pad.productGuid);
    EXPECT_EQ(devices[0].deviceType, kDeviceTypeGamepad);
    EXPECT_TRUE(InputSession::replayXInput());
    setInputSessionFrame(7);
    // Without this the device from start-up would still be in the list and hide whether the second
    // enumeration is empty.
    devices.clear();
    EXPECT_TRUE(InputSession::replayEnumeration(keepDevice, &devices));
    EXPECT_TRUE(devices.empty());
}

TEST_F(InputSessionTest, DamagedLinesAreRefused) {
    startInputSession(InputSessionMode::kReplay, nullptr, nullptr);
    // This valid line sets the position that the first two damaged ones are measured against:
    // frame 3, keyboard, call 0.
    ASSERT_TRUE(addInputSessionLine("#in:3:kb:0:1:1e80"));
    // Mouse buttons need 16 hex digits, two for each of eight buttons, so 00 is too short; pad
    // buttons are 16 bits wide, so 70000 is above the limit of 65535.
    const char* damaged[] = {
        "#in:3:kb:0:1:1e80",            // the same call again
        "#in:2:kb:0:1:1e80",            // before the latest line
        "#in:x:kb:0:1:",                // no frame
        "#in:4:kb:0:2:",                // a flag that is no flag
        "#in:4:kb:0:1:1e8",             // half a change
        "#in:4:kb:0:1:1e80;1f80",       // a wrong separator
        "#in:4:mouse:0:1:1:2",          // fields missing
        "#in:4:mouse:0:1:1:2:3:00",     // buttons too short
        "#in:4:pad0:0:1:1:70000:0:0:0:0:0:0",  // buttons out of range
        "#in:4:pad4:0:1:1:0:0:0:0:0:0:0",      // no such pad
        "#in:4:dev:0:15:00:00:a:b",     // a device without its enumeration
        "#in:4:acqk:0:1:extra",
        "#in:4:acqk:-1:1",
        "#in:4294967295:acqk:0:1",      // the start-up frame's number
        "#ink:4:acqk:0:1",
        "0:KB:0:30:1",
    };
    for (const char* line : damaged) {
        EXPECT_FALSE(addInputSessionLine(line)) << line;
    }
    EXPECT_FALSE(addInputSessionLine(nullptr));
    const std::string longLine = "#in:5:kb:0:1:" + std::string(3000, '1');
    EXPECT_FALSE(addInputSessionLine(longLine.c_str()));
    // Accepted although several lines for frame 4 and one for frame 5 were refused before it: a
    // refused line neither uses up a call number nor moves the latest frame on.
    ASSERT_TRUE(addInputSessionLine("#in:4:kb:0:1:1f80\r\n")) << "a line end of either kind";
    std::uint8_t keys[256] = {};
    setInputSessionFrame(3);
    ASSERT_TRUE(InputSession::replayKeyboard(keys));
    EXPECT_EQ(keys[0x1E], 0x80);
    setInputSessionFrame(4);
    ASSERT_TRUE(InputSession::replayKeyboard(keys));
    EXPECT_EQ(keys[0x1F], 0x80);
    EXPECT_EQ(keys[0x1E], 0x80) << "changes add to the answer before";
}

TEST_F(InputSessionTest, ARecordingWithoutASinkIsNoSession) {
    startInputSession(InputSessionMode::kRecord, nullptr, nullptr);
    // With nowhere to send lines the mode falls back to off, rather than to a recording that loses
    // its answers.
    EXPECT_EQ(getInputSessionMode(), InputSessionMode::kOff);
    EXPECT_FALSE(InputSession::recording());
}

}  // namespace
