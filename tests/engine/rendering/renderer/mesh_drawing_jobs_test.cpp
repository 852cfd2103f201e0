// Mesh arrays on the job path: render jobs on the real worker pool record
// batches whose lists the render thread runs in array order, whatever order
// the jobs finish in; and what the batches leave out.
#include "engine/rendering/renderer/mesh_drawing_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/worker_pool.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/renderer.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/rendering/renderer/mesh_drawing_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// The same number sizes the worker pool and the set of job renderers in SetUp, so the two stay
// equal when it is changed.
constexpr std::uint32_t kWorkers = 4;

// Raised by delayEarlyJobs on whichever worker runs a job, hence atomic. As a global it outlives a
// test, so SetUp puts it back to 0.
std::atomic<std::uint32_t> g_jobsStarted{0};

// Earlier jobs wait longer, so later ones finish first.
void delayEarlyJobs(std::uint32_t sequence) {
    g_jobsStarted.fetch_add(1);
    // Sequence 0 sleeps 160 ms, 1 sleeps 120, 2 sleeps 80 and 3 sleeps 40. From 4 on there is no
    // wait, and the check also keeps the unsigned subtraction from wrapping.
    if (sequence < 4) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40 * (4 - sequence)));
    }
}

// Adds a running worker pool, ring storage and job renderers to the drawing fixture. TearDown runs
// the base tear-down before it releases the job renderers, and the ring's memory goes last because
// jobs take their blocks from it.
class MeshDrawingJobs : public ZizuzTest::MeshDrawingFixture {
protected:
    void SetUp() override {
        // A static local, so the pool is started once per process and later tests reuse it. The
        // stored result makes a failed start fail the tests that follow too, instead of trying
        // again.
        static const bool started = [] {
            PThreadPool::setWorkerCount(kWorkers);
            return PThreadPool::getDefault()->initialize() == ZE_RESULT_NO_ERROR;
        }();
        ASSERT_TRUE(started);
        ASSERT_EQ(PThreadPool::getWorkerCount(), kWorkers);
        // aligned_alloc wants a size that is a multiple of the alignment; 4 MiB is a multiple of
        // 16. The fixture owns this memory and the ring merely uses it.
        m_ring = std::aligned_alloc(16, kRingBytes);
        ASSERT_EQ(getPreprocessRingBuffer().setStorage(m_ring, kRingBytes), ZE_RESULT_NO_ERROR);
        MeshDrawingFixture::SetUp();
        ASSERT_EQ(createJobRenderers(kWorkers, nullptr), ZE_RESULT_NO_ERROR);
        g_jobsStarted = 0;
    }
    void TearDown() override {
        // The hook is global, so it is taken out here for tests that set it; otherwise the sleeps
        // would carry over into the next test.
        setRenderJobTestHook(nullptr);
        MeshDrawingFixture::TearDown();
        releaseJobRenderers();
        // Reclaiming comes before the emptiness check, which then shows whether a block is still
        // held.
        getPreprocessRingBuffer().reclaim();
        EXPECT_TRUE(getPreprocessRingBuffer().isEmpty()) << "every job gave its block back";
        // The ring lets go of the storage before it is freed, so it keeps no pointer into released
        // memory.
        ASSERT_EQ(getPreprocessRingBuffer().setStorage(nullptr, 0), ZE_RESULT_NO_ERROR);
        std::free(m_ring);
    }
    static constexpr std::uint32_t kRingBytes = 4u << 20;
    void* m_ring = nullptr;

    // The instances share one mesh, so they also share its buffers and use counters. Each one's x
    // position is its array index, which lets a test tell from a record's model matrix which
    // instance it came from: the fourth instance has x = 3.
    std::vector<PMeshInstance*> cubes(std::uint32_t count, std::uint32_t segments = 1) {
        PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(m_cluster, m_fixture, segments);
        std::vector<PMeshInstance*> made;
        for (std::uint32_t index = 0; index < count; ++index) {
            made.push_back(ZizuzTools::buildInstance(m_cluster, mesh, static_cast<float>(index)));
        }
        return made;
    }
    // Passing the job renderers selects the job path; a test that wants direct drawing calls the
    // render functions itself with null there. The range is half open, from first up to but not
    // including first + size.
    PResult draw(const std::vector<PMeshInstance*>& instances, bool inOrder = true) {
        PMeshInstance* const* first = instances.data();
        return inOrder ? renderMeshInstancesInOrder(m_renderer, first, first + instances.size(), getJobRenderers(), nullptr)
                       : renderMeshInstances(m_renderer, first, first + instances.size(), getJobRenderers(), nullptr);
    }
    // Gives one value per executed record, not per instance: an instance at x = 5 with two
    // segments appears as 5, 5.
    std::vector<float> executedX() {
        std::vector<float> xs;
        for (const ZizuzTest::ExecutedRecord& record : executed()) {
            xs.push_back(record.m_modelX);
        }
        return xs;
    }
};

TEST_F(MeshDrawingJobs, SixBatchesOnFourWorkersRunInArrayOrderThoughLaterJobsFinishFirst) {
    // 64 instances a batch: six batches.
    const std::vector<PMeshInstance*> instances = cubes(6 * kJobBatchInstances);
    setRenderJobTestHook(&delayEarlyJobs);
    // By the time this returns the lists have been recorded but their records have not run; run()
    // lets the render thread execute them.
    ASSERT_EQ(draw(instances), ZE_RESULT_NO_ERROR);
    // One hook call per batch: 384 instances at 64 a batch make 6.
    EXPECT_EQ(g_jobsStarted.load(), 6u);
    run();
    const std::vector<float> xs = executedX();
    // Fatal, because the loop below would otherwise compare a short or overlong list element by
    // element.
    ASSERT_EQ(xs.size(), instances.size());
    for (std::uint32_t index = 0; index < xs.size(); ++index) {
        ASSERT_EQ(xs[index], static_cast<float>(index)) << "record " << index;
    }
    // The shared buffers were counted once per pending draw, so a value other than 0 here would
    // mean a raise without its matching release.
    EXPECT_EQ(m_fixture.m_texture->m_buffers.at(0)->m_useCount, 0);
    PGeometry::PMeshSegment& segment = instances[0]->m_mesh->m_meshSegments[0];
    EXPECT_EQ(segment.m_vertexData[0].m_buffers.at(0)->m_useCount, 0);
    EXPECT_EQ(segment.m_indexData.m_buffers.at(0)->m_useCount, 0);

    // The other order draws the array from its end.
    m_executed.clear();
    ASSERT_EQ(draw(instances, false), ZE_RESULT_NO_ERROR);
    run();
    const std::vector<float> reversed = executedX();
    ASSERT_EQ(reversed.size(), instances.size());
    // With 384 instances the first record run is that of x = 383 and the last that of x = 0.
    EXPECT_EQ(reversed.front(), static_cast<float>(instances.size() - 1));
    EXPECT_EQ(reversed.back(), 0.0f);
}

// The instance hook is a plain function without a user pointer, so the test hands it the counter
// to watch, and gets its findings back, through these globals.
std::atomic<std::int32_t*> g_watchedCounter{nullptr};
std::atomic<std::int32_t> g_lowestSeen{0};
std::atomic<std::uint32_t> g_recordsSeen{0};

void watchCounter(PRenderInterface&, PRenderBindingState&, PRenderCommand& command) {
    // The use count is a plain integer that other threads may change, so it is read through an
    // atomic_ref.
    const std::int32_t value = std::atomic_ref<std::int32_t>(*g_watchedCounter.load()).load();
    std::int32_t lowest = g_lowestSeen.load();
    // Keeps the minimum. A failed exchange reloads lowest with the current value, so the loop ends
    // once the value is stored or a value at least as low is already there.
    while (value < lowest && !g_lowestSeen.compare_exchange_weak(lowest, value)) {
    }
    g_recordsSeen.fetch_add(1);
    // This hook takes the place of the normal execution, so it has to drop the record's counts
    // itself. It does so after reading the counter, while the record's own count is still
    // included.
    releaseCommandReferences(command);
}

// A job renderer raises its list's counters, per counter, before it hands the
// list over: a record run by the render thread still counts itself, and
// every counter is back at 0 once all have run.
TEST_F(MeshDrawingJobs, EachRecordFindsItsCountersRaisedWhenTheRenderThreadRunsIt) {
    // 197 instances: three full batches of 64 and a last one of 5, so a partly filled list is
    // covered as well.
    const std::vector<PMeshInstance*> instances = cubes(3 * kJobBatchInstances + 5);
    g_watchedCounter = &m_fixture.m_texture->m_buffers.at(0)->m_useCount;
    // Starts far above a real count so that the first record seen lowers it. It would also stay
    // high if no record ran, which is why the number of records is checked too.
    g_lowestSeen = 1 << 30;
    g_recordsSeen = 0;
    const PRenderInstanceHook previous = getRenderInstanceHook(kOpcodeRenderInstance);
    setRenderInstanceHook(kOpcodeRenderInstance, &watchCounter);
    ASSERT_EQ(draw(instances), ZE_RESULT_NO_ERROR);
    run();
    setRenderInstanceHook(kOpcodeRenderInstance, previous);
    EXPECT_EQ(g_recordsSeen.load(), instances.size());
    EXPECT_GE(g_lowestSeen.load(), 1);
    EXPECT_EQ(m_fixture.m_texture->m_buffers.at(0)->m_useCount, 0);
    PGeometry::PMeshSegment& segment = instances[0]->m_mesh->m_meshSegments[0];
    EXPECT_EQ(segment.m_vertexData[0].m_buffers.at(0)->m_useCount, 0);
}

// Two counts are kept because an absence of wrong palettes proves nothing unless palettes were
// really compared.
std::atomic<std::uint32_t> g_palettesChecked{0};
std::atomic<std::uint32_t> g_palettesWrong{0};

// On the render thread: the palette copy the record's transform block names
// holds the transposes of the block's own bone matrices, one per bone of the
// record's segment.
void checkPalette(PRenderInterface&, PRenderBindingState&, PRenderCommand& command) {
    namespace Layout = ZizuzTools::DrawFixtureLayout;
    const PRenderInstanceFields fields = readRenderInstanceRecord(command);
    const auto* transforms = static_cast<const std::uint8_t*>(fields.m_parameterSets[kParameterSetTransforms]);
    PStructuredBuffer* palette = nullptr;
    std::uint32_t copy = 0;
    if (transforms != nullptr) {
        // The palette entry in the transform block holds the copy's index 4 bytes in and the
        // buffer's pointer 16 bytes in. Both are copied out with memcpy because the block is raw
        // bytes.
        std::memcpy(&copy, transforms + Layout::kBonePalette + 4, sizeof copy);
        std::memcpy(&palette, transforms + Layout::kBonePalette + 16, sizeof palette);
    }
    // A segment without skin bones gives 0, which skips the comparison; the record is still
    // released below.
    const std::uint32_t bones = fields.m_meshSegment != nullptr ? fields.m_meshSegment->m_skinBones.count() : 0;
    const void* data = nullptr;
    if (palette != nullptr && bones != 0 && palette->mapForRead(copy, &data) == ZE_RESULT_NO_ERROR) {
        for (std::uint32_t bone = 0; bone < bones; ++bone) {
            Math::Matrix4 written;
            Math::Matrix4 parameter;
            // Matrices are 64 bytes apart in both places, so bone 2 starts at byte 128 of the
            // palette and of the block's bone matrices.
            std::memcpy(static_cast<void*>(&written), static_cast<const std::uint8_t*>(data) + 64 * bone, sizeof written);
            std::memcpy(static_cast<void*>(&parameter), transforms + Layout::kBoneMatrices + 64 * bone, sizeof parameter);
            const Math::Matrix4 expected = Math::transpose(parameter);
            for (int column = 0; column < 4; ++column) {
                for (int row = 0; row < 4; ++row) {
                    if (std::fabs(written.getElem(column, row) - expected.getElem(column, row)) > 1e-5f) {
                        g_palettesWrong.fetch_add(1);
                        // Ends both loops at the first difference, so a matrix adds at most one to
                        // the wrong count.
                        column = row = 4;
                    }
                }
            }
        }
        (void)palette->unmapAfterRead(copy);
        // Reached only after a successful map, so a palette that cannot be read shows up as too
        // low a count in the test.
        g_palettesChecked.fetch_add(1);
    }
    releaseCommandReferences(command);
}

// Render jobs write the bone palettes of their skinned meshes at their end,
// in one hold of the device context: each draw still finds its palette
// written when the render thread runs it, frame after frame, over more than
// one batch.
TEST_F(MeshDrawingJobs, EachSkinnedDrawFindsItsBonePaletteWrittenWhenItRuns) {
    PGeometry::PMesh* mesh = ZizuzTools::buildSkinnedMesh(m_cluster, m_fixture);
    ASSERT_NE(mesh, nullptr);
    std::vector<PMeshInstance*> instances;
    // 70 instances, six more than one batch holds.
    for (std::uint32_t index = 0; index < kJobBatchInstances + 6; ++index) {
        instances.push_back(ZizuzTools::buildInstance(m_cluster, mesh, static_cast<float>(index)));
    }
    g_palettesChecked = 0;
    g_palettesWrong = 0;
    const PRenderInstanceHook previous = getRenderInstanceHook(kOpcodeRenderInstance);
    setRenderInstanceHook(kOpcodeRenderInstance, &checkPalette);
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        for (std::uint32_t index = 0; index < instances.size(); ++index) {
            // The angle differs for each frame and instance: frame 2, index 5 turns by 20.5
            // radians. A palette left over from another draw or an earlier frame would therefore
            // not match.
            const float angle = 0.1f * static_cast<float>(frame * 100 + index);
            instances[index]->setPoseTransform(1, PMatrix4(Math::Matrix4::rotationZ(angle) *
                                                           Math::Matrix4::translation(Math::Vector3(0, 1, 0))));
        }
        ASSERT_EQ(draw(instances), ZE_RESULT_NO_ERROR);
        run();
        // The test has no frame loop, so it moves the frame counter on by hand after the frame's
        // records have run.
        m_renderer.m_frameCounter += 1;
    }
    setRenderInstanceHook(kOpcodeRenderInstance, previous);
    EXPECT_GE(g_palettesChecked.load(), 3 * instances.size()) << "every frame's skinned draws named a palette";
    EXPECT_EQ(g_palettesWrong.load(), 0u);
}

// The render thread holds the device context for whole lists, so render jobs
// must not need it to finish theirs: with it held by another thread, a frame
// of skinned meshes (their palette buffers made in an earlier frame) is
// still recorded to its end, and once the context is free each draw finds
// its palette written.
TEST_F(MeshDrawingJobs, SkinnedJobsFinishWhileAnotherThreadHoldsTheDeviceContext) {
    PGeometry::PMesh* mesh = ZizuzTools::buildSkinnedMesh(m_cluster, m_fixture);
    ASSERT_NE(mesh, nullptr);
    std::vector<PMeshInstance*> instances;
    for (std::uint32_t index = 0; index < kJobBatchInstances + 6; ++index) {
        instances.push_back(ZizuzTools::buildInstance(m_cluster, mesh, static_cast<float>(index)));
    }
    // This first frame runs before the checking hook is set, so its draws do not enter the palette
    // counts.
    ASSERT_EQ(draw(instances), ZE_RESULT_NO_ERROR);
    run();
    m_renderer.m_frameCounter += 1;
    for (std::uint32_t index = 0; index < instances.size(); ++index) {
        // Counting from index + 1 keeps the first instance's angle from being 0.
        instances[index]->setPoseTransform(1, PMatrix4(Math::Matrix4::rotationZ(0.3f * static_cast<float>(index + 1)) *
                                                       Math::Matrix4::translation(Math::Vector3(0, 1, 0))));
    }
    g_palettesChecked = 0;
    g_palettesWrong = 0;
    const PRenderInstanceHook previous = getRenderInstanceHook(kOpcodeRenderInstance);
    setRenderInstanceHook(kOpcodeRenderInstance, &checkPalette);

    std::atomic<bool> held{false};
    std::atomic<bool> drawn{false};
    std::atomic<bool> heldToTheEnd{false};
    std::thread holder([&] {
        lockDeviceContext();
        held = true;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The time limit turns a deadlock into a failure: if the jobs did need the context, the
        // holder would let go after 5 seconds and draw() could return.
        while (!drawn && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Read before the unlock. After a timeout it is false, since draw() was still waiting at
        // that moment.
        heldToTheEnd = drawn.load();
        unlockDeviceContext();
    });
    // Drawing must not begin until the context is held, or the jobs could finish before there was
    // anything to wait for.
    while (!held) {
        std::this_thread::yield();
    }
    // The result is kept and checked after the join: leaving the test with the thread still
    // joinable would end the process.
    const PResult result = draw(instances);
    drawn = true;
    holder.join();
    EXPECT_EQ(result, ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(heldToTheEnd.load()) << "the jobs waited for the device context";
    // Comes after the join because executing the lists needs the device context.
    run();
    setRenderInstanceHook(kOpcodeRenderInstance, previous);
    EXPECT_GE(g_palettesChecked.load(), instances.size()) << "every skinned draw named a palette";
    EXPECT_EQ(g_palettesWrong.load(), 0u);
}

TEST_F(MeshDrawingJobs, TheAttributePartOfThePassTestAppliesOnlyWithJobRenderers) {
    std::vector<PMeshInstance*> instances = cubes(2);
    // The mask is tested against the instance's attribute: 0x4 & 0x4 is non-zero and passes, 0x4 &
    // 0x1 is 0 and leaves the second instance out.
    m_renderer.m_sceneRenderPass->m_mask = 0x4;
    instances[0]->m_renderPassAttr = 0x4;
    instances[1]->m_renderPassAttr = 0x1;
    ASSERT_EQ(draw(instances), ZE_RESULT_NO_ERROR);
    run();
    EXPECT_EQ(executedX(), std::vector<float>{0.0f});

    m_executed.clear();
    PMeshInstance* const* first = instances.data();
    ASSERT_EQ(renderMeshInstancesInOrder(m_renderer, first, first + 2, nullptr, nullptr), ZE_RESULT_NO_ERROR);
    run();
    EXPECT_EQ(executedX(), (std::vector<float>{0.0f, 1.0f})) << "directly only the partition part counts";
    m_renderer.m_sceneRenderPass->m_mask = 0;
}

TEST_F(MeshDrawingJobs, AMissingMaterialLeavesOutOnlyItsSegment) {
    std::vector<PMeshInstance*> instances = cubes(1, 3);
    // Index 9 has no material behind it, so the middle one of three segments has to be skipped
    // while its neighbours are drawn.
    instances[0]->m_mesh->m_meshSegments[1].m_materialIndex = 9;
    ZizuzTest::RecordingSink sink;
    ASSERT_EQ(draw(instances), ZE_RESULT_NO_ERROR);
    run();
    std::vector<std::uint32_t> segments;
    for (const ZizuzTest::ExecutedRecord& record : executed()) {
        segments.push_back(record.m_fields.m_segmentIndex);
    }
    EXPECT_EQ(segments, (std::vector<std::uint32_t>{0, 2}));
    EXPECT_TRUE(sink.contains(1, "Mesh 'Unknown' segment/material set does not have a material"));
}

TEST_F(MeshDrawingJobs, AnInstanceWithoutMaterialSetIsReportedOnlyWhenItHasSegments) {
    std::vector<PMeshInstance*> instances = cubes(1, 2);
    // A mesh of no segments: taking away this instance's material set must cause no report, as
    // there is nothing to draw with it.
    instances.push_back(ZizuzTools::buildInstance(m_cluster, ZizuzTools::buildCubeMesh(m_cluster, m_fixture, 0)));
    instances.push_back(ZizuzTools::buildInstance(m_cluster, ZizuzTools::buildCubeMesh(m_cluster, m_fixture, 2), 5.0f));
    ASSERT_NE(instances[1], nullptr);
    ASSERT_NE(instances[2], nullptr);
    instances[1]->m_materialSet = nullptr;
    ZizuzTest::RecordingSink sink;
    ASSERT_EQ(draw(instances), ZE_RESULT_NO_ERROR);
    run();
    EXPECT_FALSE(sink.contains(1, "Mesh 'Unknown' segment/material set does not have a material"));
    // Two records for each of the two instances that have segments, and none for the empty one
    // between them.
    EXPECT_EQ(executedX(), (std::vector<float>{0.0f, 0.0f, 5.0f, 5.0f}));
    // Now an instance with two segments loses its set, and the same message is expected.
    instances[2]->m_materialSet = nullptr;
    ASSERT_EQ(draw(instances), ZE_RESULT_NO_ERROR);
    run();
    EXPECT_TRUE(sink.contains(1, "Mesh 'Unknown' segment/material set does not have a material"));
}

TEST_F(MeshDrawingJobs, AnInstanceThatFitsNoEmptyBatchIsNotDrawnAndIsReported) {
    // One segment needs more commands than a window holds.
    PShader& passData = m_fixture.m_variant->m_sceneRenderPasses[0].m_shaders[0];
    // The window size is in bytes, so dividing by the size of a command gives its slots. One pass
    // more than that makes a single segment too big even for an empty window.
    const std::uint32_t windowSlots = m_renderer.m_commandWindowSize / PRenderCommand::kSize;
    ASSERT_EQ(passData.m_passes.resize(windowSlots + 1), ZE_RESULT_NO_ERROR);
    std::vector<PMeshInstance*> instances = cubes(1);
    ZizuzTest::RecordingSink sink;
    // Leaving an instance out is no error for the whole array: the call still succeeds and the log
    // carries the report.
    ASSERT_EQ(draw(instances), ZE_RESULT_NO_ERROR);
    run();
    EXPECT_TRUE(executed().empty());
    EXPECT_TRUE(sink.contains(1, "Mesh 'Unknown' does not fit into an empty render job batch"));
    // The pass list is shared with the draws below, which have to fit again.
    ASSERT_EQ(passData.m_passes.resize(1), ZE_RESULT_NO_ERROR);

    // A skeleton instance of more than 64 segments cannot be split either.
    PGeometry::PMesh* many = ZizuzTools::buildCubeMesh(m_cluster, m_fixture, kJobBatchSegments + 1, 1);
    ASSERT_NE(many, nullptr);
    std::vector<PMeshInstance*> skeleton = {ZizuzTools::buildInstance(m_cluster, many)};
    ASSERT_EQ(draw(skeleton), ZE_RESULT_NO_ERROR);
    run();
    EXPECT_TRUE(executed().empty());
    // Without a skeleton it continues in the next batch.
    std::vector<PMeshInstance*> plain = cubes(1, kJobBatchSegments + 1);
    ASSERT_EQ(draw(plain), ZE_RESULT_NO_ERROR);
    run();
    // 65 segments: 64 fill the first batch and one goes on in the next. Nothing was executed
    // earlier in this test, so the list needs no clearing.
    EXPECT_EQ(executed().size(), kJobBatchSegments + 1);
}

}  // namespace
