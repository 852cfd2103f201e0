// A chip built from its fixed shape and the table's rows of its group: the
// position sets of each kind, turned with the chip, and the model's anchor.
#include "game/modes/infinity/maze_chip.h"

#include <bit>

#include "engine/core/angles.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// Selects what addSets stores as a point's fourth value: an angle that includes the chip's turn,
// the row's own angle, or a monster class.
enum class PositionKind { Break, Crystal, Tbox, Monster };

// The monster class of each of the nine slots.
constexpr float kMonsterClass[MazePointSet::kCapacity] = {0, 0, 0, 0, 1, 1, 2, 2, 4};

// (x, y, z) turned by -rotation quarter turns about the vertical axis.
FMath::Vector3 turned(float x, float y, float z, std::int32_t rotation) {
    FMath::Vector3 v(x, y, z);
    (void)rotateAroundY(v, -static_cast<float>(rotation) * Zizuz::Math::kHalfPi);
    return v;
}

// Turns each table row into one set, so chip.rotation must be final before the call. Rows marked
// allUnset are only counted in empty. A row without that mark still adds a set, even if every slot
// is skipped and its count stays 0.
void addSets(MazeChip& chip, const InfinityPosData* const* rows, std::uint32_t count, PositionKind kind,
             Zizuz::PArray<MazePointSet>& sets, std::int32_t& empty) {
    for (std::uint32_t n = 0; n < count; ++n) {
        const InfinityPosData& row = *rows[n];
        if (row.allUnset != 0) {
            ++empty;
            continue;
        }
        MazePointSet set;
        for (std::uint32_t slot = 0; slot < InfinityPosData::kPositions; ++slot) {
            const float x = row.x[slot], y = row.y[slot], z = row.z[slot], w = row.w[slot];
            // One component above 999 is enough to mark the slot as unset.
            if (x > 999.0f || y > 999.0f || z > 999.0f || w > 999.0f) {
                continue;
            }
            const FMath::Vector3 v = turned(x, y, z, chip.rotation);
            // Kept points are packed: with slots 0 and 2 in use, slot 2 lands in points[1]. The
            // slot number is lost afterwards, so anything that depends on it has to be stored in
            // the point here.
            MazePoint& point = set.points[set.count++];
            point = {v.getX(), v.getY(), v.getZ(), 0.0f};
            switch (kind) {
            case PositionKind::Break:
            case PositionKind::Crystal:
                // The row's degrees are added to the chip's quarter turns: rotation 1 with 90
                // degrees gives pi.
                point.w =
                    static_cast<float>(chip.rotation) * Zizuz::Math::kHalfPi + w * Zizuz::Math::kDegreesToRadians;
                break;
            case PositionKind::Tbox:
                // The chip's rotation is not added to a box's angle. Heights kept here are at most
                // 999, so slot 6 at height 2 is stored as 1002 and slot 8 as 2002; whoever places
                // the box has to take the offset off again.
                point.w = w * Zizuz::Math::kDegreesToRadians;
                // The box kind rides on the height: slots 5-7 and slot 8.
                point.y += slot == 8 ? 2000.0f : slot >= 5 ? 1000.0f : 0.0f;
                break;
            case PositionKind::Monster:
                // Monster points carry no angle; slots 0-3 give class 0, 4 and 5 class 1, 6 and 7
                // class 2, and slot 8 class 4.
                point.w = kMonsterClass[slot];
                break;
            }
        }
        // A failed append leaves the chip without that set.
        (void)sets.pushBack(set);
    }
}

}  // namespace

// Everything is reset first, so a chip can be built again. A kind out of range is still stored in
// kind, with all other fields at their reset values.
void MazeChip::build(std::int32_t chipKind, const Infinity::MazeMakeDataTable* table) {
    kind = chipKind;
    group = 0;
    rotation = 0;
    open = 0;
    sidesA = 0;
    sidesB = 0;
    flags = 0;
    // setShape writes the ground mask only for blocks and the footprint only for long pieces and
    // block anchors, so both need their defaults back before it runs.
    ground = kGroundAsOpen;
    footprint = MazeFootprint();
    anchor = MazePoint();
    crystalEmpty = breakEmpty = monsterEmpty = tboxEmpty = 0;
    crystalSets.reset();
    breakSets.reset();
    monsterSets.reset();
    tboxSets.reset();
    if (chipKind < 0 || chipKind >= kKindCount) {
        frameworkLog(1, "hen\n");
        return;
    }
    // The shape comes before the table: its group is the key of the lookups below, and its
    // rotation turns the positions and the anchor.
    setShape(chipKind);
    if (table == nullptr) {
        return;
    }
    using Pool = void (Infinity::MazeMakeDataTable::*)(std::int32_t, Zizuz::PArray<const InfinityPosData*>&,
                                                        std::uint32_t) const;
    // Ties one table query to the set list and the empty counter it fills, so the four kinds share
    // one loop.
    struct Source {
        Pool pool;
        PositionKind kind;
        Zizuz::PArray<MazePointSet>* sets;
        std::int32_t* empty;
    };
    const Source sources[] = {
        {&Infinity::MazeMakeDataTable::getPosBreakPool, PositionKind::Break, &breakSets, &breakEmpty},
        {&Infinity::MazeMakeDataTable::getPosCrystalPool, PositionKind::Crystal, &crystalSets, &crystalEmpty},
        {&Infinity::MazeMakeDataTable::getPosTboxPool, PositionKind::Tbox, &tboxSets, &tboxEmpty},
        {&Infinity::MazeMakeDataTable::getPosMonsPool, PositionKind::Monster, &monsterSets, &monsterEmpty},
    };
    Zizuz::PArray<const InfinityPosData*> rows;
    for (const Source& source : sources) {
        // One row past the limit tells a table that hands out more.
        (table->*source.pool)(group, rows, kPositionRowLimit + 1);
        std::uint32_t count = rows.count();
        // With 129 rows the message is logged and the first 128 are used.
        if (count > kPositionRowLimit) {
            frameworkLog(1, "MazeChip: pos ippai (group %d)\n", group);
            count = kPositionRowLimit;
        }
        addSets(*this, rows.begin(), count, source.kind, *source.sets, *source.empty);
    }
    Zizuz::PArray<InfinityLayoutBlock> layout;
    table->getLayoutEntries(group, 0, layout);
    // Without a layout row the anchor stays at zero.
    if (layout.count() > 0) {
        const std::uint32_t* v = layout[0].values;
        // The layout values are raw 32-bit words holding floats, so the bits are reinterpreted:
        // 0x3F800000 reads as 1.0, where a numeric conversion would give about a billion.
        const FMath::Vector3 at =
            turned(std::bit_cast<float>(v[0]), std::bit_cast<float>(v[1]), std::bit_cast<float>(v[2]), rotation);
        // Only the anchor's position is turned with the chip; its angle is the row's own, in
        // radians.
        anchor = {at.getX(), at.getY(), at.getZ(), std::bit_cast<float>(v[3]) * Zizuz::Math::kDegreesToRadians};
    }
}
