/*
 * Holds the time slot of the next frame and sleeps up to it; the arithmetic is kept apart from the
 * clock and the sleep.
 */
#include "engine/framework/frame_pacing.h"

#include <cmath>

#include "engine/core/timer.h"
#include "platform/os/thread.h"

namespace Zizuz {
namespace PFramework {

double PFramePacer::takeSlot(double now) {
    if (m_nextFrame <= now) {
        m_nextFrame = now + kFrameInterval;
        return 0.0;
    }
    const double wait = m_nextFrame - now;
    // Steps from the slot rather than from now, so uneven wake-ups do not add up.
    m_nextFrame += kFrameInterval;
    return wait;
}

bool PFramePacer::paces(bool hidden, float fixedTimestep) { return hidden && !(fixedTimestep > 0.0f); }

void PFramePacer::waitForNextFrame(bool hidden, float fixedTimestep) {
    if (!paces(hidden, fixedTimestep)) {
        m_nextFrame = 0.0;
        return;
    }
    const double wait = takeSlot(PTimer::getAbsoluteTime());
    if (wait > 0.0) {
        ++m_framesWaited;
        m_secondsWaited += wait;
        // Rounded up: 16.2 ms sleeps 17, never less than the wait.
        Platform::sleepMilliseconds(static_cast<std::uint32_t>(std::ceil(wait * 1000.0)));
    }
}

}  // namespace PFramework
}  // namespace Zizuz
