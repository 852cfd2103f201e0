// The object-model module.
#include "startup/utility_object_model.h"

#include "engine/core/class_data_member_dynamic.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/matrix4x3_reflection.h"
#include "engine/core/namespace.h"
#include "engine/core/object_model.h"
#include "engine/core/timer.h"
#include "engine/core/type.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/statemachine/binders/binder_classes.h"

namespace Zizuz {

// Runs as one of the linked engine modules and registers types in three steps: five classes of the
// reflection itself, then the binder classes, then ten clock and vector-math types. The first two
// steps give no result that is looked at here, so the method reports success once it gets to the
// end.
PResult PUtilityObjectModel::initialize() {
    PClassDescriptor* classes[] = {
        PNamespace::getStaticClassDescriptor(),
        PClassMember::getStaticClassDescriptor(),
        PClassDataMemberDynamic::getStaticClassDescriptor(),
        PClassDescriptor::getStaticClassDescriptor(),
        PClassDescriptorDynamic::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    registerBinderClasses();
    // Each type is built on its first use; one already in the tree stays.
    PType* types[] = {
        PTimer::getStaticClassDescriptor(),  getVector2ClassDescriptor(), getVector3ClassDescriptor(),
        getVector4ClassDescriptor(),         getQuatClassDescriptor(),    getPoint3ClassDescriptor(),
        getMatrix3ClassDescriptor(),         getMatrix4ClassDescriptor(), getPMatrix4ClassDescriptor(),
        getPMatrix4x3ClassDescriptor(),
    };
    for (PType* type : types) {
        // The check keeps a type that is already in the tree from being entered a second time.
        if (!type->isInTypeTree()) {
            PType::insertIntoTypeTree(type);
        }
    }
    return ZE_RESULT_NO_ERROR;
}

PUtilityObjectModel& getUtilityObjectModel() {
    // Built on the first call; later calls return the same object, so linking again meets the same
    // address.
    static PUtilityObjectModel module;
    return module;
}

}  // namespace Zizuz
