// The application's renderer: the frame bracket and the viewport; a frame's
// end hands one present to the render thread, waiting for the previous one
// while calling the render-wait callback between its one-second tries.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PRendering {

struct PRendererSettings {
    float m_totalTime = 0.0f;
};

class PRendererBase : public PMemoryBase {
public:
    virtual ~PRendererBase() = default;
    virtual void terminate() {}
    // Hands what was recorded to the render thread.
    virtual PResult kick();
    // Records the viewport (bottom-left origin) and remembers it.
    PResult setViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    std::uint32_t m_flags = 0;
    std::int32_t m_viewport[4] = {};
    std::uint32_t m_pendingCommands = 0;
};

class PRenderer : public PRendererBase {
public:
    explicit PRenderer(PRendererSettings* settings = nullptr) : m_settings(settings) {}
    // 1 for null memory.
    PResult initialize(void* memory, std::uint32_t dataBytes, std::uint32_t commandBytes);
    // Waits for the render thread and forgets the memory.
    void terminate() override;
    // 22 inside a scene; waits for the previous frame's present and records this one's.
    PResult flip();
    bool isInitialized() const { return m_initialized != 0; }

    PRendererSettings* m_settings = nullptr;
    void* m_memory = nullptr;
    std::uint32_t m_frameCounter = 0;
    std::uint8_t m_initialized = 0;
    std::uint8_t m_presentPending = 0;
};

class PRendererForJobs : public PRendererBase {};

using PRenderWaitCallback = void (*)(void* argument);
// Called by flip while it waits; null removes it.
void setRenderWaitCallback(PRenderWaitCallback callback, void* argument);

// One job renderer per worker; 13 when the storage cannot be had.
PResult createJobRenderers(std::uint32_t count, PRendererSettings* settings);
void releaseJobRenderers();
std::uint32_t getJobRendererCount();

}  // namespace PRendering
}  // namespace Zizuz
