// What the render thread does with the commands of a list: draws,
// dispatches and callbacks go to their executors, the others are one
// render-interface operation per opcode.
#include <array>
#include <initializer_list>

#include "engine/core/prefetch.h"
#include "engine/core/profile_statistics.h"
#include "engine/core/profiler.h"
#include "engine/core/timer.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_binding_state.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/rendering/render_statistics.h"
#include "engine/rendering/renderer/render_instance.h"
#include "engine/rendering/renderer/render_thread.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Reads four consecutive floats: offset 8 takes bytes 8, 12, 16 and 20.
void colourAt(const PRenderCommand& command, std::uint32_t offset, float* colour) {
    for (std::uint32_t channel = 0; channel < 4; ++channel) {
        colour[channel] = command.get<float>(offset + 4 * channel);
    }
}

// Flags are single bytes, so several can lie side by side, as the four of the colour write mask do
// at 8 to 11.
bool flagAt(const PRenderCommand& command, std::uint32_t offset) {
    return command.get<std::uint8_t>(offset) != 0;
}

// Commands asked for ahead of the one executed: their opcodes decide the
// next call, and a list's lines come from the recording core, or at best
// from the second-level cache. Such a line takes about as long to arrive as
// some twenty state commands take to run (eight ahead still waited on most
// lines of a state-command list).
constexpr std::ptrdiff_t kExecuteAhead = 24;

// The commands that are one render-interface operation on their operands,
// by opcode: one call through the table instead of a walk through the
// switch of every other command, since lists are mostly made of them.
using PStateHandler = void (*)(PRenderInterface& ri, const PRenderCommand& command);

// The two fields are independent. A null handler means that the command is not run through the
// table, yet its flag still counts: executeCommand reads it for commands that the switch has run.
struct PStateCommand {
    PStateHandler m_handler = nullptr;
    // The fixed-function commands (and the scene's begin and clear) meet the
    // current pass's own state.
    bool m_meetsPassState = false;
};

constexpr PStateHandler kUnsupportedState = [](PRenderInterface& ri, const PRenderCommand&) { (void)ri.setUnsupportedState(); };
// The command holds a pointer and not the text, so the text has to stay alive until the list is
// executed.
constexpr PStateHandler kDebugMarker = [](PRenderInterface& ri, const PRenderCommand& command) {
    ri.setDebugMarker(command.get<const char*>(8));
};

// Built at compile time, so no start-up order or locking is involved. The handlers read operands
// at fixed byte offsets, with the first operand at 8; whoever records a command must write the
// same types at the same offsets, as nothing here checks them.
constexpr auto kStateCommands = [] {
    // Value-initialised: opcodes not named below keep a null handler and a false flag, and go on
    // to the switch.
    std::array<PStateCommand, kOpcodeCount> table{};
    table[kOpcodeSetViewport].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        ri.setViewport(command.get<std::int32_t>(8), command.get<std::int32_t>(12), command.get<std::int32_t>(16),
                       command.get<std::int32_t>(20));
    };
    table[kOpcodeSetScissor].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        ri.setScissor(command.get<std::int32_t>(8), command.get<std::int32_t>(12), command.get<std::int32_t>(16),
                      command.get<std::int32_t>(20));
    };
    table[kOpcodeSetClearColour].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        float colour[4];
        colourAt(command, 8, colour);
        ri.setClearColour(colour);
    };
    table[kOpcodeSetClearColourPacked].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        ri.setClearColourPacked(command.get<std::uint32_t>(8));
    };
    // The slot number is at 40, not right behind the colour, which ends at byte 24.
    table[kOpcodeSetClearColourForTarget].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        float colour[4];
        colourAt(command, 8, colour);
        (void)ri.setClearColourOfSlot(colour, command.get<std::uint32_t>(40));
    };
    // The packed colour takes one word, so here the slot follows directly at 12.
    table[kOpcodeSetClearColourForTargetPacked].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        (void)ri.setClearColourOfSlotPacked(command.get<std::uint32_t>(8), command.get<std::uint32_t>(12));
    };
    table[kOpcodeSetClearDepth].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        ri.setClearDepth(command.get<float>(8));
    };
    table[kOpcodeSetClearStencil].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        ri.setClearStencil(command.get<std::uint32_t>(8));
    };
    // The binding is a pointer of eight bytes, which puts the slot at 16.
    table[kOpcodeSetColourTarget].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        (void)ri.setColourTarget(command.get<const PRenderTargetBinding*>(8), command.get<std::uint32_t>(16));
    };
    table[kOpcodeSetDepthTarget].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        ri.setDepthTarget(command.get<const PRenderTargetBinding*>(8));
    };
    table[kOpcodeSetBlendMode].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        // Alpha uses source alpha and one minus source alpha.
        ri.setBlendMode(flagAt(command, 8), command.get<std::uint32_t>(12), command.get<std::uint32_t>(16));
    };
    table[kOpcodeSetBlendModeSeparate].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        ri.setSeparateBlendMode(flagAt(command, 8), command.get<std::uint32_t>(12), command.get<std::uint32_t>(16),
                                command.get<std::uint32_t>(20), command.get<std::uint32_t>(24));
    };
    table[kOpcodeSetAlphaToCoverage].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        ri.setAlphaToCoverage(flagAt(command, 8));
    };
    table[kOpcodeSetBlendOperation].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        ri.setBlendOperations(command.get<std::uint32_t>(8), command.get<std::uint32_t>(12));
    };
    table[kOpcodeSetDepthTest].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        ri.setDepthTest(flagAt(command, 8), command.get<std::uint32_t>(12));
    };
    table[kOpcodeSetDepthWrite].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        ri.setDepthWrite(flagAt(command, 8));
    };
    table[kOpcodeSetCullMode].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        ri.setCullMode(command.get<std::uint32_t>(8));
    };
    table[kOpcodeSetPolygonMode].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        ri.setFillMode(command.get<std::uint32_t>(8));
    };
    table[kOpcodeSetColourWriteMask].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        ri.setColourWriteMask(flagAt(command, 8), flagAt(command, 9), flagAt(command, 10), flagAt(command, 11));
    };
    table[kOpcodeSetStencil].m_handler = [](PRenderInterface& ri, const PRenderCommand& command) {
        // Fourteen consecutive words starting at 8, the last one at 8 + 4 * 13 = 60. They are
        // passed on in recorded order, so the recording side and setStencil must agree on that
        // order.
        std::uint32_t values[14];
        for (std::uint32_t index = 0; index < 14; ++index) {
            values[index] = command.get<std::uint32_t>(8 + 4 * index);
        }
        ri.setStencil(values);
    };
    // These read no operands, but having a handler makes them state commands: executeStateCommand
    // reports them as done and the switch does not see them.
    for (std::uint32_t opcode : {kOpcodeSetBlendColour, kOpcodeSetAlphaTest, kOpcodeSetPolygonOffset, kOpcodeSetFloatState43,
                                 kOpcodeSetFloatRenderState, kOpcodeSetState45, kOpcodeSetState47}) {
        table[opcode].m_handler = kUnsupportedState;
    }
    // Setting and pushing a marker come to the same call.
    table[kOpcodeDebugMarker].m_handler = kDebugMarker;
    table[kOpcodePushDebugMarker].m_handler = kDebugMarker;
    // Begin and clear get the flag without a handler: the switch runs them, and executeCommand
    // then applies the pass state.
    table[kOpcodeBeginScene].m_meetsPassState = true;
    table[kOpcodeClear].m_meetsPassState = true;
    // Relies on the numeric order of the opcodes: one added between these two gets the flag as
    // well, so only fixed-function commands belong there.
    for (std::uint32_t opcode = kOpcodeSetBlendMode; opcode <= kOpcodeSetStencil; ++opcode) {
        table[opcode].m_meetsPassState = true;
    }
    return table;
}();

// A command of the table, with the pass state met where it must be; false
// for the others, which the caller executes.
inline bool executeStateCommand(PRenderInterface& renderInterface, const PRenderCommand& command, PRenderBindingState& state) {
    const std::uint32_t opcode = command.m_opcode;
    // The range test has to come before the table access; an opcode beyond the table is reported
    // as not handled and ends in the default case of the switch.
    if (opcode >= kOpcodeCount || kStateCommands[opcode].m_handler == nullptr) {
        return false;
    }
    const PStateCommand& entry = kStateCommands[opcode];
    // The handler runs first, because the pass state has to be applied over what the command has
    // just set. In the opposite order the command would override the fields that the pass owns.
    entry.m_handler(renderInterface, command);
    // The fixed-function commands meet the current pass's own state: the
    // pass keeps the fields it owns.
    if (entry.m_meetsPassState && state.m_shaderBinding.m_currentPassState != nullptr) {
        renderInterface.applyStateAfterCommand(state.m_shaderBinding);
    }
    return true;
}

}  // namespace

// The order matters: the interval is taken before presenting, and the counter and semaphore are
// updated after it, so whoever waits for them learns of a frame that has been handed over.
void PRenderThread::executeFlip(PRenderInterface& renderInterface) {
    const double now = PTimer::getAbsoluteTime() - PTimer::getStartTime();
    // The stored time is taken after the previous present returned, so the interval leaves out the
    // time spent in present itself. If that returned at 10.000 s and this flip starts at 10.014 s,
    // 0.014 s is added. A stored 0 means there is no earlier flip to measure from.
    if (m_previousPresentTime > 0.0) {
        getRenderStatistics().m_time.accumulate(now - m_previousPresentTime);
    }
    static constexpr float kGreen[3] = {0.0f, 1.0f, 0.0f};
    PProfiling::PProfileScope* scope = PProfiling::beginProfileScope("Flip", 10, kGreen, 10000, 0);
    (void)renderInterface.present();
    // The counter wraps at 16 bits: 65535 + 1 is masked to 0, so readers should compare for change
    // and not for greater. Load and store are separate steps, which is enough as long as one
    // thread writes it. The release order lets a thread that acquires the new value also see the
    // writes made before it.
    m_presentedFrames.store((m_presentedFrames.load(std::memory_order_relaxed) + 1) & 0xFFFF, std::memory_order_release);
    m_previousPresentTime = PTimer::getAbsoluteTime() - PTimer::getStartTime();
    // Released after the counter is stored, so a thread woken by it finds the frame already
    // counted.
    if (m_frameSemaphoreInitialized) {
        (void)m_frameSemaphore.release(1);
    }
    PStatistics::updateFrameStatistics();
    // Ended after the statistics update, which is therefore measured as part of the flip; there
    // may be no scope to end.
    if (scope != nullptr) {
        PProfiling::endProfileScope(scope);
    }
}

// Tries the table first and falls back to the switch. A command of the table has already met the
// pass state inside executeStateCommand; the step below is for those that the switch ran.
void PRenderThread::executeCommand(PRenderInterface& renderInterface, PRenderCommand& command, PRenderBindingState& state) {
    if (!executeStateCommand(renderInterface, command, state)) {
        executeOtherCommand(renderInterface, command, state);
        // The scene's begin and clear meet the current pass's own state too.
        const std::uint32_t opcode = command.m_opcode;
        // The range is tested again because a false result above also covers opcodes beyond the
        // table.
        const bool meetsPassState = opcode < kOpcodeCount && kStateCommands[opcode].m_meetsPassState;
        if (meetsPassState && state.m_shaderBinding.m_currentPassState != nullptr) {
            renderInterface.applyStateAfterCommand(state.m_shaderBinding);
        }
    }
}

// Results of the render interface are dropped, so a failing command does not stop the list. The
// drawing opcodes have no case here: executeStretch sends them to executeDrawingCommand, and
// passing one to executeCommand directly does nothing.
void PRenderThread::executeOtherCommand(PRenderInterface& renderInterface, PRenderCommand& command, PRenderBindingState& state) {
    PRenderInterface& ri = renderInterface;
    switch (command.m_opcode) {
        case kOpcodeCaptureScreen:
            (void)ri.captureBackBuffer(command.get<std::uint8_t*>(8));
            break;
        case kOpcodeCopyTarget:
            // The blit takes place only when the word at 28 is zero; with another value the
            // command has no effect.
            if (command.get<std::uint32_t>(28) == 0) {
                (void)ri.stretchBlit(command.get<const PRenderTargetBinding*>(8), command.get<const PRenderTargetBinding*>(16),
                                     command.get<std::uint32_t>(24));
            }
            break;
        case kOpcodeClearUnorderedAccess:
            // A null buffer makes the command do nothing. The operand at 20 is passed before the
            // one at 16, so the call does not follow the recorded order.
            if (PStructuredBuffer* buffer = command.get<PStructuredBuffer*>(8)) {
                (void)buffer->clearUnorderedAccess(ri.m_context, command.get<std::uint32_t>(20), command.get<std::uint32_t>(16));
            }
            break;
        case kOpcodeSetStructuredBufferCounter:
            // The same operand order as for the clear above: 20 first, then 16.
            if (PStructuredBuffer* buffer = command.get<PStructuredBuffer*>(8)) {
                (void)buffer->setCounterStart(command.get<std::uint32_t>(20), command.get<std::uint32_t>(16));
            }
            break;
        // The two buffers are passed in the reverse of their recorded order, the one at 16 first.
        case kOpcodeCopyStructureCount:
            (void)copyStructureCount(ri, command.get<PStructuredBuffer*>(16), command.get<PStructuredBuffer*>(8));
            break;
        case kOpcodeWriteIndirectArguments: {
            // A nonzero word at 12 overrides the buffer recorded at 24: null is passed in its
            // place.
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
        case kOpcodeCallback: {
            // The arguments live on this stack frame, so a callback must not keep the pointer. The
            // binding is left as it stands on this path, while executeStretch handles callbacks
            // itself and releases the binding first.
            PRenderCallbackArguments arguments{&ri, &state, command.get<void*>(16)};
            if (PRenderCallback function = command.get<PRenderCallback>(8)) {
                function(&arguments);
            }
            break;
        }
        // This command draws nothing; it exists to lower the reference counters that it carries.
        case kOpcodeFifoReferences:
            releaseCommandReferences(command);
            break;
        default:
            // 0, 19, 50 and unknown opcodes do nothing.
            break;
    }
}

// Runs the half-open range from first up to but not including limit, in recorded order. A range
// with first equal to limit does nothing.
void PRenderThread::executeStretch(PRenderInterface& renderInterface, PRenderBindingState& state, PRenderCommand* first,
                                   PRenderCommand* limit) {
    for (PRenderCommand* command = first; command < limit; ++command) {
        // For command 0 this asks for command 24. Near the end the address lies past limit, but it
        // only serves as a hint and no command is executed from it.
        prefetchForRead(command + kExecuteAhead);
        const std::uint32_t opcode = command->m_opcode;
        if (executeStateCommand(renderInterface, *command, state)) {
            continue;
        }
        // A range test, so it depends on the drawing and dispatching opcodes staying contiguous.
        // It follows the table lookup because state commands are the common case.
        if (opcode >= kOpcodeRenderInstance && opcode <= kOpcodeDrawIndexedIndirect) {
            executeDrawingCommand(renderInterface, *command, state);
        } else if (opcode == kOpcodeCallback) {
            // A callback starts from nothing bound and may bind on its own.
            releaseBinding(state);
            PRenderCallbackArguments arguments{&renderInterface, &state, command->get<void*>(16)};
            if (PRenderCallback function = command->get<PRenderCallback>(8)) {
                function(&arguments);
            }
        } else {
            // Mostly a second, failing table lookup and then the switch. Going through
            // executeCommand is what applies the pass state after a begin or a clear.
            executeCommand(renderInterface, *command, state);
        }
    }
}

}  // namespace PRendering
}  // namespace Zizuz
