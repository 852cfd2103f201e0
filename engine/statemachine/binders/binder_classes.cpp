// The registration of the binder classes.
#include "engine/statemachine/binders/binder_classes.h"

#include "engine/core/object_model.h"
#include "engine/statemachine/binders/binder_value_wrapper.h"
#include "engine/statemachine/binders/bindable_variable.h"
#include "engine/statemachine/binders/call_binder.h"
#include "engine/statemachine/binders/member_binder.h"
#include "engine/statemachine/binders/value_getter.h"

namespace Zizuz {

// Initializes the four binder classes from a local array, then the wrapper classes through a
// second call. A further binder class needs an entry in this array, while a further wrapper
// belongs in registerBinderValueWrapperClasses.
void registerBinderClasses() {
    PClassDescriptor* classes[] = {
        PCallBinder::getStaticClassDescriptor(),
        PMemberBinder::getStaticClassDescriptor(),
        PValueGetter::getStaticClassDescriptor(),
        PBindableVariable::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    registerBinderValueWrapperClasses();
}

}  // namespace Zizuz
