// Emitter instances: set-up, per-frame preparation and the per-draw record.
#include "engine/particles/emitter_instance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/caller.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/thread.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/particles/emitter.h"
#include "engine/particles/geometry_context.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/particles/state_objects.h"
#include "engine/rendering/pending_use.h"
#include "engine/rendering/render_context.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PParticle {
namespace {

// A vector of length zero is left as it is, so no division by zero can put NaNs into an axis. A
// caller may therefore get back a zero vector instead of a unit one.
void normalise(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

// Without arguments an instance is made over the default emitter.
bool placeholder(void* objectStart) {
    // Returning false here means nothing was constructed at objectStart. On success the memory
    // holds a full instance bound to the shared default emitter.
    auto* emitter = static_cast<PEmitter*>(PClassDescriptor::getDefaultInstance(PEmitter::getStaticClassDescriptor()));
    if (emitter == nullptr) {
        return false;
    }
    ::new (objectStart) PEmitterInstance(emitter);
    return true;
}

// Gives null both for a null cluster and for a failed create, so callers need one check. The
// result is taken as a PBase before the cast down to T, which keeps the pointer right if PBase
// does not sit at the start of T.
template <class T>
T* createInCluster(PCluster* cluster) {
    if (cluster == nullptr) {
        return nullptr;
    }
    return static_cast<T*>(static_cast<PBase*>(cluster->create(1, T::getStaticClassDescriptor(), 0)));
}

}  // namespace

// The constructor needs an emitter, so the class is registered with placeholder as the way to
// build one without arguments. The velocity history, the ownership flags and the published
// particle record are not registered below.
ZIZUZ_DEFINE_CLASS(PEmitterInstance, PClassDescriptorWithoutDefaultConstructor, PRendering::PDynamicMeshInstance,
                   "PEmitterInstance", &placeholder)
void PEmitterInstance::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PEmitterInstance, m_emissionRate, 0);
    ZIZUZ_DATA_MEMBER(PEmitterInstance, m_emissionState, 0);
    ZIZUZ_DATA_MEMBER(PEmitterInstance, m_updateState, 0);
    ZIZUZ_DATA_MEMBER(PEmitterInstance, m_inheritParentVelocity, 0);
    ZIZUZ_DATA_MEMBER(PEmitterInstance, m_instancedMeshRadius, 0);
    ZIZUZ_DATA_MEMBER(PEmitterInstance, m_meshInstance, 0);
    ZIZUZ_DATA_MEMBER(PEmitterInstance, m_materialSet, 0);
    ZIZUZ_DATA_MEMBER(PEmitterInstance, m_meshInstanceBounds, 0);
    ZIZUZ_DATA_MEMBER(PEmitterInstance, m_budgetBlock, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &PEmitterInstance::getLocalToWorldMatrix);
}

// A null emitter is accepted: the mesh instance then starts without a mesh, and methods that call
// getEmitter have to test its result.
PEmitterInstance::PEmitterInstance(PEmitter* emitter)
    : PDynamicMeshInstance(getStaticClassDescriptor(), emitter),
      m_meshInstance(emitter != nullptr ? emitter->m_mesh : nullptr) {}

PEmitterInstance::~PEmitterInstance() {
    // This must come first: while a pending use is counted, something may still be reading the
    // states and members released below.
    waitUntilIdle();
    if (m_budgetBlock != nullptr) {
        m_budgetBlock->removeEmitterInstance(this);
    }
    // Only states flagged as owned are released. cloneStates sets the flags for copies made
    // without a cluster; the others are just dropped here.
    if (m_ownsEmissionState) {
        PStateObjects::releaseStateObjects(m_emissionState);
    }
    if (m_ownsUpdateState) {
        PStateObjects::releaseStateObjects(m_updateState);
    }
    // In material mode the mesh instance points at the material set inside this same object. The
    // link is cut so that the mesh instance does not enter its own destruction with a pointer to a
    // sibling member.
    if (m_meshInstance.m_materialSet == &m_materialSet) {
        m_meshInstance.m_materialSet = nullptr;
    }
}

PEmitter* PEmitterInstance::getEmitter() const {
    return static_cast<PEmitter*>(m_dynamicMesh);
}

// Polls and sleeps until the count falls to zero, blocking the calling thread. It must not be
// called by a thread that holds one of the pending uses itself, since the count could then not
// reach zero.
void PEmitterInstance::waitUntilIdle() const {
    while (PRendering::readPendingUse(&m_pendingUseCount) > 0) {
        Zizuz::sleep(1);
    }
}

// Has to match the type that writeDrawData constructs, because the destination is expected to hold
// this many bytes.
std::uint32_t PEmitterInstance::getDrawDataSize(const PRendering::PRenderContext*) {
    return sizeof(PGeometryContext);
}

// Builds the record in place from the camera axes and the published particle data. Only the
// pointers to particles and layout are stored, so the published data must outlive the draw; the
// pending use count is what waitUntilIdle watches for that.
void PEmitterInstance::writeDrawData(void* destination, const PRendering::PRenderContext* context) {
    auto* geometry = ::new (destination) PGeometryContext();
    // Records are in world space. The camera looks along its -z with x to its
    // right: its left is -x.
    float left[3] = {-1.0f, 0.0f, 0.0f};
    float up[3] = {0.0f, 1.0f, 0.0f};
    if (context != nullptr && context->m_cameraMatrix != nullptr) {
        const float* camera = context->m_cameraMatrix;
        // The camera's x axis is read from elements 0 to 2 and its y axis from elements 4 to 6.
        // Without a context or a camera matrix the world axes set above are used.
        for (int axis = 0; axis < 3; ++axis) {
            left[axis] = -camera[axis];
            up[axis] = camera[4 + axis];
        }
    }
    // An upside-down camera gets both axes negated, which is a half turn in the view plane and
    // keeps their handedness. For example left (-1,0,0) with up (0,-1,0) becomes (1,0,0) with
    // (0,1,0).
    if (up[1] < 0.0f) {
        for (int axis = 0; axis < 3; ++axis) {
            left[axis] = -left[axis];
            up[axis] = -up[axis];
        }
    }
    // Takes any scale in the camera matrix out of the axes, so it does not change the size of the
    // particles.
    normalise(left);
    normalise(up);
    for (int axis = 0; axis < 3; ++axis) {
        geometry->crossLeftCamera[axis] = left[axis];
        geometry->crossUpCamera[axis] = up[axis];
    }
    geometry->m_particles = m_published.m_particles;
    geometry->m_layout = m_published.m_layout;
    // Without a particle buffer the count is forced to zero, whatever population was published, so
    // a reader that loops over the count does not touch the null pointer.
    geometry->m_count = m_published.m_particles != nullptr ? m_published.m_population : 0;
    geometry->m_stride = m_published.m_stride;
    geometry->m_drawOrder = nullptr;
}

// Shared first step of the attach variants: sets the mesh, the matrix and the bounds, then links
// the mesh instance back to this object. A null mesh keeps the one already set, which after
// construction is the emitter's. The bounds are created in the cluster, so a null cluster ends in
// the out of memory result.
PResult PEmitterInstance::attach(PCluster* cluster, PGeometry::PMesh* mesh, PWorldMatrix* worldMatrix) {
    if (mesh != nullptr && m_meshInstance.m_mesh != mesh && m_meshInstance.setMesh(mesh) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    m_meshInstance.m_localToWorldMatrix = worldMatrix;
    // The particles are written in world space: the mesh is drawn unplaced,
    // and the emissions follow the matrix.
    m_meshInstance.m_flags |= PRendering::PMeshInstance::kFlagIgnoreWorldMatrix;
    auto* bounds = createInCluster<PRendering::PMeshInstanceBounds>(cluster);
    if (bounds == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    bounds->attachTo(m_meshInstance);
    // Like the mesh, the bounds are left unplaced, as the particles are already in world space.
    // The starting box runs from -1 to 1 on each axis.
    bounds->m_worldMatrix = nullptr;
    for (int axis = 0; axis < 3; ++axis) {
        bounds->m_min[axis] = -1.0f;
        bounds->m_size[axis] = 2.0f;
    }
    m_meshInstance.m_dynamicMeshInstance = this;
    return ZE_RESULT_NO_ERROR;
}

// Makes a matrix in the cluster that holds just the given position and attaches with it.
// prepareFrame reads that matrix each time, so moving it later moves the emissions.
PResult PEmitterInstance::attachAt(PCluster* cluster, PGeometry::PMesh* mesh, const float position[3]) {
    auto* matrix = createInCluster<PWorldMatrix>(cluster);
    if (matrix == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    matrix->m_matrix = PMatrix4x3{};
    matrix->m_matrix.setTranslation(Math::Vector3(position[0], position[1], position[2]));
    return attach(cluster, mesh, matrix);
}

namespace {

// Makes the set hold exactly one material: the given one, or the first it had if none is given.
// With neither, the single entry is null.
PResult finishMaterialMode(PEmitterInstance& instance, PRendering::PMaterial* material) {
    PSharray<PRendering::PMaterial*>& materials = instance.m_materialSet.m_materials;
    // Must be read before the reset below, which empties the array it comes from.
    PRendering::PMaterial* first = materials.count() != 0 ? materials[0] : nullptr;
    materials.reset();
    // The count and the single slot are written directly and belong together: one entry is kept in
    // the union itself, without a separate allocation.
    materials.m_count = 1;
    materials.m_u.m_single = material != nullptr ? material : first;
    instance.m_meshInstance.m_materialSet = &instance.m_materialSet;
    instance.m_meshInstance.m_instanceSegment = nullptr;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

// Draws with the emitter's own mesh and one material. States are set up last, since setupStates
// picks up the bounds that attach created; a failed attach returns before any state is cloned.
PResult PEmitterInstance::attachWithMaterial(PCluster* cluster, PRendering::PMaterial* material,
                                             PWorldMatrix* worldMatrix, PEmitterInstance* templateInstance) {
    PEmitter* emitter = getEmitter();
    PResult result = attach(cluster, emitter != nullptr ? emitter->m_mesh : nullptr, worldMatrix);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    finishMaterialMode(*this, material);
    return setupStates(cluster, templateInstance);
}

PResult PEmitterInstance::attachWithMaterialAt(PCluster* cluster, PRendering::PMaterial* material,
                                               const float position[3], PEmitterInstance* templateInstance) {
    PEmitter* emitter = getEmitter();
    PResult result = attachAt(cluster, emitter != nullptr ? emitter->m_mesh : nullptr, position);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    finishMaterialMode(*this, material);
    return setupStates(cluster, templateInstance);
}

namespace {

// Here the mesh instance keeps the mesh to be repeated, while the instance segment is the first
// segment of the emitter's own mesh. The radius is measured once, at attach time, and is zero
// without a mesh.
void finishMeshMode(PEmitterInstance& instance, PGeometry::PMesh* mesh) {
    instance.m_instancedMeshRadius = mesh != nullptr ? computeVertexRadius(*mesh) : 0.0f;
    PEmitter* emitter = instance.getEmitter();
    instance.m_meshInstance.m_instanceSegment =
        emitter != nullptr && emitter->m_mesh != nullptr ? emitter->m_mesh->m_meshSegments.m_els : nullptr;
}

}  // namespace

// Same order as the material variant, but the caller's mesh replaces the emitter's in the mesh
// instance and the material set is left alone.
PResult PEmitterInstance::attachWithMesh(PCluster* cluster, PGeometry::PMesh* mesh, PWorldMatrix* worldMatrix,
                                         PEmitterInstance* templateInstance) {
    PResult result = attach(cluster, mesh, worldMatrix);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    finishMeshMode(*this, mesh);
    return setupStates(cluster, templateInstance);
}

PResult PEmitterInstance::attachWithMeshAt(PCluster* cluster, PGeometry::PMesh* mesh, const float position[3],
                                           PEmitterInstance* templateInstance) {
    PResult result = attachAt(cluster, mesh, position);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    finishMeshMode(*this, mesh);
    return setupStates(cluster, templateInstance);
}

// States and rate come from the template instance if there is one, else from the emitter. A
// template with a null state gives a null state; there is no fallback to the emitter for that
// slot. With neither source the rate is 200.
PResult PEmitterInstance::setupStates(PCluster* cluster, PEmitterInstance* templateInstance) {
    PEmitter* emitter = getEmitter();
    PStateObjects* emission = templateInstance != nullptr ? templateInstance->m_emissionState
                                                          : (emitter != nullptr ? emitter->m_emissionState : nullptr);
    PStateObjects* update = templateInstance != nullptr ? templateInstance->m_updateState
                                                        : (emitter != nullptr ? emitter->m_updateState : nullptr);
    PResult result = cloneStates(cluster, emission, update);
    m_meshInstanceBounds = m_meshInstance.m_bounds;
    m_emissionRate = templateInstance != nullptr ? templateInstance->m_emissionRate
                                                 : (emitter != nullptr ? emitter->m_emissionRate : 200);
    if (result == ZE_RESULT_NO_ERROR && emitter != nullptr) {
        // Refused states are logged here and left out of the compiled list.
        (void)emitter->checkStates(m_emissionState, m_updateState);
    }
    // Unlike a refused state, refused geometry fails the whole set-up, although the cloned states
    // stay in place.
    if (result == ZE_RESULT_NO_ERROR && emitter != nullptr && !emitter->checkGeometry()) {
        result = ZE_RESULT_INVALID_ARGUMENT;
    }
    return result;
}

// Handles the two slots independently: if one clone fails, the other is still tried and out of
// memory is reported at the end. A null template empties its slot.
PResult PEmitterInstance::cloneStates(PCluster* cluster, PStateObjects* emissionTemplate,
                                      PStateObjects* updateTemplate) {
    PResult result = ZE_RESULT_NO_ERROR;
    struct Slot {
        PStateObjects** m_state;
        bool* m_owned;
        PStateObjects* m_template;
    };
    for (const Slot& slot : {Slot{&m_emissionState, &m_ownsEmissionState, emissionTemplate},
                             Slot{&m_updateState, &m_ownsUpdateState, updateTemplate}}) {
        PStateObjects* copy = nullptr;
        if (slot.m_template != nullptr) {
            // The copy is made before the old state is released. A failure therefore leaves that
            // slot and its flag untouched, and the template may even be the state being replaced.
            copy = PStateObjects::cloneStateObjects(slot.m_template, cluster);
            if (copy == nullptr) {
                result = ZE_RESULT_OUT_OF_MEMORY;
                continue;
            }
        }
        if (*slot.m_owned) {
            PStateObjects::releaseStateObjects(*slot.m_state);
        }
        *slot.m_state = copy;
        *slot.m_owned = copy != nullptr && cluster == nullptr;
    }
    return result;
}

// Passes the current placement and velocity to the emission states, so it has to run before the
// frame's particles are emitted. Without a usable matrix the emissions get the origin, the unit
// axes and zero velocity.
void PEmitterInstance::prepareFrame(float dt) {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float axisX[3] = {1.0f, 0.0f, 0.0f};
    float axisY[3] = {0.0f, 1.0f, 0.0f};
    float axisZ[3] = {0.0f, 0.0f, 1.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    std::uint8_t state = 0;
    const PWorldMatrix* world = m_meshInstance.m_localToWorldMatrix;
    if ((m_meshInstance.m_flags & PRendering::PMeshInstance::kFlagIgnoreWorldMatrix) != 0 && world != nullptr) {
        const float* m = world->m_matrix.m_elements;
        // The x axis sits in the fourth element of each group of four, while y, z and the position
        // fill the first three of groups one, two and three. So y is m[0..2], z is m[4..6], the
        // position is m[8..10] and x is m[3], m[7], m[11].
        const float x[3] = {m[3], m[7], m[11]};
        const float y[3] = {m[0], m[1], m[2]};
        const float z[3] = {m[4], m[5], m[6]};
        for (int axis = 0; axis < 3; ++axis) {
            position[axis] = m[8 + axis];
            axisX[axis] = x[axis];
            axisY[axis] = y[axis];
            axisZ[axis] = z[axis];
        }
        normalise(axisX);
        normalise(axisY);
        normalise(axisZ);
        if (m_inheritParentVelocity) {
            // State 0 has no earlier position, 1 has a position, 2 also has a velocity to average
            // with. With dt 0.5 and x at 0, 1, 3, the first frame gives 0, the second (1 - 0) * 2
            // = 2, and the third, measuring 4, gives (4 + 2) / 2 = 3.
            state = m_velocityState;
            // A step of zero keeps the state and the previous position and passes on zero
            // velocity, so the next real step measures from the last recorded position.
            if (dt > 0.0f) {
                const float k = 1.0f / dt;
                if (m_velocityState != 0) {
                    float now[3];
                    for (int axis = 0; axis < 3; ++axis) {
                        now[axis] = (position[axis] - m_previousPosition[axis]) * k;
                    }
                    for (int axis = 0; axis < 3; ++axis) {
                        velocity[axis] = m_velocityState == 1 ? now[axis] : (now[axis] + m_lastVelocity[axis]) * 0.5f;
                        m_lastVelocity[axis] = now[axis];
                    }
                }
                for (int axis = 0; axis < 3; ++axis) {
                    m_previousPosition[axis] = position[axis];
                }
                state = m_velocityState == 0 ? 1 : 2;
            }
        }
    }
    // Stored before the early return below. If the matrix is missing or inheritance is off, the
    // state is 0 here, which restarts the history and stops a stale position from producing a
    // velocity jump later.
    m_velocityState = state;
    PEmitter* emitter = getEmitter();
    if (m_emissionState == nullptr || emitter == nullptr) {
        return;
    }
    const PEmissionParameter ids[5] = {kInstancePosition, kInstanceAxisX, kInstanceAxisY, kInstanceAxisZ,
                                       kInstanceVelocity};
    // Matches ids entry by entry. The pointers refer to locals, so they are valid only until this
    // call returns.
    const void* values[5] = {position, axisX, axisY, axisZ, velocity};
    // Counting down with the test before the decrement is fine for an unsigned index and does
    // nothing on an empty list. The index also selects the state object, so the state block must
    // follow the emitter's emission order.
    for (std::uint32_t index = emitter->m_emissions.count(); index-- > 0;) {
        const PParticleEmissionType* type = emitter->m_emissions[index].m_type;
        if (type == nullptr) {
            continue;
        }
        void* stateObject = m_emissionState->getStateObjectOf(index, type->getStateDescriptor());
        if (stateObject != nullptr) {
            type->setParameters(stateObject, ids, values, 5);
        }
    }
}

// Upper estimate of how far a particle's geometry reaches past its position: the largest size
// times the largest extent per unit of size. A size of 2 with an extent of 0.5 pads by 1. Without
// geometry operations the result is 0.
float PEmitterInstance::getBoundsPadding() {
    PEmitter* emitter = getEmitter();
    if (emitter == nullptr) {
        return 0.0f;
    }
    float extent = 0.0f;
    for (std::uint32_t index = 0; index < emitter->m_geomGens.count(); ++index) {
        if (const PParticleGeomGenType* type = emitter->m_geomGens[index].m_type) {
            // Geometry states are read from the emitter, which all its instances share; the
            // emission and update states below are this instance's own copies.
            extent = std::max(extent, type->getMaxExtent(emitter->geomGenState(index), this));
        }
    }
    // Starts from the default size, so particles whose size no operation sets are covered too.
    float size = getSizeElement()->m_defaultValue.m_size;
    for (std::uint32_t index = 0; index < emitter->m_emissions.count(); ++index) {
        const PParticleEmissionType* type = emitter->m_emissions[index].m_type;
        if (type != nullptr && m_emissionState != nullptr) {
            size = std::max(size, type->getMaxSize(m_emissionState->getStateObjectOf(index, type->getStateDescriptor())));
        }
    }
    for (std::uint32_t index = 0; index < emitter->m_updates.count(); ++index) {
        const PParticleUpdateType* type = emitter->m_updates[index].m_type;
        if (type != nullptr && m_updateState != nullptr) {
            size = std::max(size,
                            type->getMaxSize(m_updateState->getStateObjectOf(index, type->getStateDescriptor()), this));
        }
    }
    return size * extent;
}

// Largest distance of a vertex from the mesh's origin, not from its centre, over all readable
// position streams. Blocks that cannot be mapped are skipped, so a mesh with no readable positions
// gives 0.
float computeVertexRadius(PGeometry::PMesh& mesh) {
    float largest = 0.0f;
    for (PGeometry::PMeshSegment& segment : mesh.m_meshSegments) {
        for (PGeometry::PDataBlockD3D11& block : segment.m_vertexData) {
            for (const PGeometry::PVertexStream& stream : block.m_streams) {
                // Float positions of one to three components.
                if (stream.m_renderDataType != &PGeometry::g_renderDataTypeVertex || stream.m_type > 2) {
                    continue;
                }
                PGeometry::PMappedRegion region;
                if (block.mapCurrentBufferForRead(region) != ZE_RESULT_NO_ERROR || region.m_data == nullptr) {
                    continue;
                }
                // Type 0 is one component and type 2 is three, hence the added one.
                const std::uint32_t components = stream.m_type + 1u;
                for (std::uint32_t vertex = 0; vertex < block.m_elementCount; ++vertex) {
                    // Computed in 64 bits so that a large vertex index times the stride cannot
                    // wrap. With stride 32 and offset 12, vertex 2 starts at 76 and needs 88 bytes
                    // for three components; as offsets only grow, the first one past the end stops
                    // the loop.
                    const std::uint64_t at = std::uint64_t{vertex} * block.m_stride + stream.m_offset;
                    if (at + components * 4u > region.m_size) {
                        break;
                    }
                    // Components the stream lacks stay zero and add nothing to the length. The
                    // copy avoids any demand on the alignment of the source.
                    float value[3] = {0.0f, 0.0f, 0.0f};
                    std::memcpy(value, static_cast<const unsigned char*>(region.m_data) + at, components * 4u);
                    // Squared lengths are compared, so a single square root at the end is enough.
                    largest = std::max(largest, value[0] * value[0] + value[1] * value[1] + value[2] * value[2]);
                }
                // Reached after an early break as well, which keeps each successful mapping of
                // readable data paired with an unmap before the next stream maps the block again.
                block.unmapReadBuffer(block.m_currentBuffer);
            }
        }
    }
    return std::sqrt(largest);
}

}  // namespace PParticle
}  // namespace Zizuz
