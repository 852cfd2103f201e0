// The field map's side of its object services: the pick-up flight list and
// the pick-up burst at a character's node.
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/simple_particles.h"

void FieldMap::emitPickupBurst(std::int32_t kind, CharWork* character, const char* nodeName,
                               const Zizuz::Math::Vector3& offset) {
    if (kind != 0 || character == nullptr) {
        return;
    }
    struct Burst {
        const char* id;
        float interval;
        std::int32_t bursts;
    };
    static const Burst kBursts[] = {{"getitem_main", 1.0f, 1}, {"getitem_sub", 0.015f, 8}, {"getitem_sub2", 0.015f, 8}};
    const Zizuz::PScene::PNode* node = nodeName != nullptr ? character->findNode(nodeName) : nullptr;
    const Zizuz::Math::Vector3 at = character->getPosition() + offset;
    for (const Burst& burst : kBursts) {
        SimpleParticleEmitRequest request;
        std::strncpy(request.m_name, burst.id, sizeof request.m_name - 1);
        request.m_duration = 1.0f;
        request.m_interval = burst.interval;
        request.m_count = 1;
        request.m_burstCount = burst.bursts;
        request.m_position[0] = at.getX();
        request.m_position[1] = at.getY();
        request.m_position[2] = at.getZ();
        if (SimpleParticleEmitter* emitter = m_worldParticles.emit(request)) {
            emitter->m_owner = character;
            emitter->m_node = node;
        }
    }
}

PickupFlight* FieldMap::addPickupFlight() {
    auto* flight = new PickupFlight(*this);
    if (flight != nullptr) {
        m_pickupFlights.append(flight);
    }
    return flight;
}

void FieldMap::updatePickupFlights(float dt) {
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
        m_commuEvent = nullptr;
    }
}

void FieldMap::finishCommuEvent(bool hintOverlay, float fadeTime) {
    if (app != nullptr) {
        app->setHintOverlay(hintOverlay, fadeTime);
    }
    endCommuEvent();
}
