// Descriptor kinds of classes whose loaded instances pass a fix-up
// after a cluster load: T::fixupLoaded runs over each loaded instance list,
// and a non-zero result fails the load.
#pragma once

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/instance_list.h"

namespace Zizuz {

template <class T>
class PClassDescriptorConcreteFixedUp : public PClassDescriptorConcrete<T> {
public:
    using PClassDescriptorConcrete<T>::PClassDescriptorConcrete;

    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        return T::fixupLoaded(list);
    }
};

template <class T>
class PClassDescriptorWithoutDefaultConstructorFixedUp : public PClassDescriptorWithoutDefaultConstructor<T> {
public:
    using PClassDescriptorWithoutDefaultConstructor<T>::PClassDescriptorWithoutDefaultConstructor;

    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        return T::fixupLoaded(list);
    }
};

template <class T>
class PClassDescriptorHeaderWithoutDefaultConstructorFixedUp : public PClassDescriptorHeaderWithoutDefaultConstructor<T> {
public:
    using PClassDescriptorHeaderWithoutDefaultConstructor<T>::PClassDescriptorHeaderWithoutDefaultConstructor;

    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        return T::fixupLoaded(list);
    }
};

// The header kind of parameter buffers. Their slots hold plain values and
// capture records of pointers, none of which has anything to destroy; and
// the definitions that lay the slots out belong to the variant, which a
// cluster may already have destroyed when it destroys the buffer. So the
// payload is not walked at destruction.
template <class T>
class PClassDescriptorParameterBufferHeader : public PClassDescriptorHeaderWithoutDefaultConstructorFixedUp<T> {
public:
    using PClassDescriptorHeaderWithoutDefaultConstructorFixedUp<T>::PClassDescriptorHeaderWithoutDefaultConstructorFixedUp;

    bool destructInstance(void* basePointer) override {
        return PClassDescriptorForType<T>::destructInstance(basePointer);
    }
};

}  // namespace Zizuz
