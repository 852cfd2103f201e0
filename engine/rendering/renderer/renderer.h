// The application's renderer, which owns its window semaphore and the frame
// bracket's flip, and the job renderers that record into memory and ring
// slots the application's renderer reserved for them.
#pragma once

#include <cstdint>

#include "engine/rendering/renderer/bone_palette_stage.h"
#include "engine/rendering/renderer/renderer_base.h"

namespace Zizuz {
namespace PRendering {

class PRenderer : public PRendererBase {
public:
    explicit PRenderer(PRendererSettings* sceneSettings = nullptr) : PRendererBase(sceneSettings) {}
    ~PRenderer() override;

    // Takes the back-buffer size as the viewport, creates the window
    // semaphore (16, 16) and sets the areas: the data area first, the
    // command area after it, 16 windows each. 9 when the semaphore cannot be
    // made (nothing set).
    PResult initialize(void* memory, std::uint32_t dataBytes, std::uint32_t commandBytes);
    // Waits for the render thread, then gives up the window semaphore; a
    // second call finds nothing to release. 0.
    PResult terminate() override;
    // 22 inside a scene. Waits until the render thread has presented the
    // previous frame (1000 ms tries with the wait callback between them),
    // records the present and counts the frame.
    PResult flip();
    // 22 inside a scene, 3 for a slot above 7, 21 for a target without
    // texture (nothing recorded then). The viewport follows the target's
    // size, or the back buffer once nothing is bound; the device viewport
    // is the caller's to set.
    PResult setColourTarget(const PRenderTargetBindingRecord* binding, std::uint32_t slot);
    PResult setDepthTarget(const PRenderTargetBindingRecord* binding);
    bool isInitialized() const { return m_initialized != 0; }

    PSemaphore m_windowSemaphoreStorage;
    bool m_windowSemaphoreInitialized = false;
    PRenderTargetBinding m_colourTargets[8] = {};
    PRenderTargetBinding m_depthTarget = {};
    // Bit i for colour slot i.
    std::uint8_t m_boundColourSlots = 0;
    std::uint8_t m_depthTargetBound = 0;
    std::uint32_t m_frameCounter = 0;
    std::uint8_t m_initialized = 0;
};

class PRendererForJobs : public PRendererBase {
public:
    explicit PRendererForJobs(PRendererSettings* sceneSettings = nullptr) : PRendererBase(sceneSettings) {
        m_gathersRaises = true;
    }

    // Delivers the list into the job's reserved slot: nothing outside a job,
    // 5 when the slot was already delivered.
    PResult kick() override;

    // The address of the job's slot pointer; null outside a job.
    PRenderThreadSlot** m_jobSlot = nullptr;
    // The bone palettes of the job's skinned meshes, kept until its end.
    PBonePaletteStage m_paletteStage;
    // What the stage handed over for the render thread to write before it
    // runs the list; the kick delivers it with the list (or, when it cannot
    // deliver, writes it at once).
    PPreprocessRingBufferBlock* m_paletteUploads = nullptr;
};

// The process-wide pair that flip calls while it waits for a frame; the
// application installs its message pump here. A null function removes it.
using PRenderWaitCallback = void (*)(void* user);
void setWaitCallback(PRenderWaitCallback function, void* user);
// The framework's name for the same pair.
inline void setRenderWaitCallback(PRenderWaitCallback function, void* user) {
    setWaitCallback(function, user);
}

// One job renderer per worker; 13 when the storage cannot be had.
PResult createJobRenderers(std::uint32_t count, PRendererSettings* settings);
void releaseJobRenderers();
// The table createJobRenderers made, or null.
PRendererForJobs* getJobRenderers();
std::uint32_t getJobRendererCount();

}  // namespace PRendering
}  // namespace Zizuz
