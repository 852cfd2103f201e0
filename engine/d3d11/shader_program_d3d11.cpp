// Shader objects and constant buffers of shader programs.
#include "engine/d3d11/shader_program_d3d11.h"

#include <new>

#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/d3d11/debug_name.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Turns the stored byte code of shader programs into Direct3D 11 shader objects and constant
// buffers, and registers the program classes for reflection. createResources checks the program's
// profile against the device's feature level, creates the shader for the given stage, then goes on
// to createConstantBuffer, which also sizes the main-memory image. Both create only what is absent
// and do nothing without a device, so they can be called again at each bind. releaseResources
// undoes them but keeps the byte code and sizes, from which everything can be rebuilt.
struct PStageInfo {
    const char* m_name;
    std::uint32_t m_profile50;
    // 0 for stages without a 4.1 profile.
    std::uint32_t m_profile41;
};

const PStageInfo& stageInfo(PShaderStage stage) {
    // Rows follow PShaderStage, whose value is the index. Codes are packed as in m_shaderProfile:
    // 0x67733431 holds g, s, 4, 1 and means gs_4_1. Hull and domain shaders exist only from shader
    // model 5.0, hence their 0.
    static const PStageInfo stages[] = {
        {"vertex", 0x76733530u, 0x76733431u},  {"pixel", 0x70733530u, 0x70733431u},
        {"geometry", 0x67733530u, 0x67733431u}, {"compute", 0x63733530u, 0x63733431u},
        {"hull", 0x68733530u, 0},               {"domain", 0x64733530u, 0},
    };
    return stages[static_cast<int>(stage)];
}

HRESULT createShader(ID3D11Device* device, PShaderStage stage, const void* code, SIZE_T length,
                     ID3D11DeviceChild** shader) {
    // Each call writes its own interface type through the shared ID3D11DeviceChild pointer, so the
    // stage must match the one the byte code was compiled for.
    switch (stage) {
        case PShaderStage::Vertex:
            return device->CreateVertexShader(code, length, nullptr, reinterpret_cast<ID3D11VertexShader**>(shader));
        case PShaderStage::Fragment:
            return device->CreatePixelShader(code, length, nullptr, reinterpret_cast<ID3D11PixelShader**>(shader));
        case PShaderStage::Geometry:
            return device->CreateGeometryShader(code, length, nullptr, reinterpret_cast<ID3D11GeometryShader**>(shader));
        case PShaderStage::Compute:
            return device->CreateComputeShader(code, length, nullptr, reinterpret_cast<ID3D11ComputeShader**>(shader));
        case PShaderStage::Hull:
            return device->CreateHullShader(code, length, nullptr, reinterpret_cast<ID3D11HullShader**>(shader));
        case PShaderStage::Domain:
            return device->CreateDomainShader(code, length, nullptr, reinterpret_cast<ID3D11DomainShader**>(shader));
    }
    // Reached only by a value outside the enum; createResources reports it like a refusal by the
    // device.
    return E_INVALIDARG;
}

void logUnsupportedProfile(const PStageInfo& info, std::uint32_t profile) {
    // Stages without a 4.1 profile can only have failed on 5.0, so the name is built from the
    // first letter of the stage: "hull" gives hs_5_0, "domain" gives ds_5_0.
    if (info.m_profile41 == 0) {
        logPrintf(1, "Unable to compile %s shader - profile '%cs_5_0' not supported.\n", info.m_name, info.m_name[0]);
        return;
    }
    // Unpacks the code from the top byte down: 0x70733431 prints as ps_4_1.
    logPrintf(1, "Unable to compile %s shader - profile '%c%c_%c_%c' not supported.\n", info.m_name,
              static_cast<char>(profile >> 24), static_cast<char>(profile >> 16), static_cast<char>(profile >> 8),
              static_cast<char>(profile));
}

// The object model builds program parts in place with every member empty.
template <class Program>
bool constructProgramPart(void* objectStart) {
    ::new (objectStart) Program();
    return true;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PShaderProgramD3D11, PClassDescriptorWithoutDefaultConstructor, PShaderProgramBase,
                   "PShaderProgramD3D11", &constructProgramPart<PShaderProgramD3D11>)
void PShaderProgramD3D11::describeClass(PClassDescriptor* descriptor) {
    // Only what is needed to rebuild the program is registered. The shader, the constant buffer
    // and its image are runtime objects made by createResources.
    ZIZUZ_DATA_MEMBER(PShaderProgramD3D11, m_compiledCode, 0);
    ZIZUZ_DATA_MEMBER(PShaderProgramD3D11, m_constantBufferSize, 0);
    ZIZUZ_DATA_MEMBER(PShaderProgramD3D11, m_globalConstantBufferIndex, 0);
    ZIZUZ_DATA_MEMBER(PShaderProgramD3D11, m_shaderProfile, 0);
}

ZIZUZ_DEFINE_CLASS(PShaderVertexProgramD3D11, PClassDescriptorWithoutDefaultConstructor, PShaderProgramD3D11,
                   "PShaderVertexProgramD3D11", &constructProgramPart<PShaderVertexProgramD3D11>)
void PShaderVertexProgramD3D11::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PShaderVertexProgramD3D11, m_inputLayout, 0);
}

ZIZUZ_DEFINE_CLASS(PShaderComputeProgramD3D11, PClassDescriptorWithoutDefaultConstructor, PShaderProgramD3D11,
                   "PShaderComputeProgramD3D11", &constructProgramPart<PShaderComputeProgramD3D11>)
void PShaderComputeProgramD3D11::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PShaderComputeProgramD3D11, m_dimX, 0);
    ZIZUZ_DATA_MEMBER(PShaderComputeProgramD3D11, m_dimY, 0);
    ZIZUZ_DATA_MEMBER(PShaderComputeProgramD3D11, m_dimZ, 0);
}

#define ZIZUZ_SHADER_STAGE_REFLECTION(Class)                                                  \
    ZIZUZ_DEFINE_CLASS(Class, PClassDescriptorWithoutDefaultConstructor, PShaderProgramD3D11, #Class, \
                       &constructProgramPart<Class>)                                          \
    void Class::describeClass(PClassDescriptor*) {}

ZIZUZ_SHADER_STAGE_REFLECTION(PShaderFragmentProgramD3D11)
ZIZUZ_SHADER_STAGE_REFLECTION(PShaderGeometryProgramD3D11)
ZIZUZ_SHADER_STAGE_REFLECTION(PShaderHullProgramD3D11)
ZIZUZ_SHADER_STAGE_REFLECTION(PShaderDomainProgramD3D11)

#undef ZIZUZ_SHADER_STAGE_REFLECTION

namespace {

template <class Program>
bool constructProgramOverDefaultString(void* objectStart) {
    // The registered classes are built through their PString constructor, so reflection needs an
    // engine string to pass. If there is no default one, nothing is constructed and false is
    // returned.
    auto* text = static_cast<PString*>(PClassDescriptor::getDefaultInstance(PClassOf<PString>::get()));
    if (text == nullptr) {
        return false;
    }
    ::new (objectStart) Program(*text);
    return true;
}

}  // namespace

#define ZIZUZ_SHADER_PROGRAM_REFLECTION(Class, Base)                                                  \
    ZIZUZ_DEFINE_CLASS(Class, PClassDescriptorWithoutDefaultConstructor, Base, #Class,              \
                       &constructProgramOverDefaultString<Class>)                                   \
    void Class::describeClass(PClassDescriptor*) {}

ZIZUZ_SHADER_PROGRAM_REFLECTION(PShaderVertexProgram, PShaderVertexProgramD3D11)
ZIZUZ_SHADER_PROGRAM_REFLECTION(PShaderFragmentProgram, PShaderFragmentProgramD3D11)
ZIZUZ_SHADER_PROGRAM_REFLECTION(PShaderGeometryProgram, PShaderGeometryProgramD3D11)
ZIZUZ_SHADER_PROGRAM_REFLECTION(PShaderComputeProgram, PShaderComputeProgramD3D11)
ZIZUZ_SHADER_PROGRAM_REFLECTION(PShaderHullProgram, PShaderHullProgramD3D11)
ZIZUZ_SHADER_PROGRAM_REFLECTION(PShaderDomainProgram, PShaderDomainProgramD3D11)

#undef ZIZUZ_SHADER_PROGRAM_REFLECTION

PShaderProgramD3D11::~PShaderProgramD3D11() {
    // Needed because the shader and buffer are raw pointers holding a reference each; copying is
    // deleted, so no second program releases them.
    releaseResources();
}

PResult PShaderProgramD3D11::createResources(PShaderStage stage) {
    // With the shader already made, only the constant buffer is looked at, so a call after a
    // failed buffer retries just that.
    if (m_shader == nullptr) {
        PDeviceContextLockGuard lock;
        PRenderInterface& renderInterface = getRenderInterfaceLocked();
        if (renderInterface.m_device == nullptr) {
            return ZE_RESULT_NO_ERROR;
        }
        const PStageInfo& info = stageInfo(stage);
        auto level = static_cast<std::int32_t>(renderInterface.m_featureLevel);
        // Feature levels grow with their number: a ps_5_0 program on a 10.1 device compares 0xa100
        // with 0xb000 and is turned down. The test against 0 keeps a hull or domain program whose
        // profile was left at 0 from matching the missing 4.1 entry. Other profiles go straight to
        // the device.
        if ((m_shaderProfile == info.m_profile50 && level < D3D_FEATURE_LEVEL_11_0) ||
            (info.m_profile41 != 0 && m_shaderProfile == info.m_profile41 && level < D3D_FEATURE_LEVEL_10_1)) {
            // No error is returned: m_shader stays null and the constant buffer is still made
            // below.
            logUnsupportedProfile(info, m_shaderProfile);
        } else if (m_compiledCode.count() != 0) {
            // The array holds bytes, so its count is the code length. A program with empty code is
            // skipped without an error.
            if (FAILED(createShader(renderInterface.m_device, stage, m_compiledCode.begin(), m_compiledCode.count(),
                                    &m_shader)) ||
                m_shader == nullptr) {
                m_shader = nullptr;
                return ZE_RESULT_UNKNOWN_ERROR;
            }
        }
    }
    return createConstantBuffer();
}

PResult PShaderProgramD3D11::createConstantBuffer() {
    // A size of 0 means that the program has no constants, and neither buffer nor image is made.
    if (m_constantBuffer != nullptr || m_constantBufferSize == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    {
        PDeviceContextLockGuard lock;
        ID3D11Device* device = getRenderInterfaceLocked().m_device;
        if (device == nullptr) {
            return ZE_RESULT_NO_ERROR;
        }
        // Default usage without CPU access means the buffer cannot be mapped; its contents have to
        // be copied in from the image. Direct3D 11 wants constant buffer sizes in multiples of 16,
        // so 64 is accepted and 20 is refused.
        D3D11_BUFFER_DESC description{m_constantBufferSize, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
        if (FAILED(device->CreateBuffer(&description, nullptr, &m_constantBuffer)) || m_constantBuffer == nullptr) {
            m_constantBuffer = nullptr;
            return ZE_RESULT_INVALID_ARGUMENT;
        }
        setDebugName(m_constantBuffer, "PShaderProgramConstantBuffer", this);
    }
    // The image gets exactly the buffer's size, so that one can be copied whole to the other. It
    // is plain memory and is sized after the lock is released.
    return m_constantData.resize(m_constantBufferSize) == ZE_RESULT_NO_ERROR ? ZE_RESULT_NO_ERROR
                                                                              : ZE_RESULT_OUT_OF_MEMORY;
}

void PShaderProgramD3D11::releaseResources() {
    // Setting the pointers to null lets a second call do nothing and makes createResources build
    // the objects afresh.
    if (m_shader != nullptr) {
        m_shader->Release();
        m_shader = nullptr;
    }
    if (m_constantBuffer != nullptr) {
        m_constantBuffer->Release();
        m_constantBuffer = nullptr;
    }
    m_constantData.reset();
}

}  // namespace PRendering
}  // namespace Zizuz
