// The sample clusters built from live objects of the test classes.
#include "tests/tools/cluster/sample_clusters.h"

#include <algorithm>
#include <cstring>

#include "engine/core/class_data_member.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/cluster.h"
#include "engine/core/type_of.h"
#include "engine/core/engine_string.h"
#include "engine/core/object_model.h"
#include "engine/core/string_reflection.h"
#include "engine/serialization/asset_reference.h"
#include "engine/serialization/asset_reference_import.h"
#include "engine/serialization/utility_serialization.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/serialization/asset_test_support.h"

namespace ZizuzTest {
namespace {

using namespace ZizuzTools;

// Builds a group of array records {object, element count, byte offset into the list's array data}.
// member counts as a byte offset when byOffset is true; a caller that passes false fills in the
// class and member names afterwards, as makeSampleCluster does for m_samples.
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

// Stores one text per object, terminators included, with a record that ties text n to object n.
// Starts are rounded up to 16 bytes, and the first one lies behind array data the list already
// has. With an empty list, "first" takes 6 bytes at 0, the cursor moves by (6 + 15) & ~15 = 16,
// and "second" takes 7 bytes at 16.
void storeTexts(InstanceList& list, Zizuz::PClassDescriptor* descriptor, const char* member,
                const std::vector<const char*>& texts) {
    FixupGroup group = arrayGroup(ClusterWriter::memberOffsetFromBase(descriptor, member), true, {});
    std::uint32_t cursor = (list.m_arrays.size() + 15) & ~15u;
    for (std::uint32_t index = 0; index < texts.size(); ++index) {
        auto length = static_cast<std::uint32_t>(std::strlen(texts[index])) + 1;
        list.m_arrays.setBytes(cursor, texts[index], length);
        group.m_arrays.push_back({index, length, cursor});
        cursor += (length + 15) & ~15u;
    }
    list.m_arrayFixups.push_back(group);
}

// Makes a pointer group for a named member; the pairs mean two things. With targetList 0 or above,
// {0, 1} points object 0 at object 1 of that list and the fixup index is -1. With a negative
// targetList the second number is a user fixup index instead, and the target fields stay 0.
FixupGroup pointerGroup(const char* className, const char* memberName, std::int32_t targetList,
                        const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs) {
    FixupGroup group;
    group.m_memberClass = className;
    group.m_memberName = memberName;
    group.m_kind = GroupKind::kList;
    group.m_noElement = true;
    for (const auto& [object, other] : pairs) {
        if (targetList >= 0) {
            group.m_pointers.push_back({object, other, static_cast<std::uint32_t>(targetList), 0, 0, -1});
        } else {
            group.m_pointers.push_back({object, 0, 0, 0, 0, static_cast<std::int32_t>(other)});
        }
    }
    return group;
}

// Reflection is started before serialization is initialized, and the static keeps both to one run
// however many tests or builders call this.
void ensureClusterReading() {
    static const bool started = [] {
        ensureReflectionStarted();
        Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
        return true;
    }();
    (void)started;
}

// Pointers name their target list by number, so the order of the addList calls is part of the
// data: scalars are list 0, then come composites, arrays, circles and the chunk as list 4. A list
// put in front would redirect m_target.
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
    storeTexts(composites, compositeClass, "m_label", {"first", "second"});
    FixupGroup targets;
    targets.m_memberClass = "PTestComposite";
    targets.m_memberName = "m_target";
    // The flags describe what the records have in common and must agree with them: one record for
    // each of the two objects, no user fixup (-1), and the same target list 0. Object 0 points at
    // scalar 1 and object 1 at scalar 2.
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
    // Three two-byte values fill bytes 0 to 5 of the array data; the four-byte values below start
    // after a gap and fill bytes 16 to 31. The records {0, 3, 0} and {0, 4, 16} repeat these
    // counts and offsets and must change with them.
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
    // Children sit directly behind the chunk in one image: child n begins at the chunk size plus n
    // times the child size. The image is therefore sized for two children, and the stored count,
    // the loop and the m_children entry must agree on 2.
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

// Builds count scalars as list 0 and count composites as list 1, with composite n pointing at
// scalar n. The exporting and importing clusters build on that numbering. A count of 0 gives two
// lists without objects or pointers.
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

// Makes the stored header shorter or longer than 84 bytes and edits its class descriptions to
// match. At exactly 84 just m_headerSize is set and the descriptions stay as they are.
void setStoredHeaderSize(ClusterWriter& writer, std::uint32_t size) {
    writer.m_headerSize = size;
    if (size < 84) {
        // The stored header ends before the texture size.
        StoredClass* d3d11 = writer.findClass("PClusterHeaderD3D11");
        d3d11->m_members.pop_back();
        d3d11->m_size = size;
        writer.findClass("PClusterHeader")->m_size = size;
    } else if (size > 84) {
        // A member the program lacks, and the list count moved into the extension.
        StoredClass* header = writer.findClass("PClusterHeader");
        header->m_size = size;
        // The two new members end at 92 and 100, so a size of 100 or more holds both.
        header->m_members.push_back({"m_unknownExtra", "PUInt32", false, 88, 4, 0, 0});
        header->m_members.push_back({"m_instanceListCount", "PUInt32", false, 96, 4, 0, 0});
        std::vector<StoredMember>& base = writer.findClass("PClusterHeaderBase")->m_members;
        // The member must still be in the base class, because erasing at end() is undefined; a
        // writer can therefore be enlarged this way once.
        base.erase(std::find_if(base.begin(), base.end(),
                                [](const StoredMember& member) { return member.m_name == "m_instanceListCount"; }));
    }
}

// With objectsToo the cluster holds the class record and two objects of that class; without it the
// dynamic flag is cleared and the record stands alone.
ClusterWriter makeStoredClassCluster(bool objectsToo) {
    ensureClusterReading();
    Zizuz::PClassDescriptor* classes = Zizuz::PClassDescriptorDynamic::getStaticClassDescriptor();
    Zizuz::PClassDescriptor* vectorClass = PTestVector::getStaticClassDescriptor();
    ClusterWriter writer;
    writer.describeHeaderClasses();
    writer.addClassFromRuntime(classes);
    writer.addClassFromRuntime(vectorClass);
    {
        // The record as the writing program had it, taken from a class made the same way.
        Zizuz::PCluster scratch;
        auto* made = new Zizuz::PClassDescriptorDynamic(&scratch, "PStoredWeight", vectorClass);
        Zizuz::PClassDescriptorDynamic::createDataMember(made, "m_weight", Zizuz::PTypeOf<float>::get(), 0, nullptr);
        // The description has to be taken before the class is deleted, and the class is deleted
        // before the scratch cluster it was created with goes out of scope.
        writer.addClassFromRuntime(made);
        delete made;
    }
    StoredClass* stored = writer.findClass("PStoredWeight");
    if (!objectsToo) {
        stored->m_flags &= ~Zizuz::PClassDescriptor::kFlagDynamic;
    }
    stored->m_hasDefaults = true;
    stored->m_defaults.resize(stored->m_size);
    stored->m_defaults.setFloat(4, 3.0f);    // m_y
    stored->m_defaults.setFloat(12, 0.75f);  // m_weight, behind the parent's 12 bytes

    InstanceList classList;
    classList.m_class = "PClassDescriptorDynamic";
    classList.m_count = 1;
    FieldImage image(writer.findClass("PClassDescriptorDynamic")->m_size);
    image.set(ClusterWriter::memberImageOffset(classes, "m_size"), 4, 16);
    // -12 is stored as its 32-bit pattern 0xFFFFFFF4. The record's numbers belong together: 12
    // bytes of parent plus one 4-byte float give the size 16.
    image.set(ClusterWriter::memberImageOffset(classes, "m_offsetFromParent"), 4, static_cast<std::uint32_t>(-12));
    image.set(ClusterWriter::memberImageOffset(classes, "m_offsetToBase"), 4, static_cast<std::uint32_t>(-12));
    image.set(ClusterWriter::memberImageOffset(classes, "m_currentMemberCount"), 2, 1);
    image.set(ClusterWriter::memberImageOffset(classes, "m_actualSize"), 4, 16);
    classList.m_objects.push_back(image);
    const char name[] = "PStoredWeight";
    // sizeof counts the terminator, so 14 bytes are stored for 13 letters, and the record below
    // uses the same length.
    classList.m_arrays.setBytes(0, name, sizeof(name));
    FixupGroup nameGroup;
    nameGroup.m_member = ClusterWriter::memberOffsetFromBase(classes, "m_nameAsString");
    nameGroup.m_memberByOffset = true;
    nameGroup.m_arrays = {{0, sizeof(name), 0}};
    classList.m_arrayFixups.push_back(nameGroup);
    FixupGroup parentGroup;
    parentGroup.m_memberClass = "PClassDescriptorDynamic";
    parentGroup.m_memberName = "m_parent";
    parentGroup.m_noElement = true;
    parentGroup.m_pointers = {{0, 0, 0, 0, 0, static_cast<std::int32_t>(writer.addTypeNameFixup("PClassDescriptor", "PTestVector"))}};
    classList.m_pointerFixups.push_back(parentGroup);
    writer.addList(classList);

    if (objectsToo) {
        InstanceList objects;
        objects.m_class = "PStoredWeight";
        objects.m_count = 2;
        for (int index = 0; index < 2; ++index) {
            FieldImage object(16);
            object.setFloat(0, 1.5f + index);
            // The stored weight 0.25 differs from the default 0.75, so a loaded object shows which
            // of the two was used.
            object.setFloat(12, 0.25f);
            objects.m_objects.push_back(object);
        }
        writer.addList(objects);
    }
    return writer;
}

ClusterWriter makeExportingCluster() {
    ensureAssetClassesStarted();
    ClusterWriter writer = makeLargeCluster(2);
    InstanceList references = listWithIDs<Zizuz::PAssetReference>(writer, {kExportedID});
    // makeLargeCluster supplies lists 0 and 1. The pair {0, 1} therefore makes the one reference
    // point at the second scalar, while its type below goes by name with targetList -1.
    references.m_pointerFixups.push_back(pointerGroup("PAssetReference", "m_asset", 0, {{0, 1}}));
    std::uint32_t scalarsName = writer.addTypeNameFixup("PClassDescriptor", "PTestScalars");
    references.m_pointerFixups.push_back(pointerGroup("PAssetReference", "m_assetType", -1, {{0, scalarsName}}));
    writer.addList(references);
    return writer;
}

ClusterWriter makeImportingCluster() {
    ensureAssetClassesStarted();
    ClusterWriter writer = makeLargeCluster(3);
    // Import 0 asks for the ID that makeExportingCluster gives its reference; import 1 asks for
    // one that cluster does not use.
    InstanceList imports = listWithIDs<Zizuz::PAssetReferenceImport>(writer, {kExportedID, kMissingID});
    std::uint32_t scalarsName = writer.addTypeNameFixup("PClassDescriptor", "PTestScalars");
    imports.m_pointerFixups.push_back(
        pointerGroup("PAssetReferenceImport", "m_targetAssetType", -1, {{0, scalarsName}, {1, scalarsName}}));
    writer.addList(imports);
    // Stored pointers to imports: the import's index, most significant byte first.
    for (std::uint8_t index : {0, 1}) {
        writer.addUserFixup({"PAssetReferenceImport", true, {0x00, index}});
    }
    // Taken right after the loop, when the two import fixups are the newest entries: size - 2 is
    // import 0 and the one behind it import 1. Adding a fixup in between would shift both.
    auto firstImport = static_cast<std::uint32_t>(writer.m_userFixups.size() - 2);
    // List 1 is the composites and their first group is m_target. Its flags change along with its
    // records, since two records now carry a fixup index. Composite 0 goes to import 0, composite
    // 1 directly to scalar 1, and composite 2 to import 1.
    FixupGroup& targets = writer.m_lists[1].m_pointerFixups[0];
    targets.m_noUserFixup = false;
    targets.m_kind = GroupKind::kList;
    targets.m_pointers = {{0, 0, 0, 0, 0, static_cast<std::int32_t>(firstImport)},
                          {1, 1, 0, 0, 0, -1},
                          {2, 0, 0, 0, 0, static_cast<std::int32_t>(firstImport + 1)}};
    return writer;
}

}  // namespace ZizuzTest
