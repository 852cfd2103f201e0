// The depth sort: order by the key, the shared scratch, layouts without a
// position element and keys that are not numbers.
#include "engine/particles/depth_sort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/particles/geometry_context.h"
#include "engine/particles/particle_element_layout.h"
#include "tests/engine/particles/particle_test_support.h"

namespace {

using namespace Zizuz::PParticle;

// Keeps the records, the layout and the context together, because the context holds plain pointers
// into the other members. They must stay in place until the sort is done.
class DepthSort : public ::testing::Test {
protected:
    void SetUp() override { ZizuzTest::ensureParticleTestsStarted(); }

    // Records of the layout whose position (at the layout's offset) has the given z.
    void build(std::initializer_list<PParticleElementType*> types, const std::vector<float>& depths) {
        ZizuzTest::fillElementList(m_types, types);
        const Zizuz::PArray<PParticleElementType*>* lists[] = {&m_types};
        ASSERT_EQ(m_layout.collectElements(lists, 1), Zizuz::ZE_RESULT_NO_ERROR);
        // Stays 0 when the layout has no position element, so the depth then goes into the third
        // float of the record.
        std::uint32_t offset = 0;
        (void)m_layout.findElementOffset(getPositionVelocityLifetimeElement(), &offset);
        m_records.assign(depths.size() * m_layout.m_stride / 4, 0.0f);
        for (std::size_t index = 0; index < depths.size(); ++index) {
            // Strides and offsets are in bytes, the vector in floats. With a 48-byte stride and
            // offset 0, record 2 has its z at 2 * 12 + 0 + 2 = 26.
            m_records[index * m_layout.m_stride / 4 + offset / 4 + 2] = depths[index];
        }
        m_context.m_particles = reinterpret_cast<const unsigned char*>(m_records.data());
        m_context.m_layout = &m_layout;
        m_context.m_stride = m_layout.m_stride;
        m_context.m_count = static_cast<std::uint32_t>(depths.size());
        // Left +x and up +y: a camera looking along +z, whose key is the
        // position's -z, so the largest z is the farthest and comes first.
        m_context.crossLeftCamera[0] = 1.0f;
        m_context.crossUpCamera[1] = 1.0f;
    }

    // Copies the list, since the draw order lives in scratch memory that the next sort reuses.
    std::vector<std::uint32_t> order() const {
        return std::vector<std::uint32_t>(m_context.m_drawOrder, m_context.m_drawOrder + m_context.m_count);
    }

    Zizuz::PArray<PParticleElementType*> m_types;
    PParticleElementConfigs m_layout;
    std::vector<float> m_records;
    PGeometryContext m_context;
};

// Depths 7.5, 3, 0 and -2 belong to records 2, 0, 3 and 1.
TEST_F(DepthSort, RecordsAreListedFarthestFirstAndStayWhereTheyAre) {
    build({getColorElement(), getPositionVelocityLifetimeElement()}, {3.0f, -2.0f, 7.5f, 0.0f});
    const std::vector<float> before = m_records;
    sortParticlesByDepth(m_context);
    ASSERT_NE(m_context.m_drawOrder, nullptr);
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{2, 0, 3, 1}));
    EXPECT_EQ(m_records, before) << "the storage order is never changed";
}

TEST_F(DepthSort, ALayoutWithoutPositionsTakesEachRecordsFirstThreeFloats) {
    build({getColorElement()}, {0.5f, 0.25f, 1.0f});
    sortParticlesByDepth(m_context);
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{2, 0, 1}));
}

// NaN compares false with everything, so a plain comparison would give the sort no consistent
// order. Of the 64 records, 0, 5, up to 60 get one: 13 in all, which must fill ranks 51 to 63.
TEST_F(DepthSort, KeysThatAreNotNumbersGoLastInsteadOfBreakingTheSort) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> depths;
    for (int index = 0; index < 64; ++index) {
        depths.push_back(index % 5 == 0 ? nan : static_cast<float>(64 - index));
    }
    build({getPositionVelocityLifetimeElement()}, depths);
    sortParticlesByDepth(m_context);
    const std::vector<std::uint32_t> sorted = order();
    std::vector<bool> seen(64, false);
    for (std::size_t rank = 0; rank < sorted.size(); ++rank) {
        ASSERT_LT(sorted[rank], 64u);
        // Also catches a list that repeats one index and loses another.
        EXPECT_FALSE(seen[sorted[rank]]) << "each record once";
        seen[sorted[rank]] = true;
        const bool isNaN = sorted[rank] % 5 == 0;
        EXPECT_EQ(isNaN, rank >= 64 - 13) << rank;
    }
}

TEST_F(DepthSort, TheScratchGrowsOnceAndServesSmallerSortsAfterwards) {
    std::vector<float> many(1000);
    for (std::size_t index = 0; index < many.size(); ++index) {
        many[index] = static_cast<float>(index % 17);
    }
    build({getPositionVelocityLifetimeElement()}, many);
    sortParticlesByDepth(m_context);
    // 1000 records take at least 8 bytes each.
    EXPECT_GE(getSortScratchSize(), 8000u);
    const std::uint32_t size = getSortScratchSize();
    const std::uint32_t* list = m_context.m_drawOrder;

    PGeometryContext small = m_context;
    small.m_count = 10;
    // Cleared so that the pointer compared below must have been set by this sort and not carried
    // over by the copy.
    small.m_drawOrder = nullptr;
    sortParticlesByDepth(small);
    EXPECT_EQ(getSortScratchSize(), size) << "never shrinks";
    EXPECT_EQ(small.m_drawOrder, list) << "the same scratch";

    PGeometryContext none = m_context;
    // With nothing to sort, the scratch list must not be handed out, even though it exists.
    none.m_count = 0;
    none.m_drawOrder = nullptr;
    sortParticlesByDepth(none);
    EXPECT_EQ(none.m_drawOrder, nullptr) << "no records, no list";
}

}  // namespace
