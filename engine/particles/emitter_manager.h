// Particle emitter instances as the scene places and clones them, and the
// manager that keeps the instances it updates. What the spawner needs of
// particles: an instance's place and its manager link; emitting and drawing
// are the particle system's.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"

namespace Zizuz {

class PWorldMatrix;

namespace PParticle {

class PEmitterManager;

class PEmitterInstance : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PEmitterInstance() = default;
    // Leaves the manager that holds it.
    ~PEmitterInstance();
    PEmitterInstance(const PEmitterInstance&) = delete;
    PEmitterInstance& operator=(const PEmitterInstance&) = delete;

    PWorldMatrix* getLocalToWorldMatrix() const { return m_localToWorldMatrix; }
    PEmitterManager* getManager() const { return m_manager; }

    PWorldMatrix* m_localToWorldMatrix = nullptr;

private:
    friend class PEmitterManager;
    PEmitterManager* m_manager = nullptr;
};

class PEmitterManager {
public:
    // One per managed instance; the manager's per-instance bookkeeping.
    struct PEntry {
        PEmitterInstance* m_instance;
        std::uint32_t m_emittedSinceUpdate;
        float m_timeSinceUpdate;
    };

    PEmitterManager() = default;
    // Every instance it still holds loses its manager link.
    ~PEmitterManager();
    PEmitterManager(const PEmitterManager&) = delete;
    PEmitterManager& operator=(const PEmitterManager&) = delete;

    // 0 when the instance is held already; 5 when another manager holds it;
    // 13 when the larger entry array cannot be had (nothing changes). The
    // entries move to an array of exactly one more, their bookkeeping reset.
    PResult addEmitterInstance(PEmitterInstance* instance);
    // 19 when the instance is not held. The later entries move down, the
    // array shrinks by one and every entry's bookkeeping is reset.
    PResult removeEmitterInstance(PEmitterInstance* instance);

    std::uint32_t getInstanceCount() const { return m_entries.count(); }
    PEmitterInstance* getInstance(std::uint32_t index) const {
        return index < m_entries.count() ? m_entries[index].m_instance : nullptr;
    }

    PArray<PEntry> m_entries;
    bool m_changed = false;

private:
    std::int32_t indexOf(const PEmitterInstance* instance) const;
};

}  // namespace PParticle
}  // namespace Zizuz
