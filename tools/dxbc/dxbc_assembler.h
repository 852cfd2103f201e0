// An assembler of shader-model 4 and 5 programs into the tokens of a
// container's program chunk: the declarations and the arithmetic, sampling,
// typed load, raw and structured buffer and append instructions that test and demo
// shaders use, with operands written as in the assembly text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ZizuzTools {
namespace Dxbc {

// One operand: a register (with its mask, swizzle or single component), a
// buffer element or an immediate value.
class Operand {
public:
    // A destination's components, "xy" and so on.
    Operand mask(const char* components) const;
    // A source's components, "xyxx" and so on; one letter selects one component.
    Operand swizzle(const char* components) const;

    // The operand's tokens: the operand token, its indices, its immediate values.
    void encode(std::vector<std::uint32_t>& out) const;

    std::uint32_t m_type = 0;
    // 0, 1 or 4 components.
    std::uint32_t m_components = 4;
    // 0 mask, 1 swizzle, 2 one component.
    std::uint32_t m_selection = 1;
    std::uint32_t m_selector = 0xE4;
    std::vector<std::uint32_t> m_indices;
    std::vector<std::uint32_t> m_values;
};

// Registers and values.
Operand r(std::uint32_t index);
Operand v(std::uint32_t index);
Operand o(std::uint32_t index);
Operand cb(std::uint32_t slot, std::uint32_t element);
Operand t(std::uint32_t index);
Operand s(std::uint32_t index);
Operand u(std::uint32_t index);
Operand vThreadID();
Operand l(float value);
Operand l(float x, float y, float z, float w);
Operand lu(std::uint32_t value);

// System values of signatures and system-value declarations.
constexpr std::uint32_t kNamePosition = 1;
// Interpolation modes of pixel-shader inputs.
constexpr std::uint32_t kInterpolationLinear = 2;
constexpr std::uint32_t kInterpolationLinearNoPerspective = 4;
// Resource dimensions.
constexpr std::uint32_t kDimensionBuffer = 1;
constexpr std::uint32_t kDimensionTexture2D = 3;
// Return types, one per component of a resource declaration.
constexpr std::uint32_t kReturnFloat = 5;
constexpr std::uint32_t kReturnUint = 4;

// The tokens of a program, after its version and length tokens.
class Program {
public:
    // Declarations.
    void dclGlobalFlags(std::uint32_t flags);
    void dclConstantBuffer(std::uint32_t slot, std::uint32_t elements);
    void dclSampler(std::uint32_t slot);
    void dclResource(std::uint32_t slot, std::uint32_t dimension, std::uint32_t returnType = kReturnFloat);
    void dclResourceRaw(std::uint32_t slot);
    void dclUnorderedRaw(std::uint32_t slot);
    void dclUnorderedStructured(std::uint32_t slot, std::uint32_t stride, bool counter);
    void dclInput(const Operand& input);
    void dclInputPs(const Operand& input, std::uint32_t interpolation);
    void dclInputPsSiv(const Operand& input, std::uint32_t interpolation, std::uint32_t name);
    void dclOutput(const Operand& output);
    void dclOutputSiv(const Operand& output, std::uint32_t name);
    void dclTemps(std::uint32_t count);
    void dclThreadGroup(std::uint32_t x, std::uint32_t y, std::uint32_t z);

    // Instructions.
    void mov(const Operand& to, const Operand& from);
    void add(const Operand& to, const Operand& a, const Operand& b);
    void mul(const Operand& to, const Operand& a, const Operand& b);
    void mad(const Operand& to, const Operand& a, const Operand& b, const Operand& c);
    void dp4(const Operand& to, const Operand& a, const Operand& b);
    void iadd(const Operand& to, const Operand& a, const Operand& b);
    void imad(const Operand& to, const Operand& a, const Operand& b, const Operand& c);
    void ishl(const Operand& to, const Operand& a, const Operand& b);
    void sample(const Operand& to, const Operand& coordinates, const Operand& resource, const Operand& sampler);
    void ld(const Operand& to, const Operand& address, const Operand& resource);
    void ldRaw(const Operand& to, const Operand& address, const Operand& resource);
    void storeRaw(const Operand& to, const Operand& address, const Operand& value);
    void storeStructured(const Operand& to, const Operand& index, const Operand& offset, const Operand& value);
    void immAtomicAlloc(const Operand& to, const Operand& view);
    void ret();

    const std::vector<std::uint32_t>& tokens() const { return m_tokens; }

private:
    void instruction(std::uint32_t opcode, std::uint32_t controls, std::initializer_list<const Operand*> operands,
                     std::initializer_list<std::uint32_t> extra = {});

    std::vector<std::uint32_t> m_tokens;
};

}  // namespace Dxbc
}  // namespace ZizuzTools
