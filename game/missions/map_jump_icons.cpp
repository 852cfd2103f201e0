// The navigation icons of the map-jump screen: the slots the icon table
// fills while their flag conditions hold, the marks they put on the lists,
// their layout on the region picture and their state badges.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/missions/map_jump.h"
#include "game/missions/map_jump_table.h"

namespace {

constexpr std::uint16_t kMarkAKind = 21;
constexpr std::uint16_t kMarkBKind = 23;
constexpr std::uint16_t kSpreadStep = 64;
constexpr std::uint32_t kBadgeWork = 10;

}  // namespace

// Flag B takes precedence: once its number is non-zero, flag A is not looked at, even if B is set
// and the result is 0. Without an app the flags read as clear, giving 1 for an icon with flag B
// and 3 for one with only flag A.
std::uint32_t MapJump::NaviIconSlot::getBadgeState(const KX3App* app) const {
    const auto set = [app](std::uint16_t f) { return app != nullptr && app->checkFlag(f); };
    if (stateFlagB != 0) {
        return set(stateFlagB) ? 0 : 1;
    }
    if (stateFlagA != 0 && !set(stateFlagA)) {
        return app != nullptr && app->getWork(kBadgeWork) != 0 ? 2 : 3;
    }
    return 0;
}

void MapJump::clearNaviIcons() {
    for (std::uint32_t n = 0; n < kIconSlotCount; ++n) {
        naviIcons[n] = NaviIconSlot();
        // layoutNaviIcons() sorts by this index, so it must match the slot's place in the array.
        naviIcons[n].slotIndex = static_cast<std::uint16_t>(n);
    }
}

// The group lists must be built first, because addNaviIcon() finds the icon's group through them
// and writes its marks into their records. Clearing the slots does not take back marks set by an
// earlier run.
void MapJump::placeNaviIcons() {
    clearNaviIcons();
    if (m_naviIconTable == nullptr) {
        return;
    }
    for (const NaviIconTableData& e : m_naviIconTable->icons) {
        addNaviIcon(e.kind, e.destination, e.x, e.y, e.needFlag, e.clearFlag, e.needFlag2, e.hideFlag, e.stateFlagA,
                    e.stateFlagB, e.options);
    }
}

void MapJump::addNaviIcon(std::uint16_t kind, std::uint16_t destination, std::uint16_t x, std::uint16_t y,
                          std::uint16_t needFlag, std::uint16_t clearFlag, std::uint16_t needFlag2,
                          std::uint16_t hideFlag, std::uint16_t stateFlagA, std::uint16_t stateFlagB,
                          std::uint16_t options) {
    if (destination == 0) {
        return;
    }
    std::uint16_t iconGroup = 0;
    std::int32_t listIndex = -1;
    std::int32_t entryIndex = -1;
    // Looks for the destination as the header or an entry of a listed group. For a header
    // entryIndex stays -1, so a mark goes on the group alone.
    for (std::uint32_t n = 0; n < groupCount && iconGroup == 0; ++n) {
        const GroupRecord& g = *groupList[n];
        if (g.headerId == destination) {
            iconGroup = g.groupId;
            listIndex = static_cast<std::int32_t>(n);
            entryIndex = -1;
            continue;
        }
        for (std::uint32_t j = 0; j < g.entryCount; ++j) {
            if (g.entries[j].destination == destination) {
                iconGroup = g.groupId;
                listIndex = static_cast<std::int32_t>(n);
                entryIndex = static_cast<std::int32_t>(j);
                break;
            }
        }
    }
    // Not found in the lists: the table supplies the group, with a header row of the current
    // region preferred to the plain lookup by id. No entry is known in this case, so at most the
    // group record is marked.
    if (iconGroup == 0) {
        listIndex = -1;
        entryIndex = -1;
        if (m_table != nullptr) {
            for (const MapJumpData& d : m_table->destinations) {
                if (d.isGroupHeader != 0 && d.id != 0 && d.region == region && d.id == destination) {
                    iconGroup = d.group;
                }
            }
            if (iconGroup == 0) {
                const MapJumpData* d = m_table->findDestination(destination);
                iconGroup = d != nullptr ? d->group : 0;
            }
        }
        if (iconGroup == 0) {
            return;
        }
        listIndex = findListIndex(iconGroup);
    }
    NaviIconSlot* slot = nullptr;
    for (NaviIconSlot& s : naviIcons) {
        if (s.active == 0) {
            slot = &s;
            break;
        }
    }
    // With all 40 slots taken the icon is dropped, and its marks with it.
    if (slot == nullptr) {
        frameworkLog(2, "mapjumpicon_ippai\n");
        return;
    }
    // The values below follow the member order of NaviIconSlot. The position goes in twice: the
    // layout moves x and y, while tableX and tableY keep the starting point for the next layout.
    const std::uint16_t slotIndex = static_cast<std::uint16_t>(slot - naviIcons);
    *slot = {x, y, destination, iconGroup, kind, 0, 1, slotIndex, needFlag, clearFlag, needFlag2, hideFlag,
             x, y, stateFlagA, stateFlagB, options};
    // A flag number of 0 sets no condition: with clearFlag 500 and the other three at 0, the icon
    // shows until flag 500 is set.
    const bool visible = (needFlag == 0 || flag(needFlag)) && (clearFlag == 0 || !flag(clearFlag)) &&
                         (needFlag2 == 0 || flag(needFlag2)) && !(hideFlag != 0 && flag(hideFlag));
    // A hidden icon frees its slot for the next one and returns before any mark is set.
    if (!visible) {
        *slot = NaviIconSlot();
        slot->slotIndex = slotIndex;
        return;
    }
    // Mark A wins over mark B: an icon of kind 23 whose flag B is non-zero and clear gets mark A,
    // under the same condition that gives badge state 1.
    const bool markA = kind == kMarkAKind || (stateFlagB != 0 && !flag(stateFlagB));
    const bool markB = !markA && kind == kMarkBKind;
    if (!markA && !markB) {
        return;
    }
    if (listIndex >= 0 && static_cast<std::uint32_t>(listIndex) < kGroupCapacity &&
        static_cast<std::uint32_t>(listIndex) < groupCount) {
        GroupRecord& g = *groupList[listIndex];
        (markA ? g.markA : g.markB) = 1;
        if (entryIndex >= 0 && static_cast<std::uint32_t>(entryIndex) < kEntryCapacity) {
            GroupEntry& e = g.entries[entryIndex];
            (markA ? e.markA : e.markB) = 1;
        }
    }
}

void MapJump::layoutNaviIcons(std::uint16_t cursorGroup) {
    // Restores slotIndex order, because the spreading below swaps whole slots. Without this, a
    // second call would start from the swapped order and reverse a pair of icons that spread to
    // the left.
    for (std::uint32_t i = 0; i < kIconSlotCount; ++i) {
        for (std::uint32_t j = i + 1; j < kIconSlotCount; ++j) {
            if (naviIcons[j].slotIndex < naviIcons[i].slotIndex) {
                const NaviIconSlot held = naviIcons[i];
                naviIcons[i] = naviIcons[j];
                naviIcons[j] = held;
            }
        }
    }
    bool takesPart[kIconSlotCount] = {};
    for (std::uint32_t n = 0; n < kIconSlotCount; ++n) {
        NaviIconSlot& s = naviIcons[n];
        s.x = s.tableX;
        s.y = s.tableY;
        if (s.tableX == MapJumpTable::kNoMapPoint && m_table != nullptr) {
            if (const MapJumpData* d = m_table->findDestination(s.destination)) {
                s.x = d->mapX;
                s.y = d->mapY;
            }
        }
        s.spreadCount = 0;
        // Icons of other groups neither move nor push, so the layout has to be redone when the
        // cursor group changes.
        takesPart[n] = s.active != 0 && s.group == cursorGroup;
    }
    for (std::uint32_t i = 0; i < kIconSlotCount; ++i) {
        if (!takesPart[i]) {
            continue;
        }
        // Three icons at x 100 without option bit 0 end at 100, 164 and 228: the first pushes both
        // others to 164, then the second pushes the third on. Comparing spreadCount keeps a moved
        // icon from pushing one that started at 164 itself.
        for (std::uint32_t j = i + 1; j < kIconSlotCount; ++j) {
            if (!takesPart[j] || naviIcons[i].x != naviIcons[j].x || naviIcons[i].y != naviIcons[j].y ||
                naviIcons[i].spreadCount != naviIcons[j].spreadCount) {
                continue;
            }
            if ((naviIcons[j].options & 1u) != 0) {
                // When both icons go left they trade places first, so the earlier one is moved:
                // two at x 300 end with the first at 236 and the second at 300, in slot order from
                // left to right.
                if ((naviIcons[i].options & 1u) != 0) {
                    const NaviIconSlot held = naviIcons[i];
                    naviIcons[i] = naviIcons[j];
                    naviIcons[j] = held;
                }
                naviIcons[j].x = static_cast<std::uint16_t>(naviIcons[j].x - kSpreadStep);
            } else {
                naviIcons[j].x = static_cast<std::uint16_t>(naviIcons[j].x + kSpreadStep);
            }
            ++naviIcons[j].spreadCount;
        }
    }
}
