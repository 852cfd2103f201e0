// Class lookup by name, and the start-up and shutdown passes over the
// global namespace.
#include "engine/core/namespace.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_registration.h"

namespace Zizuz {

// This body runs before the member lists are destroyed, so the class list can still be walked.
// Classes without the dynamic flag are not deleted.
PNamespace::~PNamespace() {
    deleteDynamicClasses(this);
}

// Built on the first call, so code that runs during static initialisation can already use it.
PNamespace* PNamespace::GetGlobalNamespace() {
    static PNamespace global;
    return &global;
}

// Depth first: a child's whole subtree is searched before its next sibling. A class of the
// namespace itself therefore hides one of the same name further down, and of two children holding
// the name the earlier wins.
PClassDescriptor* PNamespace::getClassDescriptor(PNamespace* nameSpace, const char* name) {
    if (nameSpace == nullptr || name == nullptr) {
        return nullptr;
    }
    for (PClassDescriptor* descriptor = nameSpace->m_classes.first(); descriptor != nullptr;
         descriptor = nameSpace->m_classes.next(descriptor)) {
        if (descriptor->m_name != nullptr && std::strcmp(descriptor->m_name, name) == 0) {
            return descriptor;
        }
    }
    for (PNamespace* child = nameSpace->m_children.first(); child != nullptr; child = nameSpace->m_children.next(child)) {
        PClassDescriptor* found = getClassDescriptor(child, name);
        if (found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

// Two passes, because the default images are built only once every class has its offsets and the
// state says initialised. Joining the loops would build the first class's images while later
// classes still lack offsets.
void PNamespace::initializeGlobalNamespace() {
    PNamespace* global = GetGlobalNamespace();
    global->m_state = kStateInitializing;
    // Parents come before their children, so each parent's offsets are ready.
    for (PClassDescriptor* descriptor = global->m_classes.first(); descriptor != nullptr;
         descriptor = global->m_classes.next(descriptor)) {
        PClassDescriptor::computeOffsetsToBase(descriptor);
    }
    global->m_state = kStateInitialized;
    for (PClassDescriptor* descriptor = global->m_classes.first(); descriptor != nullptr;
         descriptor = global->m_classes.next(descriptor)) {
        if (!descriptor->hasFlag(PClassDescriptor::kFlagDefaultBufferBuilt)) {
            PClassDescriptor::ensureInitialized(descriptor);
        }
    }
}

void PNamespace::terminateGlobalNamespace() {
    PNamespace* global = GetGlobalNamespace();
    // Takes the head each time instead of stepping on, since unlinking removes the element the
    // step would start from.
    for (PClassDescriptor* descriptor = global->m_classes.first(); descriptor != nullptr;
         descriptor = global->m_classes.first()) {
        static_cast<PSimpleDoubleListElement<PClassDescriptor>*>(descriptor)->unlink();
        // With the flag cleared, initializeClasses no longer skips the class and can complete it
        // again.
        descriptor->m_classFlags &= ~PClassDescriptor::kFlagRegistered;
    }
    global->m_state = kStateNotInitialized;
}

// Relies on a descriptor's destructor taking it out of the list, or the restart would meet it
// again. With S1, D1, S2, D2, where D is dynamic, deleting D1 leads back to S1, then past S2 to
// D2.
void PNamespace::deleteDynamicClasses(PNamespace* nameSpace) {
    for (PClassDescriptor* descriptor = nameSpace->m_classes.first(); descriptor != nullptr;) {
        PClassDescriptor* next = nameSpace->m_classes.next(descriptor);
        if (descriptor->hasFlag(PClassDescriptor::kFlagDynamic)) {
            // Deleting a class may delete others of the list, so the walk restarts.
            delete descriptor;
            // The successor fetched above may have been deleted along with this class, so it is
            // dropped.
            next = nameSpace->m_classes.first();
        }
        descriptor = next;
    }
}

namespace {

void describeNamespace(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_FUNCTION(descriptor, "GetGlobalNamespace", &PNamespace::GetGlobalNamespace);
    // The name has a static and a member overload; the cast selects the member one, which scripts
    // call on a namespace object.
    ZIZUZ_SCRIPT_METHOD(descriptor, "getClassDescriptor",
                        static_cast<PClassDescriptor* (PNamespace::*)(const char*)>(&PNamespace::getClassDescriptor));
}

}  // namespace

PClassDescriptor* PNamespace::getStaticClassDescriptor() {
    static PStaticClassRegistration<PClassDescriptorAbstract<PNamespace>, PNamespace, PBase> registration(
        "PNamespace", &describeNamespace);
    return &registration.m_descriptor;
}

}  // namespace Zizuz
