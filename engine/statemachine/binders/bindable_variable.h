// Bindable variables: named values that the animation state machines test,
// fetched through a value getter each time they are read.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/result.h"

namespace Zizuz {

class PValueGetter;

// A plain record kept by value in engine arrays.
class PBindableVariable : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PBindableVariable() = default;
    // Its own copy of the name and the same getter.
    PBindableVariable(const PBindableVariable& other);
    // A name that cannot be copied leaves the old name; the getter is taken
    // in any case.
    PBindableVariable& operator=(const PBindableVariable& other);
    // Frees the owned name only.
    ~PBindableVariable();

    PString m_name;
    PValueGetter* m_binder = nullptr;
};

}  // namespace Zizuz
