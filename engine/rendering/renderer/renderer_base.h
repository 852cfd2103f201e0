// The renderers: objects that record drawing and state operations as
// 128-byte commands into windows of a command area, with larger payloads in
// a companion data area, and kick each finished list to the render thread.
// The application's renderer records on the main thread; job renderers
// record parts of a frame on worker threads into memory it reserved.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/result.h"
#include "engine/core/semaphore.h"
#include "engine/rendering/renderer/render_target_binding.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/scene_settings.h"

namespace Zizuz {
class PCamera;
class PClassDescriptor;

namespace PRendering {

class PEffectVariant;
class PIndirectArgsBuffer;
class PParameterBuffer;
class PSceneRenderPassType;
class PStructuredBuffer;
class PSceneWideParameterBuffer;
struct PRenderThreadSlot;
struct PSceneConstantPool;

// An object whose pending-use counter a list of references raises.
struct PFifoReference {
    void* m_object;
    PClassDescriptor* m_classDescriptor;
};

class PRendererBase : public PMemoryBase {
public:
    static constexpr std::uint32_t kFlagInsideScene = 0x1;

    explicit PRendererBase(PRendererSettings* sceneSettings = nullptr);
    virtual ~PRendererBase();
    PRendererBase(const PRendererBase&) = delete;
    PRendererBase& operator=(const PRendererBase&) = delete;

    // Gives up the window semaphore and the scene-constant cache; 0.
    virtual PResult terminate();
    // Hands the list recorded so far to the render thread and opens the
    // next windows; 0.
    virtual PResult kick();

    // Areas and windows.
    PResult setBuffers(void* dataMemory, void* commandMemory, std::uint32_t dataBytes, std::uint32_t commandBytes,
                       std::uint32_t windowCount);
    bool hasSpace(std::uint32_t dataBytes, std::uint32_t commandCount) const;
    void advanceWindows();
    // The next slot, or null when the command area cannot hold one; callers
    // test the window with hasSpace first.
    PRenderCommand* allocateCommand();
    // bytes rounded up to 16 from the data area, or null.
    void* allocateData(std::uint32_t bytes);
    // count consecutive slots for a job renderer's list, outside this
    // renderer's own list; null when the command area cannot hold them.
    PRenderCommand* reserveCommands(std::uint32_t count);
    // The recorders' space test: kicks when the current windows cannot take
    // the payload and tests again; 13 (logged once) when it still does not
    // fit, so nothing lands in windows that lists in flight may still use.
    PResult makeSpace(std::uint32_t dataBytes, std::uint32_t commandCount);
    bool isInsideScene() const { return (m_flags & kFlagInsideScene) != 0; }
    // Adds what this renderer counted since the last fold to the shared
    // render statistics (every kick and terminate do).
    void foldStatistics();
    // Raises the pending-use counters of a recorded draw by count. A renderer
    // that gathers (a job renderer) adds the raises of its list up per
    // counter and makes them when it kicks, before the render thread can see
    // the list: draws of one mesh share their counters, and workers raising
    // the same counters draw by draw would fight over their cache lines.
    void raisePendingUses(std::int32_t* const* counters, std::uint32_t n, std::int32_t count);
    // Makes the gathered raises; every kick and terminate do.
    void flushPendingUses();

    // Draws held back by a recorder that gathers them (the sprite batches):
    // the function runs once, before the next command of this renderer is
    // recorded, before a mesh draw, a kick, the end of the scene or a camera
    // change, so that the held draws keep their place among the commands.
    // A new deferral replaces the old one; the function may defer again.
    using PDeferredDraws = void (*)(void* user, PRendererBase& renderer);
    void deferDraws(PDeferredDraws function, void* user) {
        m_deferredDraws = function;
        m_deferredDrawsUser = user;
    }
    bool hasDeferredDraws() const { return m_deferredDraws != nullptr; }
    // Runs the held draws now (nothing without any).
    void runDeferredDraws() {
        if (m_deferredDraws != nullptr) {
            runDeferredDrawsNow();
        }
    }

    // Frame state (frame_state.cpp). View 0 also sets the camera and view
    // matrices and drops the cached scene constants; a view above 1 is
    // ignored.
    void setCamera(PCamera* camera, std::uint32_t view = 0);

    // Frame bracket (renderer_frame.cpp).
    PResult beginScene(std::uint32_t clearFlags);
    PResult clear(std::uint32_t clearFlags);
    PResult endScene();
    PResult resolveEyeTarget();

    // State commands (renderer_state_commands.cpp). Rectangles have their
    // origin at the bottom-left corner of the current targets.
    PResult setViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    PResult setScissor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    PResult setClearColour(float red, float green, float blue, float alpha);
    // 3 for a slot above 7, nothing recorded.
    PResult setClearColourForTarget(float red, float green, float blue, float alpha, std::uint32_t slot);
    PResult setClearDepth(float depth);
    PResult setClearStencil(std::uint32_t value);
    PResult setBlendMode(bool enable, std::uint32_t sourceFactor, std::uint32_t destinationFactor);
    PResult setBlendModeSeparate(bool enable, std::uint32_t colourSource, std::uint32_t colourDestination,
                                 std::uint32_t alphaSource, std::uint32_t alphaDestination);
    PResult setBlendColour(float red, float green, float blue, float alpha);
    PResult setAlphaTest(bool enable, std::uint32_t compareFunction, float reference);
    PResult setBlendOperation(std::uint32_t colourOperation, std::uint32_t alphaOperation);
    PResult setDepthTest(bool enable, std::uint32_t compareFunction);
    PResult setDepthWrite(bool enable);
    PResult setCullMode(std::uint32_t mode);
    PResult setPolygonMode(std::uint32_t mode);
    PResult setPolygonOffset(bool enable, float firstValue, float secondValue);
    PResult setColourWriteMask(bool red, bool green, bool blue, bool alpha);
    PResult setFloatRenderState(float value);
    // A null text records "".
    PResult pushDebugMarker(const char* text);
    PResult popDebugMarker();

    // Compute dispatches (renderer_dispatch.cpp): one command for each pass
    // with a compute shader of the variant's pass data for the current pass
    // type. 22 inside a scene, 1 without a variant; the lookup's failure as
    // it is. A null parameter buffer binds no material set.
    PResult dispatchCompute(PEffectVariant* variant, const PParameterBuffer* buffer, std::uint32_t x, std::uint32_t y,
                            std::uint32_t z);
    PResult dispatchComputeIndirect(PEffectVariant* variant, const PParameterBuffer* buffer, PIndirectArgsBuffer* arguments);

    // Callbacks, references and buffer commands (renderer_references.cpp).
    // 1 for a null function.
    PResult recordCallback(PRenderCallback function, void* user);
    PResult addFifoReferences(const PFifoReference* objects, std::uint32_t count);
    // 22 when the buffer is not an argument buffer.
    PResult clearUnorderedAccess(PStructuredBuffer* resource, std::uint32_t value);
    // 22 when the buffer has neither a counter nor an append view.
    PResult setStructuredBufferCounter(PStructuredBuffer* buffer, std::uint32_t value);
    PResult copyStructureCount(PStructuredBuffer* destination, PStructuredBuffer* source);
    // Triples: (x1, y1, z1) the thread-group size exponents, (x2, y2, z2)
    // the multipliers; value is the byte offset into the count source.
    PResult writeIndirectArguments(PIndirectArgsBuffer* destination, PStructuredBuffer* countSource, std::uint32_t value,
                                   std::uint32_t x1, std::uint32_t y1, std::uint32_t z1, std::uint32_t x2, std::uint32_t y2,
                                   std::uint32_t z2);
    // value: three 10-bit element counts.
    PResult writeIndirectArgumentsFromValue(PIndirectArgsBuffer* destination, std::uint32_t value, std::uint32_t x1,
                                            std::uint32_t y1, std::uint32_t z1, std::uint32_t x2, std::uint32_t y2,
                                            std::uint32_t z2);

    std::uint32_t m_flags = 0;
    // Lists kicked so far: what a list recorded into a buffer copy is
    // waited for only once the list has gone.
    std::uint32_t m_kickCount = 0;
    std::int32_t m_viewport[4] = {};
    PRendererSettings* m_sceneSettings = nullptr;
    std::uint8_t* m_dataStart = nullptr;
    std::uint8_t* m_dataEnd = nullptr;
    std::uint8_t* m_dataNext = nullptr;
    std::uint8_t* m_dataLimit = nullptr;
    std::uint32_t m_dataWindowSize = 0;
    std::uint8_t* m_commandStart = nullptr;
    std::uint8_t* m_commandEnd = nullptr;
    std::uint8_t* m_commandNext = nullptr;
    std::uint8_t* m_commandLimit = nullptr;
    std::uint32_t m_commandWindowSize = 0;
    PSemaphore* m_windowSemaphore = nullptr;
    PSceneRenderPassType* m_sceneRenderPass = nullptr;
    PRenderCommand* m_listFirst = nullptr;
    PRenderCommand* m_listEnd = nullptr;
    // Set by a draw of dynamic geometry in the open list: only then does the
    // render thread look through the list for geometry jobs to start.
    bool m_listDrawsDynamicGeometry = false;
    PSceneConstantPool* m_sceneConstantsSource = nullptr;
    PSceneWideParameterBuffer* m_sceneConstants = nullptr;
    PCamera* m_cameras[2] = {};
    float m_cameraMatrix[16] = {};
    float m_viewMatrix[16] = {};
    std::uint32_t m_viewCount = 1;

protected:
    // Takes a slot after makeSpace, writing the opcode; null on failure.
    PRenderCommand* beginCommand(std::uint32_t opcode, std::uint32_t dataBytes = 0) {
        runDeferredDraws();
        // Most commands carry no data and find a slot left in the current
        // command window: that needs neither the space test nor a kick.
        std::uint8_t* const slot = m_commandNext;
        if (dataBytes == 0 && m_dataNext != nullptr && m_commandLimit <= m_commandEnd &&
            m_commandLimit - slot >= static_cast<std::ptrdiff_t>(PRenderCommand::kSize)) {
            auto* const command = reinterpret_cast<PRenderCommand*>(slot);
            m_commandNext = slot + PRenderCommand::kSize;
            if (m_listFirst == nullptr) {
                m_listFirst = command;
            }
            m_listEnd = command + 1;
            m_pendingStatistics.m_allocCount += 1;
            m_pendingStatistics.m_allocSize += PRenderCommand::kSize;
            command->m_opcode = opcode;
            return command;
        }
        return beginCommandAfterSpaceTest(opcode, dataBytes);
    }
    // One command whose operands follow each other from byte 8, each at its
    // natural alignment; 13 when no slot can be had.
    template <class... Operands>
    PResult recordOperands(std::uint32_t opcode, Operands... operands) {
        PRenderCommand* command = beginCommand(opcode);
        if (command == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        std::uint32_t offset = PRenderCommand::kOperandOffset;
        ((offset = (offset + sizeof(Operands) - 1) & ~static_cast<std::uint32_t>(sizeof(Operands) - 1),
          command->put(offset, operands), offset += sizeof(Operands)),
         ...);
        return ZE_RESULT_NO_ERROR;
    }

private:
    // Allocations and windows counted by this renderer alone, so recording
    // takes no locked instruction per command; folded at the kick.
    struct PPendingStatistics {
        std::uint32_t m_allocCount = 0;
        std::uint32_t m_allocSize = 0;
        std::uint32_t m_segmentCount = 0;
    };

    void openWindows();
    void runDeferredDrawsNow();
    PRenderCommand* beginCommandAfterSpaceTest(std::uint32_t opcode, std::uint32_t dataBytes);

protected:
    // Raises gathered by a job renderer: each distinct counter once.
    struct PGatheredRaise {
        std::int32_t* m_counter;
        std::int32_t m_amount;
    };
    static constexpr std::uint32_t kGatheredRaises = 64;
    bool m_gathersRaises = false;
    std::uint32_t m_gatheredCount = 0;
    PGatheredRaise m_gathered[kGatheredRaises] = {};

private:
    PPendingStatistics m_pendingStatistics;
    bool m_refusalLogged = false;
    PDeferredDraws m_deferredDraws = nullptr;
    void* m_deferredDrawsUser = nullptr;
};

}  // namespace PRendering
}  // namespace Zizuz
