// The items of a layer's treasure boxes: the featured items of the floors
// (first pass) and every box's item drawn by its kind, the kind-1 boxes
// taking their filter from a bag of kind flags.
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/lottery_list.h"
#include "game/modes/infinity/maze_layer.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/tables/infinity_item_data.h"
#include "game/tables/maze_make_data_table.h"

namespace {

constexpr std::uint16_t kNoItem = MazeMaker::kNoItem;
// Box states and the sub field of item rows share one numbering, so a box in state 2 draws from
// the rows whose sub is 2.
constexpr std::uint8_t kFeaturedState = 2;
constexpr std::uint32_t kFloors = MazeLayer::kFloorCount;

// Null when the maker has no owner or the owner has no run. The helpers below accept a null app:
// canTake then lets every item through and itemWeight counts every item as not obtained.
KX3App* appOf(const MazeMaker& maker) {
    return maker.owner != nullptr && maker.owner->getRun() != nullptr ? maker.owner->getRun()->app : nullptr;
}

bool canTake(const KX3App* app, std::uint16_t item) {
    if (app == nullptr) {
        return true;
    }
    const ItemManager* items = app->getItemManager();
    return items == nullptr || items->canReceiveItem(item, true, true);
}

// The first used row whose mask holds the half's bit decides, so the row order in the table
// matters. With no match the rank is 0, which itemWeight still uses as a valid index into
// rankValues.
std::int32_t rankOf(const Infinity::MazeMakeDataTable& table, std::uint32_t halfBit) {
    for (const InfinityItemRankData& row : table.itemRanks) {
        if (row.used && (row.rankMask & halfBit) != 0) {
            return row.value;
        }
    }
    return 0;
}

// Picks between the two rates of a row: rate for an item already obtained, key for one that is
// not. An index past the table gives 0, which itemWeight reads as no rate at this rank.
float rateOf(const Infinity::MazeMakeDataTable& table, std::uint32_t index, bool obtained) {
    if (index >= table.itemRates.count()) {
        return 0.0f;
    }
    const InfinityItemRateData& rate = table.itemRates[index];
    return static_cast<float>(obtained ? rate.rate : rate.key);
}

// The draw weight of an item row at the rank, its fallback rate when the
// rank's is 0 on a layer half of its mask.
float itemWeight(const Infinity::MazeMakeDataTable& table, const KX3App* app, const InfinityItemData& row,
                 std::int32_t rank, std::uint32_t halfBit) {
    const bool obtained = app != nullptr && app->isItemObtained(row.itemId);
    // A rank outside 0 to 5 must not index rankValues. The substitute 0xFFFF lies past the end of
    // any rate table of up to 65535 rows, so rateOf answers 0 and the fallback below gets its
    // chance.
    const std::uint32_t index = rank >= 0 && rank < 6 ? row.rankValues[rank] : 0xFFFFu;
    float weight = rateOf(table, index, obtained);
    if (weight == 0.0f && (row.rankMask & halfBit) != 0) {
        weight = rateOf(table, row.tail, obtained);
    }
    return weight;
}

// Truncates the define to a count. Zero, negative, NaN and values of 1000 or more all become 0,
// which keeps the loops driven by these counts short; 2.9 gives 2 and 0.5 gives 0.
std::int32_t defineCount(const MazeMaker& maker, std::int32_t id) {
    const float value = maker.define(id);
    return value > 0.0f && value < 1000.0f ? static_cast<std::int32_t>(value) : 0;
}

// Each define says how many copies of its flag go in, all of equal weight. With 144, 145 and 146
// set to 2, 1 and 3 the bag holds six entries: 4096 twice, 2 once and 15 three times. If all three
// defines give 0 the bag stays empty, and callers must allow for that.
void fillBag(const MazeMaker& maker, MazePickList<std::uint16_t>& bag) {
    bag.clear();
    const std::pair<std::int32_t, std::uint16_t> parts[] = {{144, 4096}, {145, 2}, {146, 15}};
    for (const auto& [id, flag] : parts) {
        for (std::int32_t n = defineCount(maker, id); n > 0; --n) {
            (void)bag.add(flag, 1.0f);
        }
    }
}

bool listedItem(const Zizuz::PArray<std::uint16_t>& items, std::uint16_t item) {
    for (std::uint16_t listed : items) {
        if (listed == item) {
            return true;
        }
    }
    return false;
}

bool passesFilter(const InfinityItemData& row, std::uint8_t state, std::uint16_t kindFlag) {
    // Only boxes in state 1 are filtered by flag; the other states rely on the sub match alone.
    if (state != 1) {
        return true;
    }
    if (kindFlag == 4096) {
        return (row.flags & 0x1000u) != 0;
    }
    if (kindFlag == 2) {
        return (row.flags & 0x0002u) != 0;
    }
    // The remaining bag flag, 15, is not used as a mask: it selects the rows that have neither of
    // the two bits tested above. A row with both bits passes for 4096 and for 2, but not here.
    return (row.flags & 0x1002u) == 0;
}

}  // namespace

// With pass 0 this draws the featured items, then fills every floor but 4; with any other pass it
// fills floor 4 only. The featured list belongs to the caller, and items already in it are not
// featured again. All choices come from the one stream, so reordering draws, or the boxes in
// layerBoxes, changes the contents for the same seed.
void MazeLayer::drawBoxContents(RandMgr* stream, const Zizuz::PArray<TboxRecord*>& layerBoxes,
                                Zizuz::PArray<std::uint16_t>& featured, std::uint32_t pass) {
    if (layerBoxes.count() == 0 || maker == nullptr || maker->table == nullptr || stream == nullptr) {
        return;
    }
    const Infinity::MazeMakeDataTable& table = *maker->table;
    const KX3App* app = appOf(*maker);
    // Two bits per layer, lower half first: layer 3 uses bits 6 and 7. The mask keeps the shift
    // within 32 bits.
    const auto halfBitOf = [this](std::uint32_t upper) { return 1u << ((layerIndex * 2 + upper) & 31); };
    std::uint16_t floorItems[kFloors];
    for (std::uint16_t& item : floorItems) {
        item = kNoItem;
    }
    const TboxRecord* featuredBoxes[kFloors] = {};
    if (pass == 0) {
        const std::int32_t base = defineCount(*maker, 149);
        const std::int32_t extra = defineCount(*maker, 150);
        const std::uint32_t chance = static_cast<std::uint32_t>(defineCount(*maker, 151));
        std::int32_t target[2] = {};
        // Each half gets the base count plus one for every extra roll that succeeds. With base 1,
        // extra 2 and chance 50, rolls of 30 and 80 give a target of 2.
        for (std::uint32_t h = 0; h < 2; ++h) {
            target[h] = base;
            for (std::int32_t n = 0; n < extra; ++n) {
                target[h] += stream->next() % 100 < chance ? 1 : 0;
            }
        }
        // The halves take turns, one item each per round, because both draw from the same pool: an
        // item taken by one half is listed as featured and is gone for the other.
        for (std::int32_t k = 0; k < base + extra; ++k) {
            for (std::uint32_t h = 0; h < 2; ++h) {
                if (k >= target[h]) {
                    continue;
                }
                const std::uint32_t halfBit = halfBitOf(h);
                const std::int32_t rank = rankOf(table, halfBit);
                MazePickList<std::uint16_t> candidates;
                for (const InfinityItemData& row : table.items) {
                    if (!row.used || row.sub != kFeaturedState || listedItem(featured, row.itemId) || !canTake(app, row.itemId)) {
                        continue;
                    }
                    const float weight = itemWeight(table, app, row, rank, halfBit);
                    if (weight != 0.0f) {
                        (void)candidates.add(row.itemId, weight);
                    }
                }
                if (candidates.count() == 0) {
                    continue;
                }
                // A floor holds at most one featured item, so a half can place no more than five
                // whatever its target says.
                std::uint32_t open[5];
                std::uint32_t openCount = 0;
                for (std::uint32_t f = h * 5; f < h * 5 + 5; ++f) {
                    if (floorItems[f] == kNoItem) {
                        open[openCount++] = f;
                    }
                }
                if (openCount == 0) {
                    continue;
                }
                // The floor is drawn before the item; swapping the two draws would give other
                // results from the same stream.
                const std::uint32_t f = open[stream->next() % openCount];
                const std::uint16_t item =
                    candidates.items[MazePickList<std::uint16_t>::pickIndex(candidates.weights, stream)];
                floorItems[f] = item;
                (void)featured.pushBack(item);
            }
        }
        for (std::uint32_t f = 0; f < kFloors; ++f) {
            // Floor 4 gets no featured box here, as its boxes are filled under the other pass
            // value.
            if (f == 4 || floorItems[f] == kNoItem) {
                continue;
            }
            // Boxes in state 0 are preferred, and state 1 is tried only when the floor has none of
            // them. The loop stops as soon as a box has been chosen.
            for (std::uint8_t wanted = 0; wanted < 2 && featuredBoxes[f] == nullptr; ++wanted) {
                Zizuz::PArray<TboxRecord*> onFloor;
                for (TboxRecord* box : layerBoxes) {
                    if (box->floorIndex == f && box->stateSlot != nullptr && *box->stateSlot == wanted) {
                        (void)onFloor.pushBack(box);
                    }
                }
                if (onFloor.count() != 0) {
                    TboxRecord* box = onFloor[stream->next() % onFloor.count()];
                    *box->stateSlot = kFeaturedState;
                    *box->itemSlot = floorItems[f];
                    // Remembered so that the fill below passes over this box; otherwise it would
                    // draw a new item over the featured one.
                    featuredBoxes[f] = box;
                }
            }
        }
    }
    // One bag serves all floors of the call, so the kinds follow the defined proportions across
    // the floors and not within each one.
    MazePickList<std::uint16_t> bag;
    fillBag(*maker, bag);
    for (std::uint32_t f = 0; f < kFloors; ++f) {
        // True for floor 4 when pass is 0, and for every other floor when it is not.
        if ((pass == 0) == (f == 4)) {
            continue;
        }
        const std::uint32_t halfBit = halfBitOf(f >= 5 ? 1u : 0u);
        const std::int32_t rank = rankOf(table, halfBit);
        for (TboxRecord* box : layerBoxes) {
            if (box->floorIndex != f || box == featuredBoxes[f] || box->stateSlot == nullptr ||
                box->itemSlot == nullptr) {
                continue;
            }
            const std::uint8_t state = *box->stateSlot;
            // Also the filter that stays in force when the defines leave the bag empty even after
            // a refill.
            std::uint16_t kindFlag = 15;
            if (state == 1) {
                // The flags are drawn without putting them back, and the bag is refilled only once
                // used up: with six entries, the seventh box in state 1 causes the refill.
                if (bag.count() == 0) {
                    fillBag(*maker, bag);
                }
                if (bag.count() != 0) {
                    Zizuz::PArray<std::uint16_t> rest;
                    Zizuz::PArray<float> restWeights;
                    bag.draw(1, stream, nullptr, &rest, &restWeights);
                    kindFlag = bag.items[0];
                    // The draw leaves the chosen flag in the bag and the others in rest, so the
                    // bag is rebuilt from rest to remove just that one copy.
                    bag.clear();
                    for (std::uint32_t n = 0; n < rest.count(); ++n) {
                        (void)bag.add(rest[n], restWeights[n]);
                    }
                }
            }
            MazePickList<std::uint16_t> candidates;
            // Nothing taken here is recorded, so two boxes may receive the same item.
            for (const InfinityItemData& row : table.items) {
                if (!row.used || row.sub != state || !passesFilter(row, state, kindFlag)) {
                    continue;
                }
                const float weight = itemWeight(table, app, row, rank, halfBit);
                if (weight > 0.0f && canTake(app, row.itemId)) {
                    (void)candidates.add(row.itemId, weight);
                }
            }
            // Without a candidate the owner supplies a replacement item, and without an owner the
            // box is marked as holding none.
            if (candidates.count() != 0) {
                *box->itemSlot = candidates.items[MazePickList<std::uint16_t>::pickIndex(candidates.weights, stream)];
            } else {
                *box->itemSlot = maker->owner != nullptr ? maker->owner->pickReplacementItem(15, stream) : kNoItem;
            }
        }
    }
}
