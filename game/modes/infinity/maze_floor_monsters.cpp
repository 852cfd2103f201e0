// The floor's monsters: the roster's candidates by size class, the pick of
// a monster for a point under the run's repeat limits, one placement at a
// room's point and the special monsters placed by the floor's budgets.
#include <numbers>

#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// Turns a floor's roster into candidate lists by size class, then draws from them to put monsters
// at room points. prepareMonsterCandidates has to run before any placement, since pickMonster
// reads the lists it fills. Groups and entries are kept as two parallel lists, so one index names
// a roster entry in both. placeMonster derives the size limit from the point, asks pickMonster for
// an entry and appends a record to the shared monsters list, lowering the monster budget as it
// goes.
constexpr std::uint32_t kEliteMode = 2;
constexpr std::int32_t kEliteGroup = 2;

// The mask has a bit for each class from 1 up to largest: size 4 gives 30, binary 11110, so
// classes 1 to 4. Sizes are compared exactly, and a value other than 4, 2 or 1 counts as the
// smallest point.
std::uint32_t sizeMaskOfPoint(float sizeValue, std::int32_t& largest) {
    if (sizeValue == 4.0f) {
        largest = 4;
        return 30;
    }
    if (sizeValue == 2.0f) {
        largest = 3;
        return 14;
    }
    if (sizeValue == 1.0f) {
        largest = 2;
        return 6;
    }
    largest = 1;
    return 2;
}

// The first open side in the order Left, Right, Down, Up decides the angle, so a chip open to the
// Right and Down faces 0 rather than half pi. A chip with none of them open also gets 0.
float facingOf(const MazeChip& chip) {
    const std::uint32_t open = static_cast<std::uint32_t>(chip.open);
    if ((open & MazeSide::Left) != 0) {
        return std::numbers::pi_v<float>;
    }
    if ((open & MazeSide::Right) != 0) {
        return 0.0f;
    }
    if ((open & MazeSide::Down) != 0) {
        return std::numbers::pi_v<float> / 2.0f;
    }
    if ((open & MazeSide::Up) != 0) {
        return 3.0f * std::numbers::pi_v<float> / 2.0f;
    }
    return 0.0f;
}

}  // namespace

// Types not listed, such as 3 or 7, fall into class 1.
std::int32_t MazeFloor::sizeClassOfType(std::uint8_t type) {
    switch (type) {
    case 11:
    case 12:
        return 0;
    case 1:
    case 4:
    case 8:
        return 2;
    case 2:
    case 5:
    case 9:
        return 3;
    case 6:
    case 10:
        return 4;
    case 14:
        return 5;
    default:
        return 1;
    }
}

void MazeFloor::prepareMonsterCandidates(std::int32_t layer, std::int32_t floor, std::uint32_t hillsBits) {
    if (owner == nullptr) {
        return;
    }
    // The roster is refilled before the lists are collected, because they store positions within
    // it; refilling it later without collecting again would leave them pointing at other entries.
    owner->monsterTable.reset(owner->table);
    owner->monsterTable.fill(layer, floor, hillsBits);
    for (auto& list : candidateGroups) {
        list.reset();
    }
    for (auto& list : candidateEntries) {
        list.reset();
    }
    for (std::int32_t k = 0; k <= 5; ++k) {
        collectMonsterCandidates(k, 0, candidateGroups[k], candidateEntries[k]);
    }
    // Mode 1 lists sit six places after those of mode 0, matching the mode * 6 + class index in
    // pickMonster. Class 5 gets no mode 1 list, and sizeMaskOfPoint asks for class 4 at most.
    for (std::int32_t k = 0; k <= 4; ++k) {
        collectMonsterCandidates(k, 1, candidateGroups[6 + k], candidateEntries[6 + k]);
    }
}

void MazeFloor::collectMonsterCandidates(std::int32_t sizeClass, std::uint32_t mode,
                                         Zizuz::PArray<std::uint8_t>& groups, Zizuz::PArray<std::uint8_t>& entries) {
    groups.reset();
    entries.reset();
    if (owner == nullptr) {
        return;
    }
    static constexpr std::int32_t kGroup3[] = {3};
    static constexpr std::int32_t kGroup6[] = {6};
    static constexpr std::int32_t kOrdinary[] = {4, 5, 1, 2};
    const std::int32_t* searched = kOrdinary;
    std::uint32_t searchedCount = 4;
    if (mode == 1) {
        searched = kGroup3;
        searchedCount = 1;
    } else if (sizeClass == 5) {
        searched = kGroup6;
        searchedCount = 1;
    }
    const MonsterTable& roster = owner->monsterTable;
    for (std::uint32_t g = 0; g < searchedCount; ++g) {
        const std::int32_t group = searched[g];
        for (std::uint32_t n = 0; n < roster.classCount(group); ++n) {
            const MonsterEntry* entry = roster.tableEntry(group, static_cast<std::int32_t>(n));
            if (entry == nullptr || !entry->available() || sizeClassOfType(entry->row->attr1) != sizeClass) {
                continue;
            }
            // If either append fails both lists are emptied, since a group without its entry would
            // shift the pairs that follow.
            if (groups.pushBack(static_cast<std::uint8_t>(group)) != Zizuz::ZE_RESULT_NO_ERROR ||
                entries.pushBack(static_cast<std::uint8_t>(n)) != Zizuz::ZE_RESULT_NO_ERROR) {
                groups.reset();
                entries.reset();
                return;
            }
        }
    }
}

bool MazeFloor::pickMonster(RandMgr* stream, std::int32_t largestClass, std::uint32_t mode,
                            MazeMonsterPlacement& record, std::uint8_t& entry, std::int32_t& sizeClass, bool elite) {
    if (owner == nullptr || mode > 1) {
        return false;
    }
    MonsterTable& roster = owner->monsterTable;
    // The same repeat mode has to go to nameLimitReached, noteName and clearNames, or a pick would
    // be noted under one limit and tested under another.
    const std::uint32_t repeatMode = elite ? kEliteMode : mode;
    for (std::int32_t j = 5; j >= 0; --j) {
        // Classes are tried from the largest allowed downwards, and class 0 is searched just when
        // it was asked for: a largest class of 3 tries 3, 2, 1.
        if (j > largestClass || (largestClass != 0 && j == 0)) {
            continue;
        }
        const std::uint32_t list = mode * 6 + static_cast<std::uint32_t>(j);
        const Zizuz::PArray<std::uint8_t>& groups = candidateGroups[list];
        const Zizuz::PArray<std::uint8_t>& entries = candidateEntries[list];
        const std::uint32_t limitList = static_cast<std::uint32_t>(j);
        // When the repeat limits leave nothing to draw, the noted names are cleared and the class
        // gets a second attempt; if that is empty too, the next smaller class follows.
        for (std::uint32_t attempt = 0; attempt < 2; ++attempt) {
            MazePickList<std::uint32_t> picks;
            for (std::uint32_t n = 0; n < groups.count() && n < entries.count(); ++n) {
                const MonsterEntry* candidate = roster.tableEntry(groups[n], entries[n]);
                // An elite request accepts group 2 alone and an ordinary one refuses it, although
                // both read the same mode 0 lists.
                if (candidate == nullptr || (groups[n] == kEliteGroup) != elite || candidate->weight == 0 ||
                    roster.nameLimitReached(groups[n], entries[n], limitList, repeatMode == 1,
                                            repeatMode == kEliteMode)) {
                    continue;
                }
                (void)picks.add(n, static_cast<float>(candidate->weight));
            }
            if (picks.count() == 0) {
                roster.clearNames(limitList, repeatMode, repeatMode == kEliteMode);
                continue;
            }
            const std::uint32_t chosen = picks.items[MazePickList<std::uint32_t>::pickIndex(picks.weights, stream)];
            record.group = groups[chosen];
            entry = entries[chosen];
            sizeClass = j;
            roster.noteName(groups[chosen], entries[chosen], limitList, repeatMode, repeatMode == kEliteMode);
            return true;
        }
    }
    return false;
}

bool MazeFloor::placeMonster(RandMgr* stream, const MazePoint& point, MazeCell& cell, bool elite, bool group3,
                             bool group45, bool* special) {
    // Cleared first, so that a caller reads false after any of the early returns.
    if (special != nullptr) {
        *special = false;
    }
    if (monsters.count() >= kMostMonsters || cell.chip == nullptr) {
        return false;
    }
    MazeMonsterPlacement record;
    std::int32_t largest = 0;
    std::uint32_t mode = 0;
    bool pickElite = false;
    // This request overrides elite and group3: largest stays 0, so the pick comes from class 0 of
    // the ordinary lists.
    if (group45) {
        record.sizeMask = 1;
    } else {
        record.sizeMask = sizeMaskOfPoint(point.w, largest);
        mode = group3 ? 1u : 0u;
        pickElite = elite;
    }
    std::uint8_t entry = 0;
    std::int32_t sizeClass = 0;
    if (!pickMonster(stream, largest, mode, record, entry, sizeClass, pickElite)) {
        return false;
    }
    record.entry = entry;
    record.sizeClass = sizeClass;
    const MazeChip& chip = *cell.chip;
    const float facing = facingOf(chip);
    record.x = cell.x + point.x;
    record.y = cell.y + point.y;
    record.z = cell.z + point.z;
    record.yaw = facing;
    record.anchorX = cell.x + chip.anchor.x;
    record.anchorY = cell.y + chip.anchor.y;
    record.anchorZ = cell.z + chip.anchor.z;
    record.anchorYaw = facing + chip.anchor.w;
    record.cell = &cell;
    if (counters[monsterBudget] > 0) {
        --counters[monsterBudget];
    }
    // A group45 request can still end with a group 1 monster, because the ordinary lists hold that
    // group too. It is then placed but not reported as special, which lets the caller keep asking.
    const bool isSpecial = (group45 && (record.group == 4 || record.group == 5)) ||
                           (elite && record.group == kEliteGroup) || (group3 && record.group == 3);
    if (group3 && record.group == 3) {
        record.group3Special = 1;
    }
    if (monsters.pushBack(record) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    if (special != nullptr) {
        *special = isSpecial;
    }
    return true;
}
