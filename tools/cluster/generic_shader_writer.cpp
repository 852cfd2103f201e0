// The generic shader's effect, its passes and programs.
#include "tools/cluster/generic_shader_writer.h"

#include <cstring>
#include <new>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/context_switches.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/pass_building.h"
#include "tools/cluster/rendering_fixture.h"

// The 3D multi-texture pixel programs by the combine codes of their layers.
#define GENERIC_LAYER_PAIRS(X)                                                                                             \
    X(10) X(20) X(30) X(40) X(50) X(60) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(21) X(22) X(23) X(24) X(25) X(26)   \
    X(27) X(31) X(32) X(33) X(34) X(35) X(36) X(37) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(51) X(52) X(53) X(54) \
    X(55) X(56) X(57) X(62) X(65)

// Each name stands for a byte array and a matching StoredLength constant. The list only produces
// declarations, so a name that is used below but defined nowhere fails at link time.
#define GENERIC_PROGRAMS(X)                                                                                               \
    X(kGenericVertex2DColour) X(kGenericVertex2D) X(kGenericVertex2DInstanced) X(kGenericVertex3DColour) X(kGenericVertex3D) X(kGenericVertex3DNormal) \
    X(kGenericVertex3DColourInstanced) X(kGenericVertex3DInstanced) X(kGenericVertex3DNormalInstanced)                   \
    X(kGenericPixelColour) X(kGenericPixelTexture) X(kGenericPixelMonotone) X(kGenericPixelMulti2D)                       \
    X(kGenericPixelZoomBlur) X(kGenericPixelSoft)

namespace Zizuz {
namespace PRendering {
#define DECLARE_PROGRAM(name)                    \
    extern const unsigned char name[];           \
    extern const std::uint32_t name##StoredLength;
// Pair 12 declares kGenericPixelLayers12 and kGenericPixelLayers12StoredLength.
#define DECLARE_LAYERS(pair) DECLARE_PROGRAM(kGenericPixelLayers##pair)
GENERIC_PROGRAMS(DECLARE_PROGRAM)
GENERIC_LAYER_PAIRS(DECLARE_LAYERS)
#undef DECLARE_LAYERS
#undef DECLARE_PROGRAM
}  // namespace PRendering
}  // namespace Zizuz

namespace ZizuzTools {
namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Ties a two-digit layer pair to its pixel program; the tens digit is the first layer's code and
// the units digit the second's, both as layerCode returns them.
struct Code {
    std::uint32_t m_pair;
    const unsigned char* m_code;
    std::uint32_t m_storedLength;
};

// The number and the array name come from the same token, so 12 always sits beside
// kGenericPixelLayers12 and the two cannot drift apart.
#define LAYER_CODE(pair) {pair, kGenericPixelLayers##pair, kGenericPixelLayers##pair##StoredLength},
const Code kLayerCodes[] = {GENERIC_LAYER_PAIRS(LAYER_CODE)};
#undef LAYER_CODE

// The material parameters in buffer order: name, engine parameter type,
// data type, byte and size.
struct MaterialParameter {
    const char* m_name;
    std::uint8_t m_parameterType;
    std::uint8_t m_dataType;
    std::uint16_t m_offset;
    std::uint16_t m_size;
};
constexpr std::uint8_t kValue = 64;
constexpr std::uint8_t kVector = 65;
constexpr std::uint8_t kTexture = 66;
constexpr std::uint8_t kSampler = 71;
// Values start on 16-byte boundaries from byte 32 to 448. The seven texture and sampler records
// follow 24 bytes apart, the samplers from 448 + 4 * 24 = 544. The last record ends at 592 + 24 =
// 616, inside the 624 bytes of GenericShaderLayout::kMaterialBytes. That header repeats 448 and
// 544, so moving a record means changing both places.
const MaterialParameter kMaterialParameters[] = {
    {"inputColor", kVector, kDataFloat4, 32, 16},
    {"inputSpecular", kVector, kDataFloat4, 48, 16},
    {"inputDepth", kValue, kDataFloat, 64, 4},
    {"inputSoftCheckDepthParam", kValue, kDataFloat2, 80, 8},
    {"inputAlphaThreshold", kValue, kDataFloat, 96, 4},
    {"inputShaderParam", kVector, kDataFloat4, 112, 16},
    {"inputScreenOffset", kValue, kDataFloat2, 128, 8},
    {"inputUVShift", kVector, kDataFloat4, 144, 16},
    {"inputUVShift1", kVector, kDataFloat4, 160, 16},
    {"inputUVShift2", kVector, kDataFloat4, 176, 16},
    {"inputUVtraspose", kValue, kDataFloat2, 192, 8},
    {"inputUVtraspose1", kValue, kDataFloat2, 208, 8},
    {"inputUVtraspose2", kValue, kDataFloat2, 224, 8},
    {"inputCenter", kVector, kDataFloat4, 240, 16},
    {"inputNearFadeClip", kValue, kDataFloat3, 256, 12},
    {"inputInvProjXY", kValue, kDataFloat2, 272, 8},
    {"inputDirectionalLightVec", kVector, kDataFloat4, 288, 16},
    {"inputDirectina_Ligh_Color", kVector, kDataFloat4, 304, 16},
    {"inputAmbientColor", kVector, kDataFloat4, 320, 16},
    {"inputDownscaleFactor", kValue, kDataFloat, 336, 4},
    {"inputDepthBufferSize", kValue, kDataFloat2, 352, 8},
    {"inputDUDVParam1", kValue, kDataFloat2, 368, 8},
    {"inputDistortion", kValue, kDataFloat2, 384, 8},
    {"inputBlurParam", kVector, kDataFloat4, 400, 16},
    {"inputMonotoneMul", kVector, kDataFloat4, 416, 16},
    {"inputMonotoneAdd", kVector, kDataFloat4, 432, 16},
    {"TextureSampler", kTexture, kShaderDataTypeNone, 448, 24},
    {"Texture1Sampler", kTexture, kShaderDataTypeNone, 472, 24},
    {"Texture2Sampler", kTexture, kShaderDataTypeNone, 496, 24},
    {"DepthBuffer", kTexture, kShaderDataTypeNone, 520, 24},
    {"VariableSamplerState", kSampler, kShaderDataTypeNone, 544, 24},
    {"VariableSamplerState1", kSampler, kShaderDataTypeNone, 568, 24},
    {"VariableSamplerState2", kSampler, kShaderDataTypeNone, 592, 24},
};

// Looks a parameter up by its exact spelling, so the odd names in the table must be repeated
// letter for letter. An unknown name gives 0, which no entry uses because the first starts at byte
// 32; a misspelt name therefore compiles and yields the buffer's start rather than an error.
std::uint16_t offsetOf(const char* name) {
    for (const MaterialParameter& parameter : kMaterialParameters) {
        if (std::strcmp(parameter.m_name, name) == 0) {
            return parameter.m_offset;
        }
    }
    return 0;
}

// The transform block (behind its 16-byte head): the world matrix for 2D,
// the camera's for 3D; the soft techniques also read the model-view and the
// inverse of the model-view-projection to measure the scene's depth behind
// a drawing in view units.
constexpr std::uint16_t kModel = 16;
// Each matrix takes 64 bytes, so every offset here is the previous one plus 64: 16, 80, 144, 208.
constexpr std::uint16_t kModelViewProjection = 80;
constexpr std::uint16_t kModelView = 144;
constexpr std::uint16_t kInverseModelViewProjection = 208;
// The last matrix ends at 208 + 64 = 272. fillMaterialLayout stores this as the size of the
// untweakable buffer, so another matrix has to raise it.
constexpr std::uint32_t kTransformBytes = 272;
// The pixel constants of every technique, then the soft techniques' own.
constexpr std::uint32_t kPixelConstantBytes = 144;
// Must cover the last soft entry in fillShader's fragment constants, which ends at 224 + 64 = 288.
// The entries used by every technique end at 128 + 8 = 136, which rounds up to the 144 above.
constexpr std::uint32_t kSoftPixelConstantBytes = 288;
// The object block's stream records.
constexpr std::uint16_t kStreamRecords = 16;
// Spacing of the stream records; stream n starts at 16 + 24 * n, so the third one (n = 2) is at
// byte 64.
constexpr std::uint16_t kStreamRecordBytes = 24;

// What a technique's name asks of its programs.
struct TechniqueKind {
    bool m_threeD = false;
    bool m_normal = false;
    bool m_texture = true;
    bool m_soft = false;
    // The address also serves as the program's identity: ProgramCache looks programs up by it and
    // drawsInstances compares it with kGenericPixelTexture.
    const unsigned char* m_pixel = nullptr;
    std::uint32_t m_pixelLength = 0;
};

// The code is the letter's position in the string: '_' is 0, B is 1, A is 2, up to U at 7.
// Reordering the string would break the match with the numbers in GENERIC_LAYER_PAIRS. Since
// strchr also finds the terminating zero, that character is excluded explicitly, or it would give
// 8; unknown letters give 0.
std::uint32_t layerCode(char letter) {
    const char* const letters = "_BASMNDU";
    const char* at = std::strchr(letters, letter);
    return at != nullptr && letter != '\0' ? static_cast<std::uint32_t>(at - letters) : 0;
}

// Derives everything about a technique from substrings of its name. The pixel program is picked by
// a chain in which the first match wins, so a name holding both "Monotone" and "_Soft" gets the
// monotone program and m_soft stays false.
TechniqueKind kindOf(const char* name) {
    TechniqueKind kind;
    kind.m_threeD = std::strstr(name, "3D") != nullptr || std::strcmp(name, "CopyDepthToDepth") == 0;
    kind.m_normal = std::strstr(name, "Normal") != nullptr || std::strcmp(name, "CopyDepthToDepth") == 0;
    // Only the first 13 characters are compared, so every name that begins with "PositionColor"
    // counts as untextured, whatever follows.
    kind.m_texture = std::strncmp(name, "PositionColor", 13) != 0;
    // The plain texture program is the default, which stays in force when no branch below matches
    // or when a layer pair has no entry in kLayerCodes.
    kind.m_pixel = kGenericPixelTexture;
    kind.m_pixelLength = kGenericPixelTextureStoredLength;
    if (!kind.m_texture) {
        kind.m_pixel = kGenericPixelColour;
        kind.m_pixelLength = kGenericPixelColourStoredLength;
    } else if (std::strstr(name, "Monotone") != nullptr) {
        kind.m_pixel = kGenericPixelMonotone;
        kind.m_pixelLength = kGenericPixelMonotoneStoredLength;
    } else if (std::strstr(name, "2DMT") != nullptr) {
        kind.m_pixel = kGenericPixelMulti2D;
        kind.m_pixelLength = kGenericPixelMulti2DStoredLength;
    } else if (std::strstr(name, "ZoomBlur") != nullptr) {
        kind.m_pixel = kGenericPixelZoomBlur;
        kind.m_pixelLength = kGenericPixelZoomBlurStoredLength;
    } else if (kind.m_threeD && std::strstr(name, "_Soft") != nullptr) {
        // This flag has to go together with the soft program: it enlarges the constant block to
        // 288 bytes and adds the three constants and the depth texture in fillShader.
        kind.m_soft = true;
        kind.m_pixel = kGenericPixelSoft;
        kind.m_pixelLength = kGenericPixelSoftStoredLength;
    } else if (const char* layers = std::strstr(name, "3DMT_"); layers != nullptr && std::strlen(layers) >= 9) {
        // layers points at the '3' of "3DMT_", so the letters sit at indexes 5 and 8 and the name
        // needs at least nine characters from there. "3DMT_B_xA_x__" gives B = 1 and A = 2, hence
        // pair 12. A pair that is not listed, such as 61, keeps the default texture program.
        const std::uint32_t pair = layerCode(layers[5]) * 10 + layerCode(layers[8]);
        for (const Code& code : kLayerCodes) {
            if (code.m_pair == pair) {
                kind.m_pixel = code.m_code;
                kind.m_pixelLength = code.m_storedLength;
            }
        }
    }
    return kind;
}

// The programs made so far, shared by the passes that use the same code.
struct ProgramCache {
    // Holds plain pointers: the code arrays are static data and the programs sit in the cluster,
    // so an entry is only of use while that cluster exists.
    struct Entry {
        const unsigned char* m_code;
        PShaderProgramD3D11* m_program;
    };
    std::vector<Entry> m_entries;

    // Matches by the address of the code array, not by its bytes. The cast to T is unchecked, so
    // an array must be looked up with the same program type it was stored under; this holds
    // because vertex and pixel programs use separate arrays.
    template <class T>
    T* find(const unsigned char* code) {
        for (const Entry& entry : m_entries) {
            if (entry.m_code == code) {
                return static_cast<T*>(entry.m_program);
            }
        }
        return nullptr;
    }
};

// The vertex program's code by kind; instanced ones exist for 3D and for
// the plain textured 2D technique (the sprite batches' quads).
struct VertexCode {
    const unsigned char* m_code;
    std::uint32_t m_length;
};

// Chooses by dimension, then normal, then texture. The instanced 2D case returns the textured
// program without looking at m_texture, so it relies on drawsInstances to refuse instancing for
// untextured 2D techniques.
VertexCode vertexCodeOf(const TechniqueKind& kind, bool instanced) {
    if (!kind.m_threeD) {
        if (instanced) {
            return VertexCode{kGenericVertex2DInstanced, kGenericVertex2DInstancedStoredLength};
        }
        return kind.m_texture ? VertexCode{kGenericVertex2D, kGenericVertex2DStoredLength}
                              : VertexCode{kGenericVertex2DColour, kGenericVertex2DColourStoredLength};
    }
    if (kind.m_normal) {
        return instanced ? VertexCode{kGenericVertex3DNormalInstanced, kGenericVertex3DNormalInstancedStoredLength}
                         : VertexCode{kGenericVertex3DNormal, kGenericVertex3DNormalStoredLength};
    }
    if (kind.m_texture) {
        return instanced ? VertexCode{kGenericVertex3DInstanced, kGenericVertex3DInstancedStoredLength}
                         : VertexCode{kGenericVertex3D, kGenericVertex3DStoredLength};
    }
    return instanced ? VertexCode{kGenericVertex3DColourInstanced, kGenericVertex3DColourInstancedStoredLength}
                     : VertexCode{kGenericVertex3DColour, kGenericVertex3DColourStoredLength};
}

// The streams a pass reads in input-slot order: position, normal, texture
// coordinate, colour, then an instance's three matrix columns and packed
// colour.
std::uint32_t streamsOf(const TechniqueKind& kind, bool instanced, ProgramStream* out) {
    // For a textured 3D technique without normals the count is 3 without instances (position,
    // coordinate, colour) and 7 with them.
    std::uint32_t count = 0;
    out[count++] = {"POSITION", &PGeometry::g_renderDataTypeVertex, "POSITION", 0, DXGI_FORMAT_R32G32B32A32_FLOAT};
    if (kind.m_normal) {
        out[count++] = {"NORMAL", &PGeometry::g_renderDataTypeNormal, "NORMAL", 0, DXGI_FORMAT_R32G32B32A32_FLOAT};
    }
    if (kind.m_texture) {
        out[count++] = {"TEXCOORD0", &PGeometry::g_renderDataTypeST, "TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT};
    }
    out[count++] = {"COLOR0", &PGeometry::g_renderDataTypeColor, "COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT};
    if (instanced) {
        out[count++] = {"TEXCOORD1", &PGeometry::g_renderDataTypeInstanceTransform0, "TEXCOORD", 1,
                        DXGI_FORMAT_R32G32B32A32_FLOAT};
        out[count++] = {"TEXCOORD2", &PGeometry::g_renderDataTypeInstanceTransform1, "TEXCOORD", 2,
                        DXGI_FORMAT_R32G32B32A32_FLOAT};
        out[count++] = {"TEXCOORD3", &PGeometry::g_renderDataTypeInstanceTransform2, "TEXCOORD", 3,
                        DXGI_FORMAT_R32G32B32A32_FLOAT};
        out[count++] = {"TEXCOORD4", &PGeometry::g_renderDataTypeInstanceColor, "TEXCOORD", 4,
                        DXGI_FORMAT_R32G32B32A32_FLOAT};
    }
    return count;
}
// The fullest case is position, normal, texture coordinate and colour plus four instance streams,
// which makes 8. A further stream in streamsOf must raise this, or the callers' arrays overflow.
constexpr std::uint32_t kMostStreams = 8;

// Returns the cached program for this kind's code or builds one with its input layout. Kinds that
// share vertex code share the layout made for the first of them, so they need the same streams.
PShaderVertexProgram* vertexProgram(PCluster& cluster, ProgramCache& cache, const TechniqueKind& kind, bool instanced) {
    const VertexCode code = vertexCodeOf(kind, instanced);
    if (auto* found = cache.find<PShaderVertexProgram>(code.m_code)) {
        return found;
    }
    auto* program = makeProgram<PShaderVertexProgram>(cluster);
    // The 112 bytes are the size of the vertex constants laid out in fillShader: the matrix at 0,
    // the shift at 64, the transpose at 80 and the depth at 96, whose 4 bytes end at 100 and round
    // up to 112.
    if (program == nullptr || !setProgramCode(*program, code.m_code, code.m_length, 112)) {
        return nullptr;
    }
    ProgramStream streams[kMostStreams];
    const std::uint32_t count = streamsOf(kind, instanced, streams);
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        if (!addProgramInput(program->m_inputLayout, streams[slot].m_semantic, streams[slot].m_format, slot)) {
            return nullptr;
        }
        // The slot number is also the index into m_streams, so inputs have to be added in order
        // with none skipped.
        PStreamInputDescD3D11& input = program->m_inputLayout.m_streams[slot];
        // Set separately because addProgramInput receives no index; without it the up to five
        // TEXCOORD inputs could not be told apart.
        input.m_semanticIndex = streams[slot].m_semanticIndex;
        // Per-instance inputs step once an instance.
        input.m_renderType = instanced ? streams[slot].m_meaning : nullptr;
    }
    // Entered only once the layout is complete, so a failure part way never leaves a half-built
    // program for a later pass to find.
    cache.m_entries.push_back({code.m_code, program});
    return program;
}

// Works like vertexProgram but needs no input layout and does not depend on instancing, so both
// shaders of a scene pass end up with the same fragment program.
PShaderFragmentProgram* fragmentProgram(PCluster& cluster, ProgramCache& cache, const TechniqueKind& kind) {
    if (auto* found = cache.find<PShaderFragmentProgram>(kind.m_pixel)) {
        return found;
    }
    auto* program = makeProgram<PShaderFragmentProgram>(cluster);
    if (program == nullptr || !setProgramCode(*program, kind.m_pixel, kind.m_pixelLength,
                                              kind.m_soft ? kSoftPixelConstantBytes : kPixelConstantBytes)) {
        return nullptr;
    }
    cache.m_entries.push_back({kind.m_pixel, program});
    return program;
}

// One shader of a technique's pass: without instances, or (3D only) with
// the instance streams the batches hand over.
bool fillShader(PCluster& cluster, ProgramCache& cache, PShader& shader, const TechniqueKind& kind, bool instanced) {
    // From here the shader gets its stream records first, then its programs, and last the tables
    // that say which bytes of the material and transform blocks feed which constants. It stops at
    // the first failure and leaves what was already made in the cluster.
    shader.m_parameterBufferFrequenciesRequired = kFrequencyAll;
    ProgramStream streams[kMostStreams];
    const std::uint32_t streamCount = streamsOf(kind, instanced, streams);
    shader.m_parameterBufferSize = kStreamRecords + kStreamRecordBytes * streamCount;
    // Rounds up to a multiple of 16: three streams need 16 + 3 * 24 = 88 bytes and get 96, while
    // eight need 208 and stay at 208.
    shader.m_parameterBufferSize = (shader.m_parameterBufferSize + 15u) & ~15u;
    if (shader.m_passes.resize(1) != ZE_RESULT_NO_ERROR || shader.m_streamDefinitionsForPasses.resize(streamCount) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    PShaderPass& pass = shader.m_passes[0];
    if (pass.m_streamLocations.resize(streamCount) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t index = 0; index < streamCount; ++index) {
        // The definition and the pass's location must carry the same offset, since both describe
        // one record in the object block.
        const auto offset = static_cast<std::uint16_t>(kStreamRecords + kStreamRecordBytes * index);
        if (!defineStream(shader.m_streamDefinitionsForPasses[index], streams[index].m_name, streams[index].m_meaning,
                          offset)) {
            return false;
        }
        pass.m_streamLocations[index] = {};
        pass.m_streamLocations[index].m_offset = offset;
    }
    pass.m_vertexProgram = vertexProgram(cluster, cache, kind, instanced);
    pass.m_fragmentProgram = fragmentProgram(cluster, cache, kind);
    if (pass.m_vertexProgram == nullptr || pass.m_fragmentProgram == nullptr) {
        return false;
    }
    const std::uint16_t uvShift = offsetOf("inputUVShift");
    // An entry names the source block, the offset in it, the offset in the program's constants,
    // the size and the data type. The shift, for instance, goes from material byte 144 to constant
    // byte 64. The matrix is the world matrix for 2D and the full camera transform for 3D, under
    // the same constant offset 0.
    const LevelEntry vertexConstants[] = {
        {kParameterLevelMaterial, uvShift, 64, 16, kDataFloat4},
        {kParameterLevelMaterial, offsetOf("inputUVtraspose"), 80, 8, kDataFloat2},
        {kParameterLevelMaterial, offsetOf("inputDepth"), 96, 4, kDataFloat},
        {kParameterLevelTransforms, kind.m_threeD ? kModelViewProjection : kModel, 0, 64, kDataMatrix4x4},
    };
    // Order matters as well as content: the first nine entries serve every technique and the last
    // three only the soft ones, because the table is cut by count.
    const LevelEntry fragmentConstants[] = {
        {kParameterLevelMaterial, offsetOf("inputColor"), 0, 16, kDataFloat4},
        {kParameterLevelMaterial, offsetOf("inputSpecular"), 16, 16, kDataFloat4},
        {kParameterLevelMaterial, offsetOf("inputAlphaThreshold"), 32, 4, kDataFloat},
        {kParameterLevelMaterial, offsetOf("inputMonotoneMul"), 48, 16, kDataFloat4},
        {kParameterLevelMaterial, offsetOf("inputMonotoneAdd"), 64, 16, kDataFloat4},
        {kParameterLevelMaterial, offsetOf("inputUVShift1"), 80, 16, kDataFloat4},
        {kParameterLevelMaterial, offsetOf("inputUVShift2"), 96, 16, kDataFloat4},
        {kParameterLevelMaterial, offsetOf("inputBlurParam"), 112, 16, kDataFloat4},
        {kParameterLevelMaterial, offsetOf("inputDUDVParam1"), 128, 8, kDataFloat2},
        // The soft techniques' (the tables below stop before them for others).
        {kParameterLevelMaterial, offsetOf("inputSoftCheckDepthParam"), 144, 8, kDataFloat2},
        {kParameterLevelTransforms, kModelView, 160, 64, kDataMatrix4x4},
        {kParameterLevelTransforms, kInverseModelViewProjection, 224, 64, kDataMatrix4x4},
    };
    // Textures t0 to t2 and their samplers s0 to s2; the soft techniques'
    // scene depth t3.
    const LevelEntry fragmentResources[] = {
        {kParameterLevelMaterial, offsetOf("TextureSampler"), 0, 0, 0},
        {kParameterLevelMaterial, offsetOf("Texture1Sampler"), 1, 0, 0},
        {kParameterLevelMaterial, offsetOf("Texture2Sampler"), 2, 0, 0},
        {kParameterLevelMaterial, offsetOf("VariableSamplerState"), 0, 0, 0},
        {kParameterLevelMaterial, offsetOf("VariableSamplerState1"), 1, 0, 0},
        {kParameterLevelMaterial, offsetOf("VariableSamplerState2"), 2, 0, 0},
        {kParameterLevelMaterial, offsetOf("DepthBuffer"), 3, 0, 0},
    };
    // The counts must follow the arrays above: 4 vertex constants, 9 or 12 fragment constants, 6
    // or 7 resources. A new shared entry belongs before the soft ones and raises both numbers of
    // its pair; added at the end, it would reach soft techniques alone.
    if (!fillTable(pass.m_vertexParameterLocation, vertexConstants, 4) ||
        !fillTable(pass.m_fragmentParameterLocation, fragmentConstants, kind.m_soft ? 12 : 9) ||
        !fillTable(pass.m_fragmentTexParameterLocation, fragmentResources, kind.m_soft ? 7 : 6)) {
        return false;
    }
    // Blending and depth follow the renderer's state; mirrored quads show.
    pass.m_state.m_rasterDesc.CullMode = D3D11_CULL_NONE;
    pass.m_state.m_importantState = kPassStateCull;
    return true;
}

// Whether a technique has a shader for instances: every 3D one, and of the
// 2D ones the plain textured technique, which the sprite batches draw
// (the other 2D techniques draw the mesh once either way).
bool drawsInstances(const TechniqueKind& kind) {
    // Comparing the program address rules out the 2D techniques with monotone, multi-texture or
    // zoom blur programs, although they are textured too.
    return kind.m_threeD || (kind.m_texture && kind.m_pixel == kGenericPixelTexture);
}

// The pass of a technique: its shader by the effect's instancing key, 0
// without instances and 1 with them.
bool fillPass(PCluster& cluster, ProgramCache& cache, PSceneRenderPass& scenePass, const char* name) {
    // The name is used twice, for the pass type and for choosing the programs.
    const TechniqueKind kind = kindOf(name);
    scenePass.m_passType = findOrCreateSceneRenderPassType(name);
    scenePass.m_flags = 0;
    // Two shaders for the effect's two context variants: index 0 is the one without instances,
    // index 1 the one with them, matching the words set in buildGenericShaderEffect.
    if (scenePass.m_passType == nullptr || scenePass.m_shaders.resize(2) != ZE_RESULT_NO_ERROR ||
        scenePass.m_variantsFoldingTable.resize(2) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    scenePass.m_variantsFoldingTable[0] = {};
    scenePass.m_variantsFoldingTable[1] = {};
    // Shader 1 is filled even when the technique has no instanced form. It then repeats shader 0,
    // with both programs coming from the cache, so key 1 still finds a complete shader.
    return fillShader(cluster, cache, scenePass.m_shaders[0], kind, false) &&
           fillShader(cluster, cache, scenePass.m_shaders[1], kind, drawsInstances(kind));
}

// Publishes the material and transform offsets as named parameters on the variant. They come from
// the same table and constants that fillShader reads, so a name resolves to the bytes the programs
// are fed from.
bool fillMaterialLayout(PEffectVariant& variant) {
    const std::uint32_t count = sizeof kMaterialParameters / sizeof kMaterialParameters[0];
    if (variant.m_tweakableShaderParameterDefinitions.resize(count) != ZE_RESULT_NO_ERROR ||
        variant.m_untweakableShaderParameterDefinitions.resize(4) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        const MaterialParameter& parameter = kMaterialParameters[index];
        if (!defineParameter(variant.m_tweakableShaderParameterDefinitions[index], parameter.m_name, parameter.m_parameterType,
                             parameter.m_dataType, parameter.m_offset, parameter.m_size)) {
            return false;
        }
    }
    // A fixed size, not computed from the table: parameters added past byte 624 need
    // kMaterialBytes raised with them.
    variant.m_tweakableParameterBufferSize = GenericShaderLayout::kMaterialBytes;
    variant.m_untweakableParameterBufferSize = kTransformBytes;
    // The matrices' offsets must equal those in fillShader's transform entries, or the programs
    // would read a different matrix from the one stored under the name.
    return defineParameter(variant.m_untweakableShaderParameterDefinitions[0], "model", 130, kDataMatrix4x4, kModel, 64) &&
           defineParameter(variant.m_untweakableShaderParameterDefinitions[1], "modelviewproj", 132, kDataMatrix4x4,
                           kModelViewProjection, 64) &&
           defineParameter(variant.m_untweakableShaderParameterDefinitions[2], "modelview", 131, kDataMatrix4x4,
                           kModelView, 64) &&
           defineParameter(variant.m_untweakableShaderParameterDefinitions[3], "modelviewprojinverse", 135,
                           kDataMatrix4x4, kInverseModelViewProjection, 64);
}

}  // namespace

// Null means some step failed; objects made before that stay in the cluster, as nothing is rolled
// back here.
PEffectVariant* buildGenericShaderEffect(PCluster& cluster, const char* const* techniques, std::uint32_t techniqueCount) {
    auto* effect = make<PEffect>(cluster);
    PClassDescriptor* variantClass = PEffectVariant::getStaticClassDescriptor();
    PInstanceList* variants = cluster.allocateInstances(1, variantClass, 0);
    // One switch, instancing: key 0 draws a mesh once, key 1 its instances.
    // The engine's own switch must be listed first, or the name would make a
    // plain switch that always asks for instances.
    registerEngineContextSwitches();
    const std::uint32_t withoutInstances = 0;
    const std::uint32_t withInstances = 1;
    // The order inside this condition is needed: the null checks guard the later uses of effect,
    // and each resize comes before the element it makes room for is touched.
    if (effect == nullptr || variants == nullptr || effect->m_effectVariants.resize(1) != ZE_RESULT_NO_ERROR ||
        effect->m_contextSwitches.resize(1) != ZE_RESULT_NO_ERROR ||
        (effect->m_contextSwitches[0] = findOrCreateContextSwitch("INSTANCING_ENABLED")) == nullptr ||
        effect->m_contextVariantSwitches.resize(2) != ZE_RESULT_NO_ERROR ||
        effect->m_contextVariantSwitches[0].setWords(&withoutInstances, 1) != ZE_RESULT_NO_ERROR ||
        effect->m_contextVariantSwitches[1].setWords(&withInstances, 1) != ZE_RESULT_NO_ERROR ||
        PString::assign(effect->m_effectFile.m_buffer, "generic.fx") != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    auto* variant = ::new (objectAt<unsigned char>(variantClass, variants->m_firstInstance)) PEffectVariant(effect);
    effect->m_effectVariants[0] = variant;
    // The passes keep the order of the techniques argument, so index n of m_sceneRenderPasses
    // belongs to techniques[n].
    if (!fillMaterialLayout(*variant) || variant->m_sceneRenderPasses.resize(techniqueCount) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    // Lives for one build, so programs are shared between this effect's techniques but never
    // between clusters.
    ProgramCache cache;
    for (std::uint32_t index = 0; index < techniqueCount; ++index) {
        if (!fillPass(cluster, cache, variant->m_sceneRenderPasses[index], techniques[index])) {
            return nullptr;
        }
    }
    // Matches fillShader, which gives each shader exactly one pass.
    variant->m_largestShaderPassCount = 1;
    return variant;
}

std::vector<std::uint8_t> writeGenericShaderCluster(ByteOrder order, const char* const* techniques,
                                                    std::uint32_t techniqueCount, std::vector<std::string>* problems) {
    // The callback captures the arguments by reference and reduces the variant to success or
    // failure.
    return writeBuiltCluster(
        order,
        [&](PCluster& cluster) { return buildGenericShaderEffect(cluster, techniques, techniqueCount) != nullptr; },
        "generic shader's", problems);
}

}  // namespace ZizuzTools
