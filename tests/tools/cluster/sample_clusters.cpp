// The sample clusters built from live objects of the test classes.
#include "tests/tools/cluster/sample_clusters.h"

#include <cstring>

#include "engine/core/class_data_member.h"
#include "engine/core/engine_string.h"
#include "engine/core/object_model.h"
#include "engine/core/string_reflection.h"
#include "engine/serialization/utility_serialization.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace ZizuzTest {
namespace {

using namespace ZizuzTools;

FixupGroup arrayGroup(std::uint32_t member, bool byOffset, std::vector<ArrayFixup> records,
                      GroupKind kind = GroupKind::kIndexed) {
    FixupGroup group;
    group.m_member = member;
    group.m_memberByOffset = byOffset;
    group.m_kind = kind;
    group.m_arrays = std::move(records);
    return group;
}

}  // namespace

void ensureClusterReading() {
    static const bool started = [] {
        ensureReflectionStarted();
        Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
        return true;
    }();
    (void)started;
}

ClusterWriter makeSampleCluster() {
    ensureClusterReading();
    ClusterWriter writer;
    writer.describeHeaderClasses();
    Zizuz::PClassDescriptor* scalarsClass = PTestScalars::getStaticClassDescriptor();
    Zizuz::PClassDescriptor* compositeClass = PTestComposite::getStaticClassDescriptor();
    Zizuz::PClassDescriptor* arraysClass = PTestArrays::getStaticClassDescriptor();
    Zizuz::PClassDescriptor* circleClass = PTestCircle::getStaticClassDescriptor();
    Zizuz::PClassDescriptor* chunkClass = PTestChunk::getStaticClassDescriptor();
    Zizuz::PClassDescriptor* childClass = PTestChild::getStaticClassDescriptor();
    for (Zizuz::PClassDescriptor* descriptor : {scalarsClass, compositeClass, arraysClass, circleClass, chunkClass, childClass}) {
        writer.addClassFromRuntime(descriptor);
    }

    InstanceList scalars;
    scalars.m_class = "PTestScalars";
    scalars.m_count = 3;
    for (int index = 0; index < 3; ++index) {
        PTestScalars value;
        value.m_flag = index == 1;
        value.m_short = kSampleShort;
        value.m_int = 100 + index;
        value.m_ulong = 0x0102030405060708ull * static_cast<std::uint64_t>(index + 1);
        value.m_double = 0.5 * index;
        value.m_word = Zizuz::PQWord{static_cast<std::uint64_t>(index), 7};
        scalars.m_objects.push_back(ClusterWriter::imageOf(scalarsClass, &value));
    }
    writer.addList(scalars);

    InstanceList composites;
    composites.m_class = "PTestComposite";
    composites.m_count = 2;
    for (int index = 0; index < 2; ++index) {
        PTestComposite value;
        value.m_position.m_x = 1.0f + index;
        value.m_mode = ZizuzTest::PTestMode::Fast;
        composites.m_objects.push_back(ClusterWriter::imageOf(compositeClass, &value));
    }
    const char* labels[2] = {"first", "second"};
    std::uint32_t labelOffset = ClusterWriter::memberOffsetFromBase(compositeClass, "m_label");
    FixupGroup labelGroup = arrayGroup(labelOffset, true, {});
    std::uint32_t cursor = 0;
    for (int index = 0; index < 2; ++index) {
        std::uint32_t length = static_cast<std::uint32_t>(std::strlen(labels[index])) + 1;
        composites.m_arrays.setBytes(cursor, labels[index], length);
        labelGroup.m_arrays.push_back({static_cast<std::uint32_t>(index), length, cursor});
        cursor += (length + 15) & ~15u;
    }
    composites.m_arrayFixups.push_back(labelGroup);
    FixupGroup targets;
    targets.m_memberClass = "PTestComposite";
    targets.m_memberName = "m_target";
    targets.m_kind = GroupKind::kAll;
    targets.m_noElement = true;
    targets.m_noUserFixup = true;
    targets.m_sharedTargetList = true;
    targets.m_noTargetOffset = true;
    targets.m_pointers = {{0, 1, 0, 0, 0, -1}, {1, 2, 0, 0, 0, -1}};
    composites.m_pointerFixups.push_back(targets);
    std::uint32_t kindFixup = writer.addTypeNameFixup("PClassDescriptor", "PTestVector");
    FixupGroup kinds;
    kinds.m_memberClass = "PTestComposite";
    kinds.m_memberName = "m_kind";
    kinds.m_kind = GroupKind::kList;
    kinds.m_noElement = true;
    kinds.m_pointers = {{0, 0, 0, 0, 0, static_cast<std::int32_t>(kindFixup)},
                        {1, 0, 0, 0, 0, static_cast<std::int32_t>(kindFixup)}};
    composites.m_pointerFixups.push_back(kinds);
    writer.addList(composites);

    InstanceList arrays;
    arrays.m_class = "PTestArrays";
    arrays.m_count = 1;
    {
        PTestArrays value;
        for (int index = 0; index < 4; ++index) {
            value.m_fixed[index] = 0.25f * index;
        }
        value.m_sampleCount = 3;
        value.m_corners[1].m_z = 9.0f;
        arrays.m_objects.push_back(ClusterWriter::imageOf(arraysClass, &value));
    }
    for (std::uint32_t index = 0; index < 3; ++index) {
        arrays.m_arrays.set(index * 2, 2, 0x100 + index);
    }
    for (std::uint32_t index = 0; index < 4; ++index) {
        arrays.m_arrays.set(16 + index * 4, 4, 1000 + index);
    }
    FixupGroup samples = arrayGroup(0, false, {{0, 3, 0}}, GroupKind::kAll);
    samples.m_memberClass = "PTestArrays";
    samples.m_memberName = "m_samples";
    arrays.m_arrayFixups.push_back(samples);
    arrays.m_arrayFixups.push_back(arrayGroup(ClusterWriter::memberOffsetFromBase(arraysClass, "m_values") + 8, true, {{0, 4, 16}}));
    writer.addList(arrays);

    InstanceList circles;
    circles.m_class = "PTestCircle";
    circles.m_count = 2;
    for (int index = 0; index < 2; ++index) {
        PTestCircle value;
        value.m_id = 40 + index;
        value.m_radius = kSampleRadius * (index + 1);
        circles.m_objects.push_back(ClusterWriter::imageOf(circleClass, &value));
    }
    writer.addList(circles);

    InstanceList chunk;
    chunk.m_class = "PTestChunk";
    chunk.m_count = 1;
    FieldImage image(PTestChunk::sizeWithChildren(2));
    image.set(ClusterWriter::memberImageOffset(chunkClass, "m_childCount"), 4, 2);
    for (std::uint32_t index = 0; index < 2; ++index) {
        image.set(chunkClass->m_size + index * childClass->m_size + ClusterWriter::memberImageOffset(childClass, "m_value"), 4, 70 + index);
    }
    chunk.m_objects.push_back(image);
    chunk.m_children.push_back({"PTestChild", true, chunkClass->m_size, 0, 2});
    writer.addList(chunk);
    return writer;
}

ClusterWriter makeLargeCluster(std::uint32_t count) {
    ensureClusterReading();
    ClusterWriter writer;
    writer.describeHeaderClasses();
    Zizuz::PClassDescriptor* compositeClass = PTestComposite::getStaticClassDescriptor();
    Zizuz::PClassDescriptor* vectorClass = PTestVector::getStaticClassDescriptor();
    writer.addClassFromRuntime(compositeClass);
    writer.addClassFromRuntime(PTestScalars::getStaticClassDescriptor());
    writer.addClassFromRuntime(vectorClass);
    InstanceList targets;
    targets.m_class = "PTestScalars";
    targets.m_count = count;
    PTestScalars scalar;
    FieldImage scalarImage = ClusterWriter::imageOf(PTestScalars::getStaticClassDescriptor(), &scalar);
    targets.m_objects.assign(count, scalarImage);
    writer.addList(targets);
    InstanceList composites;
    composites.m_class = "PTestComposite";
    composites.m_count = count;
    PTestComposite value;
    FieldImage compositeImage = ClusterWriter::imageOf(compositeClass, &value);
    composites.m_objects.assign(count, compositeImage);
    FixupGroup pointers;
    pointers.m_memberClass = "PTestComposite";
    pointers.m_memberName = "m_target";
    pointers.m_kind = GroupKind::kAll;
    pointers.m_noElement = true;
    pointers.m_noUserFixup = true;
    pointers.m_sharedTargetList = true;
    pointers.m_noTargetOffset = true;
    for (std::uint32_t index = 0; index < count; ++index) {
        pointers.m_pointers.push_back({index, index, 0, 0, 0, -1});
    }
    composites.m_pointerFixups.push_back(pointers);
    writer.addList(composites);
    return writer;
}

}  // namespace ZizuzTest
