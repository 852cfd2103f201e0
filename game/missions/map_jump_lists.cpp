// The group lists of the map-jump screen: the group records of the current
// region built from the offered destinations, the cursor start and the
// list marks, and the region tab bar.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/missions/map_jump.h"
#include "game/missions/map_jump_table.h"

namespace {


// While this flag is set the list counts as flat, the tab bar holds just the current region, and
// region switching is refused.
constexpr std::uint16_t kLocalModeFlag = 10490;
// Turns off the ordinary entries in buildGroupList; a self-destination group is still enabled
// while it is set.
constexpr std::uint16_t kAllDisabledFlag = 10492;
constexpr std::uint16_t kTabsHiddenFlag = 10488;
constexpr std::uint16_t kRegionChangeOffFlag = 10493;
constexpr std::uint32_t kVisibleRows = 16;
constexpr std::uint32_t kNextTabAction = 5;
constexpr std::uint32_t kPreviousTabAction = 4;
constexpr std::uint16_t kRegionTabSound = 35006;

void logListFull() { frameworkLog(1, "MapJumpTable():最大項目数をオーバーした。\n"); }

// The exchange sort of the lists: each position in turn takes every later
// element with a smaller key than its current one (not stable).
template <typename T, typename Key>
void exchangeSort(T* items, std::uint32_t n, Key key) {
    // Keys 3, 1, 2 become 1, 3, 2 in the first pass and 1, 2, 3 in the second. With no items the
    // outer loop does not start, so an empty array is left alone.
    for (std::uint32_t i = 0; i < n; ++i) {
        for (std::uint32_t j = i + 1; j < n; ++j) {
            if (key(items[j]) < key(items[i])) {
                const T held = items[i];
                items[i] = items[j];
                items[j] = held;
            }
        }
    }
}

// The modulo keeps the shift below the width of the mask, as C++ requires. Rows 32 apart share a
// bit: row 33 gives 2, the same as row 1.
std::uint32_t rowBit(std::uint32_t row) { return 1u << (row % 32); }

}  // namespace

// A missing table or an unknown region does not make the list flat; then the flag alone decides.
bool MapJump::isFlatList() const {
    const MapJumpRegionData* r = m_table != nullptr ? m_table->findRegion(region) : nullptr;
    return (r != nullptr && r->detailMap == 0) || flag(kLocalModeFlag);
}

// The result indexes groupList, the list as shown, and not m_groups, which also holds the groups
// left out for being empty.
std::int32_t MapJump::findListIndex(std::uint16_t groupId) const {
    for (std::uint32_t n = 0; n < groupCount; ++n) {
        if (groupList[n]->groupId == groupId) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

// Works in three passes: header rows of the region make the group records, offered destinations
// fill them, and groups with content go into groupList. The pointers in groupList refer to
// m_groups, so they describe new content after the next call. On false groupCount stays 0, whether
// the table is missing, the region has no header or nothing offered belongs to it.
bool MapJump::buildGroupList(bool reopen) {
    for (GroupRecord& g : m_groups) {
        g = GroupRecord();
    }
    for (GroupRecord*& g : groupList) {
        g = nullptr;
    }
    groupCount = 0;
    if (m_table == nullptr) {
        return false;
    }
    Zizuz::PArray<const MapJumpData*> headers;
    for (const MapJumpData& d : m_table->destinations) {
        if (d.id != 0 && d.isGroupHeader != 0) {
            (void)headers.pushBack(&d);
        }
    }
    // Sorting before the records are made gives m_groups, and so the finished list, the headers'
    // table order. When the capacity runs out, the headers with the highest order are the ones
    // dropped.
    exchangeSort(headers.m_els, headers.count(), [](const MapJumpData* d) { return d->order; });
    std::uint32_t made = 0;
    for (const MapJumpData* h : headers) {
        if (h->region != region) {
            continue;
        }
        if (made == kGroupCapacity) {
            logListFull();
            break;
        }
        GroupRecord& g = m_groups[made++];
        g.groupId = h->group;
        g.headerId = h->id;
        g.barred = isBan(h->id) ? 1 : 0;
    }
    if (made == 0) {
        return false;
    }
    const bool allDisabled = flag(kAllDisabledFlag);
    for (std::uint32_t a = 0; a < kDestinationCount; ++a) {
        if (offered[a] == 0) {
            continue;
        }
        // The lookup hides ordinary group headers, so an offered id that names one is skipped like
        // an unknown id.
        const MapJumpData* d = m_table->findDestination(offered[a]);
        if (d == nullptr) {
            continue;
        }
        // Tabs are marked before the region filter below, since destinations of other regions are
        // what give those regions a tab. The bound protects present, which is indexed by region
        // number. A reopen keeps the marks it already has.
        if (!reopen && d->region < MapJumpRegionTabs::kRegionCount) {
            regionTabs.present[d->region] = 1;
        }
        if (d->region != region) {
            continue;
        }
        GroupRecord* g = nullptr;
        for (std::uint32_t n = 0; n < made && g == nullptr; ++n) {
            if (m_groups[n].groupId == d->group) {
                g = &m_groups[n];
            }
        }
        // The destination's group has no record here: no header in this region, or one cut off by
        // the capacity.
        if (g == nullptr) {
            continue;
        }
        // The group itself is the target, so it takes no entry slot and is enabled without asking
        // isBan for the destination.
        if (d->episode == MapJumpTable::kSelfDestinationEpisode) {
            g->selfDestination = 1;
            g->enabled = 1;
        } else if (g->entryCount < kEntryCapacity) {
            GroupEntry& e = g->entries[g->entryCount++];
            e.destination = offered[a];
            // The condition groups as (allDisabled || isBan) ? 0 : 1, so either reason alone
            // disables the entry.
            e.enabled = allDisabled || isBan(d->id) ? 0 : 1;
            if (e.enabled != 0) {
                g->enabled = 1;
            }
            // The ban on the header outweighs its entries: the group is disabled again although
            // this entry keeps its own enabled value.
            if (g->barred != 0) {
                g->enabled = 0;
            }
        } else {
            logListFull();
        }
    }
    std::uint32_t filled = 0;
    for (std::uint32_t n = 0; n < made; ++n) {
        filled += m_groups[n].entryCount != 0 || m_groups[n].selfDestination != 0 ? 1 : 0;
    }
    if (filled == 0) {
        return false;
    }
    const MapJumpTable& table = *m_table;
    for (std::uint32_t n = 0; n < made; ++n) {
        GroupRecord& g = m_groups[n];
        // Entries arrive in the order of offered and are put in table order here. An entry without
        // a row would get key 0 and come first.
        exchangeSort(g.entries, g.entryCount, [&table](const GroupEntry& e) {
            const MapJumpData* d = table.findDestination(e.destination);
            return d != nullptr ? d->order : std::uint16_t{0};
        });
        // Leaving out empty groups shifts the indices: with three records and the second empty,
        // groupList[1] points to m_groups[2].
        if (g.entryCount != 0 || g.selfDestination != 0) {
            groupList[groupCount++] = &g;
        }
    }
    return true;
}

// Falls back to the first listed group when openGroup is not in the list, and gives null just when
// the list is empty.
const MapJump::GroupRecord* MapJump::findOpenGroup() const {
    const std::int32_t n = findListIndex(openGroup);
    if (n >= 0) {
        return groupList[n];
    }
    return groupCount != 0 ? groupList[0] : nullptr;
}

void MapJump::findCursorStart(std::uint32_t& scrollTop, std::uint32_t& cursorRow) const {
    std::int32_t f = isFlatList() ? 0 : findListIndex(group);
    if (f < 0) {
        f = 0;
    }
    const auto row = static_cast<std::uint32_t>(f);
    // A row beyond the first screen is put on the bottom line. Row 20 gives scrollTop 5 and
    // cursorRow 15, which add up to 20 again; row 15 still fits with scrollTop 0.
    if (row >= kVisibleRows) {
        scrollTop = row - (kVisibleRows - 1);
        cursorRow = kVisibleRows - 1;
    } else {
        scrollTop = 0;
        cursorRow = row;
    }
}

// In a flat list the first mask set describes the entries of the open group and the second stays
// empty. Otherwise the first describes the groups and the second the entries of the group under
// firstCursor.
void MapJump::computeMarkMasks(std::uint32_t firstCursor, MarkMasks& first, MarkMasks& second) const {
    first = {};
    second = {};
    const auto markEntries = [this](const GroupRecord& g, MarkMasks& masks) {
        for (std::uint32_t j = 0; j < g.entryCount; ++j) {
            const GroupEntry& e = g.entries[j];
            // markA hides markB on the same row, while the new mark is independent and can
            // accompany either.
            if (e.markA != 0) {
                masks.markA |= rowBit(j);
            } else if (e.markB != 0) {
                masks.markB |= rowBit(j);
            }
            if (flag(kNewMarkFlagFirst + e.destination)) {
                masks.newMark |= rowBit(j);
            }
        }
    };
    if (isFlatList()) {
        if (const GroupRecord* g = findOpenGroup()) {
            markEntries(*g, first);
        }
        return;
    }
    for (std::uint32_t i = 0; i < groupCount; ++i) {
        const GroupRecord& g = *groupList[i];
        if (g.markA != 0) {
            first.markA |= rowBit(i);
        } else if (g.markB != 0) {
            first.markB |= rowBit(i);
        }
        bool anyNew = false;
        for (std::uint32_t j = 0; j < g.entryCount && !anyNew; ++j) {
            anyNew = flag(kNewMarkFlagFirst + g.entries[j].destination);
        }
        // A group counts as new through one new entry or through the flag of its own header, which
        // covers groups without entries.
        if (anyNew || flag(kNewMarkFlagFirst + g.headerId)) {
            first.newMark |= rowBit(i);
        }
    }
    // A cursor past the end, or an empty list, leaves the second mask set clear.
    if (firstCursor < groupCount) {
        markEntries(*groupList[firstCursor], second);
    }
}

void MapJumpRegionTabs::build(std::uint16_t region, const MapJumpTable* table, const KX3App* app) {
    currentRegion = region;
    tabCount = 0;
    cursor = 0;
    offsetsSet = false;
    for (float& offset : offsets) {
        offset = 0.0f;
    }
    if (app != nullptr && app->checkFlag(kLocalModeFlag)) {
        tabs[tabCount++] = region;
    } else {
        // Region 0 gets no tab even if it was marked. The marks come from buildGroupList with
        // reopen false, so that call has to run before this one.
        for (std::uint16_t r = 1; r < kRegionCount; ++r) {
            if (present[r] != 0) {
                tabs[tabCount++] = r;
            }
        }
        const auto order = [table](std::uint16_t r) {
            const MapJumpRegionData* record = table != nullptr ? table->findRegion(r) : nullptr;
            return record != nullptr ? record->order : std::uint16_t{0};
        };
        exchangeSort(tabs, tabCount, order);
    }
    // If the region is not among the tabs, the cursor keeps the 0 set above.
    for (std::uint16_t n = 0; n < tabCount; ++n) {
        if (tabs[n] == region) {
            cursor = n;
        }
    }
}

bool MapJumpRegionTabs::canSwitch(const KX3App* app) const {
    // Without an app both flags count as clear, so the number of tabs alone decides.
    const bool hidden = app != nullptr && app->checkFlag(kTabsHiddenFlag);
    const bool local = app != nullptr && app->checkFlag(kLocalModeFlag);
    return !hidden && tabCount >= 2 && !local;
}

// Returns true just when a pad action moved the cursor and currentRegion took over the new tab.
// The group list is not rebuilt here.
bool MapJumpRegionTabs::updateSwitching(KX3App* app) {
    if (app == nullptr || currentRegion < 1 || currentRegion >= kRegionCount || !canSwitch(app) || inputLock != 0 ||
        app->checkFlag(kRegionChangeOffFlag)) {
        return false;
    }
    if (app->isPadAction(kNextTabAction, 2, false)) {
        // Both directions wrap. With three tabs, next goes from 2 to 0 and previous from 0 to 2.
        // canSwitch has already required two tabs, so tabCount - 1 cannot run below zero.
        cursor = static_cast<std::uint16_t>(cursor + 1 < tabCount ? cursor + 1 : 0);
    } else if (app->isPadAction(kPreviousTabAction, 2, false)) {
        cursor = static_cast<std::uint16_t>(cursor > 0 ? cursor - 1 : tabCount - 1);
    } else {
        return false;
    }
    (void)app->playSe(kRegionTabSound, 1.0f);
    currentRegion = tabs[cursor];
    return true;
}
