// The register check of compiled programs.
// Implements: the instruction walk (lengths, extended opcode and operand
// tokens, custom-data blocks), the operand walk (immediates, index
// representations, relative addressing two levels deep), the declarations
// of temps, indexable temps, inputs and outputs (by their last index),
// samplers, resources, constant buffers, views, shared memory, the
// immediate constant buffer and the system-value registers, and the uses
// of each against them; the operands that name a resource, sampler, view,
// shared memory or stream of each instruction that reads or writes one
// (the translator takes any register there for the one it expects); the
// shader-model 5 limits on temps, register
// numbers, buffer, thread-group and phase sizes, which the translator
// would otherwise turn into that many variables.
#include "platform/d3d11/vulkan/program_registers.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Platform::D3D11 {
namespace {

enum Opcode : std::uint32_t {
    kCustomData = 0x35,
    kFirstDeclaration = 0x58,
    kDclTemps = 0x68,
    kDclIndexableTemp = 0x69,
    kLastDeclaration = 0x6A,
    kInterfaceCall = 0x78,
    kDclStream = 0x8F,
    kDclFunctionBody = 0x90,
    kDclUavTyped = 0x9C,
    kDclResourceStructured = 0xA2,
    kDclGsInstanceCount = 0xCE,
    kLastOpcode = 0xD9,
};

enum OperandType : std::uint32_t {
    kTemp = 0, kInput = 1, kOutput = 2, kIndexableTemp = 3, kImmediate32 = 4, kImmediate64 = 5, kSampler = 6, kResource = 7,
    kConstantBuffer = 8, kImmediateConstantBuffer = 9, kInputPrimitiveId = 11, kOutputDepth = 12, kOutputCoverageMask = 15,
    kOutputControlPointId = 22, kInputForkInstanceId = 23, kInputJoinInstanceId = 24, kInputControlPoint = 25,
    kOutputControlPoint = 26, kInputPatchConstant = 27, kInputDomainPoint = 28, kUnorderedAccessView = 30, kSharedMemory = 31,
    kInputThreadId = 32, kInputThreadGroupId = 33, kInputThreadIdInGroup = 34, kInputCoverageMask = 35,
    kInputThreadIdInGroupFlattened = 36, kInputGsInstanceId = 37, kOutputDepthGreaterEqual = 38, kOutputDepthLessEqual = 39,
    kOutputStencilRef = 41, kInnerCoverage = 42,
};

constexpr std::uint32_t kImmediateConstantBufferClass = 3;
constexpr std::uint32_t kMaxTemps = 4096;
constexpr std::uint32_t kMaxConstantBufferVectors = 4096;
constexpr std::uint32_t kMaxSharedMemoryBytes = 32768;
constexpr std::uint32_t kMaxThreadsPerGroup = 1024;
constexpr std::uint32_t kMaxPhaseInstances = 128;
constexpr std::uint32_t kMaxOutputVertices = 1024;

// Which register files an instruction's operand may name, by position.
struct OperandRule {
    std::uint32_t opcode;
    std::uint32_t position;
    std::uint64_t types;  // one bit per operand type
};

constexpr std::uint64_t bit(std::uint32_t type) { return std::uint64_t{1} << type; }
constexpr std::uint64_t kTextures = bit(kResource);
constexpr std::uint64_t kSamplers = bit(kSampler);
constexpr std::uint64_t kViews = bit(kUnorderedAccessView);
constexpr std::uint64_t kMemory = bit(kResource) | bit(kUnorderedAccessView) | bit(kSharedMemory);
constexpr std::uint64_t kWritable = bit(kUnorderedAccessView) | bit(kSharedMemory);
constexpr std::uint64_t kStreams = bit(16);
constexpr std::uint64_t kRasterizer = bit(14);

constexpr OperandRule kOperandRules[] = {
    {0x2D, 2, kTextures | kViews},                   // ld
    {0x2E, 2, kTextures},                            // ld_ms
    {0x3D, 2, kTextures | kViews},                   // resinfo
    {0x45, 2, kTextures}, {0x45, 3, kSamplers},      // sample
    {0x46, 2, kTextures}, {0x46, 3, kSamplers},      // sample_c
    {0x47, 2, kTextures}, {0x47, 3, kSamplers},      // sample_c_lz
    {0x48, 2, kTextures}, {0x48, 3, kSamplers},      // sample_l
    {0x49, 2, kTextures}, {0x49, 3, kSamplers},      // sample_d
    {0x4A, 2, kTextures}, {0x4A, 3, kSamplers},      // sample_b
    {0x6B, 2, kTextures}, {0x6B, 3, kSamplers},      // lod
    {0x6C, 2, kTextures}, {0x6C, 3, kSamplers},      // gather4
    {0x6D, 1, kTextures | kRasterizer},              // sample_pos
    {0x6E, 1, kTextures | kRasterizer},              // sample_info
    {0x75, 0, kStreams}, {0x76, 0, kStreams}, {0x77, 0, kStreams},  // emit, cut, emit-then-cut of a stream
    {0x79, 1, kTextures | kViews},                   // bufinfo
    {0x7E, 2, kTextures}, {0x7E, 3, kSamplers},      // gather4_c
    {0x7F, 3, kTextures}, {0x7F, 4, kSamplers},      // gather4_po
    {0x80, 3, kTextures}, {0x80, 4, kSamplers},      // gather4_po_c
    {0xA3, 2, kViews},                               // ld_uav_typed
    {0xA4, 0, kViews},                               // store_uav_typed
    {0xA5, 2, kMemory},                              // ld_raw
    {0xA6, 0, kWritable},                            // store_raw
    {0xA7, 3, kMemory},                              // ld_structured
    {0xA8, 0, kWritable},                            // store_structured
    {0xB2, 1, kViews}, {0xB3, 1, kViews},            // imm_atomic_alloc, imm_atomic_consume
};

// The rule of an operand position, if any: atomics take their memory first
// (0xA9 to 0xB1) or after their result (0xB4 to 0xBD).
std::uint64_t allowedTypes(std::uint32_t opcode, std::uint32_t position, bool& ruled) {
    ruled = true;
    if (opcode >= 0xA9 && opcode <= 0xB1 && position == 0) {
        return kWritable;
    }
    if (opcode >= 0xB4 && opcode <= 0xBD && position == 1) {
        return kWritable;
    }
    for (const OperandRule& rule : kOperandRules) {
        if (rule.opcode == opcode && rule.position == position) {
            return rule.types;
        }
    }
    ruled = false;
    return 0;
}

// The highest operand position with a rule, so that an instruction cut
// short of it is refused.
std::uint32_t ruledOperands(std::uint32_t opcode) {
    std::uint32_t count = 0;
    for (std::uint32_t position = 0; position < 6; ++position) {
        bool ruled = false;
        allowedTypes(opcode, position, ruled);
        if (ruled) {
            count = position + 1;
        }
    }
    return count;
}

constexpr std::uint32_t kLastOperandType = kInnerCoverage;

// The indices a register of each file needs: its number, and for inputs of
// a vertex or control point, indexable temps and constant buffers a second.
std::uint32_t neededDimensions(std::uint32_t type) {
    switch (type) {
        case kTemp: case kInput: case kOutput: case kSampler: case kResource: case kImmediateConstantBuffer: case 10:  // labels
        case 16: case kInputPatchConstant: case kUnorderedAccessView: case kSharedMemory:
            return 1;
        case kIndexableTemp: case kConstantBuffer: case kInputControlPoint: case kOutputControlPoint:
            return 2;
        default:
            return 0;
    }
}

constexpr std::uint64_t kInputTypes = bit(kInput) | bit(kInputPrimitiveId) | bit(kOutputControlPointId) | bit(kInputForkInstanceId) |
                                      bit(kInputJoinInstanceId) | bit(kInputControlPoint) | bit(kOutputControlPoint) |
                                      bit(kInputPatchConstant) | bit(kInputDomainPoint) | bit(kInputThreadId) | bit(kInputThreadGroupId) |
                                      bit(kInputThreadIdInGroup) | bit(kInputCoverageMask) | bit(kInputThreadIdInGroupFlattened) |
                                      bit(kInputGsInstanceId) | bit(kInnerCoverage);
constexpr std::uint64_t kOutputTypes = bit(kOutput) | bit(kOutputDepth) | bit(kOutputCoverageMask) | bit(kOutputDepthGreaterEqual) |
                                       bit(kOutputDepthLessEqual) | bit(kOutputStencilRef);

// The register files a declaration with a register operand may declare.
std::uint64_t declarableTypes(std::uint32_t opcode) {
    switch (opcode) {
        case 0x58: case 0xA1: case 0xA2: return kTextures;
        case 0x59: return bit(kConstantBuffer);
        case 0x5A: return kSamplers;
        case 0x5B: return bit(kInput) | bit(kOutput) | bit(kInputControlPoint) | bit(kOutputControlPoint) | bit(kInputPatchConstant);
        case 0x5F: case 0x60: case 0x61: case 0x62: case 0x63: case 0x64: return kInputTypes;
        case 0x65: case 0x66: case 0x67: return kOutputTypes;
        case kDclStream: return kStreams;
        case 0x9C: case 0x9D: case 0x9E: return kViews;
        case 0x9F: case 0xA0: return bit(kSharedMemory);
        default: return 0;
    }
}

// The shape of a declaration after its opcode token: whether a register
// operand comes first, and the words after it (-1 for a length of its own).
struct DeclarationShape {
    bool operand;
    int words;
};

DeclarationShape declarationShape(std::uint32_t opcode) {
    switch (opcode) {
        case 0x58: return {true, 1};    // resource, with its return types
        case 0x59: return {true, 0};    // constant buffer
        case 0x5A: return {true, 0};    // sampler
        case 0x5B: return {true, 1};    // index range, with its register count
        case 0x5C: case 0x5D: return {false, 0};  // geometry topologies, in the opcode token
        case 0x5E: return {false, 1};   // maximum output vertex count
        case 0x5F: case 0x62: case 0x65: return {true, 0};                          // input, pixel input, output
        case 0x60: case 0x61: case 0x63: case 0x64: case 0x66: case 0x67: return {true, 1};  // with a system value
        case kDclTemps: return {false, 1};
        case kDclIndexableTemp: return {false, 3};
        case kLastDeclaration: return {false, 0};  // global flags, in the opcode token
        case kDclStream: return {true, 0};
        case kDclFunctionBody: return {false, 1};
        case 0x93: case 0x94: case 0x95: case 0x96: case 0x97: return {false, 0};  // counts and tessellation modes, in the opcode token
        case 0x98: case 0x99: case 0x9A: return {false, 1};  // maximum tessellation factor, phase instance counts
        case 0x9B: return {false, 3};   // thread group
        case 0x9C: return {true, 1};    // typed view, with its return types
        case 0x9D: return {true, 0};    // raw view
        case 0x9E: return {true, 1};    // structured view, with its stride
        case 0x9F: return {true, 1};    // raw shared memory, with its bytes
        case 0xA0: return {true, 2};    // structured shared memory, with stride and count
        case 0xA1: return {true, 0};    // raw resource
        case 0xA2: return {true, 1};    // structured resource, with its stride
        case kDclGsInstanceCount: return {false, 1};
        default: return {false, -1};    // function tables and interfaces
    }
}

// The highest register number a declaration may give each register file.
std::uint32_t registerLimit(std::uint32_t type) {
    switch (type) {
        case 1: case 2: case 25: case 26: case 27: return 32;  // inputs, outputs, control points, patch constants
        case 6: return 16;                                   // samplers
        case 7: return 128;                                  // resources
        case 8: return 15;                                   // constant buffers
        case 16: return 4;                                   // streams
        case 30: return 64;                                  // unordered views
        case 31: return 8192;                                // shared memory
        default: return 1;                                   // system values: the one register
    }
}
constexpr int kMaxRelativeDepth = 2;
constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;

// One operand as read: its type and the immediate part of each index
// (kNoIndex, and no immediate, where the index is relative only). The flag
// is kept apart from the value: an immediate index of all ones names a
// register like any other.
struct Operand {
    std::uint32_t type = 0;
    std::uint32_t dimensions = 0;
    std::uint32_t index[3] = {kNoIndex, kNoIndex, kNoIndex};
    bool immediate[3] = {false, false, false};
    // Where the index that names the register stands: the last one for
    // inputs and outputs (the first picks a vertex or control point), else
    // the first.
    std::uint32_t registerPosition() const {
        const bool perVertex = type == kInput || type == kOutput || type == kInputControlPoint || type == kOutputControlPoint ||
                               type == kInputPatchConstant;
        return perVertex ? dimensions - 1 : 0;
    }
    std::uint32_t registerIndex() const { return dimensions == 0 ? 0 : index[registerPosition()]; }
    bool relativeOnly(std::uint32_t position) const { return dimensions > position && !immediate[position]; }
    bool registerRelativeOnly() const { return dimensions != 0 && relativeOnly(registerPosition()); }
};

class ProgramWalk {
public:
    ProgramWalk(const std::uint32_t* tokens, std::uint32_t count) : m_tokens(tokens), m_count(count) {}

    // One walk in program order, as the translator reads it: a register
    // is usable from its declaration on (a later temp declaration, as in
    // each hull-shader phase, sets the count anew).
    bool check(std::string& message) {
        std::uint32_t at = 2;
        while (at < m_count) {
            if (!instruction(at)) {
                message = m_reason;
                return false;
            }
        }
        return true;
    }

private:
    bool fail(const char* reason) {
        if (m_reason.empty()) {
            m_reason = reason;
        }
        return false;
    }

    // Reads one instruction at at and moves past it.
    bool instruction(std::uint32_t& at) {
        const std::uint32_t token = m_tokens[at];
        const std::uint32_t opcode = token & 0x7FF;
        if (opcode == kCustomData) {
            if (at + 1 >= m_count || m_tokens[at + 1] < 2 || m_tokens[at + 1] > m_count - at) {
                return fail("a custom-data block runs past the program");
            }
            if ((token >> 11) == kImmediateConstantBufferClass) {
                if (m_tokens[at + 1] - 2 > kMaxConstantBufferVectors * 4) {
                    return fail("the immediate constant buffer is past 4096 vectors");
                }
                m_immediateConstantBuffer = true;
            }
            at += m_tokens[at + 1];
            return true;
        }
        // The translator has no entry past the model's last opcode and would
        // read through a null one.
        if (opcode > kLastOpcode) {
            return fail("an instruction has an opcode past the shader model");
        }
        const std::uint32_t length = (token >> 24) & 0x7F;
        if (length == 0 || length > m_count - at) {
            return fail("an instruction runs past the program");
        }
        const std::uint32_t end = at + length;
        std::uint32_t p = at + 1;
        for (bool extended = (token >> 31) != 0; extended; ++p) {
            if (p >= end) {
                return fail("an instruction's extended tokens run past it");
            }
            extended = (m_tokens[p] >> 31) != 0;
        }
        at = end;
        const bool declaration = (opcode >= kFirstDeclaration && opcode <= kLastDeclaration) ||
                                 (opcode >= kDclStream && opcode <= kDclResourceStructured) || opcode == kDclGsInstanceCount;
        if (declaration) {
            return declare(opcode, p, end);
        }
        if (opcode == kInterfaceCall) {
            ++p;  // the call site's function index
        }
        std::uint32_t position = 0;
        for (; p < end; ++position) {
            Operand operand;
            if (!readOperand(p, end, operand, 0)) {
                return false;
            }
            if (!declared(operand)) {
                return fail("an instruction names a register that is not declared");
            }
            bool ruled = false;
            const std::uint64_t allowed = allowedTypes(opcode, position, ruled);
            if (ruled && (operand.type >= 64 || (allowed & bit(operand.type)) == 0)) {
                return fail("an instruction names a register of the wrong kind");
            }
        }
        if (position < ruledOperands(opcode)) {
            return fail("an instruction lacks an operand it needs");
        }
        return p == end || fail("an instruction's operands run past it");
    }

    bool declare(std::uint32_t opcode, std::uint32_t p, std::uint32_t end) {
        const DeclarationShape shape = declarationShape(opcode);
        Operand operand;
        if (shape.operand && !readOperand(p, end, operand, 0)) {
            return false;
        }
        // Declarations have a fixed shape; the translator reads them so.
        if (shape.words >= 0 && end - p != static_cast<std::uint32_t>(shape.words)) {
            return fail("a declaration is not of its instruction's length");
        }
        const std::uint32_t* words = m_tokens + p;
        if (!sizesWithinLimits(opcode, words)) {
            return fail("a declaration is past the shader model's limits");
        }
        if (opcode == kDclTemps) {
            m_temps = words[0];
            return true;
        }
        if (opcode == kDclIndexableTemp) {
            m_indexableTemps[words[0]] = words[1];
            return true;
        }
        if (!shape.operand) {
            return true;
        }
        if ((declarableTypes(opcode) & bit(operand.type)) == 0) {
            return fail("a declaration names a register of the wrong kind");
        }
        const std::uint32_t index = operand.registerIndex();
        if (index == kNoIndex || index >= registerLimit(operand.type) ||
            (operand.type == kConstantBuffer && (operand.dimensions != 2 || operand.index[1] > kMaxConstantBufferVectors)) ||
            (operand.dimensions == 2 && registerLimit(operand.type) == 32 && operand.index[0] > 32)) {
            return fail("a declaration names a register past the shader model's limits");
        }
        if (opcode != 0x5B) {  // an index range spans registers declared on their own
            m_declared.insert(key(operand.type, index));
        }
        return true;
    }

    // The limits on what a declaration's words count.
    static bool sizesWithinLimits(std::uint32_t opcode, const std::uint32_t* words) {
        switch (opcode) {
            case 0x5B:  // index range: the registers it spans
                return words[0] <= 32;
            case 0x5E:  // maximum output vertex count
                return words[0] <= kMaxOutputVertices;
            case kDclTemps:
                return words[0] <= kMaxTemps;
            case kDclIndexableTemp:
                return words[0] < kMaxTemps && words[1] <= kMaxTemps && words[2] >= 1 && words[2] <= 4;
            case 0x99: case 0x9A:  // fork and join phase instance counts
                return words[0] <= kMaxPhaseInstances;
            case 0x9B: {  // thread group
                const std::uint64_t x = words[0], y = words[1], z = words[2];
                return x >= 1 && y >= 1 && z >= 1 && x <= kMaxThreadsPerGroup && y <= kMaxThreadsPerGroup && z <= 64 && x * y * z <= kMaxThreadsPerGroup;
            }
            case 0x9F:  // raw shared memory: its bytes
                return words[0] >= 4 && words[0] <= kMaxSharedMemoryBytes && words[0] % 4 == 0;
            case 0xA0: {  // structured shared memory: stride and count
                const std::uint64_t bytes = static_cast<std::uint64_t>(words[0]) * words[1];
                return bytes >= 4 && bytes <= kMaxSharedMemoryBytes && words[0] % 4 == 0;
            }
            case kDclGsInstanceCount:
                return words[0] <= 32;
            default:
                return true;
        }
    }

    static std::uint64_t key(std::uint32_t type, std::uint32_t index) { return (static_cast<std::uint64_t>(type) << 32) | index; }

    bool declared(const Operand& operand) const {
        switch (operand.type) {
            case kTemp:
                return operand.relativeOnly(0) || operand.index[0] < m_temps;
            case kIndexableTemp: {
                const auto found = m_indexableTemps.find(operand.index[0]);
                return found != m_indexableTemps.end() && (operand.relativeOnly(1) || operand.index[1] < found->second);
            }
            case kImmediateConstantBuffer:
                return m_immediateConstantBuffer;
            case kInput: case kOutput: case kInputControlPoint: case kOutputControlPoint: case kInputPatchConstant:
            case kSampler: case kResource: case kConstantBuffer: case kUnorderedAccessView: case kSharedMemory: {
                return operand.registerRelativeOnly() || m_declared.count(key(operand.type, operand.registerIndex())) != 0;
            }
            case kInputPrimitiveId: case kOutputDepth: case kOutputCoverageMask: case kOutputControlPointId: case kInputForkInstanceId:
            case kInputJoinInstanceId: case kInputDomainPoint: case kInputThreadId: case kInputThreadGroupId: case kInputThreadIdInGroup:
            case kInputCoverageMask: case kInputThreadIdInGroupFlattened: case kInputGsInstanceId: case kOutputDepthGreaterEqual:
            case kOutputDepthLessEqual: case kOutputStencilRef: case kInnerCoverage:
                return m_declared.count(key(operand.type, 0)) != 0;
            default:
                return true;
        }
    }

    bool readOperand(std::uint32_t& p, std::uint32_t end, Operand& operand, int depth) {
        if (p >= end) {
            return fail("an operand runs past its instruction");
        }
        const std::uint32_t token = m_tokens[p++];
        for (bool extended = (token >> 31) != 0; extended; ++p) {
            if (p >= end) {
                return fail("an operand's extended tokens run past its instruction");
            }
            extended = (m_tokens[p] >> 31) != 0;
        }
        const std::uint32_t components = token & 3;
        operand.type = (token >> 12) & 0xFF;
        operand.dimensions = (token >> 20) & 3;
        if (operand.type > kLastOperandType) {
            return fail("an operand names an unknown kind of register");
        }
        if (operand.dimensions < neededDimensions(operand.type)) {
            return fail("an operand lacks the index of its register");
        }
        if (operand.type == kImmediate32 || operand.type == kImmediate64) {
            const std::uint32_t words = (components == 1 ? 1 : components == 2 ? 4 : 0) * (operand.type == kImmediate64 ? 2 : 1);
            if (words == 0 || words > end - p) {
                return fail("an immediate operand is malformed");
            }
            p += words;
            return true;
        }
        if (operand.dimensions == 3 && depth > 0) {
            return fail("a relative index has three dimensions");
        }
        for (std::uint32_t d = 0; d < operand.dimensions; ++d) {
            const std::uint32_t representation = (token >> (22 + 3 * d)) & 7;
            if (representation > 4) {
                return fail("an operand index has an unknown representation");
            }
            const std::uint32_t immediateWords = representation == 0 || representation == 3 ? 1 : representation == 1 || representation == 4 ? 2 : 0;
            if (immediateWords > end - p) {
                return fail("an operand index runs past its instruction");
            }
            if (immediateWords == 1) {
                operand.index[d] = m_tokens[p];
            } else if (immediateWords == 2) {
                operand.index[d] = m_tokens[p] != 0 ? kNoIndex - 1 : m_tokens[p + 1];
            }
            operand.immediate[d] = immediateWords != 0;
            p += immediateWords;
            if (representation >= 2) {
                if (depth >= kMaxRelativeDepth) {
                    return fail("relative indices nest too deeply");
                }
                Operand relative;
                if (!readOperand(p, end, relative, depth + 1)) {
                    return false;
                }
                if (!declared(relative)) {
                    return fail("a relative index names a register that is not declared");
                }
            }
        }
        return true;
    }

    const std::uint32_t* m_tokens;
    std::uint32_t m_count;
    std::uint32_t m_temps = 0;
    std::unordered_map<std::uint32_t, std::uint32_t> m_indexableTemps;
    std::unordered_set<std::uint64_t> m_declared;
    bool m_immediateConstantBuffer = false;
    std::string m_reason;
};

}  // namespace

bool checkProgramRegisters(const std::uint8_t* program, std::uint32_t size, std::string& message) {
    if (program == nullptr || size < 8) {
        message = "the program is cut short";
        return false;
    }
    std::uint32_t count = 0;
    std::memcpy(&count, program + 4, 4);
    if (count < 2 || count > size / 4) {
        message = "the program's length does not fit its chunk";
        return false;
    }
    // The chunk's bytes need not be aligned for 32-bit reads.
    std::vector<std::uint32_t> tokens(count);
    std::memcpy(tokens.data(), program, static_cast<std::size_t>(count) * 4);
    return ProgramWalk(tokens.data(), count).check(message);
}

}  // namespace Platform::D3D11
