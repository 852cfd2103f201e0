// Instanced drawing of the field: the instance groups that repeated map
// objects are sorted into each frame, the job that writes a group's
// transforms on the worker pool, and the point-light instances. One
// instance element is 64 bytes: the first three rows of the transposed
// transform ("InstanceTransform0-2") and "InstanceColor" (fade, side, 0).
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/vector_math.h"
#include "engine/scene/ring_buffered_job.h"
#include "game/field/plant_file.h"

class FieldMap;
class ObjectBase;

namespace Zizuz::PGeometry {
class PMeshSegment;
class PDataBlockD3D11;
}  // namespace Zizuz::PGeometry

namespace Zizuz::PRendering {
class PMeshInstance;
class PMeshInstanceBounds;
}  // namespace Zizuz::PRendering

struct InstanceElement {
    float rows[3][4];
    float colour[4];
};
static_assert(sizeof(InstanceElement) == 64, "an instance element is 64 bytes");

// The transposed transform's first three rows, then the colour.
void writeInstanceElement(InstanceElement& out, const Zizuz::Math::Matrix4& transform, float x, float y, float w);
// A 4x4 transpose, as the renderer's instance streams take their matrices.
void transposeMatrix(Zizuz::Math::Matrix4& out, const Zizuz::Math::Matrix4& matrix);

struct InstanceGroup {
    static constexpr std::uint32_t kCapacity = 100;
    static constexpr std::uint32_t kRingSlots = 4;
    static constexpr std::uint32_t kBufferedCopies = 3;
    // kCapacity entries, made with the data blocks.
    ObjectBase** objects = nullptr;
    std::int32_t variant = 0;
    std::uint8_t background = 0;
    std::uint32_t count = 0;
    std::uint32_t visibleCount = 0;
    // Each slot's segment carries one data block of 100 elements.
    Zizuz::PGeometry::PMeshSegment* slots[kRingSlots] = {};
    std::uint32_t ringSlot = 0;
};

// The pass kinds of a fill.
enum InstancePass : std::int32_t { kInstancePassMain = 0, kInstancePassShadow = 1, kInstancePassReflection = 2 };

class FillInstanceObjDataBlockJob : public Zizuz::PRingBufferedThreadPoolJob {
public:
    FillInstanceObjDataBlockJob(Zizuz::PPreprocessRingBufferBlock* block, FieldMap* field, InstanceGroup* group,
                                std::int32_t passKind)
        : PRingBufferedThreadPoolJob("FillInstanceObjDataBlockJob", block),
          m_field(field),
          m_group(group),
          m_passKind(passKind) {}
    ~FillInstanceObjDataBlockJob() override = default;
    void execute(void* scratch, std::uint32_t scratchSize, std::uint32_t workerIndex) override;
    // The whole fill of one group; the ring block is given back on every exit.
    void run();

    FieldMap* m_field;
    InstanceGroup* m_group;
    std::int32_t m_passKind;
};

// One point light of the frame.
struct PointLightEntry {
    Zizuz::Math::Vector3 position = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float radius = 0.0f;
    float colour[3] = {};
    std::uint32_t colourWord = 0;
    std::uint8_t visible = 0;
    float boxMin[3] = {};
    float boxSize[3] = {};
};

// The light flag bit of a time type; 0 for types without one (7-9, 14 and more).
std::uint16_t lightTimeBit(std::int32_t timeType);

// What the field map keeps for instanced drawing.
struct FieldInstancing {
    static constexpr std::uint32_t kGroupCount = 150;
    static constexpr std::uint32_t kLightCapacity = 460;
    static constexpr std::uint32_t kMapLightLimit = 300;

    FieldInstancing() = default;
    // Plants' transforms, the groups' blocks and the light blocks that remain.
    ~FieldInstancing();
    FieldInstancing(const FieldInstancing&) = delete;
    FieldInstancing& operator=(const FieldInstancing&) = delete;
    void releaseGroups();
    void releaseLights();

    InstanceGroup groups[kGroupCount];
    // The meshes of every grouped object, and the shadow and reflection choices of them.
    Zizuz::PArray<Zizuz::PRendering::PMeshInstanceBounds*> instanceMeshes;
    Zizuz::PArray<Zizuz::PRendering::PMeshInstanceBounds*> shadowMeshes;
    Zizuz::PArray<Zizuz::PRendering::PMeshInstanceBounds*> reflectionMeshes;
    Zizuz::PArray<PlantRecord> plants;

    Zizuz::PGeometry::PMeshSegment* lightSlots[InstanceGroup::kRingSlots] = {};
    std::uint32_t lightRingSlot = 0;
    std::uint32_t lightCount = 0;
    PointLightEntry lights[kLightCapacity];
    std::uint32_t lightEntryCount = 0;
    bool lightsCleared = false;
    // The light volumes the cull tests, one per entry, pointing at the volume mesh.
    Zizuz::PRendering::PMeshInstanceBounds* lightBounds = nullptr;
    Zizuz::PRendering::PMeshInstance* lightVolume = nullptr;
    float playerLightFactor = 1.0f;
    float effectLightFactor = 1.0f;
};

// A segment with one data block of elements 64 bytes apart and the four
// instance streams, at the copy count asked (made when null); null when
// memory runs short (a segment given is then deleted).
Zizuz::PGeometry::PMeshSegment* makeInstanceSegment(Zizuz::PGeometry::PMeshSegment* segment, std::uint32_t copies,
                                                    std::uint32_t elements);
// The data block of a ring slot's segment, or null.
Zizuz::PGeometry::PDataBlockD3D11* slotBlock(Zizuz::PGeometry::PMeshSegment* segment);
