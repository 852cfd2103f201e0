// The descriptor kind of dynamic-geometry classes whose loaded instances
// are checked once after a cluster load: T::checkLoaded runs over each
// instance list, and a refusal fails the load.
#pragma once

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/instance_list.h"

namespace Zizuz {
namespace PDynamicGeometry {

template <class T>
class PClassDescriptorChecked : public PClassDescriptorConcrete<T> {
public:
    using PClassDescriptorConcrete<T>::PClassDescriptorConcrete;

    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        return T::checkLoaded(list);
    }
};

}  // namespace PDynamicGeometry
}  // namespace Zizuz
