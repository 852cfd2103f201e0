// The registration of a physics class layer that declares nothing of its own
// (the Bullet layers and most public classes): its descriptor alone; and the
// flag the physics classes register their internal members with.
#pragma once

#include <cstdint>

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/class_member.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace PPhysics {

inline constexpr std::uint32_t kHidden = PClassMember::kFlagHidden;

}  // namespace PPhysics
}  // namespace Zizuz

#define ZIZUZ_PHYSICS_LAYER(Class, Kind, Parent)    \
    ZIZUZ_DEFINE_CLASS(Class, Kind, Parent, #Class) \
    void Class::describeClass(::Zizuz::PClassDescriptor*) {}
