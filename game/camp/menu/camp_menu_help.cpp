// The camp menu's help bar and sort indicator: every frame the help line
// and the button guide for the page and state on screen, and on the pages
// with a sortable list the indicator of its order.
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/camp_menu_base.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_item_list.h"
#include "game/camp/menu/camp_lumicore_board.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/tables/item_table.h"
#include "game/tables/small_tables.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_link_status.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_quartz_list.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace {

using namespace CampMenuFlow;

// Put ahead of a guide text whose action can be used now; kOff marks one that cannot.
constexpr const char* kOn = "#0Z";
constexpr const char* kOff = "#1Z";
constexpr float kGuideWidth = 1168.0f;
constexpr float kCraftsHelpWidth = 1400.0f;
// The sort indicator's text on its title line.
constexpr float kTitleWidth = 320.0f;
// Returned by the help methods when no item is described, and also the first value above the item
// numbers they accept.
constexpr std::uint16_t kNoHelp = 9999;
constexpr std::uint32_t kHelpEntry = 57;
constexpr std::uint32_t kGuideEntry = 58;
// Set on either of the two characters, it turns the swap guide off in updateHelp.
constexpr std::uint32_t kSwapBarredFlag = 0x4000000u;
// The sort bits of the menu-sort word: equipment and costume lists,
// the quartz list, the item list.
constexpr std::uint16_t kEquipSortBit = 0x1;
constexpr std::uint16_t kItemSortBit = 0x4;
constexpr std::uint16_t kNoQuartz = 9999;
constexpr std::uint32_t kItemListEntry = 4;

// Never gives null, so the result can go straight into %s or strcmp.
const char* text(std::int32_t id) {
    const char* shown = getSystemText(id);
    return shown != nullptr ? shown : "";
}

// The help bar's width for a line (the crafts page's help is wider).
void setText(UIItem_Text* widget, const char* value, float width = kGuideWidth) {
    if (widget != nullptr) {
        widget->setText(value != nullptr ? value : "", width);
    }
}

// An empty stage entry or one of another widget type gives null, which setText accepts by doing
// nothing.
UIItem_Text* stageText(const CampCharStage& stage, std::uint32_t entry) {
    return dynamic_cast<UIItem_Text*>(stage.slot(entry));
}

void setItemHelp(UIItem_Text* help, std::uint16_t item, std::uint16_t style) {
    const KX3App* owner = app();
    const ItemManager* items = owner != nullptr ? owner->getItemManager() : nullptr;
    // An unknown item leaves the line as it stands, so the caller decides what is shown in its
    // place.
    if (items == nullptr || items->getItemData(item) == nullptr) {
        return;
    }
    ComposedText composed;
    items->getItemHelpStr(item, style, &composed);
    setText(help, composed.c_str());
}

void setArtHelp(UIItem_Text* help, std::uint16_t art, std::uint16_t character, float width = kGuideWidth) {
    const KX3App* owner = app();
    const ItemManager* items = owner != nullptr ? owner->getItemManager() : nullptr;
    if (items == nullptr) {
        return;
    }
    ComposedText composed;
    items->getMagicHelpStr(art, &composed, false, character);
    setText(help, composed.c_str(), width);
}

// -1 stands for a missing list or no selected row. Callers check the range before cutting the
// value down to 16 bits, where -1 would turn into 65535.
std::int64_t selectedValue(const UIItem_List* list) {
    const ListMenuEntry* row = list != nullptr ? list->getSelectedEntry() : nullptr;
    return row != nullptr ? row->value : -1;
}

// A guide text with its button tags as the device's key icons.
void setExpandedGuide(UIItem_Text* guide, std::int32_t id) {
    KX3App* owner = app();
    char expanded[512] = {};
    // If the tags cannot be expanded, the plain text is shown with its tags still in it.
    if (owner != nullptr && owner->expandButtonTags(expanded, sizeof expanded, text(id), false)) {
        setText(guide, expanded, kGuideWidth);
    } else {
        setText(guide, text(id), kGuideWidth);
    }
}

}  // namespace

namespace CampMenuFlow {

// Tells whether nobody who counts would have any HP left. With a real exchange between a fixed and
// a non-fixed member, those who count are the non-fixed ones as they would stand afterwards. Say
// fixed F has 0 HP, and non-fixed A has 100 and B 0: swapping F with A leaves F and B, so it is
// blocked; with F at 50 it is not.
bool isSwapBlocked(std::int32_t first, std::int32_t second) {
    KX3App* owner = app();
    if (owner == nullptr) {
        return false;
    }
    // The same character twice, or -1 on either side, is no exchange, and then every member
    // counts.
    const bool plain = first == -1 || second == -1 || first == second;
    // Testing plain first keeps -1 from being cast to 65535 and looked up as a character.
    const bool cross = !plain && (isCampFixedMember(static_cast<std::uint16_t>(first)) !=
                                  isCampFixedMember(static_cast<std::uint16_t>(second)));
    const Zizuz::PArray<std::uint16_t>& members = getCampMemberList();
    for (std::uint32_t n = 0; n < members.count(); ++n) {
        const std::uint16_t c = members[n];
        const bool swapped = c == first || c == second;
        // In a cross swap this takes the fixed member coming in and the non-fixed ones who stay,
        // leaving out the one going away.
        const bool counts = !cross || (swapped && isCampFixedMember(c)) || (!swapped && !isCampFixedMember(c));
        const KX3App::CharacterStatus* status = owner->getCharacterStatus(c);
        // One living member is enough to allow it. A character without a status record counts as
        // having no HP.
        if (counts && status != nullptr && status->hp > 0) {
            return false;
        }
    }
    return true;
}

// Judged from the map name alone: it starts with i or d8, or is exactly be0000, while names
// starting with d800 are excluded. So d810 counts and d8001 does not; no app or no name gives
// false.
bool isInfinityAreaMap() {
    const KX3App* owner = app();
    const char* name = owner != nullptr ? owner->getCurrentMapName() : nullptr;
    return name != nullptr && (name[0] == 'i' || std::strncmp(name, "d8", 2) == 0 || std::strcmp(name, "be0000") == 0) &&
           std::strncmp(name, "d800", 4) != 0;
}

}  // namespace CampMenuFlow

// Writes the guide and help lines of the equipment page and returns the item described, or
// kNoHelp. State 1 follows the item list, state 0 the slot under the cursor.
std::uint16_t CampCharStage::updateEquipHelp() {
    UIItem_Text* help = stageText(*this, kHelpEntry);
    UIItem_Text* guide = stageText(*this, kGuideEntry);
    KX3App* owner = app();
    const ItemManager* items = owner != nullptr ? owner->getItemManager() : nullptr;
    const std::uint16_t character = selectedCharacter();
    if (items == nullptr) {
        return kNoHelp;
    }
    char expanded[512] = {};
    // On failure the raw text is copied into the same buffer, so what follows can use it either
    // way.
    if (!owner->expandButtonTags(expanded, sizeof expanded, text(220), false)) {
        (void)std::snprintf(expanded, sizeof expanded, "%s", text(220));
    }
    const CharWork* model = character < kCharacters ? findCampModel(character) : nullptr;
    // The second guide text is added just for a character whose model is present and who has
    // battle styles.
    if (model != nullptr && items->hasBattleStyles(character)) {
        BoundedText<768> both;
        both.appendf("%s %s", expanded, text(222));
        setText(guide, both.c_str(), kGuideWidth);
    } else {
        setText(guide, expanded, kGuideWidth);
    }
    // Passed on to the help composer; an out-of-range character gets 0 and is not looked up.
    const std::uint16_t style = character < kCharacters ? items->getChrStyle(character) : 0;
    if (m_stageState == 1) {
        const std::int64_t value = selectedValue(dynamic_cast<UIItem_List*>(slot(kItemList)));
        // A row that is no item, such as -1 for an empty list or 9999, shows text 142 instead of a
        // description.
        if (value < 0 || value >= kNoHelp) {
            setText(help, text(142));
            return kNoHelp;
        }
        setItemHelp(help, static_cast<std::uint16_t>(value), style);
        return static_cast<std::uint16_t>(value);
    }
    if (m_stageState == 0 && character < kCharacters) {
        const auto slotNo = static_cast<std::uint32_t>(m_slotCursor);
        const std::uint16_t worn = items->getEquip(character, slotNo);
        if (worn != kEmptySlot) {
            setItemHelp(help, worn, style);
            return worn;
        }
        // Slot 0 shows 143, slot 2 shows 145, and slots 3, 4 and anything beyond show 146.
        static constexpr std::int32_t kEmptyTexts[5] = {143, 144, 145, 146, 146};
        setText(help, text(slotNo < 5 ? kEmptyTexts[slotNo] : 146));
    }
    // Also reached for an empty slot: the text is on screen, but there is no item to report.
    return kNoHelp;
}

// The costume page's counterpart of updateEquipHelp, with the same two states and the same meaning
// of the result.
std::uint16_t CampCharStage::updateCostumeHelp() {
    UIItem_Text* help = stageText(*this, kHelpEntry);
    KX3App* owner = app();
    const ItemManager* items = owner != nullptr ? owner->getItemManager() : nullptr;
    const std::uint16_t character = selectedCharacter();
    // Set before the item manager is tested, so the guide shows even when no help can be composed.
    setExpandedGuide(stageText(*this, kGuideEntry), 229);
    if (items == nullptr) {
        return kNoHelp;
    }
    if (m_stageState == 1) {
        const std::int64_t value = selectedValue(dynamic_cast<UIItem_List*>(slot(kItemList)));
        if (value < 0 || value >= kNoHelp) {
            setText(help, text(142));
            return kNoHelp;
        }
        setItemHelp(help, static_cast<std::uint16_t>(value), 0);
        return static_cast<std::uint16_t>(value);
    }
    if (m_stageState == 0 && character < kCharacters) {
        // Costume slots follow the five equipment slots: cursor 0 reads slot 5 and cursor 2 reads
        // slot 7.
        const std::uint16_t worn = items->getEquip(character, static_cast<std::uint32_t>(m_slotCursor) + 5);
        if (worn != kEmptySlot) {
            setItemHelp(help, worn, 0);
            return worn;
        }
        // Cursor 0 gives 147, 1 to 3 give 148, and higher ones 149.
        setText(help, text(m_slotCursor == 0 ? 147 : m_slotCursor <= 3 ? 148 : 149));
    }
    return kNoHelp;
}

// Chooses the guide and the help by m_stageState, and returns the item number described or
// kNoHelp. The states fall into the slot choice, the arts list, the board, the master list and the
// quartz list.
std::uint16_t CampCharStage::updateLumicoreHelp() {
    using namespace CampLumicoreBoard;
    UIItem_Text* help = stageText(*this, kHelpEntry);
    UIItem_Text* guide = stageText(*this, kGuideEntry);
    KX3App* owner = app();
    const ItemManager* items = owner != nullptr ? owner->getItemManager() : nullptr;
    const std::uint16_t character = selectedCharacter();
    const std::int32_t state = m_stageState;
    // States 0, 5 and 6 match neither test, so the guide keeps the text it had.
    if (state == 4 || state == 7 || state == 8 || state == 9) {
        setText(guide, text(223), kGuideWidth);
    } else if (state >= 1 && state <= 3) {
        setText(guide, text(224), kGuideWidth);
    }
    if (items == nullptr) {
        return kNoHelp;
    }
    // Shared by the board and the quartz list. A value outside 0 to 9998 leaves the help line
    // alone and reports no item.
    const auto quartzHelp = [&](std::int64_t value) -> std::uint16_t {
        if (value < 0 || value >= kNoQuartz) {
            return kNoHelp;
        }
        setItemHelp(help, static_cast<std::uint16_t>(value), 0);
        return static_cast<std::uint16_t>(value);
    };
    switch (state) {
        case 0: setText(help, text(m_slotCursor == 0 ? 177 : 178)); return kNoHelp;
        case 1:
        case 2:
        case 3: {
            const std::int64_t art = selectedValue(dynamic_cast<UIItem_List*>(slot(42)));
            // Arts have their own number range, so the limit is 0xFFFF and not the item limit. The
            // result stays kNoHelp because an art is not an item.
            if (art >= 0 && art < 0xFFFF) {
                setArtHelp(help, static_cast<std::uint16_t>(art), character);
            }
            return kNoHelp;
        }
        case 4:
        case 8:
        case 9:
            // The character is checked before getQuartz is called with it.
            return character < kCharacters
                       ? quartzHelp(items->getQuartz(character, static_cast<std::uint32_t>(slotUnderCursor(*this))))
                       : kNoHelp;
        case 5:
        case 6: {
            const std::int64_t value = selectedValue(dynamic_cast<UIItem_List*>(slot(kMasterList)));
            const ItemData* row = value >= 0 && value < kNoQuartz ? items->getItemData(static_cast<std::uint16_t>(value))
                                                                  : nullptr;
            if (row != nullptr) {
                // Master entries show the help text of their own table row, not a composed item
                // description.
                setText(help, row->action.help.text());
                return static_cast<std::uint16_t>(value);
            }
            return kNoHelp;
        }
        case 7: {
            const std::int64_t value = selectedValue(dynamic_cast<UIItem_List*>(slot(kQuartzList)));
            // An empty list gets text 142; numbers from 9999 up go on to quartzHelp, which writes
            // nothing for them.
            if (value < 0) {
                setText(help, text(142));
                return kNoHelp;
            }
            return quartzHelp(value);
        }
        default: return kNoHelp;
    }
}

// Picks the list, sort bit and positions for the current page, then makes the line, text and plate
// follow that list. On a page without a sortable list, list stays null and the three parts are
// faded out.
void CampMenu::updateSortIndicator() {
    KX3App* owner = app();
    UIItem* list = nullptr;
    std::uint16_t bit = 0;
    float lineX = 0.0f;
    float plateX = 0.0f;
    float plateY = 160.0f;
    // On the item page just the tabs accepted by tabCountsWorn have the indicator; on the others
    // it goes away.
    if (m_page == kItemPage && CampItemList::tabCountsWorn(m_itemTab)) {
        list = m_uiPanels[CampItemList::kListPanel];
        bit = kItemSortBit;
        lineX = 1095.0f;
        plateX = 1176.0f;
    } else if (m_page == kLumicorePage) {
        list = m_stage.slot(CampLumicoreBoard::kQuartzList);
        bit = CampLumicoreBoard::kQuartzSortBit;
        lineX = 1478.0f;
        plateX = 1628.0f;
        plateY = 164.0f;
    } else if (m_page == kCostumePage || m_page == kEquipPage) {
        // Both pages share one list entry and one sort bit, so an order chosen on one holds on the
        // other; just the positions differ.
        list = m_stage.slot(kItemListEntry);
        bit = kEquipSortBit;
        lineX = m_page == kCostumePage ? 1221.0f : 1450.0f;
        plateX = m_page == kCostumePage ? 1371.0f : 1600.0f;
    }
    // The order matters, since the code below uses index 0 for the line, 1 for the text and 2 for
    // the plate.
    UIItem* parts[3] = {reinterpret_cast<UIItem*>(m_uiTitleLine), reinterpret_cast<UIItem*>(m_uiTitleText),
                        reinterpret_cast<UIItem*>(m_uiTitlePlate)};
    if (list == nullptr || owner == nullptr) {
        for (UIItem* part : parts) {
            if (part != nullptr) {
                part->fadeTo(0.0f, 0.0f, 0);
            }
        }
        return;
    }
    // The list's alpha on screen is copied without a fade time, so the indicator appears and
    // vanishes together with the list.
    const float alpha = list->getWorldAlpha(true);
    const bool on = (owner->m_menuSortWord & bit) != 0;
    if (parts[0] != nullptr) {
        parts[0]->fadeTo(alpha, 0.0f, 0);
        parts[0]->moveTo(lineX, 787.0f, 0.0f, 0);
    }
    if (m_uiTitleText != nullptr) {
        const char* wanted = text(on ? 352 : 351);
        // Compared first, so the text is set again just when the order changes and not each frame.
        if (std::strcmp(m_uiTitleText->getText(), wanted) != 0) {
            m_uiTitleText->setText(wanted, kTitleWidth);
        }
        parts[1]->fadeTo(alpha, 0.0f, 0);
        parts[1]->moveTo(40.0f, 9.0f, 0.0f, 0);
    }
    if (m_uiTitlePlate != nullptr) {
        if (m_uiTitlePlate->sprite != nullptr) {
            // Picks one of two stacked 48-high rows in the texture: 928 to 976 for off, 976 to
            // 1024 for on. The width of 288 matches 1760 to 2048.
            const float v = on ? 976.0f : 928.0f;
            (void)setQuadInt(m_uiTitlePlate->sprite, 0, 0, 288, 48, 1760.0f, v, 2048.0f, v + 48.0f,
                             m_uiTitlePlate->sprite->m_texture);
        }
        parts[2]->fadeTo(alpha, 0.0f, 0);
        parts[2]->moveTo(plateX, plateY, 0.0f, 0);
    }
}

// Rebuilds both lines each frame from the page, its state and its cursor. The three stage pages
// hand over to CampCharStage, the others are written here.
void CampMenu::updateHelp() {
    KX3App* owner = app();
    if (owner == nullptr) {
        return;
    }
    // Both lines are blanked first, so a branch that finds nothing to say leaves no text from the
    // previous page or row.
    setText(m_uiHelp, "");
    setText(m_uiCaption, "", kGuideWidth);
    const ItemManager* items = owner->getItemManager();
    switch (m_page) {
        case kMainPage: {
            // In page states other than 0 and 2 the cursor is on the members, so the guide tells
            // whether the one under it can be swapped and chosen.
            if (m_pageState != 0 && m_pageState != 2) {
                const std::int32_t index = m_memberScroll + m_memberCursor;
                const std::int32_t shown = static_cast<std::int32_t>(m_membersShown.count());
                // An index outside the shown list becomes -1, which switches that guide line off
                // and is never used as a character.
                const std::int32_t m = index >= 0 && index < shown ? m_membersShown[static_cast<std::uint32_t>(index)] : -1;
                const char* e = m >= 0 && getMemberMoveState(static_cast<std::uint16_t>(m)) == 0 ? kOn : kOff;
                const char* s = kOn;
                // With one member already picked, the swap line starts off and is switched on only
                // if the pair passes every test below.
                if (m_swapState == 1) {
                    const std::int32_t f = m_swapFirst >= 0 && m_swapFirst < shown
                                               ? m_membersShown[static_cast<std::uint32_t>(m_swapFirst)]
                                               : -1;
                    s = kOff;
                    if (f >= 0 && m >= 0 && f != m) {
                        const auto fi = static_cast<std::uint16_t>(f);
                        const auto mi = static_cast<std::uint16_t>(m);
                        // Any one reason is enough: nobody with HP left, a barred character, a
                        // fixed one paired with a reserve member, or, while m_systemWork is 0 or
                        // more, two different teams. With no system work set, teams are not
                        // compared.
                        const bool blocked =
                            isSwapBlocked(f, m) || owner->check_menu_chr_flag(fi, kSwapBarredFlag, -1) ||
                            owner->check_menu_chr_flag(mi, kSwapBarredFlag, -1) ||
                            (owner->check_menu_chr_flag(fi, kFixedFlag, -1) && isCampReserveMember(mi)) ||
                            (owner->check_menu_chr_flag(mi, kFixedFlag, -1) && isCampReserveMember(fi)) ||
                            (m_systemWork >= 0 && owner->findTeamOfCharacter(fi) != owner->findTeamOfCharacter(mi));
                        if (!blocked) {
                            // On an Infinity area map both must be on the same side: two reserve
                            // members or two others may swap, a mixed pair may not.
                            if (!isInfinityAreaMap()) {
                                s = kOn;
                            } else if (isCampReserveMember(fi)) {
                                s = isCampReserveMember(mi) ? kOn : kOff;
                            } else {
                                s = isCampReserveMember(mi) ? kOff : kOn;
                            }
                        }
                    }
                }
                BoundedText<512> guide;
                guide.appendf("%s%s\n%s%s", s, text(218), e, text(219));
                setText(m_uiCaption, guide.c_str(), kGuideWidth);
                break;
            }
            BoundedText<512> guide;
            // Text 217 is switched off by open flag 0x40 or by game flag 856, and text 215 when a
            // single member is shown.
            guide.appendf("#-12x%s%s\n%s%s", (m_openFlags & 0x40u) != 0 || owner->checkFlag(856) ? kOff : kOn,
                          text(217), m_membersShown.count() == 1 ? kOff : kOn, text(215));
            setText(m_uiCaption, guide.c_str(), kGuideWidth);
            // Indexed by the main cursor and not in plain order: cursor 4 shows 77 and cursor 5
            // shows 76.
            static constexpr std::int32_t kEntryHelp[kMainEntries] = {72, 73, 74, 75, 77, 76, 78, 79};
            if (m_mainCursor >= 0 && m_mainCursor < kMainEntries) {
                setText(m_uiHelp, text(kEntryHelp[m_mainCursor]));
            }
            break;
        }
        // The stage methods write to the stage's own text entries; the item number they return is
        // not needed here.
        case kEquipPage: (void)m_stage.updateEquipHelp(); break;
        case kLumicorePage: (void)m_stage.updateLumicoreHelp(); break;
        case kCostumePage: (void)m_stage.updateCostumeHelp(); break;
        case kItemPage: {
            const auto* list = dynamic_cast<const UIItem_List*>(m_uiPanels[CampItemList::kListPanel]);
            // Rows of this tab carry DLC numbers, not item numbers, so they are looked up in the
            // DLC table and must not reach setItemHelp.
            if (m_itemTab == CampItemList::kPackTab) {
                const DlcTable* packs = owner->getTables().dlc;
                const std::int64_t number = selectedValue(list);
                const DlcTable::Record* pack =
                    packs != nullptr && number >= 0 ? packs->find(static_cast<std::int32_t>(number)) : nullptr;
                if (pack != nullptr) {
                    setText(m_uiHelp, pack->description.text());
                }
                break;
            }
            const bool dropShown = m_expDropItemMgr != nullptr;
            switch (m_pageState) {
                case 0: {
                    const std::int64_t value = selectedValue(list);
                    if (value >= 0 && value < kNoHelp) {
                        setItemHelp(m_uiHelp, static_cast<std::uint16_t>(value), 0);
                    }
                    break;
                }
                case 7: {
                    const ItemData* row = items != nullptr ? items->getItemData(m_selectedItem) : nullptr;
                    if (row != nullptr) {
                        BoundedText<512> line;
                        // System text 173 is itself the format, filled with the icon number and
                        // then the name, so its placeholders must stay an integer followed by a
                        // string.
                        if (const char* format = getSystemText(173)) {
                            line.appendf(format, static_cast<int>(items->getItemIconId(row->action.category, row)),
                                         row->action.name.text());
                        }
                        setText(m_uiHelp, line.c_str());
                    }
                    break;
                }
                case 8:
                case 9:
                    // While m_expDropItemMgr is set, states 8 and 9 leave the line blank; the
                    // states below show the chosen item regardless.
                    if (!dropShown) {
                        setItemHelp(m_uiHelp, m_selectedItem, 0);
                    }
                    break;
                case 1:
                case 3:
                case 4:
                case 10: setItemHelp(m_uiHelp, m_selectedItem, 0); break;
                default: break;
            }
            break;
        }
        case kCraftsPage: {
            // Each cursor position has its own list panel: 0 reads 98, 1 reads 100, and anything
            // else 102.
            const std::uint32_t panel = m_mainCursor == 0 ? 98 : m_mainCursor == 1 ? 100 : 102;
            const std::int64_t craft = selectedValue(dynamic_cast<const UIItem_List*>(m_uiPanels[panel]));
            const std::uint16_t character = m_stage.selectedCharacter();
            if (craft >= 0 && craft < 0xFFFF && character < CampCharStage::kCharacters) {
                setArtHelp(m_uiHelp, static_cast<std::uint16_t>(craft), character, kCraftsHelpWidth);
                // The button guide appears for the first list alone, and just with a craft
                // selected there.
                if (m_mainCursor == 0) {
                    setText(m_uiCaption, text(231), kGuideWidth);
                }
            }
            break;
        }
        case kLinkPage: {
            const auto* status = dynamic_cast<const UIItem_LinkStatus*>(m_uiPanels[119]);
            // With a single page there is nothing to turn, so the guide stays blank.
            if (status != nullptr && status->pageCount > 1) {
                BoundedText<256> guide;
                guide.appendf("#+1160x#-620y%s", text(225));
                setText(m_uiCaption, guide.c_str(), kGuideWidth);
            }
            break;
        }
        case kSystemPage: {
            // In the order of the system entries, which is not that of the texts: cursor 3 shows
            // 87 and cursor 5 shows 85.
            static constexpr std::int32_t kSystemHelp[kSystemEntries] = {80, 81, 82, 87, 88, 85, 86};
            if (m_mainCursor >= 0 && m_mainCursor < kSystemEntries) {
                setText(m_uiHelp, text(kSystemHelp[m_mainCursor]));
            }
            break;
        }
        case kOptionsPage: {
            if (m_optionPanel == nullptr) {
                break;
            }
            const std::int16_t mode = m_optionPanel->mode;
            float footer = 1.0f;
            // The display adjustment hides the footer, key configuration keeps it with both lines
            // blank, and the other modes show their own help and text 230.
            if (mode == UIItem_OptionMgr::kDisplayAdjust) {
                footer = 0.0f;
            } else if (mode != UIItem_OptionMgr::kKeyConfig) {
                setText(m_uiHelp, text(m_optionPanel->getHelpTextNumber()));
                setText(m_uiCaption, text(230), kGuideWidth);
            }
            // Set each frame and not just on a mode change, so the footer returns as soon as the
            // display adjustment is left.
            if (m_uiFooter != nullptr) {
                m_uiFooter->fadeTo(footer, 0.0f, 0);
            }
            break;
        }
        default: break;
    }
}
