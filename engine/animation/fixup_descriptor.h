// The descriptor kind of animation classes whose loaded instances are fixed
// up after a cluster load: T::fixupLoaded runs over each instance list.
#pragma once

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/instance_list.h"

namespace Zizuz {
namespace PAnimation {

template <class T>
class PClassDescriptorFixedUp : public PClassDescriptorConcrete<T> {
public:
    using PClassDescriptorConcrete<T>::PClassDescriptorConcrete;

    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        return T::fixupLoaded(list);
    }
};

}  // namespace PAnimation
}  // namespace Zizuz
