// Value getters: where a bindable variable's value comes from, a bound method
// call or a bound data member, fetched afresh on every read.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/memory_base.h"
#include "engine/core/result.h"

namespace Zizuz {

class PBinderValueWrapper;
class PCallBinder;
class PMemberBinder;

class PValueGetter : public PBase, public PMemoryBase {
    ZIZUZ_REFLECTED_CLASS();

    PValueGetter() = default;
    PValueGetter(const PValueGetter&) = delete;
    PValueGetter& operator=(const PValueGetter&) = delete;
    // Frees the owned name only; binders and target belong to their cluster.
    virtual ~PValueGetter();

    // Copies the three pointers; the copy gets its own copy of the name (13
    // when it cannot be made, the old name stays).
    PResult assign(const PValueGetter& other);
    // The call binder's result wrapper after a successful call (the call
    // binder wins when both are set), else the member binder's read; null for
    // every failure. The wrapper belongs to the binder's cluster: read it at
    // once, a later updateMethod may replace it.
    PBinderValueWrapper* getValue();

    PCallBinder* m_callBinder = nullptr;
    PMemberBinder* m_memberBinder = nullptr;
    // Stored, loaded and copied with the getter; nothing reads them.
    PBase* m_target = nullptr;
    PString m_targetName;
};

}  // namespace Zizuz
