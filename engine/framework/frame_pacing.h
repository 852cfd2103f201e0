// Frame pacing for a window whose presents cannot wait for the display: a
// hidden window asked for vsync runs at the display's rate instead of as
// fast as the processor allows.
#pragma once

namespace Zizuz {
namespace PFramework {

class PFramePacer {
public:
    static constexpr double kFrameInterval = 1.0 / 60.0;

    // Sleeps until one frame interval after the previous paced frame when
    // pacing applies; otherwise forgets the schedule and returns at once.
    void waitForNextFrame(bool hidden, bool vsync);
    // The wait the frame at now has left before its slot (seconds, >= 0),
    // and the slot moved on; a frame that is late restarts the schedule at
    // now, so time lost to a slow frame is not made up with a burst.
    double takeSlot(double now);

private:
    double m_nextFrame = 0.0;
};

}  // namespace PFramework
}  // namespace Zizuz
