// The terrain's shared cache of open level files: eight file readers, each
// held by one reader at a time through its lock word, taken over in
// rotation when a new file is needed.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/result.h"
#include "engine/serialization/file_stream.h"

namespace Zizuz {
namespace PTerrain {

class PTerrainStreamCache {
public:
    static constexpr std::uint32_t kSlotCount = 8;
    // Room for a level file's whole name and its terminator.
    static constexpr std::uint32_t kNameCapacity = 512;

    struct Slot {
        PSerialization::PStreamReaderFile m_reader;
        std::atomic<std::uint32_t> m_lock{0};
        // Read without the lock only as a hint: the name itself is compared
        // under the lock, since the slot's holder may be replacing it.
        std::atomic<std::uint64_t> m_nameHash{0};
        char m_name[kNameCapacity] = {};
    };

    // A held slot, released when the handle goes.
    class Handle {
    public:
        Handle() = default;
        explicit Handle(Slot* slot) : m_slot(slot) {}
        Handle(Handle&& other) noexcept : m_slot(other.m_slot) { other.m_slot = nullptr; }
        Handle& operator=(Handle&&) = delete;
        Handle(const Handle&) = delete;
        ~Handle() { release(); }
        void release();
        Slot* slot() const { return m_slot; }
        PSerialization::PStreamReaderFile* reader() const { return m_slot != nullptr ? &m_slot->m_reader : nullptr; }

    private:
        Slot* m_slot = nullptr;
    };

    PTerrainStreamCache() = default;
    ~PTerrainStreamCache();
    PTerrainStreamCache(const PTerrainStreamCache&) = delete;
    PTerrainStreamCache& operator=(const PTerrainStreamCache&) = delete;

    // The held slot reading the named file from its start: the slot already
    // open on that name, else the next free one in rotation, opened anew.
    // The reader may be closed when the file cannot be opened; its m_result
    // says why. A name that does not fit gives no slot.
    Handle open(const char* name);

    Slot& slotAt(std::uint32_t index) { return m_slots[index]; }
    std::uint32_t cursor() const { return m_cursor.load(); }

private:
    Slot m_slots[kSlotCount];
    std::atomic<std::uint32_t> m_cursor{0};
};

// The program's cache, made on first use.
PTerrainStreamCache& getTerrainStreamCache();

// The level file of a map: the media directory, "/", the map's file name and
// the level; without a media directory the name and the level alone. False
// (with a log line) when it does not fit in capacity bytes.
bool formatLevelFileName(char* out, std::uint32_t capacity, const char* fileName, std::uint32_t level);

}  // namespace PTerrain
}  // namespace Zizuz
