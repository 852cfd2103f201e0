// Emitters: the shared definition of a particle system as cluster files
// carry it (element types, the three operation lists with their default
// states, capacity and vertices per particle), drawn as a dynamic mesh whose
// streams it fills from the live particles of the instance being drawn.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/geometry/dynamic_mesh.h"
#include "engine/particles/particle_elements.h"
#include "engine/particles/particle_process_type.h"
#include "engine/particles/state_objects.h"

namespace Zizuz {

class PInstanceList;

namespace PRendering {
class PMaterial;
}

namespace PParticle {

struct PGeometryContext;

class PEmitter : public PGeometry::PDynamicMesh {
    ZIZUZ_REFLECTED_CLASS();

    PEmitter() = default;
    // Frees the state blocks it owns, then its lists.
    ~PEmitter() override;

    // The given instance, else a new PEmitterInstance over this emitter in
    // the cluster (on the heap without one); null without memory.
    PRendering::PDynamicMeshInstance* createInstance(PCluster* cluster,
                                                     PRendering::PDynamicMeshInstance* existing) override;
    // Sizes the blocks for the particles of the draw (userData is its
    // geometry context), bounded by the segment's room, then places them.
    PResult prepareSegment(PRendering::PRenderInterface* renderInterface, void** fillResult,
                           std::uint32_t* instanceCount, std::uint32_t segment, void* userData,
                           PGeometry::PDataBlockD3D11* const* blocks, std::uint32_t blockCount,
                           PGeometry::PIndexDataBlockD3D11* indexBlock) override;
    // The geometry of the context's particles into the mapped streams,
    // sorted first when asked; every block's count becomes particles x
    // vertices per particle. Always complete on return.
    void* fillSegment(std::uint32_t segment, void* userData, PGeometry::PDataBlockD3D11* const* blocks,
                      std::uint32_t blockCount, PGeometry::PIndexDataBlockD3D11* indexBlock) override;
    void fillSegmentDeferred(std::uint32_t segment, void* userData, PGeometry::PDataBlockD3D11* const* blocks,
                             std::uint32_t blockCount, PGeometry::PIndexDataBlockD3D11* indexBlock,
                             const PGeometry::PFillCompletion& completion) override;
    void waitForFill(void*) override {}

    // True when a geometry operation writes per-instance data: the emitter
    // draws one mesh per particle.
    bool generatesInstanceData() const;
    // False, with a log line, when a geometry operation lacks a required
    // input element or has a state it cannot draw with; such an emitter
    // draws nothing.
    bool checkGeometry();
    // False, with a log line for each, when an emission or update state of
    // the blocks is one its kernel cannot run with (a tile grid without
    // columns, an envelope factor past the fourth); the simulation leaves
    // such operations out.
    bool checkStates(PStateObjects* emission, PStateObjects* update) const;
    // The state object of geometry operation index, or null.
    void* geomGenState(std::uint32_t index) const;

    // Installs the given blocks as the emitter's own (freed with it).
    void adoptStates(PStateObjects* emission, PStateObjects* update, PStateObjects* geomGen);

    // Without a segment list the dynamic mesh draws m_segment.
    void useOwnSegment();
    // Loaded emitters draw through their own segment and are checked.
    static PResult fixupLoaded(PInstanceList* list);

    PRendering::PMaterial* m_defaultMaterial = nullptr;
    PGeometry::PMesh* m_defaultMesh = nullptr;
    PDynamicSegmentDesc m_segment;
    std::uint32_t m_particleSystemSize = 0;
    std::uint32_t m_emissionRate = 200;
    PArray<PParticleElementType*> m_elements;
    PArray<PParticleEmission> m_emissions;
    PArray<PParticleUpdate> m_updates;
    PArray<PParticleGeomGen> m_geomGens;
    std::uint8_t m_vertsOutPerIn = 0;
    bool m_sortParticles = false;
    PStateObjects* m_emissionState = nullptr;
    PStateObjects* m_updateState = nullptr;
    PStateObjects* m_geomGenState = nullptr;

    // Not reflected.
    bool m_ownsEmissionState = false;
    bool m_ownsUpdateState = false;
    bool m_ownsGeomGenState = false;
    // Set by checkGeometry.
    bool m_geometryRefused = false;
};

}  // namespace PParticle
}  // namespace Zizuz
