// What the render thread does with the drawing and dispatching commands
// (opcodes 1 to 8): bind the record's pass and parameter sets, rebinding only
// what changed, issue the draw or dispatch, and lower the record's counters.
#include <atomic>

#include "engine/core/profiler.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/geometry/dynamic_mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/render_statistics.h"
#include "engine/rendering/renderer/dynamic_geometry_batch.h"
#include "engine/rendering/renderer/render_thread.h"

namespace Zizuz {
namespace PRendering {
namespace {

namespace PRecord = PRenderInstanceRecord;

// Opcodes 1 to 8.
PRenderInstanceHook g_hooks[kOpcodeDrawIndexedIndirect + 1] = {};

// The number of elements that drawMeshSegment counts on per compute group. The rounding there fits
// only programs whose groups handle 64 elements.
constexpr std::uint32_t kComputeGroupSize = 64;

// Closes a scope opened for one record.
class PScope {
public:
    // Takes over a scope that is already open; null is accepted and then nothing is closed.
    explicit PScope(PProfiling::PProfileScope* opened) : m_scope(opened) {}
    ~PScope() {
        if (m_scope != nullptr) {
            PProfiling::endProfileScope(m_scope);
        }
    }
    // Not copyable, since two copies would end the same scope twice.
    PScope(const PScope&) = delete;
    PScope& operator=(const PScope&) = delete;

private:
    PProfiling::PProfileScope* m_scope;
};

// Adds one per record, whatever its instance count. Records skipped for a missing pass or missing
// geometry return before it, and executeDispatch does not call it.
void countInstance() {
    getRenderStatistics().m_instances.add(1);
}

// The plain draw of a record that has no dynamic geometry object.
void drawMeshSegment(PRenderInterface& ri, const PRenderCommand& command, PShaderPass& pass) {
    const std::uint32_t count = command.get<std::uint32_t>(PRecord::kElementCount);
    const bool instanced = command.m_opcode == kOpcodeRenderInstances;
    // Rounds up so that a partly filled last group still runs: 130 elements give (130 + 63) / 64 =
    // 3 groups, 64 give 1 and 0 give 0. Instanced records do not take this path, even with a
    // compute program.
    if (!instanced && pass.m_computeProgram != nullptr) {
        (void)ri.dispatch((count + kComputeGroupSize - 1) / kComputeGroupSize, 1, 1);
        return;
    }
    const auto* segment = command.get<PGeometry::PMeshSegment*>(PRecord::kMeshSegment);
    // Tested only after the dispatch, which needs no mesh segment; a draw takes its primitive type
    // from the segment.
    if (segment == nullptr) {
        return;
    }
    const std::uint32_t type = segment->m_primitiveType;
    auto* indices = command.get<PGeometry::PIndexDataBlock*>(PRecord::kIndexDataBlock);
    const std::uint32_t copy = command.get<std::uint16_t>(PRecord::kIndexCopy);
    // The index block alone decides between indexed and plain draws; a null one is a valid record
    // and not an error.
    if (instanced) {
        const std::uint32_t instances = command.get<std::uint32_t>(PRecord::kInstanceCount);
        if (indices != nullptr) {
            (void)ri.drawIndexedInstanced(type, count, indices, copy, instances);
        } else {
            (void)ri.drawInstanced(type, 0, count, instances);
        }
    } else if (indices != nullptr) {
        (void)ri.drawIndexedPrimitives(type, count, indices, copy, 0);
    } else {
        (void)ri.draw(type, 0, count);
    }
}

void drawDynamicSegment(PRenderInterface& ri, PRenderBindingState& state, const PRenderCommand& command,
                        PGeometry::PDynamicMesh& object) {
    PGeometry::PDataBlockD3D11* blocks[kMaxDynamicStreamStates] = {};
    // The block list is rebuilt from the record, with the same function that was used to start the
    // job, so both see the same groups at the same positions.
    const std::uint32_t count = streamStateBlocks(command, object, blocks);
    auto* segment = command.get<PGeometry::PMeshSegment*>(PRecord::kMeshSegment);
    auto* indices = command.get<PGeometry::PIndexDataBlock*>(PRecord::kIndexDataBlock);
    const std::uint32_t copy = command.get<std::uint16_t>(PRecord::kIndexCopy);
    void* instance = command.get<void*>(PRecord::kDynamicMeshInstance);
    // Lent to the binding state for the one draw call below, because the draw functions do not get
    // it as an argument.
    state.m_instanceData = command.get<void*>(PRecord::kInstanceData);
    if (command.m_opcode == kOpcodeRenderInstances) {
        (void)object.drawSegmentInstanced(&ri, &state, instance, segment, blocks, count, indices, copy,
                                          command.get<std::uint32_t>(PRecord::kInstanceCount));
    } else {
        (void)object.drawSegment(&ri, &state, instance, segment, blocks, count, indices, copy);
    }
    // Cleared at once so that no later draw finds the instance data of this record.
    state.m_instanceData = nullptr;
}

void executeRenderInstance(PRenderInterface& ri, PRenderBindingState& state, const PRenderCommand& command,
                           PProfiling::PProfileScope* openedScope) {
    // Takes the scope first, so that the early return below closes it as well.
    PScope scope(openedScope);
    auto* object = command.get<PGeometry::PDynamicMesh*>(PRecord::kDynamicGeometry);
    auto* pass = command.get<PShaderPass*>(PRecord::kShaderPass);
    // Geometry its job has not produced is not drawn, and a record without a
    // pass has nothing to draw with.
    if (pass == nullptr || (object != nullptr && needsDynamicGeometry(command, *object))) {
        return;
    }
    // Binds before drawing, as the draw calls work with what is bound at that moment.
    bindRecord(state, command);
    if (object != nullptr) {
        drawDynamicSegment(ri, state, command, *object);
    } else {
        drawMeshSegment(ri, command, *pass);
    }
    countInstance();
}

// Indirect draws have a record layout of their own, with fixed offsets in place of the PRecord
// fields, which is why they call bindParameterSets directly and not bindRecord.
void executeIndirectDraw(PRenderInterface& ri, PRenderBindingState& state, const PRenderCommand& command) {
    auto* pass = command.get<PShaderPass*>(24);
    if (pass == nullptr) {
        return;
    }
    void* sets[4];
    // Four pointers in a row, at 32, 40, 48 and 56.
    for (std::uint32_t set = 0; set < 4; ++set) {
        sets[set] = command.get<void*>(32 + 8 * set);
    }
    bindParameterSets(state, pass, sets, command.get<PEffectVariant*>(16));
    const std::uint32_t type = command.get<std::uint32_t>(8);
    auto* arguments = command.get<PIndirectArgsBuffer*>(72);
    // The index block at 80 and the word at 88 are read only for the indexed form.
    if (command.m_opcode == kOpcodeDrawIndexedIndirect) {
        (void)ri.drawIndexedInstancedIndirect(type, arguments, command.get<PGeometry::PIndexDataBlock*>(80),
                                              command.get<std::uint32_t>(88));
    } else {
        (void)ri.drawInstancedIndirect(type, arguments);
    }
    countInstance();
}

}  // namespace

// Rewrites the dispatch operands into the layout of a render-instance record, so that bindRecord
// serves dispatches and draws alike and can rebind only what changed.
void PRenderThread::executeDispatch(PRenderInterface& ri, PRenderBindingState& state, const PRenderCommand& command) {
    auto* pass = command.get<PShaderPass*>(16);
    if (pass == nullptr) {
        return;
    }
    // The other record stays as the previous binding, so the two can be
    // compared without a copy.
    PRenderCommand& record = m_dispatchBindings[m_dispatchBindingIndex];
    // Alternates between 0 and 1, so the next dispatch writes the other record and leaves the one
    // bound here intact for comparison.
    m_dispatchBindingIndex ^= 1;
    record.put(PRecord::kEffectVariant, command.get<void*>(8));
    record.put(PRecord::kShaderPass, pass);
    // The record is reused at every second dispatch. Fields for which a dispatch has no value,
    // this one and sets 2 and 3, are written as null explicitly.
    record.put(PRecord::kMeshSegment, static_cast<void*>(nullptr));
    record.put(parameterSetOffset(0), command.get<void*>(24));
    record.put(parameterSetOffset(1), command.get<void*>(32));
    record.put(parameterSetOffset(2), static_cast<void*>(nullptr));
    record.put(parameterSetOffset(3), static_cast<void*>(nullptr));
    record.put(PRecord::kPendingUseList, command.get<void*>(56));
    bindRecord(state, record);
    // The operands at 64 depend on the opcode: one pointer to the arguments buffer, or three
    // 32-bit group counts at 64, 68 and 72.
    if (command.m_opcode == kOpcodeDispatchIndirect) {
        (void)ri.dispatchIndirect(command.get<PIndirectArgsBuffer*>(64));
    } else {
        (void)ri.dispatch(command.get<std::uint32_t>(64), command.get<std::uint32_t>(68), command.get<std::uint32_t>(72));
    }
}

// Opcodes outside 1 to 8 are ignored. Passing null removes a hook and brings back the built-in
// execution.
void setRenderInstanceHook(std::uint32_t opcode, PRenderInstanceHook hook) {
    if (opcode >= kOpcodeRenderInstance && opcode <= kOpcodeDrawIndexedIndirect) {
        g_hooks[opcode] = hook;
    }
}

PRenderInstanceHook getRenderInstanceHook(std::uint32_t opcode) {
    // An opcode outside the range gives null, the same answer as for one without a hook.
    return opcode >= kOpcodeRenderInstance && opcode <= kOpcodeDrawIndexedIndirect ? g_hooks[opcode] : nullptr;
}

PProfiling::PProfileScope* PRenderThread::openDrawScope(bool instanced) {
    std::atomic<PProfiling::PProfileScope*>& kept = m_drawScopes[instanced ? 1 : 0];
    // After the first successful lookup the scope is opened through the kept pointer, which saves
    // the search by name for each draw. Instanced and plain draws keep separate pointers.
    if (PProfiling::PProfileScope* scope = kept.load(std::memory_order_relaxed)) {
        return PProfiling::openProfileScope(scope);
    }
    static constexpr float kGreen[3] = {0.0f, 1.0f, 0.0f};
    const char* name = instanced ? "RenderRenderInstanceInstanced" : "RenderRenderInstance";
    PProfiling::PProfileScope* opened = PProfiling::beginProfileScope(name, instanced ? 300 : 1000, kGreen, 10000, 0);
    // Looked up after the scope has been begun under the same name and the same 10000. If the
    // lookup gives null, the next draw comes through here again.
    kept.store(PProfiling::findProfileScope(name, 10000), std::memory_order_relaxed);
    return opened;
}

void PRenderThread::executeDrawingCommand(PRenderInterface& ri, PRenderCommand& command, PRenderBindingState& state) {
    // A hook replaces the whole execution, including the two closing steps at the end of this
    // function. It therefore has to see to the counters of the record itself.
    if (PRenderInstanceHook hook = getRenderInstanceHook(command.m_opcode)) {
        hook(ri, state, command);
        return;
    }
    switch (command.m_opcode) {
        case kOpcodeRenderInstance:
        case kOpcodeRenderInstances:
            // The scope is opened here and handed over; executeRenderInstance closes it on each of
            // its return paths.
            executeRenderInstance(ri, state, command, openDrawScope(command.m_opcode == kOpcodeRenderInstances));
            break;
        case kOpcodeDispatch:
        case kOpcodeDispatchIndirect:
            executeDispatch(ri, state, command);
            break;
        case kOpcodeDrawIndirect:
        case kOpcodeDrawIndexedIndirect:
            executeIndirectDraw(ri, state, command);
            break;
        default:
            // 5 and 6: the render interface has nothing to do for them.
            break;
    }
    // Must come before the release below, which may let go of what the record points to. Commands
    // other than render instances are passed over inside.
    noteDynamicGeometry(state, command);
    // Reached also when the draw was skipped for want of a pass or of geometry, so the counters
    // are lowered whether or not anything was drawn.
    releaseCommandReferences(command);
}

}  // namespace PRendering
}  // namespace Zizuz
