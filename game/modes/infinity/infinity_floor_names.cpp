// The position arithmetic of the dungeon (one floor up or down), the names
// of its maps and the display names of the floors around the party.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/missions/table_text_format.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/tables/maze_make_data_table.h"
#include "game/tables/small_tables.h"
#include "game/tables/text_tables.h"

namespace {

// Does the arithmetic on a position, which is a layer, a half, a floor and whether the party is at
// a landing. Floors count through the layer and the second half starts at 5, so floor - 5 * half
// is the place within a half. stepFloor moves a caller's position without storing it, positionName
// turns a position into a map name, and buildFloorNames applies the same order of floors to the
// places just before and after the party. The current map name is cached in the run and has to be
// cleared when the position changes.
constexpr std::int32_t kUnnamedPlace = 900;
constexpr std::int32_t kFloorText = 1247;
constexpr std::int32_t kFloorSuffixText = 1101;

// The floors of a layer's half (byte 33 + half of its row); 0 without a row.
std::int32_t halfFloors(const InfinityRun& run, std::int32_t layer, std::int32_t half) {
    if (run.table == nullptr || layer < 0 || static_cast<std::uint32_t>(layer) >= run.table->layers.count()) {
        return 0;
    }
    const InfinityLayerData& row = run.table->layers[static_cast<std::uint32_t>(layer)];
    return half == 0 ? row.countA : row.countB;
}

// At a landing, layer, half and floor name the floor that lies ahead of it, not the one behind.
struct Position {
    std::int32_t layer;
    std::int32_t half;
    std::int32_t floor;
    bool landing;
};

// A landing's map, or a floor's "i" + layer + 1, half and floor.
void positionName(const Position& p, char out[InfinityRun::kNameLength]) {
    if (p.landing) {
        const std::int32_t index = p.layer * 2 + p.half;
        // Before the first layer the party stands in the entrance maps: the
        // first half's "d8000", the second's "d8001".
        const char* name = index < 0 ? (p.half == 0 ? "d8000" : "d8001")
                           : index < static_cast<std::int32_t>(InfinityRun::kLandingCount) ? InfinityRun::kLandingMaps[index]
                                                                                            : "";
        (void)snprintf_s(out, InfinityRun::kNameLength, "%s", name);
        return;
    }
    (void)snprintf_s(out, InfinityRun::kNameLength, "i%01d%01d%02d", p.layer + 1, p.half, p.floor);
}

}  // namespace

// Moves the given position by one floor and returns true when it leaves its half. The arguments
// are changed in place and the run's own position is not, but the result depends on the run's
// atLanding, so callers must set that before the call.
bool Infinity::stepFloor(bool up, std::int32_t& half, std::int32_t& layer, std::int32_t& floor) const {
    if (m_run == nullptr) {
        return false;
    }
    const InfinityRun& run = *m_run;
    if (up) {
        floor += 1;
        // With 3 floors in the first half, floor 2 steps to 3, which no longer fits. The position
        // then goes to floor 5 of the second half, or to floor 0 of the next layer if there is no
        // second half.
        if (floor - 5 * half < halfFloors(run, layer, half)) {
            return false;
        }
        if (half == 0 && halfFloors(run, layer, 1) != 0) {
            floor = 5;
            half = 1;
        } else {
            floor = 0;
            half = 0;
            layer += 1;
        }
        return true;
    }
    floor -= 1;
    if (floor - 5 * half >= 0) {
        return false;
    }
    if (half != 0) {
        // From a landing the way down leads into the first half, whose last floor is set below.
        // From floor 5 itself the step reaches the landing in front of it, which has the same half
        // and floor, so 5 is put back.
        if (run.atLanding != 0) {
            half = 0;
        } else {
            floor = 5;
        }
    } else {
        layer -= 1;
        half = halfFloors(run, layer, 1) != 0 ? 1 : 0;
    }
    if (layer < 0) {
        half = 0;
    } else if (run.atLanding != 0) {
        // The last floor of a half: 4 floors in the first half give 3, and 4 in the second give 4
        // + 5 - 1 = 8.
        floor = halfFloors(run, layer, half) + 5 * half - 1;
    }
    return true;
}

// Builds the name only while the cache is empty, so after a change of position the old name is
// returned until clearMapNameCache runs. The pointer leads into the run's buffer and its text
// changes with the next rebuild.
const char* Infinity::getCurrentMapName() const {
    if (m_run == nullptr) {
        return "";
    }
    if (m_run->curMapName[0] == '\0') {
        positionName({m_run->layer, m_run->half, m_run->floor, m_run->atLanding != 0}, m_run->curMapName);
    }
    return m_run->curMapName;
}

void Infinity::clearMapNameCache() {
    if (m_run != nullptr) {
        std::memset(m_run->curMapName, 0, sizeof m_run->curMapName);
    }
}

// Writes three display names into the run: the place before the party, its own place and the place
// after it. Landings count as places of their own between the halves.
void Infinity::buildFloorNames() {
    if (m_run == nullptr) {
        return;
    }
    const InfinityRun& run = *m_run;
    const std::int32_t l = run.layer, h = run.half, f = run.floor;
    const auto top = [&run](std::int32_t layer, std::int32_t half) { return halfFloors(run, layer, half) + 5 * half - 1; };
    Position around[3];
    around[1] = {l, h, f, run.atLanding != 0};
    if (run.atLanding != 0) {
        if (f - 1 - 5 * h >= 0) {
            around[0] = {l, h, f - 1, false};
        } else if (h != 0) {
            around[0] = {l, 0, top(l, 0), false};
        } else {
            const std::int32_t below = halfFloors(run, l - 1, 1) != 0 ? 1 : 0;
            around[0] = {l - 1, below, top(l - 1, below), false};
        }
        // The floor after a landing has the landing's own numbers. In the entrance, where the
        // layer is negative, it is floor 0 of layer 0.
        around[2] = l < 0 ? Position{0, h, 0, false} : Position{l, h, f, false};
    } else {
        if (h == 0 && f == 0) {
            around[0] = {l, 0, 0, true};
        } else if (f - 1 - 5 * h >= 0) {
            around[0] = {l, h, f - 1, false};
        } else {
            around[0] = {l, 1, 0, true};
        }
        // When the next floor no longer fits in the half, a landing follows: that of the second
        // half if it has floors, otherwise that of the next layer.
        if (f + 1 - 5 * h < halfFloors(run, l, h)) {
            around[2] = {l, h, f + 1, false};
        } else if (h == 0 && halfFloors(run, l, 1) != 0) {
            around[2] = {l, 1, 0, true};
        } else {
            around[2] = {l + 1, 0, 0, true};
        }
    }
    const KX3App* app = run.app;
    const PlaceTable* places = app != nullptr ? app->getTables().place : nullptr;
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    for (std::uint32_t i = 0; i < 3; ++i) {
        const Position& p = around[i];
        char key[InfinityRun::kNameLength];
        positionName(p, key);
        // One place names every floor of a half.
        if (key[0] == 'i' && std::strlen(key) >= 5) {
            // "i3107" is looked up as "i3100"; the length test above makes sure both digits exist.
            key[3] = '0';
            key[4] = '0';
        }
        const PlaceTable::Record* place = places != nullptr ? places->findByMap(key) : nullptr;
        ComposedText full;
        if (place == nullptr) {
            full.append(places != nullptr ? places->getName(kUnnamedPlace) : nullptr);
        } else {
            full.append(place->name.text());
            if (!p.landing) {
                const std::int32_t inHalf = p.floor - 5 * p.half;
                // Floor 7 of half 1 is 2 within its half, so its ordinal is 3 and its text 1250.
                // Adding 10 keeps the remainder from going negative for a floor below 0.
                const std::int32_t ordinal = ((inHalf + 1) % 10 + 10) % 10;
                full.append(texts != nullptr ? texts->find(kFloorText + ordinal) : nullptr);
                full.append(texts != nullptr ? texts->find(kFloorSuffixText) : nullptr);
            }
        }
        // The whole name is cut at the limit, never inside a character.
        const BoundedText<InfinityRun::kFloorNameSize> name(full.c_str());
        std::memcpy(m_run->floorNames[i], name.c_str(), name.size() + 1);
    }
}
