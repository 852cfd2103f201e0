// The hills map's marker objects by name prefix.
#include "game/modes/infinity/maze_map_markers.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"

// Copies a field's map objects into marker lists chosen by name prefix. Each object whose place
// can be read is tested against the prefixes in array order and goes to the list with the index of
// the first match; a null name matches none.
bool nameBeginsWith(const char* text, const char* prefix) {
    return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

void collectMapMarkers(const FieldScene& field, const char* const* prefixes, std::uint32_t prefixCount,
                       Zizuz::PArray<MapMarker>* lists) {
    const std::uint32_t count = field.getMapObjectCount();
    for (std::uint32_t n = 0; n < count; ++n) {
        FieldScene::MapObjectPlace place;
        if (!field.getMapObjectPlace(n, place)) {
            continue;
        }
        for (std::uint32_t k = 0; k < prefixCount; ++k) {
            if (!nameBeginsWith(place.name, prefixes[k])) {
                continue;
            }
            MapMarker marker;
            for (std::uint32_t i = 0; i < 3; ++i) {
                marker.position[i] = place.position[i];
            }
            marker.angle = place.angle;
            (void)snprintf_s(marker.name, sizeof marker.name, "%s", place.name);
            // A failed push ends the whole collection, not just this list; markers already stored
            // stay.
            if (lists[k].pushBack(marker) != Zizuz::ZE_RESULT_NO_ERROR) {
                frameworkLog(1, "t_infinity: no room for the map's markers\n");
                return;
            }
            // The first match wins, so a longer prefix must stand before a shorter one that it
            // begins with.
            break;
        }
    }
}
