// Descriptors of the typed-pointer classes.
#include "engine/core/typed_object.h"

#include <new>

#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace {

// A typed object without an object refers to PBase.
bool constructEmptyTypedObject(void* objectStart) {
    ::new (objectStart) PTypedObject(nullptr, getPBaseClassDescriptor());
    // Placement new into the caller's storage has no failing path here, so the result is constant.
    return true;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PTypedBase, PClassDescriptorAbstract, PBase, "PTypedBase")
void PTypedBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTypedBase, m_classDescriptor, PClassMember::kFlagHidden);
}

// PTypedObject declares a two-argument constructor and so has no default one; the function handed
// over here builds the empty form in storage the caller provides, with a null object and the
// descriptor of PBase.
ZIZUZ_DEFINE_CLASS(PTypedObject, PClassDescriptorWithoutDefaultConstructor, PBase, "PTypedObject",
                   &constructEmptyTypedObject)
void PTypedObject::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTypedObject, m_object, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PTypedObject, m_classDescriptor, PClassMember::kFlagReadOnly);
}

}  // namespace Zizuz
