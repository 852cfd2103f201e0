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
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/tools/cluster/sample_clusters.h"

namespace {

using Zizuz::PSerialization::PObjectCopyPlan;

// One member's bytes, at the same offset in the stored and in the loaded object, as a plain plan
// demands.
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
        // The defaults go first; in the other order they would wipe out the members just copied.
        // Overlapping copies do no harm, as each takes its bytes from the same place in the stored
        // object.
        std::memcpy(objects.data() + object * size, defaults.data(), size);
        for (const Copy& copy : copies) {
            std::memcpy(objects.data() + object * size + copy.m_offset, stored.data() + object * size + copy.m_offset,
                        copy.m_size);
        }
    }
    return objects;
}

// Feeds each layout to a plan and holds both ways of applying it against plainConversion. The
// calls go in the order begin, one recordCopy per member, finish, and then apply or applyInPlace.
// The first builds objects from the stored list and the defaults, while the second gets objects
// that already hold the stored bytes and has only the defaults to put back.
TEST(ObjectCopyPlan, CopiesAndDefaultsGiveTheBytesOfMemberByMemberConversion) {
    struct Case {
        const char* m_name;
        std::uint32_t m_size;
        std::vector<Copy> m_copies;
        // Ranges left once touching and overlapping copies are joined. In the first case the
        // members from 8 to 28 become one range and 32..40 stays apart, so 2. In the second, {8,
        // 12}, {12, 4} and {20, 4} become 8..24, between 0..4 and 40..48, so 3.
        std::uint32_t m_copyRanges;
        // Stretches that no copy covers and that take default bytes, such as 0..8 and 28..32 in
        // the first case. One at the object's end counts too: the 12-byte case has 4..8 and
        // 10..12.
        std::uint32_t m_gapRanges;
        // Completed by rewriting the 16-byte pieces that hold default bytes.
        bool m_blended;
    };
    // In the 40-byte overlap case the 16-byte pieces start at 0, 16 and 24, the last moved back
    // from 32 so that it ends at 40. Default byte 28 lies in both of the last two, so neither may
    // bring the stored byte back. A 12-byte object has no room for even one piece.
    const Case cases[] = {
        // A virtual table pointer in front of members that follow each other.
        {"members after a table pointer", 40, {{8, 4}, {12, 4}, {16, 8}, {24, 1}, {25, 1}, {26, 2}, {32, 8}}, 2, 2, true},
        // Recorded out of order and overlapping, as nested members may be.
        {"nested and overlapping", 48, {{40, 8}, {8, 12}, {12, 4}, {0, 4}, {20, 4}}, 3, 2, true},
        {"every byte copied", 16, {{0, 8}, {8, 8}}, 1, 0, true},
        {"nothing copied", 24, {}, 0, 1, true},
        {"odd widths", 29, {{1, 3}, {5, 7}, {13, 16}}, 3, 3, true},
        // The last piece, ending at the object's end, overlaps the one before
        // it where a default byte lies.
        {"a gap in the overlap of the last two pieces", 40, {{0, 28}, {29, 11}}, 2, 1, true},
        {"smaller than a piece", 12, {{0, 4}, {8, 2}}, 2, 2, false},
        // Ten pieces holding default bytes, more than a plan mixes.
        {"default bytes in many pieces",
         160,
         {{0, 12}, {16, 12}, {32, 12}, {48, 12}, {64, 12}, {80, 12}, {96, 12}, {112, 12}, {128, 12}, {144, 12}},
         10,
         10,
         false},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> defaults(c.m_size);
        for (std::uint32_t byte = 0; byte < c.m_size; ++byte) {
            // Values wrap at 256. For the even object sizes, a default byte and the stored byte
            // for the same place differ in their lowest bit, because byte * 7 + 3 flips the parity
            // of byte. A byte taken from the wrong source therefore always shows in those cases;
            // at 29 bytes the two can coincide.
            defaults[byte] = static_cast<unsigned char>(0xA0 + byte);
        }
        // More than one object is needed to see that the plan advances by the object size and that
        // writes near one object's end leave the next one right.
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
            // A wrong verdict stops the test before either way of applying the plan runs.
            ASSERT_TRUE(plan.m_plain) << c.m_name;
            EXPECT_EQ(plan.m_copyCount, c.m_copyRanges) << c.m_name;
            EXPECT_EQ(plan.m_gapCount, c.m_gapRanges) << c.m_name;
            EXPECT_EQ(plan.m_blended, c.m_blended) << c.m_name;
            const std::vector<unsigned char> expected = plainConversion(stored, defaults, c.m_copies, count);
            // 0xEE shows bytes that apply never wrote. Even with nothing copied, each object has
            // to turn into the defaults.
            std::vector<unsigned char> objects(c.m_size * count, 0xEE);
            plan.apply(stored.data(), objects.data(), count, defaults.data());
            EXPECT_EQ(objects, expected) << c.m_name << ", " << count;
            // Objects that already hold their stored bytes, as a stream without
            // bytes to hand out leaves them.
            std::vector<unsigned char> inPlace = stored;
            plan.applyInPlace(inPlace.data(), count, defaults.data());
            EXPECT_EQ(inPlace, expected) << c.m_name << ", " << count << " in place";
        }
    }
}

// Three layouts a plan must turn down. The verdict in m_plain is read after finish, when all
// copies are known.
TEST(ObjectCopyPlan, AMemberThatMovesOrLeavesTheObjectNeedsMemberByMemberConversion) {
    PObjectCopyPlan moved;
    moved.begin(nullptr, 32);
    moved.recordCopy(8, 8, 4);
    // The two offsets differ, 16 against 12, so a block copy that keeps offsets cannot serve this
    // member. One such member is enough to turn down the plan, although the one before it stays at
    // 8.
    moved.recordCopy(16, 12, 4);
    moved.finish(32);
    EXPECT_FALSE(moved.m_plain);

    PObjectCopyPlan outside;
    outside.begin(nullptr, 32);
    // Covers bytes 28..36 of a 32-byte object, so a block copy would reach 4 bytes into the next
    // object or past the end of the list.
    outside.recordCopy(28, 28, 8);
    outside.finish(32);
    EXPECT_FALSE(outside.m_plain);

    PObjectCopyPlan many;
    many.begin(nullptr, 4096);
    // Four bytes at every sixteenth leave gaps of 12, so nothing joins and the ranges come to one
    // more than the plan holds. The last member starts at kMaxRanges * 16, so kMaxRanges has to
    // stay below 256 for that member to lie inside the 4096-byte object; otherwise the plan would
    // be turned down for the wrong reason.
    for (std::int64_t member = 0; member < PObjectCopyPlan::kMaxRanges + 1; ++member) {
        many.recordCopy(member * 16, member * 16, 4);
    }
    many.finish(4096);
    EXPECT_FALSE(many.m_plain) << "more separate ranges than the plan holds";
}

// A loaded list's objects as bytes.
std::vector<unsigned char> objectBytes(Zizuz::PInstanceList* list) {
    // The count is widened before the multiplication, so a long list of large objects does not
    // overflow 32 bits.
    std::size_t size = std::size_t{list->m_count} * list->m_class->m_size;
    return std::vector<unsigned char>(list->m_data, list->m_data + size);
}

TEST(ObjectCopyPlan, AClusterInTheProgramsByteOrderLoadsTheBytesTheOtherOrderConvertsTo) {
    ZizuzTest::ensureClusterReading();
    ZizuzTools::ClusterWriter writer = ZizuzTest::makeSampleCluster();
    Zizuz::PCluster little;
    Zizuz::PCluster big;
    for (auto [order, cluster] : {std::pair{ZizuzTools::ByteOrder::kLittle, &little}, std::pair{ZizuzTools::ByteOrder::kBig, &big}}) {
        // These bytes and the stream over them end with each round, while the clusters are
        // examined after the loop. The test therefore relies on loaded objects keeping no pointer
        // into the source.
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
        // The lists are paired by position alone, so this has to hold before their bytes or
        // members can be compared.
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
    // One list each of scalars, circles and composites. The count also catches a walk that ended
    // early or a sample cluster that lacks one of the classes, where the loop by itself would pass
    // without comparing.
    EXPECT_EQ(compared, 3);
}

// A memory source that hands out no bytes in place, as a file does not: the
// reader copies everything out of it.
class CopyingStream : public Zizuz::PSerialization::PStreamReaderMemory {
public:
    using PStreamReaderMemory::PStreamReaderMemory;
    // Null tells the reader to fetch the bytes with read instead. The rest is inherited, so the
    // content and the end of the data are those of the plain memory stream.
    const std::uint8_t* view(std::uint64_t) override { return nullptr; }
};

// The index of the object a loaded pointer aims at in the list holding it.
std::int64_t indexIn(Zizuz::PCluster& cluster, const void* pointer) {
    for (Zizuz::PInstanceList* list = cluster.m_instanceLists.first(); list != nullptr;
         list = cluster.m_instanceLists.next(list)) {
        auto* bytes = static_cast<const unsigned char*>(pointer);
        // The range is half-open, so an address just past a list does not count as inside it. A
        // pointer into the middle of an object still finds that object, as the division rounds
        // down: with 40-byte objects, offset 88 gives index 2.
        if (bytes >= list->m_data && bytes < list->m_data + std::size_t{list->m_count} * list->m_class->m_size) {
            return (bytes - list->m_data) / list->m_class->m_size;
        }
    }
    // Reached when no list's storage holds the address; a real index is never negative.
    return -1;
}

// Loads the same bytes once through views and once through copying reads, for a small and a larger
// cluster, and expects the same consumed length, list order, counts and member values.
TEST(ObjectCopyPlan, ClustersReadInPlaceAndCopiedOutOfTheStreamLoadTheSameObjects) {
    ZizuzTest::ensureClusterReading();
    for (const auto& writer : {ZizuzTest::makeSampleCluster(), ZizuzTest::makeLargeCluster(400)}) {
        std::vector<std::uint8_t> bytes = writer.write(ZizuzTools::ByteOrder::kLittle);
        Zizuz::PCluster viewed;
        Zizuz::PCluster copied;
        Zizuz::PSerialization::PStreamReaderMemory memory(bytes.data(), bytes.size());
        CopyingStream copying(bytes.data(), bytes.size());
        ASSERT_EQ(Zizuz::PSerialization::readCluster(memory, viewed), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(Zizuz::PSerialization::readCluster(copying, copied), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(memory.m_position, copying.m_position) << "both consume the same bytes";
        int composites = 0;
        Zizuz::PInstanceList* other = copied.m_instanceLists.first();
        for (Zizuz::PInstanceList* list = viewed.m_instanceLists.first(); list != nullptr;
             list = viewed.m_instanceLists.next(list), other = copied.m_instanceLists.next(other)) {
            // The loop condition looks at the first cluster only, so a second one with fewer lists
            // has to be stopped here, before other is used.
            ASSERT_NE(other, nullptr);
            ASSERT_EQ(list->m_class, other->m_class);
            ASSERT_EQ(list->m_count, other->m_count);
            if (list->m_class == ZizuzTest::PTestScalars::getStaticClassDescriptor() ||
                list->m_class == ZizuzTest::PTestCircle::getStaticClassDescriptor()) {
                EXPECT_EQ(objectBytes(list), objectBytes(other)) << list->m_class->displayName();
            }
            if (list->m_class != ZizuzTest::PTestComposite::getStaticClassDescriptor()) {
                continue;
            }
            for (std::uint32_t index = 0; index < list->m_count; ++index) {
                auto* mine = static_cast<ZizuzTest::PTestComposite*>(list->getInstance(index));
                auto* theirs = static_cast<ZizuzTest::PTestComposite*>(other->getInstance(index));
                EXPECT_EQ(std::memcmp(&mine->m_position, &theirs->m_position, sizeof(mine->m_position)), 0);
                EXPECT_EQ(mine->m_mode, theirs->m_mode);
                EXPECT_EQ(mine->m_kind, theirs->m_kind);
                // Compared as text, since equal labels in two clusters need not share an address.
                EXPECT_STREQ(mine->m_label.c_str(), theirs->m_label.c_str());
                ASSERT_NE(mine->m_target, nullptr);
                // The clusters hold their objects at different addresses, so targets are compared
                // by their index. The null check above comes first because null lies in no list.
                EXPECT_EQ(indexIn(viewed, mine->m_target), indexIn(copied, theirs->m_target)) << index;
            }
            ++composites;
        }
        // Without this count a cluster with no composite list would pass with none of the label
        // and target checks run.
        EXPECT_EQ(composites, 1);
    }
}

}  // namespace

namespace {

// Where a loaded object's bool lies: the one byte its images differ in.
std::uint32_t flagOffset() {
    // Images of two objects that differ in m_flag alone are compared byte by byte, so the offset
    // is measured and not assumed. This needs a new object to start with the flag off.
    Zizuz::PClassDescriptor* scalarsClass = ZizuzTest::PTestScalars::getStaticClassDescriptor();
    ZizuzTest::PTestScalars off;
    ZizuzTest::PTestScalars on;
    on.m_flag = true;
    const auto a = ZizuzTools::ClusterWriter::imageOf(scalarsClass, &off).m_bytes;
    const auto b = ZizuzTools::ClusterWriter::imageOf(scalarsClass, &on).m_bytes;
    for (std::uint32_t byte = 0; byte < a.size(); ++byte) {
        if (a[byte] != b[byte]) {
            return byte;
        }
    }
    // Means that the images agree, as they would if the flag started out set. The caller has to
    // test for it before using the offset as an index.
    return UINT32_MAX;
}

}  // namespace

// Bytes 114, 0, 1 and 255 stored for a bool must load as 1, 0, 1 and 1. A C++ bool that holds any
// other byte gives undefined behaviour when it is read, so the loader has to bring the byte to 0
// or 1 on the block-copy path as well.
TEST(ObjectCopyPlan, StoredBoolBytesOtherThanZeroAndOneLoadAsTrueOrFalse) {
    ZizuzTest::ensureClusterReading();
    Zizuz::PClassDescriptor* scalarsClass = ZizuzTest::PTestScalars::getStaticClassDescriptor();
    const std::uint32_t flag = flagOffset();
    ASSERT_NE(flag, UINT32_MAX);
    const std::uint8_t storedFlags[] = {114, 0, 1, 0xFF};
    ZizuzTools::ClusterWriter writer;
    writer.describeHeaderClasses();
    writer.addClassFromRuntime(scalarsClass);
    ZizuzTools::InstanceList scalars;
    scalars.m_class = "PTestScalars";
    scalars.m_count = 4;
    for (std::uint8_t stored : storedFlags) {
        ZizuzTest::PTestScalars value;
        // The integer takes the same number as the flag byte, so each object shows both how its
        // bool was converted and that the member beside it was left alone.
        value.m_int = stored;
        ZizuzTools::FieldImage image = ZizuzTools::ClusterWriter::imageOf(scalarsClass, &value);
        // Set in the image because assigning 114 to m_flag would store true and lose the odd byte.
        image.m_bytes[flag] = stored;
        scalars.m_objects.push_back(image);
    }
    writer.addList(scalars);
    // Block copies (the program's order, read in place and copied out of the
    // stream) and member-by-member conversion (the other order).
    for (ZizuzTools::ByteOrder order : {ZizuzTools::ByteOrder::kLittle, ZizuzTools::ByteOrder::kBig}) {
        for (bool copyOut : {false, true}) {
            std::vector<std::uint8_t> bytes = writer.write(order);
            Zizuz::PSerialization::PStreamReaderMemory memory(bytes.data(), bytes.size());
            CopyingStream copying(bytes.data(), bytes.size());
            Zizuz::PCluster cluster;
            // Made anew for each load, so the count of messages below concerns this one list.
            ZizuzTest::RecordingSink sink;
            ASSERT_EQ(Zizuz::PSerialization::readCluster(copyOut ? static_cast<Zizuz::PSerialization::PStreamReader&>(copying)
                                                                  : memory,
                                                          cluster),
                      Zizuz::ZE_RESULT_NO_ERROR);
            Zizuz::PInstanceList* list = cluster.m_instanceLists.first();
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->m_count, 4u);
            for (std::uint32_t index = 0; index < 4; ++index) {
                const auto* object = static_cast<const ZizuzTest::PTestScalars*>(list->getInstance(index));
                std::uint8_t byte = 0;
                // Fetched as a raw byte: reading m_flag as a bool could hide a byte left at 114,
                // which might still pass for true.
                std::memcpy(&byte, reinterpret_cast<const unsigned char*>(object) + flag, 1);
                EXPECT_EQ(byte, storedFlags[index] != 0 ? 1 : 0)
                    << "stored " << int{storedFlags[index]} << (order == ZizuzTools::ByteOrder::kBig ? ", other order" : "")
                    << (copyOut ? ", copied out" : "");
                EXPECT_EQ(object->m_int, storedFlags[index]) << "the members beside it load as stored";
            }
            std::size_t told = 0;
            for (const std::string& line : sink.lines()) {
                // Two stored bytes are neither 0 nor 1, 114 and 255, yet a single line naming the
                // larger is expected. The whole text is compared, so rewording the message means
                // changing it here too.
                told += line == "A loaded PTestScalars holds 255 in a bool member; it counts as set\n" ? 1 : 0;
            }
            EXPECT_EQ(told, 1u) << "one line for the list, with its largest odd byte";
        }
    }
}
