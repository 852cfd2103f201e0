// The render-instance record (opcodes 1 and 2): the 128-byte command that
// mesh drawing writes for one shader pass of one segment and the render
// thread binds and draws in place.
#pragma once

#include <cstdint>

#include "engine/rendering/renderer/render_command.h"

namespace Zizuz {
namespace PGeometry {
class PDynamicMesh;
class PIndexDataBlock;
class PMeshSegment;
}  // namespace PGeometry
namespace PRendering {

class PDynamicMeshInstance;
class PEffectVariant;
class PShaderPass;

// Byte offsets of the fields within the command.
namespace PRenderInstanceRecord {
constexpr std::uint32_t kDynamicMeshInstance = 8;
constexpr std::uint32_t kDynamicGeometry = 16;
constexpr std::uint32_t kStreamStates = 24;
constexpr std::uint32_t kInstanceData = 32;
constexpr std::uint32_t kEffectVariant = 40;
constexpr std::uint32_t kShaderPass = 48;
constexpr std::uint32_t kMeshSegment = 56;
// Scene constants, material, transforms and object: 64, 72, 80, 88.
constexpr std::uint32_t kParameterSets = 64;
constexpr std::uint32_t kParameterSetCount = 4;
constexpr std::uint32_t kPendingUseList = 96;
constexpr std::uint32_t kIndexDataBlock = 104;
constexpr std::uint32_t kSegmentIndex = 112;
constexpr std::uint32_t kIndexCopy = 114;
constexpr std::uint32_t kElementCount = 116;
constexpr std::uint32_t kInstanceCount = 120;
}  // namespace PRenderInstanceRecord

// Parameter set indices within a draw, in record order.
enum PParameterSet : std::uint32_t {
    kParameterSetSceneConstants = 0,
    kParameterSetMaterial = 1,
    kParameterSetTransforms = 2,
    kParameterSetObject = 3,
};

// What a record carries, as mesh drawing fills it.
struct PRenderInstanceFields {
    PDynamicMeshInstance* m_dynamicMeshInstance = nullptr;
    PGeometry::PDynamicMesh* m_dynamicGeometry = nullptr;
    void* m_streamStates = nullptr;
    void* m_instanceData = nullptr;
    PEffectVariant* m_effectVariant = nullptr;
    PShaderPass* m_shaderPass = nullptr;
    PGeometry::PMeshSegment* m_meshSegment = nullptr;
    void* m_parameterSets[PRenderInstanceRecord::kParameterSetCount] = {};
    PPendingUseList* m_pendingUseList = nullptr;
    PGeometry::PIndexDataBlock* m_indexDataBlock = nullptr;
    std::uint16_t m_segmentIndex = 0;
    std::uint16_t m_indexCopy = 0;
    std::uint32_t m_elementCount = 0;
    std::uint32_t m_instanceCount = 0;
};

// Writes the fields into a taken slot; opcode 2 when instanced.
void writeRenderInstanceRecord(PRenderCommand& command, const PRenderInstanceFields& fields, bool instanced);
// Reads them back (the executor and tests).
PRenderInstanceFields readRenderInstanceRecord(const PRenderCommand& command);

}  // namespace PRendering
}  // namespace Zizuz
