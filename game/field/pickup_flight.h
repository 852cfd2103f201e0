// Pick-up flights: a dropped item hops out of its broken object and homes in
// on the controlled character, AP and CP points fly across the screen to
// their gauges. Each flight drives simple-particle emitters of the field by
// moving their position source and grants its reward when it arrives. The
// field map owns the flights in one list.
#pragma once

#include <cstdint>

#include "engine/core/list_element.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"

class FieldMap;
class SimpleParticleEmitter;

class PickupFlight : public Zizuz::PMemoryBase, public Zizuz::PSimpleListElement<PickupFlight> {
public:
    enum Kind : std::int32_t { kItem = 0, kAP = 1, kCP = 2 };
    enum Phase : std::int32_t { kHop = 0, kHoming = 1 };
    static constexpr std::uint32_t kMaxEmitters = 3;
    // The gauges' places on the 1920 x 1080 screen.
    static constexpr float kApTargetX = 1800.0f;
    static constexpr float kApTargetY = 1000.0f;

    explicit PickupFlight(FieldMap& field) : m_field(field) {}
    // Its emitters read the position through a pointer: they go first.
    ~PickupFlight();
    PickupFlight(const PickupFlight&) = delete;
    PickupFlight& operator=(const PickupFlight&) = delete;

    // Item flights take q (the broken object's point) and leave p unused;
    // point flights start at p projected to the screen.
    void start(std::int32_t kind, std::uint16_t reward, std::uint32_t count, std::uint32_t scenarioFlag,
               const Zizuz::Math::Vector3& p, const Zizuz::Math::Vector3& q);
    // 0 while flying, -1 on arrival (the reward granted; the owner deletes it).
    std::int32_t update(float dt);
    void pause();
    void resume();
    void skipToHoming();
    // Takes its emitters out of both field managers.
    void release();

    std::int32_t getKind() const { return m_kind; }
    std::int32_t getPhase() const { return m_phase; }
    bool isPaused() const { return (m_flags & kPausedFlag) != 0; }
    const Zizuz::Math::Vector3& getPosition() const { return m_position; }
    const Zizuz::Math::Vector3& getTarget() const { return m_target; }
    const Zizuz::Math::Vector3& getVelocity() const { return m_velocity; }
    float getDuration() const { return m_duration; }
    std::uint32_t getEmitterCount() const { return m_emitterCount; }
    SimpleParticleEmitter* getEmitter(std::uint32_t n) const { return n < m_emitterCount ? m_emitters[n] : nullptr; }

    // The CP gauge's place for a party of n (clamped to 1-4).
    static Zizuz::Math::Vector3 cpTarget(std::uint32_t partySize);

private:
    static constexpr std::uint32_t kPausedFlag = 0x1;

    void addEmitter(std::uint32_t manager, const char* id, float interval, std::int32_t bursts);
    std::int32_t updateItem(float dt);
    std::int32_t updatePoints(float dt);
    void grantItem();
    void grantPoints();

    FieldMap& m_field;
    std::int32_t m_kind = kItem;
    std::uint32_t m_flags = 0;
    SimpleParticleEmitter* m_emitters[kMaxEmitters] = {};
    std::uint32_t m_emitterCount = 0;
    std::int32_t m_phase = kHop;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    Zizuz::Math::Vector3 m_position = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_velocity = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_start = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_target = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    std::uint16_t m_reward = 0;
    std::uint32_t m_count = 0;
    std::uint32_t m_scenarioFlag = 0;
};
