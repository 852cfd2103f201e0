// Frame pacing for a hidden window: its presents show nothing and wait for no
// display, so without a wait of its own it would run as fast as the
// processor allows.
#pragma once

namespace Zizuz {
namespace PFramework {

class PFramePacer {
public:
    static constexpr double kFrameInterval = 1.0 / 60.0;

    // Whether a frame waits for its slot: a hidden window keeps to 60 frames
    // a second whatever its vsync flag, and a fixed time step (positive; a
    // negative one is wall-clock time) lifts the wait, as its frames do not
    // follow the clock.
    static bool paces(bool hidden, float fixedTimestep);

    // Sleeps until one frame interval after the previous paced frame when
    // pacing applies; otherwise forgets the schedule and returns at once.
    void waitForNextFrame(bool hidden, float fixedTimestep);
    // The wait the frame at now has left before its slot (seconds, >= 0),
    // and the slot moved on; a frame that is late restarts the schedule at
    // now, so time lost to a slow frame is not made up with a burst.
    double takeSlot(double now);

    // How many frames waited for their slot, and how long in all: a paced
    // run on a busy machine has slow frames too, but only pacing sleeps.
    unsigned getFramesWaited() const { return m_framesWaited; }
    double getSecondsWaited() const { return m_secondsWaited; }

private:
    double m_nextFrame = 0.0;
    unsigned m_framesWaited = 0;
    double m_secondsWaited = 0.0;
};

}  // namespace PFramework
}  // namespace Zizuz
