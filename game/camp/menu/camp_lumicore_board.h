// What the Lumicore page's board column shares between its lists and its
// states: the widget entries, the states, the sounds and the rules of who
// the menu may reach.
#pragma once

#include <cstdint>

class CampCharStage;
class ItemManager;
class KX3App;
class CampMenu;
class UIItem;
class UIItem_List;

namespace CampLumicoreBoard {

// Entries of the stage's widget table.
constexpr std::uint32_t kCatalog = 45;
constexpr std::uint32_t kSlotList = 44;
constexpr std::uint32_t kMasterList = 52;
constexpr std::uint32_t kQuartzList = 54;
constexpr std::uint32_t kQuartzHolders = 60;

// The board column's states.
constexpr std::int32_t kSlotChoiceState = 4;
constexpr std::int32_t kMasterListState = 5;
constexpr std::int32_t kMasterAnswerState = 6;
constexpr std::int32_t kQuartzListState = 7;
constexpr std::int32_t kAutoQuartzState = 8;
constexpr std::int32_t kHolderListState = 12;
constexpr std::int32_t kTakeOverState = 13;
constexpr std::int32_t kTutorialState = 14;

// A list's first row: no quartz (the slot is emptied).
constexpr std::int64_t kEmptyRow = -1;
// The quartz list's tab of every rank.
constexpr std::int32_t kAllRanks = 100;
constexpr std::uint16_t kSeQuartzSet = 35007;
// The panels' slides.
constexpr float kSlide = 0.2f;
constexpr std::uint32_t kActionSwitchColumn = 3;
// The Lumicore quartz list's bit of the menu-sort word.
constexpr std::uint16_t kQuartzSortBit = 0x2;
// An item row's owner field of an item bound to nobody.
constexpr std::uint16_t kUnboundOwner = 0xFFFF;

// Menu-character and scenario flags.
constexpr std::uint32_t kInfinityMemberFlag = 0x20000000u;
constexpr std::uint32_t kMenuMemberFlag = 0x100u;
constexpr std::uint16_t kOtherRouteFlag = 826;
constexpr std::uint16_t kEveryoneFlag = 771;

// The camp menu whose panels the page moves: the owner, or the field's.
CampMenu* campMenu(const CampCharStage& stage);
// From x0 to x1 at y, fading in (0 to 1) or out, over the page's slide.
void slide(UIItem* item, float x0, float x1, float y, bool in);

// Whether the menu reaches a character outside the party: on Infinity
// mode's menu flag, else its route's menu flag or menu flag 0x100.
bool reachable(const KX3App& app, std::uint16_t character);
// The slot the quartz-slot list's cursor row shows (0 without one).
std::int16_t slotUnderCursor(const CampCharStage& stage);
// The first character 0-63 that wears the quartz in the slot; -1 none.
std::int32_t wearerOf(const ItemManager& items, std::uint16_t quartz, std::uint32_t slotNo);
// The quartz list's current tab id (every rank without tabs).
std::int32_t selectedTab(const UIItem_List& list);
// The text a refused quartz shows for the item manager's refusal code
// (0 none).
std::int32_t quartzRefusalText(std::int32_t code, std::uint16_t quartz);
// The boards and the slot list show the character's quartz again.
void refreshBoard(CampCharStage& stage, std::uint16_t character);

}  // namespace CampLumicoreBoard
