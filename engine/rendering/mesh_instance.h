// Mesh instances: one mesh placed in the world with its own pose, the
// material set its segments draw with, a render cache per segment and the
// per-object values the game's shaders read; their culling bounds, attach
// points and instance-specific stream bindings.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/result.h"
#include "engine/core/sharray.h"
#include "engine/core/vector_math.h"
#include "engine/rendering/context_switch.h"

namespace Zizuz {

class PWorldMatrix;

namespace PLOD {
class PLODLevel;
}

namespace PGeometry {
class PMaterialSet;
class PMesh;
class PMeshSegment;
class PRenderDataType;
}  // namespace PGeometry

namespace PRendering {

using PGeometry::PMaterialSet;
using PGeometry::PMesh;
using PGeometry::PMeshSegment;
class PDynamicMeshInstance;
class PEffectVariant;
class PMaterial;
class PMeshInstance;
class PSceneRenderPassType;
class PStructuredBuffer;

class PMeshInstanceBounds : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kVisibilityAlwaysPasses = 0x1;
    static constexpr std::uint32_t kVisibilityNever = 0x2;
    static constexpr std::uint32_t kVisibilityGlassBias = 0x10000000;
    static constexpr std::uint32_t kVisibilityFound = 0x80000000;

    // Takes over the instance's placement and current box, and becomes its bounds.
    void attachTo(PMeshInstance& instance);

    // The instance these bounds cull for; the visibility pass skips bounds
    // without one (a hidden instance).
    PMeshInstance* m_meshInstance = nullptr;
    // Places the box; null reads as identity.
    PWorldMatrix* m_worldMatrix = nullptr;
    // The box in the space of m_worldMatrix: its minimum corner and extent.
    float m_min[3] = {0.0f, 0.0f, 0.0f};
    float m_size[3] = {0.0f, 0.0f, 0.0f};
    // Not reflected: the kVisibility bits.
    std::uint32_t m_visibilityFlags = 0;
};

class PMeshInstanceAttachPoint : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PMeshInstanceAttachPoint(PWorldMatrix* destination, PMeshInstance* source)
        : m_destination(destination), m_source(source) {}

    // The world update's step: m_destination takes the world matrix of pose
    // matrix m_sourceMatrixIndex of m_source. Without either nothing is
    // written; always 0.
    PResult update();

    PWorldMatrix* m_destination;
    PMeshInstance* m_source;
    std::uint32_t m_sourceMatrixIndex = 0;
};

class PMeshInstanceSegmentStreamBinding : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PMeshInstanceSegmentStreamBinding() = default;
    ~PMeshInstanceSegmentStreamBinding() { PString::release(m_name.m_buffer); }
    PMeshInstanceSegmentStreamBinding(const PMeshInstanceSegmentStreamBinding&) = delete;
    PMeshInstanceSegmentStreamBinding& operator=(const PMeshInstanceSegmentStreamBinding&) = delete;

    PGeometry::PRenderDataType* m_renderDataType = nullptr;
    PString m_name;
    std::uint16_t m_nameHash = 0;
    std::uint8_t m_index = 0;
    std::uint8_t m_inputSet = 0;
};

// The render cache of one segment: the light output of its last draw, the
// pass resolved for an effect variant, and its own stream bindings.
class PMeshInstanceSegmentContext : public PMeshSegmentContext {
    ZIZUZ_REFLECTED_CLASS();

    PMeshInstanceSegmentContext() = default;
    PMeshInstanceSegmentContext(const PMeshInstanceSegmentContext&) = delete;
    PMeshInstanceSegmentContext& operator=(const PMeshInstanceSegmentContext&) = delete;

    std::int32_t m_cachedPassIndex = -1;
    // The context switches' generation the cached index was found in.
    std::uint32_t m_cachedSwitchGeneration = 0;
    PEffectVariant* m_cachedEffectVariant = nullptr;
    PSharray<PMeshInstanceSegmentStreamBinding*> m_streamBindings;
};

// The record a draw-pass filter gets for every shader pass it may leave out.
struct PDrawPassFilterRecord {
    PSceneRenderPassType* m_sceneRenderPass;
    void* m_filterData;
    std::uint32_t m_passIndex;
    // 1 leaves the pass out.
    std::uint32_t m_result;
};
using PDrawPassFilter = void (*)(PDrawPassFilterRecord* record);

class PMeshInstance : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Bit 0 of m_flags: placed with the identity, whatever m_localToWorldMatrix is.
    static constexpr std::uint32_t kFlagIgnoreWorldMatrix = 0x1;
    // Bits of m_exFlags.
    static constexpr std::uint32_t kExFlagTranslucent = 0x1;
    static constexpr std::uint32_t kExFlagKeptHidden = 0x10;
    static constexpr std::uint32_t kExFlagMonochrome = 0x20;
    // The pass attribute bit that the translucent partition follows.
    static constexpr std::uint32_t kPassAttributeTranslucent = 0x80;

    // Binds the mesh (never null); an out-of-memory result of setMesh
    // leaves the arrays concerned empty.
    explicit PMeshInstance(PMesh* mesh);
    // No mesh yet: for instances that engine objects keep and bind later.
    PMeshInstance() : PMeshInstance(nullptr) {}
    ~PMeshInstance();
    PMeshInstance(const PMeshInstance&) = delete;
    PMeshInstance& operator=(const PMeshInstance&) = delete;

    // (Re)binds the instance to a mesh, keeping arrays whose sizes match.
    // 13 when an array cannot be had: the arrays rebuilt so far stay, the
    // failed one keeps its contents, m_mesh and m_materialSet are unchanged.
    PResult setMesh(PMesh* mesh);

    // Script methods.
    void setVisibilityFromAnimation(const Math::Vector4* value);
    PWorldMatrix* getLocalToWorldMatrix() const { return m_localToWorldMatrix; }
    PMeshInstanceBounds* getBounds() const { return m_bounds; }
    void setBounds(PMeshInstanceBounds* bounds) { m_bounds = bounds; }
    PMesh* getMesh() const { return m_mesh; }
    PMaterialSet* getMaterialSet() const { return m_materialSet; }
    // The identity at or beyond the pose count.
    PMatrix4 getPoseTransform(std::uint32_t index) const;
    // An index at or beyond the pose count changes nothing.
    void setPoseTransform(std::uint32_t index, const PMatrix4& matrix);

    // The placement W: the identity without a world matrix or with bit 0
    // of m_flags.
    Math::Matrix4 getWorldMatrix() const;
    // W followed by the global matrices of the n pose matrices (n + 1 in
    // all); palette must hold that many. A parent not below its own index
    // is taken as the root (logged once).
    void computeGlobalMatrices(Math::Matrix4* palette) const;
    // The same walk from the identity: the pose in the instance's own space.
    void computePoseMatrices(Math::Matrix4* palette) const;
    // W times the global matrix of one pose matrix, walking its parents; the
    // identity for an index at or beyond the pose count. A parent chain that
    // does not descend in index is damaged and ends where it stops descending.
    Math::Matrix4 getSkeletonMatrixWorld(std::uint32_t index) const;
    // The pass tests of a scene pass with attribute word A: the translucent
    // partition (m_exFlags bit 0 against bit 0x80 of A), and the attribute
    // part (every bit of A also in m_renderPassAttr).
    bool passesPartition(std::uint32_t attributes) const;
    bool passesAttributes(std::uint32_t attributes) const { return (attributes & ~m_renderPassAttr) == 0; }

    // m_bounds' box becomes the union of the mesh's joint boxes placed by
    // the current pose, in the instance's own space. Without bounds or
    // joint boxes nothing changes; 13 when a large pose's matrices cannot
    // be had.
    PResult updateBoundsFromPose();
    // The current pose and per-pose values become views of source's arrays,
    // which must outlive this instance's use of them. 1 for a null source,
    // 21 when either has no mesh or the two meshes' parents differ over
    // this mesh's matrices, 17 when source has fewer pose matrices.
    PResult sharePoseWith(PMeshInstance* source);
    // Frees the previous matrices, the pose, the per-pose values, the
    // segment contexts and the bone palettes, leaving each empty.
    void releasePoseArrays();

    PMesh* m_mesh;
    PWorldMatrix* m_localToWorldMatrix = nullptr;
    PArray<PMatrix4, 4> m_currentPose;
    PMaterialSet* m_materialSet = nullptr;
    PMeshSegment* m_instanceSegment = nullptr;
    PDynamicMeshInstance* m_dynamicMeshInstance = nullptr;
    PMeshInstanceBounds* m_bounds = nullptr;
    // Set by the level-of-detail layer, which sits above rendering.
    PLOD::PLODLevel* m_lodLevel = nullptr;
    PArray<PMeshInstanceSegmentContext, 8> m_segmentContext;
    std::uint32_t m_flags = 0;
    PMatrix4 m_prevWorldMatrix;
    PArray<PMatrix4, 4> m_prevGlobalMatrixStack;
    std::uint32_t m_renderPassAttr = 0;
    std::uint32_t m_exFlags = 0;
    Math::Vector4 m_edgeParameters{1.0f, 1.0f, 1.0f, 0.004f};
    Math::Vector4 m_nodeMaterialDiffuseForShader{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Vector4 m_nodeMaterialEmissionForShader{0.0f, 0.0f, 0.0f, 0.0f};
    Math::Vector4 m_nodeMaterialDiffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Vector4 m_nodeMaterialEmission{0.0f, 0.0f, 0.0f, 0.0f};
    PArray<std::uint32_t> m_gameMaterialIDs;
    PArray<std::uint32_t> m_skipGameMaterialIDs;
    float m_shadeRatio = 1.0f;
    std::int32_t m_drawOrder = 0;
    Math::Vector4 m_pointLightParams{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Vector4 m_pointLightColor{0.0f, 0.0f, 0.0f, 0.0f};

    // Not reflected.
    PArray<PStructuredBuffer*> m_skinPaletteBuffers;
    PArray<PStructuredBuffer*> m_prevSkinPaletteBuffers;
    std::uint32_t m_skinPaletteStamp = 0xFFFFFFFF;
    Math::Vector4 m_ditherParameters{0.0f, 0.0f, 0.0f, 0.0f};
    PDrawPassFilter m_drawPassFilter = nullptr;
    void* m_drawPassFilterData = nullptr;
    PArray<float> m_poseMatrixValues;
    // Per joint, which of rotation (1), scale (2) and translation (4) the
    // animation wrote last.
    PArray<std::uint32_t> m_jointFlags;
};

// The "GameMaterialID" of a material: its float value truncated, when the
// variant defines it as one float that lies inside the material's buffer;
// false otherwise.
bool readGameMaterialID(const PMaterial* material, std::uint32_t* id);

// What rendering reads of the level-of-detail state, which lives above it:
// the layer that owns the levels installs these readers when it starts and
// removes them (null) when it stops. Without them no draw blends and every
// draw takes shader level 0 and blend value 1.
struct PMeshInstanceLODReaders {
    // The "LOD_BLEND" word for a view: 1 while the instance's level blends.
    std::uint32_t (*m_blendSwitch)(const PMeshInstance* instance, std::uint32_t view);
    // The "SHADER_LOD_LEVEL" word: the group's level, below supportedLevels.
    std::uint32_t (*m_shaderLevel)(const PMeshInstance* instance, std::uint32_t supportedLevels);
    // The blend value shaders read as "lodBlendValue"; 1 without a level.
    float (*m_blendValue)(const PMeshInstance* instance, std::uint32_t view);
};
void setMeshInstanceLODReaders(const PMeshInstanceLODReaders* readers);
const PMeshInstanceLODReaders* getMeshInstanceLODReaders();
// The class the m_lodLevel member names; engine objects until the layer
// above names its level class.
void setMeshInstanceLODLevelClass(PClassDescriptor* levelClass);

}  // namespace PRendering
}  // namespace Zizuz
