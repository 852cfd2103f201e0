// The registration of a physics class layer that declares nothing of its own
// (the Bullet layers and most public classes): its descriptor alone.
#pragma once

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/class_registration.h"

#define ZIZUZ_PHYSICS_LAYER(Class, Kind, Parent)    \
    ZIZUZ_DEFINE_CLASS(Class, Kind, Parent, #Class) \
    void Class::describeClass(::Zizuz::PClassDescriptor*) {}
