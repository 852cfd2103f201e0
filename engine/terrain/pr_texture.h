// Partially-resident 2D textures: a large virtual texture, a mip pyramid of
// square pages of which a fixed pool of physical pages holds some on the
// GPU. A quadtree of page descriptors says which virtual page sits in which
// physical page; the least recently used page is recycled for a new one.
// Pages are requested while sampling, read on the streaming thread into
// CPU-writable upload textures and committed on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/terrain/terrain_map.h"

namespace Zizuz {
namespace PRendering {
class PRendererBase;
class PTextureFormatBase;
}  // namespace PRendering

namespace PTerrain {
namespace PInternal {

class PPRTexture2D;
struct PPRCommitRecord;

// The page flush the textures commit with unless given another: in the
// renderer's section "CommitPages", a dispatch of the flush program's pass
// per padded page when the user data is a PPRFlushProgram that is ready
// (pr_texture_flush.h), its two parameter blocks in turn; else, and for
// pages a program cannot write, one render-thread copy of each page from
// the upload texture's written copy into its physical page, holding the
// device textures it names so that a texture released before the list is
// played leaves them to it.
PResult flushIntermediatePages(PRendering::PRendererBase& renderer, PPRCommitRecord* records, std::uint32_t count, void* user);

// A texture's bytes on the GPU: its level 0, block-compressed sizes
// rounded up to whole blocks.
std::uint64_t textureBytes(const PRendering::PTexture2D& texture);

// A page to load or commit; see the request queue.
struct PPRTextureRequest {
    static constexpr std::uint8_t kFlagNoReadCallback = 1;
    static constexpr std::uint8_t kFlagUrgent = 2;
    static constexpr std::uint32_t kStateFree = 0;
    static constexpr std::uint32_t kStateWaiting = 1;
    static constexpr std::uint32_t kStateLoaded = 2;

    PPRTexture2D* m_texture = nullptr;
    std::uint32_t m_x = 0;
    std::uint32_t m_y = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_level = 0;
    std::uint32_t m_sequence = 0;
    std::uint8_t m_flags = 0;
    std::uint32_t m_state = kStateFree;
};

// A region to read, in level-0 texels, and its level.
struct PPRTextureRegion {
    std::uint32_t m_x;
    std::uint32_t m_y;
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::uint32_t m_level;
};

// What a lookup found.
struct PPRPageDescription {
    static constexpr std::uint32_t kStateFound = 0;
    static constexpr std::uint32_t kStateCoarser = 1;
    static constexpr std::uint32_t kStateMissing = 2;

    std::uint32_t m_state = kStateMissing;
    std::uint32_t m_level = 0;
    PRendering::PTexture2D* m_physicalTexture = nullptr;
    float m_xOffset = 0.0f;
    float m_yOffset = 0.0f;
    float m_xScale = 0.0f;
    float m_yScale = 0.0f;
    float m_physicalWidth = 0.0f;
    float m_physicalHeight = 0.0f;
    float m_levelUsed = 0.0f;
};

// One page to move from an upload texture into a physical page.
struct PPRCommitRecord {
    PRendering::PTexture2D* m_physicalTexture;
    std::uint32_t m_physicalX;
    std::uint32_t m_physicalY;
    PRendering::PTexture2D* m_uploadTexture;
    std::uint32_t m_uploadX;
    std::uint32_t m_uploadY;
    std::uint32_t m_pageX;
    std::uint32_t m_pageY;
    std::uint32_t m_pageLevel;
    std::uint32_t m_pageSize;
    std::uint32_t m_padding;
    std::uint8_t m_failed;
};

using PPRReadCallback = void (*)(const PPRTextureRegion& region, const PTerrainRegionDestination& destination, void* user);
using PPRCommitCallback = PResult (*)(PRendering::PRendererBase& renderer, PPRCommitRecord* records, std::uint32_t count,
                                      void* user);

// A CPU-writable upload texture of upload pages across x down padded pages.
// Shared by its texture and by the render-thread callbacks that map and
// unmap it, so that a texture released with callbacks in flight leaves it to
// the last of them.
struct PPRUploadBuffer {
    std::atomic<std::int32_t> m_references{1};
    PRendering::PTexture2D m_texture;
    std::uint32_t m_stride = 0;
    std::uint32_t m_across = 0;
    std::uint32_t m_down = 0;
    std::uint32_t m_pagesWritten = 0;
    // Written by the render thread's mapping, read by the streaming thread
    // after the counter below says the buffer is free.
    std::atomic<std::uint8_t*> m_mapped{nullptr};
    std::uint32_t m_rowPitch = 0;
    std::uint32_t m_copy = 0;
    // The counter of the texture's free buffers; null once the texture let go.
    std::mutex m_ownerLock;
    std::atomic<std::int32_t>* m_freeCounter = nullptr;

    void retain() { m_references.fetch_add(1); }
    // The last release unmaps the texture when it is still mapped and frees it.
    void release();
    // Maps the next copy; false (with the line) when it cannot be.
    bool mapForWriting();
    void unmapWritten();
    // One more free buffer for the owner, when there is still one.
    void returnToOwner();
};

class PPRTexture : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PPRTexture() = default;
    virtual ~PPRTexture() = default;
    PPRTexture(const PPRTexture&) = delete;
    PPRTexture& operator=(const PPRTexture&) = delete;

    virtual std::uint64_t getMainMemorySize() const { return 0; }
    virtual std::uint64_t getVideoMemorySize() const { return 0; }
    // Streaming thread: reads the batch's pages into the upload buffer at
    // the fill index; 13 when it has no room left for them.
    virtual PResult loadPages(PPRTextureRequest* requests, std::uint32_t count) = 0;
    // Main thread: moves the loaded pages into physical pages.
    virtual PResult commitPages(PRendering::PRendererBase& renderer, PPRTextureRequest* requests, std::uint32_t count) = 0;
    virtual PResult mapNextUploadBuffer(PRendering::PRendererBase& renderer) = 0;

    PRendering::PTextureFormatBase* m_format = nullptr;
    std::uint32_t m_pagesPerBatch = 0;
    std::uint32_t m_topLevel = 0;
    std::atomic<std::int32_t> m_freeUploadBuffers{0};
};

class PPRTexture2DPageTable {
public:
    struct PPageDesc {
        std::int32_t m_physicalPage = -1;
        std::uint8_t m_resident = 0;
        std::atomic<std::uint32_t> m_requestLock{0};
        PPageDesc* m_children[4] = {};
        PPageDesc* m_lruPrevious = nullptr;
        PPageDesc* m_lruNext = nullptr;
    };

    // Builds the tree of the given top level, handing out pages depth
    // first: 13 when the pool runs dry, 5 when the tree holds fewer
    // descriptors than pages.
    PResult build(std::uint32_t topLevel, std::uint32_t physicalPages);
    // Returns the tree to the pool.
    void clear();
    // The descriptor of the level holding level-0 texel (x, y).
    PPageDesc* find(std::uint32_t x, std::uint32_t y, std::uint32_t level, std::uint32_t pageSize) const;
    // The descriptor becomes the most recently used (just before the head).
    void touch(PPageDesc* descriptor);
    void unlink(PPageDesc* descriptor);
    void insertBeforeHead(PPageDesc* descriptor);
    std::uint32_t countDescriptors() const;

    PPRTexture2D* m_owner = nullptr;
    std::uint32_t m_pagesHandedOut = 0;
    std::uint32_t m_ancestorLevels = 2;
    PPageDesc* m_root = nullptr;
    std::uint32_t m_topLevel = 0;
    // The least recently used page with a physical page.
    PPageDesc* m_lruHead = nullptr;
};

class PPRTexture2D : public PPRTexture {
    ZIZUZ_REFLECTED_CLASS();

    using PPageDesc = PPRTexture2DPageTable::PPageDesc;

    PPRTexture2D();
    ~PPRTexture2D() override;

    // 7 without a format or a way to fill pages, 5 for sizes that are not
    // powers of two or a page pool that cannot take a batch (or is larger
    // than the tree), 3 for fewer than two pages or no upload room, 13
    // without memory, or a texture creation's failure.
    PResult initialize();
    // Purges the texture's requests, releases its GPU textures and lets go
    // of its upload buffers; the page tree stays.
    PResult release();
    PPRPageDescription sample(std::uint32_t x, std::uint32_t y, std::uint32_t level);
    // Descriptions of count levels from firstLevel down; the count on
    // success, 0 when a level has no page.
    std::uint32_t sampleLevels(std::uint32_t x, std::uint32_t y, std::uint32_t firstLevel, PPRPageDescription* descriptions,
                               std::uint32_t count);

    std::uint64_t getMainMemorySize() const override;
    std::uint64_t getVideoMemorySize() const override;
    PResult loadPages(PPRTextureRequest* requests, std::uint32_t count) override;
    PResult commitPages(PRendering::PRendererBase& renderer, PPRTextureRequest* requests, std::uint32_t count) override;
    PResult mapNextUploadBuffer(PRendering::PRendererBase& renderer) override;

    std::uint32_t getStride() const { return m_pageSize + 2 * m_padding; }
    // Physical page p's texture and its place in it, in pages.
    PRendering::PTexture2D* physicalTextureOf(std::int32_t page, std::uint32_t& column, std::uint32_t& row);

    bool m_initialized = false;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_pageSize = 128;
    std::uint32_t m_physicalPagesAcross = 8;
    std::uint32_t m_physicalPagesDown = 8;
    std::uint32_t m_physicalTextureCount = 1;
    std::uint32_t m_padding = 0;
    std::uint32_t m_uploadPagesAcross = 4;
    std::uint32_t m_uploadPagesDown = 4;
    std::uint32_t m_uploadBufferCount = 1;
    PPRTexture2DPageTable m_pageTable;
    PArray<PRendering::PTexture2D> m_physicalTextures;
    PArray<PPRUploadBuffer*> m_uploadBuffers;
    std::uint32_t m_fillIndex = 0;
    std::uint32_t m_mapIndex = 0;
    PPRReadCallback m_readCallback = nullptr;
    PPRCommitCallback m_commitCallback;
    void* m_userData = nullptr;

private:
    struct Found {
        PPageDesc* m_descriptor = nullptr;
        std::uint32_t m_level = 0;
    };
    Found lookup(PPageDesc* descriptor, std::uint32_t level, std::uint32_t originX, std::uint32_t originY, std::uint32_t x,
                 std::uint32_t y, std::uint32_t target, bool ancestorResident, std::uint32_t& counter);
    // Queues the descriptor's page when no request for it is under way.
    void request(PPageDesc* descriptor, std::uint32_t level, std::uint32_t originX, std::uint32_t originY, bool urgent);
    void describe(const Found& found, std::uint32_t x, std::uint32_t y, std::uint32_t level, PPRPageDescription& out);
    void dropUploadBuffers();
};

// The descriptors in use across the program's pool.
std::uint32_t getPageDescriptorsInUse();

}  // namespace PInternal
}  // namespace PTerrain
}  // namespace Zizuz
