// The dependency list's descriptor and its deep copy.
#include "engine/core/cluster_dependency_list.h"

#include "engine/core/data_member_registration.h"
#include "engine/core/engine_array_storage.h"
#include "engine/core/memory_base.h"

namespace Zizuz {

ZIZUZ_DEFINE_CLASS(PClusterDependencyList, PClassDescriptorConcrete, PBase, "PClusterDependencyList")
void PClusterDependencyList::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PClusterDependencyList, m_dependencyList, PClassMember::kFlagHidden);
}

PResult PClusterDependencyList::assign(const PClusterDependencyList& other) {
    if (&other == this) {
        return ZE_RESULT_NO_ERROR;
    }
    auto& source = const_cast<PSharray<PString>&>(other.m_dependencyList);
    std::uint32_t count = source.count();
    PString single;
    PString* copies = count > 1 ? static_cast<PString*>(memAlignedAlloc(std::uint64_t{count} * sizeof(PString), 8))
                                : &single;
    if (copies == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    if (!PEngineArrayStorage::duplicateTexts(copies, source.elements(), count)) {
        if (copies != &single) {
            PMemoryBase::operator delete(copies);
        }
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    m_dependencyList.reset();
    m_dependencyList.m_count = count;
    if (count == 1) {
        m_dependencyList.m_u.m_single = single;
    } else if (count > 1) {
        m_dependencyList.m_u.m_els = copies;
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace Zizuz
