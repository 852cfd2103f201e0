// The one walk that binds loaded binders: each live object of an instance
// list, once the cluster that holds it is ready.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/instance_list.h"

namespace Zizuz {

// Calls bind(object, cluster) for each live object of the list with the list's
// cluster; nothing for a null list or one outside any cluster. Results are the
// callback's to ignore: one binder that cannot bind does not stop the others.
template <class Bind>
void bindLoadedInstances(PInstanceList* list, Bind bind) {
    if (list == nullptr || list->m_cluster == nullptr) {
        return;
    }
    for (std::uint32_t index = 0; index < list->m_count; ++index) {
        if (void* basePointer = list->getInstance(index)) {
            bind(*static_cast<PBase*>(basePointer), *list->m_cluster);
        }
    }
}

}  // namespace Zizuz
