// The drawing and dispatching commands on the render thread over the null
// device: what each record draws or dispatches, what a following record
// rebinds, the fixed states a pass keeps, and the counters every opcode
// lowers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/profiler.h"
#include "engine/core/thread.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/geometry/index_data_block.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/render_statistics.h"
#include "engine/rendering/renderer/scene_constants.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/rendering/renderer/render_instance.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tests/platform/d3d11/null_device_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Platform::D3D11::NullCommand;
using Platform::D3D11::NullCommandKind;
namespace PRecord = PRenderInstanceRecord;
using PEntry = PShaderParameterCaptureBufferLocationTypeConstantBuffer;

// Bytes in each program's constant image. D3D11 wants constant buffer sizes in multiples of 16,
// and the image must reach past byte 19 for the float that one test places at byte 16.
constexpr std::uint32_t kImage = 64;

// Gives a program the least it needs to be created and bound: code bytes and a constant buffer of
// kImage bytes at index 0. A failed ASSERT here leaves only this helper, so SetUp would carry on
// with the next program.
void setCode(PShaderProgramD3D11& program) {
    const std::vector<std::uint8_t> code = D3D11Test::minimalShaderCode();
    ASSERT_EQ(program.m_compiledCode.resize(static_cast<std::uint32_t>(code.size())), ZE_RESULT_NO_ERROR);
    std::memcpy(program.m_compiledCode.begin(), code.data(), code.size());
    program.m_constantBufferSize = kImage;
    program.m_globalConstantBufferIndex = 0;
}

// A parameter set of 32 bytes: its size, then one float at byte 16.
struct alignas(16) Set {
    // Has to stay the first word: binding reads a set's size from there. With the padding after
    // it, m_value sits at byte 16, the offset the parameter entries name.
    std::uint32_t m_size = 32;
    std::uint32_t m_padding[3] = {};
    float m_value = 0.0f;
    std::uint32_t m_rest[3] = {};
};

// Supplies one drawing pass, one compute pass, a mesh segment and a 16 bit index block, all owned
// by the fixture. Records hold plain pointers to them, so a change to m_segment affects every
// record that runs after it.
class ExecuteRenderInstance : public ZizuzTest::RendererFixture {
protected:
    void SetUp() override {
        ZizuzTest::RendererFixture::SetUp();
        // The list type is spelled out because the three addresses have different derived types,
        // from which a bare braced list could not deduce one.
        for (PShaderProgramD3D11* program : std::initializer_list<PShaderProgramD3D11*>{&m_vertex, &m_fragment, &m_compute}) {
            setCode(*program);
        }
        m_pass.m_vertexProgram = &m_vertex;
        m_pass.m_fragmentProgram = &m_fragment;
        m_computePass.m_computeProgram = &m_compute;
        m_segment.m_primitiveType = 2;
        m_indices.m_type = PGeometry::PIndexDataBlockBase::kIndex16;
        m_indices.m_elementCount = 36;
        // 36 indices of 2 bytes each. Their values are all zero, since the null device only
        // records the draw.
        m_indices.m_dataSize = 72;
        std::vector<std::uint8_t> indices(72, 0);
        ASSERT_EQ(m_indices.bind(indices.data()), ZE_RESULT_NO_ERROR);
        // Drops what the setup itself issued, so a test starts counting from an empty log.
        commandLog().clear();
    }
    void TearDown() override {
        (void)getRenderThread().sync();
        {
            // The sync before this lets the render thread finish any list that still uses these
            // objects. Their device resources then go under the context lock, and before the base
            // fixture is torn down.
            PDeviceContextLockGuard lock;
            (void)m_indices.unbind();
            for (PShaderProgramD3D11* program :
                 std::initializer_list<PShaderProgramD3D11*>{&m_vertex, &m_fragment, &m_compute}) {
                program->releaseResources();
            }
        }
        ZizuzTest::RendererFixture::TearDown();
    }

    // Builds a drawing record. A non-zero instance count selects the instanced opcode, null
    // indices mean a draw by vertices, and for a compute pass the element count is the number of
    // threads.
    PRenderCommand renderInstance(PShaderPass* pass, std::uint32_t count, PGeometry::PIndexDataBlock* indices = nullptr,
                                  std::uint32_t instances = 0) {
        PRenderCommand command{};
        command.m_opcode = instances != 0 ? kOpcodeRenderInstances : kOpcodeRenderInstance;
        command.put(PRecord::kShaderPass, pass);
        command.put(PRecord::kMeshSegment, &m_segment);
        command.put(PRecord::kIndexDataBlock, indices);
        command.put(PRecord::kElementCount, count);
        command.put(PRecord::kInstanceCount, instances);
        return command;
    }
    // Queues the records as one list and waits for it. After the sync the checks can read the log
    // and the state, and the caller can reuse its vector.
    void runList(std::vector<PRenderCommand>& list) {
        getRenderThread().queueList(list.data(), list.data() + list.size(), nullptr);
        ASSERT_EQ(getRenderThread().sync(), ZE_RESULT_NO_ERROR);
    }
    // Returns copies in the order issued, so they stay valid when the log is cleared later.
    std::vector<NullCommand> entries(NullCommandKind kind) {
        std::vector<NullCommand> found;
        for (std::size_t index = 0; index < commandLog().size(); ++index) {
            if (commandLog()[index].kind == kind) {
                found.push_back(commandLog()[index]);
            }
        }
        return found;
    }

    // Declared before the passes that point to them, so the programs are destroyed after those
    // passes.
    PShaderVertexProgram m_vertex;
    PShaderFragmentProgram m_fragment;
    PShaderComputeProgram m_compute;
    PShaderPass m_pass;
    PShaderPass m_computePass;
    PGeometry::PMeshSegment m_segment;
    PGeometry::PIndexDataBlock m_indices;
};

TEST_F(ExecuteRenderInstance, EachRecordDrawsOrDispatchesByItsPassIndicesAndInstances) {
    // One record and the single device command it should become. A zero in m_args means the
    // argument is not compared.
    struct Case {
        const char* m_name;
        bool m_compute;
        bool m_indexed;
        std::uint32_t m_count;
        std::uint32_t m_instances;
        NullCommandKind m_kind;
        std::uint32_t m_args[3];
    };
    const Case cases[] = {
        {"indexed", false, true, 36, 0, NullCommandKind::DrawIndexed, {36, 0, 0}},
        {"vertices", false, false, 24, 0, NullCommandKind::Draw, {24, 0, 0}},
        {"indexed instances", false, true, 36, 40, NullCommandKind::DrawIndexedInstanced, {36, 40, 0}},
        {"vertex instances", false, false, 24, 3, NullCommandKind::DrawInstanced, {24, 3, 0}},
        // 64 threads a group: 130 takes three.
        {"compute", true, false, 130, 0, NullCommandKind::Dispatch, {3, 1, 1}},
    };
    for (const Case& c : cases) {
        commandLog().clear();
        // The statistic keeps running across the cases, so each case checks its growth by one, not
        // its value.
        const std::uint32_t before = getRenderStatistics().m_instances.current();
        std::vector<PRenderCommand> list = {
            renderInstance(c.m_compute ? &m_computePass : &m_pass, c.m_count, c.m_indexed ? &m_indices : nullptr, c.m_instances)};
        runList(list);
        const NullCommand* issued = commandLog().last(c.m_kind);
        ASSERT_NE(issued, nullptr) << c.m_name;
        for (std::uint32_t arg = 0; arg < 3; ++arg) {
            // Leaves unused arguments out, such as the start index of an indexed draw.
            if (c.m_args[arg] != 0) {
                EXPECT_EQ(issued->args[arg], c.m_args[arg]) << c.m_name << " argument " << arg;
            }
        }
        // The sum over all five kinds has to be 1, so a record that issued its expected command
        // and a second one of another kind would fail.
        EXPECT_EQ(commandLog().count(NullCommandKind::Draw) + commandLog().count(NullCommandKind::DrawIndexed) +
                      commandLog().count(NullCommandKind::DrawInstanced) +
                      commandLog().count(NullCommandKind::DrawIndexedInstanced) + commandLog().count(NullCommandKind::Dispatch),
                  1u)
            << c.m_name;
        EXPECT_EQ(getRenderStatistics().m_instances.current(), before + 1) << c.m_name;
    }
}

// The render thread keeps the slots of its two draw scopes: each record is
// still timed in its opcode's scope while profiling is on, and in none while
// it is off. The slots belong to the first render thread of the process, so
// a later one (tests run in one process) records nothing.
TEST_F(ExecuteRenderInstance, EachRecordIsTimedInItsOpcodesProfileScope) {
    std::uint32_t renderThreadId = 0;
    PRenderCommand askThread{};
    // A callback record that reports which thread runs the list. The lambda cannot capture, so the
    // address for the result travels as the user pointer at byte 16.
    askThread.m_opcode = kOpcodeCallback;
    askThread.put(8, static_cast<PRenderCallback>([](PRenderCallbackArguments* arguments) {
        *static_cast<std::uint32_t*>(arguments->m_user) = getCurrentThreadId();
    }));
    askThread.put(16, static_cast<void*>(&renderThreadId));
    // Holds two records of the single opcode, the first and the third, one instanced record and
    // the callback, which belongs to neither scope.
    std::vector<PRenderCommand> list = {renderInstance(&m_pass, 36, &m_indices), renderInstance(&m_pass, 36, &m_indices, 4),
                                        renderInstance(&m_pass, 24), askThread};
    // Runs once with profiling off before the scopes are looked up, which also fills in
    // renderThreadId.
    runList(list);
    const PProfiling::PProfileScope* single = PProfiling::findProfileScope("RenderRenderInstance", 10000);
    const PProfiling::PProfileScope* instanced = PProfiling::findProfileScope("RenderRenderInstanceInstanced", 10000);
    ASSERT_NE(single, nullptr);
    ASSERT_NE(instanced, nullptr);
    ASSERT_NE(renderThreadId, 0u);
    // Used as a factor in the expected counts: 1 when this render thread owns the scopes, 0 when
    // an earlier thread of the process does and nothing should be recorded.
    const std::uint32_t timed = single->m_ownerThread == renderThreadId ? 1 : 0;
    EXPECT_EQ(instanced->m_ownerThread, single->m_ownerThread);
    // Accumulators are kept per parity, so the count is read from the one that m_parity selects at
    // the moment of the call.
    auto closes = [](const PProfiling::PProfileScope* scope) { return scope->m_accumulators[scope->m_parity].m_count; };
    const std::uint32_t singleBefore = closes(single);
    const std::uint32_t instancedBefore = closes(instanced);
    PProfiling::setProfilingEnabled(true);
    runList(list);
    runList(list);
    PProfiling::setProfilingEnabled(false);
    // Two runs with two single records each give 4, and the one instanced record per run gives 2.
    EXPECT_EQ(closes(single), singleBefore + 4 * timed);
    EXPECT_EQ(closes(instanced), instancedBefore + 2 * timed);
    EXPECT_FALSE(single->m_open);
    // With profiling off again, a further run must leave the count where it was.
    runList(list);
    EXPECT_EQ(closes(single), singleBefore + 4 * timed);
}

TEST_F(ExecuteRenderInstance, AFanIsLoggedOnceAndDrawnAsAStripAndAnUnknownTypeDrawsNothing) {
    // The warning is given once per process, so an earlier test may already have used it up.
    // Without the reset the count of one line would depend on test order.
    resetFanWarning();
    // Has to exist before the list runs, or the warning would be logged with nobody collecting it.
    ZizuzTest::RecordingSink sink;
    m_segment.m_primitiveType = 4;
    // Two fans in one list: both have to draw, while the warning appears once.
    std::vector<PRenderCommand> list = {renderInstance(&m_pass, 6), renderInstance(&m_pass, 6)};
    runList(list);
    EXPECT_EQ(commandLog().count(NullCommandKind::Draw), 2u);
    EXPECT_EQ(pipeline().topology, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    std::vector<std::string> lines = sink.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("FAN_NOT_SUPPORTED") != std::string::npos; }),
              1);

    commandLog().clear();
    // Type 7 has no topology to draw with, so the record is dropped and no substitute is chosen as
    // for the fan.
    m_segment.m_primitiveType = 7;
    std::vector<PRenderCommand> unknown = {renderInstance(&m_pass, 6)};
    runList(unknown);
    EXPECT_EQ(commandLog().count(NullCommandKind::Draw), 0u);
}

TEST_F(ExecuteRenderInstance, APassThatFixesItsBlendStateKeepsItAfterSetBlendMode) {
    // Pass "owns" fixes blending to one + one; "free" fixes nothing.
    PShaderPass owns;
    owns.m_vertexProgram = &m_vertex;
    owns.m_fragmentProgram = &m_fragment;
    // Bit 0x1 marks the blend state as fixed by the pass. The fields set below take effect against
    // the renderer's only because of it.
    owns.m_state.m_importantState = 0x1;
    D3D11_RENDER_TARGET_BLEND_DESC& blend = owns.m_state.m_blendDesc.RenderTarget[0];
    blend.BlendEnable = TRUE;
    blend.SrcBlend = D3D11_BLEND_ONE;
    blend.DestBlend = D3D11_BLEND_ONE;
    for (PShaderPass* pass : {&owns, &m_pass}) {
        // Gives both rounds the same start, with blending on. The second round would otherwise
        // inherit the disabled blending that the first one leaves behind.
        ASSERT_EQ(m_renderer.setBlendMode(true, 6, 7), ZE_RESULT_NO_ERROR);
        run();
        commandLog().clear();
        std::vector<PRenderCommand> list(3);
        list[0] = renderInstance(pass, 3);
        // Between two draws of the same pass, this turns blending off: the byte at 8 is the enable
        // flag and the words at 12 and 16 are the factors. The second draw then shows whether the
        // pass or the command wins.
        list[1].m_opcode = kOpcodeSetBlendMode;
        list[1].put<std::uint8_t>(8, 0);
        list[1].put<std::uint32_t>(12, 1);
        list[1].put<std::uint32_t>(16, 0);
        list[2] = renderInstance(pass, 3);
        runList(list);
        // The blend state each draw ran with.
        std::vector<const void*> atDraw;
        // Replays the log: each SetBlendState replaces the current object, and each draw notes it.
        // A draw with no new state before it keeps the previous one, as on the device.
        const void* bound = nullptr;
        for (std::size_t index = 0; index < commandLog().size(); ++index) {
            if (commandLog()[index].kind == NullCommandKind::SetBlendState) {
                bound = commandLog()[index].objects[0];
            } else if (commandLog()[index].kind == NullCommandKind::Draw) {
                atDraw.push_back(bound);
            }
        }
        ASSERT_EQ(atDraw.size(), 2u);
        // The log was cleared before the list, so a non-null entry means that the list bound a
        // blend state itself before its first draw.
        ASSERT_NE(atDraw[0], nullptr);
        D3D11_BLEND_DESC second{};
        static_cast<ID3D11BlendState*>(const_cast<void*>(atDraw[1]))->GetDesc(&second);
        if (pass == &owns) {
            // The same object, not just equal settings: the command in between did not make the
            // pass switch states.
            EXPECT_EQ(atDraw[1], atDraw[0]) << "the pass keeps its blend state";
            EXPECT_EQ(second.RenderTarget[0].BlendEnable, TRUE);
            EXPECT_EQ(second.RenderTarget[0].SrcBlend, D3D11_BLEND_ONE);
        } else {
            EXPECT_EQ(second.RenderTarget[0].BlendEnable, FALSE) << "a pass that fixes nothing follows the command";
        }
        EXPECT_EQ(renderInterface().m_requestedState.m_blendDesc.RenderTarget[0].BlendEnable, FALSE)
            << "after the list the renderer's own state is back";
    }
}

// Sets 0 to 2 shared, set 3 different: only set 3 is read again, and the
// streams with it.
TEST_F(ExecuteRenderInstance, OnlyTheSetsWhosePointersChangedAreReadAgain) {
    // The fragment stage takes set 1's float at image byte 0 and set 3's at byte 16.
    PShaderPassParameterLocationTypesConstantBuffer& table = m_pass.m_fragmentParameterLocation;
    // Sized before the references to its entries are taken, since a resize can move the elements.
    ASSERT_EQ(table.m_parameterLocations.resize(2), ZE_RESULT_NO_ERROR);
    PEntry& material = table.m_parameterLocations[0];
    // The byte inside the parameter set, where m_value lies. m_constantBufferLocation is the byte
    // in the program's image that it is copied to.
    material.m_offset = 16;
    material.m_constantBufferLocation = 0;
    material.m_size = 4;
    PEntry& object = table.m_parameterLocations[1];
    object = material;
    object.m_constantBufferLocation = 16;
    // Start and count select the run of entries belonging to a set: set 1 has entry 0 and set 3
    // has entry 1. Sets 0 and 2 have no entries in this stage.
    table.m_parameterStart[1] = 0;
    table.m_parameterCount[1] = 1;
    table.m_parameterStart[3] = 1;
    table.m_parameterCount[3] = 1;

    Set scene;
    Set materialSet;
    materialSet.m_value = 1.0f;
    Set objectA;
    objectA.m_value = 10.0f;
    Set objectB;
    objectB.m_value = 20.0f;
    Set otherMaterial;
    otherMaterial.m_value = 3.0f;
    // Every record carries the same scene set and leaves set 2 alone, so only the material and
    // object pointers can differ between two records.
    auto record = [&](Set* materialBlock, Set* objectBlock) {
        PRenderCommand made = renderInstance(&m_pass, 3);
        made.put(parameterSetOffset(0), &scene);
        made.put(parameterSetOffset(1), materialBlock);
        made.put(parameterSetOffset(3), objectBlock);
        return made;
    };
    // Reads the program's image in memory, which shows what binding copied without asking the
    // device.
    auto imageFloat = [&](std::uint32_t offset) {
        float value = 0.0f;
        std::memcpy(&value, m_fragment.m_constantData.begin() + offset, sizeof value);
        return value;
    };

    // bindRecord is called on the test's own thread here, not through a queued list, so the test
    // has to hold the context lock itself until the binding is released.
    PDeviceContextLockGuard lock;
    PRenderBindingState state;
    state.m_renderInterface = &getRenderInterfaceLocked();
    bindRecord(state, record(&materialSet, &objectA));
    ASSERT_GE(m_fragment.m_constantData.count(), kImage);
    EXPECT_EQ(imageFloat(0), 1.0f);
    EXPECT_EQ(imageFloat(16), 10.0f);
    EXPECT_EQ(state.m_current.m_captureBufferSizes[1], 32u) << "a set's size is its first word";

    // Changes the contents behind an unchanged pointer. Sets are compared by address, so the image
    // keeps 1.0, and a set must therefore not be edited between records that share it.
    materialSet.m_value = 2.0f;
    commandLog().clear();
    bindRecord(state, record(&materialSet, &objectB));
    EXPECT_EQ(imageFloat(0), 1.0f) << "the same material set is not read again";
    EXPECT_EQ(imageFloat(16), 20.0f);
    EXPECT_EQ(commandLog().count(NullCommandKind::SetShader), 0u) << "the pass stays bound";

    // The same material entry with a new address: now the value is read, and image byte 0 goes
    // from 1.0 to 3.0.
    bindRecord(state, record(&otherMaterial, &objectB));
    EXPECT_EQ(imageFloat(0), 3.0f);
    // Ends the binding while the lock is still held. Afterwards no record and no pass count as
    // current, so a later bind cannot compare against old pointers.
    releaseBinding(state);
    EXPECT_FALSE(state.m_hasCurrent);
    EXPECT_EQ(state.m_shaderBinding.m_currentPass, nullptr);
}

TEST_F(ExecuteRenderInstance, ADispatchRecordBindsItsComputePassAndDispatchesItsGroups) {
    std::int32_t counter = 1;
    // Room for the count, padded to 8 bytes, and one counter pointer.
    alignas(16) std::uint8_t listBytes[16] = {};
    auto* uses = reinterpret_cast<PPendingUseList*>(listBytes);
    uses->m_count = 1;
    uses->counters()[0] = &counter;
    std::vector<PRenderCommand> list(2);
    for (PRenderCommand& dispatch : list) {
        dispatch.m_opcode = kOpcodeDispatch;
        dispatch.put(16, &m_computePass);
        dispatch.put(56, uses);
        // Three words from byte 64 give the group counts for x, y and z directly. They are not
        // divided by the threads per group, unlike the element count of a compute pass in a
        // drawing record.
        dispatch.put<std::uint32_t>(64, 4);
        dispatch.put<std::uint32_t>(68, 2);
        dispatch.put<std::uint32_t>(72, 1);
    }
    // One use for each of the two records, which share the list: 2 - 1 - 1 = 0 at the end.
    counter = 2;
    runList(list);
    std::vector<NullCommand> dispatches = entries(NullCommandKind::Dispatch);
    ASSERT_EQ(dispatches.size(), 2u);
    // The second dispatch is the one checked: its compute pass is already bound by the first
    // record, and it still has to dispatch with its own counts.
    EXPECT_EQ(dispatches[1].args[0], 4u);
    EXPECT_EQ(dispatches[1].args[1], 2u);
    EXPECT_EQ(dispatches[1].args[2], 1u);
    EXPECT_EQ(pipeline().stages[static_cast<std::size_t>(Platform::D3D11::NullStage::Compute)].shader != nullptr, true);
    EXPECT_EQ(counter, 0);
}

TEST_F(ExecuteRenderInstance, IndirectDrawsBindTheirSetsAndDrawFromTheArgumentBuffer) {
    PIndirectArgsBuffer arguments;
    ASSERT_EQ(arguments.create(1, nullptr), ZE_RESULT_NO_ERROR);
    PIndirectArgsBuffer indexedArguments;
    ASSERT_EQ(indexedArguments.create(2, nullptr), ZE_RESULT_NO_ERROR);
    Set material;
    std::vector<PRenderCommand> list(2);
    // Puts the operands common to both indirect opcodes. The argument buffer is set separately at
    // byte 72, and only the indexed opcode also gets an index block, at byte 80.
    for (PRenderCommand& draw : list) {
        draw.put<std::uint32_t>(8, 2);
        draw.put(16, static_cast<void*>(nullptr));
        draw.put(24, &m_pass);
        draw.put(40, &material);
    }
    list[0].m_opcode = kOpcodeDrawIndirect;
    list[0].put(72, &arguments);
    list[1].m_opcode = kOpcodeDrawIndexedIndirect;
    list[1].put(72, &indexedArguments);
    list[1].put(80, &m_indices);
    list[1].put<std::uint32_t>(88, 0);
    const std::uint32_t before = getRenderStatistics().m_instances.current();
    runList(list);
    ASSERT_NE(commandLog().last(NullCommandKind::DrawInstancedIndirect), nullptr);
    ASSERT_NE(commandLog().last(NullCommandKind::DrawIndexedInstancedIndirect), nullptr);
    // The log keeps the buffer a draw took its arguments from, which tells the two argument
    // buffers apart.
    EXPECT_EQ(commandLog().last(NullCommandKind::DrawIndexedInstancedIndirect)->objects[0], indexedArguments.m_argsBuffer);
    EXPECT_EQ(pipeline().indexBuffer, m_indices.m_buffers.at(0)->m_buffer);
    EXPECT_EQ(getRenderStatistics().m_instances.current(), before + 2);
    // The list has finished by now, so the buffers are no longer in use and can be released under
    // the context lock.
    PDeviceContextLockGuard lock;
    arguments.releaseResources();
    indexedArguments.releaseResources();
}

// Every list and every callback starts with nothing bound.
TEST_F(ExecuteRenderInstance, ACallbackAndTheNextListFindNothingBound) {
    // Starts as the opposite of what is expected, as does the pointer below, so a callback that
    // never ran would fail the checks.
    static bool boundInCallback = true;
    static const void* passInCallback = &boundInCallback;
    auto look = [](PRenderCallbackArguments* arguments) {
        auto* state = static_cast<PRenderBindingState*>(arguments->m_bindingState);
        boundInCallback = state->m_hasCurrent;
        passInCallback = state->m_shaderBinding.m_currentPass;
    };
    std::vector<PRenderCommand> list(2);
    // Draws first so that there is a bound record and pass for the callback to find if they were
    // not released.
    list[0] = renderInstance(&m_pass, 3);
    list[1].m_opcode = kOpcodeCallback;
    list[1].put(8, static_cast<PRenderCallback>(look));
    runList(list);
    EXPECT_FALSE(boundInCallback);
    EXPECT_EQ(passInCallback, nullptr);

    // Set again because the first list left it false, which would make the check on the next list
    // pass without its callback.
    boundInCallback = true;
    std::vector<PRenderCommand> draw = {renderInstance(&m_pass, 3)};
    runList(draw);
    std::vector<PRenderCommand> next(1);
    next[0].m_opcode = kOpcodeCallback;
    next[0].put(8, static_cast<PRenderCallback>(look));
    runList(next);
    EXPECT_FALSE(boundInCallback) << "the list before released its record";
}

// The place of the use list depends on the record's layout: byte 96 for opcodes 1 and 2, 56 for 3
// to 6 and 64 for 7 and 8. A wrong offset would leave the counters raised for good.
TEST_F(ExecuteRenderInstance, EveryDrawingOpcodeLowersTheCountersOfItsList) {
    struct Case {
        std::uint32_t m_opcode;
        std::uint32_t m_listOffset;
    };
    // Records without a pass draw nothing but still give their uses back;
    // 5 and 6 carry the dispatch layout.
    const Case cases[] = {{1, 96}, {2, 96}, {3, 56}, {4, 56}, {5, 56}, {6, 56}, {7, 64}, {8, 64}};
    for (const Case& c : cases) {
        // Fresh for each opcode, so the expected 0 means exactly one lowering: a skipped one
        // leaves 1 and a doubled one -1.
        std::int32_t counters[2] = {1, 1};
        alignas(16) std::uint8_t listBytes[24] = {};
        auto* uses = reinterpret_cast<PPendingUseList*>(listBytes);
        uses->m_count = 2;
        uses->counters()[0] = &counters[0];
        uses->counters()[1] = &counters[1];
        std::vector<PRenderCommand> list(1);
        list[0].m_opcode = c.m_opcode;
        list[0].put(c.m_listOffset, uses);
        commandLog().clear();
        runList(list);
        EXPECT_EQ(counters[0], 0) << c.m_opcode;
        EXPECT_EQ(counters[1], 0) << c.m_opcode;
        EXPECT_EQ(commandLog().count(NullCommandKind::Draw) + commandLog().count(NullCommandKind::Dispatch), 0u);
    }
}

}  // namespace

namespace {

// Which list names a parameter of each set in the back end's warnings.
TEST(ParameterNames, EachSetIsNamedFromItsOwnListAndNothingWithoutAVariant) {
    ASSERT_EQ(getUtilityRendering().initialize(), ZE_RESULT_NO_ERROR);
    PEffectVariant variant(nullptr);
    ASSERT_EQ(variant.m_tweakableShaderParameterDefinitions.resize(1), ZE_RESULT_NO_ERROR);
    // Offset 48 appears in both lists on purpose. The offset alone cannot identify a parameter, so
    // the set's level has to choose the list first.
    ASSERT_EQ(variant.m_untweakableShaderParameterDefinitions.resize(2), ZE_RESULT_NO_ERROR);
    variant.m_tweakableShaderParameterDefinitions[0].m_bufferLoc.m_offset = 48;
    variant.m_untweakableShaderParameterDefinitions[0].m_bufferLoc.m_offset = 16;
    variant.m_untweakableShaderParameterDefinitions[1].m_bufferLoc.m_offset = 48;
    const PArray<PShaderParameterDefinition>& sceneWide = getSceneWideDefinitions();
    // The first case uses entry 1 of this list, so it must have at least two.
    ASSERT_GT(sceneWide.count(), 1u);
    PRenderInstance instance;
    instance.m_effectVariant = &variant;
    PShaderParameterCaptureBufferLocationTypeConstantBuffer entry;
    struct Case {
        std::uint32_t m_level;
        std::uint16_t m_offset;
        const PShaderParameterDefinition* m_expected;
    };
    // Level 0 searches the scene-wide list, 1 the tweakable one, and 2 and 3 the untweakable one.
    // Offset 16 at level 1 exists only in the other list and gives null, as does level 4, which
    // has no list.
    const Case cases[] = {
        {0, static_cast<std::uint16_t>(sceneWide[1].m_bufferLoc.m_offset), &sceneWide[1]},
        {1, 48, &variant.m_tweakableShaderParameterDefinitions[0]},
        {2, 48, &variant.m_untweakableShaderParameterDefinitions[1]},
        {3, 16, &variant.m_untweakableShaderParameterDefinitions[0]},
        {1, 16, nullptr},
        {4, 16, nullptr},
    };
    for (const Case& c : cases) {
        entry.m_offset = c.m_offset;
        EXPECT_EQ(findParameterDefinitionByOffset(instance, c.m_level, entry), c.m_expected) << c.m_level << " " << c.m_offset;
    }
    // The same level and offset were found a moment ago, so the null result comes from the absent
    // variant alone.
    instance.m_effectVariant = nullptr;
    entry.m_offset = 48;
    EXPECT_EQ(findParameterDefinitionByOffset(instance, 1, entry), nullptr);
    getUtilityRendering().terminate();
}

}  // namespace
