// Partially-resident 2D textures: the page tree and its ring, lookups,
// loads into upload buffers and commits.
#include "engine/terrain/pr_texture.h"
#include "engine/terrain/terrain_bits.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/fixed_block_allocator.h"
#include "engine/core/log.h"
#include "engine/core/thread.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "engine/rendering/texture_format.h"
#include "engine/terrain/pr_texture_request_queue.h"

namespace Zizuz {
namespace PTerrain {
namespace PInternal {

namespace {

using PPageDesc = PPRTexture2DPageTable::PPageDesc;

// The program's descriptor pool; textures are set up on loading threads as
// well as the main thread, so it has a lock.
struct PageDescriptorPool {
    // The first argument is the element size that the static_assert below holds PPageDesc to, and
    // getMainMemorySize multiplies by the same 64. A change to one of the three needs the other
    // two changed with it.
    PageDescriptorPool() { m_pool.initialize(64, 512, 8, "PPRTexture2DPageTable::PPageDesc"); }
    std::mutex m_lock;
    PFixedBlockAllocator m_pool;
    // Descriptors taken and not yet given back, changed under m_lock together with the pool. After
    // every tree is cleared it is back at zero.
    std::uint32_t m_inUse = 0;
};
static_assert(sizeof(PPageDesc) <= 64, "page descriptors are 64-byte pool elements");

// A commit's per-page arrays: on the stack for batches of up to 64 pages
// (the usual 4 x 4 upload buffer), on the heap beyond.
template <class T>
class BatchArray {
public:
    // The elements start zeroed on both paths. A failed heap allocation leaves m_data null instead
    // of throwing, so isValid has to be asked before the first index. For small counts m_data
    // points into the object itself, so a BatchArray must stay where it was built.
    explicit BatchArray(std::uint32_t count)
        : m_heap(count > kInline ? new (std::nothrow) T[count]() : nullptr), m_data(count > kInline ? m_heap.get() : m_inline) {}
    bool isValid() const { return m_data != nullptr; }
    T& operator[](std::uint32_t index) { return m_data[index]; }
    T* data() { return m_data; }

private:
    static constexpr std::uint32_t kInline = 64;
    T m_inline[kInline] = {};
    // Declared before m_data because members are initialized in declaration order, and m_data
    // takes its value from m_heap.get().
    std::unique_ptr<T[]> m_heap;
    T* m_data;
};

// Built on first use. The language makes that first call safe to race, which matters because
// loading threads may get here before the main thread.
PageDescriptorPool& pool() {
    static PageDescriptorPool descriptors;
    return descriptors;
}

// Takes one pool element and constructs a descriptor in it. Null means the pool had none to give,
// and the count is then left as it was.
PPageDesc* takeDescriptor() {
    PageDescriptorPool& descriptors = pool();
    std::lock_guard<std::mutex> guard(descriptors.m_lock);
    void* element = descriptors.m_pool.allocate();
    if (element == nullptr) {
        return nullptr;
    }
    ++descriptors.m_inUse;
    return ::new (element) PPageDesc();
}

// The destructor runs before the element goes back, since another thread may be handed the same
// memory as soon as the lock opens.
void returnDescriptor(PPageDesc* descriptor) {
    PageDescriptorPool& descriptors = pool();
    descriptor->~PPageDesc();
    std::lock_guard<std::mutex> guard(descriptors.m_lock);
    descriptors.m_pool.free(descriptor);
    --descriptors.m_inUse;
}

// Children go back before their parent, because the pointers to them are stored in it. The
// recursion is as deep as the tree has levels.
void returnTree(PPageDesc* descriptor) {
    if (descriptor == nullptr) {
        return;
    }
    for (PPageDesc* child : descriptor->m_children) {
        returnTree(child);
    }
    returnDescriptor(descriptor);
}

// Zero has to be refused by name: 0 & (0 - 1) is 0 as well and would pass the bit test.
bool isPowerOfTwo(std::uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// Child quadrant of (x, y) about the midpoint: 0 upper left, 1 upper right,
// 2 lower right, 3 lower left (y grows downwards).
std::uint32_t quadrantOf(std::uint32_t x, std::uint32_t y, std::uint32_t midX, std::uint32_t midY) {
    // A coordinate equal to the midpoint belongs to the right or lower half, so quadrants are
    // half-open and no texel falls in two of them.
    if (y < midY) {
        return x < midX ? 0 : 1;
    }
    return x < midX ? 3 : 2;
}

// Moves a parent's origin to that of its child, with quadrants numbered as in quadrantOf. From (0,
// 0) with half 256, quadrant 1 gives (256, 0), quadrant 2 gives (256, 256) and quadrant 3 gives
// (0, 256).
void quadrantOrigin(std::uint32_t quadrant, std::uint32_t half, std::uint32_t& x, std::uint32_t& y) {
    if (quadrant == 1 || quadrant == 2) {
        x += half;
    }
    if (quadrant >= 2) {
        y += half;
    }
}

// Gives up the reference commitPages took when it recorded this callback. The release comes last
// because it may delete the buffer.
void unmapOnRenderThread(PRendering::PRenderCallbackArguments* arguments) {
    auto* buffer = static_cast<PPRUploadBuffer*>(arguments->m_user);
    buffer->unmapWritten();
    buffer->release();
}

// Maps before counting the buffer as free, so whoever sees the raised count finds the outcome of
// the mapping already stored in m_mapped. The reference given up at the end is the one
// mapNextUploadBuffer took.
void mapOnRenderThread(PRendering::PRenderCallbackArguments* arguments) {
    auto* buffer = static_cast<PPRUploadBuffer*>(arguments->m_user);
    buffer->mapForWriting();
    buffer->returnToOwner();
    buffer->release();
}

}  // namespace

std::uint32_t getPageDescriptorsInUse() {
    PageDescriptorPool& descriptors = pool();
    std::lock_guard<std::mutex> guard(descriptors.m_lock);
    return descriptors.m_inUse;
}

// fetch_sub gives the count before the subtraction, so the caller that reads 1 held the last
// reference and destroys the buffer. That may be the owning texture or a render-thread callback,
// and neither may touch the buffer after its release.
void PPRUploadBuffer::release() {
    if (m_references.fetch_sub(1) != 1) {
        return;
    }
    // Does nothing if the render thread has unmapped already. Otherwise the mapping has to end
    // before the texture's resources go.
    unmapWritten();
    m_texture.releaseResources();
    delete this;
}

// Stores where loadPages may write. A failure leaves m_mapped null, which loadPages reads as a
// buffer it can't fill.
bool PPRUploadBuffer::mapForWriting() {
    PRendering::PTextureMapping mapping{};
    std::uint32_t copy = 0;
    if (PRendering::PTexture2D::mapNextBuffer(m_texture, mapping, &copy) != ZE_RESULT_NO_ERROR || mapping.m_levelCount == 0 ||
        mapping.m_levels[0] == nullptr) {
        logPrintf(3, "Failed to map intermediate buffer for partially-resident 2D texture\n");
        m_mapped.store(nullptr);
        return false;
    }
    // The copy index and row pitch are stored before m_mapped: a thread that loads a non-null
    // pointer then also sees the pitch and copy that go with it.
    m_copy = copy;
    m_rowPitch = mapping.m_rowPitches[0];
    m_mapped.store(mapping.m_levels[0]);
    return true;
}

void PPRUploadBuffer::unmapWritten() {
    // The exchange lets one caller alone see the pointer, so a mapping is ended once even though
    // both the render-thread callback and release come through here.
    if (m_mapped.exchange(nullptr) != nullptr) {
        m_texture.unmapCopy(m_copy);
    }
}

// The counter is a member of the owning texture, which this buffer can outlive while callbacks
// still hold it. The lock is shared with dropUploadBuffers, which clears the pointer under it
// before the texture goes.
void PPRUploadBuffer::returnToOwner() {
    std::lock_guard<std::mutex> guard(m_ownerLock);
    if (m_freeCounter != nullptr) {
        m_freeCounter->fetch_add(1);
    }
}

// Builds the full quadtree from topLevel down to level 0 and hands out the physical pages on the
// way. With topLevel 1 and 3 pages, the root gets page 0 and its first two children pages 1 and 2;
// the ring runs root, child 0, child 1 and back to the root, while children 2 and 3 have no page
// and stay outside it. With 6 pages the 5 descriptors don't suffice and the build is refused.
PResult PPRTexture2DPageTable::build(std::uint32_t topLevel, std::uint32_t physicalPages) {
    clear();
    m_topLevel = topLevel;
    m_root = takeDescriptor();
    if (m_root == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PPageDesc* previous = nullptr;
    bool exhausted = false;
    // Depth first, children in index order; the first physicalPages
    // descriptors take the pages and the ring in that order.
    struct Builder {
        PPRTexture2DPageTable& table;
        std::uint32_t pages;
        PPageDesc*& previous;
        bool& exhausted;
        void visit(PPageDesc* descriptor, std::uint32_t level) {
            // The running count doubles as the page number. Descriptors visited after the last
            // page keep null ring links, and that is how unlink and touch know them.
            if (table.m_pagesHandedOut < pages) {
                descriptor->m_physicalPage = static_cast<std::int32_t>(table.m_pagesHandedOut++);
                if (previous != nullptr) {
                    previous->m_lruNext = descriptor;
                    descriptor->m_lruPrevious = previous;
                }
                previous = descriptor;
                // The last page closes the ring onto the root, which was visited first and so
                // holds page 0. With a single page the root is linked to itself.
                if (table.m_pagesHandedOut == pages) {
                    descriptor->m_lruNext = table.m_root;
                    table.m_root->m_lruPrevious = descriptor;
                }
            }
            if (level == 0) {
                return;
            }
            for (PPageDesc*& child : descriptor->m_children) {
                // Stored in the parent before the visit goes deeper, so that on exhaustion clear()
                // reaches every descriptor taken so far through the tree.
                child = takeDescriptor();
                if (child == nullptr) {
                    exhausted = true;
                    return;
                }
                visit(child, level - 1);
                if (exhausted) {
                    return;
                }
            }
        }
    } builder{*this, physicalPages, previous, exhausted};
    builder.visit(m_root, topLevel);
    if (exhausted) {
        clear();
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The root is visited with no predecessor, so its back link is set just by the closing step
    // above. That makes it the test for a finished ring.
    if (m_root->m_lruPrevious == nullptr) {
        // Fewer descriptors than pages: the ring never closed.
        clear();
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    m_lruHead = m_root;
    return ZE_RESULT_NO_ERROR;
}

// The ring's links are fields of the descriptors, so giving back the tree ends the ring too.
// Resetting the page count lets the next build number its pages from 0.
void PPRTexture2DPageTable::clear() {
    returnTree(m_root);
    m_root = nullptr;
    m_lruHead = nullptr;
    m_pagesHandedOut = 0;
}

// Walks the tree on each call with its own stack, at a cost that grows with the number of
// descriptors.
std::uint32_t PPRTexture2DPageTable::countDescriptors() const {
    std::uint32_t count = 0;
    std::vector<const PPageDesc*> stack;
    if (m_root != nullptr) {
        stack.push_back(m_root);
    }
    while (!stack.empty()) {
        const PPageDesc* descriptor = stack.back();
        stack.pop_back();
        ++count;
        for (const PPageDesc* child : descriptor->m_children) {
            if (child != nullptr) {
                stack.push_back(child);
            }
        }
    }
    return count;
}

// Walks from the root to the page of the given level that holds (x, y), both in texels of the
// finest level. With pageSize 128 and m_topLevel 2, finding (300, 100) at level 1 splits once at
// 256, picks quadrant 1 and ends at the page covering x 256 to 511 and y 0 to 255. A level at or
// above the top gives the root, and an empty table gives null.
PPageDesc* PPRTexture2DPageTable::find(std::uint32_t x, std::uint32_t y, std::uint32_t level, std::uint32_t pageSize) const {
    PPageDesc* descriptor = m_root;
    std::uint32_t originX = 0;
    std::uint32_t originY = 0;
    for (std::uint32_t at = m_topLevel; descriptor != nullptr && at > level; --at) {
        // A page at level n spans pageSize << n finest texels, so this is the distance from its
        // origin to its midpoint.
        const std::uint32_t half = (pageSize << at) / 2;
        const std::uint32_t quadrant = quadrantOf(x, y, originX + half, originY + half);
        quadrantOrigin(quadrant, half, originX, originY);
        descriptor = descriptor->m_children[quadrant];
    }
    return descriptor;
}

// Takes a descriptor out of the ring. Null links mean "not in the ring", so a second call does
// nothing, and they have to be null again afterwards for touch and this test to hold.
void PPRTexture2DPageTable::unlink(PPageDesc* descriptor) {
    if (descriptor->m_lruNext == nullptr) {
        return;
    }
    // The one descriptor left is linked to itself, so removing it empties the ring.
    if (descriptor->m_lruNext == descriptor) {
        m_lruHead = nullptr;
    } else {
        // The head must not stay on a descriptor that leaves; its successor was the next least
        // recently used.
        if (m_lruHead == descriptor) {
            m_lruHead = descriptor->m_lruNext;
        }
        descriptor->m_lruPrevious->m_lruNext = descriptor->m_lruNext;
        descriptor->m_lruNext->m_lruPrevious = descriptor->m_lruPrevious;
    }
    descriptor->m_lruNext = nullptr;
    descriptor->m_lruPrevious = nullptr;
}

// The place before the head is the end of the ring, the last one commitPages would take a page
// from. The descriptor must not be linked already, or its old neighbours would go on pointing at
// it.
void PPRTexture2DPageTable::insertBeforeHead(PPageDesc* descriptor) {
    if (m_lruHead == nullptr) {
        m_lruHead = descriptor;
        descriptor->m_lruNext = descriptor;
        descriptor->m_lruPrevious = descriptor;
        return;
    }
    PPageDesc* last = m_lruHead->m_lruPrevious;
    last->m_lruNext = descriptor;
    descriptor->m_lruPrevious = last;
    descriptor->m_lruNext = m_lruHead;
    m_lruHead->m_lruPrevious = descriptor;
}

// Marks a page as just used by moving it to the end. From A, B, C with head A, touching B gives A,
// C, B; touching A gives B, C, A without a link changed. A descriptor without a page isn't in the
// ring and is passed over.
void PPRTexture2DPageTable::touch(PPageDesc* descriptor) {
    if (descriptor->m_lruNext == nullptr) {
        return;
    }
    if (descriptor == m_lruHead) {
        // In a ring the head's move to the end is the head moving on.
        m_lruHead = descriptor->m_lruNext;
        return;
    }
    unlink(descriptor);
    insertBeforeHead(descriptor);
}

// No pointer to itself here: cluster objects are made by copying the class's
// default image, which the constructor builds once.
PPRTexture2D::PPRTexture2D() : m_commitCallback(&flushIntermediatePages) {}

// release() leaves the page tree alone, and does nothing at all when initialize() hasn't finished,
// so the tree is given back separately.
PPRTexture2D::~PPRTexture2D() {
    release();
    m_pageTable.clear();
}

// Splits a page number into texture, row and column. With 8 pages across and 4 down, page 45 lies
// in texture 1 (45 / 32), row 1 (13 / 8) and column 5 (45 % 8). A descriptor without a page has a
// negative number and gets null, with column and row left as the caller set them.
PRendering::PTexture2D* PPRTexture2D::physicalTextureOf(std::int32_t page, std::uint32_t& column, std::uint32_t& row) {
    const std::uint32_t perTexture = m_physicalPagesAcross * m_physicalPagesDown;
    if (page < 0 || perTexture == 0) {
        return nullptr;
    }
    const auto index = static_cast<std::uint32_t>(page);
    column = index % m_physicalPagesAcross;
    row = (index % perTexture) / m_physicalPagesAcross;
    const std::uint32_t texture = index / perTexture;
    return texture < m_physicalTextures.count() ? &m_physicalTextures[texture] : nullptr;
}

// Checks the settings, then builds the page tree, the physical textures and, with a read callback,
// the upload buffers. The checks come before an earlier setup is released, so refused settings
// leave that one in place.
PResult PPRTexture2D::initialize() {
    PRendering::PTextureFormatBase* format = m_format != nullptr ? m_format : PRendering::getUnknownTextureFormat();
    // The default commit callback needs a read callback beside it, since without one no upload
    // buffers are made. A commit callback of the program's own may do without.
    if (format == PRendering::getUnknownTextureFormat() || format->m_code == PRendering::PTextureFormatBase::kUnknownCode ||
        (m_readCallback == nullptr && m_commitCallback == &flushIntermediatePages)) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    // Quadrants are found by halving, and the number of levels comes from a single bit, so both
    // need powers of two.
    if (!isPowerOfTwo(m_width) || !isPowerOfTwo(m_height) || !isPowerOfTwo(m_pageSize)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // Multiplied in 64 bits, so that large settings can't wrap before the range tests see them.
    const std::uint64_t pages = std::uint64_t{m_physicalPagesAcross} * m_physicalPagesDown * m_physicalTextureCount;
    const std::uint64_t batch = std::uint64_t{m_uploadPagesAcross} * m_uploadPagesDown;
    // commitPages takes a batch of pages from the ring's head after moving the batch's own pages
    // to its end. Room for two batches keeps the two apart: a batch of 16 needs at least 32
    // physical pages.
    if (pages / 2 < batch) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // A batch of zero pages passes the test above and is caught here. The upper bound is there
    // because the count is narrowed to 32 bits for the build.
    if (pages < 2 || batch * m_uploadBufferCount == 0 || pages > 0xFFFFFFFFu) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    if (m_initialized) {
        release();
    }
    m_pageTable.m_owner = this;
    // The larger side over the page size is the number of level 0 pages along the square tree's
    // edge. For 4096 texels and pages of 128 that is 32, so the top level is 5 and the root page
    // spans 128 << 5 = 4096.
    const std::uint32_t top = lowestSetBit(std::max(m_width, m_height) / m_pageSize);
    // This also refuses a pool with more physical pages than the tree has descriptors, as can
    // happen with a small texture.
    if (const PResult built = m_pageTable.build(top, static_cast<std::uint32_t>(pages)); built != ZE_RESULT_NO_ERROR) {
        return built;
    }
    if (m_physicalTextures.resize(m_physicalTextureCount) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The distance between neighbouring page origins, the same in physical textures and upload
    // buffers.
    const std::uint32_t stride = getStride();
    for (PRendering::PTexture2D& texture : m_physicalTextures) {
        const PResult sized = texture.setDimensions(stride * m_physicalPagesAcross, stride * m_physicalPagesDown, format, 0);
        if (sized != ZE_RESULT_NO_ERROR) {
            return sized;
        }
        // Coarser levels are pages of their own in the tree, so the physical texture needs no
        // generated levels.
        texture.m_textureFlags &= ~PRendering::PTextureCommonBase::kFlagAutomaticMipmaps;
        // Block-compressed formats can't be bound for unordered access, so asking for it there
        // would make the creation fail.
        if (!format->isBlockCompressed()) {
            texture.m_textureFlags |= PRendering::PTextureCommonBase::kFlagUnorderedAccess;
        }
        if (const PResult created = texture.createResources(); created != ZE_RESULT_NO_ERROR) {
            return created;
        }
    }
    if (m_readCallback != nullptr) {
        if (m_uploadBuffers.resize(m_uploadBufferCount) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // Cleared in a pass of its own: when a later buffer fails, dropUploadBuffers walks all
        // slots and must find null in those not yet filled.
        for (PPRUploadBuffer*& slot : m_uploadBuffers) {
            slot = nullptr;
        }
        for (PPRUploadBuffer*& slot : m_uploadBuffers) {
            auto* buffer = new (std::nothrow) PPRUploadBuffer();
            if (buffer == nullptr) {
                dropUploadBuffers();
                return ZE_RESULT_OUT_OF_MEMORY;
            }
            // Stored before the steps that can fail, so that dropUploadBuffers releases this
            // buffer as well.
            slot = buffer;
            buffer->m_stride = stride;
            buffer->m_across = m_uploadPagesAcross;
            buffer->m_down = m_uploadPagesDown;
            buffer->m_freeCounter = &m_freeUploadBuffers;
            PResult result = buffer->m_texture.setDimensions(stride * m_uploadPagesAcross, stride * m_uploadPagesDown, format, 0);
            buffer->m_texture.m_textureFlags &= ~PRendering::PTextureCommonBase::kFlagAutomaticMipmaps;
            if (result == ZE_RESULT_NO_ERROR) {
                result = buffer->m_texture.create(nullptr, true, false, true);
            }
            if (result != ZE_RESULT_NO_ERROR) {
                dropUploadBuffers();
                return result;
            }
            // Mapped right here, so that the first loadPages has memory to write to without
            // waiting for the render thread.
            buffer->mapForWriting();
        }
        // Both indices walk the same ring of buffers: loadPages moves the fill index,
        // mapNextUploadBuffer the map index. Starting together, they make buffers get committed in
        // the order they were filled.
        m_fillIndex = 0;
        m_mapIndex = 0;
        m_freeUploadBuffers.store(static_cast<std::int32_t>(m_uploadBufferCount));
    }
    m_pagesPerBatch = static_cast<std::uint32_t>(batch);
    m_topLevel = top;
    // Set last, so a setup that failed halfway doesn't count as initialized.
    m_initialized = true;
    return ZE_RESULT_NO_ERROR;
}

// Gives up the texture's own reference to each buffer. Empty slots are allowed, since initialize
// calls this when it fails partway.
void PPRTexture2D::dropUploadBuffers() {
    for (PPRUploadBuffer*& buffer : m_uploadBuffers) {
        if (buffer == nullptr) {
            continue;
        }
        {
            // Waits for a returnToOwner that is under way. Later ones find no counter and leave
            // the texture's memory alone.
            std::lock_guard<std::mutex> guard(buffer->m_ownerLock);
            buffer->m_freeCounter = nullptr;
        }
        // Render-thread callbacks that still name it keep it until they ran.
        buffer->release();
        buffer = nullptr;
    }
    m_uploadBuffers.reset();
    m_freeUploadBuffers.store(0);
}

// Frees the GPU side and can be called repeatedly. The page tree stays until the next build or the
// destructor.
PResult PPRTexture2D::release() {
    if (!m_initialized) {
        return ZE_RESULT_NO_ERROR;
    }
    // Queued requests hold a plain pointer to this texture, so they go before the things they
    // would be served with.
    getPRTextureRequestQueue().purge(this);
    for (PRendering::PTexture2D& texture : m_physicalTextures) {
        texture.releaseResources();
    }
    dropUploadBuffers();
    m_physicalTextures.reset();
    m_initialized = false;
    return ZE_RESULT_NO_ERROR;
}

// Queues one load for a page. m_requestLock goes from 0 to 1 here and stays there until
// commitPages settles the page, so lookups that miss the same page in the meantime add nothing.
void PPRTexture2D::request(PPageDesc* descriptor, std::uint32_t level, std::uint32_t originX, std::uint32_t originY,
                           bool urgent) {
    std::uint32_t expected = 0;
    if (!descriptor->m_requestLock.compare_exchange_strong(expected, 1)) {
        return;
    }
    PPRTextureRequest entry;
    entry.m_texture = this;
    entry.m_x = originX;
    entry.m_y = originY;
    // Sizes are in finest-level texels: a page of 128 at level 3 covers 128 << 3 = 1024 of them.
    entry.m_width = m_pageSize << level;
    entry.m_height = m_pageSize << level;
    entry.m_level = level;
    entry.m_flags = static_cast<std::uint8_t>((m_readCallback == nullptr ? PPRTextureRequest::kFlagNoReadCallback : 0) |
                                              (urgent ? PPRTextureRequest::kFlagUrgent : 0));
    // A refused request has to open the lock again, or the page could not be asked for later.
    if (!getPRTextureRequestQueue().addRequest(entry)) {
        descriptor->m_requestLock.store(0);
    }
}

// Goes down to the target level, then on the way back picks the finest resident page and touches
// or requests the pages passed. The target sets counter to the number of ancestors to keep, and
// each level above uses up one. With one ancestor kept and everything resident, the target and its
// parent are touched and the levels above return at once. If nothing resident was found below, the
// work goes on upwards even at counter 0.
PPRTexture2D::Found PPRTexture2D::lookup(PPageDesc* descriptor, std::uint32_t level, std::uint32_t originX,
                                         std::uint32_t originY, std::uint32_t x, std::uint32_t y, std::uint32_t target,
                                         bool ancestorResident, std::uint32_t& counter) {
    if (level > target) {
        const std::uint32_t half = (m_pageSize << level) / 2;
        const std::uint32_t quadrant = quadrantOf(x, y, originX + half, originY + half);
        std::uint32_t childX = originX;
        std::uint32_t childY = originY;
        quadrantOrigin(quadrant, half, childX, childY);
        PPageDesc* child = descriptor->m_children[quadrant];
        const Found below = child != nullptr ? lookup(child, level - 1, childX, childY, x, y, target,
                                                      ancestorResident || descriptor->m_resident != 0, counter)
                                             : Found{};
        // Enough ancestors are handled and a page is found, so this level is neither touched nor
        // requested.
        if (below.m_descriptor != nullptr && counter == 0) {
            return below;
        }
        // Runs after the finer levels, so a coarse page lands behind its descendants in the ring
        // and gives up its page later than they do.
        if (descriptor->m_physicalPage >= 0) {
            m_pageTable.touch(descriptor);
        }
        // Urgent when no coarser page is resident, as there is then nothing above to stand in for
        // this one.
        if (descriptor->m_resident == 0) {
            request(descriptor, level, originX, originY, !ancestorResident);
        }
        if (counter != 0) {
            --counter;
        }
        // A finer page wins over this one. With neither resident the empty result goes up, and a
        // coarser level may still fill it.
        if (below.m_descriptor != nullptr || descriptor->m_resident == 0) {
            return below;
        }
        return {descriptor, level};
    }
    // Set even when the target isn't resident, so its ancestors are requested along with it.
    counter = m_pageTable.m_ancestorLevels;
    if (descriptor->m_physicalPage >= 0) {
        m_pageTable.touch(descriptor);
    }
    if (descriptor->m_resident == 0) {
        request(descriptor, level, originX, originY, !ancestorResident);
        return {};
    }
    return {descriptor, level};
}

// Turns a found page into offsets and scale for the physical texture. The found descriptor must
// not be null. The level is the one asked for, which may be finer than the page found, or coarser
// when it lies past the top level.
void PPRTexture2D::describe(const Found& found, std::uint32_t x, std::uint32_t y, std::uint32_t level,
                            PPRPageDescription& out) {
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    PRendering::PTexture2D* physical = physicalTextureOf(found.m_descriptor->m_physicalPage, column, row);
    const std::uint32_t used = found.m_level;
    const std::uint32_t stride = getStride();
    const std::uint32_t extent = m_pageSize << used;
    out.m_state = level < used ? PPRPageDescription::kStateCoarser : PPRPageDescription::kStateFound;
    out.m_level = used;
    out.m_physicalTexture = physical;
    // The position within the page is cut down to the page's own texels and put behind the border.
    // For x = 700, a page size of 128 and level 2, 700 % 512 = 188 and 188 >> 2 = 47; in column 1
    // with stride 136 and padding 4 the offset is 136 + 4 + 47 = 187.
    out.m_xOffset = static_cast<float>(column * stride + m_padding + ((x % extent) >> used));
    out.m_yOffset = static_cast<float>(row * stride + m_padding + ((y % extent) >> used));
    // Texels of the page used per texel of the level asked for: 0.25 when level 0 is served from
    // level 2, and 4 when level 5 is served from level 3.
    const float scale = level < used ? 1.0f / static_cast<float>(1u << (used - level))
                                     : static_cast<float>(1u << (level - used));
    out.m_xScale = scale;
    out.m_yScale = scale;
    out.m_physicalWidth = static_cast<float>(stride * m_physicalPagesAcross);
    out.m_physicalHeight = static_cast<float>(stride * m_physicalPagesDown);
    out.m_levelUsed = static_cast<float>(used);
}

// Describes the best page resident now and, as a side effect, requests missing pages and renews
// the ones used. The default description comes back for a position outside the texture, before a
// page table is built, or while nothing on the path is resident.
PPRPageDescription PPRTexture2D::sample(std::uint32_t x, std::uint32_t y, std::uint32_t level) {
    PPRPageDescription description;
    if (x >= m_width || y >= m_height) {
        logPrintf(3, "Sampling invalid location (%ux%u) from the 2D partially-resident texture\n", x, y);
        return description;
    }
    if (m_pageTable.m_root == nullptr) {
        return description;
    }
    std::uint32_t counter = 0;
    // The lookup can't go above the root, but describe gets the level as asked, so that its scale
    // makes up for the difference.
    const std::uint32_t target = std::min(level, m_topLevel);
    const Found found = lookup(m_pageTable.m_root, m_topLevel, 0, 0, x, y, target, false, counter);
    if (found.m_descriptor != nullptr) {
        describe(found, x, y, level, description);
    }
    return description;
}

// Describes several consecutive levels at one position with a single walk down the tree. The
// return value is the number described, or 0 if one of them had no resident page at or above it;
// such entries are reset to defaults.
std::uint32_t PPRTexture2D::sampleLevels(std::uint32_t x, std::uint32_t y, std::uint32_t firstLevel,
                                         PPRPageDescription* descriptions, std::uint32_t count) {
    if (x >= m_width || y >= m_height) {
        logPrintf(3, "Sampling invalid location (%ux%u) from the 2D partially-resident texture\n", x, y);
        return 0;
    }
    if (m_pageTable.m_root == nullptr || descriptions == nullptr) {
        return 0;
    }
    const std::uint32_t first = std::min(firstLevel, m_topLevel);
    // Cut to the levels that exist: with top level 5 and first level 4, a count of 4 becomes 2.
    count = std::min(count, m_topLevel + 1 - first);
    // The path from the root down to the finest level asked for.
    PPageDesc* path[32] = {};
    std::uint32_t originsX[32] = {};
    std::uint32_t originsY[32] = {};
    PPageDesc* descriptor = m_pageTable.m_root;
    std::uint32_t originX = 0;
    std::uint32_t originY = 0;
    // The arrays are indexed by level, not by depth. The test sits before the decrement, so the
    // unsigned level can't wrap when the finest level asked for is 0.
    for (std::uint32_t level = m_topLevel;; --level) {
        path[level] = descriptor;
        originsX[level] = originX;
        originsY[level] = originY;
        if (level == first || descriptor == nullptr) {
            break;
        }
        const std::uint32_t half = (m_pageSize << level) / 2;
        const std::uint32_t quadrant = quadrantOf(x, y, originX + half, originY + half);
        quadrantOrigin(quadrant, half, originX, originY);
        descriptor = descriptor->m_children[quadrant];
    }
    // Requests from the finest level up, as far as the levels described and
    // the ancestors kept reach; each resident ancestor serves the levels below.
    const std::uint32_t reach = std::max(count, m_pageTable.m_ancestorLevels);
    std::uint32_t served = 0;
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::uint32_t level = first + index;
        Found found;
        // The nearest resident page at this level or above serves it, so several levels may share
        // one coarse page.
        for (std::uint32_t up = level; up <= m_topLevel; ++up) {
            PPageDesc* candidate = path[up];
            if (candidate != nullptr && candidate->m_resident != 0) {
                found = {candidate, up};
                break;
            }
        }
        if (found.m_descriptor != nullptr) {
            describe(found, x, y, level, descriptions[index]);
            ++served;
        } else {
            descriptions[index] = PPRPageDescription();
        }
    }
    bool residentAbove = false;
    // Runs from the root down, so residentAbove already covers the coarser levels when a request
    // needs its urgency. Pages are touched in that order too, which leaves the finest one last in
    // the ring.
    for (std::uint32_t level = m_topLevel; level + 1 > first; --level) {
        PPageDesc* at = path[level];
        if (at == nullptr) {
            break;
        }
        // Counted from the finest level: "all ancestors" (all ones) would
        // wrap first + reach round to a level below the finest.
        if (level - first < reach) {
            if (at->m_physicalPage >= 0) {
                m_pageTable.touch(at);
            }
            if (at->m_resident == 0) {
                request(at, level, originsX[level], originsY[level], !residentAbove);
            }
        }
        residentAbove = residentAbove || at->m_resident != 0;
        // Level 0 has to leave here, as the decrement would wrap round to the largest value.
        if (level == 0) {
            break;
        }
    }
    return served == count ? count : 0;
}

// Fills the next upload buffer by calling the read callback once per request. The buffer must be
// mapped, which is what the free count stands for. Requests take slots in array order, and
// commitPages works out the same slots from its own index, so both calls need the same requests in
// the same order.
PResult PPRTexture2D::loadPages(PPRTextureRequest* requests, std::uint32_t count) {
    if (m_uploadBuffers.count() == 0 || m_readCallback == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    PPRUploadBuffer* buffer = m_uploadBuffers[m_fillIndex % m_uploadBuffers.count()];
    std::uint8_t* mapped = buffer->m_mapped.load();
    if (mapped == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    const PRendering::PTextureFormatBase* format = buffer->m_texture.getFormat();
    const std::uint32_t texel = format != nullptr ? format->m_bitsPerPixel / 8 : 0;
    const std::uint32_t stride = buffer->m_stride;
    for (std::uint32_t index = 0; index < count; ++index) {
        if (buffer->m_pagesWritten >= m_pagesPerBatch) {
            logPrintf(1, "The PRT intermediate texture is out of memory, could not process batch of work\n");
            buffer->m_pagesWritten = 0;
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        const PPRTextureRequest& entry = requests[index];
        const std::uint32_t slot = buffer->m_pagesWritten++;
        const std::uint32_t column = slot % m_uploadPagesAcross;
        const std::uint32_t row = slot / m_uploadPagesAcross;
        // The border in finest-level texels, as the request's position is: a padding of 4 at level
        // 3 reaches 32 texels out.
        const std::uint32_t border = m_padding << entry.m_level;
        // Tested before subtracting, since the values are unsigned. With pages of 128, padding 4
        // and level 1, the border is 8 and the full extent 272. A page at x = 0 starts at 0 with 8
        // cut off, leaving 264. In a texture 1024 wide, the page at x = 768 starts at 760 and the
        // right edge cuts it to 264.
        const std::uint32_t left = entry.m_x >= border ? entry.m_x - border : 0;
        const std::uint32_t top = entry.m_y >= border ? entry.m_y - border : 0;
        // What the texture's left and top edges cut off the border.
        const std::uint32_t cutLeft = entry.m_x >= border ? 0 : border - entry.m_x;
        const std::uint32_t cutTop = entry.m_y >= border ? 0 : border - entry.m_y;
        const std::uint32_t extent = (m_pageSize << entry.m_level) + 2 * border;
        const std::uint32_t width = std::min(extent - cutLeft, m_width - left);
        const std::uint32_t height = std::min(extent - cutTop, m_height - top);
        // A slot is stride texels wide and stride rows high, so the row steps by pitch and the
        // column by texel size, both times stride. The product is taken in 64 bits.
        std::uint8_t* destination = mapped + (std::uint64_t{buffer->m_rowPitch} * row + std::uint64_t{texel} * column) * stride;
        // With the left border cut off, the first texel read belongs to the page itself and has to
        // land behind the slot's border. The step is m_padding and not border, because the slot
        // holds texels of the page's own level.
        if (cutLeft != 0) {
            destination += std::uint64_t{texel} * m_padding;
        }
        if (cutTop != 0) {
            destination += std::uint64_t{buffer->m_rowPitch} * m_padding;
        }
        m_readCallback({left, top, width, height, entry.m_level}, {destination, buffer->m_rowPitch}, m_userData);
    }
    m_fillIndex = (m_fillIndex + 1) % m_uploadBuffers.count();
    // The other half of the count kept by returnToOwner: the buffer is in use until the render
    // thread has mapped it again.
    m_freeUploadBuffers.fetch_sub(1);
    return ZE_RESULT_NO_ERROR;
}

// Moves loaded pages into the physical textures. It pairs each request's target with a victim from
// the ring's head, lets the commit callback copy, then changes the tree for the copies that
// succeeded. Call it for the batch loadPages filled, before mapNextUploadBuffer moves on from that
// buffer.
PResult PPRTexture2D::commitPages(PRendering::PRendererBase& renderer, PPRTextureRequest* requests, std::uint32_t count) {
    // The ring holds this many descriptors, so the victim walk below can't come round and take one
    // twice.
    count = std::min(count, m_pageTable.m_pagesHandedOut);
    if (count == 0 || m_pageTable.m_lruHead == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    BatchArray<PPageDesc*> targets(count);
    BatchArray<PPageDesc*> victims(count);
    BatchArray<PPRCommitRecord> records(count);
    if (!targets.isValid() || !victims.isValid() || !records.isValid()) {
        // Not committed: the pages are asked for again.
        for (std::uint32_t index = 0; index < count; ++index) {
            // Opens the request lock, without which these pages would be passed over by every
            // later request.
            if (PPageDesc* target = m_pageTable.find(requests[index].m_x, requests[index].m_y, requests[index].m_level, m_pageSize)) {
                target->m_requestLock.store(0);
            }
        }
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        targets[index] = m_pageTable.find(requests[index].m_x, requests[index].m_y, requests[index].m_level, m_pageSize);
        // A target that already has a page goes to the end of the ring, out of the way of the
        // victim walk that starts at the head.
        if (targets[index] != nullptr && targets[index]->m_physicalPage >= 0) {
            m_pageTable.touch(targets[index]);
        }
    }
    // The victims are chosen before the callback runs, since the records must tell it where to
    // copy, but the tree stays unchanged until the copies are known to have worked.
    PPageDesc* walk = m_pageTable.m_lruHead;
    for (std::uint32_t index = 0; index < count; ++index) {
        victims[index] = walk;
        walk = walk->m_lruNext;
    }
    // The oldest buffer filled and not yet sent back for mapping. There is none without a read
    // callback, and the records then carry a null upload texture.
    PPRUploadBuffer* upload = m_uploadBuffers.count() != 0 ? m_uploadBuffers[m_mapIndex % m_uploadBuffers.count()] : nullptr;
    const std::uint32_t stride = getStride();
    for (std::uint32_t index = 0; index < count; ++index) {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        PPRCommitRecord& record = records[index];
        record.m_physicalTexture = physicalTextureOf(victims[index]->m_physicalPage, column, row);
        record.m_physicalX = column * stride;
        record.m_physicalY = row * stride;
        record.m_uploadTexture = upload != nullptr ? &upload->m_texture : nullptr;
        record.m_uploadX = (index % m_uploadPagesAcross) * stride;
        record.m_uploadY = (index / m_uploadPagesAcross) * stride;
        record.m_pageX = requests[index].m_x;
        record.m_pageY = requests[index].m_y;
        record.m_pageLevel = requests[index].m_level;
        record.m_pageSize = m_pageSize;
        record.m_padding = m_padding;
        // Starts as failed when the request names no page in the tree. The callback can set it for
        // other records, and the loop after it reads the result.
        record.m_failed = targets[index] == nullptr ? 1 : 0;
    }
    if (upload != nullptr) {
        // Recorded ahead of the commit callback's own work, so the buffer is unmapped by the time
        // the render thread copies from it. The extra reference keeps it alive until then, and is
        // given back here if recording fails.
        upload->retain();
        if (renderer.recordCallback(&unmapOnRenderThread, upload) != ZE_RESULT_NO_ERROR) {
            upload->release();
        }
    }
    const PResult committed = m_commitCallback != nullptr ? m_commitCallback(renderer, records.data(), count, m_userData)
                                                          : ZE_RESULT_NO_ERROR;
    for (std::uint32_t index = 0; index < count; ++index) {
        PPageDesc* target = targets[index];
        PPageDesc* victim = victims[index];
        if (target == nullptr) {
            continue;
        }
        // The victim keeps its page and stays resident. Opening the lock lets the target be
        // requested again.
        if (records[index].m_failed != 0) {
            target->m_requestLock.store(0);
            continue;
        }
        if (victim != target) {
            // With the target at -1 and the victim holding page 7, the target ends with 7 and the
            // victim with -1. If both had pages they trade and both stay in the ring. Either way
            // the victim's old texels are overwritten, so it is no longer resident.
            std::swap(victim->m_physicalPage, target->m_physicalPage);
            victim->m_resident = 0;
            // Membership of the ring follows the page: the victim leaves, and the target joins at
            // the end as the most recently used.
            if (victim->m_physicalPage < 0) {
                m_pageTable.unlink(victim);
                m_pageTable.insertBeforeHead(target);
            }
        }
        // Marked resident before the lock opens, so that an open lock doesn't invite a second load
        // of a page that has just arrived.
        target->m_resident = 1;
        target->m_requestLock.store(0);
    }
    if (upload != nullptr) {
        // The next fill of this buffer starts at slot 0 again.
        upload->m_pagesWritten = 0;
    }
    return committed;
}

// Sends the committed buffer back to the render thread to be mapped for new pages. The free count
// goes up when that callback runs, not here.
PResult PPRTexture2D::mapNextUploadBuffer(PRendering::PRendererBase& renderer) {
    if (m_uploadBuffers.count() == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    PPRUploadBuffer* buffer = m_uploadBuffers[m_mapIndex % m_uploadBuffers.count()];
    buffer->retain();
    const PResult recorded = renderer.recordCallback(&mapOnRenderThread, buffer);
    // The map index stays put on failure, so the next call tries the same buffer again.
    if (recorded != ZE_RESULT_NO_ERROR) {
        buffer->release();
        return recorded;
    }
    m_mapIndex = (m_mapIndex + 1) % m_uploadBuffers.count();
    return ZE_RESULT_NO_ERROR;
}

std::uint64_t PPRTexture2D::getMainMemorySize() const {
    // Counts a whole pool element per descriptor, whatever the descriptor's own size.
    return std::uint64_t{m_pageTable.countDescriptors()} * 64;
}

// The size of the top level alone. Block-compressed sides are rounded up to whole blocks of 4
// texels, so a side of 10 counts as 12. A texture without a format counts as 0 bytes.
std::uint64_t textureBytes(const PRendering::PTexture2D& texture) {
    const PRendering::PTextureFormatBase* format = texture.getFormat();
    std::uint64_t width = texture.m_width;
    std::uint64_t height = texture.m_height;
    if (format != nullptr && format->isBlockCompressed()) {
        width = (width + 3) & ~3ull;
        height = (height + 3) & ~3ull;
    }
    return width * height * (format != nullptr ? format->m_bitsPerPixel : 0) / 8;
}

// Adds the upload buffers to the physical textures, so the result falls to 0 once release() has
// emptied both arrays.
std::uint64_t PPRTexture2D::getVideoMemorySize() const {
    std::uint64_t bytes = 0;
    for (const PRendering::PTexture2D& texture : m_physicalTextures) {
        bytes += textureBytes(texture);
    }
    for (const PPRUploadBuffer* buffer : m_uploadBuffers) {
        if (buffer != nullptr) {
            bytes += textureBytes(buffer->m_texture);
        }
    }
    return bytes;
}

ZIZUZ_DEFINE_CLASS(PPRTexture, PClassDescriptorAbstract, PBase, "PPRTexture")
void PPRTexture::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PPRTexture2D, PClassDescriptorConcrete, PPRTexture, "PPRTexture2D")
void PPRTexture2D::describeClass(PClassDescriptor*) {}

}  // namespace PInternal
}  // namespace PTerrain
}  // namespace Zizuz
