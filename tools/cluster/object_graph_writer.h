// A writer of live object graphs: the reflected objects of a cluster written
// as instance lists, with every pointer, array, text and header payload they
// hold turned into the fix-ups that rebuild them when the file is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/cluster/cluster_writer.h"

namespace Zizuz {
class PCluster;
}

namespace ZizuzTools {

// What the graph holds, member by member through the reflection:
// - scalars, enumerations and embedded objects in the object images;
// - pointers to objects of the graph (whole or embedded) as pointer fix-ups,
//   pointers to types and named-semantic values as user fix-ups by name;
// - texts and arrays of plain values in the list's array data;
// - pointers to bytes that lie in such an array as pointers into the array
//   data of the pointing object's list, which holds a raw copy of it;
// - arrays of pointers (both engine array forms, one element in place
//   included) through pointer-array slots;
// - arrays of objects as lists of their own, one per element class, the
//   elements written as objects with all they hold;
// - the payload of a header object, its children as the class presents them.
// Pointers that lead out of the graph, or that cannot be stored, are
// reported and written as null.
class ObjectGraphWriter {
public:
    explicit ObjectGraphWriter(ClusterWriter& writer) : m_writer(writer) {}

    // Every live object of every instance list of the cluster, in list order;
    // each instance list becomes one stored list.
    void addCluster(Zizuz::PCluster& cluster);
    // Lays out the lists and their fix-ups into the cluster writer (the
    // stored header description included when it has none) and returns the
    // problems met, empty when the whole graph could be written.
    std::vector<std::string> finish();

private:
    struct Source {
        Zizuz::PClassDescriptor* m_class;
        // Base pointers of the objects, in stored order.
        std::vector<void*> m_objects;
        // Bytes of a header object's payload.
        std::uint32_t m_payload = 0;
    };

    ClusterWriter& m_writer;
    std::vector<Source> m_sources;
};

// The cluster's live objects as a cluster file; the problems go to the
// vector when one is given.
std::vector<std::uint8_t> writeObjectGraph(Zizuz::PCluster& cluster, ByteOrder order,
                                           std::vector<std::string>* problems = nullptr);

}  // namespace ZizuzTools
