// Writer-made clusters of the reflection test classes, shared by the reader
// tests, the fuzz seeds and the load benchmark.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/cluster/cluster_writer.h"

namespace ZizuzTest {

// Gives each object of a list its text in a string member, stored in the
// list's array data behind what is there.
void storeTexts(ZizuzTools::InstanceList& list, Zizuz::PClassDescriptor* descriptor, const char* member,
                const std::vector<const char*>& texts);
// Pointers of one member of a list's objects, each to an object of another
// list (targetList >= 0, object i of the pair) or from a user fix-up (the
// pair's second value, targetList < 0).
ZizuzTools::FixupGroup pointerGroup(const char* className, const char* memberName, std::int32_t targetList,
                                    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs);
// A list of blank objects of the class, one for each id, which their m_id holds.
template <class T>
ZizuzTools::InstanceList listWithIDs(ZizuzTools::ClusterWriter& writer, const std::vector<const char*>& ids) {
    Zizuz::PClassDescriptor* descriptor = T::getStaticClassDescriptor();
    ZizuzTools::InstanceList list;
    list.m_class = writer.addClassFromRuntime(descriptor);
    list.m_count = static_cast<std::uint32_t>(ids.size());
    T blank;
    list.m_objects.assign(ids.size(), ZizuzTools::ClusterWriter::imageOf(descriptor, &blank));
    storeTexts(list, descriptor, "m_id", ids);
    return list;
}

// Starts the object model, the test classes and the serialization module once.
void ensureClusterReading();

// Scalars (3), composites with a pointer, a class reference and a label (2),
// arrays (1), circles (2) and a chunk with two children: every member kind.
ZizuzTools::ClusterWriter makeSampleCluster();
// count PTestComposite objects, each pointing at the scalar object of its index.
ZizuzTools::ClusterWriter makeLargeCluster(std::uint32_t count);
// The stored header of another size, 80 (without the texture size) or 100
// (with a member the program lacks and the list count moved behind byte 84).
void setStoredHeaderSize(ZizuzTools::ClusterWriter& writer, std::uint32_t size);
// A cluster that stores the class object of a class made by the writing
// program ("PStoredWeight": PTestVector and a float), with the class's stored
// default image (m_y 3.0); with objectsToo the class is creatable and two
// objects of it follow (m_x 1.5 and 2.5).
ZizuzTools::ClusterWriter makeStoredClassCluster(bool objectsToo);
// Ids of the asset clusters below.
constexpr const char* kExportedID = "scalars#second";
constexpr const char* kMissingID = "scalars#missing";
// makeLargeCluster(2) whose second scalar object a PAssetReference list
// publishes under kExportedID as a PTestScalars.
ZizuzTools::ClusterWriter makeExportingCluster();
// makeLargeCluster(3) with a PAssetReferenceImport list of kExportedID and
// kMissingID, both expecting PTestScalars: composite 0 points at the first
// import, 1 at its own scalars, 2 at the second import, whose user fix-up is
// the last one.
ZizuzTools::ClusterWriter makeImportingCluster();
// Values the sample cluster stores.
constexpr std::int16_t kSampleShort = -2;
constexpr float kSampleRadius = 2.5f;

}  // namespace ZizuzTest
