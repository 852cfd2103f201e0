// Play sessions ("-session" with the logging or the replay mode): the
// recording keeps, besides the keyboard lines of the logging mode, every
// answer the input devices gave, the window's resize and device-arrival
// messages, the exact time step and a checksum of each frame's state; its
// replay hands the recorded answers to the devices in place of the real ones
// and checks every frame against the recorded checksum. The first frame that
// differs is logged with both values, its state is dumped as text next to
// the file, and the run ends with exit code 2.
//
// The session's lines start with "#", so the logging mode's reader takes
// them for comments:
//   "#session:timestep:<hexadecimal float>"
//   "#win:<frame>:size:<width>:<height>" and "#win:<frame>:devices"
//   "#sum:<frame>:<16 hexadecimal digits>"
//   "#in:..." the input layer's answers (platform/input/input_session.h)
// A frame is keyed by the frame step's own frame counter.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
namespace PFramework {

class PApplication;
class PSessionState;

enum class PPlaySessionMode : std::uint8_t { kOff, kRecord, kReplay };

// Start-up, before the input devices are made: starts recording (into
// memory until the log file is open) or reads the replay. A replay file that
// cannot be read, or with a damaged session line, fails with 19.
PResult startPlaySession(PApplication& application);
// Start-up, once the log file is open: the session's header, then what was
// recorded before.
PResult attachPlaySessionLog(PApplication& application);
// Reads a replay's text (the start-up reads the file named by "input=");
// 19 with a log line naming the first damaged session line.
PResult readPlaySessionText(const char* text, std::uint64_t length, const char* name);
void stopPlaySession();
PPlaySessionMode getPlaySessionMode();
// 2 after a replayed frame differed from its recording, else 0.
int getPlaySessionExitCode();

// Around every frame step: the frame's key for the devices and, in a replay,
// the window messages of the frame; after it, the frame's checksum.
void beginPlaySessionFrame(PApplication& application);
void endPlaySessionFrame(PApplication& application);

// Window messages: true when the caller is to act on it now. A recording
// notes it; a replay ignores the window's own messages and plays the
// recorded ones back at their frame.
bool takeSessionResize(PApplication& application, std::uint32_t width, std::uint32_t height);
bool takeSessionDeviceArrival(PApplication& application);

// What a frame's checksum covers: the frame's clock, the devices' logical
// and hardware states, the input mapper's figures, the world's instances and
// what the application adds.
void addFrameState(PApplication& application, std::uint32_t frame, PSessionState& state);

}  // namespace PFramework
}  // namespace Zizuz
