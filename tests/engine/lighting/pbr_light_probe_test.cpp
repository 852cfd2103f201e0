// Light probes, radiance volumes, the probe update queue and the PBR
// module on the null device: the maps a probe hands out by its ready flags,
// the error tracker's reset, the samplers a loaded probe makes once, the
// queue's compaction (also across the ring's end) and clearing, and the
// module's terminate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script_context.h"
#include "engine/core/instance_list.h"
#include "engine/lighting/pbr_light_probe.h"
#include "engine/lighting/pbr_light_probe_updater.h"
#include "engine/lighting/utility_pbr.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPBR;

// Runs the PBR module on top of the rendering fixture and checks probes, volumes and the update
// queue by reading their fields directly. Most tests build probes on the stack and place them in a
// queue with fill(), which writes the ring by hand, so that removal, clearing and termination
// start from a known layout. The sampler test instead creates its probes in the cluster and passes
// them through the class descriptor's fix-up.
class PBRLightProbes : public ZizuzTest::RenderingModuleFixture {
protected:
    void SetUp() override {
        ZizuzTest::RenderingModuleFixture::SetUp();
        // The base fixture has to be up first. A fatal failure here makes gtest skip the test
        // body, but TearDown still runs.
        ASSERT_EQ(getUtilityPBR().initialize(), ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        // The cluster is a member and would otherwise outlive TearDown, so its objects are
        // released by hand while the module and the renderer are still up. The result of the
        // terminate that follows is ignored because some tests have already terminated the module
        // themselves.
        m_cluster.releaseContents();
        (void)getUtilityPBR().terminate();
        ZizuzTest::RenderingModuleFixture::TearDown();
    }
    // A queue of that capacity holding the probes from the read index on.
    static void fill(PPBRLightProbeUpdater& queue, std::uint32_t capacity, std::uint32_t read,
                     const std::vector<PPBRLightProbe*>& probes) {
        // A failed ASSERT in this helper returns from the helper only; the calling test carries
        // on.
        ASSERT_EQ(queue.m_requests.resize(capacity), ZE_RESULT_NO_ERROR);
        for (std::uint32_t index = 0; index < capacity; ++index) {
            queue.m_requests[index] = PPBRLightProbeRequest();
        }
        queue.m_readIndex = read;
        std::uint32_t at = read;
        for (PPBRLightProbe* probe : probes) {
            queue.m_requests[at].m_probe = probe;
            // The slot number is stored as a mark, so a test can later tell which original request
            // ended up in which slot.
            queue.m_requests[at].m_values[0] = at;
            probe->m_flags |= PPBRLightProbe::kQueuedForUpdate;
            // Wraps at the ring's end: with capacity 8 and read index 6, five probes take slots 6,
            // 7, 0, 1 and 2.
            at = (at + 1) % capacity;
        }
        // The write index is one past the last request, and equal indices read as an empty ring.
        // Callers must therefore pass fewer probes than the capacity.
        queue.m_writeIndex = at;
    }

    PCluster m_cluster;
};

TEST_F(PBRLightProbes, AProbeHandsOutAMapOnlyOnceItIsReady) {
    PPBRLightProbe probe;
    EXPECT_EQ(probe.m_cubeMapSize, 32u);
    EXPECT_FALSE(probe.m_errorTrackerEnabled);
    EXPECT_EQ(probe.m_meshRejectionList.count(), 0u);
    EXPECT_EQ(probe.m_lightProbeSourceTexture, nullptr);
    PRendering::PTextureCubeMap diffuse;
    PRendering::PTextureCubeMap specular;
    probe.m_diffuseMap.m_value.m_texture = &diffuse;
    probe.m_specularMap.m_value.m_texture = &specular;
    // One row for each flag combination and the maps expected from it. The queued flag alone must
    // give neither map, and each ready flag must open only its own.
    struct Case {
        std::uint32_t m_flags;
        bool m_diffuse;
        bool m_specular;
    } const cases[] = {{0, false, false},
                       {PPBRLightProbe::kSpecularMapReady, false, true},
                       {PPBRLightProbe::kDiffuseMapReady, true, false},
                       {PPBRLightProbe::kQueuedForUpdate, false, false},
                       {PPBRLightProbe::kDiffuseMapReady | PPBRLightProbe::kSpecularMapReady, true, true}};
    for (const Case& c : cases) {
        probe.m_flags = c.m_flags;
        // Pointers are compared, not contents: a ready map is the probe's own member, and one that
        // is not ready is the shared empty value.
        EXPECT_EQ(probe.getDiffuseMap(), c.m_diffuse ? &probe.m_diffuseMap.m_value : getEmptyProbeMap()) << c.m_flags;
        EXPECT_EQ(probe.getSpecularMap(), c.m_specular ? &probe.m_specularMap.m_value : getEmptyProbeMap()) << c.m_flags;
    }
    // The empty value: a cube-map texture kind without sampler or texture.
    EXPECT_EQ(getEmptyProbeMap()->m_parameterType, 0x44u);
    EXPECT_EQ(getEmptyProbeMap()->m_samplerState, nullptr);
    EXPECT_EQ(getEmptyProbeMap()->m_texture, nullptr);
    // The last case left both ready flags set. The textures were declared after the probe and so
    // are destroyed before it; clearing the flags means the probe no longer offers them.
    probe.m_flags = 0;
}

TEST_F(PBRLightProbes, ResettingTheErrorTrackerEmptiesItWhicheverTheArgument) {
    for (bool enable : {false, true}) {
        PPBRLightProbe probe;
        // Starts from the opposite of the argument, so the later check proves that the call wrote
        // the switch in both rounds.
        probe.m_errorTrackerEnabled = !enable;
        ASSERT_EQ(probe.m_errorTracker.m_samples.resize(5), ZE_RESULT_NO_ERROR);
        probe.m_errorTracker.m_accumulator64 = 77;
        probe.m_errorTracker.m_accumulator32 = 9;
        probe.m_errorTracker.m_owner = &probe;
        probe.enableErrorTracker(enable);
        EXPECT_EQ(probe.m_errorTrackerEnabled, enable);
        EXPECT_EQ(probe.m_errorTracker.m_samples.count(), 0u);
        // A null begin shows that the sample storage itself is gone, not just that the count was
        // set to zero.
        EXPECT_EQ(probe.m_errorTracker.m_samples.begin(), nullptr);
        EXPECT_EQ(probe.m_errorTracker.m_accumulator64, 0u);
        EXPECT_EQ(probe.m_errorTracker.m_accumulator32, 0u);
        EXPECT_EQ(probe.m_errorTracker.m_owner, &probe) << "the owner is not touched";
    }
}

TEST_F(PBRLightProbes, ARadianceVolumeStartsEmptyAndEnabled) {
    PPBRRadianceVolume volume;
    EXPECT_EQ(volume.getLog2ProbeRes(), 0u);
    EXPECT_TRUE(volume.m_updateEnable);
    // The getter returns the address of the member itself, so callers see later changes to the
    // volume's value.
    EXPECT_EQ(volume.getProbeBuffer(), &volume.m_probeBufferValue);
    EXPECT_EQ(volume.getProbeBuffer()->m_parameterType, 0x48u);
    EXPECT_EQ(volume.getProbeBuffer()->m_structuredBuffer, nullptr);
    volume.enableUpdates(false);
    EXPECT_FALSE(volume.m_updateEnable);
}

TEST_F(PBRLightProbes, LoadedProbesMakeTheirSamplersOnce) {
    PClassDescriptor* probeClass = PPBRLightProbe::getStaticClassDescriptor();
    // Both probes come from one create call, so they lie side by side in a single instance list.
    // That is why one fix-up covers both and the object start can be indexed as an array.
    void* base = m_cluster.create(2, probeClass, 0);
    ASSERT_NE(base, nullptr);
    PInstanceList* list = m_cluster.findInstanceList(probeClass->objectStart(base));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(probeClass->fixupInstances(list, nullptr, nullptr), ZE_RESULT_NO_ERROR);
    auto* probes = static_cast<PPBRLightProbe*>(probeClass->objectStart(base));
    std::vector<ID3D11SamplerState*> made;
    for (std::uint32_t index = 0; index < 2; ++index) {
        PPBRLightProbe& probe = probes[index];
        ASSERT_TRUE(probe.m_trilinearSampler.isCreated()) << index;
        ASSERT_TRUE(probe.m_pointSampler.isCreated()) << index;
        EXPECT_EQ(probe.m_errorTracker.m_owner, &probe);
        EXPECT_EQ(probe.m_trilinearSampler.m_minFilter, 5);
        EXPECT_EQ(probe.m_trilinearSampler.m_magFilter, 1);
        EXPECT_EQ(probe.m_pointSampler.m_minFilter, 2);
        EXPECT_EQ(probe.m_pointSampler.m_magFilter, 0);
        for (const PRendering::PSamplerState* sampler : {&probe.m_trilinearSampler, &probe.m_pointSampler}) {
            EXPECT_EQ(sampler->m_wrapS, 2);
            EXPECT_EQ(sampler->m_wrapT, 2);
            EXPECT_EQ(sampler->m_wrapR, 2);
            EXPECT_EQ(sampler->m_maxAnisotropy, 1.0f);
            EXPECT_EQ(sampler->m_maxLevel, 1024u);
            EXPECT_EQ(sampler->m_flags & PRendering::PSamplerStateBase::kFlagCompare, 0u);
        }
        // The order of the pushes matters below: indices 0 and 1 are the first probe's trilinear
        // and point samplers, 2 and 3 the second probe's.
        made.push_back(probe.m_trilinearSampler.m_samplerState);
        made.push_back(probe.m_pointSampler.m_samplerState);
    }
    EXPECT_NE(made[0], made[2]) << "each probe has samplers of its own";
    // A second fix-up makes nothing new.
    ASSERT_EQ(probeClass->fixupInstances(list, nullptr, nullptr), ZE_RESULT_NO_ERROR);
    // Unchanged pointers show that the repeated fix-up kept the existing sampler states. One
    // sampler of each kind is checked, one on each probe.
    EXPECT_EQ(probes[0].m_trilinearSampler.m_samplerState, made[0]);
    EXPECT_EQ(probes[1].m_pointSampler.m_samplerState, made[3]);
}

TEST_F(PBRLightProbes, RemovingAProbeCompactsTheQueueAlsoAcrossTheRingsEnd) {
    PPBRLightProbe a;
    PPBRLightProbe p;
    PPBRLightProbe b;
    PPBRLightProbe c;
    // Each row gives the read index and the write index expected after removal. From 6, the five
    // requests fill slots 6, 7, 0, 1 and 2; dropping the two for p leaves three in 6, 7 and 0, so
    // the write index becomes 1.
    struct Case {
        const char* m_what;
        std::uint32_t m_read;
        std::uint32_t m_write;
    } const cases[] = {{"from the start", 0, 3}, {"across the end", 6, 1}};
    for (const Case& test : cases) {
        PPBRLightProbeUpdater queue;
        // The probe to remove is queued twice, with others before, between and after, so one call
        // has to drop both entries and keep the order of the rest.
        fill(queue, 8, test.m_read, {&a, &p, &b, &p, &c});
        queue.removeProbe(&p);
        EXPECT_EQ(queue.m_readIndex, test.m_read) << test.m_what;
        EXPECT_EQ(queue.m_writeIndex, test.m_write) << test.m_what;
        std::vector<PPBRLightProbe*> kept;
        std::vector<std::uint32_t> marks;
        for (std::uint32_t at = queue.m_readIndex; at != queue.m_writeIndex; at = (at + 1) % 8) {
            kept.push_back(queue.m_requests[at].m_probe);
            marks.push_back(queue.m_requests[at].m_values[0]);
        }
        EXPECT_EQ(kept, (std::vector<PPBRLightProbe*>{&a, &b, &c})) << test.m_what;
        // Whole requests moved, not only their probes.
        const std::uint32_t r = test.m_read;
        // The kept requests were first written at r, r + 2 and r + 4. For r = 6 the marks are 6, 0
        // and 2, though the requests now sit in slots 6, 7 and 0.
        EXPECT_EQ(marks, (std::vector<std::uint32_t>{r, (r + 2) % 8, (r + 4) % 8})) << test.m_what;
        queue.clear();
    }
    // This queue was never filled, so removal has to cope with a ring that has nothing to search.
    PPBRLightProbeUpdater empty;
    empty.removeProbe(&p);
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(PBRLightProbes, ClearingTheQueueClearsEachQueuedProbesFlag) {
    PPBRLightProbe a;
    PPBRLightProbe b;
    PPBRLightProbe untouched;
    untouched.m_flags = PPBRLightProbe::kDiffuseMapReady;
    PPBRLightProbeUpdater queue;
    // Read index 3 in a ring of 4 puts the requests in slots 3 and 0, so clearing must follow the
    // wrap to reach the second probe.
    fill(queue, 4, 3, {&a, &b});
    queue.m_words[0] = 5;
    queue.clear();
    EXPECT_EQ(a.m_flags, 0u);
    EXPECT_EQ(b.m_flags, 0u);
    EXPECT_EQ(untouched.m_flags, PPBRLightProbe::kDiffuseMapReady);
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.m_words[0], 0u);
    // Clearing gives up the slots as well as resetting the indices, so the queue needs a resize
    // before it can be filled by hand again.
    EXPECT_EQ(queue.m_requests.count(), 0u);
    queue.clear();
    EXPECT_TRUE(queue.isEmpty());
}

TEST_F(PBRLightProbes, ADestroyedProbeLeavesTheModulesQueue) {
    PPBRLightProbe kept;
    auto* going = new PPBRLightProbe();
    fill(getLightProbeUpdater(), 8, 0, {going, &kept, going});
    // Destruction removes both of its requests from the module's own queue. The one for the kept
    // probe moves from slot 1 to slot 0 and the write index drops from 3 to 1.
    delete going;
    ASSERT_EQ(getLightProbeUpdater().m_writeIndex, 1u);
    EXPECT_EQ(getLightProbeUpdater().m_requests[0].m_probe, &kept);
    // Terminate empties the queue.
    ASSERT_EQ(getUtilityPBR().terminate(), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(getLightProbeUpdater().isEmpty());
    EXPECT_EQ(kept.m_flags, 0u);
}

TEST_F(PBRLightProbes, TheModuleReleasesTheCaptureContextWhenItTerminates) {
    EXPECT_STREQ(getUtilityPBR().getName(), "PBR");
    EXPECT_EQ(getUtilityPBR().getPriority(), 255u);
    // Static because the member functions of a local struct cannot use the automatic variables of
    // the enclosing function. It is emptied below since it survives a repeated run of the test.
    static std::vector<std::string> events;
    struct Context : PPBRCaptureContext {
        ~Context() override { events.push_back("deleted"); }
        void releaseResources() override { events.push_back("released"); }
    };
    events.clear();
    ASSERT_EQ(getUtilityPBR().terminate(), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(events.empty()) << "no context: only the queue";
    // The module takes ownership here: terminate calls releaseResources, then deletes the context,
    // so the test must not delete it.
    setCaptureContext(new Context());
    ASSERT_EQ(getUtilityPBR().terminate(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(events, (std::vector<std::string>{"released", "deleted"}));
    EXPECT_EQ(getCaptureContext(), nullptr);
}

TEST_F(PBRLightProbes, ScriptsSwitchTheTrackerAndTheVolumesUpdates) {
    ZizuzTest::ensureScriptTestsStarted();
    lua_State* context = PScripting::createScriptContext();
    ASSERT_NE(context, nullptr);
    PPBRLightProbe probe;
    ASSERT_EQ(probe.m_errorTracker.m_samples.resize(3), ZE_RESULT_NO_ERROR);
    PPBRRadianceVolume volume;
    PScripting::pushZizuzObject(context, &probe, PPBRLightProbe::getStaticClassDescriptor());
    lua_setglobal(context, "probe");
    PScripting::pushZizuzObject(context, &volume, PPBRRadianceVolume::getStaticClassDescriptor());
    lua_setglobal(context, "volume");
    for (const char* call : {"probe:enableErrorTracker(true)", "volume:enableUpdates(false)"}) {
        // On failure Lua leaves the error message on top of the stack, which is what the assertion
        // prints.
        ASSERT_EQ(luaL_dostring(context, call), LUA_OK) << call << ": " << lua_tostring(context, -1);
    }
    EXPECT_TRUE(probe.m_errorTrackerEnabled);
    // The three samples are gone, so the script call reached the same reset that the C++ call
    // performs.
    EXPECT_EQ(probe.m_errorTracker.m_samples.count(), 0u);
    EXPECT_FALSE(volume.m_updateEnable);
    PScripting::destroyScriptContext(context);
}

}  // namespace
