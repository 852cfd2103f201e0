// The shared parts of the generated descriptor kinds and the two fixed
// descriptors: the one of PBase and the one of PClassDescriptor itself.
#include "engine/core/class_descriptor_kinds.h"

#include "engine/core/caller.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace PInternal {

void initializeGeneratedClass(PClassDescriptor* descriptor, PDescribeClass describe) {
    PType::insertIntoTypeTree(descriptor);
    if (describe != nullptr) {
        describe(descriptor);
    }
    PClassDescriptor::registerInNamespace(descriptor);
}

void deletePayloadChildren(void* basePointer, PPayloadVisitor payload) {
    if (payload == nullptr) {
        return;
    }
    PDeleteChildrenVisitor visitor;
    payload(basePointer, &visitor);
}

}  // namespace PInternal

PClassDescriptorBase::PClassDescriptorBase() : PClassDescriptor(PNamespace::GetGlobalNamespace(), "PBase", 0, 1) {}

void PClassDescriptorBase::initializeClass() {
    m_classFlags |= kFlagNoVirtualTable;
    registerInNamespace(this);
}

void PClassDescriptorBase::getPointerFromScriptContext(lua_State* context, void** pointer) {
    PInternal::getClassPointerFromScript(this, context, pointer);
}

void PClassDescriptorBase::putPointerToScriptContext(lua_State* context, void* const* pointer) {
    PInternal::putClassPointerToScript(this, context, pointer);
}

PClassDescriptor* getPBaseClassDescriptor() {
    static PClassDescriptorBase descriptor;
    return &descriptor;
}

void PClassDescriptorForClassDescriptor::initializeClass() {
    setReferenceCallbacks(this, &PClassDescriptor::getClassReferenceName, &PClassDescriptor::resolveClassReferenceName);
    PClassDescriptorAbstract<PClassDescriptor>::initializeClass();
}

namespace {

void describeClassDescriptor(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "isTypeOf", &PClassDescriptor::isTypeOf);
}

}  // namespace

PClassDescriptor* PClassDescriptor::getStaticClassDescriptor() {
    static PStaticClassRegistration<PClassDescriptorForClassDescriptor, PClassDescriptor, PBase> registration(
        "PClassDescriptor", &describeClassDescriptor);
    return &registration.m_descriptor;
}

}  // namespace Zizuz
