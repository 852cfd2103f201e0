// The member binder: a data member of an object named by text, whose bytes
// it copies into a value wrapper on demand.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/memory_base.h"
#include "engine/core/result.h"
#include "engine/core/typed_object.h"

namespace Zizuz {

class PBinderValueWrapper;
class PClassDataMember;
class PCluster;

class PMemberBinder : public PBase, public PMemoryBase {
    ZIZUZ_REFLECTED_CLASS();

    PMemberBinder();
    // The copy shares the bound member and the result wrapper.
    PMemberBinder(const PMemberBinder&) = delete;
    PMemberBinder& operator=(const PMemberBinder&) = delete;
    // Frees the owned name only; the wrapper stays in its cluster.
    virtual ~PMemberBinder();

    // Copies every field; the copy gets its own copy of the name (13 when it
    // cannot be made, the old name stays).
    PResult assign(const PMemberBinder& other);
    // Finds the named data member in the target's class chain and makes the
    // result wrapper for its type in the cluster (a wrapper that fits already
    // is kept). 19 without a target class or member of the name, 20 for an
    // array member or a type no wrapper holds; the binding is dropped then.
    PResult bindMember(PCluster& cluster);
    // Copies the member's bytes from the target into the result wrapper and
    // returns it; null without a wrapper, a bound member or a target object,
    // or when the target's class no longer holds the member.
    PBinderValueWrapper* readValue();

    PTypedObject m_target;
    PString m_member;
    const PClassDataMember* m_boundMember = nullptr;
    PBinderValueWrapper* m_returnValue = nullptr;
    PCluster* m_cluster = nullptr;
};

}  // namespace Zizuz
