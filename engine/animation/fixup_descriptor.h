// The descriptor kind of animation classes whose loaded instances are fixed
// up after a cluster load: T::fixupLoaded runs over each instance list.
#pragma once

#include "engine/rendering/fixed_up_descriptor.h"

namespace Zizuz {
namespace PAnimation {

template <class T>
using PClassDescriptorFixedUp = PClassDescriptorConcreteFixedUp<T>;

}  // namespace PAnimation
}  // namespace Zizuz
