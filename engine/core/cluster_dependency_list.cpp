// The dependency list's descriptor and its deep copy.
#include "engine/core/cluster_dependency_list.h"

#include "engine/core/data_member_registration.h"
#include "engine/core/engine_array_storage.h"

namespace Zizuz {

ZIZUZ_DEFINE_CLASS(PClusterDependencyList, PClassDescriptorConcrete, PBase, "PClusterDependencyList")
void PClusterDependencyList::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PClusterDependencyList, m_dependencyList, PClassMember::kFlagHidden);
}

PResult PClusterDependencyList::assign(const PClusterDependencyList& other) {
    return PEngineArrayStorage::copySharray(&m_dependencyList, &other.m_dependencyList, true);
}

}  // namespace Zizuz
