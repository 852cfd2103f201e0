// The sprite renderer's quad batches.
#include "game/draw/sprite_quad_batch.h"

#include <atomic>
#include <cstring>
#include <new>

#include "engine/geometry/block_copies.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "framework/core/text_helpers.h"

using Zizuz::PGeometry::PDataBlockD3D11;
using Zizuz::PGeometry::PMeshSegment;

namespace {
constexpr std::uint8_t kFourFloats = 3;
}  // namespace

PMeshSegment* makeSpriteInstanceSegment(std::uint32_t capacity, std::uint32_t bufferCount) {
    auto* segment = new (std::nothrow) PMeshSegment();
    if (segment == nullptr) {
        return nullptr;
    }
    Zizuz::PGeometry::PRenderDataType* const types[4] = {
        &Zizuz::PGeometry::g_renderDataTypeInstanceTransform0, &Zizuz::PGeometry::g_renderDataTypeInstanceTransform1,
        &Zizuz::PGeometry::g_renderDataTypeInstanceTransform2, &Zizuz::PGeometry::g_renderDataTypeInstanceColor};
    // The three steps run in this order because the second and third work on the element the
    // resize makes. When one of them fails the half-made segment is deleted, so the caller gets a
    // complete segment or null.
    if (segment->m_vertexData.resize(1) != Zizuz::ZE_RESULT_NO_ERROR ||
        segment->m_vertexData[0].initialize(kSpriteInstanceBytes, capacity, 4, nullptr) != Zizuz::ZE_RESULT_NO_ERROR ||
        segment->m_vertexData[0].setBufferCount(bufferCount) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete segment;
        return nullptr;
    }
    PDataBlockD3D11& block = segment->m_vertexData[0];
    block.m_dataSize = kSpriteInstanceBytes * capacity;
    for (std::uint32_t n = 0; n < 4; ++n) {
        // Offsets 0, 16, 32 and 48 match the 16 floats of a packed quad: its two axes, its origin
        // with the texture scale, the texture offset, then the colour.
        block.m_streams[n].m_offset = n * 16;
        block.m_streams[n].m_type = kFourFloats;
        block.m_streams[n].m_renderDataType = types[n];
    }
    return segment;
}

bool SpriteQuadBatches::init() {
    // Starting from nothing lets init be called again without leaking the segments of an earlier
    // call.
    terminate();
    for (Batch& batch : m_batches) {
        batch.segment = makeSpriteInstanceSegment(kCapacity, kBufferCount);
        if (batch.segment == nullptr) {
            frameworkLog(1, "SpriteQuadBatches: no memory for the batches' instance data\n");
            terminate();
            return false;
        }
    }
    m_ready = true;
    return true;
}

void SpriteQuadBatches::terminate() {
    for (Batch& batch : m_batches) {
        delete batch.segment;
        // The slot is emptied as well, so that a second terminate, such as the destructor's,
        // deletes nothing twice.
        batch = Batch{};
    }
    m_ready = false;
    m_openCount = 0;
    m_takenBatches = 0;
    m_takenInstances = 0;
}

bool SpriteQuadBatches::isFree(const Batch& batch) const {
    // An unchanged kick count means the list that last used this batch is still being recorded.
    // Writing again would replace instances which that list has yet to draw.
    if (batch.renderer != nullptr && batch.kick == batch.renderer->m_kickCount) {
        return false;
    }
    // A copy the render thread still draws from would make the upload wait.
    PDataBlockD3D11& block = batch.segment->m_vertexData[0];
    const std::uint32_t copies = block.m_buffers.count();
    const auto* next = copies != 0 ? block.m_buffers.at((block.m_currentBuffer + 1) % copies) : nullptr;
    return next == nullptr ||
           std::atomic_ref<std::int32_t>(const_cast<std::int32_t&>(next->m_useCount)).load(std::memory_order_acquire) <= 0;
}

bool SpriteQuadBatches::add(const SpriteQuadKey& key, const float* element) {
    if (m_openCount != 0) {
        if (m_openCount == kCapacity || !(key == m_openKey)) {
            return false;
        }
    } else {
        if (!m_ready || key.renderer == nullptr) {
            return false;
        }
        // In turn from the one after the last: each batch's copies are
        // written as seldom as the batches allow.
        std::uint32_t found = kBatchCount;
        // The search wraps: with m_open at 31 the first candidate is (31 + 1) % 32 = 0, and the
        // batch used last is tried only at n = 32.
        for (std::uint32_t n = 1; n <= kBatchCount && found == kBatchCount; ++n) {
            const std::uint32_t candidate = (m_open + n) % kBatchCount;
            if (isFree(m_batches[candidate])) {
                found = candidate;
            }
        }
        if (found == kBatchCount) {
            return false;
        }
        m_open = found;
        m_openKey = key;
    }
    // Quads gather in plain memory and reach the device in take(). The fourth quad, for example,
    // goes to float 3 * 16 = 48.
    std::memcpy(m_staging + m_openCount * kElementFloats, element, kElementBytes);
    ++m_openCount;
    return true;
}

bool SpriteQuadBatches::takeSingle(SpriteQuadKey& key, float* element) {
    if (m_openCount != 1) {
        return false;
    }
    // The batch's renderer and kick stay unmarked, because its data block was not used: the batch
    // remains available in the same list.
    m_openCount = 0;
    key = m_openKey;
    std::memcpy(element, m_staging, kElementBytes);
    ++m_takenBatches;
    ++m_takenInstances;
    return true;
}

bool SpriteQuadBatches::take(Taken& out) {
    if (m_openCount == 0) {
        return false;
    }
    const std::uint32_t count = m_openCount;
    // Closed before the upload is tried, so the quads of a failed upload are dropped and not
    // offered again.
    m_openCount = 0;
    Batch& batch = m_batches[m_open];
    // Marked before the upload too: after a failure this batch is passed over until the renderer's
    // next kick.
    batch.renderer = m_openKey.renderer;
    batch.kick = m_openKey.renderer->m_kickCount;
    PDataBlockD3D11& block = batch.segment->m_vertexData[0];
    Zizuz::PGeometry::PMappedRegion region;
    bool uploaded = false;
    if (block.mapNextBuffer(region) == Zizuz::ZE_RESULT_NO_ERROR) {
        if (region.m_data != nullptr && region.m_size >= count * kElementBytes) {
            std::memcpy(region.m_data, m_staging, count * kElementBytes);
            uploaded = Zizuz::PGeometry::commitNextCopy(block) == Zizuz::ZE_RESULT_NO_ERROR;
        } else {
            // Nothing was written into the region, so the map state is cleared here and no copy is
            // committed.
            block.m_mapState = 0;
        }
    }
    if (!uploaded) {
        // Logged once for the object's life: neither init nor terminate clears the flag.
        if (!m_uploadFailureLogged) {
            m_uploadFailureLogged = true;
            frameworkLog(1, "SpriteQuadBatches: %u quads not drawn: their instance data could not be written\n", count);
        }
        return false;
    }
    // The block is sized for 256 instances; this sets how many of them the latest upload filled.
    block.m_elementCount = count;
    out.key = m_openKey;
    out.segment = batch.segment;
    out.count = count;
    ++m_takenBatches;
    m_takenInstances += count;
    return true;
}
