// The list of clusters a cluster depends on, as names.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/sharray.h"

namespace Zizuz {

class PClusterDependencyList : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PClusterDependencyList() = default;
    PClusterDependencyList(const PClusterDependencyList&) = delete;
    PClusterDependencyList& operator=(const PClusterDependencyList&) = delete;

    // A deep copy: own copies of the other's names (one in place, more in a
    // new array); the previous names are released. 13 when memory runs
    // short, the list unchanged then.
    PResult assign(const PClusterDependencyList& other);

    PSharray<PString> m_dependencyList;
};

}  // namespace Zizuz
