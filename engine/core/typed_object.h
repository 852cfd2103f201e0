// Typed pointers: an object kept together with its class descriptor, the
// form in which objects are passed when their class varies.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {

class PClassDescriptor;

// The base of objects that know their own class.
class PTypedBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PClassDescriptor* m_classDescriptor = nullptr;
};

class PTypedObject : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PTypedObject(PBase* object, PClassDescriptor* classDescriptor)
        : m_object(object), m_classDescriptor(classDescriptor) {}

    PBase* m_object;
    PClassDescriptor* m_classDescriptor;
};

}  // namespace Zizuz
