// Shader parameter binding on the null device: captured constants into the
// programs' constant buffers, captured resources into the stages' slots,
// the commit of each stage, the per-instance sequence that rebinds only
// what changed, and pass data that points outside what it may name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/d3d11/shader_binding_state.h"
#include "engine/d3d11/shader_binding_warnings.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/shader_stage_bindings.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/renderer/render_instance.h"
#include "engine/rendering/shader_definitions.h"
#include "engine/rendering/texture_format.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/d3d11/render_interface_fixture.h"
#include "tests/platform/d3d11/null_device_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Platform::D3D11::NullCommandKind;
using Platform::D3D11::NullStage;
using PEntry = PShaderParameterCaptureBufferLocationTypeConstantBuffer;

// Size in bytes of the programs' constant images. Several tests place constants by their distance
// from this end, such as 224 and 250, so a change here changes what they check.
constexpr std::uint32_t kImage = 256;

// The offset is where the value starts in the captured level. The location is a byte position in
// the constant image for constants and a slot number for resources, which need no size or type.
PEntry entry(std::uint16_t offset, std::uint32_t location, std::uint32_t size = 0, std::uint8_t type = 0) {
    PEntry made;
    made.m_offset = offset;
    made.m_constantBufferLocation = location;
    made.m_size = size;
    made.m_type = type;
    return made;
}

// The table's entries, all of one level.
void setLevel(PShaderPassParameterLocationTypesConstantBuffer& table, std::uint32_t level,
              const std::vector<PEntry>& entries) {
    // Replaces the whole table, so a second call drops the level set by the first. A test that
    // needs two levels in one table fills in the starts and counts itself.
    ASSERT_EQ(table.m_parameterLocations.resize(static_cast<std::uint32_t>(entries.size())), ZE_RESULT_NO_ERROR);
    std::copy(entries.begin(), entries.end(), table.m_parameterLocations.begin());
    for (std::uint32_t other = 0; other < 4; ++other) {
        table.m_parameterStart[other] = 0;
        table.m_parameterCount[other] = 0;
    }
    table.m_parameterCount[level] = static_cast<std::uint16_t>(entries.size());
}

// Copies a record into the capture as raw bytes after checking that it fits. Pointers in the
// record still lead to the test's own objects, which must live until the instance is released.
template <class Record>
void put(std::vector<std::uint8_t>& capture, std::size_t offset, const Record& record) {
    ASSERT_LE(offset + sizeof record, capture.size());
    std::memcpy(capture.data() + offset, &record, sizeof record);
}

// Writes floats that count up by one, so that a value tells its position: first 5 and count 4 give
// 5, 6, 7, 8. There is no check of the end, so the caller keeps offset + 4 * count within the
// capture.
void putFloats(std::vector<std::uint8_t>& capture, std::size_t offset, float first, std::uint32_t count) {
    for (std::uint32_t index = 0; index < count; ++index) {
        const float value = first + static_cast<float>(index);
        std::memcpy(capture.data() + offset + 4 * index, &value, 4);
    }
}

std::vector<float> floatsAt(const std::uint8_t* bytes, std::uint32_t count) {
    std::vector<float> values(count);
    std::memcpy(values.data(), bytes, 4 * count);
    return values;
}

// Supplies a graphics pass with a vertex and a fragment program, a compute pass, and four captured
// levels of 512 zero bytes. A test writes records into the levels, lists them in a pass's tables,
// and binds an instance to see what reaches the device.
class ParameterBinding : public D3D11EngineTest::RenderInterfaceTest {
protected:
    void SetUp() override {
        ASSERT_EQ(makeDevice(64, 64, 1, nullptr), ZE_RESULT_NO_ERROR);
        getBoundState().reset();
        resetBindingWarnings();
        // The geometry program is prepared like the others but belongs to neither pass until a
        // test attaches it. All four have their own constant buffer at slot 0.
        for (PShaderProgramD3D11* program :
             std::initializer_list<PShaderProgramD3D11*>{&m_vertex, &m_fragment, &m_geometry, &m_compute}) {
            setCode(*program, D3D11Test::minimalShaderCode());
            program->m_constantBufferSize = kImage;
            program->m_globalConstantBufferIndex = 0;
        }
        m_pass.m_vertexProgram = &m_vertex;
        m_pass.m_fragmentProgram = &m_fragment;
        m_computePass.m_computeProgram = &m_compute;
        for (std::vector<std::uint8_t>& level : m_levels) {
            level.assign(512, 0);
        }
        log()->clear();
    }
    void TearDown() override {
        // The binding is cleared while the programs it refers to still have their device objects;
        // these are released next, and the device goes last.
        PShaderPassD3D11::clearBinding(m_binding);
        for (PShaderProgramD3D11* program :
             std::initializer_list<PShaderProgramD3D11*>{&m_vertex, &m_fragment, &m_geometry, &m_compute}) {
            program->releaseResources();
        }
        getBoundState().reset();
        D3D11EngineTest::RenderInterfaceTest::TearDown();
    }
    static void setCode(PShaderProgramD3D11& program, const std::vector<std::uint8_t>& code) {
        ASSERT_EQ(program.m_compiledCode.resize(static_cast<std::uint32_t>(code.size())), ZE_RESULT_NO_ERROR);
        std::memcpy(program.m_compiledCode.begin(), code.data(), code.size());
    }
    // The instance refers to the fixture's levels by address, so bytes written later are seen by
    // the next bind, while resizing a level would leave the instance with a stale pointer.
    PRenderInstance instance(PShaderPassD3D11& pass) {
        PRenderInstance made;
        made.m_pass = &pass;
        for (std::uint32_t level = 0; level < 4; ++level) {
            made.m_captureBuffers[level] = m_levels[level].data();
            made.m_captureBufferSizes[level] = static_cast<std::uint32_t>(m_levels[level].size());
        }
        return made;
    }
    // Reads a device buffer back through a staging copy. The copy takes its description from the
    // source so that the sizes match, with the bind flags cleared because a staging resource
    // cannot be bound.
    std::vector<std::uint8_t> readBuffer(ID3D11Buffer* buffer) {
        D3D11_BUFFER_DESC description{};
        buffer->GetDesc(&description);
        description.Usage = D3D11_USAGE_STAGING;
        description.BindFlags = 0;
        description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        description.MiscFlags = 0;
        ID3D11Buffer* staging = nullptr;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. If no
        // staging buffer was made, the caller gets zero bytes of the right length.
        EXPECT_EQ(ri().m_device->CreateBuffer(&description, nullptr, &staging), S_OK);
        std::vector<std::uint8_t> bytes(description.ByteWidth);
        if (staging == nullptr) {
            return bytes;
        }
        ri().m_context->CopyResource(staging, buffer);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        EXPECT_EQ(ri().m_context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
        std::memcpy(bytes.data(), mapped.pData, bytes.size());
        ri().m_context->Unmap(staging, 0);
        staging->Release();
        return bytes;
    }
    static std::size_t linesWith(ZizuzTest::RecordingSink& sink, const std::string& text) {
        std::vector<std::string> lines = sink.lines();
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    // Shows what the device has been given so far. Slots still pending in the bound state do not
    // appear here until their stage is committed.
    const Platform::D3D11::NullStageBindings& stage(NullStage which) {
        return pipeline()->stages[static_cast<std::size_t>(which)];
    }

    PShaderVertexProgram m_vertex;
    PShaderFragmentProgram m_fragment;
    PShaderGeometryProgram m_geometry;
    PShaderComputeProgram m_compute;
    PShaderPass m_pass;
    PShaderPass m_computePass;
    std::vector<std::uint8_t> m_levels[4];
    PShaderBindingState m_binding;
};

// Type 48 marks 4 x 3 matrices of 48 bytes, type 49 marks 4 x 4 matrices of 64 bytes, and type 0
// is a plain copy. The size of an entry divided by the matrix size gives the length of the array.
TEST_F(ParameterBinding, MatrixArraysAreTransposedIntoRowsAndStopAtAnEndMarker) {
    putFloats(m_levels[0], 0, 0.0f, 12);     // a 4 x 3 matrix
    putFloats(m_levels[0], 48, 20.0f, 12);   // the second of the pair
    putFloats(m_levels[0], 96, 100.0f, 16);  // a 4 x 4 matrix
    putFloats(m_levels[0], 160, 7.0f, 2);
    putFloats(m_levels[0], 200, 0.0f, 12);
    const std::uint32_t end = 0xFFFFFFFFu;
    // The array starts at 200 and its second matrix at 200 + 48 = 248, so the marker is the first
    // word of that matrix.
    put(m_levels[0], 248, end);  // a second 4 x 3 matrix that ends the array
    // The third entry is aimed at byte 256, the end of the image, where nothing can be written.
    // The others fill 0 to 95, 96 to 159, 176 to 183 and, as far as the marker allows, 192 to 239.
    setLevel(m_pass.m_fragmentParameterLocation, 0,
             {entry(0, 0, 96, 48), entry(96, 96, 64, 49), entry(160, kImage, 16), entry(160, 176, 8),
              entry(200, 192, 96, 48)});
    // The resources are made ahead of the bind so that the image exists and can be filled. Bytes
    // still holding 0xCD afterwards were not written.
    ASSERT_EQ(m_fragment.createResources(), ZE_RESULT_NO_ERROR);
    std::memset(m_fragment.m_constantData.begin(), 0xCD, kImage);

    PRenderInstance first = instance(m_pass);
    bindRenderInstance(m_binding, nullptr, first);
    const std::vector<std::uint8_t> uploaded = readBuffer(m_fragment.m_constantBuffer);
    ASSERT_EQ(uploaded.size(), kImage);
    EXPECT_EQ(std::memcmp(uploaded.data(), m_fragment.m_constantData.begin(), kImage), 0)
        << "the whole image is sent at the commit";
    // The source is read as four groups of three floats, and output row r takes element r of each
    // group: row 0 is 0, 3, 6, 9 and row 1 is 1, 4, 7, 10.
    EXPECT_EQ(floatsAt(uploaded.data(), 12),
              (std::vector<float>{0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11}));
    EXPECT_EQ(floatsAt(uploaded.data() + 48, 12),
              (std::vector<float>{20, 23, 26, 29, 21, 24, 27, 30, 22, 25, 28, 31}))
        << "96 bytes are two matrices";
    std::vector<float> transposed;
    // Builds the expected 4 x 4 result by walking the source down its columns, so it starts with
    // 100, 104, 108, 112.
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            transposed.push_back(100.0f + static_cast<float>(4 * row + column));
        }
    }
    EXPECT_EQ(floatsAt(uploaded.data() + 96, 16), transposed);
    EXPECT_EQ(floatsAt(uploaded.data() + 176, 2), (std::vector<float>{7, 8}));
    EXPECT_EQ(uploaded[184], 0xCD) << "a plain copy of 8 bytes";
    EXPECT_EQ(floatsAt(uploaded.data() + 192, 12), (std::vector<float>{0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11}));
    // The first matrix ends at 192 + 48 = 240. The entry's 96 bytes would reach past the image,
    // but the marker stops the array before that.
    EXPECT_TRUE(std::all_of(uploaded.begin() + 240, uploaded.end(), [](std::uint8_t byte) { return byte == 0xCD; }))
        << "the marked matrix and what follows keep their bytes";
    EXPECT_EQ(stage(NullStage::Pixel).constantBuffers[0], m_fragment.m_constantBuffer);
    releaseRenderInstance(m_binding, first);
}

// The image ends at byte 256. At 224 there are 32 bytes left, less than one 4 x 3 matrix. At 160
// there are 96 left, enough for one of two 4 x 4 matrices. A plain copy at 250 is cut to 6 bytes.
// The last entry starts at 600, outside the 512-byte level.
TEST_F(ParameterBinding, ConstantsRunningPastTheImageAreCutToWholeMatricesWithOneWarning) {
    // 32 floats are 128 bytes, enough for the largest entry, so that it is the image and not the
    // source that limits the copies.
    putFloats(m_levels[1], 0, 1.0f, 32);
    setLevel(m_pass.m_vertexParameterLocation, 1,
             {entry(0, 224, 96, 48), entry(0, 160, 128, 49), entry(0, 250, 40), entry(600, 0, 16)});
    ASSERT_EQ(m_vertex.createResources(), ZE_RESULT_NO_ERROR);
    // The fill makes bytes that were skipped visible, such as 224 to 249.
    std::memset(m_vertex.m_constantData.begin(), 0xCD, kImage);
    ZizuzTest::RecordingSink sink;
    PRenderInstance first = instance(m_pass);
    bindRenderInstance(m_binding, nullptr, first);
    // The second bind meets the same three overruns and the same bad offset. Each kind of warning
    // still appears once in the sink.
    bindRenderInstance(m_binding, nullptr, first);
    const std::uint8_t* image = m_vertex.m_constantData.begin();
    // 4 x 4 at 160: one whole matrix of the two fits.
    EXPECT_EQ(floatsAt(image + 160, 4), (std::vector<float>{1, 5, 9, 13}));
    // 4 x 3 at 224: no whole matrix fits in 32 bytes; the bytes the plain
    // copy at 250 does not reach keep theirs.
    EXPECT_EQ(image[224], 0xCD);
    EXPECT_EQ(image[249], 0xCD);
    EXPECT_EQ(std::memcmp(image + 250, m_levels[1].data(), 6), 0) << "the plain copy is cut at the image end";
    EXPECT_EQ(linesWith(sink, "runs past the 256-byte constant image"), 1u) << "once per run";
    EXPECT_EQ(linesWith(sink, "outside the 512-byte capture buffer"), 1u);
    releaseRenderInstance(m_binding, first);
}

// Direct3D 11 has 14 constant buffer slots per stage, so 13 is the last. Slot 15 comes before slot
// 14 in the table, which is why the one message names 15 and the refusal of 14 is silent.
TEST_F(ParameterBinding, ConstantBufferSlotsFromFourteenAreRefusedWithOneMessage) {
    PConstantBuffer buffer;
    const std::uint8_t contents[32] = {1, 2, 3};
    ASSERT_EQ(buffer.create(32, contents), ZE_RESULT_NO_ERROR);
    PShaderParameterCaptureConstantBuffer record;
    record.m_constantBuffer = &buffer;
    put(m_levels[2], 0, record);
    setLevel(m_pass.m_fragmentTexParameterLocation, 2, {entry(0, 13), entry(0, 15), entry(0, 14)});
    ZizuzTest::RecordingSink sink;
    PRenderInstance first = instance(m_pass);
    for (int repeat = 0; repeat < 3; ++repeat) {
        bindRenderInstance(m_binding, nullptr, first);
    }
    EXPECT_EQ(stage(NullStage::Pixel).constantBuffers[13], buffer.getBuffer(0)->m_buffer);
    std::vector<std::string> lines = sink.lines();
    ASSERT_EQ(std::count(lines.begin(), lines.end(), "Invalid constant buffer location : 15"), 1);
    EXPECT_EQ(linesWith(sink, "Invalid constant buffer location"), 1u) << "one message for every slot";
    EXPECT_TRUE(sink.contains(1, "Invalid constant buffer location : 15")) << "a warning";
    // Releasing the instance empties the slot in the bound state and leaves the device alone. The
    // two checks that follow tell these apart: the device still shows the buffer while the pending
    // entry is already null.
    releaseRenderInstance(m_binding, first);
    EXPECT_EQ(stage(NullStage::Pixel).constantBuffers[13], buffer.getBuffer(0)->m_buffer)
        << "the device sees the unbind at the next commit";
    EXPECT_EQ(getBoundState().bindings(PBindingStage::Pixel).m_constantBuffers.m_pending[13], nullptr);
}

TEST_F(ParameterBinding, AProgramBufferAtSlotFourteenIsNotBound) {
    // A program's own constant buffer goes through the same slot limit as captured ones and gives
    // the same message. The pixel stage ends up with no constant buffer, and the vertex stage is
    // not affected.
    m_fragment.m_globalConstantBufferIndex = 14;
    ZizuzTest::RecordingSink sink;
    PRenderInstance first = instance(m_pass);
    bindRenderInstance(m_binding, nullptr, first);
    bindRenderInstance(m_binding, nullptr, first);
    std::vector<std::string> lines = sink.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Invalid constant buffer location : 14"), 1);
    for (ID3D11Buffer* bound : stage(NullStage::Pixel).constantBuffers) {
        EXPECT_EQ(bound, nullptr);
    }
    EXPECT_EQ(stage(NullStage::Vertex).constantBuffers[0], m_vertex.m_constantBuffer);
    releaseRenderInstance(m_binding, first);
}

TEST_F(ParameterBinding, ADirtyConstantBufferCopyIsUploadedWhenBound) {
    PConstantBuffer buffer;
    // The number of copies is set before create(), which then makes both.
    ASSERT_EQ(buffer.setBufferCount(2), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(buffer.create(16, nullptr), ZE_RESULT_NO_ERROR);
    void* data = nullptr;
    ASSERT_EQ(buffer.map(1, &data), ZE_RESULT_NO_ERROR);
    // The text has 15 characters and its terminator, which fills the 16 bytes exactly.
    std::memcpy(data, "sixteen bytes!!", 16);
    ASSERT_EQ(buffer.unmap(1), ZE_RESULT_NO_ERROR);
    // Mapping and unmapping change the copy in memory and mark it dirty. The upload to the device
    // waits until the copy is bound, and the bind clears the mark.
    EXPECT_EQ(buffer.getBuffer(1)->m_dirty, 1u);
    PShaderParameterCaptureConstantBuffer record;
    record.m_constantBuffer = &buffer;
    // The record picks copy 1, the one just written, and not the default copy.
    record.m_textureBufferIndex = 1;
    put(m_levels[0], 0, record);
    setLevel(m_pass.m_vertexTexParameterLocation, 0, {entry(0, 2)});
    PRenderInstance first = instance(m_pass);
    bindRenderInstance(m_binding, nullptr, first);
    EXPECT_EQ(buffer.getBuffer(1)->m_dirty, 0u);
    EXPECT_EQ(stage(NullStage::Vertex).constantBuffers[2], buffer.getBuffer(1)->m_buffer);
    // The programs' images are sent with UpdateSubresource, so the last Map belongs to the
    // constant buffer. It is read from the log before readBuffer() adds a Map of its own.
    const Platform::D3D11::NullCommand* map = log()->last(NullCommandKind::Map);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->args[1], static_cast<std::uint32_t>(D3D11_MAP_WRITE_DISCARD)) << "the buffers are dynamic";
    const std::vector<std::uint8_t> uploaded = readBuffer(buffer.getBuffer(1)->m_buffer);
    EXPECT_EQ(std::string(uploaded.begin(), uploaded.begin() + 15), "sixteen bytes!!");
    // With the log empty, a second full bind shows whether the clean copy is mapped again.
    log()->clear();
    bindRenderInstance(m_binding, nullptr, first);
    EXPECT_EQ(log()->count(NullCommandKind::Map), 0u) << "a clean copy is not uploaded again";
    releaseRenderInstance(m_binding, first);
}

// A captured sampler of none puts null in its slot. A slot that the next pass does not use gets
// the default sampler instead, even when it held null before.
TEST_F(ParameterBinding, SamplersOfNoneEmptyTheirSlotAndUnbindingRestoresTheDefault) {
    PSamplerState sampler;
    ASSERT_EQ(sampler.createResource(), ZE_RESULT_NO_ERROR);
    PShaderParameterCaptureBufferSampler some;
    some.m_samplerState = &sampler;
    PShaderParameterCaptureBufferSampler none;
    put(m_levels[0], 0, some);
    put(m_levels[0], 32, none);
    setLevel(m_pass.m_fragmentTexParameterLocation, 0, {entry(0, 3), entry(32, 4)});
    PRenderInstance first = instance(m_pass);
    bindRenderInstance(m_binding, nullptr, first);
    EXPECT_EQ(stage(NullStage::Pixel).samplers[3], sampler.m_samplerState);
    EXPECT_EQ(stage(NullStage::Pixel).samplers[4], nullptr);

    // The second pass has the same fragment program but an empty resource table, so slots 3 and 4
    // are both given up.
    PShaderPass other;
    other.m_fragmentProgram = &m_fragment;
    PRenderInstance second = instance(other);
    bindRenderInstance(m_binding, &first, second);
    ID3D11SamplerState* fallback = ri().m_defaultSampler.m_samplerState;
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(stage(NullStage::Pixel).samplers[3], fallback);
    EXPECT_EQ(stage(NullStage::Pixel).samplers[4], fallback);
    releaseRenderInstance(m_binding, second);
    sampler.releaseResource();
}

// The texture has two copies, so index 1 is the last valid one. Index 2 binds a null view and does
// not fall back to another copy.
TEST_F(ParameterBinding, ACopyIndexBeyondTheTexturesCopiesBindsAnEmptyView) {
    PTexture2D texture;
    // The copy count is set before the resources are made, so that both copies get a view.
    ASSERT_EQ(texture.m_buffers.setCount(2), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.setDimensions(4, 4, findBuiltInTextureFormat("RGBA8"), 1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.createResources(), ZE_RESULT_NO_ERROR);
    PShaderParameterCaptureBufferTexture2D chosen;
    chosen.m_texture = &texture;
    chosen.m_textureBufferIndex = 1;
    PShaderParameterCaptureBufferTexture2D beyond = chosen;
    beyond.m_textureBufferIndex = 2;
    put(m_levels[0], 0, chosen);
    put(m_levels[0], 32, beyond);
    setLevel(m_pass.m_fragmentTexParameterLocation, 0, {entry(0, 0), entry(32, 1)});
    PRenderInstance first = instance(m_pass);
    bindRenderInstance(m_binding, nullptr, first);
    ASSERT_NE(texture.getShaderResourceView(1), nullptr);
    EXPECT_EQ(stage(NullStage::Pixel).shaderResources[0], texture.getShaderResourceView(1));
    EXPECT_EQ(stage(NullStage::Pixel).shaderResources[1], nullptr);
    releaseRenderInstance(m_binding, first);
}

// Two levels share each table: entry 0 belongs to level 0 and entry 1 to level 3. A second
// instance that differs in level 3 alone shows that the other level is neither copied nor bound
// again.
TEST_F(ParameterBinding, OnlyTheChangedLevelIsUploadedAndBoundAgain) {
    PTexture2D textures[2];
    for (PTexture2D& texture : textures) {
        ASSERT_EQ(texture.setDimensions(4, 4, findBuiltInTextureFormat("RGBA8"), 1), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(texture.createResources(), ZE_RESULT_NO_ERROR);
    }
    PShaderParameterCaptureBufferTexture2D record;
    record.m_texture = &textures[0];
    put(m_levels[0], 64, record);
    put(m_levels[3], 64, record);
    putFloats(m_levels[0], 0, 1.0f, 4);
    putFloats(m_levels[3], 0, 5.0f, 4);
    // Level 0 to bytes 0-15 and slot 0, level 3 to bytes 16-31 and slot 1.
    PShaderPassParameterLocationTypesConstantBuffer& constants = m_pass.m_fragmentParameterLocation;
    ASSERT_EQ(constants.m_parameterLocations.resize(2), ZE_RESULT_NO_ERROR);
    constants.m_parameterLocations[0] = entry(0, 0, 16);
    constants.m_parameterLocations[1] = entry(0, 16, 16);
    constants.m_parameterCount[0] = 1;
    // Level 3 begins at entry 1 because level 0 takes entry 0. Levels 1 and 2 keep a count of
    // zero.
    constants.m_parameterStart[3] = 1;
    constants.m_parameterCount[3] = 1;
    PShaderPassParameterLocationTypesConstantBuffer& resources = m_pass.m_fragmentTexParameterLocation;
    ASSERT_EQ(resources.m_parameterLocations.resize(2), ZE_RESULT_NO_ERROR);
    resources.m_parameterLocations[0] = entry(64, 0);
    resources.m_parameterLocations[1] = entry(64, 1);
    resources.m_parameterCount[0] = 1;
    resources.m_parameterStart[3] = 1;
    resources.m_parameterCount[3] = 1;

    PRenderInstance first = instance(m_pass);
    bindRenderInstance(m_binding, nullptr, first);
    EXPECT_EQ(floatsAt(m_fragment.m_constantData.begin(), 8), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));

    // The next instance shares levels 0 to 2 and has a level 3 of its own.
    std::vector<std::uint8_t> level3(512, 0);
    putFloats(level3, 0, 50.0f, 4);
    record.m_texture = &textures[1];
    put(level3, 64, record);
    // Copying the instance keeps the addresses of levels 0 to 2. The new level 3 is also 512 bytes
    // long, so the copied size still holds.
    PRenderInstance second = first;
    second.m_captureBuffers[3] = level3.data();
    // What level 0 uploaded is overwritten here: only a new upload of level 0 would restore it.
    std::memset(m_fragment.m_constantData.begin(), 0, 16);
    log()->clear();
    bindRenderInstance(m_binding, &first, second);
    // The four zeros stay, so level 0 was not copied again, while bytes 16 to 31 take the new 50
    // to 53.
    EXPECT_EQ(floatsAt(m_fragment.m_constantData.begin(), 8), (std::vector<float>{0, 0, 0, 0, 50, 51, 52, 53}));
    EXPECT_EQ(stage(NullStage::Pixel).shaderResources[0], textures[0].getShaderResourceView(0));
    EXPECT_EQ(stage(NullStage::Pixel).shaderResources[1], textures[1].getShaderResourceView(0));
    const Platform::D3D11::NullCommand* views = log()->last(NullCommandKind::SetShaderResources);
    ASSERT_NE(views, nullptr);
    // The arguments are the first slot and the number of slots, so the call covers slot 1 by
    // itself.
    EXPECT_EQ(views->args[0], 1u) << "only level 3's slot is sent";
    EXPECT_EQ(views->args[1], 1u);
    EXPECT_EQ(log()->count(NullCommandKind::SetShader), 0u) << "the same pass keeps its shaders";
    // The vertex and the fragment program make the two uploads, although the vertex constants did
    // not change.
    EXPECT_EQ(log()->count(NullCommandKind::UpdateSubresource), 2u) << "each program's image at every commit";
    releaseRenderInstance(m_binding, second);
}

// A SetConstantBuffers command marks the commit of a stage that has a constant buffer, so the
// order of these commands is the order of the commits. The hull and domain programs have no
// constant size set and do not appear, but their shaders are bound.
TEST_F(ParameterBinding, StagesAreCommittedInTheirOrderAndStagesWithoutProgramsAreLeftAlone) {
    PShaderHullProgram hull;
    PShaderDomainProgram domain;
    setCode(hull, D3D11Test::minimalShaderCode());
    setCode(domain, D3D11Test::minimalShaderCode());
    m_pass.m_geometryProgram = &m_geometry;
    m_pass.m_hullProgram = &hull;
    m_pass.m_domainProgram = &domain;
    PRenderInstance first = instance(m_pass);
    bindRenderInstance(m_binding, nullptr, first);
    std::vector<NullStage> order;
    for (std::size_t index = 0; index < log()->size(); ++index) {
        if ((*log())[index].kind == NullCommandKind::SetConstantBuffers) {
            order.push_back((*log())[index].stage);
        }
    }
    EXPECT_EQ(order, (std::vector<NullStage>{NullStage::Vertex, NullStage::Geometry, NullStage::Pixel}))
        << "hull and domain have no constant buffer";
    ID3D11DeviceChild* geometryShader = m_geometry.m_shader;
    ASSERT_NE(geometryShader, nullptr);
    EXPECT_EQ(stage(NullStage::Geometry).shader, geometryShader);
    EXPECT_EQ(stage(NullStage::Hull).shader, hull.m_shader);

    // A later pass without a geometry program: the commit leaves that stage's
    // bindings as they were (the program binding empties its shader).
    getBoundState().bindings(PBindingStage::Geometry).m_samplers.setPending(5, nullptr);
    // Slot 5 was just marked pending. If the next bind committed the geometry stage, the mark
    // would be gone, so an equal mask afterwards shows that the stage was passed over.
    const auto pendingBefore = getBoundState().bindings(PBindingStage::Geometry).m_samplers.m_dirtyLow;
    PShaderPass plain;
    plain.m_vertexProgram = &m_vertex;
    plain.m_fragmentProgram = &m_fragment;
    PRenderInstance second = instance(plain);
    log()->clear();
    bindRenderInstance(m_binding, &first, second);
    for (std::size_t index = 0; index < log()->size(); ++index) {
        const Platform::D3D11::NullCommand& command = (*log())[index];
        // SetShader is left out of the check because binding a pass without a geometry program
        // sends that stage a null shader.
        if (command.kind != NullCommandKind::SetShader) {
            EXPECT_NE(command.stage, NullStage::Geometry) << static_cast<int>(command.kind);
        }
    }
    EXPECT_EQ(getBoundState().bindings(PBindingStage::Geometry).m_samplers.m_dirtyLow, pendingBefore)
        << "the geometry stage's pending slots were not flushed";
    releaseRenderInstance(m_binding, second);
    // These two programs are local to the test and not among those the fixture releases.
    hull.releaseResources();
    domain.releaseResources();
}

// Direct3D 11 does not let a resource be an input and an output at the same time. Emptying the
// graphics stages' views and the targets before a dispatch lets the compute program write to a
// resource that the draw before it was using.
TEST_F(ParameterBinding, AComputeCommitUnbindsEveryViewAndTarget) {
    PTexture2D texture;
    ASSERT_EQ(texture.setDimensions(4, 4, findBuiltInTextureFormat("RGBA8"), 1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.createResources(), ZE_RESULT_NO_ERROR);
    PShaderParameterCaptureBufferTexture2D record;
    record.m_texture = &texture;
    put(m_levels[0], 0, record);
    setLevel(m_pass.m_vertexTexParameterLocation, 0, {entry(0, 2)});
    setLevel(m_pass.m_fragmentTexParameterLocation, 0, {entry(0, 7)});
    PRenderInstance draw = instance(m_pass);
    bindRenderInstance(m_binding, nullptr, draw);
    // Confirms that the view is bound, since finding the slot empty after the dispatch would
    // otherwise show nothing.
    ASSERT_EQ(stage(NullStage::Pixel).shaderResources[7], texture.getShaderResourceView(0));

    D3D11Test::Ref<ID3D11Texture2D> target;
    D3D11_TEXTURE2D_DESC description{};
    description.Width = 8;
    description.Height = 8;
    description.MipLevels = 1;
    description.ArraySize = 1;
    description.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    description.SampleDesc.Count = 1;
    description.BindFlags = D3D11_BIND_RENDER_TARGET;
    ASSERT_EQ(ri().m_device->CreateTexture2D(&description, nullptr, target.put()), S_OK);
    D3D11Test::Ref<ID3D11RenderTargetView> view;
    ASSERT_EQ(ri().m_device->CreateRenderTargetView(target.get(), nullptr, view.put()), S_OK);
    ID3D11RenderTargetView* views[] = {view.get()};
    // The target is set straight on the context and so is unknown to the binding code, which has
    // to unbind it all the same.
    ri().m_context->OMSetRenderTargets(1, views, nullptr);

    PRenderInstance dispatch = instance(m_computePass);
    bindRenderInstance(m_binding, &draw, dispatch);
    EXPECT_EQ(stage(NullStage::Pixel).shaderResources[7], nullptr);
    EXPECT_EQ(stage(NullStage::Vertex).shaderResources[2], nullptr);
    EXPECT_EQ(pipeline()->renderTargets[0], nullptr);
    EXPECT_EQ(pipeline()->depthStencil, nullptr);
    EXPECT_EQ(stage(NullStage::Compute).shader, m_compute.m_shader);
    EXPECT_EQ(ri().m_lastUnorderedSlotCount, 0xFFFFFFFFu) << "the next pixel commit sets the output views";
    releaseRenderInstance(m_binding, dispatch);
}

// The compute stage has 128 view slots, 16 sampler slots and 8 slots for unordered access. The
// first three entries are one past the end of their kind, the fourth uses the last view slot, and
// the fifth starts at byte 510, too close to the end of the level for a record.
TEST_F(ParameterBinding, ResourcesOutsideTheirStageSlotsAreSkippedWithOneWarning) {
    PTexture2D texture;
    ASSERT_EQ(texture.setDimensions(4, 4, findBuiltInTextureFormat("RGBA8"), 1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.createResources(), ZE_RESULT_NO_ERROR);
    PShaderParameterCaptureBufferTexture2D view;
    view.m_texture = &texture;
    PShaderParameterCaptureBufferSampler sampler;
    PShaderParameterCaptureBufferRWTexture2D unordered;
    unordered.m_texture = &texture;
    put(m_levels[0], 0, view);
    put(m_levels[0], 32, sampler);
    put(m_levels[0], 64, unordered);
    setLevel(m_computePass.m_computeTexParameterLocation, 0,
             {entry(0, 128), entry(32, 16), entry(64, 8), entry(0, 127), entry(510, 0)});
    ZizuzTest::RecordingSink sink;
    PRenderInstance first = instance(m_computePass);
    bindRenderInstance(m_binding, nullptr, first);
    bindRenderInstance(m_binding, nullptr, first);
    EXPECT_EQ(linesWith(sink, "names slot 128 of a stage that has 128"), 1u);
    // The view at slot 128 comes first in the table, so it gets the message. The sampler at 16 and
    // the unordered view at 8 share that warning and are skipped in silence.
    EXPECT_EQ(linesWith(sink, "of a stage that has"), 1u) << "one warning for every slot kind";
    EXPECT_EQ(linesWith(sink, "lies outside the 512-byte capture buffer"), 1u);
    EXPECT_EQ(stage(NullStage::Compute).shaderResources[127], texture.getShaderResourceView(0))
        << "the last slot is fine";
    EXPECT_TRUE(wasBindingWarningLogged(PBindingWarning::kResourceSlot));
    // The unordered view was refused, so none of the compute output slots may hold anything.
    for (ID3D11UnorderedAccessView* bound : pipeline()->computeUnorderedAccessViews) {
        EXPECT_EQ(bound, nullptr);
    }
    releaseRenderInstance(m_binding, first);
}

TEST_F(ParameterBinding, ATableWhoseLevelRunsPastItsEntriesBindsNothingOfThatLevel) {
    PShaderPassParameterLocationTypesConstantBuffer& table = m_pass.m_fragmentParameterLocation;
    putFloats(m_levels[0], 0, 3.0f, 4);
    ASSERT_EQ(table.m_parameterLocations.resize(2), ZE_RESULT_NO_ERROR);
    table.m_parameterLocations[0] = entry(0, 0, 16);
    table.m_parameterLocations[1] = entry(0, 16, 16);
    // A start of 1 and a count of 2 cover entries 1 up to, but not including, 3, and the table has
    // two. Entry 1 exists, but the level is dropped as a whole, so byte 16 keeps its fill.
    table.m_parameterStart[0] = 1;
    table.m_parameterCount[0] = 2;
    ASSERT_EQ(m_fragment.createResources(), ZE_RESULT_NO_ERROR);
    std::memset(m_fragment.m_constantData.begin(), 0xCD, kImage);
    ZizuzTest::RecordingSink sink;
    PRenderInstance first = instance(m_pass);
    bindRenderInstance(m_binding, nullptr, first);
    bindRenderInstance(m_binding, nullptr, first);
    EXPECT_EQ(m_fragment.m_constantData[0], 0xCD);
    EXPECT_EQ(m_fragment.m_constantData[16], 0xCD);
    EXPECT_EQ(linesWith(sink, "names entries 1 to 3 of its 2"), 1u);
    releaseRenderInstance(m_binding, first);
}

// A data block record without a block is reported once per run, while a record of an unknown kind
// is reported at each bind, here twice. The name in the message comes from the definition in the
// effect variant whose offset equals that of the entry.
TEST_F(ParameterBinding, MissingDataBlocksAreNamedOnceAndUnknownKindsEveryTime) {
    PEffect effect;
    PEffectVariant variant(&effect);
    ASSERT_EQ(variant.m_tweakableShaderParameterDefinitions.resize(1), ZE_RESULT_NO_ERROR);
    PShaderParameterDefinition& definition = variant.m_tweakableShaderParameterDefinitions[0];
    ASSERT_EQ(PString::assign(definition.m_string.m_buffer, "boneMatrices"), ZE_RESULT_NO_ERROR);
    // Offset 0 matches the first entry. The index block at 32 has no definition, so its message
    // carries no name.
    definition.m_bufferLoc.m_offset = 0;
    PShaderParameterCaptureBufferDataBlock block;
    PShaderParameterCaptureBufferIndexDataBlock indices;
    put(m_levels[1], 0, block);
    put(m_levels[1], 32, indices);
    const std::uint32_t unknown = 99;
    // The kind of a record is read from its first four bytes, so a bare 99 is enough to stand as a
    // record of an unknown kind.
    put(m_levels[1], 64, unknown);
    setLevel(m_pass.m_vertexTexParameterLocation, 1, {entry(0, 0), entry(32, 1), entry(64, 2)});
    ZizuzTest::RecordingSink sink;
    PRenderInstance first = instance(m_pass);
    // Without the variant there would be no definitions to look up the parameter's name in.
    first.m_effectVariant = &variant;
    bindRenderInstance(m_binding, nullptr, first);
    bindRenderInstance(m_binding, nullptr, first);
    std::vector<std::string> lines = sink.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Unable to provide a data block for data block shader parameter : boneMatrices\n"),
              1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Unable to provide an index data block for index data block shader parameter\n"),
              1)
        << "no definition starts at its offset";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Unknown texture type for captured texture : 99\n"), 2);
    releaseRenderInstance(m_binding, first);
}

}  // namespace
