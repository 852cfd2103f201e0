// The marker objects of a layer's hills map: the map's objects sorted by the
// first of a list of name prefixes they begin with, in the map's order.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

class FieldScene;

// The hills streams of the run state: stream 23 + layer.
inline constexpr std::uint32_t kFirstHillsStream = 23;

struct MapMarker {
    float position[3] = {};
    float angle = 0.0f;
    char name[32] = {};
};

// lists[k] receives the objects whose names begin with prefixes[k] (and
// with no earlier prefix); objects of none are left out.
void collectMapMarkers(const FieldScene& field, const char* const* prefixes, std::uint32_t prefixCount,
                       Zizuz::PArray<MapMarker>* lists);
bool nameBeginsWith(const char* text, const char* prefix);
