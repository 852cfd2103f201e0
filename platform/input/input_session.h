// Play sessions of the input layer: while recording, every answer the
// devices give (enumerations, focus, keyboard, mouse and pad states) is
// written as a text line keyed by the frame it belongs to; while replaying,
// the answers come from such lines instead of the devices, so that the game
// above sees exactly what it saw when the session was recorded.
//
// Lines: "#in:<frame>:<query>:<call>:<answer>", the frame "s" before the
// first frame, the call the answer's number among that frame's calls of the
// query. Keyboard, mouse, pad and focus answers equal to the one before
// (a mouse that did not move) are left out; a replay repeats the previous
// answer for a call without a line.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/input/input.h"

namespace Platform {

enum class InputSessionMode : std::uint8_t { kOff, kRecord, kReplay };

// The frame of the answers given before the first frame.
constexpr std::uint32_t kInputSessionStartFrame = 0xFFFFFFFFu;
// The longest line the session writes, its line feed and terminator included.
constexpr std::uint32_t kInputSessionLineCapacity = 2048;

// Receives each recorded line (ending in "\n") as it is made.
using InputSessionSink = void (*)(const char* line, void* user);

// Starts a session (the previous one ends and its lines are forgotten);
// recording needs a sink. Begins at the start-up frame.
void startInputSession(InputSessionMode mode, InputSessionSink sink, void* user);
void stopInputSession();
InputSessionMode getInputSessionMode();
// The frame the following answers belong to; a new frame restarts the call counts.
void setInputSessionFrame(std::uint32_t frame);
// Replay: takes one recorded line. False (and nothing kept) for a line that
// is no device answer or that is damaged; lines must come in file order.
bool addInputSessionLine(const char* line);

// Used by the device layer: whether answers come from the session, and the
// session's side of each query. The replay functions answer in place of the
// devices; the record functions are told the devices' answers.
namespace InputSession {

bool replaying();
bool recording();

bool replayEnumeration(DeviceCallback callback, void* user);
// Records the devices the callback is called with, then its result.
struct EnumerationRecorder {
    DeviceCallback callback = nullptr;
    void* user = nullptr;
    std::uint32_t call = 0;
    std::vector<InputDeviceInstance> devices;
};
void beginEnumeration(EnumerationRecorder& recorder, DeviceCallback callback, void* user);
bool recordEnumeratedDevice(const InputDeviceInstance& instance, void* recorder);
void endEnumeration(EnumerationRecorder& recorder, bool result);

bool replayXInput();
void recordXInput(bool answer);
// kind: kDeviceTypeKeyboard or kDeviceTypeMouse.
bool replayAcquire(std::uint32_t kind);
void recordAcquire(std::uint32_t kind, bool answer);
bool replayKeyboard(std::uint8_t* state256);
void recordKeyboard(bool answer, const std::uint8_t* state256);
bool replayMouse(MouseState& state);
void recordMouse(bool answer, const MouseState& state);
bool replayPad(std::uint32_t userIndex, PadState& state);
void recordPad(std::uint32_t userIndex, bool answer, const PadState& state);
// Replay: whether the pad had a controller at its latest answer.
bool replayPadPresent(std::uint32_t userIndex);

}  // namespace InputSession
}  // namespace Platform
