// Block copies of instance lists stored as the program lays them out: the
// plan's ranges against a plain fill-and-copy, and whole clusters loaded in
// the program's byte order (block copies) against the other byte order
// (member by member).
#include "engine/serialization/object_copy_plan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/tools/cluster/sample_clusters.h"

namespace {

using Zizuz::PSerialization::PObjectCopyPlan;

struct Copy {
    std::int64_t m_offset;
    std::uint32_t m_size;
};

// What member-by-member conversion does: every object from the default
// image, then each copied member from its stored object.
std::vector<unsigned char> plainConversion(const std::vector<unsigned char>& stored,
                                           const std::vector<unsigned char>& defaults, const std::vector<Copy>& copies,
                                           std::uint32_t count) {
    std::size_t size = defaults.size();
    std::vector<unsigned char> objects(size * count);
    for (std::uint32_t object = 0; object < count; ++object) {
        std::memcpy(objects.data() + object * size, defaults.data(), size);
        for (const Copy& copy : copies) {
            std::memcpy(objects.data() + object * size + copy.m_offset, stored.data() + object * size + copy.m_offset,
                        copy.m_size);
        }
    }
    return objects;
}

TEST(ObjectCopyPlan, CopiesAndDefaultsGiveTheBytesOfMemberByMemberConversion) {
    struct Case {
        const char* m_name;
        std::uint32_t m_size;
        std::vector<Copy> m_copies;
        std::uint32_t m_copyRanges;
        std::uint32_t m_gapRanges;
    };
    const Case cases[] = {
        // A virtual table pointer in front of members that follow each other.
        {"members after a table pointer", 40, {{8, 4}, {12, 4}, {16, 8}, {24, 1}, {25, 1}, {26, 2}, {32, 8}}, 2, 2},
        // Recorded out of order and overlapping, as nested members may be.
        {"nested and overlapping", 48, {{40, 8}, {8, 12}, {12, 4}, {0, 4}, {20, 4}}, 3, 2},
        {"every byte copied", 16, {{0, 8}, {8, 8}}, 1, 0},
        {"nothing copied", 24, {}, 0, 1},
        {"odd widths", 29, {{1, 3}, {5, 7}, {13, 16}}, 3, 3},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> defaults(c.m_size);
        for (std::uint32_t byte = 0; byte < c.m_size; ++byte) {
            defaults[byte] = static_cast<unsigned char>(0xA0 + byte);
        }
        for (std::uint32_t count : {1u, 2u, 7u}) {
            std::vector<unsigned char> stored(c.m_size * count);
            for (std::size_t byte = 0; byte < stored.size(); ++byte) {
                stored[byte] = static_cast<unsigned char>(byte * 7 + 3);
            }
            PObjectCopyPlan plan;
            plan.begin(nullptr, c.m_size);
            for (const Copy& copy : c.m_copies) {
                plan.recordCopy(copy.m_offset, copy.m_offset, copy.m_size);
            }
            plan.finish(c.m_size);
            ASSERT_TRUE(plan.m_plain) << c.m_name;
            EXPECT_EQ(plan.m_copyCount, c.m_copyRanges) << c.m_name;
            EXPECT_EQ(plan.m_gapCount, c.m_gapRanges) << c.m_name;
            std::vector<unsigned char> objects(c.m_size * count, 0xEE);
            plan.apply(stored.data(), objects.data(), count, defaults.data());
            EXPECT_EQ(objects, plainConversion(stored, defaults, c.m_copies, count)) << c.m_name << ", " << count;
        }
    }
}

TEST(ObjectCopyPlan, AMemberThatMovesOrLeavesTheObjectNeedsMemberByMemberConversion) {
    PObjectCopyPlan moved;
    moved.begin(nullptr, 32);
    moved.recordCopy(8, 8, 4);
    moved.recordCopy(16, 12, 4);
    moved.finish(32);
    EXPECT_FALSE(moved.m_plain);

    PObjectCopyPlan outside;
    outside.begin(nullptr, 32);
    outside.recordCopy(28, 28, 8);
    outside.finish(32);
    EXPECT_FALSE(outside.m_plain);

    PObjectCopyPlan many;
    many.begin(nullptr, 4096);
    for (std::int64_t member = 0; member < PObjectCopyPlan::kMaxRanges + 1; ++member) {
        many.recordCopy(member * 16, member * 16, 4);
    }
    many.finish(4096);
    EXPECT_FALSE(many.m_plain) << "more separate ranges than the plan holds";
}

// A loaded list's objects as bytes.
std::vector<unsigned char> objectBytes(Zizuz::PInstanceList* list) {
    std::size_t size = std::size_t{list->m_count} * list->m_class->m_size;
    return std::vector<unsigned char>(list->m_data, list->m_data + size);
}

TEST(ObjectCopyPlan, AClusterInTheProgramsByteOrderLoadsTheBytesTheOtherOrderConvertsTo) {
    ZizuzTest::ensureClusterReading();
    ZizuzTools::ClusterWriter writer = ZizuzTest::makeSampleCluster();
    Zizuz::PCluster little;
    Zizuz::PCluster big;
    for (auto [order, cluster] : {std::pair{ZizuzTools::ByteOrder::kLittle, &little}, std::pair{ZizuzTools::ByteOrder::kBig, &big}}) {
        std::vector<std::uint8_t> bytes = writer.write(order);
        Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        ASSERT_EQ(Zizuz::PSerialization::readCluster(stream, *cluster), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Lists without pointers, texts or arrays hold the same bytes either way;
    // the composite list's own values are compared member by member.
    int compared = 0;
    Zizuz::PInstanceList* other = big.m_instanceLists.first();
    for (Zizuz::PInstanceList* list = little.m_instanceLists.first(); list != nullptr && other != nullptr;
         list = little.m_instanceLists.next(list), other = big.m_instanceLists.next(other)) {
        ASSERT_EQ(list->m_class, other->m_class);
        if (list->m_class == ZizuzTest::PTestScalars::getStaticClassDescriptor() ||
            list->m_class == ZizuzTest::PTestCircle::getStaticClassDescriptor()) {
            EXPECT_EQ(objectBytes(list), objectBytes(other)) << list->m_class->displayName();
            ++compared;
        }
        if (list->m_class == ZizuzTest::PTestComposite::getStaticClassDescriptor()) {
            for (std::uint32_t index = 0; index < list->m_count; ++index) {
                auto* mine = static_cast<ZizuzTest::PTestComposite*>(list->getInstance(index));
                auto* theirs = static_cast<ZizuzTest::PTestComposite*>(other->getInstance(index));
                EXPECT_EQ(std::memcmp(&mine->m_position, &theirs->m_position, sizeof(mine->m_position)), 0);
                EXPECT_EQ(mine->m_mode, theirs->m_mode);
            }
            ++compared;
        }
    }
    EXPECT_EQ(compared, 3);
}

}  // namespace
