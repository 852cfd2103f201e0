// The level-file cache.
#include "engine/terrain/terrain_stream_cache.h"

#include <cstdio>
#include <cstring>

#include "engine/core/engine_startup.h"
#include "engine/core/log.h"
#include "platform/os/thread.h"

namespace Zizuz {
namespace PTerrain {

namespace {

// Keeps level files open between reads, so that asking for the same file again costs a rewind and
// not a new open. A request is hashed, the slots are searched by hash and then by name under the
// slot's lock, and on a miss a rotating cursor picks a free slot to reopen. The slot comes back
// locked inside a Handle, and releasing the Handle unlocks it, so its reader has one holder at a
// time.
std::uint64_t hashName(const char* name) {
    // FNV-1a; 0 is kept for "no name".
    std::uint64_t hash = 1469598103934665603ull;
    for (const char* at = name; *at != '\0'; ++at) {
        hash = (hash ^ static_cast<unsigned char>(*at)) * 1099511628211ull;
    }
    // An unfilled slot carries hash 0, so a name that really hashed to 0 would match it.
    return hash != 0 ? hash : 1;
}

bool tryLock(PTerrainStreamCache::Slot& slot) {
    std::uint32_t expected = 0;
    return slot.m_lock.compare_exchange_strong(expected, 1, std::memory_order_acquire);
}

void lock(PTerrainStreamCache::Slot& slot) {
    while (!tryLock(slot)) {
        Platform::sleepMilliseconds(1);
    }
}

void unlock(PTerrainStreamCache::Slot& slot) {
    slot.m_lock.store(0, std::memory_order_release);
}

// The reader at the file's start: rewound when open, else opened again.
void restart(PTerrainStreamCache::Slot& slot) {
    PSerialization::PStreamReaderFile& reader = slot.m_reader;
    if (reader.isOpen() && PSerialization::rewind(reader.m_file)) {
        reader.m_position = 0;
        return;
    }
    // A failed rewind also lands here, so an open but unusable reader is closed before the name is
    // opened again.
    reader.close();
    reader.open(slot.m_name);
    reader.m_position = 0;
}

}  // namespace

void PTerrainStreamCache::Handle::release() {
    if (m_slot != nullptr) {
        unlock(*m_slot);
        m_slot = nullptr;
    }
}

PTerrainStreamCache::~PTerrainStreamCache() {
    for (Slot& slot : m_slots) {
        slot.m_reader.close();
    }
}

PTerrainStreamCache::Handle PTerrainStreamCache::open(const char* name) {
    const std::size_t length = name != nullptr ? std::strlen(name) : 0;
    // The longest name is 511 characters, since the terminator needs the last of the 512 bytes;
    // null counts as empty.
    if (length == 0 || length >= kNameCapacity) {
        logPrintf(3, "Terrain level file name of %u characters cannot be opened\n", static_cast<unsigned>(length));
        return Handle();
    }
    const std::uint64_t hash = hashName(name);
    for (Slot& slot : m_slots) {
        if (slot.m_nameHash.load(std::memory_order_acquire) != hash) {
            continue;
        }
        lock(slot);
        // The holder waited for may have given the slot to another file, and two names can share a
        // hash, so both are tested again under the lock.
        if (slot.m_nameHash.load(std::memory_order_relaxed) == hash && std::strcmp(slot.m_name, name) == 0) {
            restart(slot);
            return Handle(&slot);
        }
        unlock(slot);
    }
    for (;;) {
        // The mask wraps the counter only because kSlotCount is a power of two: 8 & 7 gives slot
        // 0.
        const std::uint32_t index = (m_cursor.fetch_add(1, std::memory_order_relaxed) + 1) & (kSlotCount - 1);
        Slot& slot = m_slots[index];
        // Held slots are passed over, and the loop ends only when one is free.
        if (!tryLock(slot)) {
            Platform::sleepMilliseconds(1);
            continue;
        }
        if (slot.m_reader.isOpen()) {
            slot.m_reader.close();
        }
        std::memcpy(slot.m_name, name, length + 1);
        slot.m_nameHash.store(hash, std::memory_order_release);
        slot.m_reader.open(name);
        slot.m_reader.m_position = 0;
        return Handle(&slot);
    }
}

PTerrainStreamCache& getTerrainStreamCache() {
    static PTerrainStreamCache cache;
    return cache;
}

bool formatLevelFileName(char* out, std::uint32_t capacity, const char* fileName, std::uint32_t level) {
    const char* media = getMediaDirectory();
    const int written = std::snprintf(out, capacity, "%s%s%s%u", media != nullptr ? media : "", media != nullptr ? "/" : "",
                                      fileName != nullptr ? fileName : "", level);
    // snprintf returns the length it needed without the terminator, so a result equal to capacity
    // was already cut: 8 bytes take 7 characters.
    if (written < 0 || static_cast<std::uint32_t>(written) >= capacity) {
        logPrintf(3, "Terrain level file name for '%s' level %u is too long\n", fileName != nullptr ? fileName : "", level);
        if (capacity != 0) {
            out[0] = '\0';
        }
        return false;
    }
    return true;
}

}  // namespace PTerrain
}  // namespace Zizuz
