// Descriptors of the object-graph test classes.
#include "tests/tools/cluster/object_graph_test_classes.h"

#include "engine/core/data_member_registration.h"
#include "engine/core/object_model.h"

namespace ZizuzTest {

using Zizuz::PBase;
using Zizuz::PClassDescriptor;

// Describes the graph test classes to the type system, member by member, and registers them once
// per process through ensureObjectGraphTestClasses, which has to run before objects are created
// from their descriptors. The entry's copy constructor gives the copy a label of its own through
// assign, because each entry's destructor releases its label buffer and a shared one would be
// released twice.
PGraphEntry::PGraphEntry(const PGraphEntry& other)
    : PBase(other), m_node(other.m_node), m_offset(), m_weight(other.m_weight) {
    m_offset.m_x = other.m_offset.m_x;
    m_offset.m_y = other.m_offset.m_y;
    m_offset.m_z = other.m_offset.m_z;
    Zizuz::PString::assign(m_label.m_buffer, other.m_label.c_str());
}

ZIZUZ_DEFINE_CLASS(PGraphEntry, PClassDescriptorConcrete, PBase, "PGraphEntry")
void PGraphEntry::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PGraphEntry, m_node, 0);
    ZIZUZ_DATA_MEMBER(PGraphEntry, m_label, 0);
    ZIZUZ_DATA_MEMBER(PGraphEntry, m_offset, 0);
    ZIZUZ_DATA_MEMBER(PGraphEntry, m_weight, 0);
}

ZIZUZ_DEFINE_CLASS(PGraphInner, PClassDescriptorConcrete, PBase, "PGraphInner")
void PGraphInner::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PGraphInner, m_owner, 0);
    ZIZUZ_DATA_MEMBER(PGraphInner, m_codes, 0);
}

ZIZUZ_DEFINE_CLASS(PGraphNode, PClassDescriptorConcrete, PBase, "PGraphNode")
void PGraphNode::describeClass(PClassDescriptor* descriptor) {
    // Each data member of the class has a line here. A member added to the class needs one too, or
    // the code that works from the descriptor will not know of it.
    ZIZUZ_DATA_MEMBER(PGraphNode, m_name, 0);
    ZIZUZ_DATA_MEMBER(PGraphNode, m_next, 0);
    ZIZUZ_DATA_MEMBER(PGraphNode, m_innerOfOther, 0);
    ZIZUZ_DATA_MEMBER(PGraphNode, m_entryOffset, 0);
    ZIZUZ_DATA_MEMBER(PGraphNode, m_kind, 0);
    ZIZUZ_DATA_MEMBER(PGraphNode, m_children, 0);
    ZIZUZ_DATA_MEMBER(PGraphNode, m_shared, 0);
    ZIZUZ_DATA_MEMBER(PGraphNode, m_weights, 0);
    ZIZUZ_DATA_MEMBER(PGraphNode, m_words, 0);
    ZIZUZ_DATA_MEMBER(PGraphNode, m_entries, 0);
    ZIZUZ_DATA_MEMBER(PGraphNode, m_inner, 0);
    ZIZUZ_DATA_MEMBER(PGraphNode, m_fixed, 0);
}

void ensureObjectGraphTestClasses() {
    static const bool registered = [] {
        // The reflection test set comes first because these classes use PTestVector, which belongs
        // to it.
        ensureReflectionStarted();
        PClassDescriptor* classes[] = {
            PGraphEntry::getStaticClassDescriptor(),
            PGraphInner::getStaticClassDescriptor(),
            PGraphNode::getStaticClassDescriptor(),
        };
        Zizuz::initializeClasses(classes);
        // The type system is finished after the new classes are initialized, so that it takes them
        // in.
        return Zizuz::finishTypeSystem() == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    (void)registered;
}

}  // namespace ZizuzTest
