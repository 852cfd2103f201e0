// Token encoding of shader-model 4 and 5 instructions and operands.
#include "tools/dxbc/dxbc_assembler.h"

#include <cstring>

namespace ZizuzTools {
namespace Dxbc {
namespace {

// Operand types.
enum : std::uint32_t {
    // These numbers go unchanged into the operand token from bit 12 up, so they belong to the
    // bytecode format and can't be renumbered.
    kTemp = 0, kInput = 1, kOutput = 2, kImmediate32 = 4, kSampler = 6, kResource = 7, kConstantBuffer = 8,
    kUnorderedView = 30, kThreadId = 32,
};

// Opcodes.
enum : std::uint32_t {
    // Format numbers too: each lands in the low bits of an instruction's first token.
    kAdd = 0, kDp4 = 17, kIadd = 30, kImad = 35, kIshl = 41, kLd = 45, kMad = 50, kMov = 54, kMul = 56, kRet = 62, kSample = 69,
    kDclResource = 88, kDclConstantBuffer = 89, kDclSampler = 90, kDclInput = 95, kDclInputPs = 98, kDclInputPsSiv = 100,
    kDclOutput = 101, kDclOutputSiv = 103, kDclTemps = 104, kDclGlobalFlags = 106, kDclThreadGroup = 155,
    kDclUnorderedRaw = 157, kDclUnorderedStructured = 158, kDclResourceRaw = 161, kLdRaw = 165, kStoreRaw = 166,
    kStoreStructured = 168, kImmAtomicAlloc = 178,
};

// The structured view's counter flag of its declaration.
constexpr std::uint32_t kHasCounter = 1u << 23;

// Only lower-case y, z and w are told apart; x and every other character give 0.
std::uint32_t componentOf(char c) {
    switch (c) {
        case 'y':
            return 1;
        case 'z':
            return 2;
        case 'w':
            return 3;
        default:
            return 0;
    }
}

// The number of indices matters as well as their values, since encode writes it into the token as
// the index dimension. Mask and swizzle keep the defaults, which read all four components in order
// (0xE4 is x, y, z, w at two bits each).
Operand registerOperand(std::uint32_t type, std::initializer_list<std::uint32_t> indices) {
    Operand operand;
    operand.m_type = type;
    operand.m_indices = indices;
    return operand;
}

// Samplers, resources and views named whole in declarations carry no components.
Operand wholeOperand(std::uint32_t type, std::uint32_t index) {
    Operand operand = registerOperand(type, {index});
    // Zero components make encode leave out the selection bits. A later mask or swizzle call sets
    // four again, which is how a view from u() becomes a store's destination.
    operand.m_components = 0;
    operand.m_selection = 0;
    operand.m_selector = 0;
    return operand;
}

}  // namespace

Operand Operand::mask(const char* components) const {
    Operand out = *this;
    out.m_components = 4;
    out.m_selection = 0;
    out.m_selector = 0;
    for (const char* c = components; *c != '\0'; ++c) {
        // One bit per component, so the order of the letters and repeats make no difference: "xy"
        // and "yx" both give 3.
        out.m_selector |= 1u << componentOf(*c);
    }
    return out;
}

Operand Operand::swizzle(const char* components) const {
    Operand out = *this;
    out.m_components = 4;
    // A single letter is its own selection mode, holding the component's number instead of four
    // two-bit fields. "z" gives selector 2, not a swizzle of zzzz.
    if (std::strlen(components) == 1) {
        out.m_selection = 2;
        out.m_selector = componentOf(components[0]);
        return out;
    }
    out.m_selection = 1;
    out.m_selector = 0;
    for (std::uint32_t i = 0; i < 4 && components[i] != '\0'; ++i) {
        // The i-th letter names the source of component i. "xyxx" gives 0 | 1 << 2 = 4. Places
        // past the end of a short string stay 0 and so read x, and letters after the fourth are
        // ignored.
        out.m_selector |= componentOf(components[i]) << (2 * i);
    }
    return out;
}

void Operand::encode(std::vector<std::uint32_t>& out) const {
    // The token holds a code for the component count, not the count itself: four components are
    // code 2.
    const std::uint32_t componentCode = m_components == 0 ? 0 : m_components == 1 ? 1 : 2;
    // Bits 0-1 hold the component code, 2-3 the selection, 4-11 the selector, 12 up the type and
    // 20 up the number of indices. r(0).mask("xy") becomes 0x00100032, followed by index 0. The
    // bits above the indices stay zero, which marks each index as a plain 32-bit number.
    std::uint32_t token = componentCode | m_type << 12 | static_cast<std::uint32_t>(m_indices.size()) << 20;
    // An immediate's values follow it in full, so the default swizzle must not get into its token.
    // Four values give 0x4002 and one gives 0x4001.
    if (m_components == 4 && m_type != kImmediate32) {
        token |= m_selection << 2 | m_selector << 4;
    }
    out.push_back(token);
    // Readers of the token expect the indices before the immediate values.
    out.insert(out.end(), m_indices.begin(), m_indices.end());
    out.insert(out.end(), m_values.begin(), m_values.end());
}

Operand r(std::uint32_t index) { return registerOperand(kTemp, {index}); }
Operand v(std::uint32_t index) { return registerOperand(kInput, {index}); }
Operand o(std::uint32_t index) { return registerOperand(kOutput, {index}); }
Operand cb(std::uint32_t slot, std::uint32_t element) { return registerOperand(kConstantBuffer, {slot, element}); }
Operand t(std::uint32_t index) { return registerOperand(kResource, {index}); }
Operand s(std::uint32_t index) { return wholeOperand(kSampler, index); }
Operand u(std::uint32_t index) { return wholeOperand(kUnorderedView, index); }
// This register has no number, hence no indices and an index dimension of 0.
Operand vThreadID() { return registerOperand(kThreadId, {}); }

Operand l(float value) {
    std::uint32_t bits;
    // Copies the float's bit pattern, where a cast would convert the number: 1.0f becomes
    // 0x3F800000.
    std::memcpy(&bits, &value, 4);
    return lu(bits);
}

Operand l(float x, float y, float z, float w) {
    Operand operand = registerOperand(kImmediate32, {});
    // The four values stand for x, y, z and w, and a destination's mask picks from them by place.
    for (float value : {x, y, z, w}) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        operand.m_values.push_back(bits);
    }
    return operand;
}

Operand lu(std::uint32_t value) {
    Operand operand = registerOperand(kImmediate32, {});
    // One component makes encode write the short form, with a single value after the token.
    operand.m_components = 1;
    operand.m_values = {value};
    return operand;
}

// Appends one whole instruction. The controls must come already shifted to their place and clear
// of the opcode and length bits. The operands are read during the call and their pointers aren't
// kept, so temporaries of the caller's expression are enough.
void Program::instruction(std::uint32_t opcode, std::uint32_t controls, std::initializer_list<const Operand*> operands,
                          std::initializer_list<std::uint32_t> extra) {
    const std::size_t start = m_tokens.size();
    // Holds the place of the first token, whose length is known only once the operands have been
    // encoded.
    m_tokens.push_back(0);
    for (const Operand* operand : operands) {
        operand->encode(m_tokens);
    }
    m_tokens.insert(m_tokens.end(), extra.begin(), extra.end());
    const std::uint32_t length = static_cast<std::uint32_t>(m_tokens.size() - start);
    // The length counts this token too. A mov of one immediate float to o(0).mask("w") takes 1 + 2
    // + 2 = 5 tokens, so it starts with 0x05000036. The field must stay below 128 to keep out of
    // the top bit.
    m_tokens[start] = opcode | controls | length << 24;
}

// The flags start at bit 11: flag 1 gives the token 0x0100086A.
void Program::dclGlobalFlags(std::uint32_t flags) { instruction(kDclGlobalFlags, flags << 11, {}); }

void Program::dclConstantBuffer(std::uint32_t slot, std::uint32_t elements) {
    // In a declaration the second index is the buffer's size in 16-byte elements, not an element
    // to read. The operand is a named local because the list takes its address.
    const Operand buffer = cb(slot, elements);
    instruction(kDclConstantBuffer, 0, {&buffer});
}

void Program::dclSampler(std::uint32_t slot) {
    const Operand sampler = s(slot);
    instruction(kDclSampler, 0, {&sampler});
}

void Program::dclResource(std::uint32_t slot, std::uint32_t dimension, std::uint32_t returnType) {
    const Operand resource = wholeOperand(kResource, slot);
    // The multiplication repeats the return type in four 4-bit fields, one per component: 5
    // becomes 0x5555. The dimension sits in the opcode token from bit 11.
    instruction(kDclResource, dimension << 11, {&resource}, {returnType * 0x1111u});
}

void Program::dclResourceRaw(std::uint32_t slot) {
    const Operand resource = wholeOperand(kResource, slot);
    instruction(kDclResourceRaw, 0, {&resource});
}

void Program::dclUnorderedRaw(std::uint32_t slot) {
    const Operand view = u(slot);
    instruction(kDclUnorderedRaw, 0, {&view});
}

void Program::dclUnorderedStructured(std::uint32_t slot, std::uint32_t stride, bool counter) {
    const Operand view = u(slot);
    // The stride is in bytes and follows the operand. The counter flag is needed for
    // immAtomicAlloc on this view.
    instruction(kDclUnorderedStructured, counter ? kHasCounter : 0, {&view}, {stride});
}

void Program::dclInput(const Operand& input) { instruction(kDclInput, 0, {&input}); }

void Program::dclInputPs(const Operand& input, std::uint32_t interpolation) {
    // The interpolation mode takes the same place from bit 11: linear (2) gives 0x1000.
    instruction(kDclInputPs, interpolation << 11, {&input});
}

void Program::dclInputPsSiv(const Operand& input, std::uint32_t interpolation, std::uint32_t name) {
    // The system value's number is a token of its own after the operand.
    instruction(kDclInputPsSiv, interpolation << 11, {&input}, {name});
}

void Program::dclOutput(const Operand& output) { instruction(kDclOutput, 0, {&output}); }

void Program::dclOutputSiv(const Operand& output, std::uint32_t name) { instruction(kDclOutputSiv, 0, {&output}, {name}); }

// The count has no operand token around it; it follows the opcode directly, as do the three sizes
// of a thread group.
void Program::dclTemps(std::uint32_t count) { instruction(kDclTemps, 0, {}, {count}); }

void Program::dclThreadGroup(std::uint32_t x, std::uint32_t y, std::uint32_t z) { instruction(kDclThreadGroup, 0, {}, {x, y, z}); }

void Program::mov(const Operand& to, const Operand& from) { instruction(kMov, 0, {&to, &from}); }
void Program::add(const Operand& to, const Operand& a, const Operand& b) { instruction(kAdd, 0, {&to, &a, &b}); }
void Program::mul(const Operand& to, const Operand& a, const Operand& b) { instruction(kMul, 0, {&to, &a, &b}); }
void Program::mad(const Operand& to, const Operand& a, const Operand& b, const Operand& c) { instruction(kMad, 0, {&to, &a, &b, &c}); }
void Program::dp4(const Operand& to, const Operand& a, const Operand& b) { instruction(kDp4, 0, {&to, &a, &b}); }
void Program::iadd(const Operand& to, const Operand& a, const Operand& b) { instruction(kIadd, 0, {&to, &a, &b}); }
void Program::imad(const Operand& to, const Operand& a, const Operand& b, const Operand& c) { instruction(kImad, 0, {&to, &a, &b, &c}); }
void Program::ishl(const Operand& to, const Operand& a, const Operand& b) { instruction(kIshl, 0, {&to, &a, &b}); }

void Program::sample(const Operand& to, const Operand& coordinates, const Operand& resource, const Operand& sampler) {
    instruction(kSample, 0, {&to, &coordinates, &resource, &sampler});
}

void Program::ld(const Operand& to, const Operand& address, const Operand& resource) { instruction(kLd, 0, {&to, &address, &resource}); }

void Program::ldRaw(const Operand& to, const Operand& address, const Operand& resource) {
    // The address counts bytes, whereas ld takes the number of an element.
    instruction(kLdRaw, 0, {&to, &address, &resource});
}

void Program::storeRaw(const Operand& to, const Operand& address, const Operand& value) {
    instruction(kStoreRaw, 0, {&to, &address, &value});
}

void Program::storeStructured(const Operand& to, const Operand& index, const Operand& offset, const Operand& value) {
    // The index picks the structure and the offset is a byte position inside it.
    instruction(kStoreStructured, 0, {&to, &index, &offset, &value});
}

// Hands out the next free index of the view's counter into the destination. The view is passed
// whole, without a mask.
void Program::immAtomicAlloc(const Operand& to, const Operand& view) { instruction(kImmAtomicAlloc, 0, {&to, &view}); }

void Program::ret() { instruction(kRet, 0, {}); }

}  // namespace Dxbc
}  // namespace ZizuzTools
