#include "game/field/place_overrides.h"

#include <cstdio>

#include "engine/core/ascii_case.h"

std::int32_t PlaceOverrides::indexOf(const char* mapName) const {
    // Entries keep the first kNameLength characters of a name, so a longer
    // name is looked up by the same cut.
    char stored[kNameLength + 1];
    std::snprintf(stored, sizeof stored, "%s", mapName);
    for (std::uint32_t n = 0; n < m_entries.count(); ++n) {
        if (Zizuz::compareFoldingAsciiCase(m_entries[n].mapName, stored) == 0) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

void PlaceOverrides::set(const char* mapName, std::uint32_t placeId) {
    if (mapName == nullptr) {
        return;
    }
    const std::int32_t at = indexOf(mapName);
    if (placeId == 0) {
        if (at < 0) {
            return;
        }
        // The arrays cannot shrink in place: the others are copied over,
        // the last one into the freed place.
        const std::uint32_t last = m_entries.count() - 1;
        Zizuz::PArray<Entry> kept;
        for (std::uint32_t n = 0; n < last; ++n) {
            (void)kept.pushBack(n == static_cast<std::uint32_t>(at) ? m_entries[last] : m_entries[n]);
        }
        (void)m_entries.assign(kept);
        return;
    }
    if (at >= 0) {
        m_entries[static_cast<std::uint32_t>(at)].placeId = static_cast<std::int32_t>(placeId);
        return;
    }
    Entry entry;
    std::snprintf(entry.mapName, sizeof entry.mapName, "%s", mapName);
    entry.placeId = static_cast<std::int32_t>(placeId);
    (void)m_entries.pushBack(entry);
}

std::int32_t PlaceOverrides::find(const char* mapName) const {
    const std::int32_t at = mapName != nullptr ? indexOf(mapName) : -1;
    return at >= 0 ? m_entries[static_cast<std::uint32_t>(at)].placeId : 0;
}
