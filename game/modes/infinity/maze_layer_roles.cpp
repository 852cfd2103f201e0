// What each floor of a layer wishes for before its cells are generated: the
// roles A and B from the role bag, the hall styles, the chip-family quotas,
// the layer's two special floors, crystals, bonus marks, the big floor and
// the wished monster and box counts. The 17 bytes become the floor's plan
// and its working counters.
#include <algorithm>
#include <bit>

#include "game/modes/infinity/maze_layer.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// Run flags, read through runFlag below; all of them count as unset when the maker has no owner.
constexpr std::uint32_t kNoEarlyRoles = 29296;
constexpr std::uint32_t kSpecialHalfDrawn = 29297;
constexpr std::uint32_t kFirstFloorInRoles = 29298;
// The first floors of a run get nothing, role A, role B.
constexpr std::uint8_t kEarlyRoleFloors = 3;
// Tokens 0 and 1 give no role, 2 and 3 role A, 4 and 5 role B, so each full round of six floors
// has two of each.
constexpr std::uint32_t kRoleTokens = 6;
constexpr std::int32_t kFeatureKind = 4096;
// The four family bits. The code below tests three of them, and 0x10000 is the case left over.
constexpr std::uint32_t kFamilyKinds = 0x4000 | 0x8000 | 0x10000 | 0x20000;
// The area must exceed this: 42 qualifies and 41 does not.
constexpr std::uint32_t kBigFloorArea = 41;

using FloorList = LotteryList<MazeFloor*>;

// A define used as a count or a byte: truncated, NaN and negatives as 0.
std::uint32_t asCount(float value) {
    // Written as a negation so that NaN, which fails every comparison, also ends up as 0.
    if (!(value > 0.0f)) {
        return 0;
    }
    return value < 255.0f ? static_cast<std::uint32_t>(value) : 255u;
}

std::uint8_t asByte(float value) { return static_cast<std::uint8_t>(asCount(value)); }

// Draws min(count, listed) floors of a copy of the list.
void drawFloors(const FloorList& from, std::uint32_t count, RandMgr* stream, Zizuz::PArray<MazeFloor*>& out) {
    // Drawing alters the list, so a copy is used and the caller can draw from the same floors
    // again.
    FloorList list;
    (void)list.items.assign(from.items);
    (void)list.weights.assign(from.weights);
    list.draw(std::min(count, list.count()), stream, &out);
}

// The crystal row's raw byte n (the record keeps them in three lists).
std::uint8_t crystalByte(const InfinityCrystalData& row, std::uint32_t n) {
    // Bytes 0 to 2 are the head; after that the odd bytes come from listB and the even ones from
    // listA. Byte 6 is listA[1] and byte 9 is listB[3].
    switch (n) {
    case 0:
    case 1:
    case 2:
        return row.head[n];
    case 3:
    case 5:
    case 7:
    case 9:
        return row.listB[(n - 3) / 2];
    default:
        return row.listA[(n - 4) / 2];
    }
}

}  // namespace

// Capped at 5, the number of floor slots in a half, so callers can index from the half's first
// floor without a further check. Without a layer row the count is 0 and the half is skipped
// everywhere.
std::uint32_t MazeLayer::floorCount(std::int32_t half) const {
    if (layerRow == nullptr) {
        return 0;
    }
    return std::min<std::uint32_t>(half == 0 ? layerRow->countA : layerRow->countB, 5);
}

// Fills the plan of each floor from the stream and the table, then copies it to the counters. The
// grids must already have their sizes, because several chances and counts scale with the area.
// Later steps read marks set by earlier ones, such as the crystals before the big floor and the
// special floors before the box counts.
void MazeLayer::assignFloorRoles(const Infinity::MazeMakeDataTable* table) {
    if (maker == nullptr || stream == nullptr) {
        return;
    }
    const Infinity* run = maker->owner;
    const auto runFlag = [run](std::uint32_t flag) { return run != nullptr && run->runFlag(flag); };
    // Most bytes are only ever set below, so old marks would survive without this.
    for (MazeFloor& floor : floors) {
        for (std::uint8_t& byte : floor.plan) {
            byte = 0;
        }
    }
    for (std::int32_t half = 0; half < 2; ++half) {
        const std::uint32_t count = floorCount(half);
        MazeFloor* first = &floors[half * 5];
        FloorList familyFloors;
        // The first floor of a half is left out of the family roles unless the run flag lets it
        // in.
        for (std::uint32_t n = runFlag(kFirstFloorInRoles) ? 0 : 1; n < count; ++n) {
            (void)familyFloors.add(first + n, 1.0f);
        }
        FloorList featureFloors;
        for (std::uint32_t n = 0; n < count; ++n) {
            MazeFloor& floor = first[n];
            std::uint8_t* plan = floor.plan;
            // The role count lives in the maker and runs on across halves and layers, so this
            // branch serves the first three floors of the run and not of each half. It draws
            // nothing from the stream.
            if (!runFlag(kNoEarlyRoles) && maker->roleCount < kEarlyRoleFloors) {
                plan[MazeFloor::roleA] = maker->roleCount == 1 ? 1 : 0;
                plan[MazeFloor::roleB] = maker->roleCount == 2 ? 1 : 0;
            } else {
                // Emptied once all six tokens are used. Without this no token would be free and
                // the modulo below would divide by zero.
                if (static_cast<std::uint32_t>(std::popcount(maker->usedRoles)) > kRoleTokens - 1) {
                    maker->usedRoles = 0;
                }
                std::uint32_t tokens[kRoleTokens];
                std::uint32_t free = 0;
                for (std::uint32_t token = 0; token < kRoleTokens; ++token) {
                    if ((maker->usedRoles & (1u << token)) == 0) {
                        tokens[free++] = token;
                    }
                }
                // With tokens 0 and 2 used, the free ones are 1, 3, 4 and 5; a draw of 6 picks
                // index 2, token 4, which is role B.
                const std::uint32_t token = tokens[stream->next() % free];
                maker->usedRoles = static_cast<std::uint8_t>(maker->usedRoles | (1u << token));
                plan[MazeFloor::roleA] = token == 2 || token == 3 ? 1 : 0;
                plan[MazeFloor::roleB] = token == 4 || token == 5 ? 1 : 0;
            }
            // Stops at 255 instead of wrapping to 0, which would hand out the early roles again.
            maker->roleCount = static_cast<std::uint8_t>(std::min(maker->roleCount + 1, 255));
            (void)featureFloors.add(&floor, plan[MazeFloor::roleB] != 0 ? 0.5f : 1.0f);
            if (maker->hasStyleBit4(layerIndex, floor.floorIndex) != 0) {
                // The area scale becomes a percentage: a scale of 1.5 gives a 60 percent chance of
                // level 2.
                const auto chance = static_cast<std::uint32_t>(floor.areaScale(2.0f) * 40.0f);
                plan[MazeFloor::styleLevel] = stream->next() % 100 < chance ? 2 : 1;
            } else {
                plan[MazeFloor::plainStyle] = 1;
            }
        }

        struct Quota {
            std::uint32_t count;
            std::uint32_t role;
        };
        LotteryList<Quota> quotas;
        const std::uint32_t slot = static_cast<std::uint32_t>(layerIndex) * 2 + static_cast<std::uint32_t>(half);
        // The count tables have 16 slots, two per layer, so a layer index above 7 gets no quotas.
        for (std::uint32_t k = 0; table != nullptr && k < table->makeLeast.count() && slot < 16; ++k) {
            const InfinityMakeData& least = table->makeLeast[k];
            const std::uint32_t lo = least.counts[slot];
            // A row without a matching upper table entry uses its lower count for both ends.
            const std::uint32_t hi = k < table->makeMost.count() ? table->makeMost[k].counts[slot] : lo;
            std::uint32_t quota = lo;
            if (hi != lo) {
                // The two bounds may come in either order: 5 and 3 give 3 plus a draw of 0 to 2.
                // Equal bounds draw nothing from the stream.
                const std::uint32_t low = std::min(lo, hi);
                quota = low + stream->next() % (std::max(lo, hi) - low + 1);
            }
            if (quota == 0) {
                continue;
            }
            const auto kind = static_cast<std::uint32_t>(least.key);
            if (least.key == kFeatureKind) {
                Zizuz::PArray<MazeFloor*> drawn;
                // Feature floors are drawn at once, from all floors of the half; those with role B
                // have half the weight.
                drawFloors(featureFloors, quota, stream, drawn);
                for (MazeFloor* floor : drawn) {
                    floor->plan[MazeFloor::featureFloor] = 1;
                }
            } else if ((kind & kFamilyKinds) != 0) {
                // The tests run in order and the last match wins, so a key with both 0x4000 and
                // 0x20000 becomes role 14.
                std::uint32_t role = MazeFloor::familyRole11;
                role = (kind & 0x4000) != 0 ? MazeFloor::familyRole12 : role;
                role = (kind & 0x8000) != 0 ? MazeFloor::familyRole13 : role;
                role = (kind & 0x20000) != 0 ? MazeFloor::familyRole14 : role;
                (void)quotas.add({std::min(quota, familyFloors.count()), role}, 1.0f);
            }
        }
        // Drawing the whole list is done for its order: the quotas served first have the most
        // floors to choose from.
        if (quotas.count() != 0) {
            quotas.draw(quotas.count(), stream);
        }
        for (const Quota& quota : quotas.items) {
            FloorList candidates;
            for (MazeFloor* floor : familyFloors.items) {
                // A floor that meets both style conditions cannot take role 11 but stays open to
                // the other families.
                const bool rolled = maker->styleFromMarks(layerIndex, floor->floorIndex) &&
                                    maker->hasStyleBit4(layerIndex, floor->floorIndex) != 0;
                if (quota.role != MazeFloor::familyRole11 || !rolled) {
                    (void)candidates.add(floor, 1.0f);
                }
            }
            Zizuz::PArray<MazeFloor*> drawn;
            drawFloors(candidates, quota.count, stream, drawn);
            for (MazeFloor* floor : drawn) {
                floor->plan[quota.role] = 1;
            }
            // Floors with role 11, 12 or 13 leave the pool for the quotas still to come. Role 14
            // does not remove a floor, so it can gain one of the others later.
            FloorList still;
            for (MazeFloor* floor : familyFloors.items) {
                const std::uint8_t* plan = floor->plan;
                if (plan[MazeFloor::familyRole11] == 0 && plan[MazeFloor::familyRole12] == 0 &&
                    plan[MazeFloor::familyRole13] == 0) {
                    (void)still.add(floor, 1.0f);
                }
            }
            (void)familyFloors.items.assign(still.items);
            (void)familyFloors.weights.assign(still.weights);
        }
    }

    const std::uint32_t counts[2] = {floorCount(0), floorCount(1)};
    // On layer 1 the half is fixed to 0 unless the run flag is set. In all other cases one number
    // is drawn, an even one giving half 1, even on layer 0 where nothing is placed afterwards.
    const std::int32_t chosenHalf =
        !runFlag(kSpecialHalfDrawn) && layerIndex == 1 ? 0 : static_cast<std::int32_t>(~stream->next() & 1u);
    if (counts[0] != 0 && counts[1] != 0 && layerIndex != 0) {
        MazeFloor* chosen = &floors[chosenHalf * 5];
        chosen[stream->next() % counts[chosenHalf]].plan[MazeFloor::specialFloorA] = 1;
        // The second special floor goes to the opposite half, so the two never share one.
        MazeFloor* other = &floors[(1 - chosenHalf) * 5];
        Zizuz::PArray<MazeFloor*> free;
        for (std::uint32_t n = 0; n < counts[1 - chosenHalf]; ++n) {
            if (other[n].plan[MazeFloor::specialFloorA] == 0) {
                (void)free.pushBack(other + n);
            }
        }
        if (free.count() != 0) {
            free[stream->next() % free.count()]->plan[MazeFloor::specialFloorB] = 1;
        }
    }

    const InfinityCrystalData* crystalRows[2] = {crystalRow0, crystalRow1};
    for (std::int32_t half = 0; half < 2; ++half) {
        if (crystalRows[half] == nullptr || counts[half] == 0) {
            continue;
        }
        LotteryList<std::uint8_t> values;
        for (std::uint32_t j = 0; j < 4; ++j) {
            const std::uint8_t weight = crystalByte(*crystalRows[half], 6 + j);
            // The first zero weight ends the list, whatever follows it. Weights 3, 1, 0, 5 leave
            // two values, the first drawn three times in four.
            if (weight == 0) {
                break;
            }
            (void)values.add(crystalByte(*crystalRows[half], 2 + j), static_cast<float>(weight));
        }
        // A row whose first weight is 0 has nothing to draw: no crystals.
        if (values.count() == 0) {
            continue;
        }
        values.draw(1, stream);
        const std::uint32_t crystals = values.items[0];
        if (crystals == 0) {
            continue;
        }
        // Weighted by the area scale, so the chance of a crystal floor depends on its size.
        FloorList candidates;
        for (std::uint32_t n = 0; n < counts[half]; ++n) {
            MazeFloor& floor = floors[half * 5 + static_cast<std::int32_t>(n)];
            if (floor.plan[MazeFloor::crystalFloor] == 0) {
                (void)candidates.add(&floor, floor.areaScale(2.0f));
            }
        }
        Zizuz::PArray<MazeFloor*> drawn;
        drawFloors(candidates, std::min(crystals, counts[half]), stream, drawn);
        for (MazeFloor* floor : drawn) {
            floor->plan[MazeFloor::crystalFloor] = 1;
        }
    }

    // Marks come in two ways: a percentage roll for each floor, then a fixed number of floors
    // drawn from the whole layer. The draw does not leave out floors already marked, so the total
    // can be lower than the sum of both.
    const float bonusChance = maker->define(142);
    FloorList marked;
    for (std::int32_t half = 0; half < 2; ++half) {
        for (std::uint32_t n = 0; n < counts[half]; ++n) {
            MazeFloor& floor = floors[half * 5 + static_cast<std::int32_t>(n)];
            (void)marked.add(&floor, 1.0f);
            if (static_cast<float>(stream->next() % 100) < bonusChance) {
                floor.plan[MazeFloor::bonusMark] = 1;
            }
        }
    }
    Zizuz::PArray<MazeFloor*> drawn;
    drawFloors(marked, asCount(maker->define(141)), stream, drawn);
    for (MazeFloor* floor : drawn) {
        floor->plan[MazeFloor::bonusMark] = 1;
    }

    for (std::int32_t half = 0; half < 2; ++half) {
        FloorList large;
        for (std::uint32_t n = 0; n < counts[half]; ++n) {
            MazeFloor& floor = floors[half * 5 + static_cast<std::int32_t>(n)];
            // Every floor in use gets 1, and at most one per half is raised to 2. Crystal floors
            // are not eligible, so this must follow the crystal draw.
            floor.plan[MazeFloor::bigFloorMark] = 1;
            if (floor.plan[MazeFloor::crystalFloor] == 0 && floor.gridArea() > kBigFloorArea) {
                (void)large.add(&floor, 1.0f);
            }
        }
        if (large.count() != 0) {
            large.draw(1, stream);
            large.items[0]->plan[MazeFloor::bigFloorMark] = 2;
        }
    }

    const float boxDefine = static_cast<float>(asCount(maker->define(152)));
    const float monsterDefine = static_cast<float>(asCount(maker->define(155)));
    const float monsterFactor = maker->define(156);
    const float groupDefine = static_cast<float>(asCount(maker->define(157)));
    const float groupFactor = maker->define(158);
    for (std::int32_t half = 0; half < 2; ++half) {
        for (std::uint32_t n = 0; n < counts[half]; ++n) {
            MazeFloor& floor = floors[half * 5 + static_cast<std::int32_t>(n)];
            std::uint8_t* plan = floor.plan;
            const std::uint32_t m = asCount(floor.areaScale(monsterFactor) * monsterDefine);
            const std::uint32_t t = asByte(floor.areaScale(groupFactor) * groupDefine);
            // The larger of the two counts matters: m = 6 and t = 2 add up to 8, while m = 2 and t
            // = 5 give just 5. The limit keeps the sum within a byte.
            plan[MazeFloor::monsterWish] = static_cast<std::uint8_t>(std::min(t > m ? t : m + t, 255u));
            std::uint32_t boxes = asCount(floor.areaScale(1.6f) * boxDefine);
            const std::uint32_t extra = asCount(floor.areaScale(1.6f) * 0.8f);
            // Extra boxes need an area scale of at least 1.25, since 0.8 times less than that
            // truncates to 0. Smaller floors draw nothing, so the position of the stream
            // afterwards depends on the floor sizes.
            if (extra > 0) {
                boxes += stream->next() % (extra + 1);
            }
            // The second special floor gives up one of its boxes, but never goes below 0.
            if (boxes > 0 && plan[MazeFloor::specialFloorB] != 0) {
                --boxes;
            }
            plan[MazeFloor::boxWish] = static_cast<std::uint8_t>(std::min(boxes, 255u));
        }
    }
    // Must stay last, as a plan byte changed after this copy would not reach the counters. Unused
    // floors get zeros.
    for (MazeFloor& floor : floors) {
        for (std::uint32_t k = 0; k < MazeFloor::kCounterCount; ++k) {
            floor.counters[k] = floor.plan[k];
        }
    }
}
