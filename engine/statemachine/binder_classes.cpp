// The registration of the binder classes.
#include "engine/statemachine/binder_classes.h"

#include "engine/core/object_model.h"
#include "engine/statemachine/binder_value_wrapper.h"
#include "engine/statemachine/bindable_variable.h"
#include "engine/statemachine/call_binder.h"
#include "engine/statemachine/member_binder.h"
#include "engine/statemachine/value_getter.h"

namespace Zizuz {

// Hands the descriptors of the call binder, member binder, value getter and bindable variable to
// the object model as one batch, then leaves the value wrapper classes to their own registration
// function, which runs second.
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
