// The passes the visibility jobs work out for each visible instance: the
// collected list is the one collected without them (also when sorted by
// draw order, an unstable sort), and each entry's bits and the list's gate
// are what findPassMasks finds walking that list afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/memory_base.h"
#include "engine/rendering/material.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/visibility/visible_bounds_collector.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/rendering/renderer/mesh_drawing_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Adds to the mesh drawing fixture what the collectors need as well: storage in the global
// preprocess ring and a combined matrix in the camera. m_ring is non-null just when this fixture
// supplied the storage, and TearDown goes by that, so a ring that already had capacity is left as
// it was found.
class VisiblePassMasks : public ZizuzTest::MeshDrawingFixture {
protected:
    void SetUp() override {
        MeshDrawingFixture::SetUp();
        PPreprocessRingBuffer& ring = getPreprocessRingBuffer();
        if (ring.getCapacity() == 0) {
            m_ring = memAlignedAlloc(kRingSize, 16);
            ASSERT_EQ(ring.setStorage(m_ring, kRingSize), ZE_RESULT_NO_ERROR);
        }
        // Needs the base SetUp to have run. The view matrix stands on the right because it is
        // applied to a point first.
        m_camera.m_viewProjectionMatrix = m_camera.m_projectionMatrix * m_camera.m_viewMatrix.toMatrix4();
    }
    void TearDown() override {
        getVisibilitySettings() = PVisibilitySettings();
        if (m_ring != nullptr) {
            PPreprocessRingBuffer& ring = getPreprocessRingBuffer();
            // The ring gives up its blocks, then its storage, and the memory is freed last; freed
            // any earlier, the ring would still point into it.
            ring.reclaim();
            EXPECT_EQ(ring.setStorage(nullptr, 0), ZE_RESULT_NO_ERROR);
            PMemoryBase::operator delete(m_ring);
            m_ring = nullptr;
        }
        MeshDrawingFixture::TearDown();
    }

    static constexpr std::uint32_t kRingSize = 1u << 20;
    void* m_ring = nullptr;
};

TEST_F(VisiblePassMasks, TheJobsPassesAreThoseOfTheCollectedListInEitherOrder) {
    ZizuzTools::DrawFixture transparent;
    ZizuzTools::DrawEffectOptions options;
    options.m_passName = "Transparent";
    ASSERT_TRUE(ZizuzTools::buildDrawEffect(m_cluster, transparent, options));
    // Three meshes: the opaque material, the transparent one, and a segment
    // whose material is missing.
    PGeometry::PMesh* meshes[3] = {ZizuzTools::buildCubeMesh(m_cluster, m_fixture),
                                   ZizuzTools::buildCubeMesh(m_cluster, transparent),
                                   ZizuzTools::buildCubeMesh(m_cluster, m_fixture)};
    ASSERT_TRUE(meshes[0] != nullptr && meshes[1] != nullptr && meshes[2] != nullptr);
    meshes[2]->m_meshSegments[0].m_materialIndex = 5;

    constexpr std::size_t kCount = 260;
    // Both vectors get their full size up front, since the list, the instances and the bounds keep
    // pointers to their elements. Growing them inside the loop would move the elements and leave
    // those pointers dangling.
    std::vector<PMeshInstanceBounds> bounds(kCount);
    std::vector<PWorldMatrix> matrices(kCount);
    std::vector<PMeshInstanceBounds*> list;
    for (std::size_t n = 0; n < kCount; ++n) {
        // Five depths (ties across jobs), some behind the camera.
        const float z = n % 9 == 0 ? 8.0f : -10.0f - static_cast<float>(n % 5) * 4.0f;
        // x runs from -3 to 3. z is -10, -14, -18, -22 or -26, or 8 for the 29 multiples of 9
        // below 260, so at most 231 instances can be visible, which fits the limits asserted on
        // expectedCount.
        const Math::Vector3 centre(static_cast<float>(n % 7) - 3.0f, 0.0f, z);
        PMeshInstance* instance = ZizuzTools::buildInstance(m_cluster, meshes[n % 3], centre.getX(), 0.0f, z);
        ASSERT_NE(instance, nullptr);
        instance->m_exFlags = n % 11 == 0 ? PMeshInstance::kExFlagTranslucent : 0;
        // Draw order and mesh both follow n % 3, so about 87 instances share each order. With that
        // many equal keys, the sorted list depends on how the sort moves its elements.
        instance->m_drawOrder = static_cast<std::int32_t>(n % 3);
        matrices[n].setMatrix(Math::Matrix4::translation(centre));
        bounds[n].m_worldMatrix = &matrices[n];
        bounds[n].m_meshInstance = instance;
        for (int axis = 0; axis < 3; ++axis) {
            bounds[n].m_min[axis] = -1.0f;
            bounds[n].m_size[axis] = 2.0f;
        }
        instance->m_bounds = &bounds[n];
        list.push_back(&bounds[n]);
    }
    PSceneRenderPassType* glass = findOrCreateSceneRenderPassType("VisiblePassMasksGlass");
    glass->m_mask = PMeshInstance::kPassAttributeTranslucent;
    // The collector and findPassMasks are given this same array, so a bit stands for the same pass
    // type on both sides of the comparison.
    PSceneRenderPassType* types[] = {findOrCreateSceneRenderPassType("Opaque"),
                                     findOrCreateSceneRenderPassType("Transparent"), glass};
    const auto count = static_cast<std::uint32_t>(list.size());

    for (std::uint32_t exclusion : {0u, kExclusionSortByDrawOrder}) {
        getVisibilitySettings().m_exclusionMask = exclusion;
        // Collects without pass types, which gives the reference order for the masked run below.
        PVisibleBoundsCollector plain;
        plain.initialize(&m_camera, 1);
        ASSERT_EQ(plain.addMeshInstanceList(list.data(), count), ZE_RESULT_NO_ERROR);
        const std::uint32_t expectedCount = plain.waitForJobs();
        std::vector<PMeshInstance*> expected(expectedCount);
        (void)plain.collectVisible(expected.data(), expectedCount);

        PVisibleBoundsCollector masked;
        masked.initialize(&m_camera, 1);
        // Must come before the list is added, because the jobs that work out the passes start
        // there.
        masked.setPassTypes(types, 3);
        ASSERT_EQ(masked.addMeshInstanceList(list.data(), count), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(masked.waitForJobs(), expectedCount);
        std::vector<PMeshInstance*> collected(expectedCount);
        // Three types use the low three bits at most, so an entry the collector failed to write
        // would keep 0xffff and differ from the walked value.
        std::vector<std::uint16_t> passes(expectedCount, 0xffff);
        const PVisibleRange range = masked.collectVisible(collected.data(), expectedCount, passes.data());
        ASSERT_EQ(range.m_end - range.m_first, static_cast<std::ptrdiff_t>(expectedCount));
        ASSERT_GT(expectedCount, 150u);
        ASSERT_LT(expectedCount, kCount - 20);
        EXPECT_EQ(collected, expected) << "exclusion " << exclusion;

        std::vector<std::uint16_t> walked(expectedCount, 0);
        const std::uint32_t gate =
            findPassMasks(collected.data(), collected.data() + collected.size(), types, 3, walked.data());
        EXPECT_EQ(passes, walked) << "exclusion " << exclusion;
        EXPECT_EQ(masked.getPassGate(), gate);
        // Every outcome occurs: drawn in one pass, in all three (the
        // missing material), in none (translucent opaque cubes).
        std::size_t none = 0;
        std::size_t all = 0;
        for (std::uint16_t bits : walked) {
            // Instance 33 is such a case: 33 % 3 = 0 picks the opaque mesh, 33 % 11 = 0 makes it
            // translucent, and 33 % 9 = 6 keeps it in front of the camera at z = -22.
            none += bits == 0 ? 1 : 0;
            all += bits == 0x3 ? 1 : 0;
        }
        EXPECT_GT(none, 0u);
        EXPECT_GT(all, 0u);
        EXPECT_EQ(gate, 0x7u);
    }
}

}  // namespace
