// The three families of particle operations (emission, update, geometry):
// one static type object per operation, registered by name, that tells the
// pipeline its state class and the elements and outputs it touches, and
// runs its kernel. The list entries by which emitters name them.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_registration.h"
#include "engine/core/named_semantic.h"
#include "engine/core/named_semantic_type.h"
#include "engine/geometry/render_data_type.h"
#include "engine/particles/particle_element_layout.h"
#include "engine/particles/particle_semantic.h"

namespace Zizuz {

namespace PGeometry {
class PDataBlockD3D11;
class PDynamicMesh;
}  // namespace PGeometry

namespace PParticle {

class PEmitterInstance;
struct PGeometryContext;
struct PParticleProcessBlock;

// The identifiers of values pushed into emission states.
using PEmissionParameter = std::uint32_t;
constexpr PEmissionParameter kInstancePosition = 0;
constexpr PEmissionParameter kInstanceAxisX = 1;
constexpr PEmissionParameter kInstanceAxisY = 2;
constexpr PEmissionParameter kInstanceAxisZ = 3;
constexpr PEmissionParameter kInstanceVelocity = 4;
constexpr PEmissionParameter kEmissionPosition = 5;
constexpr PEmissionParameter kEmissionDirection = 6;
constexpr PEmissionParameter kEmissionVelocity = 7;
constexpr PEmissionParameter kEmissionSize = 8;
constexpr PEmissionParameter kEmissionColor = 9;
constexpr PEmissionParameter kEmissionLifetime = 10;
constexpr PEmissionParameter kEmissionRadius = 11;

template <class T>
class PParticleProcessType : public PNamedSemantic<T> {
public:
    explicit PParticleProcessType(const char* name) : PNamedSemantic<T>(name) {}
    virtual ~PParticleProcessType() = default;

    // The class of the operation's state objects.
    virtual PClassDescriptor* getStateDescriptor() const { return getPBaseClassDescriptor(); }
    virtual void prepareState(void* /*state*/) const {}
    // False for a state the kernel cannot run with (a division by zero or a
    // read past an element); the emitter is refused at set-up.
    virtual bool acceptsState(const void* /*state*/) const { return true; }
};

class PParticleEmissionType : public PParticleProcessType<PParticleEmissionType> {
public:
    explicit PParticleEmissionType(const char* name) : PParticleProcessType(name) {}

    // Initialises count particles from the block's m_particleCount on and
    // returns how many it initialised. seed is the job's counter.
    virtual std::uint32_t emit(PParticleProcessBlock& /*particles*/, std::uint32_t /*count*/,
                               std::uint32_t& /*seed*/, void* /*state*/, std::uint32_t /*elementOffset*/) const {
        return 0;
    }
    // Copies the values of the identifiers it accepts into the state.
    virtual void setParameters(void* /*state*/, const PEmissionParameter* /*ids*/, const void* const* /*values*/,
                               std::uint32_t /*count*/) const {}
    // The instance whose dead particles feed this one, and how many each
    // spawns; null for ordinary emissions.
    virtual PEmitterInstance* getDeathSource(std::uint32_t& /*multiplier*/, void* /*state*/) const {
        return nullptr;
    }
    virtual float getMaxSize(const void* /*state*/) const { return 0.0f; }

    // The written element for index 0, else null.
    PParticleElementType* getElementType(std::uint32_t index) const { return index == 0 ? m_element : nullptr; }
    // False when the written element is missing from the layout.
    bool resolveElementOffset(const PParticleElementConfigs& layout, std::uint32_t* offset) const;

    PParticleElementType* m_element = nullptr;
    // 1 for the operations that spawn from another emitter's dead particles.
    std::uint32_t m_death = 0;
};

class PParticleUpdateType : public PParticleProcessType<PParticleUpdateType> {
public:
    static constexpr std::uint32_t kRead = 1;
    static constexpr std::uint32_t kWritten = 2;

    explicit PParticleUpdateType(const char* name) : PParticleProcessType(name) {}

    // Advances every record of the block by its m_timeStep.
    virtual void update(PParticleProcessBlock& /*block*/, void* /*state*/, const std::uint8_t* /*offsets*/) const {}
    virtual float getMaxSize(const void* /*state*/, const PEmitterInstance* /*instance*/) const { return 0.0f; }

    // Bit i set when slot i's element is in the layout, its offset written
    // to offsets[i]; absent ones keep the caller's value.
    std::uint32_t resolveElementOffsets(const PParticleElementConfigs& layout, std::uint32_t offsets[4]) const;

    PParticleElementType* m_elements[4] = {};
    std::uint32_t m_access[4] = {};
};

class PParticleGeomGenType : public PParticleProcessType<PParticleGeomGenType> {
public:
    static constexpr std::uint8_t kKindQuadPositions = 1;
    static constexpr std::uint8_t kKindInstanceTransforms = 2;
    static constexpr std::uint8_t kKindAttributes = 4;

    PParticleGeomGenType(const char* name, std::uint8_t verticesPerParticle, std::uint32_t furtherCount)
        : PParticleProcessType(name), m_verticesPerParticle(verticesPerParticle), m_furtherCount(furtherCount) {}

    // How far the geometry of a particle of size 1 reaches from its position.
    virtual float getMaxExtent(const void* /*state*/, const PEmitterInstance* /*instance*/) const { return 0.0f; }
    // Writes the particles of the context into the mapped stream.
    virtual void generate(const PGeometryContext& /*context*/, PGeometry::PDataBlockD3D11& /*stream*/,
                          const std::int32_t* /*offsets*/, const void* /*state*/) const {}

    // The bytes the kernel writes into its stream per particle.
    virtual std::uint64_t getOutputBytesPerParticle(std::uint32_t streamStride) const {
        return std::uint64_t{m_verticesPerParticle} * streamStride;
    }

    // Position i is -1 unless slot i's element is listed by the emitter and
    // present in the layout; bit i of the result marks those found.
    std::uint32_t resolveElementOffsets(const PParticleElementConfigs& layout,
                                        const PArray<PParticleElementType*>& emitterElements,
                                        std::int32_t offsets[4]) const;
    PGeometry::PRenderDataType* getOutputType(std::uint32_t index) const {
        return index < 4 ? m_outputs[index] : nullptr;
    }
    // The index of the stream of the dynamic mesh that holds the first output.
    std::uint32_t getOutputStreamIndex(const PGeometry::PDynamicMesh& mesh) const;
    bool outputsInstanceData() const;

    PParticleElementType* m_inputs[4] = {};
    PGeometry::PRenderDataType* m_outputs[4] = {};
    std::uint8_t m_verticesPerParticle;
    std::uint8_t m_kind = kKindAttributes;
    // Bits of the input slots the kernel cannot do without.
    std::uint8_t m_requiredInputs = 0;
    std::uint32_t m_furtherCount;
};

using PParticleEmissionRegistry = PParticleSemanticDescriptor<PParticleEmissionType>;
using PParticleUpdateRegistry = PParticleSemanticDescriptor<PParticleUpdateType>;
using PParticleGeomGenRegistry = PParticleSemanticDescriptor<PParticleGeomGenType>;

PNamedSemanticDescriptor* getParticleEmissionTypeDescriptor();
PNamedSemanticDescriptor* getParticleUpdateTypeDescriptor();
PNamedSemanticDescriptor* getParticleGeomGenTypeDescriptor();

// The entries of an emitter's three operation lists.
class PParticleEmission : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PParticleEmissionType* m_type = nullptr;
    std::uint8_t m_index = 255;
};

class PParticleUpdate : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PParticleUpdateType* m_type = nullptr;
    std::uint8_t m_index = 255;
};

class PParticleGeomGen : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PParticleGeomGenType* m_type = nullptr;
    std::uint8_t m_index = 255;
};

}  // namespace PParticle
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PParticle::PParticleEmissionType, PParticle::getParticleEmissionTypeDescriptor)
ZIZUZ_NAMED_SEMANTIC_TYPE(PParticle::PParticleUpdateType, PParticle::getParticleUpdateTypeDescriptor)
ZIZUZ_NAMED_SEMANTIC_TYPE(PParticle::PParticleGeomGenType, PParticle::getParticleGeomGenTypeDescriptor)
