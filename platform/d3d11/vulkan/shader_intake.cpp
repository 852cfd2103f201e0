// The Vulkan device's shader intake.
// Implements: Direct3D containers (checked by the shared reader) translated
// by vkd3d-shader (shader models 4.0 to 5.0) with the binding scheme as its
// interface, UAV counters where it asks for them; SPIR-V taken as it is, the
// hidden counters its compiler links to views moved to those views' counter
// bindings; both checked by the SPIR-V validator for Vulkan 1.0 before any
// driver sees them;
// the entry point's execution model against the stage; descriptor bindings
// read from the module and moved into the stage's range; vertex inputs with
// their semantics and locations.
// Code that makes the translator fail one of its own assertions is refused
// like any other (what the translator held then is lost).
// Does not: shader-model 5.1 resource arrays and register spaces, stream
// output, registers past t15, s15, b15 and u7 (refused with a log line by the
// caller).
#include "platform/d3d11/vulkan/shader_intake.h"

#include <spirv-tools/libspirv.h>
#include <vkd3d_shader.h>

#include <cstring>
#include <map>

#include "platform/d3d11/shader_bytecode.h"
#include "platform/d3d11/vulkan/abort_guard.h"
#include "platform/d3d11/vulkan/program_registers.h"
#include "platform/d3d11/state_checks.h"
#include "platform/d3d11/windows_types.h"

namespace Platform::D3D11 {
namespace {

constexpr std::uint32_t kProgramTypes[kShaderStageCount] = {kVertexProgram, kPixelProgram, kGeometryProgram,
                                                           kHullProgram,   kDomainProgram, kComputeProgram};
// SPIR-V execution models of the stages.
constexpr std::uint32_t kExecutionModels[kShaderStageCount] = {0, 4, 3, 1, 2, 5};

std::vector<vkd3d_shader_resource_binding> interfaceBindings() {
    std::vector<vkd3d_shader_resource_binding> bindings;
    auto add = [&](vkd3d_shader_descriptor_type type, std::uint32_t count, std::uint32_t base, unsigned flags) {
        for (std::uint32_t i = 0; i < count; ++i) {
            vkd3d_shader_resource_binding binding{};
            binding.type = type;
            binding.register_index = i;
            binding.shader_visibility = VKD3D_SHADER_VISIBILITY_ALL;
            binding.flags = flags;
            binding.binding = {0, base + i, 1};
            bindings.push_back(binding);
        }
    };
    add(VKD3D_SHADER_DESCRIPTOR_TYPE_CBV, kBindingSlots, kConstantBufferBinding, VKD3D_SHADER_BINDING_FLAG_BUFFER);
    add(VKD3D_SHADER_DESCRIPTOR_TYPE_SRV, kBindingSlots, kResourceBinding, VKD3D_SHADER_BINDING_FLAG_BUFFER | VKD3D_SHADER_BINDING_FLAG_IMAGE);
    // The translator looks samplers up as image bindings.
    add(VKD3D_SHADER_DESCRIPTOR_TYPE_SAMPLER, kBindingSlots, kSamplerBinding, VKD3D_SHADER_BINDING_FLAG_IMAGE);
    add(VKD3D_SHADER_DESCRIPTOR_TYPE_UAV, kUnorderedSlots, kUnorderedBinding,
        VKD3D_SHADER_BINDING_FLAG_BUFFER | VKD3D_SHADER_BINDING_FLAG_IMAGE);
    return bindings;
}

bool translate(const void* code, std::size_t length, std::vector<std::uint32_t>& words, std::string& message) {
    static const std::vector<vkd3d_shader_resource_binding> bindings = interfaceBindings();
    vkd3d_shader_uav_counter_binding counters[kUnorderedSlots]{};
    for (std::uint32_t i = 0; i < kUnorderedSlots; ++i) {
        counters[i].register_index = i;
        counters[i].shader_visibility = VKD3D_SHADER_VISIBILITY_ALL;
        counters[i].binding = {0, kCounterBinding + i, 1};
    }
    vkd3d_shader_spirv_target_info target{};
    target.type = VKD3D_SHADER_STRUCTURE_TYPE_SPIRV_TARGET_INFO;
    target.entry_point = "main";
    target.environment = VKD3D_SHADER_SPIRV_ENVIRONMENT_VULKAN_1_0;
    vkd3d_shader_interface_info interface{};
    interface.type = VKD3D_SHADER_STRUCTURE_TYPE_INTERFACE_INFO;
    interface.next = &target;
    interface.bindings = bindings.data();
    interface.binding_count = static_cast<unsigned>(bindings.size());
    interface.uav_counters = counters;
    interface.uav_counter_count = kUnorderedSlots;
    vkd3d_shader_compile_info info{};
    info.type = VKD3D_SHADER_STRUCTURE_TYPE_COMPILE_INFO;
    info.next = &interface;
    info.source = {code, length};
    info.source_type = VKD3D_SHADER_SOURCE_DXBC_TPF;
    info.target_type = VKD3D_SHADER_TARGET_SPIRV_BINARY;
    info.log_level = VKD3D_SHADER_LOG_ERROR;
    struct Call {
        const vkd3d_shader_compile_info* info;
        vkd3d_shader_code out;
        char* messages;
        int result;
    } call{&info, {}, nullptr, -1};
    // The translator checks some malformed code with assertions: such code
    // ends the call, not the process.
    const bool returned = runCatchingAbort(
        [](void* argument) {
            auto* c = static_cast<Call*>(argument);
            c->result = vkd3d_shader_compile(c->info, &c->out, &c->messages);
        },
        &call);
    if (!returned) {
        message = "the translator stopped on a failed check of its own";
        return false;
    }
    const int result = call.result;
    vkd3d_shader_code& out = call.out;
    char* messages = call.messages;
    if (messages != nullptr) {
        message = messages;
        vkd3d_shader_free_messages(messages);
    }
    if (result < 0) {
        if (message.empty()) {
            message = "the translator refused the code (" + std::to_string(result) + ")";
        }
        return false;
    }
    words.resize(out.size / 4);
    std::memcpy(words.data(), out.code, words.size() * 4);
    vkd3d_shader_free_shader_code(&out);
    return true;
}

bool validate(const std::vector<std::uint32_t>& words, std::string& message) {
    spv_context context = spvContextCreate(SPV_ENV_VULKAN_1_0);
    spv_diagnostic diagnostic = nullptr;
    const spv_result_t result = spvValidateBinary(context, words.data(), words.size(), &diagnostic);
    if (result != SPV_SUCCESS) {
        message = diagnostic != nullptr && diagnostic->error != nullptr ? diagnostic->error : "the SPIR-V does not validate";
    }
    spvDiagnosticDestroy(diagnostic);
    spvContextDestroy(context);
    return result == SPV_SUCCESS;
}

// What the module's variables are bound as, with the bindings moved to the stage's range.
bool reflect(PreparedShader& shader, std::string& message) {
    enum : std::uint32_t {
        kOpEntryPoint = 15, kOpTypeImage = 25, kOpTypeSampler = 26, kOpTypeSampledImage = 27, kOpTypeArray = 28,
        kOpTypeRuntimeArray = 29, kOpTypeStruct = 30, kOpTypePointer = 32, kOpVariable = 59, kOpDecorate = 71,
    };
    enum : std::uint32_t {
        kDecorationBlock = 2, kDecorationBufferBlock = 3, kDecorationBinding = 33, kDecorationSet = 34, kDecorationCounterBuffer = 5634,
        kOpDecorateId = 332,
    };
    std::vector<std::uint32_t>& words = shader.words;
    struct Type {
        std::uint32_t op = 0;
        std::uint32_t a = 0;  // image: dim; pointer: storage class; array: element
        std::uint32_t b = 0;  // image: sampled; pointer: pointee
    };
    std::map<std::uint32_t, Type> types;
    std::map<std::uint32_t, std::uint32_t> variables;  // id -> pointer type
    std::map<std::uint32_t, std::size_t> bindingWord;   // id -> index of its Binding literal
    std::map<std::uint32_t, std::size_t> setWord;
    std::map<std::uint32_t, std::uint32_t> blocks;      // struct id -> Block or BufferBlock
    std::map<std::uint32_t, std::uint32_t> counterOf;   // counter variable -> the view's variable
    bool stageMatches = false;
    for (std::size_t at = 5; at < words.size();) {
        const std::uint32_t length = words[at] >> 16;
        const std::uint32_t opcode = words[at] & 0xFFFF;
        if (length == 0 || at + length > words.size()) {
            message = "a truncated SPIR-V instruction";
            return false;
        }
        const std::uint32_t* op = &words[at + 1];
        switch (opcode) {
            case kOpEntryPoint:
                stageMatches = stageMatches || op[0] == kExecutionModels[static_cast<int>(shader.stage)];
                break;
            case kOpTypeImage:
                if (length >= 9) types[op[0]] = {opcode, op[2], op[6]};
                break;
            case kOpTypeSampler:
            case kOpTypeSampledImage:
            case kOpTypeStruct:
                if (length >= 2) types[op[0]] = {opcode, 0, 0};
                break;
            case kOpTypeArray:
            case kOpTypeRuntimeArray:
                if (length >= 3) types[op[0]] = {opcode, op[1], 0};
                break;
            case kOpTypePointer:
                if (length >= 4) types[op[0]] = {opcode, op[1], op[2]};
                break;
            case kOpVariable:
                if (length >= 4) variables[op[1]] = op[0];
                break;
            case kOpDecorate:
                if (length >= 4 && op[1] == kDecorationBinding) bindingWord[op[0]] = at + 3;
                if (length >= 4 && op[1] == kDecorationSet) setWord[op[0]] = at + 3;
                if (length >= 3 && (op[1] == kDecorationBlock || op[1] == kDecorationBufferBlock)) blocks[op[0]] = op[1];
                break;
            case kOpDecorateId:
                if (length >= 4 && op[1] == kDecorationCounterBuffer) counterOf[op[2]] = op[0];
                break;
            default:
                break;
        }
        at += length;
    }
    if (!stageMatches) {
        message = "the code is not a shader of this stage";
        return false;
    }
    const std::uint32_t base = static_cast<std::uint32_t>(shader.stage) * kStageBindingSpan;
    std::map<std::uint32_t, std::uint32_t> declared;  // id -> binding as the module has it
    for (const auto& [id, word] : bindingWord) {
        declared[id] = words[word];
    }
    for (const auto& [id, word] : bindingWord) {
        auto variable = variables.find(id);
        if (variable == variables.end()) {
            continue;
        }
        const Type pointer = types[variable->second];
        std::uint32_t pointee = pointer.b;
        while (types[pointee].op == kOpTypeArray || types[pointee].op == kOpTypeRuntimeArray) {
            pointee = types[pointee].a;
        }
        const Type& type = types[pointee];
        VkDescriptorType descriptor;
        if (type.op == kOpTypeImage) {
            const bool buffer = type.a == 5;
            descriptor = type.b == 2 ? (buffer ? VK_DESCRIPTOR_TYPE_STORAGE_TEXEL_BUFFER : VK_DESCRIPTOR_TYPE_STORAGE_IMAGE)
                                     : (buffer ? VK_DESCRIPTOR_TYPE_UNIFORM_TEXEL_BUFFER : VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE);
        } else if (type.op == kOpTypeSampler) {
            descriptor = VK_DESCRIPTOR_TYPE_SAMPLER;
        } else if (type.op == kOpTypeStruct && pointer.a == 2 && blocks[pointee] == kDecorationBlock) {
            descriptor = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
        } else if (type.op == kOpTypeStruct && (pointer.a == 12 || (pointer.a == 2 && blocks[pointee] == kDecorationBufferBlock))) {
            descriptor = VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
        } else {
            message = "a bound variable of a kind the device does not bind (combined image samplers, acceleration structures, ...)";
            return false;
        }
        std::uint32_t binding = words[word];
        auto counted = counterOf.find(id);
        if (counted != counterOf.end()) {
            // The compiler numbers a view's hidden counter apart from the
            // registers: it goes where the scheme keeps that view's counter.
            auto viewBinding = declared.find(counted->second);
            const std::uint32_t view = viewBinding != declared.end() ? viewBinding->second : kStageBindingSpan;
            if (view < kUnorderedBinding || view >= kUnorderedBinding + kUnorderedSlots) {
                message = "a counter of something other than an unordered view";
                return false;
            }
            binding = kCounterBinding + (view - kUnorderedBinding);
        }
        if (binding >= kStageBindingSpan) {
            message = "a register past the device's binding scheme (t15, s15, b15, u7)";
            return false;
        }
        auto set = setWord.find(id);
        if (set != setWord.end() && words[set->second] != 0) {
            message = "a descriptor set other than 0";
            return false;
        }
        for (const ShaderBinding& existing : shader.bindings) {
            if (existing.binding == binding) {
                message = "two variables at one binding";
                return false;
            }
        }
        shader.bindings.push_back({binding, descriptor});
        words[word] = base + binding;
    }
    return true;
}

// Drops the semantic strings of the HLSL extension (read already): drivers
// need not know the extension, and the names mean nothing to them.
void stripHlslDecorations(std::vector<std::uint32_t>& words) {
    enum : std::uint32_t { kOpExtension = 10, kOpDecorateId = 332, kOpDecorateString = 5632, kOpMemberDecorateString = 5633 };
    std::vector<std::uint32_t> kept(words.begin(), words.begin() + 5);
    for (std::size_t at = 5; at < words.size();) {
        const std::uint32_t length = words[at] >> 16;
        const std::uint32_t opcode = words[at] & 0xFFFF;
        bool drop = opcode == kOpDecorateString || opcode == kOpMemberDecorateString;
        if (opcode == kOpDecorateId && length >= 3 && words[at + 2] == 5634) {  // the counter-buffer link
            drop = true;
        }
        if (opcode == kOpExtension && length >= 2) {
            const char* name = reinterpret_cast<const char*>(&words[at + 1]);
            drop = std::strncmp(name, "SPV_GOOGLE_hlsl_functionality1", (length - 1) * 4) == 0 ||
                   std::strncmp(name, "SPV_GOOGLE_user_type", (length - 1) * 4) == 0;
        }
        if (!drop) {
            kept.insert(kept.end(), words.begin() + static_cast<std::ptrdiff_t>(at), words.begin() + static_cast<std::ptrdiff_t>(at + length));
        }
        at += length;
    }
    words.swap(kept);
}

}  // namespace

long prepareShader(const void* code, std::size_t length, ShaderStage stage, PreparedShader& out, std::string& message) {
    out = PreparedShader{};
    out.stage = stage;
    BytecodeInfo info;
    const bool tessellation = true;
    if (FAILED(checkShaderCode(code, length, nullptr, tessellation, kProgramTypes[static_cast<int>(stage)], info))) {
        message = "malformed shader code, or code of another stage";
        return E_INVALIDARG;
    }
    if (info.kind == BytecodeKind::Container) {
        if (!checkProgramRegisters(info.program, info.programSize, message) || !translate(code, length, out.words, message)) {
            return E_INVALIDARG;
        }
        out.translated = true;
    } else {
        out.words.resize(length / 4);
        std::memcpy(out.words.data(), code, out.words.size() * 4);
    }
    if (!validate(out.words, message) || !reflect(out, message)) {
        return E_INVALIDARG;
    }
    stripHlslDecorations(out.words);
    if (info.hasInputSignature) {
        for (std::uint32_t i = 0; i < info.inputSignature.count; ++i) {
            const SignatureElement& element = info.inputSignature.elements[i];
            out.inputs.push_back({std::string(element.semanticName, element.semanticNameLength), element.semanticIndex, element.registerIndex,
                                  element.systemValue != 0});
        }
    }
    // Each vertex input becomes an attribute at its register's location, and
    // a pipeline takes one attribute a location: inputs packed into one
    // register cannot be fed.
    if (stage == ShaderStage::Vertex) {
        for (std::size_t a = 0; a < out.inputs.size(); ++a) {
            for (std::size_t b = a + 1; b < out.inputs.size(); ++b) {
                if (!out.inputs[a].systemValue && !out.inputs[b].systemValue && out.inputs[a].location == out.inputs[b].location) {
                    message = "two vertex inputs share one register";
                    out.inputs.clear();
                    return E_INVALIDARG;
                }
            }
        }
    }
    return S_OK;
}

}  // namespace Platform::D3D11
