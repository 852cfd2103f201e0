// Reading writer-made clusters: both byte orders, mapping by name, classes
// created at load, every fix-up and group kind, imports, and damaged files.
#include "engine/serialization/cluster_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/class_data_member.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/class_registration.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/cluster.h"
#include "engine/core/cluster_asset_references.h"
#include "engine/core/engine_string.h"
#include "engine/core/instance_list.h"
#include "engine/core/namespace.h"
#include "engine/core/type_of.h"
#include "engine/serialization/asset_reference.h"
#include "engine/serialization/load_context.h"
#include "engine/serialization/memory_stream.h"
#include "engine/serialization/utility_serialization.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/tools/cluster/sample_clusters.h"

namespace ZizuzTools {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ByteOrder. Without it a failing parameterized test would not name the byte order.
void PrintTo(ByteOrder order, std::ostream* out) {
    *out << (order == ByteOrder::kLittle ? "little-endian" : "big-endian");
}

}  // namespace ZizuzTools

namespace {

using namespace ZizuzTest;
using namespace ZizuzTools;
using Zizuz::PCluster;
using Zizuz::PInstanceList;
using Zizuz::PResult;

// A cluster together with the result of loading it. The cluster is held by pointer so that a
// Loaded can be moved while the cluster keeps its address, which its references record. Pointers
// obtained through object end when the Loaded does.
struct Loaded {
    std::unique_ptr<PCluster> m_cluster{new PCluster()};
    PResult m_result = Zizuz::ZE_RESULT_NO_ERROR;

    // Counts the lists the cluster really has. A stored list that was skipped or held no objects
    // takes up no index, so positions can differ from those in the file. Past the last list the
    // answer is null.
    PInstanceList* list(std::uint32_t index) {
        PInstanceList* list = m_cluster->m_instanceLists.first();
        for (std::uint32_t step = 0; step < index && list != nullptr; ++step) {
            list = m_cluster->m_instanceLists.next(list);
        }
        return list;
    }
    // The cast checks nothing: the caller has to know which class the list holds. Null comes back
    // when there is no such list.
    template <class T>
    T* object(std::uint32_t listIndex, std::uint32_t index) {
        PInstanceList* found = list(listIndex);
        return found != nullptr ? static_cast<T*>(found->getInstance(index)) : nullptr;
    }
};

// The result is handed on and not asserted, so tests of damaged files take the same way as the
// others and can still look at what was loaded before the failure. The bytes need to live only for
// the call, and callers pass temporaries and read the objects afterwards.
Loaded load(const std::vector<std::uint8_t>& bytes) {
    ensureClusterReading();
    Loaded loaded;
    Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
    loaded.m_result = Zizuz::PSerialization::readCluster(stream, *loaded.m_cluster);
    return loaded;
}

class ClusterReaderOrder : public ::testing::TestWithParam<ByteOrder> {};

// The values come from makeSampleCluster and change with it. The lists are addressed by position:
// 0 scalars, 1 composites, 2 arrays, 3 circles and 4 chunks.
TEST_P(ClusterReaderOrder, LoadsEveryMemberKindIntoLiveObjects) {
    Loaded loaded = load(makeSampleCluster().write(GetParam()));
    ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);

    auto* scalars = loaded.object<PTestScalars>(0, 1);
    ASSERT_NE(scalars, nullptr);
    EXPECT_TRUE(scalars->m_flag);
    EXPECT_EQ(scalars->m_short, kSampleShort);
    EXPECT_EQ(scalars->m_int, 101);
    // Doubled, the value is 0x020406080A0C0E10, eight different bytes, so a missing swap or
    // exchanged halves cannot go unnoticed.
    EXPECT_EQ(scalars->m_ulong, 0x0102030405060708ull * 2);
    EXPECT_DOUBLE_EQ(scalars->m_double, 0.5);
    EXPECT_EQ(scalars->m_word.m_low, 1u);
    EXPECT_EQ(scalars->m_word.m_high, 7u);

    auto* composite = loaded.object<PTestComposite>(1, 1);
    ASSERT_NE(composite, nullptr);
    EXPECT_FLOAT_EQ(composite->m_position.m_x, 2.0f);
    EXPECT_EQ(composite->m_mode, PTestMode::Fast);
    // The file stores a list and an object index; after loading, the member must hold the address
    // of that object in the other list.
    EXPECT_EQ(composite->m_target, loaded.object<PTestScalars>(0, 2));
    EXPECT_EQ(composite->m_kind, PTestVector::getStaticClassDescriptor());
    // The buffer pointer may carry the mark of a borrowed text in bit 0, so it is read through
    // textOf and not directly.
    EXPECT_STREQ(Zizuz::PString::textOf(composite->m_label.m_buffer), "second");

    auto* arrays = loaded.object<PTestArrays>(2, 0);
    ASSERT_NE(arrays, nullptr);
    EXPECT_FLOAT_EQ(arrays->m_fixed[3], 0.75f);
    ASSERT_EQ(arrays->m_sampleCount, 3u);
    EXPECT_EQ(arrays->m_samples[2], 0x102);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(arrays->m_samples) % 16, 0u);
    ASSERT_EQ(arrays->m_values.count(), 4u);
    EXPECT_EQ(arrays->m_values[3], 1003u);
    EXPECT_FLOAT_EQ(arrays->m_corners[1].m_z, 9.0f);

    auto* circle = loaded.object<PTestCircle>(3, 1);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->m_id, 41u);
    EXPECT_FLOAT_EQ(circle->m_radius, kSampleRadius * 2);
    EXPECT_GT(circle->area(), 0.0f);

    auto* chunk = loaded.object<PTestChunk>(4, 0);
    ASSERT_NE(chunk, nullptr);
    ASSERT_EQ(chunk->m_childCount, 2u);
    EXPECT_EQ(chunk->children()[1].m_value, 71u);
}

// Texts packed one after another: the second starts at an odd offset, where
// a borrowed text cannot start (bit 0 of an engine string marks borrowing and
// the text would read as the first one's terminator), so the file is refused.
TEST_P(ClusterReaderOrder, ATextAtAnOddOffsetIsRefused) {
    // Offset 4 is the control: "ab" and its terminator take bytes 0 to 2, byte 3 stays unused and
    // "second" starts at an even place. With 3 the texts touch, and the same file must be refused.
    for (std::uint32_t secondAt : {4u, 3u}) {
        ClusterWriter writer = makeSampleCluster();
        InstanceList& composites = writer.m_lists[1];
        ASSERT_EQ(composites.m_class, "PTestComposite");
        ASSERT_EQ(composites.m_arrayFixups.size(), 1u);
        // Rounds the end of the existing array data up to a multiple of 16: a size of 20 gives 35
        // & ~15 = 32, and 32 stays 32. The cursor is therefore even, and whether the second text
        // lies at an odd offset depends on secondAt alone.
        const std::uint32_t cursor = (composites.m_arrays.size() + 15) & ~15u;
        composites.m_arrays.setBytes(cursor, "ab", 3);
        composites.m_arrays.setBytes(cursor + secondAt, "second", 7);
        // Each record is an object index, a count of bytes with the terminator, and an offset.
        // They replace the records of the sample, so the two labels no longer use its texts.
        composites.m_arrayFixups[0].m_arrays = {{0, 3, cursor}, {1, 7, cursor + secondAt}};
        RecordingSink sink;
        Loaded loaded = load(writer.write(GetParam()));
        if (secondAt == 3) {
            EXPECT_EQ(loaded.m_result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
            std::vector<std::string> lines = sink.lines();
            ASSERT_EQ(lines.size(), 1u);
            // The message names the offset within the list's array data, so the expected number is
            // the cursor plus 3 and not just 3.
            EXPECT_NE(lines[0].find("lies at the odd offset " + std::to_string(cursor + 3) + " of the array data"),
                      std::string::npos)
                << lines[0];
            continue;
        }
        ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_STREQ(loaded.object<PTestComposite>(1, 0)->m_label.c_str(), "ab");
        EXPECT_STREQ(loaded.object<PTestComposite>(1, 1)->m_label.c_str(), "second");
    }
}

// GoogleTest takes only letters, digits and underscores in the names of tests, so the hyphenated
// text of PrintTo cannot be used there.
std::string orderName(ByteOrder order) {
    return order == ByteOrder::kLittle ? "Little" : "Big";
}

INSTANTIATE_TEST_SUITE_P(BothByteOrders, ClusterReaderOrder, ::testing::Values(ByteOrder::kLittle, ByteOrder::kBig),
                         [](const ::testing::TestParamInfo<ByteOrder>& info) { return orderName(info.param); });

// The unknown list goes in front of the others, so any miscount of its bytes would shift
// everything read after it.
TEST(ClusterReader, SkipsUnknownClassesWithTheirBytes) {
    ClusterWriter writer = makeSampleCluster();
    StoredClass unknown;
    unknown.m_name = "PNoSuchClass";
    unknown.m_size = 8;
    writer.addClass(unknown);
    InstanceList skipped;
    skipped.m_class = "PNoSuchClass";
    skipped.m_count = 2;
    // Two objects of 8 bytes and 5 bytes of array data: the reader has to pass over both parts,
    // and the odd 5 shows whether it counts the second one exactly.
    skipped.m_objects.assign(2, FieldImage(8));
    skipped.m_arrays.resize(5);
    writer.m_lists.insert(writer.m_lists.begin(), skipped);
    // The fix-ups name lists by position: every target moves one on.
    for (InstanceList& list : writer.m_lists) {
        for (FixupGroup& group : list.m_pointerFixups) {
            for (PointerFixup& pointer : group.m_pointers) {
                ++pointer.m_targetList;
            }
        }
    }
    RecordingSink sink;
    Loaded loaded = load(writer.write(ByteOrder::kLittle));
    ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
    bool logged = false;
    for (const std::string& line : sink.lines()) {
        // Collected with |= because other lines may be logged as well; one exact match is enough.
        logged |= line == "Class PNoSuchClass is unknown by the runtime - skipping\n";
    }
    EXPECT_TRUE(logged);
    // The skipped list is not in the cluster, so the composites, third in the file, are again at
    // index 1. Their pointer shows that targets named by position in the file still reach the
    // right list.
    auto* composite = loaded.object<PTestComposite>(1, 0);
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->m_target, loaded.object<PTestScalars>(0, 1));
}

TEST_P(ClusterReaderOrder, ANamedValueNeverGoesIntoAPointerToAnObjectOfAClass) {
    ClusterWriter writer = makeLargeCluster(1);
    // The reference is used for both files written below, so no list may be added to the writer in
    // between: that could move the vector's elements.
    InstanceList& composites = writer.m_lists.back();
    ASSERT_EQ(composites.m_class, "PTestComposite");
    // m_target points at a PTestScalars; a class object found by name is none.
    std::uint32_t name = writer.addTypeNameFixup("PClassDescriptor", "PTestScalars");
    // Object 0 takes the user fix-up numbered name instead of an object of a list. The fix-up
    // resolves to a class object, which m_target must not receive.
    composites.m_pointerFixups = {pointerGroup("PTestComposite", "m_target", -1, {{0, name}})};
    RecordingSink sink;
    EXPECT_EQ(load(writer.write(GetParam())).m_result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
    bool logged = false;
    for (const std::string& line : sink.lines()) {
        logged |= line == "User fixup of 'PClassDescriptor' cannot go into 'PTestComposite::m_target'\n";
    }
    EXPECT_TRUE(logged);
    // Where the member holds a class, the same fix-up is what it takes.
    composites.m_pointerFixups = {pointerGroup("PTestComposite", "m_kind", -1, {{0, name}})};
    // Only the member differs from the refused file, so the refusal above was about the type of
    // the member and not about the fix-up.
    Loaded loaded = load(writer.write(GetParam()));
    ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(loaded.object<PTestComposite>(1, 0)->m_kind, PTestScalars::getStaticClassDescriptor());
}

// The stored classes differ from the program's in order, offsets, types and set of members.
// Members have to be paired by name and converted one by one; a plain copy of the bytes would fail
// nearly every check below.
TEST_P(ClusterReaderOrder, MatchesRenamedReorderedAndRetypedMembersByName) {
    ensureClusterReading();
    ClusterWriter writer;
    writer.describeHeaderClasses();
    StoredClass stored;
    stored.m_name = "PTestScalars";
    stored.m_size = 40;
    // Each row gives the name and stored type, then the stored offset and element size. m_gone has
    // no counterpart in the program and has to be dropped, and members of the program that are not
    // listed here keep their defaults.
    stored.m_members = {
        {"m_double", "float", false, 0, 4, 0, 0},    {"m_int", "PInt16", false, 4, 2, 0, 0},
        {"m_gone", "PUInt32", false, 8, 4, 0, 0},    {"m_ushort", "PUInt16", false, 12, 2, 0, 0},
        {"m_flag", "PUInt32", false, 16, 4, 0, 0},   {"m_float", "PInt32", false, 20, 4, 0, 0},
        {"m_byte", "PChar", false, 24, 1, 0, 0},     {"m_long", "double", false, 32, 8, 0, 0},
    };
    writer.addClass(stored);
    for (const StoredMember& member : stored.m_members) {
        writer.m_types.push_back(member.m_type);
    }
    // A fixed-size array whose elements were 16-bit integers, and a circle
    // stored before it had a radius.
    writer.addClassFromRuntime(PTestArrays::getStaticClassDescriptor());
    // Only type and element size change, not the offset: the four elements now lie 2 bytes apart
    // in the file and must be widened to floats in the object.
    for (StoredMember& member : writer.findClass("PTestArrays")->m_members) {
        if (member.m_name == "m_fixed") {
            member.m_type = "PInt16";
            member.m_elementSize = 2;
        }
    }
    writer.addClassFromRuntime(PTestCircle::getStaticClassDescriptor());
    std::vector<StoredMember>& circleMembers = writer.findClass("PTestCircle")->m_members;
    // With no members of its own described, the stored circle still brings m_id through its parent
    // class, while nothing in the file speaks for the radius.
    circleMembers.clear();

    InstanceList list;
    list.m_class = "PTestScalars";
    list.m_count = 1;
    // The offsets below are those of the stored members above, not those of the program's class.
    FieldImage image(40);
    image.setFloat(0, 1.5f);
    // As 16 bits, -7 is 0xFFF9. The reader has to extend the sign, or m_int would become 65529.
    image.set(4, 2, static_cast<std::uint16_t>(-7));
    image.set(8, 4, 99);
    // The opposite case: the stored type is unsigned, so 65535 must not turn into -1.
    image.set(12, 2, 65535);
    // Any value but zero has to become true, so 5 is used instead of 1.
    image.set(16, 4, 5);
    image.set(20, 4, static_cast<std::uint32_t>(-3));
    image.set(24, 1, 0xFF);
    // Converting to an integer cuts towards zero: -2.75 becomes -2 and not -3.
    image.setDouble(32, -2.75);
    list.m_objects.push_back(image);
    writer.addList(list);
    InstanceList arrays;
    arrays.m_class = "PTestArrays";
    arrays.m_count = 1;
    FieldImage arraysImage(writer.findClass("PTestArrays")->m_size);
    std::uint32_t fixedOffset = ClusterWriter::memberImageOffset(PTestArrays::getStaticClassDescriptor(), "m_fixed");
    for (std::uint32_t element = 0; element < 4; ++element) {
        // The elements are 0, -100, -200 and -300, so a wrong stride or a lost sign shows from the
        // second one on.
        arraysImage.set(fixedOffset + element * 2, 2, static_cast<std::uint16_t>(-100 * static_cast<int>(element)));
    }
    arrays.m_objects.push_back(arraysImage);
    writer.addList(arrays);
    InstanceList circles;
    circles.m_class = "PTestCircle";
    circles.m_count = 1;
    PTestCircle circle;
    circle.m_id = 12;
    circles.m_objects.push_back(ClusterWriter::imageOf(PTestCircle::getStaticClassDescriptor(), &circle));
    writer.addList(circles);

    Loaded loaded = load(writer.write(GetParam()));
    ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
    auto* scalars = loaded.object<PTestScalars>(0, 0);
    ASSERT_NE(scalars, nullptr);
    EXPECT_DOUBLE_EQ(scalars->m_double, 1.5);
    EXPECT_EQ(scalars->m_int, -7);
    EXPECT_EQ(scalars->m_ushort, 65535);
    EXPECT_TRUE(scalars->m_flag);
    EXPECT_FLOAT_EQ(scalars->m_float, -3.0f);
    EXPECT_EQ(scalars->m_byte, 0xFF);
    EXPECT_EQ(scalars->m_long, -2);
    // Members the file lacks keep their defaults.
    EXPECT_EQ(scalars->m_ulong, 0u);
    auto* loadedArrays = loaded.object<PTestArrays>(1, 0);
    ASSERT_NE(loadedArrays, nullptr);
    for (std::uint32_t element = 0; element < 4; ++element) {
        EXPECT_FLOAT_EQ(loadedArrays->m_fixed[element], -100.0f * static_cast<float>(element)) << element;
    }
    auto* loadedCircle = loaded.object<PTestCircle>(2, 0);
    ASSERT_NE(loadedCircle, nullptr);
    EXPECT_EQ(loadedCircle->m_id, 12u);
    // The radius keeps the default of a newly made circle, because no stored member describes one.
    EXPECT_FLOAT_EQ(loadedCircle->m_radius, 1.0f);
}

// PLoadedWeight exists only in the file. The reader has to build a class for it, link it to the
// program's PTestVector and keep it in the cluster.
TEST(ClusterReader, CreatesClassesTheProgramLacksInTheCluster) {
    ensureClusterReading();
    ClusterWriter writer;
    writer.describeHeaderClasses();
    writer.addClassFromRuntime(PTestVector::getStaticClassDescriptor());
    StoredClass loadedClass;
    loadedClass.m_name = "PLoadedWeight";
    loadedClass.m_parent = "PTestVector";
    loadedClass.m_flags = Zizuz::PClassDescriptor::kFlagDynamic;
    // The 12 bytes of PTestVector come first, then m_weight at 12 and m_count at 16, which makes
    // 20. The parent lies at offset 0, so its m_y is found at byte 4 of the image.
    loadedClass.m_size = 20;
    loadedClass.m_offsetFromParent = 0;
    loadedClass.m_members = {{"m_weight", "float", false, 12, 4, 0, 0}, {"m_count", "PUInt32", false, 16, 4, 0, 0}};
    loadedClass.m_hasDefaults = true;
    // The defaults are the image of one whole object. Only m_count is set, to 77, and the default
    // instance of the created class must show it.
    loadedClass.m_defaults.resize(20);
    loadedClass.m_defaults.set(16, 4, 77);
    writer.addClass(loadedClass);
    writer.m_types.push_back("PUInt32");
    InstanceList list;
    list.m_class = "PLoadedWeight";
    list.m_count = 1;
    FieldImage image(20);
    image.setFloat(4, 3.0f);
    image.setFloat(12, 0.5f);
    image.set(16, 4, 77);
    list.m_objects.push_back(image);
    writer.addList(list);
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        Loaded loaded = load(writer.write(order));
        ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
        // Looked up by way of the cluster, since the class was made for this cluster; both rounds
        // of the loop load a class of the same name.
        Zizuz::PClassDescriptor* created = Zizuz::PNamespace::getClassDescriptor(loaded.m_cluster.get(), "PLoadedWeight");
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->m_parent, PTestVector::getStaticClassDescriptor());
        auto* object = static_cast<unsigned char*>(loaded.list(0)->getInstance(0));
        Zizuz::PClassDataMember* weight = Zizuz::PClassDescriptor::findDataMember(created, "m_weight");
        Zizuz::PClassDataMember* count = Zizuz::PClassDescriptor::findDataMember(created, "m_count");
        ASSERT_NE(weight, nullptr);
        ASSERT_NE(count, nullptr);
        float value;
        // The program has no type for this class, so the value is copied out as bytes from the
        // address its member description gives.
        std::memcpy(&value, weight->addressIn(object), 4);
        EXPECT_FLOAT_EQ(value, 0.5f);
        // The PTestVector part can be read through the real type, because the parent starts at the
        // first byte of the object.
        EXPECT_FLOAT_EQ(static_cast<PTestVector*>(static_cast<void*>(object))->m_y, 3.0f);
        std::uint32_t defaultCount;
        std::memcpy(&defaultCount, count->addressIn(Zizuz::PClassDescriptor::getDefaultInstance(created)), 4);
        EXPECT_EQ(defaultCount, 77u);
    }
}

TEST_P(ClusterReaderOrder, StoredClassObjectsTakeTheirStoredDefaults) {
    // Takes the log lines of the load; the test does not look at them.
    RecordingSink quiet;
    Loaded loaded = load(makeStoredClassCluster(false).write(GetParam()));
    ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PClassDescriptor* classes = Zizuz::PClassDescriptorDynamic::getStaticClassDescriptor();
    // An instance address points at the base part of the object, and the descriptor starts
    // m_offsetToBase bytes before it. With an offset of 8, an instance at 0x1008 belongs to a
    // descriptor at 0x1000. Without the subtraction the comparison below would be off by that
    // distance.
    auto* loadedClass = static_cast<Zizuz::PClassDescriptor*>(static_cast<void*>(
        static_cast<unsigned char*>(loaded.list(0)->getInstance(0)) - classes->m_offsetToBase));
    // The lookup by name must give the very object stored in list 0, not a second class made
    // beside it.
    EXPECT_EQ(loaded.m_cluster->getClassDescriptor("PStoredWeight"), loadedClass);
    EXPECT_EQ(loadedClass->m_parent, PTestVector::getStaticClassDescriptor());
    ASSERT_NE(loadedClass->m_defaultBuffer, nullptr);
    auto* defaults = static_cast<PTestVector*>(Zizuz::PClassDescriptor::getDefaultInstance(loadedClass));
    ASSERT_NE(defaults, nullptr);
    EXPECT_FLOAT_EQ(defaults->m_y, 3.0f);
}

TEST_P(ClusterReaderOrder, StoredClassObjectsOfImpossibleSizesAreDamage) {
    Zizuz::PClassDescriptor* classes = Zizuz::PClassDescriptorDynamic::getStaticClassDescriptor();
    // Each size is damaged in a writer of its own, so both have to be checked by the reader and
    // neither can hide behind the other.
    for (const char* member : {"m_size", "m_actualSize"}) {
        ClusterWriter writer = makeStoredClassCluster(false);
        // Past what a class record can state: completing the class would take
        // three buffers of that size.
        writer.m_lists[0].m_objects[0].set(ClusterWriter::memberImageOffset(classes, member), 4, 0x10000000);
        RecordingSink sink;
        EXPECT_EQ(load(writer.write(GetParam())).m_result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE) << member;
        std::vector<std::string> lines = sink.lines();
        // Other lines may surround this one, so it is searched for anywhere in the log. It shows
        // that the load failed for this reason and not for another that has the same code.
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [](const std::string& line) {
                                   return line.find("more than a class can have") != std::string::npos;
                               }),
                  lines.end());
    }
}

TEST_P(ClusterReaderOrder, StoredClassObjectsWhoseParentChainSumsPastAClassAreDamage) {
    Zizuz::PClassDescriptor* classes = Zizuz::PClassDescriptorDynamic::getStaticClassDescriptor();
    // Three ways to go wrong in 32 bits: 0x80000000 has only the sign bit set, 0x10000000 is
    // positive but far too large, and 0xF0000000 is -0x10000000 when read as signed, which a check
    // of the upper bound alone would let through.
    for (std::uint32_t offset : {0x80000000u, 0x10000000u, 0xF0000000u}) {
        ClusterWriter writer = makeStoredClassCluster(false);
        // Completing the class sums these offsets into 32-bit offsets to the base.
        writer.m_lists[0].m_objects[0].set(ClusterWriter::memberImageOffset(classes, "m_offsetFromParent"), 4, offset);
        RecordingSink sink;
        EXPECT_EQ(load(writer.write(GetParam())).m_result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE) << offset;
        std::vector<std::string> lines = sink.lines();
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [](const std::string& line) {
                                   return line.find("parent chain that no class can have") != std::string::npos;
                               }),
                  lines.end());
    }
}

TEST_P(ClusterReaderOrder, ListsOfAClassCreatedAtLoadMoveToTheStoredClassObject) {
    RecordingSink quiet;
    Loaded loaded = load(makeStoredClassCluster(true).write(GetParam()));
    ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PClassDescriptor* loadedClass = loaded.m_cluster->getClassDescriptor("PStoredWeight");
    ASSERT_NE(loadedClass, nullptr);
    // Searching with the class object finds list 0, so the class known by that name is itself one
    // of the stored objects.
    EXPECT_EQ(loaded.m_cluster->findInstanceList(loadedClass), loaded.list(0));
    ASSERT_NE(loaded.list(1), nullptr);
    // List 1 holds objects of the same class. It must name the stored object too, or its objects
    // would belong to a different descriptor than the one found by name.
    EXPECT_EQ(loaded.list(1)->m_class, loadedClass);
    // The class object has no members of its own until the cluster's own
    // passes add its stored member objects; its parent's are there.
    EXPECT_FLOAT_EQ(loaded.object<PTestVector>(1, 0)->m_x, 1.5f);
}

// Pointer fix-ups of m_target for a subset of five composites, in each group kind.
struct GroupCase {
    const char* m_name;
    GroupKind m_kind;
    // How a kShared group names its objects. The other kinds leave it at kList.
    GroupKind m_subKind;
    // The objects whose m_target the group sets. The rest of the five must keep a null pointer,
    // which catches a group that selects too much.
    std::vector<std::uint32_t> m_objects;
};

void PrintTo(const GroupCase& groupCase, std::ostream* out) {
    *out << groupCase.m_name;
}

class ClusterReaderGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(ClusterReaderGroups, SetsExactlyTheSelectedPointers) {
    const GroupCase& groupCase = GetParam();
    ClusterWriter writer = makeLargeCluster(5);
    // The first group of the composites list is the one that sets m_target. Its kind and its
    // pointers are replaced; the member it names stays.
    FixupGroup& group = writer.m_lists[1].m_pointerFixups[0];
    group.m_kind = groupCase.m_kind;
    group.m_subKind = groupCase.m_subKind;
    // The pointers are entered in the order of m_objects, and {4, 1} and {3, 0} are not ascending,
    // so a kind that lists its objects has to cope with any order.
    group.m_pointers.clear();
    for (std::uint32_t object : groupCase.m_objects) {
        // Kind 1 shares the fields: every pointer goes to scalar object 3.
        std::uint32_t target = groupCase.m_kind == GroupKind::kShared ? 3 : 4 - object;
        // For the kinds that do not share a target, 4 - object mirrors the indices: object 1
        // points at scalar 3 and object 4 at scalar 0. Object and target differ except for object
        // 2, so mixing them up would show.
        group.m_pointers.push_back({object, target, 0, 0, 0, -1});
    }
    // An indexed group leaves the target list to its records; the other kinds state it once for
    // the group.
    writer.m_lists[1].m_pointerFixups[0].m_sharedTargetList = groupCase.m_kind != GroupKind::kIndexed;
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        Loaded loaded = load(writer.write(order));
        ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR) << groupCase.m_name;
        for (std::uint32_t object = 0; object < 5; ++object) {
            auto* composite = loaded.object<PTestComposite>(1, object);
            // The selection is worked out from the case and not from the group, so the check does
            // not depend on how the writer stored it.
            bool selected = std::find(groupCase.m_objects.begin(), groupCase.m_objects.end(), object) !=
                            groupCase.m_objects.end();
            std::uint32_t target = groupCase.m_kind == GroupKind::kShared ? 3 : 4 - object;
            EXPECT_EQ(composite->m_target, selected ? loaded.object<PTestScalars>(0, target) : nullptr)
                << groupCase.m_name << " object " << object;
        }
    }
}

// The subsets fit their kinds: "allBut" leaves out 1 and 4, "mask" takes 1, 3 and 4, and "range"
// goes from 0 to 4 in steps of 2. The shared kinds take all five objects and differ only in how
// these are named.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ClusterReaderGroups,
    ::testing::Values(GroupCase{"all", GroupKind::kAll, GroupKind::kList, {0, 1, 2, 3, 4}},
                      GroupCase{"list", GroupKind::kList, GroupKind::kList, {4, 1}},
                      GroupCase{"allBut", GroupKind::kAllBut, GroupKind::kList, {0, 2, 3}},
                      GroupCase{"mask", GroupKind::kMask, GroupKind::kList, {1, 3, 4}},
                      GroupCase{"indexed", GroupKind::kIndexed, GroupKind::kList, {3, 0}},
                      GroupCase{"range", GroupKind::kRange, GroupKind::kList, {0, 2, 4}},
                      GroupCase{"sharedList", GroupKind::kShared, GroupKind::kList, {0, 1, 2, 3, 4}},
                      GroupCase{"sharedAllBut", GroupKind::kShared, GroupKind::kAllBut, {0, 1, 2, 3, 4}},
                      GroupCase{"sharedMask", GroupKind::kShared, GroupKind::kMask, {0, 1, 2, 3, 4}},
                      GroupCase{"sharedRange", GroupKind::kShared, GroupKind::kRange, {0, 1, 2, 3, 4}}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.m_name); });

TEST(ClusterReader, ListsOf300ObjectsUseVarintIndices) {
    ClusterWriter writer = makeLargeCluster(300);
    FixupGroup& group = writer.m_lists[1].m_pointerFixups[0];
    group.m_kind = GroupKind::kList;
    // Neither 299 nor 256 fits into one byte. Cut down to 8 bits they would be 43 and 0, and the
    // wrong composites would get the pointers. Object 255 is checked as the neighbour that must
    // stay null.
    group.m_pointers = {{299, 5, 0, 0, 0, -1}, {256, 7, 0, 0, 0, -1}};
    Loaded loaded = load(writer.write(ByteOrder::kLittle));
    ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(loaded.object<PTestComposite>(1, 299)->m_target, loaded.object<PTestScalars>(0, 5));
    EXPECT_EQ(loaded.object<PTestComposite>(1, 256)->m_target, loaded.object<PTestScalars>(0, 7));
    EXPECT_EQ(loaded.object<PTestComposite>(1, 255)->m_target, nullptr);
}

// Lists stored as the program lays them out are read straight into their
// objects in runs; every object keeps its own stored values.
TEST(ClusterReader, ListsReadInPlaceKeepEveryObjectsValues) {
    // Far more objects than the other tests use, so that a list read in runs has borders between
    // runs where values could be lost or repeated.
    constexpr std::uint32_t kCount = 3000;
    ClusterWriter writer = makeLargeCluster(kCount);
    for (std::uint32_t index = 0; index < kCount; ++index) {
        PTestScalars scalar;
        // Each object carries its own index twice, once as an integer and once halved as a double,
        // so an object that is shifted, doubled or swapped wrongly gives itself away.
        scalar.m_int = static_cast<std::int32_t>(index);
        scalar.m_double = index * 0.5;
        writer.m_lists[0].m_objects[index] = ClusterWriter::imageOf(PTestScalars::getStaticClassDescriptor(), &scalar);
    }
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        Loaded loaded = load(writer.write(order));
        ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
        for (std::uint32_t index = 0; index < kCount; ++index) {
            auto* scalar = loaded.object<PTestScalars>(0, index);
            // ASSERT and not EXPECT: one misplaced run would otherwise report thousands of
            // objects. Comparing the doubles exactly is fine, as halves of small integers have an
            // exact binary form.
            ASSERT_EQ(scalar->m_int, static_cast<std::int32_t>(index));
            ASSERT_EQ(scalar->m_double, index * 0.5);
            ASSERT_EQ(loaded.object<PTestComposite>(1, index)->m_target, scalar);
        }
    }
}

// Records after the first of a group still get every check of their own.
TEST(ClusterReader, LaterRecordsOfAPointerGroupAreCheckedLikeTheFirst) {
    struct Case {
        const char* m_name;
        PointerFixup m_later;
        PResult m_result;
    };
    // A record gives object, target object, target list, target offset, element and user fix-up,
    // with -1 for none. There are three scalars and three composites, so target 7 and object 9 do
    // not exist. List 1 holds composites, where m_target wants a scalar, and a single pointer has
    // no element 1.
    const Case cases[] = {
        {"target past its list", {1, 7, 0, 0, 0, -1}, Zizuz::ZE_RESULT_OBJECT_NOT_FOUND},
        {"object past its list", {9, 1, 0, 0, 0, -1}, Zizuz::ZE_RESULT_OBJECT_NOT_FOUND},
        {"target of another class", {1, 1, 1, 0, 0, -1}, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE},
        {"element past the pointer", {1, 1, 0, 0, 1, -1}, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE},
    };
    for (const Case& c : cases) {
        ClusterWriter writer = makeLargeCluster(3);
        FixupGroup& group = writer.m_lists[1].m_pointerFixups[0];
        // In this form every record carries its own target list and element, so the later record
        // can be wrong in a field that a shared group would state once.
        group.m_kind = GroupKind::kIndexed;
        group.m_sharedTargetList = false;
        group.m_noElement = false;
        // The first record is good, so the failure has to come from the second. A reader that
        // checked a group only by its first record would load the file.
        group.m_pointers = {{0, 2, 0, 0, 0, -1}, c.m_later};
        Loaded loaded = load(writer.write(ByteOrder::kLittle));
        EXPECT_EQ(loaded.m_result, c.m_result) << c.m_name;
    }
}

TEST(ClusterReader, ArrayDataNeverBecomesAnObject) {
    // Both members are pointers, but the outcomes differ: array data for m_target is damage, while
    // for m_kind the fix-up is dropped and the load goes on.
    for (const char* memberName : {"m_target", "m_kind"}) {
        ClusterWriter writer = makeLargeCluster(1);
        InstanceList& composites = writer.m_lists[1];
        composites.m_arrays.setBytes(0, "PTestScalars bytes", 19);
        FixupGroup group;
        group.m_memberClass = "PTestComposite";
        group.m_memberName = memberName;
        // Object 0, one element, offset 1 in the text bytes stored above. If the reader followed
        // it, the member would point at characters.
        group.m_arrays = {{0, 1, 1}};
        composites.m_arrayFixups.push_back(group);
        RecordingSink sink;
        Loaded loaded = load(writer.write(ByteOrder::kLittle));
        if (std::string(memberName) == "m_target") {
            // A pointer to objects of a class: the file is damaged.
            EXPECT_EQ(loaded.m_result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
            continue;
        }
        // A class object holds links no file describes: passed over with a log line.
        ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
        // Left null, not aimed at the bytes: the code that uses m_kind would otherwise take text
        // for a class.
        EXPECT_EQ(loaded.object<PTestComposite>(1, 0)->m_kind, nullptr);
        bool logged = false;
        for (const std::string& line : sink.lines()) {
            logged |= line == "Array fixup of 'PTestComposite::m_kind' holds addresses and is passed over\n";
        }
        EXPECT_TRUE(logged) << (sink.lines().empty() ? std::string("no line") : sink.lines().back());
    }
}

// Pointers to values and to types.
class PTestValuePointers : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    // A pointer to plain values: it may be aimed into the array data of another list, which a
    // pointer to objects may not.
    float* m_values = nullptr;
    Zizuz::PType* m_type = nullptr;
};

ZIZUZ_DEFINE_CLASS(PTestValuePointers, PClassDescriptorConcrete, Zizuz::PBase, "PTestValuePointers")
void PTestValuePointers::describeClass(Zizuz::PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTestValuePointers, m_values, 0);
    // The member describes itself as a pointer through its flag. It is static because it has to
    // outlive this call, and so it is built only the first time the function runs.
    static Zizuz::PClassDataMember type(descriptor, Zizuz::getPTypeType(), "m_type",
                                        ZIZUZ_OFFSET_OF(PTestValuePointers, m_type), Zizuz::PClassMember::kFlagPointer);
}

TEST(ClusterReader, PointersToValuesTakeAddressesInTheTargetsArrayData) {
    ClusterWriter writer = makeLargeCluster(1);
    // Two floats, so the array data of the scalars list is 8 bytes long. The offsets tried below
    // are measured against that: 4 is the second float, 8 is the end and 1 lies inside the first.
    writer.m_lists[0].m_arrays.setFloat(0, 0.5f);
    writer.m_lists[0].m_arrays.setFloat(4, 1.5f);
    writer.addClassFromRuntime(PTestValuePointers::getStaticClassDescriptor());
    InstanceList holders;
    holders.m_class = "PTestValuePointers";
    holders.m_count = 1;
    holders.m_objects.push_back(FieldImage(writer.findClass("PTestValuePointers")->m_size));
    FixupGroup values;
    values.m_memberClass = "PTestValuePointers";
    values.m_memberName = "m_values";
    values.m_noElement = true;
    // Object 0 of the holders takes the address of byte 4 in the array data of list 0. The target
    // object is named as well, but here the address comes from the data.
    values.m_pointers = {{0, 0, 0, 4, 0, -1}};
    holders.m_pointerFixups.push_back(values);
    writer.addList(holders);
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        Loaded loaded = load(writer.write(order));
        ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
        float* pointer = loaded.object<PTestValuePointers>(2, 0)->m_values;
        ASSERT_NE(pointer, nullptr);
        // The pointer must lead into memory the cluster owns and not into the stream, whose bytes
        // are gone after the load.
        EXPECT_TRUE(loaded.m_cluster->isInMemoryBlock(pointer));
        if (order == ByteOrder::kLittle) {
            // The bytes behind such a pointer stay as stored.
            EXPECT_FLOAT_EQ(*pointer, 1.5f);
        }
    }
    // Past the target's array data, or where no float can lie, the file is damaged.
    writer.m_lists[2].m_pointerFixups[0].m_pointers[0].m_targetOffset = 8;
    // Offset 8 is the first byte after the two floats, so a check that allowed the end itself
    // would fail here.
    EXPECT_EQ(load(writer.write(ByteOrder::kLittle)).m_result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
    writer.m_lists[2].m_pointerFixups[0].m_pointers[0].m_targetOffset = 1;
    {
        RecordingSink sink;
        EXPECT_EQ(load(writer.write(ByteOrder::kLittle)).m_result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
        ASSERT_FALSE(sink.lines().empty());
        // A float needs a multiple of 4, and 1 is none. The message names offset and type, which
        // tells this refusal from the one before with the same code.
        EXPECT_NE(sink.lines().back().find("offset 1 of the array data, where no 'float' can lie"), std::string::npos)
            << sink.lines().back();
    }
    // A pointer to a type never points at an object that is no class object.
    writer.m_lists[2].m_pointerFixups[0].m_memberName = "m_type";
    writer.m_lists[2].m_pointerFixups[0].m_pointers[0].m_targetOffset = 0;
    // Offset 0 now stands for the target object itself, a PTestScalars, and no type may be read
    // from that.
    EXPECT_EQ(load(writer.write(ByteOrder::kLittle)).m_result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
}

// Array elements lie where their type can be read: a count of 32-bit values
// at an offset no multiple of 4 is damage.
TEST(ClusterReader, ArrayElementsOffTheirAlignmentAreRefused) {
    ClusterWriter writer = makeSampleCluster();
    auto arrays = std::find_if(writer.m_lists.begin(), writer.m_lists.end(),
                               [](const InstanceList& list) { return list.m_class == "PTestArrays"; });
    ASSERT_NE(arrays, writer.m_lists.end());
    ASSERT_EQ(arrays->m_arrayFixups.size(), 2u);
    // Asserts the layout of the sample before changing it. If the sample moved its arrays, 14
    // might no longer be the wrong place this test needs.
    ASSERT_EQ(arrays->m_arrayFixups[1].m_arrays[0].m_arrayOffset, 16u);
    arrays->m_arrayFixups[1].m_arrays[0].m_arrayOffset = 14;
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        RecordingSink sink;
        EXPECT_EQ(load(writer.write(order)).m_result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
        ASSERT_FALSE(sink.lines().empty());
        // 14 is 3 * 4 + 2, so the elements would straddle two aligned places. The bytes themselves
        // lie within the data, and only the alignment can be the reason for the refusal.
        EXPECT_NE(sink.lines().back().find("lie at offset 14 of the array data, where no 'PUInt32' can lie"),
                  std::string::npos)
            << sink.lines().back();
    }
}

// A pointer to a base class may take an object embedded in its target.
class PTestShapeHolder : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Stands in front of the circle, so that the circle does not share the address of the holder's
    // first member.
    std::uint32_t m_tag = 0;
    PTestCircle m_circle;
    // Aimed by the test at m_circle of the same holder, by way of the base class PTestShape.
    PTestShape* m_shape = nullptr;
};

ZIZUZ_DEFINE_CLASS(PTestShapeHolder, PClassDescriptorConcrete, Zizuz::PBase, "PTestShapeHolder")
void PTestShapeHolder::describeClass(Zizuz::PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTestShapeHolder, m_tag, 0);
    ZIZUZ_DATA_MEMBER(PTestShapeHolder, m_circle, 0);
    ZIZUZ_DATA_MEMBER(PTestShapeHolder, m_shape, 0);
}

// Only an offset at which the embedded object starts gives it; an offset
// inside it, or a stored member offset that moved it off the target offset,
// would hand the pointer the holder itself, which is no shape.
TEST(ClusterReader, APointerTakesAnEmbeddedObjectOnlyWhereItStarts) {
    struct Case {
        const char* m_what;
        std::int32_t m_targetShift;
        std::int32_t m_storedShift;
        bool m_loads;
    };
    // If the circle lay at byte 16 of the holder, the first case would target 16 and find it
    // there. The second targets 17, a place inside the circle. The third still targets 16, but the
    // file now says that the member is stored at 15, so nothing starts at 16.
    const Case cases[] = {
        {"at the start", 0, 0, true},
        {"inside it", 1, 0, false},
        {"member moved by a byte", 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        ClusterWriter writer = makeLargeCluster(1);
        writer.addClassFromRuntime(PTestShapeHolder::getStaticClassDescriptor());
        std::uint32_t circleAt = 0;
        for (StoredMember& member : writer.findClass("PTestShapeHolder")->m_members) {
            if (member.m_name == "m_circle") {
                circleAt = member.m_offset;
                // Moves only what the file says about the member; the target offset of the fix-up
                // is taken from the value before the move.
                member.m_offset += c.m_storedShift;
            }
        }
        // At offset 0 the holder and its circle could not be told apart by address, and the cases
        // would prove nothing.
        ASSERT_GT(circleAt, 0u);
        InstanceList holders;
        holders.m_class = "PTestShapeHolder";
        holders.m_count = 1;
        holders.m_objects.push_back(FieldImage(writer.findClass("PTestShapeHolder")->m_size));
        FixupGroup shape;
        shape.m_memberClass = "PTestShapeHolder";
        shape.m_memberName = "m_shape";
        shape.m_noElement = true;
        // The target is object 0 of list 2, the list being written here: the holder points into
        // itself.
        shape.m_pointers = {{0, 0, 2, circleAt + c.m_targetShift, 0, -1}};
        holders.m_pointerFixups.push_back(shape);
        writer.addList(holders);
        for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
            Loaded loaded = load(writer.write(order));
            if (!c.m_loads) {
                EXPECT_EQ(loaded.m_result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
                continue;
            }
            ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
            auto* holder = loaded.object<PTestShapeHolder>(2, 0);
            ASSERT_NE(holder, nullptr);
            // The circle's address is converted to PTestShape here, so the two are equal only if
            // the loaded pointer leads to the shape part of the circle.
            EXPECT_EQ(holder->m_shape, &holder->m_circle);
            // A dynamic cast reads the type information of the object, so it works only on a
            // circle that was constructed and not merely filled with bytes.
            EXPECT_NE(dynamic_cast<PTestCircle*>(holder->m_shape), nullptr) << "a live circle";
        }
    }
}

// A pointer fix-up by a byte offset where no member starts is written there
// only into the payload behind a header object. A class the file merely calls
// a header class keeps its bytes: a pointer written over them once left an
// entity's component pointer aimed at the table pointer of a component.
TEST(ClusterReader, APointerWhereNoMemberStartsGoesOnlyIntoAHeaderPayload) {
    ClusterWriter writer = makeLargeCluster(1);
    Zizuz::PClassDescriptor* chunkClass = PTestChunk::getStaticClassDescriptor();
    writer.addClassFromRuntime(chunkClass);
    writer.addClassFromRuntime(PTestChild::getStaticClassDescriptor());
    // The composite's first bytes, in front of its vector.
    writer.findClass("PTestComposite")->m_flags |= Zizuz::PClassDescriptor::kFlagHeader;
    const std::uint32_t padding = 0;
    // Makes sure that bytes without a member lie in front of m_position. Otherwise offset 0 would
    // name a member, and the test would check something else.
    ASSERT_GE(ClusterWriter::memberImageOffset(PTestComposite::getStaticClassDescriptor(), "m_position"), 4u);
    FixupGroup intoPadding;
    intoPadding.m_member = padding;
    // The group states a byte offset and not a member, so the reader has to find out for itself
    // what lies there.
    intoPadding.m_memberByOffset = true;
    intoPadding.m_noElement = true;
    intoPadding.m_pointers = {{0, 0, 0, 0, 0, -1}};
    writer.m_lists[1].m_pointerFixups.push_back(intoPadding);
    // A chunk without children and 16 bytes of payload; the pointer goes 8
    // bytes in, past the chunk's own member.
    const std::uint32_t payloadSlot = 8;
    // The slot must lie behind the chunk's own members, or the pointer would go into a member and
    // not into the payload.
    ASSERT_GE(payloadSlot, chunkClass->m_size);
    InstanceList chunk;
    chunk.m_class = "PTestChunk";
    chunk.m_count = 1;
    // The object's own bytes and 16 more. The pointer at byte 8 then ends at 16 at the latest,
    // inside the stored object.
    chunk.m_objects.push_back(FieldImage(chunkClass->m_size + 16));
    FixupGroup intoPayload;
    intoPayload.m_member = payloadSlot;
    intoPayload.m_memberByOffset = true;
    intoPayload.m_noElement = true;
    intoPayload.m_pointers = {{0, 0, 0, 0, 0, -1}};
    chunk.m_pointerFixups.push_back(intoPayload);
    writer.addList(chunk);
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        RecordingSink sink;
        Loaded loaded = load(writer.write(order));
        ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
        auto* scalars = loaded.object<PTestScalars>(0, 0);
        auto* composite = loaded.object<PTestComposite>(1, 0);
        ASSERT_NE(composite, nullptr);
        // The regular fix-up of the same list still works: dropping the bad one costs a log line
        // and not the whole file.
        EXPECT_EQ(composite->m_target, scalars);
        EXPECT_EQ(composite->m_position.m_x, 0.0f) << "the pointer never lands over the member after the gap";
        EXPECT_EQ(composite->m_position.m_y, 0.0f);
        bool logged = false;
        for (const std::string& line : sink.lines()) {
            logged = logged || line.find("Unable to find a pointer data member in class 'PTestComposite' offset at " +
                                         std::to_string(padding) + " bytes") != std::string::npos;
        }
        EXPECT_TRUE(logged) << (sink.lines().empty() ? std::string("no line") : sink.lines().back());
        Zizuz::PInstanceList* chunks = loaded.list(2);
        ASSERT_NE(chunks, nullptr);
        ASSERT_EQ(chunks->m_class, chunkClass);
        void* stored = nullptr;
        // No member covers these bytes, so the pointer is copied out of the raw list data and then
        // compared.
        std::memcpy(&stored, chunks->m_data + payloadSlot, sizeof stored);
        EXPECT_EQ(stored, static_cast<void*>(scalars)) << "a header payload takes it";
    }
}

// Array fix-ups come before the pointer fix-ups that set the member naming
// an asset's type: what that member holds then must never be taken for a type.
TEST(ClusterReader, AnArrayFixupOfAPointerTypedByAnotherMemberNeverReadsThatMember) {
    ClusterWriter writer = makeLargeCluster(1);
    writer.addClassFromRuntime(Zizuz::PAssetReference::getStaticClassDescriptor());
    // The file does not store the naming member, so it keeps the blank image.
    StoredClass* stored = writer.findClass("PAssetReference");
    // Takes m_assetType out of the description only. The class in the program still has it and
    // still uses it to tell the type of m_asset, so the reader meets that member before anything
    // has set it.
    stored->m_members.erase(std::remove_if(stored->m_members.begin(), stored->m_members.end(),
                                           [](const StoredMember& member) { return member.m_name == "m_assetType"; }),
                            stored->m_members.end());
    InstanceList references;
    references.m_class = "PAssetReference";
    references.m_count = 1;
    references.m_objects.push_back(FieldImage(stored->m_size));
    references.m_arrays.setBytes(0, "stored bytes", 13);
    FixupGroup group;
    group.m_memberClass = "PAssetReference";
    group.m_memberName = "m_asset";
    // One record for object 0 is enough to make the reader ask what type m_asset has, and that
    // question is what the test is about.
    group.m_arrays = {{0, 0, 1}};
    references.m_arrayFixups.push_back(group);
    writer.addList(references);
    // A pointer to objects never takes array data: the file is damaged.
    EXPECT_EQ(load(writer.write(ByteOrder::kLittle)).m_result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
}

TEST(ClusterReader, EmptyListOfAKnownClassLoads) {
    ClusterWriter writer = makeLargeCluster(2);
    InstanceList empty;
    empty.m_class = "PTestVector";
    empty.m_count = 0;
    writer.addList(empty);
    Loaded loaded = load(writer.write(ByteOrder::kLittle));
    EXPECT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
    // The load succeeds, but the empty list leaves no instance list behind: the cluster has the
    // two lists of makeLargeCluster and nothing at index 2.
    EXPECT_EQ(loaded.list(2), nullptr);
}

// Stored headers of 80 and 100 bytes: the namespace begins at m_size, and the
// header values are taken by member name from what the file describes.
class ClusterReaderHeaderSize : public ::testing::TestWithParam<std::tuple<std::uint32_t, ByteOrder>> {};

TEST_P(ClusterReaderHeaderSize, ReadsTheValuesTheStoredHeaderDescribes) {
    auto [size, order] = GetParam();
    ClusterWriter writer = makeLargeCluster(2);
    setStoredHeaderSize(writer, size);
    std::vector<std::uint8_t> bytes = writer.write(order);
    // In the longer header the list count has moved: byte 16, where an 84-byte header keeps it,
    // holds 0, and byte 96 holds 2. A reader that went by fixed offsets would see a cluster
    // without lists.
    if (size > 84) {
        EXPECT_EQ(readU32(bytes, 16, order), 0u);
        EXPECT_EQ(readU32(bytes, 96, order), 2u);
    }
    Loaded loaded = load(bytes);
    ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_NE(loaded.object<PTestComposite>(1, 1), nullptr);
    // Reached only if the namespace and the list data were found behind a header of this size, so
    // it covers the start of the sections as well as the values.
    EXPECT_EQ(loaded.object<PTestComposite>(1, 1)->m_target, loaded.object<PTestScalars>(0, 1));
}

// 84 is the length of the header with its largest texture size; 80 leaves that field out and 100
// adds bytes. The size goes first in the test name, as in 80Little.
INSTANTIATE_TEST_SUITE_P(
    ShorterAndLonger, ClusterReaderHeaderSize,
    ::testing::Combine(::testing::Values(80u, 84u, 100u), ::testing::Values(ByteOrder::kLittle, ByteOrder::kBig)),
    [](const ::testing::TestParamInfo<std::tuple<std::uint32_t, ByteOrder>>& info) {
        return std::to_string(std::get<0>(info.param)) + orderName(std::get<1>(info.param));
    });

TEST(ClusterReader, PhysicsEngineIsNoneOrTheKnownOne) {
    ClusterWriter writer = makeLargeCluster(1);
    writer.m_physicsEngineID = 0x424C4C54;
    EXPECT_EQ(load(writer.write(ByteOrder::kLittle)).m_result, Zizuz::ZE_RESULT_NO_ERROR);
    // An engine id the reader does not know is taken as damage and not ignored.
    writer.m_physicsEngineID = 1;
    EXPECT_EQ(load(writer.write(ByteOrder::kLittle)).m_result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
}

TEST(ClusterReader, GPUDataGoesToTheGPUStepThatHasNoDeviceHere) {
    RecordingSink sink;
    ClusterWriter writer = makeLargeCluster(2);
    // The same cluster without GPU data loads, so the failures below come from the data added
    // next.
    Loaded plain = load(writer.write(ByteOrder::kLittle));
    EXPECT_EQ(plain.m_result, Zizuz::ZE_RESULT_NO_ERROR);
    writer.m_indexData = {1, 2, 3, 4};
    writer.m_vertexData.assign(32, 7);
    writer.m_textureImages = {std::vector<std::uint8_t>(64, 9)};
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        Loaded loaded = load(writer.write(order));
        // The GPU step comes last. Its failure is the result of the load, but the lists and
        // pointers read before it stay usable, as the next checks show.
        EXPECT_EQ(loaded.m_result, Zizuz::ZE_RESULT_UNSUPPORTED);
        // Everything before the GPU data was loaded.
        ASSERT_NE(loaded.object<PTestComposite>(1, 1), nullptr);
        EXPECT_EQ(loaded.object<PTestComposite>(1, 1)->m_target, loaded.object<PTestScalars>(0, 1));
    }
    // Texture images alone also take the step.
    writer.m_indexData.clear();
    writer.m_vertexData.clear();
    // With index and vertex data gone, the texture size alone has to be enough to reach the step.
    EXPECT_EQ(load(writer.write(ByteOrder::kLittle)).m_result, Zizuz::ZE_RESULT_UNSUPPORTED);
}

TEST(ClusterReader, RefusesWithoutTheModuleOrAnOpenStream) {
    std::vector<std::uint8_t> bytes = makeLargeCluster(1).write(ByteOrder::kLittle);
    auto& module = Zizuz::PSerialization::PUtilitySerialization::getInstance();
    // The module is one instance for the whole process. It has to be initialized again further
    // down, or later tests could not read clusters.
    module.terminate();
    EXPECT_EQ(load(bytes).m_result, Zizuz::ZE_RESULT_NOT_INITIALIZED);
    module.initialize();
    EXPECT_EQ(load(bytes).m_result, Zizuz::ZE_RESULT_NO_ERROR);
    // A stream over a null pointer counts as not open, which is reported apart from a file that is
    // merely too short.
    Zizuz::PSerialization::PStreamReaderMemory closed(nullptr, 0);
    PCluster cluster;
    EXPECT_EQ(Zizuz::PSerialization::readCluster(closed, cluster), Zizuz::ZE_RESULT_FILE_ACCESS_DENIED);
}

TEST(ClusterReader, NamespaceWithoutTheHeaderClassIsNotFound) {
    ClusterWriter writer = makeLargeCluster(1);
    // The reader takes the header values from the stored description of PClusterHeader. Under
    // another name the description cannot be found, though its bytes are all there.
    writer.findClass("PClusterHeader")->m_name = "PSomethingElse";
    EXPECT_EQ(load(writer.write(ByteOrder::kLittle)).m_result, Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
}

// Reference classes of a test, installed for its scope; what was installed
// before comes back afterwards.
class ScopedReferenceClasses : public Zizuz::PClusterAssetReferences {
public:
    using Resolver = PResult (*)(void** slot, const std::uint8_t* bytes, std::uint32_t length,
                                 Zizuz::PSerialization::PLoadContext* context);

    // The previous object is remembered in the initializer list, before the body installs this
    // one. The other way round, the destructor would install an object that is just going away.
    ScopedReferenceClasses(Zizuz::PClassDescriptor* referenceClass, Zizuz::PClassDescriptor* importClass,
                           Resolver resolver)
        : m_referenceClass(referenceClass), m_importClass(importClass), m_resolver(resolver),
          m_previous(Zizuz::getClusterAssetReferences()) {
        Zizuz::setClusterAssetReferences(this);
    }
    ~ScopedReferenceClasses() override { Zizuz::setClusterAssetReferences(m_previous); }
    // A copy would put the previous object back when it ends, while the first one still counts on
    // being installed.
    ScopedReferenceClasses(const ScopedReferenceClasses&) = delete;
    ScopedReferenceClasses& operator=(const ScopedReferenceClasses&) = delete;

    Zizuz::PClassDescriptor* getReferenceClass() override { return m_referenceClass; }
    Zizuz::PClassDescriptor* getImportClass() override { return m_importClass; }
    PResult resolveImportReference(void** slot, const std::uint8_t* bytes, std::uint32_t length,
                                   Zizuz::PSerialization::PLoadContext* context) override {
        return m_resolver(slot, bytes, length, context);
    }
    // This and the next two do nothing, so an import or a reference list gets no work from here
    // beyond what the resolver does.
    void resolveImport(void*) override {}
    Zizuz::PClassDescriptor* findImportedClass(void*, const char*) override { return nullptr; }
    void setClusterOfInstances(PInstanceList*) override {}

private:
    Zizuz::PClassDescriptor* m_referenceClass;
    Zizuz::PClassDescriptor* m_importClass;
    // A plain function pointer, so only lambdas without captures fit. Tests that need state in the
    // resolver keep it in static variables.
    Resolver m_resolver;
    Zizuz::PClusterAssetReferences* m_previous;
};

TEST(ClusterReader, DeferredImportsHandEveryPointerSlotToTheResolver) {
    ensureClusterReading();
    ClusterWriter writer = makeLargeCluster(3);
    // The vector class stands in for the import class: its list holds the imports.
    writer.addClassFromRuntime(PTestVector::getStaticClassDescriptor());
    InstanceList imports;
    imports.m_class = "PTestVector";
    imports.m_count = 2;
    imports.m_objects.assign(2, FieldImage(PTestVector::getStaticClassDescriptor()->m_size));
    writer.addList(imports);
    UserFixup fixup;
    fixup.m_type = "PTestVector";
    fixup.m_typeIsClass = true;
    // Two bytes the resolver has to receive as stored: it checks for a length of 2 and for 1 in
    // the second byte.
    fixup.m_data = {0x00, 0x01};
    writer.addUserFixup(fixup);
    FixupGroup& group = writer.m_lists[1].m_pointerFixups[0];
    // Lets the records carry the number of a user fix-up. Both use number 0, the only one added
    // here, and they belong to composites 0 and 2.
    group.m_noUserFixup = false;
    group.m_pointers = {{0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}};
    group.m_kind = GroupKind::kList;
    std::vector<std::uint8_t> bytes = writer.write(ByteOrder::kLittle);

    static void* s_head = nullptr;
    static int s_calls = 0;
    // The initializers of the statics run once in a process, so a repeated run of this test needs
    // them set again.
    s_head = nullptr;
    s_calls = 0;
    {
        ScopedReferenceClasses classes(
            nullptr, PTestVector::getStaticClassDescriptor(),
            [](void** slot, const std::uint8_t* data, std::uint32_t size, Zizuz::PSerialization::PLoadContext* context) {
                // Builds a chain through the slots: each one stores the head so far and then
                // becomes the head. This is only possible if the reader passes the slot itself and
                // leaves alone what the resolver wrote there.
                ++s_calls;
                EXPECT_EQ(size, 2u);
                EXPECT_EQ(data[1], 1);
                // Scalars, composites and imports: the context already knows the lists of the file
                // when the pointers are resolved.
                EXPECT_EQ(context->m_listCount, 3u);
                *slot = s_head;
                s_head = slot;
                return Zizuz::ZE_RESULT_NO_ERROR;
            });
        Loaded loaded = load(bytes);
        ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(s_calls, 2);
        auto* first = loaded.object<PTestComposite>(1, 0);
        auto* last = loaded.object<PTestComposite>(1, 2);
        // The first call wrote null into the slot of composite 0, and the second wrote that slot's
        // address into composite 2. Read back from the head, the chain goes from 2 to 0 and ends
        // in null, which also fixes the order of the calls.
        EXPECT_EQ(s_head, static_cast<void*>(&last->m_target));
        EXPECT_EQ(static_cast<void*>(last->m_target), static_cast<void*>(&first->m_target));
        EXPECT_EQ(first->m_target, nullptr);
    }
    // An import index the resolver finds damaged fails the load.
    {
        ScopedReferenceClasses classes(nullptr, PTestVector::getStaticClassDescriptor(),
                                       [](void**, const std::uint8_t*, std::uint32_t, Zizuz::PSerialization::PLoadContext*) {
                                           return Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE;
                                       });
        EXPECT_EQ(load(bytes).m_result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
    }
    // A cluster without imports: the load goes on with the slots left empty.
    {
        ScopedReferenceClasses classes(nullptr, PTestVector::getStaticClassDescriptor(),
                                       [](void**, const std::uint8_t*, std::uint32_t, Zizuz::PSerialization::PLoadContext*) {
                                           return Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION;
                                       });
        RecordingSink sink;
        Loaded loaded = load(bytes);
        // This one code is no failure of the load, unlike the damage above.
        ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(loaded.object<PTestComposite>(1, 0)->m_target, nullptr);
        EXPECT_EQ(loaded.object<PTestComposite>(1, 2)->m_target, nullptr);
        std::vector<std::string> lines = sink.lines();
        // One line for each of the two pointers, not one for the whole group.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Pointer fixup refers to an import of a cluster without imports\n"), 2);
    }
}

// A reference class whose pass over loaded lists records what it is given.
class PTestReference : public Zizuz::PBase {
public:
    // Declared by hand because the descriptor is a PRecordingDescriptor, which is defined further
    // down and needs this class to be complete.
    static Zizuz::PClassDescriptor* getStaticClassDescriptor();
    static void describeClass(Zizuz::PClassDescriptor* descriptor) {
        ZIZUZ_DATA_MEMBER(PTestReference, m_value, 0);
    }

    std::uint32_t m_value = 0;
};

// What the class pass saw at the moment it ran. The value is copied, as the list goes away with
// its cluster, and the list pointer serves only for comparison.
struct PassSeen {
    PInstanceList* m_list;
    bool m_constructed;
    std::uint32_t m_lastValue;
};
std::vector<PassSeen> s_passesSeen;
// What the next pass returns. It is shared by the whole file, so a test that changes it has to set
// it back.
PResult s_passResult = Zizuz::ZE_RESULT_NO_ERROR;

class PRecordingDescriptor : public Zizuz::PClassDescriptorConcrete<PTestReference> {
public:
    using Zizuz::PClassDescriptorConcrete<PTestReference>::PClassDescriptorConcrete;

    // Stands in for the pass over a loaded list and notes its state. It reads the last object,
    // which would still be blank if the pass ran before the list was completely filled. The list
    // must hold at least one object, since m_count - 1 would wrap at 0.
    PResult fixupInstances(PInstanceList* list, Zizuz::PClassDescriptor*, Zizuz::PClassDescriptor*) override {
        auto* last = static_cast<PTestReference*>(list->getInstance(list->m_count - 1));
        s_passesSeen.push_back({list, list->m_constructed != 0, last != nullptr ? last->m_value : 0});
        return s_passResult;
    }
};

// The registration is built on the first call and then kept, so every caller gets the same
// descriptor and the class is registered once.
Zizuz::PClassDescriptor* PTestReference::getStaticClassDescriptor() {
    static Zizuz::PStaticClassRegistration<PRecordingDescriptor, PTestReference, Zizuz::PBase> registration(
        "PTestReference", &PTestReference::describeClass);
    return &registration.m_descriptor;
}

TEST(ClusterReader, ReferenceListsGoThroughTheirClassPassOnceLoaded) {
    ensureClusterReading();
    Zizuz::PClassDescriptor* referenceClass = PTestReference::getStaticClassDescriptor();
    ClusterWriter writer = makeLargeCluster(2);
    writer.addClassFromRuntime(referenceClass);
    InstanceList references;
    references.m_class = "PTestReference";
    references.m_count = 2;
    for (std::uint32_t value : {5u, 6u}) {
        PTestReference reference;
        reference.m_value = value;
        references.m_objects.push_back(ClusterWriter::imageOf(referenceClass, &reference));
    }
    writer.addList(references);
    std::vector<std::uint8_t> bytes = writer.write(ByteOrder::kLittle);

    // The file holds no imports; the resolver is there only to fill the parameter.
    auto unused = [](void**, const std::uint8_t*, std::uint32_t, Zizuz::PSerialization::PLoadContext*) {
        return Zizuz::ZE_RESULT_NO_ERROR;
    };
    s_passesSeen.clear();
    s_passResult = Zizuz::ZE_RESULT_NO_ERROR;
    {
        ScopedReferenceClasses classes(referenceClass, nullptr, unused);
        Loaded loaded = load(bytes);
        ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
        // One pass for the one list, although it holds two objects.
        ASSERT_EQ(s_passesSeen.size(), 1u);
        EXPECT_EQ(s_passesSeen[0].m_list, loaded.list(2));
        EXPECT_TRUE(s_passesSeen[0].m_constructed);
        // 6 belongs to the second object, so both had their values when the pass ran.
        EXPECT_EQ(s_passesSeen[0].m_lastValue, 6u);

        // The pass's failure is the load's.
        s_passResult = Zizuz::ZE_RESULT_NAME_EXISTS;
        EXPECT_EQ(load(bytes).m_result, Zizuz::ZE_RESULT_NAME_EXISTS);
        s_passResult = Zizuz::ZE_RESULT_NO_ERROR;
    }
    // A class that is not the reference class keeps its list to itself.
    ScopedReferenceClasses none(nullptr, nullptr, unused);
    s_passesSeen.clear();
    EXPECT_EQ(load(bytes).m_result, Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(s_passesSeen.empty());
}

TEST(ClusterReader, ImportsResolveThroughTheAssetRegistryAcrossClusters) {
    ensureClusterReading();
    // Remembers whether this call made the lock. If it was there before, someone else closes it,
    // and the end of the test leaves it alone.
    bool ownLock = Zizuz::PAssetReference::initializeRegistryLock() == Zizuz::ZE_RESULT_NO_ERROR;
    Zizuz::PClassDescriptor* scalarsClass = PTestScalars::getStaticClassDescriptor();
    ClusterWriter exporter = makeExportingCluster();
    ClusterWriter importer = makeImportingCluster();
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        SCOPED_TRACE(orderName(order));
        // Kept alive through the round: the reference it publishes is in the registry only as long
        // as its cluster lives.
        Loaded exported = load(exporter.write(order));
        ASSERT_EQ(exported.m_result, Zizuz::ZE_RESULT_NO_ERROR);
        Zizuz::PAssetReference* published = Zizuz::PAssetReference::GetAssetReferenceByID(kExportedID);
        ASSERT_NE(published, nullptr);
        auto* asset = exported.object<PTestScalars>(0, 1);
        // m_asset holds the address of the base part, so the scalar is converted to PBase before
        // the two are compared.
        EXPECT_EQ(static_cast<void*>(published->m_asset), static_cast<void*>(static_cast<Zizuz::PBase*>(asset)));
        EXPECT_EQ(published->m_assetType, scalarsClass);
        EXPECT_EQ(published->m_cluster, exported.m_cluster.get());

        RecordingSink sink;
        Loaded imported = load(importer.write(order));
        ASSERT_EQ(imported.m_result, Zizuz::ZE_RESULT_NO_ERROR);
        auto* wants = imported.object<PTestComposite>(1, 0);
        auto* own = imported.object<PTestComposite>(1, 1);
        auto* missing = imported.object<PTestComposite>(1, 2);
        EXPECT_EQ(wants->m_target, nullptr) << "waiting for the group to be complete";
        // Loading only notes what is wanted. This second step asks the registry, so clusters that
        // need each other can all be loaded before any of them is resolved.
        EXPECT_EQ(imported.m_cluster->resolveAssetReferences(), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(wants->m_target, asset);
        EXPECT_EQ(own->m_target, imported.object<PTestScalars>(0, 1));
        // An asset that is not found gives the default instance of its class, so the pointer can
        // still be followed. The log line is the only sign of it.
        EXPECT_EQ(missing->m_target, Zizuz::PClassDescriptor::getDefaultInstance(scalarsClass));
        std::vector<std::string> lines = sink.lines();
        std::string fallback = std::string("Failed to find asset ") + kMissingID + " of type " +
                               scalarsClass->displayName() + ", using fallback\n";
        EXPECT_EQ(std::count(lines.begin(), lines.end(), fallback), 1);
    }
    EXPECT_EQ(Zizuz::PAssetReference::GetAssetReferenceByID(kExportedID), nullptr)
        << "the references leave the registry with their cluster";

    // Damage that would send the resolving into other memory: a waiting slot
    // written again by a later pointer, or chained onto both imports.
    auto firstImport = static_cast<std::int32_t>(importer.m_userFixups.size() - 2);
    // Both lists write twice to the slot of composite 0. In the first it waits for an import and
    // is then aimed at a scalar; in the second it waits for two imports at once. Either would
    // break the chain that runs through the waiting slots.
    std::vector<std::vector<PointerFixup>> broken = {
        {{0, 0, 0, 0, 0, firstImport}, {0, 1, 0, 0, 0, -1}},
        {{0, 0, 0, 0, 0, firstImport}, {0, 0, 0, 0, 0, firstImport + 1}},
    };
    for (const std::vector<PointerFixup>& pointers : broken) {
        // A copy, so the undamaged importer is still there for the last check.
        ClusterWriter damaged = importer;
        damaged.m_lists[1].m_pointerFixups[0].m_pointers = pointers;
        RecordingSink sink;
        EXPECT_EQ(load(damaged.write(ByteOrder::kLittle)).m_result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
        std::vector<std::string> lines = sink.lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Fixups write again to a pointer that waits for an import\n"), 1);
    }
    // A stored import index past the import list is damaged data.
    importer.m_userFixups.back().m_data = {0x00, 0x02};
    // The importer has two imports, numbered 0 and 1, so index 2 is the first that does not exist.
    EXPECT_EQ(load(importer.write(ByteOrder::kLittle)).m_result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
    if (ownLock) {
        Zizuz::PAssetReference::terminateRegistryLock();
    }
}

// Damage of one field of a writer-made file, with the result it must give.
struct DamageCase {
    const char* m_name;
    PResult m_expected;
    // Changes the written file in place. The layout tells where the sections start, and the byte
    // order is needed so that a patched number reads the same in both files.
    void (*m_damage)(std::vector<std::uint8_t>& bytes, const ClusterLayout& layout, ByteOrder order);
};

void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.m_name;
}

class ClusterReaderDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ClusterReaderDamage, FailsWithTheCodeOfTheDamage) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        ClusterLayout layout;
        // A new file for each order, as the damage is done to the bytes themselves. The write also
        // fills in the layout, which has to happen before the damage uses it.
        std::vector<std::uint8_t> bytes = makeSampleCluster().write(order, &layout);
        GetParam().m_damage(bytes, layout, order);
        RecordingSink quiet;
        EXPECT_EQ(load(bytes).m_result, GetParam().m_expected) << GetParam().m_name;
    }
}

// The codes fall into groups. A file that ends early gives UNKNOWN_ERROR, as does a list whose
// class index lies past the table. Values that contradict each other give CORRUPT_DATA_SOURCE, and
// a type, list or object that is named but missing gives OBJECT_NOT_FOUND.
INSTANTIATE_TEST_SUITE_P(
    Table, ClusterReaderDamage,
    ::testing::Values(
        DamageCase{"shortHeader", Zizuz::ZE_RESULT_UNKNOWN_ERROR,
                   [](auto& bytes, const auto&, auto) { bytes.resize(83); }},
        DamageCase{"shortNamespace", Zizuz::ZE_RESULT_UNKNOWN_ERROR,
                   [](auto& bytes, const auto& layout, auto) { bytes.resize(layout.m_strings); }},
        DamageCase{"shortObjects", Zizuz::ZE_RESULT_UNKNOWN_ERROR,
                   [](auto& bytes, const auto& layout, auto) { bytes.resize(layout.m_listData + 10); }},
        DamageCase{"shortFixups", Zizuz::ZE_RESULT_UNKNOWN_ERROR,
                   [](auto& bytes, const auto& layout, auto) { bytes.resize(layout.m_arrayFixups + 2); }},
        DamageCase{"marker", Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE,
                   [](auto& bytes, const auto&, auto) { flipByte(bytes, 1); }},
        DamageCase{"platform", Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE,
                   [](auto& bytes, const auto&, auto order) { patchU32(bytes, 12, 0x44583132, order); }},
        DamageCase{"namespaceSizeOffByOne", Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE,
                   [](auto& bytes, const auto& layout, auto order) {
                       // Read in the file's order, raised by one and written back, so the size is
                       // wrong by exactly 1 in both byte orders and a check for a rough match
                       // would miss it.
                       patchU32(bytes, layout.m_namespace + 4, readU32(bytes, layout.m_namespace + 4, order) + 1, order);
                   }},
        DamageCase{"namespaceSizeZero", Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE,
                   [](auto& bytes, const auto&, auto order) { patchU32(bytes, 8, 0, order); }},
        DamageCase{"nameOffsetPastStrings", Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE,
                   [](auto& bytes, const auto& layout, auto order) {
                       // The third number of a class record is the offset of its name; this one
                       // lies far past the strings.
                       patchU32(bytes, layout.m_classRecords + 8, 0x7FFFFFF0, order);
                   }},
        DamageCase{"parentPastClasses", Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE,
                   [](auto& bytes, const auto& layout, auto order) {
                       patchU32(bytes, layout.m_classRecords, 1000, order);
                   }},
        DamageCase{"parentLoop", Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE,
                   [](auto& bytes, const auto& layout, auto order) { patchU32(bytes, layout.m_classRecords, 2, order); }},
        DamageCase{"memberTypePastTables", Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE,
                   [](auto& bytes, const auto& layout, auto order) {
                       // The second number of a member record is the index of its type. 100000 is
                       // past the types and the classes of the sample.
                       patchU32(bytes, layout.m_memberRecords + 4, 100000, order);
                   }},
        DamageCase{"memberOffsetPastObject", Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE,
                   [](auto& bytes, const auto& layout, auto order) {
                       // The third number of a member record is its offset, here far outside the
                       // object the member belongs to.
                       patchU32(bytes, layout.m_memberRecords + 8, 5000, order);
                   }},
        DamageCase{"classOfListPastTable", Zizuz::ZE_RESULT_UNKNOWN_ERROR,
                   [](auto& bytes, const auto& layout, auto order) { patchU32(bytes, layout.m_listHeaders, 99, order); }},
        DamageCase{"listSizesDisagree", Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE,
                   [](auto& bytes, const auto& layout, auto order) {
                       // A list header states its sizes in more than one field. Raising this one
                       // by 4 leaves it in conflict with the others, though it would be plausible
                       // on its own.
                       patchU32(bytes, layout.m_listHeaders + 8, readU32(bytes, layout.m_listHeaders + 8, order) + 4, order);
                   }},
        DamageCase{"userFixupDataPastSection", Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE,
                   [](auto& bytes, const auto& layout, auto order) { patchU32(bytes, layout.m_userRecords + 8, 900, order); }},
        DamageCase{"userFixupTypeMissing", Zizuz::ZE_RESULT_OBJECT_NOT_FOUND,
                   [](auto& bytes, const auto& layout, auto order) { patchU32(bytes, layout.m_userRecords, 4000, order); }},
        DamageCase{"childRangePastPayload", Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE,
                   [](auto& bytes, const auto& layout, auto order) {
                       patchU32(bytes, layout.m_childRecords + 12, 50, order);
                   }},
        DamageCase{"childCountPastRecords", Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE,
                   [](auto& bytes, const auto& layout, auto order) { patchU32(bytes, layout.m_childCounts, 9, order); }},
        DamageCase{"childTypeMissing", Zizuz::ZE_RESULT_OBJECT_NOT_FOUND,
                   [](auto& bytes, const auto& layout, auto order) { patchU32(bytes, layout.m_childRecords, 4000, order); }},
        DamageCase{"pointerTargetPastLists", Zizuz::ZE_RESULT_OBJECT_NOT_FOUND,
                   [](auto& bytes, const auto& layout, auto) {
                       // The kind-0 group's shared target list follows its control byte and member.
                       bytes[layout.m_pointerFixups + 2] = 40;
                   }},
        DamageCase{"pointerTargetObjectMissing", Zizuz::ZE_RESULT_OBJECT_NOT_FOUND,
                   [](auto& bytes, const auto& layout, auto) { bytes[layout.m_pointerFixups + 3] = 60; }},
        DamageCase{"varintRunsOn", Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE,
                   [](auto& bytes, const auto& layout, auto) {
                       // Fills the fix-up sections up to the GPU data with 0xFF, so a number of
                       // variable length finds no byte that ends it and the reader has to stop by
                       // itself.
                       for (std::uint32_t at = layout.m_arrayFixups; at < layout.m_gpuData; ++at) {
                           bytes[at] = 0xFF;
                       }
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.m_name); });

TEST(ClusterReader, EveryTruncationFailsWithoutCrashing) {
    std::vector<std::uint8_t> bytes = makeSampleCluster().write(ByteOrder::kLittle);
    RecordingSink quiet;
    // The loop ends before the full size, which would load. The step of 7 is odd, so the cuts fall
    // at different places within the 4-byte fields while the test stays short.
    for (std::size_t size = 0; size < bytes.size(); size += 7) {
        // Any error will do here: the code depends on the section that is cut, and the table above
        // checks the codes.
        PResult result = load(truncated(bytes, size)).m_result;
        EXPECT_NE(result, Zizuz::ZE_RESULT_NO_ERROR) << size;
    }
}

}  // namespace
