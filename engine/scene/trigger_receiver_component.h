// Trigger receivers: the components whose script entry points a trigger
// calls when a quarry enters or leaves it, and the record those calls carry.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/scripting/script_callback_handler.h"
#include "engine/core/typed_object.h"
#include "engine/scene/component.h"

namespace Zizuz {

namespace PScripting {
class PScript;
}

namespace PGameplay {

class PQuarryComponent;
class PTrigger;

class PTriggerReceiverComponent : public PComponent {
    ZIZUZ_REFLECTED_CLASS();

    PTriggerReceiverComponent() : PComponent(getStaticClassDescriptor()) {}

    PScripting::PScript* m_script = nullptr;
    PScripting::PScriptCallbackHandler m_entryHandler;
    PScripting::PScriptCallbackHandler m_exitHandler;
    // Raised on every entry and lowered on every exit, never below 0: the
    // quarries inside while entries and exits pair up. Not reflected.
    std::uint32_t m_entryCount = 0;
};

// What a receiver's script gets for one entry or exit. Only the trigger
// makes one, so reflection cannot construct it.
class alignas(16) PTriggerReceiverTypeCallbackData : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PTriggerReceiverTypeCallbackData() = default;

    PTypedObject m_triggerReceiverComponent{nullptr, getPBaseClassDescriptor()};
    PTrigger* m_trigger = nullptr;
    PQuarryComponent* m_quarryComponent = nullptr;
    std::uint32_t m_entryCount = 0;
};

}  // namespace PGameplay
}  // namespace Zizuz
