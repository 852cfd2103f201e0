// Which thread is the render thread: the one thread that executes command
// lists and lowers pending-use counters. Writers on other threads wait for a
// buffered copy's counter to reach 0 before they rewrite it; the render
// thread never waits for its own work.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {

// The calling thread becomes the render thread (it starts its loop).
void setRenderThread();
// No thread is the render thread any more (its loop has ended).
void clearRenderThread();
bool isRenderThread();

// Polls every 1 ms until the counter is 0 or less; returns at once on the
// render thread.
void waitForPendingUses(const std::int32_t& counter);

}  // namespace PRendering
}  // namespace Zizuz
