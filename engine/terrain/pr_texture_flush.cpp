// The default page flush of partially-resident textures.
#include <cstdint>
#include <new>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "engine/terrain/pr_texture.h"

namespace Zizuz {
namespace PTerrain {
namespace PInternal {

namespace {

struct PageCopy {
    ID3D11Texture2D* m_destination;
    ID3D11Texture2D* m_source;
    UINT m_x;
    UINT m_y;
    D3D11_BOX m_box;
};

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
    return texture.getTexture(copies > 1 ? (texture.m_currentBuffer + 1) % copies : 0);
}

}  // namespace

PResult flushIntermediatePages(PRendering::PRendererBase& renderer, PPRCommitRecord* records, std::uint32_t count, void*) {
    if (const PResult opened = renderer.pushDebugMarker("CommitPages"); opened != ZE_RESULT_NO_ERROR) {
        return opened;
    }
    auto* copies = new (std::nothrow) PageCopies;
    PageCopy* entries = copies != nullptr ? new (std::nothrow) PageCopy[count] : nullptr;
    if (copies == nullptr || entries == nullptr) {
        delete copies;
        renderer.popDebugMarker();
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    copies->m_copies = entries;
    for (std::uint32_t index = 0; index < count; ++index) {
        PPRCommitRecord& record = records[index];
        ID3D11Texture2D* destination =
            record.m_physicalTexture != nullptr ? record.m_physicalTexture->getTexture(0) : nullptr;
        ID3D11Texture2D* source = record.m_uploadTexture != nullptr ? writtenCopyOf(*record.m_uploadTexture) : nullptr;
        if (destination == nullptr || source == nullptr) {
            // Nothing to copy into or from: the page is asked for again.
            record.m_failed = 1;
            continue;
        }
        const UINT stride = record.m_pageSize + 2 * record.m_padding;
        destination->AddRef();
        source->AddRef();
        entries[copies->m_count++] = {destination, source, record.m_physicalX, record.m_physicalY,
                                      D3D11_BOX{record.m_uploadX, record.m_uploadY, 0, record.m_uploadX + stride,
                                                record.m_uploadY + stride, 1}};
    }
    const PResult recorded = renderer.recordCallback(&copyPagesOnRenderThread, copies);
    if (recorded != ZE_RESULT_NO_ERROR) {
        delete copies;
        for (std::uint32_t index = 0; index < count; ++index) {
            records[index].m_failed = 1;
        }
    }
    const PResult closed = renderer.popDebugMarker();
    return recorded != ZE_RESULT_NO_ERROR ? recorded : closed;
}

}  // namespace PInternal
}  // namespace PTerrain
}  // namespace Zizuz
