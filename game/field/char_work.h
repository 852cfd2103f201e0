// A field character's work: what a save keeps of it (placement, flag words,
// its values, its four script threads and its own script's variables) and
// the setters a restore goes through. Models, animation and collision come
// with the field characters themselves; here only the collision reach and
// the collision-ignore mark the player-overlap check needs.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "game/script/script_thread.h"

class KX3Script;

class CharWork : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kThreadCount = 4;

    explicit CharWork(std::uint16_t id);
    ~CharWork();
    CharWork(const CharWork&) = delete;
    CharWork& operator=(const CharWork&) = delete;

    std::uint16_t getId() const { return m_id; }
    // Four floats each; the rotation also resets the two rotation copies
    // and the scale the collision reach.
    void setPosition(const float value[4]);
    void setRotation(const float value[4]);
    void setScale(const float value[4]);
    const float* getPosition() const { return m_position; }
    const float* getRotation() const { return m_rotation; }
    const float* getScale() const { return m_scale; }

    void changeAction(std::int32_t action, std::int32_t flag);
    std::int32_t getActionState() const { return m_actionState; }
    void setActionState(std::int32_t state) { m_actionState = state; }

    ScriptScnThread& getThread(std::uint32_t n) { return m_threads[n < kThreadCount ? n : 0]; }
    const ScriptScnThread& getThread(std::uint32_t n) const { return m_threads[n < kThreadCount ? n : 0]; }
    // The character's own script (owned by the character), or null.
    KX3Script* getOwnScript() const { return m_ownScript; }
    void setOwnScript(KX3Script* script);

    // The id the character stands in for (-1 none): in battle a guest's
    // master quartz are its base character's.
    std::int32_t getBaseId() const { return m_baseId; }
    void setBaseId(std::int32_t id) { m_baseId = id; }

    float getCollisionRadius() const { return m_collisionRadius * m_scale[0]; }
    void setCollisionRadius(float radius) { m_collisionRadius = radius; }
    bool ignoresPlayerCollision() const { return m_ignorePlayerCollision; }
    void setIgnorePlayerCollision(bool on) { m_ignorePlayerCollision = on; }

    // The saved fields (SavedCharacter), kept as the character holds them.
    std::uint32_t m_position2[3] = {};
    std::uint32_t m_position3[3] = {};
    std::uint32_t m_position4[3] = {};
    std::uint32_t m_flags = 0;
    std::uint32_t m_flags2 = 0;
    std::uint32_t m_value104 = 0;
    std::uint16_t m_u16Values[3] = {};
    std::uint32_t m_values116[6] = {};
    std::uint32_t m_vector140[3] = {};
    std::uint32_t m_value156 = 0;
    std::uint32_t m_rotationA[3] = {};
    std::uint32_t m_rotationB[3] = {};
    std::uint32_t m_rotationC[3] = {};
    // Written as zero by a save and read back by a restore.
    std::uint32_t m_restoredWords[4] = {};
    std::uint8_t m_values864[3][16] = {};
    std::uint64_t m_value912 = 0;
    std::uint32_t m_value920 = 0;

private:
    std::uint16_t m_id;
    float m_position[4] = {};
    float m_rotation[4] = {};
    float m_scale[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    std::int32_t m_actionState = 0;
    float m_collisionRadius = 0.5f;
    std::int32_t m_baseId = -1;
    bool m_ignorePlayerCollision = false;
    ScriptScnThread m_threads[kThreadCount];
    KX3Script* m_ownScript = nullptr;
};

// Character flag bits with their side effects (none yet beyond the word).
void resetChrFlags(CharWork* character, std::uint32_t bits);
void setChrFlags(CharWork* character, std::uint32_t bits);
