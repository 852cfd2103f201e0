// The item page's list: the party's items under nine tabs, each tab the
// item categories it holds, the last one the downloadable-content packs,
// with the rows the menu cannot act on greyed.
#pragma once

#include <cstdint>

class UIItem_List;
struct ItemData;

namespace CampItemList {

constexpr std::int32_t kTabCount = 9;
constexpr std::int32_t kPackTab = 8;
constexpr std::int16_t kVisibleRows = 14;
// The list's panel on the item page.
constexpr std::uint32_t kListPanel = 112;
// Row states: 3 cannot be chosen; 19 neither, and its refusal says why.
constexpr std::uint32_t kLockedRow = 3;
constexpr std::uint32_t kNoticeRow = 19;

// Whether an item tab (0-7) lists the category.
bool tabHoldsCategory(std::int32_t tab, std::uint8_t category);
// Tabs 2-5 (equipment, accessories, quartz, looks) list what the members
// wear as well as what the party carries.
inline bool tabCountsWorn(std::int32_t tab) { return tab >= 2 && tab <= 5; }
// An item row's state: 19 with its saved notice bit, 3 for an event item
// while the menu greys them, else 0 when it may be used or discarded from
// the menu and 3 when not.
std::uint32_t rowState(const ItemData& row, bool noticeBit, bool greyEventItems);
// The id the list's current tab carries; -1 without tabs.
std::int32_t selectedTab(const UIItem_List& list);

}  // namespace CampItemList
