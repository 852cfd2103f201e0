// The event a trigger sends to its owner's entity when a quarry enters
// ("TriggerEntered") or leaves ("TriggerExited") it.
#pragma once

#include "engine/scene/event_data.h"

namespace Zizuz {
namespace PGameplay {

class PQuarryComponent;
class PTrigger;

class PTriggerEventData : public PEvent::PEventData {
    ZIZUZ_REFLECTED_CLASS();

    PTriggerEventData() : PEventData(getStaticClassDescriptor()) {}
    PEventData* constructInPlace(void* memory) const override { return constructDefault<PTriggerEventData>(memory); }
    // The event part first, then the trigger, the quarry and the flag.
    PResult copyTo(PEventData& target) const override;

    PTrigger* getTrigger() const { return m_trigger; }
    PQuarryComponent* getQuarry() const { return m_quarry; }
    bool isEntering() const { return m_entering; }
    bool isExiting() const { return !m_entering; }

    PTrigger* m_trigger = nullptr;
    PQuarryComponent* m_quarry = nullptr;
    bool m_entering = false;
};

}  // namespace PGameplay
}  // namespace Zizuz
