// Post effects read from a cluster: the after-load step initialises the
// effects that have one at the back buffer's size and builds their
// materials; the others wait for their first render.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/cluster_iterator.h"
#include "engine/lighting/post_processing/ambient_occlusion.h"
#include "engine/lighting/post_processing/atmospherics.h"
#include "engine/lighting/post_processing/cel_shading.h"
#include "engine/lighting/post_processing/colour_remapping.h"
#include "engine/lighting/post_processing/deferred_lighting.h"
#include "engine/lighting/post_processing/depth_of_field.h"
#include "engine/lighting/post_processing/fxaa.h"
#include "engine/lighting/post_processing/glow.h"
#include "engine/lighting/post_processing/material_post_effect.h"
#include "engine/lighting/post_processing/mlaa.h"
#include "engine/lighting/post_processing/motion_blur.h"
#include "engine/lighting/post_processing/screen_space_reflection.h"
#include "engine/lighting/post_processing/temporal_anti_aliasing.h"
#include "engine/rendering/material.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/lighting/post_processing/post_effect_fixture.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

// The tests write a small cluster image in memory, read it back into m_loaded, run its fixups and
// inspect the effects that come out. No render is issued here, so whatever size, target or
// material an effect has was given to it by loading or by a direct updateMaterials call. loadedOne
// finds the loaded instance of a class in m_loaded. The effects place targets and materials in the
// shared post-processing cluster, so the order of release matters: pending commands run first,
// then the loaded contents go, then the base fixture clears the shared cluster.
class LoadedPostEffects : public ZizuzTest::PostEffectFixture {
protected:
    void TearDown() override {
        // Commands still in the list may name loaded objects, so they run before those objects are
        // released.
        run();
        // The loaded effects hold targets of the post-processing cluster.
        m_loaded.releaseContents();
        // The base tear-down empties the post-processing cluster and has to come after the release
        // above; m_loaded is already empty when its destructor runs.
        ZizuzTest::PostEffectFixture::TearDown();
    }
    template <class T>
    T* loadedOne() {
        PClusterObjectIterator iterator;
        PCluster::beginObjectsOfType(iterator, &m_loaded, T::getStaticClassDescriptor());
        // m_remaining is tested before object() is read, so a class without an instance gives
        // null, which the tests check before using the pointer. The cast goes to PBase first and
        // from there down to T, so the compiler can apply an offset between the two if there is
        // one.
        return iterator.m_remaining > 0 ? static_cast<T*>(static_cast<PBase*>(iterator.object())) : nullptr;
    }

    // Kept apart from the fixture's m_cluster so that it can be released on its own. The lighter
    // test fills and empties it three times.
    PCluster m_loaded;
};

// One glow description serves twelve classes. Eight of them (glow and the seven in the first loop)
// must come out initialised, the other four (the second loop) must not: 1 + 7 + 4 = 12, the count
// passed to the writer. A class added to the array needs that count raised and a place in one of
// the loops.
TEST_F(LoadedPostEffects, TheAfterLoadStepInitialisesAndBuildsMaterials) {
    ZizuzTest::ensureClusterReading();
    PClassDescriptor* classes[] = {PGlow::getStaticClassDescriptor(),          PGammaCorrection::getStaticClassDescriptor(),
                                   PHDRRemapping::getStaticClassDescriptor(),  PFXAA::getStaticClassDescriptor(),
                                   PMotionBlur::getStaticClassDescriptor(),    PDepthOfField::getStaticClassDescriptor(),
                                   PScreenSpaceReflection::getStaticClassDescriptor(),
                                   PScreenSpaceAmbientOcclusion::getStaticClassDescriptor(),
                                   PCelShading::getStaticClassDescriptor(),    PMLAA::getStaticClassDescriptor(),
                                   PMaterialPostEffect::getStaticClassDescriptor(), PLowResParticles::getStaticClassDescriptor()};
    std::vector<std::string> problems;
    const std::vector<std::uint8_t> bytes = ZizuzTools::writePostEffectInstancesCluster(
        ZizuzTools::ByteOrder::kLittle, ZizuzTools::glowEffectDescription(), classes, 12, &problems);
    // The message after the assertion is evaluated only when it fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(problems.empty()) << problems.front();
    // The stream gets a pointer and a size, not the vector, so bytes stays alive and unchanged
    // until the read is done.
    PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
    ASSERT_EQ(PSerialization::readCluster(stream, m_loaded), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_loaded.runFixups(), ZE_RESULT_NO_ERROR);
    PGlow* glow = loadedOne<PGlow>();
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->isInitialized());
    EXPECT_EQ(glow->getWidth(), ZizuzTest::kBackBufferWidth);
    // Glow works at half the back buffer's width and height, while the effect itself reports the
    // full width checked above.
    EXPECT_TRUE(renderTargetHasSize(glow->m_glowTarget, ZizuzTest::kBackBufferWidth / 2, ZizuzTest::kBackBufferHeight / 2));
    ASSERT_NE(glow->m_effectMaterial, nullptr);
    EXPECT_NE(glow->getFullScreenMaterial(), nullptr) << "its own material";
    EXPECT_NE(glow->getFullScreenMaterial(), glow->m_effectMaterial);
    // False means the build has recorded the current material and buffer, so a render that follows
    // has no reason to build again.
    EXPECT_FALSE(glow->materialChanged());
    EXPECT_EQ(glow->m_classDescriptor, PGlow::getStaticClassDescriptor());
    // Pointers to unrelated effect classes are gathered as their common base; the temporary vector
    // lives until the loop ends.
    for (PPostEffectBase* effect : std::vector<PPostEffectBase*>{loadedOne<PGammaCorrection>(), loadedOne<PHDRRemapping>(),
                                                                 loadedOne<PFXAA>(), loadedOne<PMotionBlur>(),
                                                                 loadedOne<PDepthOfField>(), loadedOne<PScreenSpaceReflection>(),
                                                                 loadedOne<PScreenSpaceAmbientOcclusion>()}) {
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->isInitialized()) << effect->m_classDescriptor->displayName();
        EXPECT_EQ(effect->getHeight(), ZizuzTest::kBackBufferHeight);
    }
    for (PPostEffectBase* effect : std::vector<PPostEffectBase*>{loadedOne<PCelShading>(), loadedOne<PMLAA>(),
                                                                 loadedOne<PMaterialPostEffect>(), loadedOne<PLowResParticles>()}) {
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->isInitialized()) << "set up by the first render";
        // Loading links the material even where the size is still unset, so a material alone does
        // not tell that an effect is initialised.
        EXPECT_NE(effect->m_effectMaterial, nullptr);
    }
}

// The lighter and temporal anti-aliasing over their own effects and over
// one that is not theirs (every handle missing) initialise at the back
// buffer's size once loaded.
TEST_F(LoadedPostEffects, TheLighterAndTemporalAntiAliasingInitialiseOverAnyEffect) {
    ZizuzTest::ensureClusterReading();
    // Function pointers let each round build its own description: the matching ones for the two
    // classes, and glow's, which matches neither.
    const struct {
        ZizuzTools::PostEffectDescription (*m_description)();
    } effects[] = {{ZizuzTools::deferredLightingEffectDescription}, {ZizuzTools::temporalAntiAliasingEffectDescription},
                   {ZizuzTools::glowEffectDescription}};
    for (const auto& effect : effects) {
        PClassDescriptor* classes[] = {PDeferredLighting::getStaticClassDescriptor(), PTAA::getStaticClassDescriptor()};
        std::vector<std::string> problems;
        // Big-endian here and little-endian in the other two tests, so the reader meets both byte
        // orders.
        const std::vector<std::uint8_t> bytes =
            ZizuzTools::writePostEffectInstancesCluster(ZizuzTools::ByteOrder::kBig, effect.m_description(), classes, 2, &problems);
        ASSERT_TRUE(problems.empty()) << problems.front();
        PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        ASSERT_EQ(PSerialization::readCluster(stream, m_loaded), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_loaded.runFixups(), ZE_RESULT_NO_ERROR);
        PDeferredLighting* lighter = loadedOne<PDeferredLighting>();
        PTAA* taa = loadedOne<PTAA>();
        ASSERT_NE(lighter, nullptr);
        ASSERT_NE(taa, nullptr);
        EXPECT_TRUE(renderTargetHasSize(lighter->m_colorTarget, ZizuzTest::kBackBufferWidth, ZizuzTest::kBackBufferHeight));
        EXPECT_EQ(lighter->m_debugType, getDeferredDebugNone());
        // The second history buffer is checked because it exists only if the initialisation went
        // past the first.
        EXPECT_TRUE(renderTargetHasSize(taa->m_historyBuffers[1], ZizuzTest::kBackBufferWidth, ZizuzTest::kBackBufferHeight));
        EXPECT_EQ(taa->m_debugType, getTAADebugNone());
        EXPECT_EQ(taa->m_sampleCount, 4u);
        run();
        // Emptied at the end of the round, after the commands have run; otherwise loadedOne could
        // return an instance of an earlier round. If an assertion leaves the loop early, TearDown
        // does the same two steps.
        m_loaded.releaseContents();
    }
}

// Loaded effects make their own materials in the post-processing cluster
// from the loaded variant. Releasing the loaded cluster first takes those
// materials with the effects, so the post-processing cluster keeps nothing
// that names the released variant's definitions (the sanitizer build would
// report the release below reading freed memory).
TEST_F(LoadedPostEffects, ReleasingTheLendingClusterFirstLeavesNoMaterialBehind) {
    ZizuzTest::ensureClusterReading();
    PClassDescriptor* classes[] = {PGlow::getStaticClassDescriptor(), PFXAA::getStaticClassDescriptor(),
                                   PScreenSpaceAmbientOcclusion::getStaticClassDescriptor(),
                                   PDepthOfField::getStaticClassDescriptor(), PMotionBlur::getStaticClassDescriptor(),
                                   PAtmospherics::getStaticClassDescriptor(), PCelShading::getStaticClassDescriptor()};
    // Written once and read in both rounds, so the two loads start from identical bytes. The 7 is
    // the length of classes.
    const std::vector<std::uint8_t> bytes = ZizuzTools::writePostEffectInstancesCluster(
        ZizuzTools::ByteOrder::kLittle, ZizuzTools::glowEffectDescription(), classes, 7, nullptr);
    // Counts the materials in the post-processing cluster, not those of the loaded one, so it sees
    // just what the effects made for themselves there.
    auto countMaterials = [] {
        std::uint32_t count = 0;
        PClusterObjectIterator iterator;
        for (PCluster::beginObjectsOfType(iterator, getPostProcessingCluster(), PMaterial::getStaticClassDescriptor());
             iterator.m_remaining > 0; iterator.advance()) {
            ++count;
        }
        return count;
    };
    // Taken as the baseline instead of assuming the shared cluster holds no materials.
    const std::uint32_t before = countMaterials();
    // The second round loads after a complete load and release, so anything the first left behind
    // would still be in the cluster when it starts.
    for (int round = 0; round < 2; ++round) {
        PCluster* loaded = new PCluster();
        PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        ASSERT_EQ(PSerialization::readCluster(stream, *loaded), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(loaded->runFixups(), ZE_RESULT_NO_ERROR);
        PGlow* glow = nullptr;
        {
            // loadedOne searches m_loaded, so the lookup is written out for this cluster. The
            // iterator ends with its block, well before the cluster is deleted.
            PClusterObjectIterator iterator;
            PCluster::beginObjectsOfType(iterator, loaded, PGlow::getStaticClassDescriptor());
            ASSERT_GT(iterator.m_remaining, 0u);
            glow = static_cast<PGlow*>(static_cast<PBase*>(iterator.object()));
        }
        // A second build replaces the first own material instead of adding one.
        const std::uint32_t loadedCount = countMaterials();
        // Without this the last comparison of the round would also hold if loading made no
        // materials at all.
        EXPECT_GT(loadedCount, before);
        ASSERT_EQ(glow->updateMaterials(), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(countMaterials(), loadedCount);
        run();
        // Deleting the lending cluster while the post-processing cluster is still filled is the
        // order under test.
        delete loaded;
        EXPECT_EQ(countMaterials(), before) << "round " << round;
    }
    // Walks what is left in the shared cluster once both lenders are gone. The base tear-down
    // releases it again, so releasing an emptied cluster has to work too.
    getPostProcessingCluster()->releaseContents();
}

}  // namespace
