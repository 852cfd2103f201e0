// Particle effects: a factory combines several emitters, each drawn with its
// own material or instanced mesh and optionally animated, into effects that
// an effect instance places and plays once or looping. Each playback is one
// PParticleFx whose entries hold an emitter instance and, when animated, a
// small network whose clip channels call the entry's setters and whose
// events add bursts or end the effect.
#pragma once

#include <cstdint>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_event.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/network_instance.h"
#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/vector_math.h"

namespace Zizuz {

class PCluster;
class PInstanceList;
class PWorldMatrix;

namespace PAnimation {
class PAnimationController;
class PAnimationEventController;
class PAnimationTargetBlenderController;
class PAnimationWeightedBlenderController;
class PTimeIntervalController;
}  // namespace PAnimation

namespace PGeometry {
class PMesh;
}
namespace PRendering {
class PMaterial;
}

namespace PParticle {

class PEmitter;
class PEmitterInstance;
class PParticleBudgetBlock;
class PParticleFx;
class PParticleFxInstance;

class PParticleFxEmitter : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PParticleFxEmitter() = default;
    PParticleFxEmitter(const PParticleFxEmitter&) = delete;
    PParticleFxEmitter& operator=(const PParticleFxEmitter&) = delete;

    // Loaded entries' clips are prepared by their bindings.
    static PResult fixupLoaded(PInstanceList* list);

    PEmitter* m_emitter = nullptr;
    // Material mode when set, else mesh mode with a one-segment mesh.
    PRendering::PMaterial* m_material = nullptr;
    PGeometry::PMesh* m_mesh = nullptr;
    PAnimation::PAnimationSet m_animSet;
    PAnimation::PAnimationClip m_animClip;
    PAnimation::PAnimationEventList m_eventList;
    float m_animLoopTime = 0.0f;
    float m_eventLoopTime = 0.0f;
};

class PParticleFxKey : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    Math::Vector4 m_key{0.0f, 0.0f, 0.0f, 0.0f};
    float m_time = 0.0f;
};

class PParticleFxAnimationNetworkInstance : public PAnimation::PAnimationNetworkInstance {
    ZIZUZ_REFLECTED_CLASS();

    // Passes the event on, then: kind 1 (bits 16 to 30) adds the count
    // (bits 0 to 15) to the emission of the entries this network drives,
    // kind 2 ends the effect.
    void processEvent(const PAnimation::PAnimationEvent& event, float previousTime, float currentTime) override;

    PParticleFx* m_effect = nullptr;
};

class PParticleFxEmitterInstance : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // The animation channels' targets and script setters, each with one vector.
    void setEmissionRate(const Math::Vector4* value);
    void setEmissionPosition(const Math::Vector4* value);
    void setEmissionDirection(const Math::Vector4* value);
    void setEmissionSize(const Math::Vector4* value);
    void setEmissionColor(const Math::Vector4* value);
    void setEmissionVelocity(const Math::Vector4* value);
    void setEmissionLifetime(const Math::Vector4* value);
    void setEmissionRadius(const Math::Vector4* value);

    PEmitterInstance* m_emitterInstance = nullptr;
    // Not reflected.
    PAnimation::PTimeIntervalController* m_clipTime = nullptr;
    PAnimation::PAnimationController* m_clipController = nullptr;
    PAnimation::PTimeIntervalController* m_eventTime = nullptr;
    PAnimation::PAnimationEventController* m_eventController = nullptr;
    PAnimation::PAnimationWeightedBlenderController* m_blender = nullptr;
    PAnimation::PAnimationTargetBlenderController* m_root = nullptr;
    PParticleFxAnimationNetworkInstance* m_animationNetworkInstance = nullptr;

private:
    void push(std::uint32_t parameter, const Math::Vector4* value);
};

class PParticleFx : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PParticleFx() = default;
    PParticleFx(const PParticleFx&) = delete;
    PParticleFx& operator=(const PParticleFx&) = delete;
    ~PParticleFx();

    // One entry per emitter entry: its instance and network. 5 for a mesh of
    // other than one segment, 13 without memory, or the first failing attach
    // or binding; what was built stays.
    PResult buildEmitterInstances(PCluster* cluster, PArray<PParticleFxEmitter, 8>& emitters, const float position[3]);
    // A death operation of an entry whose predecessor is an instance over
    // another entry's emitter spawns from that entry's instance instead:
    // the copied states still name the template's.
    void linkDeathPredecessors();
    // Deletes everything the entries hold.
    void reset();

    std::uint8_t m_alive = 0;
    PCluster* m_cluster = nullptr;
    PArray<PParticleFxEmitterInstance, 8> m_entries;
    // The effect instance that plays it, told when the factory deletes it.
    PParticleFxInstance* m_player = nullptr;
};

class PParticleFxFactory : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PParticleFxFactory() = default;
    PParticleFxFactory(const PParticleFxFactory&) = delete;
    PParticleFxFactory& operator=(const PParticleFxFactory&) = delete;
    // Deletes every live effect; the instances that play them let them go.
    ~PParticleFxFactory();

    // A new effect in the cluster at the position, its instances in the
    // factory's blocks (laid out when they were not); null without memory.
    PParticleFx* createEffect(PCluster* cluster, const float position[3]);
    // 19 when the effect is not one of its live effects.
    PResult releaseEffect(PParticleFx* effect);
    // Loaded factories take the blocks installed for them.
    static PResult fixupLoaded(PInstanceList* list);

    PArray<PParticleFxEmitter, 8> m_emitters;
    // Not reflected: the blocks of material-mode and mesh-mode instances.
    PParticleBudgetBlock* m_materialBlock = nullptr;
    PParticleBudgetBlock* m_meshBlock = nullptr;
    PArray<PParticleFx*> m_liveEffects;
};

class PParticleFxInstance : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PParticleFxInstance() = default;
    PParticleFxInstance(const PParticleFxInstance&) = delete;
    PParticleFxInstance& operator=(const PParticleFxInstance&) = delete;
    // Releases the current effect.
    ~PParticleFxInstance();

    PWorldMatrix* getLocalToWorldMatrix() const { return m_localToWorldMatrix; }
    void playOnce();
    void playLooping();
    // The frame's step: starts a requested effect, releases an ended one and
    // starts the next when looping.
    void advance();
    void startEffect();
    // Loaded instances create their effects in their own cluster.
    static PResult fixupLoaded(PInstanceList* list);

    PParticleFxFactory* m_factory = nullptr;
    PWorldMatrix* m_localToWorldMatrix = nullptr;
    // Not reflected.
    PCluster* m_cluster = nullptr;
    PParticleFx* m_currentEffect = nullptr;
    std::uint8_t m_playRequested = 0;
    std::uint8_t m_looping = 1;
};

// The blocks factories without their own use: the application's.
void setDefaultEffectBudgetBlocks(PParticleBudgetBlock* materialBlock, PParticleBudgetBlock* meshBlock);

}  // namespace PParticle
}  // namespace Zizuz
