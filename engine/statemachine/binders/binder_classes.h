// The registration of the binder classes, which the object model's start-up runs.
#pragma once

namespace Zizuz {

// Completes PCallBinder, PMemberBinder, PValueGetter and PBindableVariable,
// then the value wrapper classes, in that order.
void registerBinderClasses();

}  // namespace Zizuz
