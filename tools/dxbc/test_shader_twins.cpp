// The test shaders' twins, instruction by instruction as their HLSL reads.
#include "tools/dxbc/test_shader_twins.h"

#include <cstring>

#include "tools/dxbc/dxbc_assembler.h"
#include "tools/dxbc/dxbc_writer.h"

namespace ZizuzTools {
namespace Dxbc {
namespace {

// Bit 0 of the flags; dclGlobalFlags moves it to its place in the token.
constexpr std::uint32_t kRefactoringAllowed = 1;
constexpr std::uint32_t kFloat = 3;

// Outputs carry the components never written in their second mask: none here.
SignatureEntry output(const char* name, std::uint32_t index, std::uint32_t systemValue, std::uint32_t reg, std::uint8_t mask) {
    return {name, index, systemValue, kFloat, reg, mask, 0};
}

// The read mask tells which of the components the shader really uses; 0 marks an input that is
// listed but never read.
SignatureEntry input(const char* name, std::uint32_t index, std::uint32_t systemValue, std::uint32_t reg, std::uint8_t mask,
                     std::uint8_t read) {
    return {name, index, systemValue, kFloat, reg, mask, read};
}

// The signatures and the program are not checked against each other: registers and masks given
// here must agree with the declarations in the token stream. Version 5.0 comes from Container's
// defaults.
std::vector<std::uint8_t> finish(std::uint32_t type, std::vector<SignatureEntry> inputs, std::vector<SignatureEntry> outputs,
                                 const Program& program) {
    Container container;
    container.m_programType = type;
    container.m_inputs = std::move(inputs);
    container.m_outputs = std::move(outputs);
    container.m_tokens = program.tokens();
    return writeContainer(container);
}

// The colour shaders' vertex output: SV_Position, then COLOR0.
std::vector<SignatureEntry> colourOutputs() {
    return {output("SV_Position", 0, kNamePosition, 0, 0xF), output("COLOR", 0, 0, 1, 0xF)};
}

// Shared by colourVs and transformVs, so a change here needs both programs' declarations changed.
// The position has only x and y (mask 0x3).
std::vector<SignatureEntry> colourInputs() {
    return {input("POSITION", 0, 0, 0, 0x3, 0x3), input("COLOR", 0, 0, 1, 0xF, 0xF)};
}

std::vector<std::uint8_t> colourVs() {
    Program p;
    p.dclGlobalFlags(kRefactoringAllowed);
    p.dclConstantBuffer(0, 1);
    p.dclInput(v(0).mask("xy"));
    p.dclInput(v(1).mask("xyzw"));
    p.dclOutputSiv(o(0).mask("xyzw"), kNamePosition);
    p.dclOutput(o(1).mask("xyzw"));
    // The offset in constant 0 moves x and y; the swizzle's last two letters only fill it up, as
    // the mask writes just two components.
    p.add(o(0).mask("xy"), v(0).swizzle("xyxx"), cb(0, 0).swizzle("xyxx"));
    // Depth comes from the same constant, so it is equal for all vertices of a draw.
    p.mov(o(0).mask("z"), cb(0, 0).swizzle("z"));
    p.mov(o(0).mask("w"), l(1.0f));
    p.mov(o(1).mask("xyzw"), v(1).swizzle("xyzw"));
    p.ret();
    return finish(kVertex, colourInputs(), colourOutputs(), p);
}

std::vector<std::uint8_t> colourPs() {
    Program p;
    p.dclGlobalFlags(kRefactoringAllowed);
    p.dclInputPs(v(1).mask("xyzw"), kInterpolationLinear);
    p.dclOutput(o(0).mask("xyzw"));
    p.mov(o(0).mask("xyzw"), v(1).swizzle("xyzw"));
    p.ret();
    // The position is in the signature though the program neither declares nor reads it, so that
    // the list matches the vertex shader's outputs and the colour stays in register 1.
    return finish(kPixel, {input("SV_Position", 0, kNamePosition, 0, 0xF, 0), input("COLOR", 0, 0, 1, 0xF, 0xF)},
                  {output("SV_Target", 0, 0, 0, 0xF)}, p);
}

std::vector<std::uint8_t> texturedVs() {
    Program p;
    p.dclGlobalFlags(kRefactoringAllowed);
    p.dclInput(v(0).mask("xy"));
    p.dclInput(v(1).mask("xy"));
    p.dclOutputSiv(o(0).mask("xyzw"), kNamePosition);
    p.dclOutput(o(1).mask("xy"));
    p.mov(o(0).mask("xy"), v(0).swizzle("xyxx"));
    // A masked move takes values by place, so z gets the third (0) and w the fourth (1); the first
    // two are unused.
    p.mov(o(0).mask("zw"), l(0.0f, 0.0f, 0.0f, 1.0f));
    p.mov(o(1).mask("xy"), v(1).swizzle("xyxx"));
    p.ret();
    return finish(kVertex, {input("POSITION", 0, 0, 0, 0x3, 0x3), input("TEXCOORD", 0, 0, 1, 0x3, 0x3)},
                  {output("SV_Position", 0, kNamePosition, 0, 0xF), output("TEXCOORD", 0, 0, 1, 0x3)}, p);
}

std::vector<std::uint8_t> texturedPs() {
    Program p;
    p.dclGlobalFlags(kRefactoringAllowed);
    p.dclSampler(0);
    p.dclResource(0, kDimensionTexture2D);
    p.dclInputPs(v(1).mask("xy"), kInterpolationLinear);
    p.dclOutput(o(0).mask("xyzw"));
    // The coordinates need two components only. Sampler and texture are both slot 0, as declared
    // above.
    p.sample(o(0).mask("xyzw"), v(1).swizzle("xyxx"), t(0).swizzle("xyzw"), s(0));
    p.ret();
    return finish(kPixel, {input("SV_Position", 0, kNamePosition, 0, 0xF, 0), input("TEXCOORD", 0, 0, 1, 0x3, 0x3)},
                  {output("SV_Target", 0, 0, 0, 0xF)}, p);
}

std::vector<std::uint8_t> transformVs() {
    Program p;
    p.dclGlobalFlags(kRefactoringAllowed);
    // Seven elements: four matrix rows, then the colour's two factors and its addend.
    p.dclConstantBuffer(0, 7);
    p.dclInput(v(0).mask("xy"));
    p.dclInput(v(1).mask("xyzw"));
    p.dclOutputSiv(o(0).mask("xyzw"), kNamePosition);
    p.dclOutput(o(1).mask("xyzw"));
    p.dclTemps(1);
    // The position needs a register of its own because each dp4 below reads all four components,
    // with z = 0 and w = 1 filled in.
    p.mov(r(0).mask("xy"), v(0).swizzle("xyxx"));
    p.mov(r(0).mask("zw"), l(0.0f, 0.0f, 0.0f, 1.0f));
    const char* const rows[4] = {"x", "y", "z", "w"};
    for (std::uint32_t row = 0; row < 4; ++row) {
        // One row gives one output component. A row 0 of (2, 0, 0, 3) and a position x of 1 give 2
        // * 1 + 3 * 1 = 5.
        p.dp4(o(0).mask(rows[row]), cb(0, row).swizzle("xyzw"), r(0).swizzle("xyzw"));
    }
    // Reuses r0 for the colour, so it must stay after the loop, which still needs the position
    // there.
    p.mul(r(0).mask("xyzw"), v(1).swizzle("xyzw"), cb(0, 4).swizzle("xyzw"));
    // The colour ends as v1 * cb[4] * cb[5] + cb[6].
    p.mad(o(1).mask("xyzw"), r(0).swizzle("xyzw"), cb(0, 5).swizzle("xyzw"), cb(0, 6).swizzle("xyzw"));
    p.ret();
    return finish(kVertex, colourInputs(), colourOutputs(), p);
}

// The compute shaders' common head: constant word 0 as the base, and four
// threads a group, numbered by vThreadID.x. Views are declared by each.
Program computeProgram(void (*declareViews)(Program&), std::uint32_t temps) {
    Program p;
    p.dclGlobalFlags(kRefactoringAllowed);
    p.dclConstantBuffer(0, 1);
    // A plain function pointer, so the lambdas passed in can't capture anything. It runs here to
    // keep the views among the declarations, ahead of the instructions that callers append.
    declareViews(p);
    p.dclInput(vThreadID().mask("x"));
    p.dclTemps(temps);
    p.dclThreadGroup(4, 1, 1);
    return p;
}

std::vector<std::uint8_t> fillCs() {
    Program p = computeProgram([](Program& views) { views.dclUnorderedRaw(0); }, 2);
    // Raw views are addressed in bytes, so the thread number is multiplied by 4.
    p.ishl(r(0).mask("x"), vThreadID().swizzle("x"), lu(2));
    // Stores number * 3 + base: with base 10, thread 2 writes 16 at byte 8.
    p.imad(r(1).mask("x"), vThreadID().swizzle("x"), lu(3), cb(0, 0).swizzle("x"));
    p.storeRaw(u(0).mask("x"), r(0).swizzle("x"), r(1).swizzle("x"));
    p.ret();
    return finish(kCompute, {}, {}, p);
}

std::vector<std::uint8_t> copyCs() {
    Program p = computeProgram(
        [](Program& views) {
            views.dclResourceRaw(0);
            views.dclUnorderedRaw(0);
        },
        2);
    p.ishl(r(0).mask("x"), vThreadID().swizzle("x"), lu(2));
    p.ldRaw(r(1).mask("x"), r(0).swizzle("x"), t(0).swizzle("xxxx"));
    // Doubles the loaded word and adds the base, in place: 7 with base 1 becomes 15. It goes back
    // to the byte address it was read from.
    p.imad(r(1).mask("x"), r(1).swizzle("x"), lu(2), cb(0, 0).swizzle("x"));
    p.storeRaw(u(0).mask("x"), r(0).swizzle("x"), r(1).swizzle("x"));
    p.ret();
    return finish(kCompute, {}, {}, p);
}

std::vector<std::uint8_t> typedCopyCs() {
    Program p = computeProgram(
        [](Program& views) {
            views.dclResource(0, kDimensionBuffer, kReturnUint);
            views.dclUnorderedRaw(0);
        },
        2);
    // A typed buffer is addressed by element, so the thread number goes in unshifted; only the
    // store needs bytes. Thread 3 reads element 3 and writes at byte 12.
    p.ld(r(0).mask("x"), vThreadID().swizzle("xxxx"), t(0).swizzle("xyzw"));
    p.iadd(r(0).mask("x"), r(0).swizzle("x"), cb(0, 0).swizzle("x"));
    p.ishl(r(1).mask("x"), vThreadID().swizzle("x"), lu(2));
    p.storeRaw(u(0).mask("x"), r(1).swizzle("x"), r(0).swizzle("x"));
    p.ret();
    return finish(kCompute, {}, {}, p);
}

std::vector<std::uint8_t> appendCs() {
    // Four bytes make one word per element, and the counter is what the allocation below counts
    // with.
    Program p = computeProgram([](Program& views) { views.dclUnorderedStructured(0, 4, true); }, 1);
    // Each thread gets a slot of its own, but which thread gets which isn't fixed, so the output's
    // order may vary.
    p.immAtomicAlloc(r(0).mask("x"), u(0));
    // The value goes to y because x still holds the slot for the store.
    p.iadd(r(0).mask("y"), vThreadID().swizzle("x"), cb(0, 0).swizzle("x"));
    p.storeStructured(u(0).mask("x"), r(0).swizzle("x"), lu(0), r(0).swizzle("y"));
    p.ret();
    return finish(kCompute, {}, {}, p);
}

}  // namespace

const std::vector<TestShaderTwin>& testShaderTwins() {
    // Built on the first call and kept, so the returned reference stays valid. The names double as
    // the file names that the twins command writes.
    static const std::vector<TestShaderTwin> kTwins = {
        {"append_cs", appendCs},   {"colour_ps", colourPs},     {"colour_vs", colourVs},       {"copy_cs", copyCs},
        {"fill_cs", fillCs},       {"textured_ps", texturedPs}, {"textured_vs", texturedVs}, {"transform_vs", transformVs},
        {"typed_copy_cs", typedCopyCs},
    };
    return kTwins;
}

std::vector<std::uint8_t> writeTestShaderTwin(const char* name) {
    for (const TestShaderTwin& twin : testShaderTwins()) {
        if (std::strcmp(twin.m_name, name) == 0) {
            return twin.m_write();
        }
    }
    // An unknown name gives an empty vector, which no real twin does, since each has at least a
    // header.
    return {};
}

}  // namespace Dxbc
}  // namespace ZizuzTools
