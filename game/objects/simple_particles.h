// Simple particles: small textured quads (sparkles, trails, pick-up bursts)
// that the game emits outside the effect system. Their looks and motion come
// from the definition file, read once at start-up; code asks a manager to
// emit a definition by its id at a position, and the manager (a particle
// instancing) draws its live particles in one instanced draw.
#pragma once

#include <cstdint>

#include "engine/core/list_element.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "game/objects/particle_instancing.h"

namespace Zizuz {
namespace PScene {
class PNode;
}
}  // namespace Zizuz
class SimpleParticleManager;

// One "particle" element of the file; the loader owns the list.
struct SimpleParticleDef {
    enum Flag : std::uint32_t { kLoop = 1, kAttach = 2, kKill = 4, kYOnly = 8 };
    enum Blend : std::uint32_t { kBlendAlpha = 0, kBlendAdd = 1 };
    enum PositionKind : std::uint32_t { kOrigin = 0, kSphere = 1, kCylinder = 2 };
    enum DirectionKind : std::uint32_t { kDirectionSphere = 0, kDirectionCone = 1 };
    enum Interp : std::uint32_t { kLinear = 0, kEase = 1, kEaseIn = 2, kEaseOut = 3 };

    SimpleParticleDef* m_next = nullptr;
    char m_id[64] = {};
    std::uint32_t m_flags = 0;
    float m_zBias = 0.0f;
    float m_texXY[2] = {0.0f, 0.0f};
    float m_texWH[2] = {0.0f, 0.0f};
    std::uint32_t m_blend = kBlendAlpha;
    float m_lifeMin = 0.0f;
    float m_lifeMax = 0.0f;
    std::uint32_t m_positionKind = kOrigin;
    float m_radius = 0.0f;
    float m_top = 0.0f;
    float m_bottom = 0.0f;
    std::uint32_t m_directionKind = kDirectionSphere;
    float m_coneRadius = 0.0f;
    Zizuz::Math::Vector3 m_direction{0.0f, 1.0f, 0.0f};
    float m_speed[2] = {0.0f, 0.0f};
    std::uint32_t m_speedInterp = kLinear;
    float m_gravity = 0.0f;
    // Kept with the definition; nothing reads it.
    float m_wind = 0.0f;
    float m_scale0[2] = {1.0f, 1.0f};
    float m_scale1[2] = {1.0f, 1.0f};
    std::uint32_t m_scaleInterp = kLinear;
    float m_scaleRandom = 1.0f;
    float m_rotation[2] = {0.0f, 0.0f};
    std::uint32_t m_rotationInterp = kLinear;
    float m_rotationRandom = 0.0f;
    float m_colour0[3] = {1.0f, 1.0f, 1.0f};
    float m_colour1[3] = {1.0f, 1.0f, 1.0f};
    std::uint32_t m_colourInterp = kLinear;
    float m_alpha = 1.0f;
    float m_alphaIn = 0.0f;
    float m_alphaOut = 1.0f;
    std::uint32_t m_alphaInterp = kLinear;

    // The curve at t in [0, 1].
    static float interpolate(std::uint32_t kind, float t);
};

// Filled by the caller; fields in this order.
struct SimpleParticleEmitRequest {
    enum Flag : std::uint32_t { kLoop = 1, kPaused = 2 };

    char m_name[64] = {};
    std::uint32_t m_flags = 0;
    float m_position[3] = {0.0f, 0.0f, 0.0f};
    float m_duration = 0.0f;
    float m_interval = 0.0f;
    std::uint32_t m_count = 1;
    // -1 unlimited.
    std::int32_t m_burstCount = -1;
};

class SimpleParticleEmitter : public Zizuz::PMemoryBase, public Zizuz::PSimpleListElement<SimpleParticleEmitter> {
public:
    SimpleParticleEmitter(SimpleParticleManager* manager, const SimpleParticleDef* definition,
                          const SimpleParticleEmitRequest& request);
    // Kills or detaches the manager's particles of this emitter.
    virtual ~SimpleParticleEmitter();
    SimpleParticleEmitter(const SimpleParticleEmitter&) = delete;
    SimpleParticleEmitter& operator=(const SimpleParticleEmitter&) = delete;
    // -1 when finished, else 0.
    virtual std::int32_t update(float dt);

    SimpleParticleManager* m_manager;
    const SimpleParticleDef* m_definition;
    // 1 loop, 2 paused (callers set and clear 2 at any time).
    std::uint32_t m_flags;
    // Copied into the position every update when set (not owned).
    const Zizuz::Math::Vector3* m_positionSource = nullptr;
    // Whose emitters removeEmittersOfOwner takes.
    const void* m_owner = nullptr;
    // Its world translation becomes the position every update; wins over the source.
    const Zizuz::PScene::PNode* m_node = nullptr;
    Zizuz::Math::Vector3 m_position;
    float m_duration;
    float m_elapsed = 0.0f;
    float m_interval;
    float m_countdown = 0.0f;
    std::uint32_t m_count;
    std::int32_t m_burstsLeft;
    // Multiplies the alpha of its attached particles.
    float m_alphaScale = 1.0f;
};

class SimpleParticleElement : public ParticleElementBase {
public:
    SimpleParticleElement(SimpleParticleManager* manager, const SimpleParticleDef* definition,
                          SimpleParticleEmitter* emitter);
    std::int32_t update(float dt) override;

    SimpleParticleManager* m_manager;
    const SimpleParticleDef* m_definition;
    // Null once detached.
    SimpleParticleEmitter* m_emitter;
    Zizuz::Math::Vector3 m_spawnBase{0.0f, 0.0f, 0.0f};
    Zizuz::Math::Vector3 m_offset{0.0f, 0.0f, 0.0f};
    Zizuz::Math::Vector3 m_directionVector{0.0f, 1.0f, 0.0f};
    Zizuz::Math::Vector3 m_gravityDrift{0.0f, 0.0f, 0.0f};
    float m_life = 0.0f;
    float m_age = 0.0f;
    float m_scaleFactor = 1.0f;
    float m_rotationOffset = 0.0f;
};

// Every particle in a manager's list is one of its own SimpleParticleElements.
class SimpleParticleManager : public ParticleInstancing {
public:
    SimpleParticleManager() = default;
    // Deletes every emitter (killing or detaching their particles), then
    // everything the instancing owns.
    ~SimpleParticleManager() override;

    // ---- The definitions, from start-up to shutdown ----
    // "<root>/effects/simple_particle/simple_particle.xml" ("data" for a null
    // root); false when the file cannot be read (the list stays empty).
    static bool loadDefinitions(const char* root = "data");
    // The same reading over a text in memory (tools and tests).
    static void loadDefinitionsText(const char* text, std::uint32_t length);
    static void freeDefinitions();
    static const SimpleParticleDef* getDefinitions();
    // The first definition of that id (ignoring case), or null.
    static const SimpleParticleDef* findDefinition(const char* id);

    // A new emitter at the end of the list, or null (logged) for an id no
    // definition has.
    SimpleParticleEmitter* emit(const SimpleParticleEmitRequest& request);
    // Emitters, then particles.
    void update(float dt) override;
    // Unlinks and deletes the emitter when it is in the list.
    void removeEmitter(SimpleParticleEmitter* emitter);
    void removeEmittersOfOwner(const void* owner);
    // Deletes all emitters, then all particles; the instance data stays.
    void clear() override;

    // One particle of the emitter at its position (run once with a frame time of 0).
    SimpleParticleElement* spawnElement(SimpleParticleEmitter* emitter);
    // An emitter's end: with the kill flag its particles go; the others
    // are detached (attached ones keep its last position as their base).
    void releaseParticlesOf(const SimpleParticleEmitter* emitter);
    SimpleParticleEmitter* getFirstEmitter() const { return m_emitters.first(); }
    std::uint32_t getEmitterCount() const;

private:
    void deleteEmitters();

    FList::TailList<SimpleParticleEmitter> m_emitters;
};
