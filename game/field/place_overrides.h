// The place ids that scripts give maps instead of the place table's: one
// 36-byte entry per map name (compared without case).
#pragma once

#include <cstdint>

#include "engine/core/array.h"

class PlaceOverrides {
public:
    static constexpr std::uint32_t kNameLength = 31;
    struct Entry {
        char mapName[kNameLength + 1] = {};
        std::int32_t placeId = 0;
    };
    static_assert(sizeof(Entry) == 36, "one 36-byte entry");

    // A non-zero id sets the map's entry, appending one when it has none;
    // 0 removes it, the last entry moving into its place.
    void set(const char* mapName, std::uint32_t placeId);
    // 0 when the map has no override.
    std::int32_t find(const char* mapName) const;
    std::uint32_t count() const { return m_entries.count(); }
    void clear() { m_entries.reset(); }

private:
    std::int32_t indexOf(const char* mapName) const;
    Zizuz::PArray<Entry> m_entries;
};
