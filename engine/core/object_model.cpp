// Start-up and shutdown of the object model.
#include "engine/core/object_model.h"

#include "engine/core/class_data_member_dynamic.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/cluster.h"
#include "engine/core/cluster_dependency_list.h"
#include "engine/core/engine_array_reflection.h"
#include "engine/core/namespace.h"
#include "engine/core/string_reflection.h"
#include "engine/core/typed_object.h"
#include "engine/core/world.h"

namespace Zizuz {

// Keep a base class above the classes derived from it: initializeClasses completes the entries in
// table order, and the later offset pass needs parents ahead of their children.
void initializeObjectModelClasses() {
    PClassDescriptor* classes[] = {
        getPBaseClassDescriptor(),
        PClassOf<PArray<unsigned char>>::get("PArray<PUInt8>"),
        PClassOf<PSharray<PString>>::get("PSharray<PString>"),
        PClassDescriptor::getStaticClassDescriptor(),
        PClassMember::getStaticClassDescriptor(),
        PNamespace::getStaticClassDescriptor(),
        PCluster::getStaticClassDescriptor(),
        PWorld::getStaticClassDescriptor(),
        PClassOf<PString>::get(),
        PTypedBase::getStaticClassDescriptor(),
        PTypedObject::getStaticClassDescriptor(),
        PClusterDependencyList::getStaticClassDescriptor(),
        PClassDescriptorDynamic::getStaticClassDescriptor(),
        PClassDataMemberDynamic::getStaticClassDescriptor(),
    };
    // The array overload takes the count from the table, so a new entry needs no other change.
    initializeClasses(classes);
}

// Entries must not be null. The flag test makes a repeated call pass over classes that are already
// registered.
void initializeClasses(PClassDescriptor* const* classes, std::uint32_t count) {
    for (std::uint32_t index = 0; index < count; ++index) {
        if (!classes[index]->hasFlag(PClassDescriptor::kFlagRegistered)) {
            classes[index]->initializeClass();
        }
    }
}

// Call this after the classes are registered: the offset and image passes walk only the global
// namespace's list. Numbering comes last, and its result is the only one reported, so the earlier
// steps have no way to signal failure here.
PResult finishTypeSystem() {
    PType::registerBuiltInTypes();
    PType::insertIntoTypeTree(getPBaseClassDescriptor());
    PNamespace::initializeGlobalNamespace();
    return PClassDescriptor::assignHierarchyIndices();
}

// Neither the type tree nor the hierarchy numbers are touched here.
void terminateTypeSystem() {
    PNamespace::terminateGlobalNamespace();
}

}  // namespace Zizuz
