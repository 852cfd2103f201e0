/*
 * Prepares the batches for instanced drawing: construction sizes the member list, and a later
 * set-up call gives the batch its vertex block and describes the streams in it. The manager runs
 * that set-up over all its batches with one element count. A failed allocation ends the set-up of
 * that batch early without being reported to the caller.
 */
#include "game/camera_effects/effect_instance_batch.h"

#include "engine/geometry/render_data_type.h"
#include "framework/core/text_helpers.h"
#include "game/camera_effects/kx3_effect_mgr.h"

namespace {

constexpr std::uint8_t kFourFloats = 3;

}  // namespace

EffectInstanceBatch::EffectInstanceBatch() {
    if (members.resize(KX3EffectMgr::kInstanceBatchElements) == Zizuz::ZE_RESULT_NO_ERROR) {
        for (EffectNodeWork*& member : members) {
            member = nullptr;
        }
    }
}

void EffectInstanceBatch::setUp(std::uint32_t elements) {
    using Zizuz::PGeometry::PDataBlockD3D11;
    // Resized only when the count differs, so a repeated call reuses the existing block.
    if (segment.m_vertexData.count() != 1 && segment.m_vertexData.resize(1) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    PDataBlockD3D11& block = segment.m_vertexData[0];
    if (block.m_buffers.count() != kBufferCount) {
        if (block.isBound()) {
            frameworkLog(1, "Altering buffer count of PDataBlock whilst bound.  Rebind needed.\n");
        }
        if (block.setBufferCount(kBufferCount) != Zizuz::ZE_RESULT_NO_ERROR) {
            block.m_currentBuffer = 0;
        }
    }
    if (block.initialize(kElementBytes, elements, 4, nullptr) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    // For example, 100 elements need 6400 bytes. A block that already has this size is not unbound
    // here.
    if (block.m_dataSize != elements * kElementBytes) {
        if (block.isBound()) {
            (void)block.unbind();
        }
        block.m_dataSize = elements * kElementBytes;
    }
    Zizuz::PGeometry::PRenderDataType* const types[4] = {
        &Zizuz::PGeometry::g_renderDataTypeInstanceTransform0, &Zizuz::PGeometry::g_renderDataTypeInstanceTransform1,
        &Zizuz::PGeometry::g_renderDataTypeInstanceTransform2, &Zizuz::PGeometry::g_renderDataTypeInstanceColor};
    for (std::uint32_t n = 0; n < 4; ++n) {
        // Offsets 0, 16, 32 and 48 fill the 64 bytes of an element exactly: three transform rows,
        // then the colour.
        block.m_streams[n].m_offset = n * 16;
        block.m_streams[n].m_type = kFourFloats;
        block.m_streams[n].m_renderDataType = types[n];
    }
}

void KX3EffectMgr::createInstanceBatches(std::uint32_t elements) {
    for (EffectInstanceBatch& batch : m_batches) {
        batch.setUp(elements);
    }
}
