// Halls stamped into the empty grid before carving: 2 x 2 blocks of one of
// three chip families in a free rectangle, sharing one id, with their inner
// walls and doors carved.
#include "game/modes/infinity/maze_floor.h"

#include "game/modes/infinity/rand_mgr.h"

namespace {

// One chip of a hall: its kind, offset in the rectangle and carved sides.
struct HallChip {
    std::int32_t kind;
    std::int32_t row;
    std::int32_t column;
    std::uint32_t carve;
};

// A family's search blocks (the first for orientation 1) and its chips by
// [orientation][variant], in placing order.
struct HallFamily {
    std::uint32_t rows[2];
    std::uint32_t columns[2];
    HallChip chips[2][2][4];
};

constexpr HallFamily kHallsA = {
    {2, 4},
    {4, 2},
    {{{{91, 1, 2, 4}, {92, 0, 2, 2}, {93, 1, 1, 5}, {94, 0, 1, 6}},
      {{83, 0, 1, 7}, {84, 1, 1, 4}, {85, 0, 2, 6}, {86, 1, 2, 0}}},
     {{{95, 1, 1, 10}, {96, 1, 0, 6}, {97, 2, 1, 2}, {98, 2, 0, 4}},
      {{87, 2, 0, 6}, {88, 2, 1, 0}, {89, 1, 0, 14}, {90, 1, 1, 2}}}},
};

constexpr HallFamily kHallsB = {
    {3, 4},
    {4, 3},
    {{{{107, 2, 2, 4}, {108, 1, 2, 10}, {109, 2, 1, 5}, {110, 1, 1, 6}},
      {{99, 0, 1, 7}, {100, 1, 1, 6}, {101, 0, 2, 6}, {102, 1, 2, 0}}},
     {{{111, 1, 2, 10}, {112, 1, 1, 7}, {113, 2, 2, 2}, {114, 2, 1, 4}},
      {{103, 2, 0, 6}, {104, 2, 1, 4}, {105, 1, 0, 14}, {106, 1, 1, 2}}}},
};

constexpr HallFamily kHallsC = {
    {2, 4},
    {4, 2},
    {{{{131, 0, 1, 7}, {132, 1, 1, 4}, {133, 0, 2, 2}, {134, 1, 2, 4}},
      {{139, 0, 1, 6}, {140, 1, 1, 5}, {141, 0, 2, 6}, {142, 1, 2, 0}}},
     {{{135, 2, 0, 6}, {136, 2, 1, 0}, {137, 1, 0, 6}, {138, 1, 1, 10}},
      {{143, 2, 0, 4}, {144, 2, 1, 2}, {145, 1, 0, 14}, {146, 1, 1, 2}}}},
};

enum class VariantRule { Drawn, Alternating };

// Places up to the quota's halls. forcedOrientation (0 or 1, -1 none)
// decides the first hall's orientation; its draw is still made.
std::uint32_t stampHalls(MazeFloor& floor, RandMgr* stream, const HallFamily& family, std::uint32_t quota,
                         VariantRule rule, std::int32_t forcedOrientation) {
    std::uint32_t variant = rule == VariantRule::Alternating ? stream->next() & 1u : 0u;
    std::uint32_t placed = 0;
    Zizuz::PArray<std::uint32_t> rectangles;
    for (std::uint32_t hall = 0; hall < quota; ++hall) {
        std::uint32_t orientation = stream->next() & 1u;
        if (hall == 0 && forcedOrientation >= 0) {
            orientation = static_cast<std::uint32_t>(forcedOrientation);
        }
        if (!floor.findFreeRectangles(family.rows[orientation], family.columns[orientation], rectangles, 0)) {
            orientation ^= 1u;
            if (!floor.findFreeRectangles(family.rows[orientation], family.columns[orientation], rectangles, 0)) {
                continue;
            }
        }
        const std::uint32_t at = rectangles[stream->next() % rectangles.count()];
        const std::int32_t top = static_cast<std::int32_t>(at & 0xFFu);
        const std::int32_t left = static_cast<std::int32_t>((at >> 8) & 0xFFu);
        const std::int32_t id = floor.nextId++;
        if (rule == VariantRule::Drawn) {
            variant = stream->next() & 1u;
        }
        MazeCell* head = nullptr;
        for (const HallChip& chip : family.chips[orientation][variant]) {
            MazeCell* cell = floor.setCell(top + chip.row, left + chip.column, chip.kind, id, chip.carve);
            if (head == nullptr) {
                head = cell;
            } else if (cell != nullptr) {
                (void)head->groupMembers.pushBack(cell);
            }
        }
        ++placed;
        if (rule == VariantRule::Alternating) {
            variant ^= 1u;
        }
    }
    return placed;
}

}  // namespace

std::uint32_t MazeFloor::placeHallsA(RandMgr* stream) {
    // A long piece of shape 20 already on the floor turns the first hall
    // across it.
    std::int32_t forced = -1;
    Zizuz::PArray<MazeCell*> shaped;
    if (collectCellsByShape(20, shaped)) {
        forced = shaped[0]->chip->rotation == 1 ? 0 : 1;
    }
    return stampHalls(*this, stream, kHallsA, counters[hallQuotaA], VariantRule::Drawn, forced);
}

std::uint32_t MazeFloor::placeHallsB(RandMgr* stream) {
    return stampHalls(*this, stream, kHallsB, counters[hallQuotaB], VariantRule::Drawn, -1);
}

std::uint32_t MazeFloor::placeHallsC(RandMgr* stream) {
    return stampHalls(*this, stream, kHallsC, counters[hallQuotaC], VariantRule::Alternating, -1);
}
