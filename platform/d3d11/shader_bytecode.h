// The reader of shader bytecode that both devices use: the compiled
// container ("DXBC": checksum, chunks, input and output signatures) and
// SPIR-V modules (header, and the semantics of their input variables).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform::D3D11 {

enum class BytecodeKind : std::uint8_t { Container, SpirV };

// One element of an input or output signature.
struct SignatureElement {
    const char* semanticName;  // points into the bytecode
    // The name's length without a trailing index (SPIR-V keeps "TEXCOORD1").
    std::uint32_t semanticNameLength;
    std::uint32_t semanticIndex;
    std::uint32_t systemValue;
    std::uint32_t componentType;
    std::uint32_t registerIndex;
    std::uint8_t mask;
    std::uint8_t readWriteMask;
};

constexpr std::uint32_t kMaxSignatureElements = 32;

struct Signature {
    std::uint32_t count;
    SignatureElement elements[kMaxSignatureElements];
};

struct BytecodeInfo {
    BytecodeKind kind;
    // The shader program chunk ("SHDR" or "SHEX") of a container, or the
    // whole module of SPIR-V.
    const std::uint8_t* program;
    std::uint32_t programSize;
    // For a container the version token's program type (0 pixel, 1 vertex,
    // 2 geometry, 3 hull, 4 domain, 5 compute); 0xFFFFFFFF when unknown.
    std::uint32_t programType;
    bool hasInputSignature;
    Signature inputSignature;
    bool hasOutputSignature;
    Signature outputSignature;
};

// The checksum of a container: a digest over everything after the
// checksum field.
void containerChecksum(const std::uint8_t* bytes, std::size_t size, std::uint32_t out[4]);

// Reads and checks bytecode; false for anything malformed (sizes, offsets,
// checksum, names outside the chunk, more than 32 elements, a SPIR-V header
// or instruction stream that does not hold together).
bool readBytecode(const void* bytes, std::size_t size, BytecodeInfo* info);

// Whether the layout's elements (names compared without case) supply every
// element of the input signature that is not a system value.
struct InputElementName {
    const char* semanticName;
    std::uint32_t semanticIndex;
};
bool layoutMatchesSignature(const InputElementName* elements, std::uint32_t count, const Signature& signature);

}  // namespace Platform::D3D11
