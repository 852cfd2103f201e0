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
// The page's states (CampMenu::m_pageState) on the item page.
constexpr std::int32_t kBrowsing = 0;
constexpr std::int32_t kCommandsOpen = 1;
constexpr std::int32_t kCommandsClosing = 2;
constexpr std::int32_t kChoosingTarget = 3;
constexpr std::int32_t kShowingTexts = 4;
constexpr std::int32_t kPackQuestion = 5;
constexpr std::int32_t kPackNotice = 6;
constexpr std::int32_t kWaitingForScript = 10;
constexpr std::int32_t kSpecialPackNotice = 11;
// Item flags the page reads: usable from the menu, never listed, an event
// item (its use runs the item event), may be discarded, an event item that
// is not used up.
constexpr std::uint32_t kMenuUsable = 0x20;
constexpr std::uint32_t kNeverListed = 0x800;
constexpr std::uint32_t kEventItem = 0x2000;
constexpr std::uint32_t kDiscardable = 0x4000;
constexpr std::uint32_t kKeptEventItem = 0x200000;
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
