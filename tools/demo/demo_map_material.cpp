// The map's materials, their passes and programs.
#include "tools/demo/demo_map_material.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/context_switches.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/light_type.h"
#include "engine/rendering/material.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/renderer/scene_constants.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/texture_format.h"
#include "game/objects/game_context_switches.h"
#include "tools/cluster/effect_objects.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/pass_building.h"
#include "tools/demo/demo_material_blocks.h"

// The one list of compiled programs: a name must stand here before CODE can use it, and the build
// must supply both its byte array and its StoredLength.
#define DEMO_MAP_PROGRAMS(X)                                                                                     \
    X(kDemoMapVertex) X(kDemoMapVertexInstanced) X(kDemoMapPixel) X(kDemoMapPixelShadowed) X(kDemoMapPixelMrt) \
    X(kDemoMapPixelMrtShadowed) X(kDemoMapPixelDepth) X(kDemoWaterPixel) X(kDemoWaterPixelMrt)

namespace Zizuz {
namespace PRendering {
// The array is declared without a size, so sizeof cannot measure it here; the length comes as a
// second symbol beside it.
#define DECLARE_PROGRAM(name)          \
    extern const unsigned char name[]; \
    extern const std::uint32_t name##StoredLength;
DEMO_MAP_PROGRAMS(DECLARE_PROGRAM)
#undef DECLARE_PROGRAM
}  // namespace PRendering
}  // namespace Zizuz

namespace DemoTool {
namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using namespace MapMaterialLayout;
using ZizuzTools::LevelEntry;
using ZizuzTools::ProgramStream;

constexpr std::uint8_t kConstant = 64;
constexpr std::uint8_t kColourParameter = 65;
constexpr std::uint8_t kTextureParameter = 66;
constexpr std::uint8_t kSamplerParameter = 71;
constexpr std::uint32_t kLevelScene = 0;

// The object block: stream records from byte 16, then the sun's shadow.
constexpr std::uint16_t kMapStreamRecords = 16;
// The records of up to seven streams start at byte 16 and must end by this byte. The transform's
// 64 bytes run from 192 to 256, where the map's 24-byte entry starts; it ends at 280, within the
// block's 288.
constexpr std::uint16_t kShadowTransform = 192;
constexpr std::uint16_t kShadowMap = 256;
constexpr std::uint32_t kMapObjectBytes = 288;
// Sizes of the constant buffers the programs are made with. Each destination and size in
// fillShader's constant tables must fit: the shadow matrix ends at 128 + 64 = 192, and the water's
// viewport size at 32 + 8 = 40 of 48.
constexpr std::uint32_t kMapVertexConstantBytes = 192;
constexpr std::uint32_t kMapPixelConstantBytes = 48;

// A view of one program's bytes; it points at the static array and owns nothing.
struct Code {
    const unsigned char* m_code;
    std::uint32_t m_length;
};
#define CODE(name) Code{name, name##StoredLength}

// The streams in input-slot order; the instance's four after the mesh's three.
constexpr std::uint32_t kMeshStreams = kMeshStreamCount;
// Must equal kMeshStreams plus the four instance streams. A variant without instancing uses the
// same table and passes only the shorter count, so the mesh's streams have to stay in front.
constexpr std::uint32_t kInstancedStreams = 7;
const std::array<ProgramStream, kInstancedStreams> kMapStreams = meshStreamsThen<4>({{
    {"TEXCOORD1", &PGeometry::g_renderDataTypeInstanceTransform0, "TEXCOORD", 1, DXGI_FORMAT_R32G32B32A32_FLOAT},
    {"TEXCOORD2", &PGeometry::g_renderDataTypeInstanceTransform1, "TEXCOORD", 2, DXGI_FORMAT_R32G32B32A32_FLOAT},
    {"TEXCOORD3", &PGeometry::g_renderDataTypeInstanceTransform2, "TEXCOORD", 3, DXGI_FORMAT_R32G32B32A32_FLOAT},
    {"TEXCOORD4", &PGeometry::g_renderDataTypeInstanceColor, "TEXCOORD", 4, DXGI_FORMAT_R32G32B32A32_FLOAT},
}});

// What one context variant draws with.
struct VariantChoice {
    // The variant's context key, one word for each switch in the order fillEffect lists them.
    // Words past m_wordCount stay 0 and are not part of the key.
    std::uint32_t m_words[3];
    std::uint32_t m_wordCount;
    bool m_shadowed;
    bool m_mrt;
    bool m_instanced;
};

// Programs made once each and shared by every pass that runs that code.
class Programs {
public:
    explicit Programs(PCluster& cluster) : m_cluster(cluster) {}

    // Makes the program at the first request and hands out the same pointer afterwards. The slot
    // is a reference into m_vertex, so clearing it when the code cannot be set keeps a half-made
    // program from being handed out; the caller gets null.
    PShaderVertexProgram* vertex(bool instanced) {
        PShaderVertexProgram*& slot = m_vertex[instanced ? 1 : 0];
        if (slot == nullptr) {
            slot = ZizuzTools::makeProgram<PShaderVertexProgram>(m_cluster);
            const Code code = instanced ? CODE(kDemoMapVertexInstanced) : CODE(kDemoMapVertex);
            if (slot != nullptr && !ZizuzTools::setProgramCode(*slot, code.m_code, code.m_length, kMapVertexConstantBytes)) {
                slot = nullptr;
            }
        }
        return slot;
    }
    // Finds a program by the address of its code, not by comparing bytes, which works because each
    // program is one static array. A failure returns null before anything is stored, so the list
    // holds only finished programs.
    PShaderFragmentProgram* fragment(const Code& code) {
        for (const auto& [made, program] : m_fragments) {
            if (made == code.m_code) {
                return program;
            }
        }
        auto* program = ZizuzTools::makeProgram<PShaderFragmentProgram>(m_cluster);
        if (program == nullptr || !ZizuzTools::setProgramCode(*program, code.m_code, code.m_length, kMapPixelConstantBytes)) {
            return nullptr;
        }
        m_fragments.emplace_back(code.m_code, program);
        return program;
    }

private:
    PCluster& m_cluster;
    PShaderVertexProgram* m_vertex[2] = {};
    // Plain pointers that are not freed here: the programs are made in the cluster, and the passes
    // still use them after this object is gone.
    std::vector<std::pair<const unsigned char*, PShaderFragmentProgram*>> m_fragments;
};

// Decides which pixel programs a pass runs and whether it takes the shadow map (kColour) or the
// reflection (kWater).
enum class PassKind { kColour, kShadow, kWater };

// Drops the parts of the key a pass has no use for: the shadow pass has one program for all
// variants, and the water looks at m_mrt alone. A colour variant with both flags set gets
// kDemoMapPixelMrtShadowed.
Code pixelCode(PassKind kind, const VariantChoice& choice) {
    if (kind == PassKind::kShadow) {
        return CODE(kDemoMapPixelDepth);
    }
    if (kind == PassKind::kWater) {
        return choice.m_mrt ? CODE(kDemoWaterPixelMrt) : CODE(kDemoWaterPixel);
    }
    if (choice.m_mrt) {
        return choice.m_shadowed ? CODE(kDemoMapPixelMrtShadowed) : CODE(kDemoMapPixelMrt);
    }
    return choice.m_shadowed ? CODE(kDemoMapPixelShadowed) : CODE(kDemoMapPixel);
}

// The byte of a scene constant in the scene block, or 0 when the layout is
// not made (the rendering module not started).
std::uint16_t sceneOffsetOf(const char* name) {
    for (const PShaderParameterDefinition& definition : getSceneWideDefinitions()) {
        if (definition.m_string.c_str() != nullptr && std::strcmp(definition.m_string.c_str(), name) == 0) {
            return static_cast<std::uint16_t>(definition.m_bufferLoc.m_offset);
        }
    }
    return 0;
}

// Fills one shader for one variant of a pass: the object block's layout, the programs, the tables
// that say which bytes go to which register, and the depth state. False means a step failed and
// the shader is left partly filled, so the caller has to give up the whole effect.
bool fillShader(Programs& programs, PShader& shader, PassKind kind, const VariantChoice& choice) {
    const std::uint32_t streams = choice.m_instanced ? kInstancedStreams : kMeshStreams;
    // The shadow pass has variants with a shadowed sun too, since its keys are the same, but it
    // only writes depth and must not ask for the shadow map.
    const bool shadowed = choice.m_shadowed && kind == PassKind::kColour;
    shader.m_parameterBufferFrequenciesRequired = kFrequencyAll;
    shader.m_parameterBufferSize = kMapObjectBytes;
    // The arrays are sized before they are indexed below. A shadowed shader has two parameter
    // definitions for its pass, the transform and the map; the others have none.
    if (shader.m_passes.resize(1) != ZE_RESULT_NO_ERROR ||
        !ZizuzTools::defineStreams(shader, kMapStreams.data(), streams, kMapStreamRecords) ||
        shader.m_parameterDefinitionsForPasses.resize(shadowed ? 2 : 0) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // The sun in light slot 0: its first split's transform and map.
    if (shadowed && (!ZizuzTools::defineParameter(shader.m_parameterDefinitionsForPasses[0], "shadowTransform", 212,
                                                  ZizuzTools::kDataMatrix4x4, kShadowTransform, 64) ||
                     !ZizuzTools::defineParameter(shader.m_parameterDefinitionsForPasses[1], "shadowMap", 218,
                                                  kShaderDataTypeNone, kShadowMap, 24))) {
        return false;
    }
    PShaderPass& pass = shader.m_passes[0];
    PShaderVertexProgram* vertex = programs.vertex(choice.m_instanced);
    PShaderFragmentProgram* fragment = programs.fragment(pixelCode(kind, choice));
    // Takes the same table, count and first record byte as defineStreams above, so that the inputs
    // read the records where the object block has them.
    if (vertex == nullptr || fragment == nullptr ||
        !ZizuzTools::addStreamInputs(*vertex, pass, kMapStreams.data(), streams, kMapStreamRecords)) {
        return false;
    }
    pass.m_vertexProgram = vertex;
    pass.m_fragmentProgram = fragment;

    using ZizuzTools::kParameterLevelMaterial;
    using ZizuzTools::kParameterLevelObject;
    using ZizuzTools::kParameterLevelTransforms;
    std::vector<LevelEntry> vertexConstants(transformBlockConstants().begin(), transformBlockConstants().end());
    // Copies 64 bytes from byte 192 of the object block to byte 128 of the vertex constants. The
    // vertex program depends on instancing alone, so an unshadowed variant runs the same code with
    // no entry for these bytes.
    if (shadowed) {
        vertexConstants.push_back({kParameterLevelObject, kShadowTransform, 128, 64, ZizuzTools::kDataMatrix4x4});
    }
    // Entries run in level order: the scene's, the material's, the object's.
    std::vector<LevelEntry> pixelConstants;
    std::vector<LevelEntry> pixelResources;
    // The scene's entries are pushed first to keep the level order, although the viewport size
    // lands at byte 32, behind the material's values. A zero offset counts as not found, so the
    // water cannot be built before the scene layout exists.
    if (kind == PassKind::kWater) {
        const std::uint16_t viewport = sceneOffsetOf("ViewportWidthHeight");
        const std::uint16_t reflection = sceneOffsetOf("ReflectionTexture");
        if (viewport == 0 || reflection == 0) {
            return false;
        }
        pixelConstants.push_back({kLevelScene, viewport, 32, 8, ZizuzTools::kDataFloat2});
        pixelResources.push_back({kLevelScene, reflection, 2, 0, 0});
    }
    // An entry is level, source byte, destination byte, size and type. The material's values are
    // packed tightly for the program: colour at 0, threshold at 16, shadow density at 20 and
    // reflectivity at 24, ending at 28.
    pixelConstants.insert(pixelConstants.end(), {{kParameterLevelMaterial, kColour, 0, 16, ZizuzTools::kDataFloat4},
                                                 {kParameterLevelMaterial, kAlphaThreshold, 16, 4, ZizuzTools::kDataFloat},
                                                 {kParameterLevelMaterial, kShadowDensity, 20, 4, ZizuzTools::kDataFloat},
                                                 {kParameterLevelMaterial, kReflectivity, 24, 4, ZizuzTools::kDataFloat}});
    // Texture and sampler can both use slot 0 because Direct3D 11 numbers them separately. Among
    // the textures, slot 1 is the shadow map's and slot 2 the reflection's.
    pixelResources.insert(pixelResources.end(),
                          {{kParameterLevelMaterial, kTexture, 0, 0, 0}, {kParameterLevelMaterial, kSampler, 0, 0, 0}});
    if (shadowed) {
        pixelResources.push_back({kParameterLevelObject, kShadowMap, 1, 0, 0});
    }
    if (!ZizuzTools::fillTable(pass.m_vertexParameterLocation, vertexConstants.data(),
                               static_cast<std::uint32_t>(vertexConstants.size())) ||
        !ZizuzTools::fillTable(pass.m_fragmentParameterLocation, pixelConstants.data(),
                               static_cast<std::uint32_t>(pixelConstants.size())) ||
        !ZizuzTools::fillTable(pass.m_fragmentTexParameterLocation, pixelResources.data(),
                               static_cast<std::uint32_t>(pixelResources.size()))) {
        return false;
    }
    // A less-or-equal depth test that writes; culling is the field's (its
    // meshes wind their outer faces counter-clockwise), blending off.
    PShaderPassStateD3D11& state = pass.m_state;
    state.m_depthDesc.DepthEnable = TRUE;
    state.m_depthDesc.DepthFunc = D3D11_COMPARISON_LESS_EQUAL;
    state.m_depthDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    state.m_importantState = ZizuzTools::kPassStateDepth | ZizuzTools::kPassStateDepthWrite;
    return true;
}

// Gives a pass one shader for each variant. Shader n is built from choices[n], and fillEffect
// writes its keys from the same list, so a key's index is also its shader's index. A null name
// takes the engine's own pass type 2, which the shadow pass uses.
bool fillPass(Programs& programs, PSceneRenderPass& scenePass, const char* name, PassKind kind,
              const std::vector<VariantChoice>& choices) {
    scenePass.m_passType = name != nullptr ? findOrCreateSceneRenderPassType(name) : getEngineSceneRenderPassType(2);
    // The colour passes are lit: the draw's lights (the sun) are chosen
    // before its key, in the shadow pass too, so that every pass keys alike.
    scenePass.m_flags = PSceneRenderPass::kFlagLit;
    const std::uint32_t count = static_cast<std::uint32_t>(choices.size());
    if (scenePass.m_passType == nullptr || scenePass.m_shaders.resize(count) != ZE_RESULT_NO_ERROR ||
        scenePass.m_variantsFoldingTable.resize(count) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        scenePass.m_variantsFoldingTable[n] = {};
        if (!fillShader(programs, scenePass.m_shaders[n], kind, choices[n])) {
            return false;
        }
    }
    return true;
}

// The context variants in key order. The map keys the sun (none, without
// and with its shadow), "USE_MRT" and instancing; the water "USE_MRT" alone.
std::vector<VariantChoice> variantChoices(MapMaterialKind kind) {
    std::vector<VariantChoice> choices;
    if (kind == MapMaterialKind::kWater) {
        // Two keys of one word, 0 and 1, already in rising order, so they are returned without the
        // sort.
        for (std::uint32_t mrt = 0; mrt < 2; ++mrt) {
            choices.push_back({{mrt, 0, 0}, 1, false, mrt != 0, false});
        }
        return choices;
    }
    const std::uint32_t sun = getDirectionalLightType()->m_index;
    const std::uint32_t shadow = getBuiltInShadowCasterType(2)->m_index;
    // Each row is a light count and a light code. The code has the light type's index in its low
    // five bits and the caster's above them: with a sun index of 1 and a shadow index of 3 it
    // would be (3 << 5) | 1 = 97.
    const std::uint32_t lightCodes[3][2] = {{0, 0}, {1, sun}, {1, (shadow << 5) | sun}};
    for (std::uint32_t light = 0; light < 3; ++light) {
        // Stays 0 for the variants without a light, where there is no code to pack.
        std::uint32_t lightWord = 0;
        if (lightCodes[light][0] != 0) {
            PContextSwitchLights::packKey(&lightCodes[light][1], 1, &lightWord);
        }
        for (std::uint32_t mrt = 0; mrt < 2; ++mrt) {
            for (std::uint32_t instanced = 0; instanced < 2; ++instanced) {
                // Three light states, two target modes and two instancing modes make twelve
                // variants. The words go in as lights, "USE_MRT", instancing, the order of
                // mapSwitches in fillEffect.
                choices.push_back({{lightWord, mrt, instanced}, 3, light == 2, mrt != 0, instanced != 0});
            }
        }
    }
    // The light words depend on indices known only at run time, so the loop's order need not be
    // the key order; the engine's own comparison settles it.
    std::sort(choices.begin(), choices.end(), [](const VariantChoice& a, const VariantChoice& b) {
        return compareContextKeys(a.m_words, a.m_wordCount, b.m_words, b.m_wordCount) < 0;
    });
    return choices;
}

// Lists the switches, the lights the effect takes and the key of every variant. The keys come from
// variantChoices, which fillPasses calls again for the shaders; both calls must give the same
// order.
bool fillEffect(PEffect& effect, MapMaterialKind kind) {
    registerEngineContextSwitches();
    // The game's switches are listed before the name is looked up, or the
    // name would make a plain switch that is always on.
    (void)getGameContextSwitch(0);
    // The position of a name is the position of its word in VariantChoice::m_words. Moving or
    // adding one means changing variantChoices and the counts there too.
    const char* const mapSwitches[] = {"NUM_LIGHTS", "USE_MRT", "INSTANCING_ENABLED"};
    const char* const waterSwitches[] = {"USE_MRT"};
    const char* const* names = kind == MapMaterialKind::kWater ? waterSwitches : mapSwitches;
    const std::uint32_t count = kind == MapMaterialKind::kWater ? 1 : 3;
    if (effect.m_contextSwitches.resize(count) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        if ((effect.m_contextSwitches[n] = findOrCreateContextSwitch(names[n])) == nullptr) {
            return false;
        }
    }
    // One light at most, matching the single code variantChoices packs. The water has no
    // "NUM_LIGHTS" switch and leaves these members as they were.
    if (kind == MapMaterialKind::kMap) {
        effect.m_supportedLightMask = getDirectionalLightType()->m_mask;
        effect.m_supportedShadowCasterMask = getBuiltInShadowCasterType(2)->m_mask;
        effect.m_maxLightCount = 1;
    }
    const std::vector<VariantChoice> choices = variantChoices(kind);
    if (effect.m_contextVariantSwitches.resize(static_cast<std::uint32_t>(choices.size())) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t n = 0; n < choices.size(); ++n) {
        if (effect.m_contextVariantSwitches[n].setWords(choices[n].m_words, choices[n].m_wordCount) != ZE_RESULT_NO_ERROR) {
            return false;
        }
    }
    return PString::assign(effect.m_effectFile.m_buffer, kind == MapMaterialKind::kWater ? "water.fx" : "map.fx") ==
           ZE_RESULT_NO_ERROR;
}

// Describes the material's buffer and the transform block. The sizes 6 and 2 must match the
// definitions written below, which go through raw element pointers; defineTransformBlock gets the
// first of its two.
bool fillLayout(PEffectVariant& variant) {
    using ZizuzTools::defineParameter;
    if (variant.m_tweakableShaderParameterDefinitions.resize(6) != ZE_RESULT_NO_ERROR ||
        variant.m_untweakableShaderParameterDefinitions.resize(2) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    PShaderParameterDefinition* tweakable = variant.m_tweakableShaderParameterDefinitions.m_els;
    PShaderParameterDefinition* untweakable = variant.m_untweakableShaderParameterDefinitions.m_els;
    variant.m_tweakableParameterBufferSize = kMaterialBytes;
    variant.m_untweakableParameterBufferSize = TransformBlock::kBytes;
    return defineParameter(tweakable[0], "DiffuseColour", kColourParameter, ZizuzTools::kDataFloat4, kColour, 16) &&
           defineParameter(tweakable[1], "DiffuseTexture", kTextureParameter, kShaderDataTypeNone, kTexture, 24) &&
           defineParameter(tweakable[2], "DiffuseSampler", kSamplerParameter, kShaderDataTypeNone, kSampler, 24) &&
           defineParameter(tweakable[3], "AlphaThreshold", kConstant, ZizuzTools::kDataFloat, kAlphaThreshold, 4) &&
           defineParameter(tweakable[4], "ShadowDensity", kConstant, ZizuzTools::kDataFloat, kShadowDensity, 4) &&
           defineParameter(tweakable[5], "Reflectivity", kConstant, ZizuzTools::kDataFloat, kReflectivity, 4) &&
           defineTransformBlock(untweakable);
}

// One Programs object serves all passes of the effect. The map's three passes of twelve shaders
// share two vertex and five pixel programs; the water's two shaders share one vertex program and
// have a pixel program each.
bool fillPasses(PCluster& cluster, PEffectVariant& variant, MapMaterialKind kind) {
    const std::vector<VariantChoice> choices = variantChoices(kind);
    Programs programs(cluster);
    if (kind == MapMaterialKind::kWater) {
        return variant.m_sceneRenderPasses.resize(1) == ZE_RESULT_NO_ERROR &&
               fillPass(programs, variant.m_sceneRenderPasses[0], "OpaqueReflection", PassKind::kWater, choices);
    }
    // The first two passes are built alike, from the same programs; dropping pixels by alpha rests
    // on the material's "AlphaThreshold", not on other code.
    return variant.m_sceneRenderPasses.resize(3) == ZE_RESULT_NO_ERROR &&
           fillPass(programs, variant.m_sceneRenderPasses[0], "Opaque", PassKind::kColour, choices) &&
           fillPass(programs, variant.m_sceneRenderPasses[1], "OpaqueAlphaTest", PassKind::kColour, choices) &&
           fillPass(programs, variant.m_sceneRenderPasses[2], nullptr, PassKind::kShadow, choices);
}

}  // namespace

// Builds from the outside in: effect, variant, layout, passes, then the material made from that
// variant. On failure it returns early with out unchanged, while objects already made stay in the
// cluster.
bool buildMapMaterial(PCluster& cluster, MapMaterial& out, MapMaterialKind kind) {
    auto* effect = ZizuzTools::make<PEffect>(cluster);
    auto* texture = ZizuzTools::make<PTexture2D>(cluster);
    if (effect == nullptr || texture == nullptr || effect->m_effectVariants.resize(1) != ZE_RESULT_NO_ERROR ||
        !fillEffect(*effect, kind)) {
        return false;
    }
    PEffectVariant* variant = ZizuzTools::placeFirstVariant(cluster, *effect);
    if (variant == nullptr || !fillLayout(*variant) || !fillPasses(cluster, *variant, kind)) {
        return false;
    }
    variant->m_largestShaderPassCount = 1;
    if (texture->setDimensions(4, 4, findBuiltInTextureFormat("RGBA8"), 0) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // Comes after fillLayout, because the texture and the values below are set by the names the
    // variant defines there.
    PMaterial* material = variant->createMaterial(&cluster);
    if (material == nullptr || !ZizuzTools::bindMaterialTexture(*material, *variant, "DiffuseTexture", texture)) {
        return false;
    }
    // White leaves the texture's colours as they are when multiplied, and a threshold of 0 drops
    // nothing, since no alpha lies below it.
    material->setParameterVector4("DiffuseColour", Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    material->setParameterFloat("AlphaThreshold", 0.0f);
    material->setParameterFloat("ShadowDensity", 0.5f);
    material->setParameterFloat("Reflectivity", 0.75f);
    out.m_variant = variant;
    out.m_material = material;
    out.m_texture = texture;
    return true;
}

// Copies the three pointers and leaves the fixture's other members at their defaults. The objects
// stay the cluster's, so the fixture is of use only as long as they exist, and a MapMaterial that
// was never built gives null pointers.
ZizuzTools::DrawFixture mapMaterialFixture(const MapMaterial& map) {
    ZizuzTools::DrawFixture fixture;
    fixture.m_variant = map.m_variant;
    fixture.m_material = map.m_material;
    fixture.m_texture = map.m_texture;
    return fixture;
}

}  // namespace DemoTool
