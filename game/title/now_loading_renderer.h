// The now-loading screen's state as the application's frame and map changes
// use it: a frame in progress, the screen's mode and request values, and
// whether the screen took over drawing in the frame, all under its own lock
// (the render thread draws the screen). The screen's drawing comes with the
// title and loading screens.
#pragma once

#include <cstdint>
#include <mutex>

#include "engine/core/memory_base.h"

namespace Zizuz {
namespace PRendering {
class PRenderer;
}
}  // namespace Zizuz

class NowLoadingRenderer : public Zizuz::PMemoryBase {
public:
    void beginFrame();
    // When the screen drew during the frame: kicks the renderer (when given)
    // and logs the end of its drawing; then the frame's state is cleared.
    void endFrame(Zizuz::PRendering::PRenderer* renderer);
    void setMode(std::int32_t mode);
    void setRequest(std::int32_t request);
    // Marks that the screen drew this frame (the render thread's side).
    void takeOverDrawing();
    void setDrawing(bool drawing);
    // Waits in 1 ms steps until the screen is not drawing, then releases
    // what the screen holds.
    void stop();

    bool isFrameInProgress() const;
    bool isDrawing() const;
    std::int32_t getMode() const;
    std::int32_t getRequest() const;
    bool isStopped() const;

private:
    mutable std::mutex m_lock;
    bool m_frameInProgress = false;
    bool m_tookOver = false;
    bool m_drawing = false;
    bool m_stopped = false;
    std::int32_t m_mode = 0;
    std::int32_t m_request = 0;
};
