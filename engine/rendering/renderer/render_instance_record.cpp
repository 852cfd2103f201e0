// Writing and reading render-instance records.
#include "engine/rendering/renderer/render_instance_record.h"

namespace Zizuz {
namespace PRendering {

// Packs a field struct into a command at fixed byte offsets and unpacks it again from the same
// offsets. The two functions share nothing but the offset constants, so a field added or moved
// must change in both. The opcode travels outside the field struct: the writer picks it from the
// flag, and the reader neither checks nor returns it.
void writeRenderInstanceRecord(PRenderCommand& command, const PRenderInstanceFields& fields, bool instanced) {
    using namespace PRenderInstanceRecord;
    command.m_opcode = instanced ? kOpcodeRenderInstances : kOpcodeRenderInstance;
    command.m_reserved = 0;
    command.put(kDynamicMeshInstance, fields.m_dynamicMeshInstance);
    command.put(kDynamicGeometry, fields.m_dynamicGeometry);
    command.put(kStreamStates, fields.m_streamStates);
    command.put(kInstanceData, fields.m_instanceData);
    command.put(kEffectVariant, fields.m_effectVariant);
    command.put(kShaderPass, fields.m_shaderPass);
    command.put(kMeshSegment, fields.m_meshSegment);
    for (std::uint32_t set = 0; set < kParameterSetCount; ++set) {
        // Sets 0 to 3 land at 64, 72, 80 and 88, so the last one ends right where the pending-use
        // list starts at 96.
        command.put(kParameterSets + 8 * set, fields.m_parameterSets[set]);
    }
    // releaseCommandReferences fetches this list by the literal offset 96, so the constant cannot
    // move alone.
    command.put(kPendingUseList, fields.m_pendingUseList);
    command.put(kIndexDataBlock, fields.m_indexDataBlock);
    // Two 16-bit values fill 112 to 115, ahead of the 32-bit element count at 116; a wider field
    // type would overlap its neighbour.
    command.put(kSegmentIndex, fields.m_segmentIndex);
    command.put(kIndexCopy, fields.m_indexCopy);
    command.put(kElementCount, fields.m_elementCount);
    // A count given without the instanced flag is lost: 5 goes in, 0 is read back.
    command.put(kInstanceCount, instanced ? fields.m_instanceCount : 0u);
    // Clears bytes 124 to 127, the tail of the 128-byte command, which hold no field.
    command.put(kInstanceCount + 4, 0u);
}

// The caller must already know from the opcode that this is a render-instance record.
PRenderInstanceFields readRenderInstanceRecord(const PRenderCommand& command) {
    using namespace PRenderInstanceRecord;
    PRenderInstanceFields fields;
    fields.m_dynamicMeshInstance = command.get<PDynamicMeshInstance*>(kDynamicMeshInstance);
    fields.m_dynamicGeometry = command.get<PGeometry::PDynamicMesh*>(kDynamicGeometry);
    fields.m_streamStates = command.get<void*>(kStreamStates);
    fields.m_instanceData = command.get<void*>(kInstanceData);
    fields.m_effectVariant = command.get<PEffectVariant*>(kEffectVariant);
    fields.m_shaderPass = command.get<PShaderPass*>(kShaderPass);
    fields.m_meshSegment = command.get<PGeometry::PMeshSegment*>(kMeshSegment);
    for (std::uint32_t set = 0; set < kParameterSetCount; ++set) {
        fields.m_parameterSets[set] = command.get<void*>(kParameterSets + 8 * set);
    }
    fields.m_pendingUseList = command.get<PPendingUseList*>(kPendingUseList);
    fields.m_indexDataBlock = command.get<PGeometry::PIndexDataBlock*>(kIndexDataBlock);
    fields.m_segmentIndex = command.get<std::uint16_t>(kSegmentIndex);
    fields.m_indexCopy = command.get<std::uint16_t>(kIndexCopy);
    fields.m_elementCount = command.get<std::uint32_t>(kElementCount);
    fields.m_instanceCount = command.get<std::uint32_t>(kInstanceCount);
    return fields;
}

}  // namespace PRendering
}  // namespace Zizuz
