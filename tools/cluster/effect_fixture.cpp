// The effect fixture's objects and its cluster file.
#include "tools/cluster/effect_fixture.h"

#include <cstring>
#include <new>
#include <string>

#include "engine/core/cluster.h"
#include "engine/core/engine_array_storage.h"
#include "engine/core/instance_list.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/light_type.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/serialization/world_matrix.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/cluster/rendering_fixture.h"

namespace ZizuzTools {

// Builds one effect with its variants, materials, mesh and instances straight into a cluster, then
// has that cluster written out as bytes. Work runs from the effect outwards: the switch keys come
// first, because their count sets how many shaders each pass gets, then each variant's parameter
// layout and passes, then the materials made from those variants, and last the mesh that points at
// the materials and the instances that point at the mesh. The damage value is passed down, and
// each form changes one step while the rest is built as usual. Failures travel back up as false or
// null.
const std::uint32_t kEffectFixtureKeys[kEffectFixtureKeyCount][kEffectFixtureKeyWords] = {
    {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1},
};

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Turns the engine's result code into a bool, so that string assignments can be chained with &&
// and the first failure stops the chain.
bool assign(PString& text, const char* value) {
    return PString::assign(text.m_buffer, value) == ZE_RESULT_NO_ERROR;
}

// The technique's parameters from definition first on, behind the material
// layout, 8-byte aligned; the buffer size grows to a multiple of 16 that
// holds them.
bool defineTechniqueParameters(PEffectVariant& variant, std::uint32_t first, const EffectFixtureTechnique& technique) {
    PArray<PShaderParameterDefinition>& definitions = variant.m_tweakableShaderParameterDefinitions;
    std::uint32_t offset = variant.m_tweakableParameterBufferSize;
    for (std::uint32_t index = 0; index < technique.parameters.size(); ++index) {
        const EffectFixtureParameter& parameter = technique.parameters[index];
        // Adding 7 and clearing the low three bits rounds up to the next multiple of 8: 100
        // becomes 104, while 96 stays 96.
        offset = (offset + 7u) & ~7u;
        if (!defineParameter(definitions[first + index], parameter.name, parameter.parameterType, parameter.dataType,
                    static_cast<std::uint16_t>(offset), parameter.size)) {
            return false;
        }
        offset += parameter.size;
    }
    // The size is written once all parameters are placed: an end at 120 rounds up to 128. With an
    // empty parameter list a size of 96 stays as it was.
    variant.m_tweakableParameterBufferSize = static_cast<std::uint16_t>((offset + 15u) & ~15u);
    return true;
}

// The material layout: colour, id, shininess, a sampler record, a UV scale
// and a flag word; damaged forms add a slot over the buffer's head or one
// beyond its end.
bool defineMaterialLayout(PEffectVariant& variant, EffectFixtureDamage damage, const EffectFixtureTechnique* technique) {
    const bool extra = damage == EffectFixtureDamage::kSlotBelow32 || damage == EffectFixtureDamage::kSlotPastTheEnd;
    // Also the index at which the technique's definitions begin: 6 normally, 7 when a damaged slot
    // takes index 6.
    const std::uint32_t own = extra ? 7 : 6;
    const std::uint32_t added = technique != nullptr ? static_cast<std::uint32_t>(technique->parameters.size()) : 0;
    // Both groups get their room in this one resize, and defineTechniqueParameters only fills
    // elements. The raw pointer taken below relies on the array not being resized again while it
    // is in use.
    if (variant.m_tweakableShaderParameterDefinitions.resize(own + added) != ZE_RESULT_NO_ERROR ||
        variant.m_untweakableShaderParameterDefinitions.resize(2) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    PShaderParameterDefinition* tweakable = variant.m_tweakableShaderParameterDefinitions.m_els;
    bool made = defineParameter(tweakable[0], "DiffuseColour", 65, 3, 32, 16) &&
                defineParameter(tweakable[1], "GameMaterialID", 64, 0, 48, 4) &&
                defineParameter(tweakable[2], "Shininess", 64, 0, 52, 4) &&
                defineParameter(tweakable[3], "DiffuseSampler", 71, kShaderDataTypeNone, 56, 24) &&
                defineParameter(tweakable[4], "UVScale", 64, 1, 80, 8) && defineParameter(tweakable[5], "Flags", 64, 8, 88, 4);
    if (damage == EffectFixtureDamage::kSlotBelow32) {
        made = made && defineParameter(tweakable[6], "Header", 64, 1, 8, 8);
    } else if (damage == EffectFixtureDamage::kSlotPastTheEnd) {
        // Starts at 92 and is 8 bytes long, so it ends at byte 100 where the base layout ends at
        // 96. It also covers the last 4 bytes of that layout, which no regular slot uses.
        made = made && defineParameter(tweakable[6], "Beyond", 64, 1, kEffectFixtureBufferSize - 4, 8);
    }
    made = made && defineParameter(variant.m_untweakableShaderParameterDefinitions[0], "model", 130, 49, 0, 64) &&
           defineParameter(variant.m_untweakableShaderParameterDefinitions[1], "lodBlendValue", 237, 0, 64, 4);
    // Has to be set before defineTechniqueParameters runs, which reads it as its starting offset
    // and then replaces it with the grown size.
    variant.m_tweakableParameterBufferSize = kEffectFixtureBufferSize;
    variant.m_untweakableParameterBufferSize = 80;
    return made && (technique == nullptr || defineTechniqueParameters(variant, own, *technique));
}

// Gives the pass count shaders and one folding entry for each, entry i standing for context
// variant i. The entry point and platform arrays hold one element whatever the count is.
bool fillShaders(PSceneRenderPass& pass, std::uint32_t count) {
    if (pass.m_shaders.resize(count) != ZE_RESULT_NO_ERROR || pass.m_entryPoints.resize(1) != ZE_RESULT_NO_ERROR ||
        pass.m_platforms.resize(1) != ZE_RESULT_NO_ERROR || pass.m_variantsFoldingTable.resize(count) != ZE_RESULT_NO_ERROR ||
        !assign(pass.m_platforms[0], "PCDX11") ||
        !assign(pass.m_entryPoints[0].m_vertexEntryPoint, "vsMain")) {
        return false;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        PShader& shader = pass.m_shaders[index];
        // Shaders alternate between needing all parameter buffer frequencies and the material's
        // alone, so both cases occur in any pass with at least two shaders.
        shader.m_parameterBufferFrequenciesRequired = index % 2 == 0 ? kFrequencyAll : kFrequencyMaterial;
        shader.m_parameterBufferSize = 64;
        if (shader.m_passes.resize(1) != ZE_RESULT_NO_ERROR ||
            shader.m_parameterDefinitionsForPasses.resize(1) != ZE_RESULT_NO_ERROR ||
            !defineParameter(shader.m_parameterDefinitionsForPasses[0], "modelviewproj", 132, 49, 0, 64)) {
            return false;
        }
        PContextVariantFoldingTable& folding = pass.m_variantsFoldingTable[index];
        // Clears the record first, so that fields other than the three set below hold no leftover
        // values.
        folding = {};
        folding.m_contextVariantIndex = index;
        // Two neighbouring variants share a vertex program while each keeps its own fragment
        // program: variants 4 and 5 both use vertex program 2, with fragment programs 4 and 5.
        // Neighbouring rows of the key table differ only in the last word.
        folding.m_contextVariantVpIndex = index / 2;
        folding.m_contextVariantFpIndex = index;
    }
    return true;
}

// Opaque, Shadow, ShadowTransparent, the unknown type and the technique's.
bool fillPasses(PEffectVariant& variant, std::uint32_t shaders, std::uint32_t opaqueShaders,
                const EffectFixtureTechnique* technique) {
    const char* types[] = {"Opaque", "Shadow", "ShadowTransparent", kEffectFixtureUnknownPassType,
                           technique != nullptr ? technique->passType : nullptr};
    // Without a technique the fifth name is null, and the count of 4 keeps the loop from reaching
    // it.
    const std::uint32_t passes = technique != nullptr ? 5 : 4;
    if (variant.m_sceneRenderPasses.resize(passes) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t index = 0; index < passes; ++index) {
        PSceneRenderPass& pass = variant.m_sceneRenderPasses[index];
        pass.m_passType = findOrCreateSceneRenderPassType(types[index]);
        // Shadow passes gather no lights.
        pass.m_flags = index == 0 || index == 3 ? PSceneRenderPass::kFlagLit : 0;
        if (pass.m_passType == nullptr || !fillShaders(pass, index == 0 ? opaqueShaders : shaders)) {
            return false;
        }
    }
    // Matches fillShaders, which gives each shader exactly one pass.
    variant.m_largestShaderPassCount = 1;
    return true;
}

// Fills everything the effect holds itself, but not its variants. buildEffectCluster reads the
// number of keys from the result, so this has to succeed before any pass is filled.
bool fillEffect(PEffect& effect, EffectFixtureDamage damage) {
    // Never listed (no key words): only its name is written.
    static const std::string longText(64, 'L');
    // Static because the effect keeps its address after this function returns. The text is
    // declared before it, so it is constructed earlier and destroyed later than the switch made
    // from its characters.
    static PContextSwitch longName(longText.c_str(), 0, true);
    const char* names[] = {"SKINNING_ENABLED", "NUM_LIGHTS", "INSTANCING_ENABLED"};
    const std::uint32_t switches = damage == EffectFixtureDamage::kLongSwitchName ? 4 : 3;
    if (effect.m_contextSwitches.resize(switches) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t index = 0; index < 3; ++index) {
        effect.m_contextSwitches[index] = findOrCreateContextSwitch(names[index]);
        if (effect.m_contextSwitches[index] == nullptr) {
            return false;
        }
    }
    // The extra switch adds no word to the keys: setWords below still gets three words for each
    // key.
    if (switches == 4) {
        effect.m_contextSwitches[3] = &longName;
    }
    const bool unsorted = damage == EffectFixtureDamage::kUnsortedKeys;
    // The unsorted form has 9 keys: rows 7 down to 0, then row 0 again. The passes then get 9
    // shaders too, so the order and the repeat are the only things wrong with it.
    const std::uint32_t keys = unsorted ? kEffectFixtureKeyCount + 1 : kEffectFixtureKeyCount;
    if (effect.m_contextVariantSwitches.resize(keys) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t index = 0; index < keys; ++index) {
        // Reversed, with the last key once more at the end.
        const std::uint32_t key = !unsorted ? index : index < kEffectFixtureKeyCount ? kEffectFixtureKeyCount - 1 - index : 0;
        if (effect.m_contextVariantSwitches[index].setWords(kEffectFixtureKeys[key], kEffectFixtureKeyWords) !=
            ZE_RESULT_NO_ERROR) {
            return false;
        }
    }
    PLightType* point = getPointLightType();
    PLightType* spot = getSpotLightType();
    PShadowCasterType* pcf = PShadowCasterType::find("PCFShadowMap");
    if (point == nullptr || spot == nullptr || pcf == nullptr ||
        effect.m_supportedLightTypes.resize(2) != ZE_RESULT_NO_ERROR ||
        effect.m_supportedShadowCasterTypes.resize(1) != ZE_RESULT_NO_ERROR ||
        effect.m_materialSwitches.resize(1) != ZE_RESULT_NO_ERROR ||
        effect.m_materialSwitchDescriptions.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // Array elements of plain records start uninitialised: every field is set,
    // so the written cluster holds no leftover heap bytes.
    effect.m_supportedLightTypes[0] = {point, 0xFFFFFFFFu};
    effect.m_supportedLightTypes[1] = {spot, 1};
    effect.m_supportedShadowCasterTypes[0] = pcf;
    // Both masks are combined from the same type objects the lists above point at, so list and
    // mask agree. A type added to a list needs its mask added here.
    effect.m_supportedLightMask = point->m_mask | spot->m_mask;
    effect.m_supportedShadowCasterMask = pcf->m_mask;
    effect.m_maxLightCount = 2;
    effect.m_numSupportedShaderLODLevels = 1;
    return assign(effect.m_effectFile, "fixture.fx") && assign(effect.m_effectFileFromBasePath, "effects/fixture.fx") &&
           assign(effect.m_effectSource, "float4 main() : SV_Target { return 1; }") &&
           assign(effect.m_materialSwitches[0].m_name, "ALPHA_TEST") &&
           assign(effect.m_materialSwitches[0].m_value, "1") &&
           assign(effect.m_materialSwitchDescriptions[0], "Alpha test on or off");
}

// Colour, id and shininess, the sampler record and the flags.
bool fillMaterial(PMaterial& material, float id, PSamplerState* sampler) {
    material.setParameterVector4("DiffuseColour", Math::Vector4(0.25f, 0.5f, 0.75f, 1.0f));
    material.setParameterFloat("GameMaterialID", id);
    material.setParameterFloat("Shininess", 32.0f);
    material.setParameterUInt32("Flags", 0xA5A5u);
    const PShaderParameterDefinition* definition = material.m_effectVariant->findParameter("DiffuseSampler");
    unsigned char* slot = definition != nullptr ? material.m_parameterBuffer->slotOf(*definition) : nullptr;
    if (slot == nullptr) {
        return false;
    }
    // The slot is raw bytes inside the parameter buffer, so the record is constructed in place
    // before its field is set. The layout reserves 24 bytes for it, from 56 to 80.
    auto* record = ::new (slot) PShaderParameterCaptureBufferSampler();
    record->m_samplerState = sampler;
    const float scale[2] = {2.0f, 0.5f};
    // Two floats are the 8 bytes that the layout gives this parameter.
    material.setParameterBytes("UVScale", scale, sizeof scale);
    return true;
}

// Two matrices (a root and its child), two segments, the two materials.
PGeometry::PMesh* buildMesh(PCluster& cluster, PMaterial* first, PMaterial* second) {
    auto* mesh = make<PGeometry::PMesh>(cluster);
    if (mesh == nullptr || mesh->m_meshSegments.resize(2) != ZE_RESULT_NO_ERROR ||
        mesh->m_defaultPose.resize(2) != ZE_RESULT_NO_ERROR || mesh->m_matrixNames.resize(2) != ZE_RESULT_NO_ERROR ||
        mesh->m_matrixParents.resize(2) != ZE_RESULT_NO_ERROR ||
        mesh->m_skeletonMatrices.resize(2) != ZE_RESULT_NO_ERROR ||
        mesh->m_meshSegments[0].m_skinBones.resize(2) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    mesh->m_defaultPose[0] = PMatrix4(Math::Matrix4::translation(Math::Vector3(0.0f, 1.0f, 0.0f)));
    mesh->m_defaultPose[1] = PMatrix4(Math::Matrix4::translation(Math::Vector3(0.0f, 0.5f, 0.0f)));
    mesh->m_skeletonMatrices[0] = PMatrix4::identity();
    mesh->m_skeletonMatrices[1] = PMatrix4(Math::Matrix4::translation(Math::Vector3(0.0f, -1.0f, 0.0f)));
    // -1 marks the root, which has no parent; the second matrix names index 0 as its parent.
    mesh->m_matrixParents[0] = -1;
    mesh->m_matrixParents[1] = 0;
    if (!assign(mesh->m_matrixNames[0], "Root") || !assign(mesh->m_matrixNames[1], "Arm")) {
        return nullptr;
    }
    for (std::uint16_t bone = 0; bone < 2; ++bone) {
        // Only the first segment gets bones, each entry pairing a bone with the matrix of the same
        // number. The second segment has none and is tied to matrix 1 instead.
        mesh->m_meshSegments[0].m_skinBones[bone] = {bone, bone};
    }
    mesh->m_meshSegments[0].m_materialIndex = 0;
    mesh->m_meshSegments[0].m_primitiveType = 3;
    mesh->m_meshSegments[1].m_materialIndex = 1;
    mesh->m_meshSegments[1].m_matrixIndex = 1;
    mesh->m_meshSegments[1].m_primitiveType = 3;
    PMaterial* materials[] = {first, second};
    PSharray<PMaterial*> borrowed;
    // A temporary shared array is put around the local pointers, and its contents are then copied
    // into the mesh, which must not refer to this stack array after the return.
    bool set = PEngineArrayStorage::adoptSharray(&borrowed, materials, 2, false) == ZE_RESULT_NO_ERROR &&
               PEngineArrayStorage::copySharray(&mesh->m_defaultMaterials.m_materials, &borrowed, false) ==
                   ZE_RESULT_NO_ERROR;
    // Done on success and failure alike, so that borrowed is already empty when it goes out of
    // scope and lays no claim to the stack array.
    borrowed.m_count = 0;
    return set ? mesh : nullptr;
}

// Expects a mesh with at least two matrices, as buildMesh makes, because it poses matrix 1.
// Placement and bounds are objects of the same cluster, to which the instance is linked.
PMeshInstance* buildInstance(PCluster& cluster, PGeometry::PMesh* mesh, float x) {
    PClassDescriptor* descriptor = PMeshInstance::getStaticClassDescriptor();
    PInstanceList* list = cluster.allocateInstances(1, descriptor, 0);
    auto* placement = make<PWorldMatrix>(cluster);
    auto* bounds = make<PMeshInstanceBounds>(cluster);
    if (list == nullptr || placement == nullptr || bounds == nullptr) {
        return nullptr;
    }
    // allocateInstances provides the storage and the object is constructed in it here, since this
    // constructor takes the mesh as an argument.
    auto* instance = ::new (objectAt<PMeshInstance>(descriptor, list->m_firstInstance)) PMeshInstance(mesh);
    placement->setMatrix(Math::Matrix4::translation(Math::Vector3(x, 0.0f, 0.0f)));
    instance->m_localToWorldMatrix = placement;
    instance->setPoseTransform(1, PMatrix4(Math::Matrix4::rotationZ(0.5f)));
    instance->m_renderPassAttr = 0x1;
    // The cast drops any fraction and keeps the sign: the two instances at 1 and -3 get draw
    // orders 1 and -3.
    instance->m_drawOrder = static_cast<std::int32_t>(x);
    bounds->m_size[0] = bounds->m_size[1] = bounds->m_size[2] = 2.0f;
    bounds->attachTo(*instance);
    return instance;
}

}  // namespace

// On false, the objects made up to that point stay in the cluster, so a caller should not go on to
// use it as a complete fixture.
bool buildEffectCluster(PCluster& cluster, EffectFixtureDamage damage, const EffectFixtureTechnique* technique) {
    auto* effect = make<PEffect>(cluster);
    auto* sampler = make<PSamplerState>(cluster);
    PClassDescriptor* variantClass = PEffectVariant::getStaticClassDescriptor();
    PInstanceList* variants = cluster.allocateInstances(2, variantClass, 0);
    if (effect == nullptr || sampler == nullptr || variants == nullptr || !fillEffect(*effect, damage) ||
        effect->m_effectVariants.resize(2) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    sampler->setMinFilter(2);
    // Read back from the effect and not taken from the constant, because the unsorted form has one
    // key more.
    const std::uint32_t keys = effect->m_contextVariantSwitches.count();
    PEffectVariant* made[2] = {};
    auto* start = objectAt<unsigned char>(variantClass, variants->m_firstInstance);
    for (std::uint32_t index = 0; index < 2; ++index) {
        // Both variants lie in one allocation, so the second is found by stepping the class's
        // instance size in bytes from the first.
        made[index] = ::new (start + std::uint64_t{index} * variantClass->m_size) PEffectVariant(effect);
        effect->m_effectVariants[index] = made[index];
        // Only the first variant is damaged: its Opaque pass gets 3 shaders against 8 keys, while
        // its other passes and the second variant stay complete. The layout damages below are
        // limited to index 0 in the same way.
        const std::uint32_t opaque = damage == EffectFixtureDamage::kFewerShadersThanKeys && index == 0 ? 3 : keys;
        if (!defineMaterialLayout(*made[index], index == 0 ? damage : EffectFixtureDamage::kNone, technique) ||
            !fillPasses(*made[index], keys, opaque, technique) || made[index]->m_switches.resize(1) != ZE_RESULT_NO_ERROR ||
            !assign(made[index]->m_switches[0].m_name, "ALPHA_TEST") ||
            !assign(made[index]->m_switches[0].m_value, index == 0 ? "0" : "1")) {
            return false;
        }
    }
    // Comes after the loop because the materials depend on finished layouts: fillMaterial looks up
    // its slots through the variant's definitions.
    PMaterial* first = made[0]->createMaterial(&cluster);
    PMaterial* second = made[1]->createMaterial(&cluster);
    auto* data = make<PMaterialData>(cluster);
    if (first == nullptr || second == nullptr || data == nullptr || !fillMaterial(*first, 7.9f, sampler) ||
        !fillMaterial(*second, 12.0f, sampler)) {
        return false;
    }
    // Only the second material is remapped. Both names are among the pass types that fillPasses
    // gave to the variants.
    second->m_remapFrom = findOrCreateSceneRenderPassType("Shadow");
    second->m_remapTo = findOrCreateSceneRenderPassType("ShadowTransparent");
    data->m_material = first;
    if (!assign(data->m_materialSwitches, "ALPHA_TEST=0") || !assign(data->m_contextSwitches, "NUM_LIGHTS")) {
        return false;
    }
    if (damage == EffectFixtureDamage::kBufferSizeDisagrees) {
        // Applied after the values are written, so only the stated size is wrong: without a
        // technique it drops from 96 to 80 while the variant still says 96.
        first->m_parameterBuffer->m_parameterBufferSize -= 16;
    }
    if (damage == EffectFixtureDamage::kBufferOfAnotherVariant) {
        // Done after both materials are filled, so each has written to its own buffer. The first
        // material then reads the second's values, for example a "GameMaterialID" of 12 where it
        // had been given 7.9.
        first->m_parameterBuffer = second->m_parameterBuffer;
    }
    PGeometry::PMesh* mesh = buildMesh(cluster, first, second);
    return mesh != nullptr && buildInstance(cluster, mesh, 1.0f) != nullptr &&
           buildInstance(cluster, mesh, -3.0f) != nullptr;
}

std::vector<std::uint8_t> writeEffectCluster(ByteOrder order, EffectFixtureDamage damage,
                                             std::vector<std::string>* problems, const EffectFixtureTechnique* technique) {
    // The lambda binds damage and technique, leaving a builder that needs only the cluster. It
    // captures by reference, so it is valid only during this call.
    return writeBuiltCluster(
        order, [&](PCluster& cluster) { return buildEffectCluster(cluster, damage, technique); }, "effect", problems);
}

}  // namespace ZizuzTools
