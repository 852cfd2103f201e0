// Vertex input layouts on the null device: the elements a layout is made of,
// the match against the program's input signature, and binding the captured
// streams of instances to the input assembler.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/d3d11/shader_binding_state.h"
#include "engine/d3d11/shader_binding_warnings.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/shader_stage_bindings.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/render_data_type.h"
#include "engine/geometry/vertex_stream.h"
#include "engine/rendering/renderer/render_instance.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/d3d11/render_interface_fixture.h"
#include "tests/platform/d3d11/null_device_fixture.h"
#include "tools/dxbc/dxbc_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Platform::D3D11::NullCommandKind;

// Replaces the program's compiled code with a copy of the bytes. The ASSERT macros return from the
// function they stand in, so the helper returns void, and a failure here does not stop the calling
// test by itself.
void setCode(PShaderProgramD3D11& program, const std::vector<std::uint8_t>& code) {
    ASSERT_EQ(program.m_compiledCode.resize(static_cast<std::uint32_t>(code.size())), ZE_RESULT_NO_ERROR);
    std::memcpy(program.m_compiledCode.begin(), code.data(), code.size());
}

// Appends one element to the layout by growing the stream array by one and filling the new last
// entry. An empty semantic is still stored, and leaving the render data type null makes the
// element advance per vertex.
void addElement(PStreamInputLayoutD3D11& layout, const char* semantic, std::uint32_t index, DXGI_FORMAT format,
                std::uint32_t slot, PGeometry::PRenderDataType* type = nullptr) {
    const std::uint32_t at = layout.m_streams.count();
    ASSERT_EQ(resizeStreamInputs(layout.m_streams, at + 1), ZE_RESULT_NO_ERROR);
    PStreamInputDescD3D11& element = layout.m_streams[at];
    ASSERT_EQ(PString::assign(element.m_string.m_buffer, semantic), ZE_RESULT_NO_ERROR);
    element.m_semanticIndex = index;
    element.m_d3dFormat = format;
    element.m_inputSlot = slot;
    element.m_renderType = type;
}

struct Input {
    const char* m_name;
    std::uint32_t m_index;
};

// A vertex container whose input signature names the given semantics.
std::vector<std::uint8_t> vertexCode(const std::vector<Input>& inputs) {
    ZizuzTools::Dxbc::Container container;
    std::uint32_t reg = 0;
    // Registers are numbered in the order of the inputs, so no two entries share one.
    for (const Input& input : inputs) {
        ZizuzTools::Dxbc::SignatureEntry entry;
        entry.m_name = input.m_name;
        entry.m_index = input.m_index;
        entry.m_register = reg++;
        container.m_inputs.push_back(entry);
    }
    ZizuzTools::Dxbc::SignatureEntry position;
    // The output signature declares the position, whose system value is 1 in Direct3D. The body is
    // a lone return, since layout creation looks at the input signature and not at what the shader
    // computes.
    position.m_name = "SV_Position";
    position.m_systemValue = 1;
    container.m_outputs.push_back(position);
    container.m_tokens = {0x0100003E};  // ret
    return ZizuzTools::Dxbc::writeContainer(container);
}

// Gives a test a new null device with an empty command log. The bound state and the record of
// logged warnings outlive a single test, so they are reset here as well.
class InputLayouts : public D3D11EngineTest::RenderInterfaceTest {
protected:
    void SetUp() override {
        ASSERT_EQ(makeDevice(64, 64, 1, nullptr), ZE_RESULT_NO_ERROR);
        getBoundState().reset();
        // A binding warning is logged once per run. Without the reset, a warning raised by an
        // earlier test would be missing from a later one that counts it.
        resetBindingWarnings();
        // Cleared last, so that commands from making the device are not counted by a test.
        log()->clear();
    }
    void TearDown() override {
        // The bound state refers to objects of the device, so it is emptied before the base class
        // tears down.
        getBoundState().reset();
        D3D11EngineTest::RenderInterfaceTest::TearDown();
    }
    const D3D11_INPUT_ELEMENT_DESC* elements(ID3D11InputLayout* layout, UINT* count) {
        return Platform::D3D11::nullInputLayoutElements(layout, count);
    }
};

// The second argument of a render data type selects the step: 1 gives one element per instance, 0
// one per vertex. Of the four elements added, the blank one is dropped, so the made elements 1 and
// 2 come from streams 2 and 3.
TEST_F(InputLayouts, ElementsAreDeclaredPerVertexOrPerInstanceAndEmptyOnesSkipped) {
    PGeometry::PRenderDataType perInstance("TestInstanceMatrix", 1);
    PGeometry::PRenderDataType perVertex("TestVertexColour", 0);
    PShaderVertexProgram program;
    setCode(program, vertexCode({{"POSITION", 0}, {"COLOR", 0}, {"TEXCOORD", 4}}));
    addElement(program.m_inputLayout, "POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0);
    addElement(program.m_inputLayout, "", 0, DXGI_FORMAT_R32_FLOAT, 0);
    addElement(program.m_inputLayout, "COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &perVertex);
    addElement(program.m_inputLayout, "TEXCOORD", 4, DXGI_FORMAT_R32G32B32A32_FLOAT, 2, &perInstance);
    ASSERT_EQ(program.createResources(), ZE_RESULT_NO_ERROR);
    ASSERT_NE(program.m_inputLayout.m_d3dInputLayout, nullptr);

    UINT count = 0;
    const D3D11_INPUT_ELEMENT_DESC* made = elements(program.m_inputLayout.m_d3dInputLayout, &count);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(count, 3u) << "the element with an empty semantic is not used";
    EXPECT_STREQ(made[0].SemanticName, "POSITION");
    EXPECT_EQ(made[0].InputSlotClass, D3D11_INPUT_PER_VERTEX_DATA) << "no render data type: per vertex";
    EXPECT_EQ(made[0].InstanceDataStepRate, 0u);
    // The layout itself holds offset 0. A stream's offset in its vertex is supplied when the
    // vertex buffer is bound, which lets one layout serve blocks with different vertex formats.
    EXPECT_EQ(made[0].AlignedByteOffset, 0u);
    EXPECT_EQ(made[1].InputSlotClass, D3D11_INPUT_PER_VERTEX_DATA);
    EXPECT_EQ(made[1].InputSlot, 1u);
    EXPECT_EQ(made[1].Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_STREQ(made[2].SemanticName, "TEXCOORD");
    EXPECT_EQ(made[2].SemanticIndex, 4u);
    EXPECT_EQ(made[2].InputSlotClass, D3D11_INPUT_PER_INSTANCE_DATA);
    EXPECT_EQ(made[2].InstanceDataStepRate, 1u);

    ID3D11InputLayout* layout = program.m_inputLayout.m_d3dInputLayout;
    // A second call must keep the existing object, which the comparison with the saved pointer
    // shows.
    EXPECT_EQ(program.createResources(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(program.m_inputLayout.m_d3dInputLayout, layout) << "made once";
    program.releaseResources();
    EXPECT_EQ(program.m_inputLayout.m_d3dInputLayout, nullptr);
    // Releasing drops the device object and keeps all four descriptions, the blank one included,
    // so the layout can be made again from them.
    EXPECT_EQ(program.m_inputLayout.m_streams.count(), 4u) << "the elements stay with the program";
}

// TEXCOORD is not in the signature, which has POSITION and NORMAL, so the device refuses the
// layout. The shader is made first and survives that failure, and a later call can complete the
// program once its elements match.
TEST_F(InputLayouts, ALayoutTheSignatureDoesNotMatchGivesNine) {
    PShaderVertexProgram program;
    setCode(program, vertexCode({{"POSITION", 0}, {"NORMAL", 0}}));
    addElement(program.m_inputLayout, "POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0);
    addElement(program.m_inputLayout, "TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0);
    EXPECT_EQ(program.createResources(), ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(program.m_inputLayout.m_d3dInputLayout, nullptr);
    EXPECT_NE(program.m_shader, nullptr) << "the shader itself was made";

    // The signature's own names in any case match.
    ASSERT_EQ(PString::assign(program.m_inputLayout.m_streams[1].m_string.m_buffer, "normal"), ZE_RESULT_NO_ERROR);
    // The earlier failure is not remembered: the call tries the layout again with the corrected
    // name. Direct3D compares semantic names without regard to case, so "normal" finds NORMAL.
    EXPECT_EQ(program.createResources(), ZE_RESULT_NO_ERROR);
    EXPECT_NE(program.m_inputLayout.m_d3dInputLayout, nullptr);
}

TEST_F(InputLayouts, MoreUsedElementsThanTheAssemblerTakesAreRefusedWithOneWarning) {
    PShaderVertexProgram program;
    setCode(program, D3D11Test::minimalShaderCode());
    // One element over the limit of 32, with indices 0 to 32 so that no two elements are the same.
    for (std::uint32_t index = 0; index < PStreamInputLayoutD3D11::kMaxElements + 1; ++index) {
        addElement(program.m_inputLayout, "TEXCOORD", index, DXGI_FORMAT_R32_FLOAT, 0);
    }
    ZizuzTest::RecordingSink sink;
    EXPECT_EQ(program.createResources(), ZE_RESULT_UNKNOWN_ERROR);
    // The second call fails like the first but adds no line to the sink.
    EXPECT_EQ(program.createResources(), ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(program.m_inputLayout.m_d3dInputLayout, nullptr);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_NE(sink.lines()[0].find("more than 32 used elements"), std::string::npos) << sink.lines()[0];
}

// Having no layout is a valid result and not an error. It comes about both with no elements at all
// and with elements that are all blank.
TEST_F(InputLayouts, AProgramWithoutUsedElementsHasNoLayout) {
    PShaderVertexProgram empty;
    setCode(empty, D3D11Test::minimalShaderCode());
    EXPECT_EQ(empty.createResources(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(empty.m_inputLayout.m_d3dInputLayout, nullptr);
    PShaderVertexProgram blank;
    setCode(blank, D3D11Test::minimalShaderCode());
    addElement(blank.m_inputLayout, "", 0, DXGI_FORMAT_R32_FLOAT, 0);
    EXPECT_EQ(blank.createResources(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(blank.m_inputLayout.m_d3dInputLayout, nullptr);
}

// A pass whose vertex program reads a stream from each of `streams` blocks,
// with the instances' stream records in level 3.
class StreamBinding : public InputLayouts {
protected:
    static constexpr std::uint32_t kBlocks = 5;

    // Gives the blocks strides of 16, 20, 24, 28 and 32 bytes and their streams offsets of 0, 4,
    // 8, 12 and 16, so a mixed-up slot shows in both values. The 16-byte element ends exactly at
    // the stride, for example 16 + 16 = 32 in block 4. The base set-up runs first because binding
    // the blocks needs the device.
    void SetUp() override {
        InputLayouts::SetUp();
        setCode(m_program, D3D11Test::minimalShaderCode());
        for (std::uint32_t index = 0; index < kBlocks; ++index) {
            addElement(m_program.m_inputLayout, "TEXCOORD", index, DXGI_FORMAT_R32G32B32A32_FLOAT, index);
            PGeometry::PDataBlock& block = m_blocks[index];
            ASSERT_EQ(block.initialize(16 + 4 * index, 4, 1, nullptr), ZE_RESULT_NO_ERROR);
            // The size in use is set by hand to four vertices, 64 bytes for block 0, before bind()
            // makes the device buffer.
            block.m_dataSize = block.m_stride * 4;
            ASSERT_EQ(block.bind(), ZE_RESULT_NO_ERROR);
            m_streams[index].m_offset = 4 * index;
        }
        m_pass.m_vertexProgram = &m_program;
        setStreamCount(m_pass, kBlocks);
    }
    // Takes things down in the reverse order of their use: the binding lets go of the streams,
    // then the blocks and the program give up their device objects, and the device goes last.
    void TearDown() override {
        PShaderPassD3D11::clearBinding(m_binding);
        for (PGeometry::PDataBlock& block : m_blocks) {
            block.unbind();
        }
        m_program.releaseResources();
        InputLayouts::TearDown();
    }
    // Places the stream records back to back in level 3, so location i starts at i times the
    // record size. The offset is stored in 16 bits.
    static void setStreamCount(PShaderPassD3D11& pass, std::uint32_t count) {
        ASSERT_EQ(pass.m_streamLocations.resize(count), ZE_RESULT_NO_ERROR);
        for (std::uint32_t index = 0; index < count; ++index) {
            pass.m_streamLocations[index].m_offset = static_cast<std::uint16_t>(index * sizeof(PCapturedStream));
        }
    }
    // Level 3 of an instance: records for the first `count` blocks.
    void capture(std::vector<std::uint8_t>& bytes, std::uint32_t count, std::uint32_t copy = 0) {
        // The buffer keeps room for five records whatever the count, and the records past the
        // count stay zero, which means a null block and a null stream.
        bytes.assign(kBlocks * sizeof(PCapturedStream), 0);
        for (std::uint32_t index = 0; index < count; ++index) {
            // The record holds the addresses of the fixture's block and stream, so those must
            // outlive the captured bytes.
            PCapturedStream record{&m_blocks[index], &m_streams[index], copy};
            std::memcpy(bytes.data() + index * sizeof record, &record, sizeof record);
        }
    }
    // The instance points into the caller's vector and copies nothing. The vector must stay alive
    // and must not be resized while the instance is in use; the other levels are left as the
    // constructor made them.
    PRenderInstance instance(PShaderPassD3D11& pass, const std::vector<std::uint8_t>& level3) {
        PRenderInstance made;
        made.m_pass = &pass;
        made.m_captureBuffers[3] = level3.data();
        made.m_captureBufferSizes[3] = static_cast<std::uint32_t>(level3.size());
        return made;
    }

    PShaderVertexProgram m_program;
    PShaderPass m_pass;
    PGeometry::PDataBlock m_blocks[kBlocks];
    PGeometry::PVertexStream m_streams[kBlocks];
    PShaderBindingState m_binding;
};

// Both captures hold equal records at different addresses. The second bind therefore sends the
// buffers again, all five in one call, while the layout depends on the program, which has not
// changed.
TEST_F(StreamBinding, TheSameStreamsAgainSetTheBuffersButNotTheLayout) {
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> second;
    capture(first, kBlocks);
    capture(second, kBlocks);
    PRenderInstance a = instance(m_pass, first);
    PRenderInstance b = instance(m_pass, second);
    // With no previous instance there is nothing to compare with, so everything is bound.
    bindRenderInstance(m_binding, nullptr, a);
    ASSERT_NE(m_program.m_inputLayout.m_d3dInputLayout, nullptr) << "made when the pass was bound";
    EXPECT_EQ(log()->count(NullCommandKind::SetInputLayout), 1u);
    EXPECT_EQ(pipeline()->inputLayout, m_program.m_inputLayout.m_d3dInputLayout);
    for (std::uint32_t slot = 0; slot < kBlocks; ++slot) {
        EXPECT_EQ(pipeline()->vertexBuffers[slot], m_blocks[slot].m_buffers.at(0)->m_buffer) << slot;
        EXPECT_EQ(pipeline()->vertexStrides[slot], 16 + 4 * slot) << slot;
        EXPECT_EQ(pipeline()->vertexOffsets[slot], 4 * slot) << "the stream's offset in the vertex";
    }
    log()->clear();
    bindRenderInstance(m_binding, &a, b);
    EXPECT_EQ(log()->count(NullCommandKind::SetVertexBuffers), 1u);
    EXPECT_EQ(log()->count(NullCommandKind::SetInputLayout), 0u);
    releaseRenderInstance(m_binding, b);
}

TEST_F(StreamBinding, FewerStreamsClearTheSlotsLeftOver) {
    std::vector<std::uint8_t> five;
    capture(five, kBlocks);
    PRenderInstance a = instance(m_pass, five);
    bindRenderInstance(m_binding, nullptr, a);
    // The bound state remembers how many slots are in use, and the next bind uses that to find the
    // ones left over.
    EXPECT_EQ(getBoundState().m_vertexBufferSlotCount, 5u);

    // The second pass uses the same vertex program, so the number of streams is the difference
    // under test. Slots 3 and 4 are left over, hence a clearing call that starts at 3 and covers
    // 2.
    PShaderPass three;
    three.m_vertexProgram = &m_program;
    setStreamCount(three, 3);
    std::vector<std::uint8_t> level3;
    capture(level3, 3);
    PRenderInstance b = instance(three, level3);
    log()->clear();
    bindRenderInstance(m_binding, &a, b);
    const Platform::D3D11::NullCommand* clearing = log()->last(NullCommandKind::SetVertexBuffers);
    ASSERT_NE(clearing, nullptr);
    EXPECT_EQ(clearing->args[0], 3u) << "the clearing call starts after the bound streams";
    EXPECT_EQ(clearing->args[1], 2u);
    for (std::uint32_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(pipeline()->vertexBuffers[slot], m_blocks[slot].m_buffers.at(0)->m_buffer) << slot;
    }
    EXPECT_EQ(pipeline()->vertexBuffers[3], nullptr);
    EXPECT_EQ(pipeline()->vertexBuffers[4], nullptr);
    EXPECT_EQ(getBoundState().m_vertexBufferSlotCount, 3u);
    releaseRenderInstance(m_binding, b);
}

// Copy index 3 names a copy the blocks do not have. The slot gets a null buffer, and it still
// counts as used so that a later bind with fewer streams clears it.
TEST_F(StreamBinding, ACopyBeyondTheBlocksCopiesBindsAnEmptySlot) {
    std::vector<std::uint8_t> level3;
    capture(level3, kBlocks, 3);
    PRenderInstance a = instance(m_pass, level3);
    bindRenderInstance(m_binding, nullptr, a);
    EXPECT_EQ(pipeline()->vertexBuffers[0], nullptr);
    EXPECT_EQ(pipeline()->vertexBuffers[4], nullptr);
    EXPECT_EQ(getBoundState().m_vertexBufferSlotCount, 5u) << "the slots are still counted";
    releaseRenderInstance(m_binding, a);
}

TEST_F(StreamBinding, AProgramWithoutLayoutClearsTheBuffersAndTheLayout) {
    std::vector<std::uint8_t> level3;
    capture(level3, kBlocks);
    PRenderInstance a = instance(m_pass, level3);
    bindRenderInstance(m_binding, nullptr, a);
    ASSERT_NE(pipeline()->vertexBuffers[0], nullptr);

    PShaderVertexProgram bare;
    setCode(bare, D3D11Test::minimalShaderCode());
    PShaderPass pass;
    pass.m_vertexProgram = &bare;
    // The pass names two streams although its program has no elements. Without a layout the
    // streams are not bound at all, and the five slots of the pass before are emptied.
    setStreamCount(pass, 2);
    PRenderInstance b = instance(pass, level3);
    bindRenderInstance(m_binding, &a, b);
    EXPECT_EQ(pipeline()->inputLayout, nullptr);
    for (std::uint32_t slot = 0; slot < kBlocks; ++slot) {
        EXPECT_EQ(pipeline()->vertexBuffers[slot], nullptr) << slot;
    }
    EXPECT_EQ(getBoundState().m_vertexBufferSlotCount, 0u);
    releaseRenderInstance(m_binding, b);
    // The program is local to the test, so the fixture does not release it.
    bare.releaseResources();
}

TEST_F(StreamBinding, StreamRecordsOutsideTheCaptureBufferLeaveTheirSlotEmpty) {
    std::vector<std::uint8_t> level3;
    capture(level3, kBlocks);
    // Offset 0xFFF0 is 65520, far beyond the five records captured. The last location alone is
    // changed, so slot 3 must still get its buffer.
    m_pass.m_streamLocations[4].m_offset = 0xFFF0;
    ZizuzTest::RecordingSink sink;
    PRenderInstance a = instance(m_pass, level3);
    bindRenderInstance(m_binding, nullptr, a);
    // Passing no previous instance again forces the whole bind to run a second time, which shows
    // that the warning is not repeated.
    bindRenderInstance(m_binding, nullptr, a);
    EXPECT_NE(pipeline()->vertexBuffers[3], nullptr);
    EXPECT_EQ(pipeline()->vertexBuffers[4], nullptr);
    EXPECT_TRUE(wasBindingWarningLogged(PBindingWarning::kStreamOutsideCapture));
    std::size_t warnings = 0;
    for (const std::string& line : sink.lines()) {
        warnings += line.find("lies outside the") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1u) << "once per run";
    releaseRenderInstance(m_binding, a);
}

TEST_F(StreamBinding, MoreThanThirtyTwoStreamLocationsBindTheFirstThirtyTwo) {
    std::vector<std::uint8_t> level3;
    capture(level3, kBlocks);
    setStreamCount(m_pass, 40);
    // The buffer grows to 40 records so that no location lies outside it and the stream count is
    // the one limit exceeded. This has to come before instance(), which takes the vector's
    // address. The added records are zero, yet their slots count up to 32.
    level3.resize(40 * sizeof(PCapturedStream), 0);
    PRenderInstance a = instance(m_pass, level3);
    bindRenderInstance(m_binding, nullptr, a);
    EXPECT_EQ(getBoundState().m_vertexBufferSlotCount, 32u);
    EXPECT_TRUE(wasBindingWarningLogged(PBindingWarning::kTooManyStreams));
    releaseRenderInstance(m_binding, a);
}

}  // namespace
