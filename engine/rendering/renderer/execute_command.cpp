// What the render thread does with each command that is not a draw, a
// dispatch or a callback: one render-interface operation per opcode.
#include "engine/core/profile_statistics.h"
#include "engine/core/profiler.h"
#include "engine/core/timer.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_binding_state.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/rendering/render_statistics.h"
#include "engine/rendering/renderer/render_thread.h"

namespace Zizuz {
namespace PRendering {
namespace {

void colourAt(const PRenderCommand& command, std::uint32_t offset, float* colour) {
    for (std::uint32_t channel = 0; channel < 4; ++channel) {
        colour[channel] = command.get<float>(offset + 4 * channel);
    }
}

bool flagAt(const PRenderCommand& command, std::uint32_t offset) {
    return command.get<std::uint8_t>(offset) != 0;
}

}  // namespace

void PRenderThread::executeFlip(PRenderInterface& renderInterface) {
    const double now = PTimer::getAbsoluteTime() - PTimer::getStartTime();
    if (m_previousPresentTime > 0.0) {
        getRenderStatistics().m_time.accumulate(now - m_previousPresentTime);
    }
    static constexpr float kGreen[3] = {0.0f, 1.0f, 0.0f};
    PProfiling::PProfileScope* scope = PProfiling::beginProfileScope("Flip", 10, kGreen, 10000, 0);
    (void)renderInterface.present();
    m_presentedFrames.store((m_presentedFrames.load(std::memory_order_relaxed) + 1) & 0xFFFF, std::memory_order_release);
    m_previousPresentTime = PTimer::getAbsoluteTime() - PTimer::getStartTime();
    if (m_frameSemaphoreInitialized) {
        (void)m_frameSemaphore.release(1);
    }
    PStatistics::updateFrameStatistics();
    if (scope != nullptr) {
        PProfiling::endProfileScope(scope);
    }
}

void PRenderThread::executeCommand(PRenderInterface& renderInterface, PRenderCommand& command, PRenderBindingState& state) {
    PRenderInterface& ri = renderInterface;
    float colour[4];
    switch (command.m_opcode) {
        case kOpcodeSetViewport:
            ri.setViewport(command.get<std::int32_t>(8), command.get<std::int32_t>(12), command.get<std::int32_t>(16),
                           command.get<std::int32_t>(20));
            break;
        case kOpcodeSetScissor:
            ri.setScissor(command.get<std::int32_t>(8), command.get<std::int32_t>(12), command.get<std::int32_t>(16),
                          command.get<std::int32_t>(20));
            break;
        case kOpcodeSetClearColour:
            colourAt(command, 8, colour);
            ri.setClearColour(colour);
            break;
        case kOpcodeSetClearColourPacked:
            ri.setClearColourPacked(command.get<std::uint32_t>(8));
            break;
        case kOpcodeSetClearColourForTarget:
            colourAt(command, 8, colour);
            (void)ri.setClearColourOfSlot(colour, command.get<std::uint32_t>(40));
            break;
        case kOpcodeSetClearColourForTargetPacked:
            (void)ri.setClearColourOfSlotPacked(command.get<std::uint32_t>(8), command.get<std::uint32_t>(12));
            break;
        case kOpcodeSetClearDepth:
            ri.setClearDepth(command.get<float>(8));
            break;
        case kOpcodeSetClearStencil:
            ri.setClearStencil(command.get<std::uint32_t>(8));
            break;
        case kOpcodeSetColourTarget:
            (void)ri.setColourTarget(command.get<const PRenderTargetBinding*>(8), command.get<std::uint32_t>(16));
            break;
        case kOpcodeSetDepthTarget:
            ri.setDepthTarget(command.get<const PRenderTargetBinding*>(8));
            break;
        case kOpcodeCaptureScreen:
            (void)ri.captureBackBuffer(command.get<std::uint8_t*>(8));
            break;
        case kOpcodeCopyTarget:
            if (command.get<std::uint32_t>(28) == 0) {
                (void)ri.stretchBlit(command.get<const PRenderTargetBinding*>(8), command.get<const PRenderTargetBinding*>(16),
                                     command.get<std::uint32_t>(24));
            }
            break;
        case kOpcodeClearUnorderedAccess:
            if (PStructuredBuffer* buffer = command.get<PStructuredBuffer*>(8)) {
                (void)buffer->clearUnorderedAccess(ri.m_context, command.get<std::uint32_t>(20), command.get<std::uint32_t>(16));
            }
            break;
        case kOpcodeSetStructuredBufferCounter:
            if (PStructuredBuffer* buffer = command.get<PStructuredBuffer*>(8)) {
                (void)buffer->setCounterStart(command.get<std::uint32_t>(20), command.get<std::uint32_t>(16));
            }
            break;
        case kOpcodeCopyStructureCount:
            (void)copyStructureCount(ri, command.get<PStructuredBuffer*>(16), command.get<PStructuredBuffer*>(8));
            break;
        case kOpcodeWriteIndirectArguments: {
            PStructuredBuffer* source = command.get<std::uint32_t>(12) != 0 ? nullptr : command.get<PStructuredBuffer*>(24);
            (void)writeIndirectArguments(ri, command.get<std::uint32_t>(8), command.get<PIndirectArgsBuffer*>(16), source,
                                         command.get<std::uint32_t>(32), command.get<std::uint32_t>(36), command.get<std::uint32_t>(40));
            break;
        }
        case kOpcodeBeginScene:
            (void)ri.beginScene(command.get<std::uint32_t>(8));
            break;
        case kOpcodeClear:
            (void)ri.clearTargets(command.get<std::uint32_t>(8));
            break;
        case kOpcodeEndScene:
            (void)ri.endScene();
            break;
        case kOpcodeFlip:
            executeFlip(ri);
            break;
        case kOpcodeResolveEyeTarget:
            (void)ri.resolveEye();
            break;
        case kOpcodeSetBlendMode:
            // Alpha uses source alpha and one minus source alpha.
            ri.setBlendMode(flagAt(command, 8), command.get<std::uint32_t>(12), command.get<std::uint32_t>(16));
            break;
        case kOpcodeSetBlendModeSeparate:
            ri.setSeparateBlendMode(flagAt(command, 8), command.get<std::uint32_t>(12), command.get<std::uint32_t>(16),
                                    command.get<std::uint32_t>(20), command.get<std::uint32_t>(24));
            break;
        case kOpcodeSetAlphaToCoverage:
            ri.setAlphaToCoverage(flagAt(command, 8));
            break;
        case kOpcodeSetBlendOperation:
            ri.setBlendOperations(command.get<std::uint32_t>(8), command.get<std::uint32_t>(12));
            break;
        case kOpcodeSetDepthTest:
            ri.setDepthTest(flagAt(command, 8), command.get<std::uint32_t>(12));
            break;
        case kOpcodeSetDepthWrite:
            ri.setDepthWrite(flagAt(command, 8));
            break;
        case kOpcodeSetCullMode:
            ri.setCullMode(command.get<std::uint32_t>(8));
            break;
        case kOpcodeSetPolygonMode:
            ri.setFillMode(command.get<std::uint32_t>(8));
            break;
        case kOpcodeSetColourWriteMask:
            ri.setColourWriteMask(flagAt(command, 8), flagAt(command, 9), flagAt(command, 10), flagAt(command, 11));
            break;
        case kOpcodeSetStencil: {
            std::uint32_t values[14];
            for (std::uint32_t index = 0; index < 14; ++index) {
                values[index] = command.get<std::uint32_t>(8 + 4 * index);
            }
            ri.setStencil(values);
            break;
        }
        case kOpcodeSetBlendColour:
        case kOpcodeSetAlphaTest:
        case kOpcodeSetPolygonOffset:
        case kOpcodeSetFloatState43:
        case kOpcodeSetFloatRenderState:
        case kOpcodeSetState45:
        case kOpcodeSetState47:
            (void)ri.setUnsupportedState();
            break;
        case kOpcodeDebugMarker:
        case kOpcodePushDebugMarker:
            ri.setDebugMarker(command.get<const char*>(8));
            break;
        case kOpcodeCallback: {
            PRenderCallbackArguments arguments{&ri, &state, command.get<void*>(16)};
            if (PRenderCallback function = command.get<PRenderCallback>(8)) {
                function(&arguments);
            }
            break;
        }
        case kOpcodeFifoReferences:
            releaseCommandReferences(command);
            break;
        default:
            // 0, 19, 50 and unknown opcodes do nothing.
            break;
    }
    // The scene and fixed-function commands meet the current pass's own
    // state: the pass keeps the fields it owns.
    const std::uint32_t opcode = command.m_opcode;
    const bool meetsPassState =
        opcode == kOpcodeBeginScene || opcode == kOpcodeClear || (opcode >= kOpcodeSetBlendMode && opcode <= kOpcodeSetStencil);
    if (meetsPassState && state.m_shaderBinding.m_currentPassState != nullptr) {
        ri.applyStateAfterCommand(state.m_shaderBinding);
    }
}

}  // namespace PRendering
}  // namespace Zizuz
