// The assembler's tokens against hand-assembled ones, and the test shaders'
// twins as containers of their stage.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/d3d11/shader_bytecode.h"
#include "tools/dxbc/dxbc_assembler.h"
#include "tools/dxbc/dxbc_writer.h"
#include "tools/dxbc/test_shader_twins.h"

namespace {

using namespace ZizuzTools::Dxbc;

// Checks the assembler from two sides. The first test writes one instruction at a time into a
// Program and compares the token words with a hand-assembled list. The second walks the list of
// test shader twins, writes each by its name, parses the bytes with the platform's bytecode reader
// and compares the program type with the stage that the name's ending implies. Exact encodings are
// pinned by the first test alone; the second looks at the container and its stage, not at the
// instructions inside.
TEST(DxbcAssembler, InstructionsEncodeAsTheTokenFormatSays) {
    // The text only labels a failure and is not parsed, so it has to be kept in step with m_write
    // by hand.
    struct Case {
        const char* m_text;
        std::function<void(Program&)> m_write;
        std::vector<std::uint32_t> m_tokens;
    };
    // A row's first token holds the opcode in its low bits and the instruction's length in tokens
    // from bit 24 up. So mov o0.w, l(1.0) starts with 0x05000036, five tokens of opcode 0x36; then
    // come the destination operand, its register 0, the marker of a one-value immediate and
    // 0x3F800000, the bits of 1.0f.
    const Case cases[] = {
        {"ret", [](Program& p) { p.ret(); }, {0x0100003E}},
        {"dcl_globalFlags refactoringAllowed", [](Program& p) { p.dclGlobalFlags(1); }, {0x0100086A}},
        {"dcl_constantbuffer cb0[1], immediateIndexed", [](Program& p) { p.dclConstantBuffer(0, 1); }, {0x04000059, 0x00208E46, 0, 1}},
        {"dcl_sampler s0, mode_default", [](Program& p) { p.dclSampler(0); }, {0x0300005A, 0x00106000, 0}},
        {"dcl_resource_texture2d (float,float,float,float) t0", [](Program& p) { p.dclResource(0, kDimensionTexture2D); },
         {0x04001858, 0x00107000, 0, 0x5555}},
        {"dcl_input_ps linear v1.xyzw", [](Program& p) { p.dclInputPs(v(1).mask("xyzw"), kInterpolationLinear); },
         {0x03001062, 0x001010F2, 1}},
        {"dcl_output_siv o0.xyzw, position", [](Program& p) { p.dclOutputSiv(o(0).mask("xyzw"), kNamePosition); },
         {0x04000067, 0x001020F2, 0, 1}},
        {"dcl_input vThreadID.x", [](Program& p) { p.dclInput(vThreadID().mask("x")); }, {0x0200005F, 0x00020012}},
        {"dcl_thread_group 4, 1, 1", [](Program& p) { p.dclThreadGroup(4, 1, 1); }, {0x0400009B, 4, 1, 1}},
        {"dcl_uav_structured_opc u0, 4", [](Program& p) { p.dclUnorderedStructured(0, 4, true); }, {0x0480009E, 0x0011E000, 0, 4}},
        {"mov o0.w, l(1.0)", [](Program& p) { p.mov(o(0).mask("w"), l(1.0f)); }, {0x05000036, 0x00102082, 0, 0x00004001, 0x3F800000}},
        {"add o0.xy, v0.xyxx, cb0[0].xyxx", [](Program& p) { p.add(o(0).mask("xy"), v(0).swizzle("xyxx"), cb(0, 0).swizzle("xyxx")); },
         {0x08000000, 0x00102032, 0, 0x00101046, 0, 0x00208046, 0, 0}},
        {"sample o0.xyzw, v1.xyxx, t0.xyzw, s0",
         [](Program& p) { p.sample(o(0).mask("xyzw"), v(1).swizzle("xyxx"), t(0).swizzle("xyzw"), s(0)); },
         {0x09000045, 0x001020F2, 0, 0x00101046, 1, 0x00107E46, 0, 0x00106000, 0}},
        {"store_raw u0.x, r0.x, r1.x", [](Program& p) { p.storeRaw(u(0).mask("x"), r(0).swizzle("x"), r(1).swizzle("x")); },
         {0x070000A6, 0x0011E012, 0, 0x0010000A, 0, 0x0010000A, 1}},
        {"imm_atomic_alloc r0.x, u0", [](Program& p) { p.immAtomicAlloc(r(0).mask("x"), u(0)); }, {0x050000B2, 0x00100012, 0, 0x0011E000, 0}},
        {"mov r0.zw, l(0, 0, 0, 1.0)", [](Program& p) { p.mov(r(0).mask("zw"), l(0.0f, 0.0f, 0.0f, 1.0f)); },
         {0x08000036, 0x001000C2, 0, 0x00004002, 0, 0, 0, 0x3F800000}},
    };
    for (const Case& c : cases) {
        // A new Program for each row, since tokens() would otherwise still hold the rows before
        // it.
        Program program;
        c.m_write(program);
        EXPECT_EQ(program.tokens(), c.m_tokens) << c.m_text;
    }
}

TEST(DxbcAssembler, EveryTwinIsAContainerOfItsShadersStage) {
    const std::vector<TestShaderTwin>& twins = testShaderTwins();
    // A changed number of twins has to be entered here too; the assertion also keeps an empty list
    // from passing the loop unchecked.
    ASSERT_EQ(twins.size(), 9u);
    for (const TestShaderTwin& twin : twins) {
        const std::vector<std::uint8_t> bytes = writeTestShaderTwin(twin.m_name);
        Platform::D3D11::BytecodeInfo info;
        ASSERT_TRUE(Platform::D3D11::readBytecode(bytes.data(), bytes.size(), &info)) << twin.m_name;
        const std::string name = twin.m_name;
        // The size test comes first because size() - 3 would wrap around for a shorter name. A
        // name without either ending counts as compute, so a twin of another stage needs its own
        // case here.
        const std::uint32_t stage = name.size() > 3 && name.compare(name.size() - 3, 3, "_vs") == 0   ? kVertex
                                    : name.size() > 3 && name.compare(name.size() - 3, 3, "_ps") == 0 ? kPixel
                                                                                                       : kCompute;
        EXPECT_EQ(info.programType, stage) << twin.m_name;
    }
    // An unknown name is reported by an empty result, which a caller can test for.
    EXPECT_TRUE(writeTestShaderTwin("no_such_shader").empty());
}

}  // namespace
