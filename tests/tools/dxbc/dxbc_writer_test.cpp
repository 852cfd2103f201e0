// The container writer against the hand-written fixture and the reader, and
// the dump.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/d3d11/shader_bytecode.h"
#include "tools/dxbc/dxbc_writer.h"

namespace {

using namespace ZizuzTools::Dxbc;

// Builds one small vertex shader container in memory, two inputs, one output and a single ret
// token, and puts it through the writer, the reader and the dump. The tests compare its bytes with
// a stored fixture, vary its stage and signatures and read the result back, and search its dump
// for known lines. The stored file and the checksum in the dump test both depend on this exact
// shape, so a change here breaks both.
Container fixtureShape() {
    Container container;
    container.m_inputs = {{"POSITION", 0, 0, 3, 0, 0xF, 0xF}, {"TEXCOORD", 1, 0, 3, 1, 0x3, 0x3}};
    container.m_outputs = {{"SV_Position", 0, 1, 3, 0, 0xF, 0xF}};
    container.m_programType = kVertex;
    container.m_tokens = {0x0100003E};
    return container;
}

TEST(DxbcWriter, WritesTheHandWrittenFixtureByteForByte) {
    std::ifstream file(ZIZUZ_TEST_DATA_DIR "/dxbc/vertex_position_texcoord.dxbc", std::ios::binary);
    const std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(file), {}};
    // A file that cannot be opened leaves the vector empty, so the test stops here with a size
    // instead of a long byte difference.
    ASSERT_EQ(expected.size(), 200u);
    EXPECT_EQ(writeContainer(fixtureShape()), expected);
}

TEST(DxbcWriter, EveryStageAndShapeReadsBack) {
    for (std::uint32_t type : {kPixel, kVertex, kGeometry, kHull, kDomain, kCompute}) {
        Container container = fixtureShape();
        container.m_programType = type;
        container.m_writeOutputs = type != kCompute;
        // The token count and value follow the stage number, so sizes differ between stages.
        // Vertex is 1 and gets three tokens; with the version and length tokens that makes (3 + 2)
        // * 4 = 20 bytes. Pixel is 0 and covers a program with no instruction tokens.
        container.m_tokens.assign(type * 3, 0xCAFE0000u + type);
        const std::vector<std::uint8_t> bytes = writeContainer(container);
        Platform::D3D11::BytecodeInfo info;
        ASSERT_TRUE(Platform::D3D11::readBytecode(bytes.data(), bytes.size(), &info)) << type;
        EXPECT_EQ(info.programType, type);
        EXPECT_EQ(info.programSize, (type * 3 + 2) * 4);
        EXPECT_EQ(info.hasOutputSignature, type != kCompute);
        EXPECT_EQ(info.inputSignature.count, 2u);
    }
    // With inputs switched off and no outputs listed, the container must still be readable.
    Container empty;
    empty.m_writeInputs = false;
    const std::vector<std::uint8_t> bytes = writeContainer(empty);
    Platform::D3D11::BytecodeInfo info;
    ASSERT_TRUE(Platform::D3D11::readBytecode(bytes.data(), bytes.size(), &info));
    EXPECT_FALSE(info.hasInputSignature);
    EXPECT_EQ(info.outputSignature.count, 0u);
}

TEST(DxbcWriter, TheDumpShowsProgramAndSignatures) {
    std::vector<std::uint8_t> bytes = writeContainer(fixtureShape());
    const std::string text = dumpContainer(bytes);
    EXPECT_NE(text.find("container, 200 bytes, checksum D22123C0 B0377E62 03757247 0B346B42, 3 chunks"), std::string::npos) << text;
    // The single ret counts together with the version and length tokens, hence three.
    EXPECT_NE(text.find("program: vertex 5.0, 3 tokens"), std::string::npos) << text;
    EXPECT_NE(text.find("  TEXCOORD 1 register 1 system 0 type 3 mask 0x3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("outputs: 1 elements\n  SV_Position 0"), std::string::npos) << text;
    // One flipped bit makes the contents disagree with the stored checksum, and the dump then
    // refuses the whole container. Recomputing the checksum in place is enough to have it accepted
    // again.
    bytes[100] ^= 1;
    EXPECT_EQ(dumpContainer(bytes), "not a well-formed shader container or module\n");
    updateChecksum(bytes);
    EXPECT_NE(dumpContainer(bytes), "not a well-formed shader container or module\n") << "a fresh checksum makes it whole again";
}

}  // namespace
