// Particle effects, their factories and their instances.
#include "engine/particles/particle_effect.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/animation/animation_controller.h"
#include "engine/animation/blender_controllers.h"
#include "engine/animation/channel_target_bind.h"
#include "engine/animation/time_controller.h"
#include "engine/core/caller.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/emit_death.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/particles/state_objects.h"
#include "engine/rendering/fixed_up_descriptor.h"
#include "engine/rendering/material.h"
#include "engine/scene/live_objects.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PParticle {
namespace {

// The two pools that loaded factories start with. PParticleFxFactory::fixupLoaded copies these
// pointers into each factory it visits, so a later change here does not reach a factory already
// fixed up. The blocks are not owned here. Either may be null, in which case createEffect puts no
// instance into that block.
PParticleBudgetBlock* g_defaultMaterialBlock = nullptr;
PParticleBudgetBlock* g_defaultMeshBlock = nullptr;

// The cluster must not be null here, unlike in deleteObject. The result passes through PBase* on
// its way to T*, so that the pointer is adjusted correctly when PBase does not lie at the start of
// T. Callers test for null, which they take as out of memory.
template <class T>
T* createObject(PCluster* cluster) {
    return static_cast<T*>(static_cast<PBase*>(cluster->create(1, T::getStaticClassDescriptor(), 0)));
}

// Clusters know objects by their base pointer.
template <class T>
void deleteObject(PCluster* cluster, T* object) {
    // Null objects are accepted, so reset() can run over entries that were built in part or
    // skipped without testing each pointer.
    if (cluster != nullptr && object != nullptr) {
        cluster->deleteObject(static_cast<PBase*>(object));
    }
}

// The seven animation objects of an entry, in the cluster.
PResult buildNetwork(PCluster* cluster, PParticleFxEmitter& emitter, PParticleFxEmitterInstance& entry,
                     PParticleFx& effect) {
    using namespace PAnimation;
    // One reading of the clock serves both time controllers, so the clip and the events start from
    // the same moment, with local time 0 at the creation of the effect.
    const float now = PTimeController::getGlobalTime();
    entry.m_root = createObject<PAnimationTargetBlenderController>(cluster);
    if (entry.m_root == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    entry.m_root->m_animationSet = &emitter.m_animSet;
    // The child becomes the source of the root. With a clip alone it is the clip controller, with
    // events alone the event controller, and with both a blender over the two. The caller makes
    // sure that there is at least one of them.
    PAnimationDataSource* child = nullptr;
    if (emitter.m_animClip.getAnimationChannelCount() != 0) {
        entry.m_clipTime = createObject<PTimeIntervalController>(cluster);
        entry.m_clipController = createObject<PAnimationController>(cluster);
        if (entry.m_clipTime == nullptr || entry.m_clipController == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        entry.m_clipTime->m_parentBase = now;
        entry.m_clipTime->m_localBase = 0.0f;
        entry.m_clipTime->m_localRange = emitter.m_animLoopTime;
        entry.m_clipController->m_animationSet = &emitter.m_animSet;
        // A clip the set does not list is left unset.
        (void)entry.m_clipController->setAnimationClip(&emitter.m_animClip);
        entry.m_clipController->setTimeController(entry.m_clipTime);
        child = entry.m_clipController;
    }
    if (emitter.m_eventList.m_events.count() != 0) {
        entry.m_eventTime = createObject<PTimeIntervalController>(cluster);
        entry.m_eventController = createObject<PAnimationEventController>(cluster);
        if (entry.m_eventTime == nullptr || entry.m_eventController == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        entry.m_eventTime->m_parentBase = now;
        entry.m_eventTime->m_localBase = 0.0f;
        entry.m_eventTime->m_localRange = emitter.m_eventLoopTime;
        entry.m_eventController->m_animationSet = &emitter.m_animSet;
        entry.m_eventController->m_animationEventList = &emitter.m_eventList;
        entry.m_eventController->m_timeController = entry.m_eventTime;
        // The blender is needed because the root takes a single source. The clip has weight 1 and
        // the event controller weight 0, so the blended values are those of the clip while the
        // event controller is still part of the tree.
        if (child != nullptr) {
            entry.m_blender = createObject<PAnimationWeightedBlenderController>(cluster);
            if (entry.m_blender == nullptr) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
            entry.m_blender->m_animationSet = &emitter.m_animSet;
            if (entry.m_blender->setChildCount(2) != ZE_RESULT_NO_ERROR) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
            entry.m_blender->setSource(0, entry.m_clipController);
            entry.m_blender->setWeight(0, 1.0f);
            entry.m_blender->setSource(1, entry.m_eventController);
            entry.m_blender->setWeight(1, 0.0f);
            child = entry.m_blender;
        } else {
            child = entry.m_eventController;
        }
    }
    entry.m_root->setSource(child);
    entry.m_animationNetworkInstance = createObject<PParticleFxAnimationNetworkInstance>(cluster);
    if (entry.m_animationNetworkInstance == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Set before the network is built, because processEvent finds the effect through this pointer
    // and ignores events of its own kinds while it is null.
    entry.m_animationNetworkInstance->m_effect = &effect;
    // The entry itself is the target of the channels, reached through its class descriptor, where
    // the setEmission methods are registered. Its address must stay the same while the network
    // lives: m_entries gets its final size before the first network is built and must not be
    // resized until reset().
    PAnimationChannelTargetBindMethod bind(PParticleFxEmitterInstance::getStaticClassDescriptor(), &entry);
    PAnimationChannelTargetBind* binds[] = {&bind};
    return entry.m_animationNetworkInstance->build(entry.m_root, binds, 1);
}

bool isAnimated(const PParticleFxEmitterInstance& entry) {
    return entry.m_animationNetworkInstance != nullptr;
}

}  // namespace

// Call this before the factories are loaded, since they take the blocks during their fixup.
void setDefaultEffectBudgetBlocks(PParticleBudgetBlock* materialBlock, PParticleBudgetBlock* meshBlock) {
    g_defaultMaterialBlock = materialBlock;
    g_defaultMeshBlock = meshBlock;
}

ZIZUZ_DEFINE_CLASS(PParticleFxEmitter, PClassDescriptorConcreteFixedUp, PBase, "PParticleFxEmitter")
void PParticleFxEmitter::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PParticleFxEmitter, m_emitter, 0);
    ZIZUZ_DATA_MEMBER(PParticleFxEmitter, m_material, 0);
    ZIZUZ_DATA_MEMBER(PParticleFxEmitter, m_mesh, 0);
    ZIZUZ_DATA_MEMBER(PParticleFxEmitter, m_animSet, 0);
    ZIZUZ_DATA_MEMBER(PParticleFxEmitter, m_animClip, 0);
    ZIZUZ_DATA_MEMBER(PParticleFxEmitter, m_eventList, 0);
    ZIZUZ_DATA_MEMBER(PParticleFxEmitter, m_animLoopTime, 0);
    ZIZUZ_DATA_MEMBER(PParticleFxEmitter, m_eventLoopTime, 0);
}

PResult PParticleFxEmitter::fixupLoaded(PInstanceList* list) {
    PResult result = ZE_RESULT_NO_ERROR;
    // The visitor cannot stop the walk, so after the first failure it returns at once for the
    // remaining emitters and the first error is the one reported. Clips without a binding need no
    // work. A binding is refreshed only after it has been checked against its clip, so a mismatch
    // leaves it as it was loaded.
    forEachLiveObject<PParticleFxEmitter>(list, [&result](PParticleFxEmitter& emitter) {
        PAnimation::PAnimationClip& clip = emitter.m_animClip;
        if (result != ZE_RESULT_NO_ERROR || clip.m_binding == nullptr) {
            return;
        }
        if (!clip.m_binding->checkAgainst(clip)) {
            result = ZE_RESULT_CORRUPT_DATA_SOURCE;
            return;
        }
        clip.m_binding->refresh(clip);
    });
    return result;
}

ZIZUZ_DEFINE_CLASS(PParticleFxKey, PClassDescriptorConcrete, PBase, "PParticleFxKey")
void PParticleFxKey::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PParticleFxKey, m_key, 0);
    ZIZUZ_DATA_MEMBER(PParticleFxKey, m_time, 0);
}

ZIZUZ_DEFINE_CLASS(PParticleFxAnimationNetworkInstance, PClassDescriptorConcrete,
                   PAnimation::PAnimationNetworkInstance, "PParticleFxAnimationNetworkInstance")
void PParticleFxAnimationNetworkInstance::describeClass(PClassDescriptor*) {}

// The base class handles the event first, then the id is split: bits 16 to 30 give the kind and
// the low 16 bits a count. The top bit is masked off, so 0x00010005 and 0x80010005 both mean kind
// 1 with count 5. Other kinds have no further effect here.
void PParticleFxAnimationNetworkInstance::processEvent(const PAnimation::PAnimationEvent& event, float previousTime,
                                                        float currentTime) {
    PAnimationNetworkInstance::processEvent(event, previousTime, currentTime);
    if (m_effect == nullptr) {
        return;
    }
    const std::uint32_t kind = (event.m_id >> 16) & 0x7FFF;
    const std::uint32_t count = event.m_id & 0xFFFF;
    if (kind == 1) {
        for (PParticleFxEmitterInstance& entry : m_effect->m_entries) {
            // The network keeps a pointer to the effect, not to its entry, so the entry is found
            // by comparing networks. Other emitters of the same effect are left alone.
            if (entry.m_animationNetworkInstance == this && entry.m_emitterInstance != nullptr) {
                // A burst adds to the accumulator and leaves the emission rate unchanged: with 0.4
                // waiting, a count of 5 makes it 5.4.
                entry.m_emitterInstance->m_emissionAccumulator += static_cast<float>(count);
            }
        }
    } else if (kind == 2) {
        // This only marks the effect as finished. Deleting it here would destroy the network that
        // is still processing this event; PParticleFxInstance::advance() releases the effect
        // later.
        m_effect->m_alive = 0;
    }
}

ZIZUZ_DEFINE_CLASS(PParticleFxEmitterInstance, PClassDescriptorConcrete, PBase, "PParticleFxEmitterInstance")
void PParticleFxEmitterInstance::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PParticleFxEmitterInstance, m_emitterInstance, 0);
    ZIZUZ_DATA_MEMBER(PParticleFxEmitterInstance, m_animationNetworkInstance, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setEmissionRate", &PParticleFxEmitterInstance::setEmissionRate);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setEmissionPosition", &PParticleFxEmitterInstance::setEmissionPosition);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setEmissionDirection", &PParticleFxEmitterInstance::setEmissionDirection);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setEmissionSize", &PParticleFxEmitterInstance::setEmissionSize);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setEmissionColor", &PParticleFxEmitterInstance::setEmissionColor);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setEmissionVelocity", &PParticleFxEmitterInstance::setEmissionVelocity);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setEmissionLifetime", &PParticleFxEmitterInstance::setEmissionLifetime);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setEmissionRadius", &PParticleFxEmitterInstance::setEmissionRadius);
}

// The rate lives in the emitter instance and not in the emission state objects, so it is written
// directly instead of going through push().
void PParticleFxEmitterInstance::setEmissionRate(const Math::Vector4* value) {
    if (m_emitterInstance == nullptr || value == nullptr) {
        return;
    }
    const float rate = value->getX();
    // Rates past what the counter holds are held at its largest.
    if (rate >= 0.0f) {
        // The limit 4294967040 is the largest float below 2 to the power of 32; converting a
        // larger float to a 32-bit unsigned integer is undefined. Fractions are cut off, so 12.7
        // becomes 12. A negative rate or a NaN fails the test above and keeps the previous rate.
        m_emitterInstance->m_emissionRate =
            rate >= 4294967040.0f ? 0xFFFFFF00u : static_cast<std::uint32_t>(rate);
    }
}

// Offers one parameter to every emission of the emitter that has a type and a state object. It
// writes to the state of this instance, not to the shared emitter, so other instances of that
// emitter keep their values. The type decides what to do with the parameter id.
void PParticleFxEmitterInstance::push(std::uint32_t parameter, const Math::Vector4* value) {
    if (m_emitterInstance == nullptr || value == nullptr || m_emitterInstance->m_emissionState == nullptr) {
        return;
    }
    PEmitter* emitter = m_emitterInstance->getEmitter();
    if (emitter == nullptr) {
        return;
    }
    const PEmissionParameter ids[1] = {parameter};
    const void* values[1] = {value->m_elements};
    // The test compares before it decrements, so the unsigned index runs 2, 1, 0 for three
    // emissions and the body is skipped for none. The same index selects the emission and its
    // state object.
    for (std::uint32_t index = emitter->m_emissions.count(); index-- > 0;) {
        const PParticleEmissionType* type = emitter->m_emissions[index].m_type;
        void* state = type != nullptr ? m_emitterInstance->m_emissionState->getStateObjectOf(index, type->getStateDescriptor())
                                      : nullptr;
        if (state != nullptr) {
            type->setParameters(state, ids, values, 1);
        }
    }
}

void PParticleFxEmitterInstance::setEmissionPosition(const Math::Vector4* value) {
    push(kEmissionPosition, value);
}
void PParticleFxEmitterInstance::setEmissionDirection(const Math::Vector4* value) {
    push(kEmissionDirection, value);
}
void PParticleFxEmitterInstance::setEmissionSize(const Math::Vector4* value) {
    push(kEmissionSize, value);
}
void PParticleFxEmitterInstance::setEmissionColor(const Math::Vector4* value) {
    push(kEmissionColor, value);
}
void PParticleFxEmitterInstance::setEmissionVelocity(const Math::Vector4* value) {
    push(kEmissionVelocity, value);
}
void PParticleFxEmitterInstance::setEmissionLifetime(const Math::Vector4* value) {
    push(kEmissionLifetime, value);
}
void PParticleFxEmitterInstance::setEmissionRadius(const Math::Vector4* value) {
    push(kEmissionRadius, value);
}

ZIZUZ_DEFINE_CLASS(PParticleFx, PClassDescriptorConcrete, PBase, "PParticleFx")
void PParticleFx::describeClass(PClassDescriptor*) {}

PParticleFx::~PParticleFx() {
    reset();
}

// Deletes what the entries refer to and leaves the effect empty and not alive. It can be called
// repeatedly, and is used both before a build and from the destructor. It must run while m_cluster
// is still the cluster the objects came from.
void PParticleFx::reset() {
    PWorldMatrix* shared = nullptr;
    for (PParticleFxEmitterInstance& entry : m_entries) {
        // The network instance goes before the controllers it was built from.
        deleteObject(m_cluster, entry.m_animationNetworkInstance);
        deleteObject(m_cluster, entry.m_root);
        deleteObject(m_cluster, entry.m_clipTime);
        deleteObject(m_cluster, entry.m_clipController);
        deleteObject(m_cluster, entry.m_eventTime);
        deleteObject(m_cluster, entry.m_eventController);
        deleteObject(m_cluster, entry.m_blender);
        if (PEmitterInstance* instance = entry.m_emitterInstance) {
            // The matrix and the bounds are read out first, because the instance that points to
            // them is deleted before they are.
            PWorldMatrix* matrix = instance->getLocalToWorldMatrix();
            PRendering::PMeshInstanceBounds* bounds = instance->m_meshInstanceBounds;
            deleteObject(m_cluster, instance);
            deleteObject(m_cluster, bounds);
            // The instances of an effect share one matrix, so it must be deleted just once. With
            // entries holding M, M and M, the first deletes it and records it, and the other two
            // find it equal to the recorded pointer.
            if (matrix != nullptr && matrix != shared) {
                deleteObject(m_cluster, matrix);
                shared = matrix;
            }
        }
        entry = PParticleFxEmitterInstance{};
    }
    m_entries.reset();
    m_alive = 0;
}

// Makes one entry per emitter, at the same index, so a skipped emitter leaves an entry with null
// pointers that later loops must test for. On an error the entries made so far stay in place until
// reset() deletes them.
PResult PParticleFx::buildEmitterInstances(PCluster* cluster, PArray<PParticleFxEmitter, 8>& emitters,
                                           const float position[3]) {
    reset();
    // Assigned after reset(), which still needs the previous cluster to delete the old objects.
    m_cluster = cluster;
    m_alive = 1;
    const std::uint32_t count = emitters.count();
    if (count == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    if (m_entries.resize(count) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Every entry is constructed before the loop below can return early, so reset() never meets an
    // entry with undefined pointers.
    for (PParticleFxEmitterInstance& entry : m_entries) {
        ::new (&entry) PParticleFxEmitterInstance();
    }
    PWorldMatrix* shared = nullptr;
    for (std::uint32_t index = 0; index < count; ++index) {
        PParticleFxEmitter& source = emitters[index];
        if (source.m_emitter == nullptr) {
            logPrintf(1, "Particle effect emitter %d has no PEmitter - not creating emitter instance or anim network\n",
                      static_cast<int>(index));
            continue;
        }
        if (source.m_material == nullptr && source.m_mesh == nullptr) {
            logPrintf(3,
                      "Particle effect emitter %d has no PMaterial or PMesh - not creating emitter instance or anim "
                      "network\n",
                      static_cast<int>(index));
            continue;
        }
        // A material takes precedence over a mesh, so the mesh is examined only without one. It
        // must then have exactly one segment; with none or several the build stops here.
        if (source.m_material == nullptr && source.m_mesh->m_meshSegments.count() != 1) {
            return ZE_RESULT_INVALID_ARGUMENT;
        }
        auto* instance = static_cast<PEmitterInstance*>(source.m_emitter->createInstance(cluster, nullptr));
        if (instance == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // Stored before the attach, so that an instance whose attach fails is still deleted by
        // reset().
        m_entries[index].m_emitterInstance = instance;
        PResult result;
        if (source.m_material != nullptr) {
            result = shared != nullptr ? instance->attachWithMaterial(cluster, source.m_material, shared, nullptr)
                                       : instance->attachWithMaterialAt(cluster, source.m_material, position, nullptr);
        } else {
            result = shared != nullptr ? instance->attachWithMesh(cluster, source.m_mesh, shared, nullptr)
                                       : instance->attachWithMeshAt(cluster, source.m_mesh, position, nullptr);
        }
        // The first instance attached gets a matrix made at the given position, and the following
        // ones receive that same matrix. If emitter 0 is skipped, emitter 1 makes the matrix and
        // emitter 2 shares it.
        if (shared == nullptr) {
            shared = instance->getLocalToWorldMatrix();
        }
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        if (source.m_animClip.getAnimationChannelCount() != 0 || source.m_eventList.m_events.count() != 0) {
            result = buildNetwork(cluster, source, m_entries[index], *this);
            if (result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Makes death emissions read from instances of this effect. The predecessor found in the state
// serves to identify a PEmitter, and is replaced by this effect's instance of that same emitter.
// It runs after all entries are built, because the predecessor may have a higher index than the
// emission that depends on it.
void PParticleFx::linkDeathPredecessors() {
    for (PParticleFxEmitterInstance& entry : m_entries) {
        PEmitterInstance* instance = entry.m_emitterInstance;
        PEmitter* emitter = instance != nullptr ? instance->getEmitter() : nullptr;
        if (emitter == nullptr || instance->m_emissionState == nullptr) {
            continue;
        }
        for (std::uint32_t index = 0; index < emitter->m_emissions.count(); ++index) {
            const PParticleEmissionType* type = emitter->m_emissions[index].m_type;
            if (type == nullptr || type->m_death == 0) {
                continue;
            }
            void* state = instance->m_emissionState->getStateObjectOf(index, type->getStateDescriptor());
            PEmitterInstance** predecessor = deathPredecessorOf(type, state);
            // There is nothing to match when the state names no predecessor.
            if (predecessor == nullptr || *predecessor == nullptr) {
                continue;
            }
            const PEmitter* source = (*predecessor)->getEmitter();
            for (PParticleFxEmitterInstance& other : m_entries) {
                // The first entry with the same emitter wins, also when several entries use that
                // emitter. Without a match the predecessor stays as it was.
                if (other.m_emitterInstance != nullptr && other.m_emitterInstance->getEmitter() == source) {
                    *predecessor = other.m_emitterInstance;
                    break;
                }
            }
        }
    }
}

ZIZUZ_DEFINE_CLASS(PParticleFxFactory, PClassDescriptorConcreteFixedUp, PBase, "PParticleFxFactory")
void PParticleFxFactory::describeClass(PClassDescriptor* descriptor) {
    PClassOf<PArray<PParticleFxEmitter, 8>>::get("PArray<class Zizuz::PParticle::PParticleFxEmitter, 8>");
    ZIZUZ_DATA_MEMBER(PParticleFxFactory, m_emitters, 0);
}

PParticleFxFactory::~PParticleFxFactory() {
    for (PParticleFx* effect : m_liveEffects) {
        // The player outlives neither pointer by accident: with both cleared, its destructor does
        // not call releaseEffect on a factory that is gone, and its advance() returns at once.
        if (effect->m_player != nullptr) {
            effect->m_player->m_currentEffect = nullptr;
            effect->m_player->m_factory = nullptr;
        }
        deleteObject(effect->m_cluster, effect);
    }
    m_liveEffects.reset();
}

PResult PParticleFxFactory::fixupLoaded(PInstanceList* list) {
    forEachLiveObject<PParticleFxFactory>(list, [](PParticleFxFactory& factory) {
        factory.m_materialBlock = g_defaultMaterialBlock;
        factory.m_meshBlock = g_defaultMeshBlock;
    });
    return ZE_RESULT_NO_ERROR;
}

// Builds an effect, links its death emissions, hands its instances to the budget blocks and
// records it as live. The result of the build is not passed on, so the effect returned may have
// fewer working emitters than the factory lists. Null means that there was no cluster or no memory
// for the effect itself.
PParticleFx* PParticleFxFactory::createEffect(PCluster* cluster, const float position[3]) {
    if (cluster == nullptr) {
        return nullptr;
    }
    auto* effect = createObject<PParticleFx>(cluster);
    if (effect == nullptr) {
        return nullptr;
    }
    (void)effect->buildEmitterInstances(cluster, m_emitters, position);
    effect->linkDeathPredecessors();
    for (PParticleFxEmitterInstance& entry : effect->m_entries) {
        PEmitterInstance* instance = entry.m_emitterInstance;
        if (instance == nullptr) {
            continue;
        }
        PEmitter* emitter = instance->getEmitter();
        // Emitters that generate instance data go to the mesh block and the others to the material
        // block, whatever kind of asset the entry was attached with.
        PParticleBudgetBlock* block = emitter != nullptr && emitter->generatesInstanceData() ? m_meshBlock : m_materialBlock;
        if (block == nullptr) {
            continue;
        }
        block->addEmitterInstance(instance);
        // The first effect lays its blocks out at once; later changes wait
        // for the block's next process.
        (void)block->layOut(cluster);
    }
    if (m_liveEffects.pushBack(effect) != ZE_RESULT_NO_ERROR) {
        return effect;
    }
    // Takes the largest need among the networks of all live effects, the new one included. The
    // capacity is only ever raised here: needs of 40 and 96 against a capacity of 64 raise it to
    // 96, and releasing an effect does not lower it.
    std::uint32_t slots = 0;
    for (PParticleFx* live : m_liveEffects) {
        for (PParticleFxEmitterInstance& entry : live->m_entries) {
            if (isAnimated(entry) && entry.m_animationNetworkInstance->m_slotArrayElementsRequired > slots) {
                slots = entry.m_animationNetworkInstance->m_slotArrayElementsRequired;
            }
        }
    }
    if (slots > PAnimation::getSlotElementCapacity()) {
        (void)PAnimation::setSlotElementCapacity(slots);
    }
    return effect;
}

// Removes the effect from the live list and deletes it in its own cluster. The caller must drop
// its own pointer afterwards, since m_currentEffect of the player is not cleared here.
PResult PParticleFxFactory::releaseEffect(PParticleFx* effect) {
    for (std::uint32_t index = 0; index < m_liveEffects.count(); ++index) {
        if (m_liveEffects[index] != effect) {
            continue;
        }
        const std::uint32_t last = m_liveEffects.count() - 1;
        // The last effect fills the gap, so the order of the list is not kept: releasing A from A,
        // B, C leaves C, B.
        m_liveEffects[index] = m_liveEffects[last];
        // m_count carries the kNotOwned flag beside the number of elements, so the flag is masked
        // out and put back; writing the bare number would lose it.
        m_liveEffects.m_count = (m_liveEffects.m_count & PArray<PParticleFx*>::kNotOwned) | last;
        if (last == 0) {
            m_liveEffects.reset();
        }
        effect->m_player = nullptr;
        deleteObject(effect->m_cluster, effect);
        return ZE_RESULT_NO_ERROR;
    }
    return ZE_RESULT_OBJECT_NOT_FOUND;
}

ZIZUZ_DEFINE_CLASS(PParticleFxInstance, PClassDescriptorConcreteFixedUp, PBase, "PParticleFxInstance")
void PParticleFxInstance::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PParticleFxInstance, m_factory, 0);
    ZIZUZ_DATA_MEMBER(PParticleFxInstance, m_localToWorldMatrix, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &PParticleFxInstance::getLocalToWorldMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "playOnce", &PParticleFxInstance::playOnce);
    ZIZUZ_SCRIPT_METHOD(descriptor, "playLooping", &PParticleFxInstance::playLooping);
}

PParticleFxInstance::~PParticleFxInstance() {
    // Both pointers are needed, as only the factory can take the effect off its live list before
    // deleting it.
    if (m_currentEffect != nullptr && m_factory != nullptr) {
        m_factory->releaseEffect(m_currentEffect);
    }
    m_currentEffect = nullptr;
    m_playRequested = 0;
    m_looping = 0;
}

PResult PParticleFxInstance::fixupLoaded(PInstanceList* list) {
    PCluster* cluster = list->m_cluster;
    forEachLiveObject<PParticleFxInstance>(list, [cluster](PParticleFxInstance& instance) {
        instance.m_cluster = cluster;
        instance.m_currentEffect = nullptr;
    });
    return ZE_RESULT_NO_ERROR;
}

// This only records the request; advance() starts the effect. While an effect is playing the
// request waits, and the new effect starts on the advance() after the one that released the old.
// Called during a loop, it ends the looping in the same way.
void PParticleFxInstance::playOnce() {
    m_playRequested = 1;
    m_looping = 0;
}

void PParticleFxInstance::playLooping() {
    m_playRequested = 1;
    m_looping = 1;
}

// Needs a factory, which advance() has checked. The effect receives three floats and not the
// matrix itself.
void PParticleFxInstance::startEffect() {
    // Without a matrix the effect starts at the origin.
    float position[3] = {0.0f, 0.0f, 0.0f};
    if (m_localToWorldMatrix != nullptr) {
        std::memcpy(position, m_localToWorldMatrix->m_matrix.m_elements + 8, sizeof(position));
    }
    m_currentEffect = m_factory->createEffect(m_cluster, position);
    if (m_currentEffect != nullptr) {
        // This link back lets the factory clear the player's pointers if it is destroyed first.
        m_currentEffect->m_player = this;
    }
}

// Moves the player on by at most one step per call and holds at most one effect at a time. It must
// be called repeatedly for requests to start and for finished effects to be released.
void PParticleFxInstance::advance() {
    if (m_factory == nullptr || m_cluster == nullptr) {
        return;
    }
    if (m_currentEffect == nullptr) {
        if (m_playRequested != 0) {
            startEffect();
            // Cleared even when no effect could be made, so one request gives one attempt.
            m_playRequested = 0;
        }
        return;
    }
    if (m_currentEffect->m_alive != 0) {
        return;
    }
    // Released before the restart, so a looping player does not hold two effects at once. A
    // looping restart happens in this same call and needs no new request.
    m_factory->releaseEffect(m_currentEffect);
    m_currentEffect = nullptr;
    if (m_looping != 0) {
        startEffect();
    }
}

}  // namespace PParticle
}  // namespace Zizuz
