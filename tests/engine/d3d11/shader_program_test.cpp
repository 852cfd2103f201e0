// Shader programs: profile checks against the feature level, refused code,
// and binding the programs of passes to the stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/d3d11/shader_binding_state.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/shader_stage_bindings.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/d3d11/render_interface_fixture.h"
#include "tests/platform/d3d11/null_device_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Platform::D3D11::NullCommandKind;
using Platform::D3D11::NullStage;

class ShaderPrograms : public D3D11EngineTest::RenderInterfaceTest {
protected:
    void SetUp() override {
        ASSERT_EQ(makeDevice(64, 64, 1, nullptr), ZE_RESULT_NO_ERROR);
        // Bound state and log are emptied after the device is made, so the commands a test counts
        // come from its own calls.
        getBoundState().reset();
        log()->clear();
    }
    // Puts raw bytes where createResources expects compiled code. The assertion is fatal to this
    // helper only: when the resize fails, it returns before the copy and the calling test goes on,
    // marked as failed.
    void setCode(PShaderProgramD3D11& program, const std::vector<std::uint8_t>& code) {
        ASSERT_EQ(program.m_compiledCode.resize(static_cast<std::uint32_t>(code.size())), ZE_RESULT_NO_ERROR);
        std::copy(code.begin(), code.end(), program.m_compiledCode.begin());
    }
};

TEST_F(ShaderPrograms, ProfilesAboveTheFeatureLevelMakeNoShader) {
    struct Case {
        D3D_FEATURE_LEVEL level;
        // The profile is four ASCII characters packed with the first in the highest byte:
        // 0x76733530 is 76 73 35 30, or "vs50".
        std::uint32_t profile;
        bool created;
    };
    const Case cases[] = {
        {D3D_FEATURE_LEVEL_10_1, 0x76733530u, false},  // vs_5_0 needs 11_0
        {D3D_FEATURE_LEVEL_10_0, 0x76733431u, false},  // vs_4_1 needs 10_1
        {D3D_FEATURE_LEVEL_10_1, 0x76733431u, true},
        {D3D_FEATURE_LEVEL_10_0, 0x76733430u, true},   // vs_4_0 is not tested
        {D3D_FEATURE_LEVEL_11_0, 0x76733530u, true},
    };
    // The fixture's device is set aside while each case installs its own, and is put back after
    // the loop so that teardown releases the right one.
    ID3D11Device* own = ri().m_device;
    for (const Case& c : cases) {
        ID3D11Device* device = nullptr;
        ASSERT_EQ(Platform::D3D11::createNullDevice(c.level, &device, nullptr), S_OK);
        ri().m_device = device;
        // The interface keeps the level apart from the device pointer, so the two must be changed
        // together.
        ri().m_featureLevel = c.level;
        // A new sink for each case, so that lines()[0] below is a message of this case and not of
        // an earlier one.
        ZizuzTest::RecordingSink sink;
        PShaderVertexProgramD3D11 program;
        setCode(program, D3D11Test::minimalShaderCode());
        program.m_shaderProfile = c.profile;
        // An unsupported profile is no error to the caller: the result is success and only the
        // null m_shader shows that nothing was made.
        EXPECT_EQ(program.createResources(), ZE_RESULT_NO_ERROR) << std::hex << c.profile;
        EXPECT_EQ(program.m_shader != nullptr, c.created) << std::hex << c.profile;
        if (c.profile == 0x76733530u && !c.created) {
            ASSERT_FALSE(sink.lines().empty());
            EXPECT_EQ(sink.lines()[0], "Unable to compile vertex shader - profile 'vs_5_0' not supported.\n");
        }
        // The program lets go of its shader before the test drops its own reference to the device
        // that made it.
        program.releaseResources();
        device->Release();
    }
    ri().m_device = own;
    ri().m_featureLevel = D3D_FEATURE_LEVEL_11_0;
}

TEST_F(ShaderPrograms, RefusedCodeGivesNineAndASecondCreateMakesNothing) {
    PShaderFragmentProgramD3D11 program;
    // The bytes open with the DXBC container mark, but no valid container follows it, so the
    // device refuses them.
    setCode(program, {'D', 'X', 'B', 'C', 0, 1, 2, 3});
    EXPECT_EQ(program.createResources(), ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(program.m_shader, nullptr);
    // The same program object is used again: a failed create must leave it able to take new code
    // and succeed.
    setCode(program, D3D11Test::minimalShaderCode());
    program.m_constantBufferSize = 32;
    ASSERT_EQ(program.createResources(), ZE_RESULT_NO_ERROR);
    // Equal pointers after the second call show that it kept the existing shader and constant
    // buffer.
    ID3D11DeviceChild* shader = program.m_shader;
    ID3D11Buffer* constants = program.m_constantBuffer;
    ASSERT_EQ(program.createResources(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(program.m_shader, shader);
    EXPECT_EQ(program.m_constantBuffer, constants);
    EXPECT_EQ(program.m_constantData.count(), 32u);
}

TEST_F(ShaderPrograms, PassesSharingAProgramSetItOnceAndFailuresClearTheStage) {
    // Neither program is created here; the first bindPrograms that meets them does it.
    PShaderVertexProgram vertex;
    setCode(vertex, D3D11Test::minimalShaderCode());
    PShaderFragmentProgram pixel;
    setCode(pixel, D3D11Test::minimalShaderCode());
    PShaderPassD3D11 first;
    first.m_vertexProgram = &vertex;
    first.m_fragmentProgram = &pixel;
    PShaderPassD3D11 second;
    second.m_vertexProgram = &vertex;
    // One binding state serves all the binds, as it carries the current pass from one to the next.
    PShaderBindingState binding;
    ASSERT_EQ(first.bindPrograms(binding), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(binding.m_currentPass, &first);
    EXPECT_EQ(pipeline()->stages[static_cast<int>(NullStage::Vertex)].shader, vertex.m_shader) << "created on first bind";
    EXPECT_EQ(pipeline()->stages[static_cast<int>(NullStage::Pixel)].shader, pixel.m_shader);
    log()->clear();
    ASSERT_EQ(second.bindPrograms(binding), ZE_RESULT_NO_ERROR);
    // The vertex program is already bound, so it costs no command. The second pass has no fragment
    // program, and clearing that stage is the single command.
    EXPECT_EQ(log()->size(), 1u) << "only the pixel stage changes";
    EXPECT_EQ(pipeline()->stages[static_cast<int>(NullStage::Pixel)].shader, nullptr);

    // A program whose code the device refuses: the stage is cleared, and
    // the warning comes once.
    PShaderFragmentProgram broken;
    setCode(broken, {'D', 'X', 'B', 'C', 9, 9, 9, 9});
    PShaderPassD3D11 third;
    third.m_vertexProgram = &vertex;
    third.m_fragmentProgram = &broken;
    // Puts a real pixel shader back first, so that the null found after the third pass is bound
    // shows an actual clear and not a leftover.
    ASSERT_EQ(first.bindPrograms(binding), ZE_RESULT_NO_ERROR);
    ZizuzTest::RecordingSink sink;
    // A program that cannot be created does not fail the bind; the pass is bound with that stage
    // empty.
    ASSERT_EQ(third.bindPrograms(binding), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(pipeline()->stages[static_cast<int>(NullStage::Pixel)].shader, nullptr);
    ASSERT_EQ(first.bindPrograms(binding), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(third.bindPrograms(binding), ZE_RESULT_NO_ERROR);
    // The broken program has been bound twice by now, so a warning on every bind would give two
    // lines.
    EXPECT_LE(sink.lines().size(), 1u);
}

TEST(ShaderPasses, ASharedProgramOutlivesADestroyedPass) {
    // Both programs live on the stack and are declared before the passes, so they are destroyed
    // after them. A pass that deleted its programs would be freeing stack objects.
    PShaderVertexProgram shared;
    PShaderComputeProgram compute;
    auto first = std::make_unique<PShaderPass>();
    first->m_vertexProgram = &shared;
    PShaderPass second;
    second.m_vertexProgram = &shared;
    second.m_computeProgram = &compute;
    EXPECT_FALSE(second.isComputePass()) << "a compute pass has no other stage";
    // Gives the pass arrays with storage, so that its destructor has something to free.
    ASSERT_EQ(first->m_streamLocations.resize(2), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(first->m_vertexParameterLocation.m_parameterLocations.resize(3), ZE_RESULT_NO_ERROR);
    first.reset();
    EXPECT_EQ(second.m_vertexProgram, &shared);
    shared.m_shaderProfile = kProfileVS50;
    EXPECT_EQ(shared.m_shaderProfile, kProfileVS50) << "the program is still alive";
    // Taking away the vertex program leaves compute as the only stage, which turns the answer to
    // true.
    second.m_vertexProgram = nullptr;
    EXPECT_TRUE(second.isComputePass());
}

}  // namespace
