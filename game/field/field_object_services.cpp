// The field map's side of its object services: the pick-up flight list and
// the reward bursts (an item gained on an object's node, AP charged on the screen).
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/simple_particles.h"

namespace {

// Where every AP burst alive flies: the last call's target.
Zizuz::Math::Vector3 g_apBurstTarget(0.0f, 0.0f, 0.0f);

}  // namespace

// Starts a reward effect as three emitters from one table: kind 0 sends the item table to the
// world manager, kind 1 the AP table to the screen manager, and other kinds do nothing. Kind 0
// needs an object and ignores target; kind 1 ignores object and nodeName and starts at target.
void FieldMap::emitRewardParticles(std::int32_t kind, ObjectBase* object, const char* nodeName,
                                   const Zizuz::Math::Vector3& target) {
    struct Burst {
        const char* id;
        float duration;
        std::uint32_t count;
    };
    static const Burst kItem[] = {{"getitem_main", 1.0f, 1}, {"getitem_sub", 1.0f, 1}, {"getitem_sub2", 3.0f, 10}};
    static const Burst kAp[] = {{"charge_ap_main", 2.0f, 1}, {"charge_ap_sub", 2.0f, 1}, {"charge_ap_sub2", 3.0f, 30}};
    if (kind == 0 && object == nullptr) {
        return;
    }
    if (kind != 0 && kind != 1) {
        return;
    }
    const Zizuz::PScene::PNode* node = kind == 0 && nodeName != nullptr ? object->findNode(nodeName) : nullptr;
    if (kind == 1) {
        g_apBurstTarget = target;
    }
    // An item burst starts at the object's position even when a node was found; the node reaches
    // the emitter separately through m_node.
    const Zizuz::Math::Vector3 at = kind == 0 ? object->getPosition() : target;
    for (const Burst& burst : kind == 0 ? kItem : kAp) {
        SimpleParticleEmitRequest request;
        std::strncpy(request.m_name, burst.id, sizeof request.m_name - 1);
        request.m_duration = burst.duration;
        request.m_count = burst.count;
        request.m_burstCount = 1;
        request.m_position[0] = at.getX();
        request.m_position[1] = at.getY();
        request.m_position[2] = at.getZ();
        SimpleParticleEmitter* emitter = (kind == 0 ? m_worldParticles : m_screenParticles).emit(request);
        // A refused request skips its own burst, and the rest of the table is still tried.
        if (emitter == nullptr) {
            continue;
        }
        if (kind == 0) {
            emitter->m_owner = object;
            emitter->m_node = node;
        } else {
            // The emitter keeps this address after the call returns, so it has to point at the
            // file-level vector and not at the parameter or a local.
            emitter->m_positionSource = &g_apBurstTarget;
        }
    }
}

// The map's list owns the new flight; the returned pointer is borrowed and dies once
// updatePickupFlights or deletePickupFlights deletes it.
PickupFlight* FieldMap::addPickupFlight() {
    auto* flight = new PickupFlight(*this);
    if (flight != nullptr) {
        m_pickupFlights.append(flight);
    }
    return flight;
}

void FieldMap::updatePickupFlights(float dt) {
    // A flight ends itself by returning -1 from update; the second function then deletes it.
    m_pickupFlights.removeIf([dt](PickupFlight* flight) { return flight->update(dt) == -1; },
                             [](PickupFlight* flight) { delete flight; });
}

void FieldMap::deletePickupFlights() {
    while (PickupFlight* flight = m_pickupFlights.popFront()) {
        delete flight;
    }
}

void FieldMap::emitFootprint(CharWork& character, std::int32_t variant, std::int32_t foot, std::int32_t kind,
                             std::int32_t runFlag, std::int32_t secondFlag) {
    (void)m_footsteps.playStep(&character, variant, foot, kind, runFlag != 0, secondFlag != 0, true);
}

namespace {
CommuEventMaker g_commuEventMaker = nullptr;
}  // namespace

void setCommuEventMaker(CommuEventMaker maker) { g_commuEventMaker = maker; }
CommuEventMaker getCommuEventMaker() { return g_commuEventMaker; }

CommuEventScene* FieldMap::startCommuEvent() {
    // A scene that already exists is reused, but create() still runs on it. With no scene and no
    // maker the result is null.
    if (m_commuEvent == nullptr && g_commuEventMaker != nullptr) {
        m_commuEvent = g_commuEventMaker();
    }
    if (m_commuEvent != nullptr) {
        m_commuEvent->create();
    }
    return m_commuEvent;
}

void FieldMap::endCommuEvent() {
    if (m_commuEvent != nullptr) {
        m_commuEvent->release();
        delete m_commuEvent;
        // Clearing the pointer makes a second end do nothing and lets the next start make a new
        // scene.
        m_commuEvent = nullptr;
    }
}

void FieldMap::finishCommuEvent(bool hintOverlay, float fadeTime) {
    if (app != nullptr) {
        app->setHintOverlay(hintOverlay, fadeTime);
    }
    endCommuEvent();
}
