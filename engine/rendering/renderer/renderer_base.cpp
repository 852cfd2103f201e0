// The renderers' areas and windows, slot and data allocation, and the kick.
#include "engine/rendering/renderer/renderer_base.h"

#include "engine/core/log.h"
#include "engine/core/profiler.h"
#include "engine/core/sync_handle.h"
#include "engine/rendering/pending_use.h"
#include "engine/rendering/render_statistics.h"
#include "engine/rendering/renderer/render_thread.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Manages the memory that renderers record into and hands finished lists over. The data and
// command areas are each cut into equal windows, and a list records into one window of each. When
// a payload does not fit, makeSpace kicks the list, and advanceWindows waits for a semaphore count
// before it opens the next pair, so windows are reused only after earlier lists have run.
// Pending-use raises and statistics may be collected in the renderer, and they are flushed before
// the list leaves it. The recording state has no lock, so one renderer serves one thread at a
// time.
constexpr std::uint32_t kDataGranularity = 16;

std::uint32_t roundUp16(std::uint32_t bytes) {
    // Works because the granularity is a power of two: 20 gives 35 & ~15 = 32, while 32 stays 32.
    return (bytes + (kDataGranularity - 1)) & ~(kDataGranularity - 1);
}

// One area's part of the space test.
bool areaHasSpace(const std::uint8_t* start, const std::uint8_t* end, const std::uint8_t* next, const std::uint8_t* limit,
                  std::uint64_t bytes) {
    // Finds where takeFromArea would put the bytes: at next, at start after a wrap, or nowhere
    // when the whole area is too small.
    const std::uint8_t* placement = next;
    if (static_cast<std::uint64_t>(end - placement) < bytes) {
        placement = static_cast<std::uint64_t>(end - start) < bytes ? nullptr : start;
    }
    if (next > limit) {
        return true;
    }
    // A wrapped placement lies below next, outside the open window, and is refused so that the
    // caller kicks first. With an area of 0 to 1024, next at 1008 and 32 bytes wanted, only 16 are
    // left and the answer is false.
    if (placement == nullptr || placement < next) {
        return false;
    }
    return static_cast<std::uint64_t>(limit - placement) >= bytes;
}

// Takes bytes at next, or at start when they would pass the end; null when
// the area cannot hold them at all.
std::uint8_t* takeFromArea(std::uint8_t* start, std::uint8_t* end, std::uint8_t*& next, std::uint32_t bytes) {
    // Looks at the area's end but not at the window's limit, so keeping inside the window is up to
    // the space test made beforehand.
    std::uint8_t* placement = next;
    if (static_cast<std::uint64_t>(end - placement) < bytes) {
        placement = start;
        if (static_cast<std::uint64_t>(end - placement) < bytes) {
            next = placement;
            return nullptr;
        }
    }
    next = placement + bytes;
    return placement;
}

void openWindow(std::uint8_t* start, std::uint8_t* end, std::uint8_t*& next, std::uint8_t*& limit, std::uint32_t size) {
    // The next window starts at the old limit, not where recording stopped, so windows keep fixed
    // places. With 4096 bytes and 16 windows they start at 0, 256 and so on to 3840; after that no
    // 256 bytes remain and the next one starts at 0 again.
    if (limit != nullptr) {
        next = limit;
    }
    if (next == nullptr || static_cast<std::uint64_t>(end - next) < size) {
        next = start;
    }
    limit = next + size;
}

}  // namespace

PRendererBase::PRendererBase(PRendererSettings* sceneSettings) : m_sceneSettings(sceneSettings) {}

PRendererBase::~PRendererBase() = default;

// Held draws are dropped without running, but gathered raises and statistics are still passed on.
// Clearing the semaphore pointer lets a second call skip the close.
PResult PRendererBase::terminate() {
    m_deferredDraws = nullptr;
    m_deferredDrawsUser = nullptr;
    flushPendingUses();
    foldStatistics();
    if (m_windowSemaphore != nullptr) {
        (void)closeSyncHandle(&m_windowSemaphore->m_handle);
        m_windowSemaphore = nullptr;
    }
    m_sceneConstants = nullptr;
    m_sceneConstantsSource = nullptr;
    return ZE_RESULT_NO_ERROR;
}

PResult PRendererBase::setBuffers(void* dataMemory, void* commandMemory, std::uint32_t dataBytes, std::uint32_t commandBytes,
                                  std::uint32_t windowCount) {
    if (windowCount == 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    dataBytes &= ~(kDataGranularity - 1);
    commandBytes &= ~(PRenderCommand::kSize - 1);
    m_dataStart = static_cast<std::uint8_t*>(dataMemory);
    m_dataEnd = m_dataStart + dataBytes;
    m_dataNext = m_dataStart;
    // Null tells openWindow that no window came before, so the first one begins at the area's
    // start.
    m_dataLimit = nullptr;
    m_dataWindowSize = dataBytes / windowCount;
    m_commandStart = static_cast<std::uint8_t*>(commandMemory);
    m_commandEnd = m_commandStart + commandBytes;
    m_commandNext = m_commandStart;
    m_commandLimit = nullptr;
    // Divides in whole commands so that no window ends inside one: 9984 bytes are 78 commands,
    // which gives 4 per window, or 512 bytes, for 16 windows.
    m_commandWindowSize = commandBytes / PRenderCommand::kSize / windowCount * PRenderCommand::kSize;
    // The scene-constant pool supplies this source once it exists.
    m_sceneConstantsSource = nullptr;
    advanceWindows();
    return ZE_RESULT_NO_ERROR;
}

bool PRendererBase::hasSpace(std::uint32_t dataBytes, std::uint32_t commandCount) const {
    return areaHasSpace(m_dataStart, m_dataEnd, m_dataNext, m_dataLimit, dataBytes) &&
           areaHasSpace(m_commandStart, m_commandEnd, m_commandNext, m_commandLimit,
                        std::uint64_t{commandCount} * PRenderCommand::kSize);
}

// Takes one semaphore count per window pair, and each completed list gives one back. The window
// count given to setBuffers must therefore agree with the semaphore's, or a window could be
// reopened while its list is still waiting to run.
void PRendererBase::advanceWindows() {
    if (m_windowSemaphore != nullptr) {
        (void)getRenderThread().waitForCompletion(*m_windowSemaphore);
    }
    m_listFirst = nullptr;
    m_listEnd = nullptr;
    m_listDrawsDynamicGeometry = false;
    openWindows();
}

void PRendererBase::openWindows() {
    openWindow(m_dataStart, m_dataEnd, m_dataNext, m_dataLimit, m_dataWindowSize);
    openWindow(m_commandStart, m_commandEnd, m_commandNext, m_commandLimit, m_commandWindowSize);
    m_pendingStatistics.m_segmentCount += 2;
}

void PRendererBase::raisePendingUses(std::int32_t* const* counters, std::uint32_t n, std::int32_t count) {
    for (std::uint32_t index = 0; index < n; ++index) {
        std::int32_t* counter = counters[index];
        if (!m_gathersRaises) {
            raisePendingUse(counter, count);
            continue;
        }
        // A handful of distinct counters per list: a short search finds them.
        std::uint32_t slot = 0;
        // Three draws that raise the same counter by 1 end as one entry with the amount 3, and so
        // as a single raise at the kick.
        while (slot < m_gatheredCount && m_gathered[slot].m_counter != counter) {
            ++slot;
        }
        if (slot < m_gatheredCount) {
            m_gathered[slot].m_amount += count;
        } else if (m_gatheredCount < kGatheredRaises) {
            m_gathered[m_gatheredCount++] = PGatheredRaise{counter, count};
        } else {
            // With all 64 entries taken, the raise is made at once. It is merely early, since it
            // still precedes the kick.
            raisePendingUse(counter, count);
        }
    }
}

// Has to run before the list is handed over: the render thread lowers these counters, and
// waitForPendingUses takes 0 or less as free, so a late raise could let a writer change a copy the
// list still needs.
void PRendererBase::flushPendingUses() {
    for (std::uint32_t slot = 0; slot < m_gatheredCount; ++slot) {
        raisePendingUse(m_gathered[slot].m_counter, m_gathered[slot].m_amount);
    }
    m_gatheredCount = 0;
}

void PRendererBase::foldStatistics() {
    PRenderStatistics& statistics = getRenderStatistics();
    PPendingStatistics& pending = m_pendingStatistics;
    if (pending.m_allocCount != 0) {
        statistics.m_allocCount.add(pending.m_allocCount);
        statistics.m_allocSize.add(pending.m_allocSize);
    }
    if (pending.m_segmentCount != 0) {
        statistics.m_segmentCount.add(pending.m_segmentCount);
    }
    // The reset keeps the next fold from adding the same counts twice.
    pending = PPendingStatistics{};
}

PRenderCommand* PRendererBase::allocateCommand() {
    std::uint8_t* slot = takeFromArea(m_commandStart, m_commandEnd, m_commandNext, PRenderCommand::kSize);
    if (slot == nullptr) {
        return nullptr;
    }
    PRenderCommand* command = reinterpret_cast<PRenderCommand*>(slot);
    if (m_listFirst == nullptr) {
        m_listFirst = command;
    }
    // A list is the unbroken run from m_listFirst to m_listEnd. A wrap to the area's start in
    // mid-list would break it, which is why the window is tested first.
    m_listEnd = command + 1;
    m_pendingStatistics.m_allocCount += 1;
    m_pendingStatistics.m_allocSize += PRenderCommand::kSize;
    return command;
}

PRenderCommand* PRendererBase::reserveCommands(std::uint32_t count) {
    // Held draws record now, so their commands land ahead of the reserved block.
    runDeferredDraws();
    std::uint8_t* block = takeFromArea(m_commandStart, m_commandEnd, m_commandNext, count * PRenderCommand::kSize);
    return reinterpret_cast<PRenderCommand*>(block);
}

void* PRendererBase::allocateData(std::uint32_t bytes) {
    bytes = roundUp16(bytes);
    std::uint8_t* block = takeFromArea(m_dataStart, m_dataEnd, m_dataNext, bytes);
    if (block != nullptr) {
        m_pendingStatistics.m_allocCount += 1;
        m_pendingStatistics.m_allocSize += bytes;
    }
    return block;
}

void PRendererBase::runDeferredDrawsNow() {
    // Taken first: the draws record through this renderer, and may hold
    // back new ones.
    const PDeferredDraws function = m_deferredDraws;
    void* const user = m_deferredDrawsUser;
    // Left set, it would make the first command recorded by the function start the same draws
    // again, without end.
    m_deferredDraws = nullptr;
    m_deferredDrawsUser = nullptr;
    function(user, *this);
}

PResult PRendererBase::makeSpace(std::uint32_t dataBytes, std::uint32_t commandCount) {
    runDeferredDraws();
    dataBytes = roundUp16(dataBytes);
    if (hasSpace(dataBytes, commandCount)) {
        return ZE_RESULT_NO_ERROR;
    }
    (void)kick();
    // One retry is enough, because a kick that opens fresh windows offers all the room there is. A
    // job renderer that has already delivered its slot gets no new windows here and is refused.
    if (hasSpace(dataBytes, commandCount)) {
        return ZE_RESULT_NO_ERROR;
    }
    if (!m_refusalLogged) {
        m_refusalLogged = true;
        logPrintf(1, "PRenderer: %u data bytes and %u commands do not fit in a window of %u data bytes and %u commands\n",
                  dataBytes, commandCount, m_dataWindowSize, m_commandWindowSize / PRenderCommand::kSize);
    }
    return ZE_RESULT_OUT_OF_MEMORY;
}

PRenderCommand* PRendererBase::beginCommandAfterSpaceTest(std::uint32_t opcode, std::uint32_t dataBytes) {
    // Payload and command are tested together, so a kick happens before either is placed and both
    // belong to the same list. The payload itself is not allocated here.
    if (makeSpace(dataBytes, 1) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    PRenderCommand* command = allocateCommand();
    if (command != nullptr) {
        command->m_opcode = opcode;
    }
    return command;
}

PResult PRendererBase::kick() {
    static constexpr float kKickColour[3] = {0.5f, 0.5f, 0.5f};
    // Held draws add commands and may raise counters, so they run before the flush and before the
    // list's bounds are read.
    runDeferredDraws();
    PProfiling::PProfileScope* scope = PProfiling::beginProfileScope("__Kick", 50, kKickColour, 99, 0);
    flushPendingUses();
    foldStatistics();
    (void)getRenderThread().kickList(m_listFirst, m_listEnd, m_windowSemaphore, m_listDrawsDynamicGeometry);
    ++m_kickCount;
    // Resets the list's bounds and its dynamic-geometry flag, so it must follow kickList, which is
    // passed them.
    advanceWindows();
    if (scope != nullptr) {
        PProfiling::endProfileScope(scope);
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
