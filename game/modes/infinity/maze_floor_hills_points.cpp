// Floor 4 of a layer, placed again at every creation from its saved seed:
// the monsters its hills row asks for (the least counts first, the rest
// drawn by weight) and the row's extra treasure boxes.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/lottery_list.h"
#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// Every size class may stand at a hills point.
constexpr std::uint32_t kAnySizeMask = 30;
// Compared with an entry's monsterClass, not with the group number kept in the placement.
constexpr std::int32_t kGroup3 = 3;

// Gives null as soon as the owner or its run is missing, so callers have to allow for having no
// app.
const KX3App* runApp(const MazeMaker& maker) {
    const InfinityRun* run = maker.owner != nullptr ? maker.owner->getRun() : nullptr;
    return run != nullptr ? run->app : nullptr;
}

// Flag 0 means no condition. Any other flag counts as not met when there is no app to ask.
bool conditionMet(const KX3App* app, std::uint16_t flag) {
    return flag == 0 || (app != nullptr && app->checkFlag(flag));
}

// A box count of the row: -1 none, otherwise the count minus 1.
std::uint32_t boxesOfCount(std::int32_t value) { return value >= 0 ? static_cast<std::uint32_t>(value) + 1 : 0; }

}  // namespace

// Looks the row up anew on every call by the current map's name; null without an owner or its
// table.
const InfinityHillsData* MazeFloor::currentHillsRow() const {
    if (owner == nullptr || owner->table == nullptr) {
        return nullptr;
    }
    const KX3App* app = runApp(*owner);
    return owner->table->findHills(app != nullptr ? app->getCurrentMapName() : "");
}

// Collects the candidates, gives each its least count, draws the rest by weight and then writes
// monsters with class 3 first. Without a row, a wanted number or a stream it returns early and
// leaves monsters untouched.
void MazeFloor::allocateMonsterPoints(RandMgr* stream) {
    const InfinityHillsData* hills = currentHillsRow();
    if (hills == nullptr || hills->monsterNum <= 0 || stream == nullptr) {
        return;
    }
    const auto wanted = static_cast<std::uint32_t>(std::min<std::int32_t>(hills->monsterNum, kMostMonsters));
    // Layers 0 to 7 map to bits 24 to 31, so layer 2 sets bit 26; any other layer adds no bit.
    const std::uint32_t layerBit = layerKey >= 0 && layerKey < 8 ? 1u << (24 + layerKey) : 0u;
    prepareMonsterCandidates(0, static_cast<std::int32_t>(MazeLayer::kHillsFloor),
                             layerBit | static_cast<std::uint32_t>(hills->filterBits));
    const KX3App* app = runApp(*owner);
    const MonsterTable& roster = owner->monsterTable;
    Zizuz::PArray<MazeMonsterPlacement> candidates;
    Zizuz::PArray<std::uint16_t> weights;
    Zizuz::PArray<std::uint32_t> allocated;
    for (std::uint32_t set = 0; set < 6; ++set) {
        // Each set reads two lists, the one six places up first: 6, 0, 7, 1 and so on. The order
        // matters because the least counts are served as candidates come up.
        for (const std::uint32_t list : {6 + set, set}) {
            // The two lists are read in pairs, group and entry, so the shorter one ends the loop.
            for (std::uint32_t n = 0; n < candidateGroups[list].count() && n < candidateEntries[list].count(); ++n) {
                const std::uint8_t group = candidateGroups[list][n];
                const std::uint8_t index = candidateEntries[list][n];
                const MonsterEntry* entry = roster.tableEntry(group, index);
                if (entry == nullptr || entry->weight == 0 || !conditionMet(app, entry->conditionFlags[0]) ||
                    !conditionMet(app, entry->conditionFlags[1])) {
                    continue;
                }
                MazeMonsterPlacement record;
                record.group = group;
                record.entry = index;
                record.setIndex = static_cast<std::int32_t>(set);
                record.sizeMask = kAnySizeMask;
                record.isClass3 = entry->monsterClass == kGroup3 ? 1 : 0;
                if (candidates.pushBack(record) != Zizuz::ZE_RESULT_NO_ERROR ||
                    weights.pushBack(entry->weight) != Zizuz::ZE_RESULT_NO_ERROR) {
                    // candidates and weights share their index. If only the first push succeeded,
                    // the candidate without a weight is cut off again.
                    candidates.m_count = std::min(candidates.count(), weights.count());
                    continue;
                }
                // allocated holds indices into candidates, so repeats are normal. With 5 wanted
                // and least counts of 3 and 4, the second candidate gets 2 places and the other 2
                // are only logged.
                for (std::uint32_t k = 0; k < entry->minCount; ++k) {
                    if (allocated.count() < wanted) {
                        (void)allocated.pushBack(candidates.count() - 1);
                    } else {
                        frameworkLog(6, "t_infinity: 丘陵・最低割当数の合計が魔獣配置数を超えました\n");
                    }
                }
            }
        }
    }
    // Can't wrap below 0, because the loop above stops adding at wanted.
    const std::uint32_t more = wanted - allocated.count();
    if (more > 0) {
        LotteryList<std::uint32_t> lottery;
        // Every candidate goes in once per missing monster, so a single one can fill all the
        // places: with 2 missing, each is entered twice. Class 3 is left out and appears only
        // through its least count.
        for (std::uint32_t round = 0; round < more; ++round) {
            for (std::uint32_t n = 0; n < candidates.count(); ++n) {
                if (candidates[n].isClass3 == 0 && weights[n] > 0) {
                    (void)lottery.add(n, static_cast<float>(weights[n]));
                }
            }
        }
        // With too few entries nothing is drawn, and the floor keeps just the least counts.
        if (lottery.count() >= more) {
            lottery.draw(more, stream);
            for (const std::uint32_t n : lottery.items) {
                (void)allocated.pushBack(n);
            }
        }
    }
    // Two passes over the same indices put class 3 in front and otherwise keep the order of
    // allocation.
    monsters.reset();
    for (std::uint32_t pass = 0; pass < 2; ++pass) {
        for (const std::uint32_t n : allocated) {
            if ((candidates[n].isClass3 != 0) == (pass == 0)) {
                (void)monsters.pushBack(candidates[n]);
            }
        }
    }
}

// Adds to the treasures already on the floor without clearing them. Kind 3 goes first, so kind 1
// loses out when room is short: with 14 places taken and row counts of 1 and 2, both kind 3 boxes
// fit and none of the three of kind 1.
void MazeFloor::addLayerBoxes() {
    const InfinityHillsData* hills = currentHillsRow();
    if (hills == nullptr) {
        return;
    }
    const std::uint32_t counts[2] = {boxesOfCount(hills->boxCountA), boxesOfCount(hills->boxCountB)};
    // Kind 3 boxes first, then kind 1; the floor holds 16 at most.
    const std::uint8_t kinds[2] = {3, 1};
    for (std::uint32_t part = 0; part < 2; ++part) {
        for (std::uint32_t n = 0; n < counts[part]; ++n) {
            if (treasures.count() >= kMostTreasures) {
                frameworkLog(1, "ippai! tbox\n");
                return;
            }
            // Whether createTbox made a box is told by the growth of the owner's list, not by the
            // returned id. If it did not grow, the remaining boxes are given up too.
            const std::uint32_t before = owner->boxes.count();
            const std::uint16_t id =
                createTbox(*owner, kinds[part], static_cast<std::uint8_t>(layerKey), 0, MazeLayer::kHillsFloor);
            if (owner->boxes.count() == before) {
                return;
            }
            // The id doubles as the index into the owner's boxes, so it is used only after the
            // growth check.
            owner->boxes[id].redraw = 1;
            MazeTboxPlacement box;
            box.boxId = static_cast<std::int16_t>(id);
            (void)treasures.pushBack(box);
        }
    }
}
