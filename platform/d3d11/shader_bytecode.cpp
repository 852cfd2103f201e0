// Reading compiled shader containers and SPIR-V modules.
#include "platform/d3d11/shader_bytecode.h"

#include <cstring>

namespace Platform::D3D11 {
namespace {

// Reads shader bytecode, either a chunked container or a SPIR-V module, into one BytecodeInfo, and
// matches input layouts against the signature found. readBytecode clears the result and picks the
// reader by the first four bytes; the container reader verifies the checksum before it trusts any
// offset, while the SPIR-V reader builds an input signature from decorations. The results point
// into the caller's bytes instead of copying them, so those bytes must outlive the info.
// layoutMatchesSignature then compares semantic names and indices, leaving system values out.
constexpr std::uint32_t fourCC(char a, char b, char c, char d) {
    // The inner casts to 8 bits keep a negative char from spreading its sign over the upper bytes.
    return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8 | std::uint32_t(std::uint8_t(c)) << 16 |
           std::uint32_t(std::uint8_t(d)) << 24;
}

// The first letter lands in the low byte, matching what load32 makes of the same four bytes in a
// file: 'D', 'X', 'B', 'C' gives 0x43425844.
constexpr std::uint32_t kContainer = fourCC('D', 'X', 'B', 'C');
constexpr std::uint32_t kInputSignature = fourCC('I', 'S', 'G', 'N');
constexpr std::uint32_t kOutputSignature = fourCC('O', 'S', 'G', 'N');
constexpr std::uint32_t kProgram = fourCC('S', 'H', 'D', 'R');
constexpr std::uint32_t kProgramExtended = fourCC('S', 'H', 'E', 'X');
constexpr std::uint32_t kSpirVMagic = 0x07230203;
constexpr std::size_t kHeaderSize = 32;

std::uint32_t load32(const std::uint8_t* at) {
    // Assembled byte by byte, so the address needs no alignment and the result does not depend on
    // the host's byte order.
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

// The digest rounds, applied to one 64-byte block.
void digestBlock(std::uint32_t state[4], const std::uint8_t block[64]) {
    static constexpr std::uint32_t kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    static constexpr std::uint32_t kTable[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    std::uint32_t words[16];
    for (int index = 0; index < 16; ++index) {
        words[index] = load32(block + index * 4);
    }
    std::uint32_t a = state[0];
    std::uint32_t b = state[1];
    std::uint32_t c = state[2];
    std::uint32_t d = state[3];
    // Four groups of 16 steps, each group with its own mixing function and its own order of
    // reading the words. Step 16 takes word 81 % 16 = 1, step 32 word 101 % 16 = 5, step 48 word
    // 0.
    for (std::uint32_t step = 0; step < 64; ++step) {
        std::uint32_t f = 0;
        std::uint32_t word = 0;
        if (step < 16) {
            f = (b & c) | (~b & d);
            word = step;
        } else if (step < 32) {
            f = (d & b) | (~d & c);
            word = (5 * step + 1) % 16;
        } else if (step < 48) {
            f = b ^ c ^ d;
            word = (3 * step + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            word = (7 * step) % 16;
        }
        const std::uint32_t rotated = a + f + kTable[step] + words[word];
        a = d;
        d = c;
        c = b;
        // Rotates left. The shifts lie between 4 and 23, so neither shift reaches 32, which would
        // be undefined.
        b = b + ((rotated << kShifts[step]) | (rotated >> (32 - kShifts[step])));
    }
    // Adding to the old state instead of replacing it chains the blocks, so they must be fed in
    // file order.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void store32(std::uint8_t* at, std::uint32_t value) {
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
    at[2] = std::uint8_t(value >> 16);
    at[3] = std::uint8_t(value >> 24);
}

// Offsets in a signature count from the start of the chunk's data, not of the container. A false
// return can leave signature partly filled.
bool readSignature(const std::uint8_t* chunk, std::uint32_t size, Signature* signature) {
    if (size < 8) {
        return false;
    }
    const std::uint32_t count = load32(chunk);
    const std::uint32_t first = load32(chunk + 4);
    // The order keeps size - first from wrapping, and the product is taken in 64 bits so that a
    // large count can't wrap to a small one. Two elements starting at 8 need 8 + 48 = 56 bytes.
    if (count > kMaxSignatureElements || first > size || std::uint64_t{count} * 24 > size - first) {
        return false;
    }
    signature->count = count;
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::uint8_t* element = chunk + first + index * 24;
        const std::uint32_t nameOffset = load32(element);
        // A terminator must lie inside the chunk; the strlen below depends on it to stay in
        // bounds.
        if (nameOffset >= size || std::memchr(chunk + nameOffset, 0, size - nameOffset) == nullptr) {
            return false;
        }
        SignatureElement& out = signature->elements[index];
        out.semanticName = reinterpret_cast<const char*>(chunk + nameOffset);
        out.semanticNameLength = static_cast<std::uint32_t>(std::strlen(out.semanticName));
        out.semanticIndex = load32(element + 4);
        out.systemValue = load32(element + 8);
        out.componentType = load32(element + 12);
        out.registerIndex = load32(element + 16);
        out.mask = element[20];
        out.readWriteMask = element[21];
    }
    return true;
}

// Expects the container tag to be checked already. Past it come the 16-byte checksum, a word that
// must be 1, the total size and the chunk count, then the table of chunk offsets.
bool readContainer(const std::uint8_t* bytes, std::size_t size, BytecodeInfo* info) {
    // The length test comes first because the loads after it read header bytes; readBytecode
    // guarantees just 4. The stored size must equal the given one, so trailing bytes are refused.
    if (size < kHeaderSize || load32(bytes + 20) != 1 || load32(bytes + 24) != size) {
        return false;
    }
    std::uint32_t checksum[4];
    containerChecksum(bytes, size, checksum);
    for (int word = 0; word < 4; ++word) {
        if (load32(bytes + 4 + word * 4) != checksum[word]) {
            return false;
        }
    }
    const std::uint32_t chunks = load32(bytes + 28);
    // Limits the table to the bytes present, which also keeps chunks * 4 from overflowing below.
    if (chunks > (size - kHeaderSize) / 4) {
        return false;
    }
    for (std::uint32_t index = 0; index < chunks; ++index) {
        const std::uint32_t offset = load32(bytes + kHeaderSize + index * 4);
        // A chunk starts after the offset table and leaves 8 bytes for its tag and size. With 3
        // chunks the lowest offset is 32 + 12 = 44.
        if (offset < kHeaderSize + chunks * 4 || offset > size - 8) {
            return false;
        }
        const std::uint32_t tag = load32(bytes + offset);
        const std::uint32_t chunkSize = load32(bytes + offset + 4);
        if (chunkSize > size - offset - 8) {
            return false;
        }
        const std::uint8_t* data = bytes + offset + 8;
        if (tag == kInputSignature) {
            // A second signature of the same kind is refused rather than replacing the first.
            // Chunks with other tags are skipped once their bounds hold.
            if (info->hasInputSignature || !readSignature(data, chunkSize, &info->inputSignature)) {
                return false;
            }
            info->hasInputSignature = true;
        } else if (tag == kOutputSignature) {
            if (info->hasOutputSignature || !readSignature(data, chunkSize, &info->outputSignature)) {
                return false;
            }
            info->hasOutputSignature = true;
        } else if (tag == kProgram || tag == kProgramExtended) {
            // The version token, then the length of the program in tokens.
            if (info->program != nullptr || chunkSize < 8 || load32(data + 4) > chunkSize / 4 || load32(data + 4) < 2) {
                return false;
            }
            info->program = data;
            info->programSize = chunkSize;
            // The upper half of the version token is the program type: 0x00010050 gives 1.
            info->programType = load32(data) >> 16;
        }
    }
    // Signatures may be absent, but a container without a program is refused.
    return info->program != nullptr;
}

// A module is whole instructions after a five-word header; the semantic
// names of input variables come from their string decorations.
bool readSpirV(const std::uint8_t* bytes, std::size_t size, BytecodeInfo* info) {
    constexpr std::uint32_t kOpDecorateString = 5632;
    constexpr std::uint32_t kUserSemantic = 5635;
    constexpr std::uint32_t kOpVariable = 59;
    constexpr std::uint32_t kInputStorage = 1;
    constexpr std::uint32_t kOpDecorate = 71;
    constexpr std::uint32_t kLocation = 30;
    // The magic is read in little-endian order, so a byte-swapped module is refused. The word at
    // byte 12 is the id bound, which can't be 0 in a valid module.
    if (size < 20 || size % 4 != 0 || load32(bytes) != kSpirVMagic || load32(bytes + 12) == 0) {
        return false;
    }
    const std::size_t words = size / 4;
    struct Semantic {
        std::uint32_t id;
        const char* name;
    } semantics[kMaxSignatureElements];
    std::uint32_t semanticCount = 0;
    std::uint32_t inputs[kMaxSignatureElements];
    std::uint32_t inputCount = 0;
    // Locations of decorated ids: the register an input element reads.
    struct Location {
        std::uint32_t id;
        std::uint32_t location;
    } locations[kMaxSignatureElements * 2];
    std::uint32_t locationCount = 0;
    // One pass collects names, locations and input variables separately. They are joined by id
    // afterwards, so it does not matter which comes first in the module.
    for (std::size_t at = 5; at < words;) {
        const std::uint32_t first = load32(bytes + at * 4);
        const std::uint32_t length = first >> 16;
        const std::uint32_t opcode = first & 0xFFFF;
        // A length of 0 would keep the loop in place forever; one past the end would let the
        // operand reads leave the module.
        if (length == 0 || length > words - at) {
            return false;
        }
        const std::uint8_t* operands = bytes + (at + 1) * 4;
        if (opcode == kOpDecorateString && length >= 4 &&
            load32(operands + 4) == kUserSemantic) {
            const auto* text = reinterpret_cast<const char*>(operands + 8);
            // Three words go to the opcode, target and decoration, and the rest is text: a length
            // of 6 leaves 12 bytes, which must include the terminator.
            if (std::memchr(text, 0, (length - 3) * 4) == nullptr || semanticCount == kMaxSignatureElements) {
                return false;
            }
            semantics[semanticCount++] = {load32(operands), text};
        } else if (opcode == kOpDecorate && length == 4 && load32(operands + 4) == kLocation) {
            // A full table drops further locations without failing; the inputs concerned fall back
            // to their order of declaration.
            if (locationCount < kMaxSignatureElements * 2) {
                locations[locationCount++] = {load32(operands), load32(operands + 8)};
            }
        } else if (opcode == kOpVariable && length >= 4 && load32(operands + 8) == kInputStorage) {
            if (inputCount == kMaxSignatureElements) {
                return false;
            }
            // The operands are the result type, the result id and the storage class; the id is
            // what decorations refer to.
            inputs[inputCount++] = load32(operands + 4);
        }
        at += length;
    }
    info->program = bytes;
    info->programSize = static_cast<std::uint32_t>(size);
    // Inputs without a semantic name add no element, so a module can pass with an empty signature.
    for (std::uint32_t input = 0; input < inputCount; ++input) {
        for (std::uint32_t semantic = 0; semantic < semanticCount; ++semantic) {
            if (semantics[semantic].id != inputs[input]) {
                continue;
            }
            // Ids named twice can pair into more elements than a signature holds.
            if (info->inputSignature.count == kMaxSignatureElements) {
                return false;
            }
            // A trailing number is the semantic index: "TEXCOORD1".
            const char* name = semantics[semantic].name;
            std::size_t length = std::strlen(name);
            std::size_t digits = length;
            while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') {
                --digits;
            }
            SignatureElement& element = info->inputSignature.elements[info->inputSignature.count++];
            // System values ("SV_VertexID") come from the device, not a layout.
            const bool systemValue = length > 3 && (name[0] == 'S' || name[0] == 's') && (name[1] == 'V' || name[1] == 'v') &&
                                     name[2] == '_';
            // The position among the inputs stands in when no location is found. If an id has
            // several, the last one wins.
            std::uint32_t registerIndex = input;
            for (std::uint32_t location = 0; location < locationCount; ++location) {
                if (locations[location].id == inputs[input]) {
                    registerIndex = locations[location].location;
                }
            }
            // The name still points at the full text, so its length excludes the digits:
            // "TEXCOORD1" is stored with length 8 and index 1, and "COLOR" keeps index 0. Readers
            // must use the length, not the terminator.
            element = {name, static_cast<std::uint32_t>(digits), 0, systemValue ? 1u : 0u, 0, registerIndex, 0xF, 0xF};
            // Stops after nine digits, as 999999999 still fits in 32 bits.
            for (std::size_t digit = digits; digit < length && digit < digits + 9; ++digit) {
                element.semanticIndex = element.semanticIndex * 10 + std::uint32_t(name[digit] - '0');
            }
        }
    }
    info->hasInputSignature = info->inputSignature.count != 0;
    return true;
}

// Takes a by length, since it may run on into index digits, and b by its terminator. Case is
// folded for ASCII letters alone.
bool sameNameIgnoringCase(const char* a, std::uint32_t length, const char* b) {
    for (std::uint32_t index = 0; index < length; ++index) {
        char x = a[index];
        char y = b[index];
        // Ends before reading past a shorter b.
        if (y == '\0') {
            return false;
        }
        x = (x >= 'a' && x <= 'z') ? char(x - 32) : x;
        y = (y >= 'a' && y <= 'z') ? char(y - 32) : y;
        if (x != y) {
            return false;
        }
    }
    // Both must end together, so "COLOR" does not match "COLORS".
    return b[length] == '\0';
}

}  // namespace

// Each signature element that is not a system value needs a layout element with the same name and
// index. Extra layout elements are fine, and an empty signature matches any layout, even one with
// none.
bool layoutMatchesSignature(const InputElementName* elements, std::uint32_t count, const Signature& signature) {
    for (std::uint32_t wanted = 0; wanted < signature.count; ++wanted) {
        const SignatureElement& element = signature.elements[wanted];
        if (element.systemValue != 0) {
            continue;
        }
        bool found = false;
        for (std::uint32_t given = 0; given < count && !found; ++given) {
            // The null test has to come first, because the name comparison reads through the
            // pointer.
            found = elements[given].semanticName != nullptr && elements[given].semanticIndex == element.semanticIndex &&
                    sameNameIgnoringCase(element.semanticName, element.semanticNameLength, elements[given].semanticName);
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

void containerChecksum(const std::uint8_t* bytes, std::size_t size, std::uint32_t out[4]) {
    std::uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    // Skips the tag and the stored checksum, which can't cover itself.
    const std::uint8_t* data = bytes + 20;
    const std::uint32_t length = size > 20 ? static_cast<std::uint32_t>(size - 20) : 0;
    const std::uint32_t bits = length * 8;
    std::uint32_t whole = length & ~63u;
    for (std::uint32_t at = 0; at < whole; at += 64) {
        digestBlock(state, data + at);
    }
    const std::uint32_t left = length - whole;
    std::uint8_t block[64] = {};
    // The last block must fit the bit count in front, the data, a marker byte and a closing word
    // at byte 60. With 56 bytes left that is 4 + 56 + 1 = 61, one too many, so the data gets a
    // block of its own.
    if (left >= 56) {
        std::memcpy(block, data + whole, left);
        block[left] = 0x80;
        digestBlock(state, block);
        // The block is used twice; without clearing, old data would enter the final digest.
        std::memset(block, 0, sizeof block);
        store32(block, bits);
        store32(block + 60, (bits >> 2) | 1);
    } else {
        // For a length of 100, 64 bytes are digested above and 36 are left: 800 goes to bytes 0 to
        // 3, the data to 4 to 39, the marker to 40 and 201 to the last word.
        store32(block, bits);
        std::memcpy(block + 4, data + whole, left);
        block[4 + left] = 0x80;
        store32(block + 60, (bits >> 2) | 1);
    }
    digestBlock(state, block);
    std::memcpy(out, state, sizeof state);
}

// A false return can leave info partly filled, so its fields count only after true.
bool readBytecode(const void* bytes, std::size_t size, BytecodeInfo* info) {
    if (bytes == nullptr || info == nullptr || size < 4) {
        return false;
    }
    // Both readers rely on this: the duplicate tests need null pointers and false flags, and the
    // SPIR-V reader appends from a count of 0.
    std::memset(static_cast<void*>(info), 0, sizeof *info);
    // Stands for an unknown type. The SPIR-V reader leaves it so; a container's program chunk
    // replaces it.
    info->programType = 0xFFFFFFFF;
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    if (load32(data) == kContainer) {
        info->kind = BytecodeKind::Container;
        return readContainer(data, size, info);
    }
    // Anything without the container tag is tried as SPIR-V, whose magic test turns away the rest.
    info->kind = BytecodeKind::SpirV;
    return readSpirV(data, size, info);
}

}  // namespace Platform::D3D11
