// A component as the owner of the script calls queued for it.
#pragma once

#include "engine/core/scripting/scheduler.h"
#include "engine/scene/component.h"

namespace Zizuz {

// The component's base part and its own class, as its entry points see them.
inline PScripting::PScriptCallOwner scriptCallOwnerOf(PComponent& component) {
    return {static_cast<PBase*>(&component), const_cast<PClassDescriptor*>(component.m_componentType)};
}

}  // namespace Zizuz
