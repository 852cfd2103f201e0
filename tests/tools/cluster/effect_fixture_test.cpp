// The effect fixture written by the writers and read back by the cluster
// reader in both byte orders: effects, variants with their pass lookups,
// materials, meshes and mesh instances as live objects; and its damaged
// forms, which load or fail with their codes.
#include "tools/cluster/effect_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/light.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/render_context.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/tools/cluster/cluster_objects.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tools/cluster/rendering_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using ZizuzTools::ByteOrder;
using ZizuzTools::EffectFixtureDamage;

using ZizuzTest::objectsOf;

// Writes the effect fixture to bytes, loads it into a PCluster and checks the live objects: the
// links between effects, variants, materials, meshes and instances, and the searches that rest on
// them. Before each test the engine's pass types are registered and numbered, because the
// variants' lookup tables are indexed by those numbers. A test gets its bytes from fixture() or
// the writer, passes them to load(), and inspects the objects while their cluster is in scope.
// Damaged forms take the same path. valueAt copies with memcpy, so an offset needs no particular
// alignment for its type.
template <class T>
T valueAt(const PParameterBuffer* buffer, std::uint32_t offset) {
    T value;
    std::memcpy(&value, buffer->bytes() + offset, sizeof(T));
    return value;
}

// The engine's pass types are listed and numbered for each test, so loaded
// variants get lookup tables; the shutdown step after it clears the
// variants-loaded mark again.
class EffectClusters : public ::testing::Test {
protected:
    void SetUp() override {
        // Every time: a test may have stopped the rendering module (and its texture
        // formats) since; this starts it again.
        ZizuzTools::startRenderingForClusters();
        // A function-local static runs this once per process, on the first test, unlike the
        // rendering start above and the pass types below.
        static const bool started = [] {
            ZizuzTest::ensureReflectionStarted();
            ZizuzTest::ensureClusterReading();
            return true;
        }();
        (void)started;
        // Releasing first lets the engine's types be registered anew, not on top of what an
        // earlier test or its loaded clusters left behind.
        releaseSceneRenderPassTypes();
        for (std::uint32_t i = 0; i < kEngineSceneRenderPassTypeCount; ++i) {
            registerSceneRenderPassType(getEngineSceneRenderPassType(i));
        }
        // The numbers must exist before a cluster is loaded. A fatal failure in SetUp also keeps
        // the test body from running.
        ASSERT_EQ(numberSceneRenderPassTypes(), ZE_RESULT_NO_ERROR);
    }
    // The numbering runs last, once the engine's types are unregistered, so it no longer counts
    // them.
    void TearDown() override {
        releaseSceneRenderPassTypes();
        for (std::uint32_t i = 0; i < kEngineSceneRenderPassTypeCount; ++i) {
            unregisterSceneRenderPassType(getEngineSceneRenderPassType(i));
        }
        numberSceneRenderPassTypes();
    }

    // The problem list has to stay empty for the damaged forms too, as their damage is requested
    // and not a writing error. EXPECT is used because a fatal assertion cannot leave a function
    // that returns a value.
    static std::vector<std::uint8_t> fixture(ByteOrder order, EffectFixtureDamage damage = EffectFixtureDamage::kNone) {
        std::vector<std::string> problems;
        std::vector<std::uint8_t> bytes = ZizuzTools::writeEffectCluster(order, damage, &problems);
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
        return bytes;
    }
    // Read, then the post-load fix-ups that complete a load group.
    static PResult load(const std::vector<std::uint8_t>& bytes, PCluster& cluster) {
        // Callers may pass a temporary vector, which is gone after the calling statement, so the
        // loaded objects must not rely on these bytes later.
        PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        const PResult result = PSerialization::readCluster(stream, cluster);
        // A failed read returns its own code and skips the fix-ups, which would otherwise work on
        // a cluster that is not completely read.
        return result != ZE_RESULT_NO_ERROR ? result : cluster.runFixups();
    }
};

TEST_F(EffectClusters, TheFixtureLoadsInBothByteOrdersIntoLiveObjects) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        SCOPED_TRACE(order == ByteOrder::kLittle ? "little" : "big");
        // Each byte order gets a new cluster, so no object of the first round can satisfy a check
        // in the second.
        PCluster cluster;
        ASSERT_EQ(load(fixture(order), cluster), ZE_RESULT_NO_ERROR);

        std::vector<PEffect*> effects = objectsOf<PEffect>(cluster);
        ASSERT_EQ(effects.size(), 1u);
        PEffect* effect = effects[0];
        EXPECT_STREQ(effect->m_effectFile.c_str(), "fixture.fx");
        // Counts are asserted before elements are indexed, here and below, so a short array ends
        // the test instead of being read past its end.
        ASSERT_EQ(effect->m_contextSwitches.count(), 3u);
        // The file's switches must resolve to the very objects that findContextSwitch returns,
        // hence the comparison of pointers and not of names.
        EXPECT_EQ(effect->m_contextSwitches[0], findContextSwitch("SKINNING_ENABLED"));
        EXPECT_EQ(effect->m_contextSwitches[1], findContextSwitch("NUM_LIGHTS"));
        EXPECT_EQ(effect->m_contextSwitches[2], findContextSwitch("INSTANCING_ENABLED"));
        ASSERT_EQ(effect->m_contextVariantSwitches.count(), ZizuzTools::kEffectFixtureKeyCount);
        for (std::uint32_t key = 0; key < ZizuzTools::kEffectFixtureKeyCount; ++key) {
            const PNodeContext& entry = effect->m_contextVariantSwitches[key];
            ASSERT_EQ(entry.getWordCount(), ZizuzTools::kEffectFixtureKeyWords) << key;
            EXPECT_EQ(std::memcmp(entry.getWords(), ZizuzTools::kEffectFixtureKeys[key], 12), 0) << key;
        }
        EXPECT_EQ(effect->m_supportedLightTypes[1].m_lightType, getSpotLightType());
        EXPECT_EQ(effect->m_supportedLightTypes[1].m_maxLightCount, 1u);
        EXPECT_STREQ(effect->m_supportedShadowCasterTypes[0]->getName(), "PCFShadowMap");
        EXPECT_STREQ(effect->m_materialSwitches[0].m_name.c_str(), "ALPHA_TEST");

        std::vector<PEffectVariant*> variants = objectsOf<PEffectVariant>(cluster);
        ASSERT_EQ(variants.size(), 2u);
        ASSERT_EQ(effect->m_effectVariants.count(), 2u);
        EXPECT_EQ(effect->m_effectVariants[1], variants[1]);
        const std::uint32_t typeCount = getSceneRenderPassTypeCount();
        PSceneRenderPassType* opaque = getOpaqueSceneRenderPassType();
        PSceneRenderPassType* unknown = PSceneRenderPassType::find(ZizuzTools::kEffectFixtureUnknownPassType);
        ASSERT_NE(unknown, nullptr) << "the load made the type the program lacks";
        // Numbering took place in SetUp, before the load made this type, so it keeps -1 and has no
        // slot in any lookup table. Its pass can still be found, by the search checked below.
        EXPECT_EQ(unknown->m_index, -1);
        for (PEffectVariant* variant : variants) {
            EXPECT_EQ(variant->m_effect, effect);
            ASSERT_EQ(variant->m_sceneRenderPasses.count(), 4u);
            // The table has one slot for each numbered type and not for each pass: four passes,
            // but typeCount slots.
            ASSERT_EQ(variant->m_sceneRenderPassLookup.count(), typeCount);
            // The slots are part of a block shared by the list's variants, so a variant must not
            // free its table.
            EXPECT_FALSE(variant->m_sceneRenderPassLookup.isOwned());
            // m_index is signed because -1 marks a type without a number; the cast is valid for
            // the opaque type, which was numbered in SetUp. The slot holds the address of an
            // element of this variant's own pass array, so that array must stay where it is.
            EXPECT_EQ(variant->m_sceneRenderPassLookup[static_cast<std::uint32_t>(opaque->m_index)],
                      &variant->m_sceneRenderPasses[0]);
            EXPECT_EQ(variant->findSceneRenderPass(PSceneRenderPassType::find("ShadowTransparent")),
                      &variant->m_sceneRenderPasses[2]);
            EXPECT_EQ(variant->findSceneRenderPass(unknown), &variant->m_sceneRenderPasses[3]) << "found by search";
            // A type the engine knows but this variant has no pass for gives null, so callers have
            // to test the result.
            EXPECT_EQ(variant->findSceneRenderPass(PSceneRenderPassType::find("Transparent")), nullptr);
            const PSceneRenderPass& pass = variant->m_sceneRenderPasses[0];
            // Shaders are stored by key index: the key found by findContextVariant selects the
            // shader at the same position.
            ASSERT_EQ(pass.m_shaders.count(), ZizuzTools::kEffectFixtureKeyCount);
            EXPECT_TRUE(pass.isLit());
            EXPECT_FALSE(variant->m_sceneRenderPasses[1].isLit());
            EXPECT_EQ(pass.m_shaders[1].m_parameterBufferFrequenciesRequired, kFrequencyMaterial);
            EXPECT_EQ(pass.m_shaders[7].m_passes.count(), 1u);
            EXPECT_STREQ(pass.m_shaders[7].m_parameterDefinitionsForPasses[0].getName(), "modelviewproj");
            // An entry may name another index than its own: entry 5 gives 2.
            EXPECT_EQ(pass.m_variantsFoldingTable[5].m_contextVariantVpIndex, 2u);
            EXPECT_STREQ(pass.m_platforms[0].c_str(), "PCDX11");
        }
        // The second table starts exactly where the first ends, typeCount slots further on.
        EXPECT_EQ(variants[0]->m_sceneRenderPassLookup.m_els + typeCount, variants[1]->m_sceneRenderPassLookup.m_els)
            << "one list's variants take disjoint runs of its trailing block";

        std::vector<PMaterial*> materials = objectsOf<PMaterial>(cluster);
        ASSERT_EQ(materials.size(), 2u);
        // at() throws when the cluster holds no such object, which fails the test, where [] would
        // read outside the vector.
        PSamplerState* sampler = objectsOf<PSamplerState>(cluster).at(0);
        for (PMaterial* material : materials) {
            PParameterBuffer* buffer = material->m_parameterBuffer;
            ASSERT_NE(buffer, nullptr);
            // The buffer's bytes are laid out by its variant's definitions, so the material and
            // its buffer must agree on the variant. The damaged form that breaks this rule is
            // refused at load.
            EXPECT_EQ(buffer->m_effectVariant, material->m_effectVariant);
            EXPECT_EQ(buffer->m_parameterBufferSize, ZizuzTools::kEffectFixtureBufferSize);
            // Equal element pointers show that the buffer borrows the variant's definitions
            // instead of holding a copy, which is why it must not own them.
            EXPECT_EQ(buffer->m_tweakableShaderParameterDefinitions.m_els,
                      material->m_effectVariant->m_tweakableShaderParameterDefinitions.m_els);
            EXPECT_FALSE(buffer->m_tweakableShaderParameterDefinitions.isOwned());
            // Green is the second float of a colour that starts at 32, hence 32 + 4 = 36.
            EXPECT_EQ(valueAt<float>(buffer, 36), 0.5f) << "the colour's green";
            EXPECT_EQ(valueAt<float>(buffer, 52), 32.0f);
            EXPECT_EQ(valueAt<std::uint32_t>(buffer, 88), 0xA5A5u);
            EXPECT_EQ(valueAt<float>(buffer, 84), 0.5f);
            // The sampler record is viewed in place because it contains a pointer: the load must
            // have put the live sampler's address into the buffer's bytes.
            const auto* record = reinterpret_cast<const PShaderParameterCaptureBufferSampler*>(buffer->bytes() + 56);
            EXPECT_EQ(record->m_parameterType, 71u);
            EXPECT_EQ(record->m_samplerState, sampler);
        }
        EXPECT_EQ(materials[1]->m_remapFrom, PSceneRenderPassType::find("Shadow"));
        EXPECT_EQ(materials[1]->m_remapTo, PSceneRenderPassType::find("ShadowTransparent"));
        EXPECT_EQ(objectsOf<PMaterialData>(cluster).at(0)->m_material, materials[0]);

        PGeometry::PMesh* mesh = objectsOf<PGeometry::PMesh>(cluster).at(0);
        ASSERT_EQ(mesh->m_defaultMaterials.getMaterialCount(), 2u);
        EXPECT_EQ(mesh->m_defaultMaterials.getMaterial(1), materials[1]);
        std::vector<PMeshInstance*> instances = objectsOf<PMeshInstance>(cluster);
        ASSERT_EQ(instances.size(), 2u);
        for (PMeshInstance* instance : instances) {
            EXPECT_EQ(instance->m_mesh, mesh);
            // The instance points at the set embedded in its mesh, so the mesh has to outlive its
            // instances.
            EXPECT_EQ(instance->m_materialSet, &mesh->m_defaultMaterials);
            ASSERT_EQ(instance->m_currentPose.count(), 2u);
            ASSERT_EQ(instance->m_gameMaterialIDs.count(), 2u);
            EXPECT_EQ(instance->m_gameMaterialIDs[0], 7u);
            EXPECT_EQ(instance->m_gameMaterialIDs[1], 12u);
            ASSERT_NE(instance->m_bounds, nullptr);
            // The bounds point back at their instance, so each of the two instances needs bounds
            // of its own.
            EXPECT_EQ(instance->m_bounds->m_meshInstance, instance);
            EXPECT_EQ(instance->m_segmentContext.count(), 2u);
        }
        EXPECT_EQ(instances[1]->getWorldMatrix().getTranslation().getX(), -3.0f);
        // The tolerance allows for rounding in the conversion of the pose to a matrix; the
        // translation above is compared exactly.
        EXPECT_NEAR(instances[0]->getPoseTransform(1).toMatrix4().getElem(0, 1), std::sin(0.5f), 1e-6f);

        // A posed draw of the first segment, lit by one point light, not
        // instanced: the key (0, 1, 0), the third.
        PLight point;
        // The context is given this local array, so the array has to stay alive through both
        // searches.
        PLight* lights[] = {&point};
        PRenderContext context;
        context.m_meshInstance = instances[0];
        context.m_meshSegment = &mesh->m_meshSegments[0];
        context.m_lights = lights;
        context.m_lightCount = 1;
        PMeshSegmentContext chosen;
        // The result counts from zero, so the third key is 2. The lights chosen for the draw come
        // back through the segment context.
        EXPECT_EQ(effect->findContextVariant(instances[0], nullptr, &chosen, &context), 2u);
        EXPECT_EQ(chosen.m_lights[0], &point);
        // Setting an instance segment changes just the last part of the key, from (0, 1, 0) to (0,
        // 1, 1), which is the next key: 3.
        context.m_instanceSegment = &mesh->m_meshSegments[1];
        EXPECT_EQ(effect->findContextVariant(instances[0], nullptr, &chosen, &context), 3u);
    }
}

// Each form is loaded into a cluster of its own block, so its objects are gone before the next
// form is read. Forms that fail are checked by code alone; forms that load are then used, to show
// that the calls on them respect the array bounds.
TEST_F(EffectClusters, DamagedFormsLoadOrFailWithTheirCodesAndStayInsideTheirArrays) {
    ZizuzTest::RecordingSink sink;
    {
        PCluster cluster;
        EXPECT_EQ(load(fixture(ByteOrder::kBig, EffectFixtureDamage::kBufferSizeDisagrees), cluster),
                  ZE_RESULT_CORRUPT_DATA_SOURCE);
    }
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        // Its variant would read the buffer by other definitions than the
        // buffer was laid out and is counted by.
        PCluster cluster;
        EXPECT_EQ(load(fixture(order, EffectFixtureDamage::kBufferOfAnotherVariant), cluster),
                  ZE_RESULT_CORRUPT_DATA_SOURCE);
        EXPECT_TRUE(sink.contains(1, "Material's parameter buffer belongs to another effect variant"));
    }
    // Both forms load without an error, so it falls to the setter to refuse a parameter whose
    // offset lies before the values or beyond the buffer.
    for (EffectFixtureDamage damage : {EffectFixtureDamage::kSlotBelow32, EffectFixtureDamage::kSlotPastTheEnd}) {
        PCluster cluster;
        ASSERT_EQ(load(fixture(ByteOrder::kLittle, damage), cluster), ZE_RESULT_NO_ERROR);
        PMaterial* material = objectsOf<PMaterial>(cluster).at(0);
        PParameterBuffer* buffer = material->m_parameterBuffer;
        // A copy of the whole buffer, taken before the calls, shows a stray write anywhere in it
        // and not just near the bad slot.
        const std::vector<unsigned char> before(buffer->bytes(), buffer->bytes() + buffer->m_parameterBufferSize);
        // Both names are set for both forms, so whichever bad definition a form carries is used.
        // Neither call may change a byte.
        material->setParameterMatrix4("Header", Math::Matrix4::identity());
        material->setParameterMatrix4("Beyond", Math::Matrix4::identity());
        EXPECT_EQ(std::memcmp(before.data(), buffer->bytes(), before.size()), 0);
        EXPECT_EQ(buffer->m_effectVariant, material->m_effectVariant);
    }
    {
        PCluster cluster;
        ASSERT_EQ(load(fixture(ByteOrder::kLittle, EffectFixtureDamage::kUnsortedKeys), cluster), ZE_RESULT_NO_ERROR);
        PEffect* effect = objectsOf<PEffect>(cluster).at(0);
        PRenderContext context;
        // With keys out of order the search may miss a key or settle on another one, so no exact
        // result is expected. What must hold is that it ends and gives either kNoContextVariant or
        // an index inside the array.
        const std::uint32_t found = effect->findContextVariant(nullptr, nullptr, nullptr, &context);
        EXPECT_TRUE(found == kNoContextVariant || found < effect->m_contextVariantSwitches.count()) << found;
    }
    {
        PCluster cluster;
        ASSERT_EQ(load(fixture(ByteOrder::kBig, EffectFixtureDamage::kFewerShadersThanKeys), cluster),
                  ZE_RESULT_NO_ERROR);
        PEffectVariant* variant = objectsOf<PEffectVariant>(cluster).at(0);
        PSceneRenderPass* pass = variant->findSceneRenderPass(getOpaqueSceneRenderPassType());
        ASSERT_NE(pass, nullptr);
        // Index 2 is the last one with a shader. Key 3 still exists in the effect, so getShader
        // has to answer an index past the shaders with null.
        EXPECT_NE(pass->getShader(2), nullptr);
        EXPECT_EQ(pass->getShader(3), nullptr) << "a key without its shader draws nothing";
    }
    {
        PCluster cluster;
        const PResult result = load(fixture(ByteOrder::kLittle, EffectFixtureDamage::kLongSwitchName), cluster);
        // Either outcome is accepted: the load succeeds and the fourth switch is null, or it fails
        // because the object is not found. In both cases the long name must not be known
        // afterwards.
        if (result == ZE_RESULT_NO_ERROR) {
            PEffect* effect = objectsOf<PEffect>(cluster).at(0);
            ASSERT_EQ(effect->m_contextSwitches.count(), 4u);
            EXPECT_EQ(effect->m_contextSwitches[3], nullptr) << "a name too long for its block resolves to nothing";
        } else {
            EXPECT_EQ(result, ZE_RESULT_OBJECT_NOT_FOUND);
        }
        EXPECT_EQ(findContextSwitch(std::string(64, 'L').c_str()), nullptr);
    }
}

}  // namespace

namespace {

// Parameters of an added technique go behind the material's own, so the existing offsets keep
// their meaning. The first starts at the old buffer size and the second 16 bytes later, after the
// 16 bytes of the first.
TEST_F(EffectClusters, ATechniqueAddsItsPassAndItsParametersBehindTheMaterialLayout) {
    const ZizuzTools::EffectFixtureTechnique technique{
        "FixtureTechnique", {{"TechniqueValue", 65, 3, 16}, {"TechniqueTexture", 66, kShaderDataTypeNone, 24}}};
    std::vector<std::string> problems;
    // The writer is called directly because fixture() has no argument for a technique.
    const std::vector<std::uint8_t> bytes =
        ZizuzTools::writeEffectCluster(ByteOrder::kLittle, EffectFixtureDamage::kNone, &problems, &technique);
    // The streamed message is evaluated on failure alone, so front() is not reached with an empty
    // list.
    ASSERT_TRUE(problems.empty()) << problems.front();
    PCluster cluster;
    ASSERT_EQ(load(bytes, cluster), ZE_RESULT_NO_ERROR) << "the materials' buffers grew with their variants";
    std::vector<PEffectVariant*> variants = objectsOf<PEffectVariant>(cluster);
    ASSERT_EQ(variants.size(), 2u);
    for (PEffectVariant* variant : variants) {
        // The technique's pass comes after the fixture's four, at index 4, which leaves the
        // indexes of the others as they were.
        ASSERT_EQ(variant->m_sceneRenderPasses.count(), 5u);
        EXPECT_STREQ(variant->m_sceneRenderPasses[4].m_passType->getName(), "FixtureTechnique");
        const PShaderParameterDefinition* value = variant->findParameter("TechniqueValue");
        const PShaderParameterDefinition* texture = variant->findParameter("TechniqueTexture");
        ASSERT_NE(value, nullptr);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(value->m_bufferLoc.m_offset, ZizuzTools::kEffectFixtureBufferSize);
        EXPECT_EQ(texture->m_bufferLoc.m_offset, ZizuzTools::kEffectFixtureBufferSize + 16);
        EXPECT_EQ(texture->m_parameterType, 66);
        // The two parameters need 16 + 24 = 40 bytes, but the size grows by 48, so there is
        // padding behind the last one.
        EXPECT_EQ(variant->m_tweakableParameterBufferSize, ZizuzTools::kEffectFixtureBufferSize + 48);
        EXPECT_NE(variant->findParameter("DiffuseColour"), nullptr) << "the material layout stays";
    }
    for (PMaterial* material : objectsOf<PMaterial>(cluster)) {
        // Material buffers must have grown by the same 48 bytes as their variant, since a buffer
        // whose size disagrees with its variant is refused as corrupt.
        EXPECT_EQ(material->m_parameterBuffer->m_parameterBufferSize, ZizuzTools::kEffectFixtureBufferSize + 48);
    }
}

}  // namespace
