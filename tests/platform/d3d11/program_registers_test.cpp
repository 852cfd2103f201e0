// The register check that compiled programs pass before translation: every
// test shader's twin passes, and programs changed the ways that once
// stopped or overran the translator are refused with the reason, through
// the Vulkan device's shader intake too.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/vulkan/program_registers.h"
#include "platform/d3d11/vulkan/shader_intake.h"
#include "tools/dxbc/dxbc_writer.h"
#include "tools/dxbc/test_shader_twins.h"

namespace {

using Platform::D3D11::checkProgramRegisters;

// Where the program's tokens start in a container.
std::size_t programOffset(const std::vector<std::uint8_t>& container) {
    for (std::size_t at = 0; at + 8 <= container.size(); ++at) {
        if (std::memcmp(&container[at], "SHEX", 4) == 0 || std::memcmp(&container[at], "SHDR", 4) == 0) {
            return at + 8;
        }
    }
    return 0;
}

bool checkContainer(const std::vector<std::uint8_t>& container, std::string& message) {
    const std::size_t at = programOffset(container);
    return at != 0 && checkProgramRegisters(&container[at], static_cast<std::uint32_t>(container.size() - at), message);
}

TEST(ProgramRegisters, EveryTestShaderTwinPasses) {
    for (const ZizuzTools::Dxbc::TestShaderTwin& twin : ZizuzTools::Dxbc::testShaderTwins()) {
        std::string message;
        EXPECT_TRUE(checkContainer(twin.m_write(), message)) << twin.m_name << ": " << message;
    }
}

struct Change {
    const char* what;
    std::uint32_t token;  // of the append twin's program
    std::uint32_t value;
    const char* reason;
};

// The append twin's tokens: 2 global flags, 3 constant buffer, 7 structured
// view, 11 thread id input, 13 temps, 15 thread group, 19 imm_atomic_alloc
// (22 and 23 its view), 24 iadd, 31 store_structured, 40 ret.
const Change kChanges[] = {
    {"an undeclared view", 23, 0x24000000u, "an instruction names a register that is not declared"},
    {"a view index of all ones", 23, 0xFFFFFFFFu, "an instruction names a register that is not declared"},
    {"a view without its index", 22, 0x0001E000u, "an operand lacks the index of its register"},
    {"a stream where a view belongs", 22, 0x00110000u, "an instruction names a register of the wrong kind"},
    {"a thread id where a view belongs", 22, 0x00020000u, "an instruction names a register of the wrong kind"},
    {"millions of temps", 14, 0x00E10002u, "a declaration is past the shader model's limits"},
    {"no temps for the temp used", 14, 0, "an instruction names a register that is not declared"},
    {"an index range declaring the view", 7, 0x0480005Bu, "a declaration names a register of the wrong kind"},
    {"flags whose length swallows the program", 2, 0x2700086Au, "a declaration is not of its instruction's length"},
    {"a thread group of 2048", 16, 2048, "a declaration is past the shader model's limits"},
    {"an instruction longer than the program", 31, 0x7F0000A8u, "an instruction runs past the program"},
    {"an operand of an unknown kind", 28, 0x0026800Au, "an operand names an unknown kind of register"},
    {"the first opcode past the model", 24, 0x070000DAu, "an instruction has an opcode past the shader model"},
    {"an opcode far past the model", 24, 0x070003B3u, "an instruction has an opcode past the shader model"},
    {"the largest opcode", 24, 0x070007FFu, "an instruction has an opcode past the shader model"},
};

TEST(ProgramRegisters, ChangedProgramsAreRefusedWithTheirReason) {
    const std::vector<std::uint8_t> twin = ZizuzTools::Dxbc::writeTestShaderTwin("append_cs");
    const std::size_t program = programOffset(twin);
    ASSERT_NE(program, 0u);
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        std::vector<std::uint8_t> changed = twin;
        std::memcpy(&changed[program + change.token * 4], &change.value, 4);
        ZizuzTools::Dxbc::updateChecksum(changed);
        std::string message;
        EXPECT_FALSE(checkContainer(changed, message));
        EXPECT_EQ(message, change.reason);
        // The intake refuses it before the translator sees it.
        Platform::D3D11::PreparedShader prepared;
        std::string intakeMessage;
        EXPECT_EQ(Platform::D3D11::prepareShader(changed.data(), changed.size(), Platform::D3D11::ShaderStage::Compute, prepared, intakeMessage),
                  static_cast<long>(E_INVALIDARG));
        EXPECT_EQ(intakeMessage, change.reason);
    }
}

// A vertex shader whose signature packs two inputs into one register would
// need two vertex attributes at one location: the intake refuses it, and
// the same shader with the inputs in their own registers passes.
TEST(ProgramRegisters, VertexInputsPackedIntoOneRegisterAreRefused) {
    std::vector<std::uint8_t> twin = ZizuzTools::Dxbc::writeTestShaderTwin("textured_vs");
    Platform::D3D11::PreparedShader prepared;
    std::string message;
    ASSERT_EQ(Platform::D3D11::prepareShader(twin.data(), twin.size(), Platform::D3D11::ShaderStage::Vertex, prepared, message),
              static_cast<long>(S_OK))
        << message;
    ASSERT_EQ(prepared.inputs.size(), 2u);
    EXPECT_NE(prepared.inputs[0].location, prepared.inputs[1].location);
    std::size_t signature = 0;
    for (std::size_t at = 0; at + 4 <= twin.size(); ++at) {
        if (std::memcmp(&twin[at], "ISGN", 4) == 0) {
            signature = at;
            break;
        }
    }
    ASSERT_NE(signature, 0u);
    // The chunk's header and element count, then 24 bytes an element with
    // its register 16 bytes in: TEXCOORD goes to POSITION's register 0.
    const std::uint32_t shared = 0;
    std::memcpy(&twin[signature + 16 + 24 + 16], &shared, 4);
    ZizuzTools::Dxbc::updateChecksum(twin);
    EXPECT_EQ(Platform::D3D11::prepareShader(twin.data(), twin.size(), Platform::D3D11::ShaderStage::Vertex, prepared, message),
              static_cast<long>(E_INVALIDARG));
    EXPECT_EQ(message, "two vertex inputs share one register");
}

TEST(ProgramRegisters, CutProgramsAreRefused) {
    const std::uint8_t tooShort[4] = {0x50, 0, 5, 0};
    std::string message;
    EXPECT_FALSE(checkProgramRegisters(tooShort, sizeof tooShort, message));
    EXPECT_EQ(message, "the program is cut short");
    const std::uint32_t longerThanChunk[2] = {0x00050050u, 9};
    EXPECT_FALSE(checkProgramRegisters(reinterpret_cast<const std::uint8_t*>(longerThanChunk), sizeof longerThanChunk, message));
    EXPECT_EQ(message, "the program's length does not fit its chunk");
    // A custom-data block whose length runs past the program.
    const std::uint32_t customData[4] = {0x00050050u, 4, 0x00001835u, 40};
    EXPECT_FALSE(checkProgramRegisters(reinterpret_cast<const std::uint8_t*>(customData), sizeof customData, message));
    EXPECT_EQ(message, "a custom-data block runs past the program");
}

}  // namespace
