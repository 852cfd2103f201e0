// Emitter instances: one placed copy of an emitter with its own emission
// and update states, the mesh instance that puts it in the world, and the
// view of the particles its budget block last published for drawing.
#pragma once

#include <cstdint>

#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/mesh_instance.h"

namespace Zizuz {

class PCluster;
class PInstanceList;
class PWorldMatrix;

namespace PParticle {

class PEmitter;
class PParticleBudgetBlock;
class PParticleElementConfigs;
class PStateObjects;

// What the drive publishes after a block's jobs: an all-zero view draws nothing.
struct PPublishedParticles {
    // The block's m_totalCapacity, followed by its m_particleStateIndex.
    const void* m_sharedHeader = nullptr;
    PParticleBudgetBlock* m_block = nullptr;
    const unsigned char* m_particles = nullptr;
    std::uint32_t m_stride = 0;
    const PParticleElementConfigs* m_layout = nullptr;
    std::uint32_t m_reserved[2] = {};
    std::uint32_t m_population = 0;
};

class PEmitterInstance : public PRendering::PDynamicMeshInstance {
    ZIZUZ_REFLECTED_CLASS();

    // Over the emitter's own mesh, rate 200, nothing else set.
    explicit PEmitterInstance(PEmitter* emitter);
    // Waits until the render side is done with it, leaves its budget block
    // and frees the state copies it owns.
    ~PEmitterInstance() override;

    // The renderer's per-draw record: a PGeometryContext.
    std::uint32_t getDrawDataSize(const PRendering::PRenderContext* context) override;
    // The published particles with the camera's left and up directions.
    void writeDrawData(void* destination, const PRendering::PRenderContext* context) override;

    // Sets the mesh instance up for the mesh at the world matrix, with new
    // bounds in the cluster (the box from -1 of size 2). 13 without bounds.
    PResult attach(PCluster* cluster, PGeometry::PMesh* mesh, PWorldMatrix* worldMatrix);
    // The same at a new world matrix of identity axes placed at position.
    PResult attachAt(PCluster* cluster, PGeometry::PMesh* mesh, const float position[3]);
    // Material mode: over the emitter's own mesh with a one-entry material set.
    PResult attachWithMaterial(PCluster* cluster, PRendering::PMaterial* material, PWorldMatrix* worldMatrix,
                               PEmitterInstance* templateInstance);
    PResult attachWithMaterialAt(PCluster* cluster, PRendering::PMaterial* material, const float position[3],
                                 PEmitterInstance* templateInstance);
    // Mesh mode: one copy of the one-segment mesh per particle.
    PResult attachWithMesh(PCluster* cluster, PGeometry::PMesh* mesh, PWorldMatrix* worldMatrix,
                           PEmitterInstance* templateInstance);
    PResult attachWithMeshAt(PCluster* cluster, PGeometry::PMesh* mesh, const float position[3],
                             PEmitterInstance* templateInstance);
    // Copies the states and rate from the template, else from the emitter;
    // 13 when a copy fails, 5 when the emitter's geometry is refused.
    PResult setupStates(PCluster* cluster, PEmitterInstance* templateInstance);
    // Each null template gives a null state; copies outside a cluster are owned.
    PResult cloneStates(PCluster* cluster, PStateObjects* emissionTemplate, PStateObjects* updateTemplate);
    // The frame's transform and velocity pushed into every emission state.
    void prepareFrame(float dt);
    // The size times extent the bounds are padded by.
    float getBoundsPadding();

    PEmitter* getEmitter() const;
    PWorldMatrix* getLocalToWorldMatrix() const { return m_meshInstance.m_localToWorldMatrix; }
    // Loaded instances hold their flags as true or false.
    static PResult fixupLoaded(PInstanceList* list);
    // Polls the render side's use of the instance, 1 ms at a time.
    void waitUntilIdle() const;
    void clearPublished() { m_published = PPublishedParticles{}; }

    std::uint32_t m_emissionRate = 200;
    PStateObjects* m_emissionState = nullptr;
    PStateObjects* m_updateState = nullptr;
    bool m_inheritParentVelocity = false;
    float m_instancedMeshRadius = 0.0f;
    PRendering::PMeshInstance m_meshInstance;
    PGeometry::PMaterialSet m_materialSet;
    PRendering::PMeshInstanceBounds* m_meshInstanceBounds = nullptr;
    PParticleBudgetBlock* m_budgetBlock = nullptr;

    // Not reflected.
    bool m_ownsEmissionState = false;
    bool m_ownsUpdateState = false;
    // The fraction of a particle carried to the next frame.
    float m_emissionAccumulator = 0.0f;
    PPublishedParticles m_published;
    // 0 no previous position, 1 one, 2 a velocity known.
    std::uint8_t m_velocityState = 0;
    float m_previousPosition[3] = {};
    float m_lastVelocity[3] = {};
};

// The radius of the mesh's positions around its origin: the longest
// position of every position stream of at most three floats.
float computeVertexRadius(PGeometry::PMesh& mesh);

}  // namespace PParticle
}  // namespace Zizuz
