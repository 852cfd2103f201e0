// The default page flush of partially-resident textures: the flush
// program's compute pass per page, or a render-thread copy where there is
// no program or the page cannot be written by one.
#include "engine/terrain/pr_texture_flush.h"

#include <cstdint>
#include <new>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/texture_format.h"
#include "engine/terrain/pr_texture.h"

namespace Zizuz {
namespace PTerrain {
namespace PInternal {

namespace {

// Moves committed pages from upload textures into physical textures, by compute dispatch or by a
// copy queued for the render thread. flushIntermediatePages walks the records once, dispatches
// those the program can take and hands what is left to copyPages, which queues it as a single
// callback. The two stages share an array of flags, where a set flag tells copyPages to leave that
// record alone, and they report a page's failure through its m_failed. PPRFlushProgram::setUp must
// have accepted an effect before anything is dispatched; until then pages are copied.
struct PageCopy {
    ID3D11Texture2D* m_destination;
    ID3D11Texture2D* m_source;
    UINT m_x;
    UINT m_y;
    D3D11_BOX m_box;
};

// Owns the array and one reference on both textures of the first m_count entries. The array can be
// longer than that, so m_count must cover filled entries only: the destructor releases whatever
// pointers it finds below it.
struct PageCopies {
    std::uint32_t m_count = 0;
    PageCopy* m_copies = nullptr;
    ~PageCopies() {
        for (std::uint32_t index = 0; index < m_count; ++index) {
            m_copies[index].m_destination->Release();
            m_copies[index].m_source->Release();
        }
        delete[] m_copies;
    }
};

// Takes ownership of the list it is given. Without a device context nothing is copied, but the
// list is still deleted so that its texture references are given back.
void copyPagesOnRenderThread(PRendering::PRenderCallbackArguments* arguments) {
    auto* copies = static_cast<PageCopies*>(arguments->m_user);
    {
        PDeviceContextLockGuard lock;
        ID3D11DeviceContext* context = PRendering::getRenderInterfaceLocked().m_context;
        for (std::uint32_t index = 0; context != nullptr && index < copies->m_count; ++index) {
            const PageCopy& copy = copies->m_copies[index];
            context->CopySubresourceRegion(copy.m_destination, 0, copy.m_x, copy.m_y, 0, copy.m_source, 0, &copy.m_box);
        }
    }
    delete copies;
}

// The copy the upload texture's pending unmap makes current.
ID3D11Texture2D* writtenCopyOf(PRendering::PTexture2D& texture) {
    const std::uint32_t copies = texture.m_buffers.count();
    // With several copies the written one follows the current one, wrapping round: of 3 copies
    // with copy 2 current, it is copy 0. The answer holds only while the unmap is pending, so it
    // is taken when the copy is queued, not when it is played.
    return texture.getTexture(copies > 1 ? (texture.m_currentBuffer + 1) % copies : 0);
}

// A dispatch binds the copy current when it is recorded, which is the
// written one only for an upload texture of one copy; block-compressed
// pages cannot be written by a program.
bool isDispatchable(const PPRCommitRecord& record) {
    const PRendering::PTexture2D* physical = record.m_physicalTexture;
    // A record without textures is also refused here; copyPages then finds the null and marks it
    // failed.
    return record.m_uploadTexture != nullptr && record.m_uploadTexture->m_buffers.count() <= 1 && physical != nullptr &&
           physical->m_format != nullptr && !physical->m_format->isBlockCompressed();
}

PResult dispatchPage(PRendering::PRendererBase& renderer, PPRFlushProgram& program, const PPRCommitRecord& record) {
    PRendering::PMaterial& block = *program.m_blocks[program.m_next];
    // Advances before the dispatch is tried, so a failed dispatch uses up its turn as well.
    program.m_next ^= 1;
    PRendering::PShaderParameterCaptureBufferTexture2D upload;
    upload.m_texture = record.m_uploadTexture;
    block.setParameterBytes("UploadTexture", &upload, sizeof upload);
    const std::uint32_t uploadAt[2] = {record.m_uploadX, record.m_uploadY};
    block.setParameterBytes("UploadOffset", uploadAt, sizeof uploadAt);
    PRendering::PShaderParameterCaptureBufferRWTexture2D physical;
    physical.m_texture = record.m_physicalTexture;
    block.setParameterBytes("PhysicalTexture", &physical, sizeof physical);
    const std::uint32_t physicalAt[2] = {record.m_physicalX, record.m_physicalY};
    block.setParameterBytes("PhysicalOffset", physicalAt, sizeof physicalAt);
    const std::uint32_t stride = record.m_pageSize + 2 * record.m_padding;
    const std::uint32_t last[2] = {stride - 1, stride - 1};
    block.setParameterBytes("LastTexel", last, sizeof last);
    // Rounded up so that the groups cover a stride that is no multiple of 8: a page of 128 with
    // padding 4 has stride 136 and takes 17 groups, and a stride of 130 takes 17 as well.
    // LastTexel, 135 and 129 here, tells the program where the padded page ends.
    const std::uint32_t groups = (stride + 7) / 8;
    return renderer.dispatchCompute(program.m_effect, block.m_parameterBuffer, groups, groups, 1);
}

// Queues the render-thread copy of every page not yet flushed; those with
// nothing to copy into or from fail and are asked for again.
PResult copyPages(PRendering::PRendererBase& renderer, PPRCommitRecord* records, const bool* flushed, std::uint32_t count) {
    auto* copies = new (std::nothrow) PageCopies;
    PageCopy* entries = copies != nullptr ? new (std::nothrow) PageCopy[count] : nullptr;
    if (copies == nullptr || entries == nullptr) {
        // m_count is still 0 here, so deleting the list releases no texture.
        delete copies;
        for (std::uint32_t index = 0; index < count; ++index) {
            records[index].m_failed = flushed[index] ? records[index].m_failed : 1;
        }
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    copies->m_copies = entries;
    for (std::uint32_t index = 0; index < count; ++index) {
        PPRCommitRecord& record = records[index];
        if (flushed[index]) {
            continue;
        }
        ID3D11Texture2D* destination =
            record.m_physicalTexture != nullptr ? record.m_physicalTexture->getTexture(0) : nullptr;
        ID3D11Texture2D* source = record.m_uploadTexture != nullptr ? writtenCopyOf(*record.m_uploadTexture) : nullptr;
        // Fails this record alone. The function can still return success, so callers must look at
        // m_failed for each page.
        if (destination == nullptr || source == nullptr) {
            record.m_failed = 1;
            continue;
        }
        const UINT stride = record.m_pageSize + 2 * record.m_padding;
        // The references are taken now because the copy runs later on the render thread;
        // PageCopies gives them back.
        destination->AddRef();
        source->AddRef();
        // The box's right and bottom edges are exclusive: upload x 136 with stride 136 covers
        // texels 136 to 271. Entries are packed, so their index can differ from the record's.
        entries[copies->m_count++] = {destination, source, record.m_physicalX, record.m_physicalY,
                                      D3D11_BOX{record.m_uploadX, record.m_uploadY, 0, record.m_uploadX + stride,
                                                record.m_uploadY + stride, 1}};
    }
    if (copies->m_count == 0) {
        delete copies;
        return ZE_RESULT_NO_ERROR;
    }
    // Once recorded, the list belongs to the callback and must not be touched here. If recording
    // fails the callback will not run, so the list is deleted and the pages it held are marked
    // failed.
    const PResult recorded = renderer.recordCallback(&copyPagesOnRenderThread, copies);
    if (recorded != ZE_RESULT_NO_ERROR) {
        delete copies;
        for (std::uint32_t index = 0; index < count; ++index) {
            records[index].m_failed = flushed[index] ? records[index].m_failed : 1;
        }
    }
    return recorded;
}

}  // namespace

PResult PPRFlushProgram::setUp(PCluster* cluster, PRendering::PEffectVariant* effect) {
    PRendering::PSceneRenderPassType* pass = PRendering::findOrCreateSceneRenderPassType(kPassName);
    // Having no usable pass counts as success: isReady turns false and pages take the copy path.
    if (cluster == nullptr || effect == nullptr || pass == nullptr || effect->findSceneRenderPass(pass) == nullptr) {
        m_effect = nullptr;
        return ZE_RESULT_NO_ERROR;
    }
    if (effect == m_effect && cluster == m_cluster && isReady()) {
        return ZE_RESULT_NO_ERROR;
    }
    // Cleared before the blocks are made, so that running out of memory leaves isReady false
    // rather than pairing the old blocks with a new effect.
    m_effect = nullptr;
    PRendering::PMaterial* made[2] = {effect->createMaterial(cluster), effect->createMaterial(cluster)};
    if (made[0] == nullptr || made[1] == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    m_cluster = cluster;
    m_effect = effect;
    m_blocks[0] = made[0];
    m_blocks[1] = made[1];
    m_next = 0;
    return ZE_RESULT_NO_ERROR;
}

PResult flushIntermediatePages(PRendering::PRendererBase& renderer, PPRCommitRecord* records, std::uint32_t count, void* user) {
    if (const PResult opened = renderer.pushDebugMarker("CommitPages"); opened != ZE_RESULT_NO_ERROR) {
        return opened;
    }
    auto* program = static_cast<PPRFlushProgram*>(user);
    bool stackFlags[64];
    // Batches of up to 64 records need no allocation; larger ones use the heap, and if that fails
    // the records are all marked failed.
    bool* flushed = count <= 64 ? stackFlags : new (std::nothrow) bool[count];
    if (flushed == nullptr) {
        renderer.popDebugMarker();
        for (std::uint32_t index = 0; index < count; ++index) {
            records[index].m_failed = 1;
        }
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PResult result = ZE_RESULT_NO_ERROR;
    bool anyLeft = false;
    // The renderer's pass is swapped for the flush pass during the dispatches and must be put back
    // before returning, or later work in the frame would be recorded under the flush pass.
    PRendering::PSceneRenderPassType* const framePass = renderer.m_sceneRenderPass;
    if (program != nullptr && program->isReady()) {
        renderer.m_sceneRenderPass = PRendering::findOrCreateSceneRenderPassType(PPRFlushProgram::kPassName);
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        // A set flag means "nothing left to do", not "written": records that had failed on entry
        // get it too, which keeps copyPages from queuing them.
        flushed[index] = false;
        if (records[index].m_failed != 0) {
            flushed[index] = true;
            continue;
        }
        if (program != nullptr && program->isReady() && isDispatchable(records[index])) {
            const PResult dispatched = dispatchPage(renderer, *program, records[index]);
            // A dispatch that fails for a reason other than memory leaves the flag clear, so the
            // page falls through to the copy.
            flushed[index] = dispatched == ZE_RESULT_NO_ERROR;
            if (dispatched == ZE_RESULT_OUT_OF_MEMORY) {
                // The command list is full: the page is asked for again.
                records[index].m_failed = 1;
                flushed[index] = true;
                result = dispatched;
            }
        }
        anyLeft = anyLeft || !flushed[index];
    }
    renderer.m_sceneRenderPass = framePass;
    if (anyLeft) {
        const PResult copied = copyPages(renderer, records, flushed, count);
        // The first error is kept: a full command list is still reported when the copies of other
        // pages succeed.
        result = result != ZE_RESULT_NO_ERROR ? result : copied;
    }
    if (flushed != stackFlags) {
        delete[] flushed;
    }
    // The marker is closed on the failing paths too, to keep push and pop balanced; its own error
    // is returned only when nothing failed earlier.
    const PResult closed = renderer.popDebugMarker();
    return result != ZE_RESULT_NO_ERROR ? result : closed;
}

}  // namespace PInternal
}  // namespace PTerrain
}  // namespace Zizuz
