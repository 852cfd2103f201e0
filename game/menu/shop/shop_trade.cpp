// The pages that turn items into other items by the trade table: a trade
// hands over the row's materials (and, where the shop asks, money) for its
// result, possibly using the weapon or armour a party member wears as the
// first material; a break-down hands over the result for the row's yield.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/menu/shop/shop_menu.h"
#include "game/menu/shop/shop_menu_internal.h"
#include "game/missions/item_manager.h"
#include "game/missions/mission_mgr.h"
#include "game/missions/table_text_format.h"
#include "game/script/script_thread.h"
#include "game/tables/character_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_shop_windows.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_tgt_list.h"

using namespace ShopUi;

namespace {

constexpr std::int32_t kTradeQuestion = 366;
constexpr std::int32_t kTradeQuestionNoVuve = 379;
constexpr std::int32_t kMaterialsMissing = 370;
constexpr std::int32_t kWornQuestion = 424;
constexpr std::int32_t kWhoseQuestion = 425;
constexpr std::int32_t kBreakDownQuestion = 382;
constexpr std::int32_t kBreakDownReport = 251;
constexpr std::int32_t kYieldLine = 249;
constexpr std::int32_t kShardelYieldLine = 250;
constexpr float kFadeTime = 0.2f;
// The shop whose trades ignore the character list.
constexpr std::uint16_t kPlainTradeShop = 904;
constexpr std::uint32_t kTutorialFlag = 768;
// The tutorial-done bit of the shop's character switch.
constexpr std::uint8_t kShopTutorialBit = 0x2;
constexpr const char* kTutorialFunction = "TU_Shop_char_change";
// Owner codes naming a group of characters.
constexpr std::int16_t kFirstGroup = -3840;
// Both ends belong to the range. They are negative because the owner id is read as a signed 16-bit
// value: 61696 becomes -3840.
constexpr std::int16_t kLastGroup = -3822;
constexpr std::uint8_t kWeapon = 150;
constexpr std::uint32_t kTradeWork = 158;
constexpr std::uint32_t kTradeAchievement = 16;
constexpr std::uint32_t kReportCapacity = 1600;

// Values of m_step on these pages. Trading can use all of them, breaking down only the first
// three. The worn path goes through kWhoseChoice when several members qualify, then
// kWornQuestionStep, kWornAnswer and kWornTrade, and ends at kList.
enum TradeStep : std::uint32_t {
    kList = 0,
    kCounter = 1,
    kConfirm = 2,
    kWornQuestionStep = 3,
    kWhoseChoice = 4,
    kWornAnswer = 5,
    kWornTrade = 6,
    kTutorial = 7,
};

// The result ids of the twelve-step upgrades whose third trade earns an
// achievement.
bool isTwelveStepResult(std::uint16_t id) {
    // Ids step by twelve from 706: 718 passes, 719 does not. Further up the run has gaps, so the
    // rest are listed singly; 1114 would fit the step but is not among them.
    if (id >= 706 && id <= 1102 && (id - 706) % 12 == 0) {
        return true;
    }
    static constexpr std::uint16_t kMore[] = {1126, 1138, 1150, 1162, 1174, 1198, 1222, 1234, 1270, 1282, 1294, 1306};
    return std::find(std::begin(kMore), std::end(kMore), id) != std::end(kMore);
}

// The equipment slot a worn first material comes from; 10 for none.
std::uint32_t wornSlotOf(std::uint8_t category) {
    // The results 0 to 2 are passed to getEquip and setEquip as slots. A 10 is no slot, and
    // tradeWithWornItem turns back on it.
    return category == kWeapon ? 0u : category == 190 ? 1u : category == 191 ? 2u : 10u;
}

}  // namespace

// Looks up the row for a list entry by the trade's own id, or by its product when byProduct is
// set. A null entry, a missing table and a value that is negative or not below kNoItem give null.
// The range is tested before the cast to 16 bits, which could otherwise fold a value out of range
// onto a real id.
const TradeTable::TradeData* ShopMenuScreen::tradeOf(const ListMenuEntry* entry, bool byProduct) const {
    KX3App* app = getApp();
    const TradeTable* trades = app != nullptr ? app->getTradeTable() : nullptr;
    if (entry == nullptr || trades == nullptr || entry->value < 0 || entry->value >= kNoItem) {
        return nullptr;
    }
    const std::uint16_t id = static_cast<std::uint16_t>(entry->value);
    return byProduct ? trades->findByProduct(id) : trades->find(id);
}

// Checks each material against the party's items, or against list when one is given, which lets
// findWornTradeTarget test a changed copy. Empty rows are skipped, so a trade without materials
// passes. A row that asks for 2 needs 6 held when times is 3.
bool ShopMenuScreen::holdsMaterials(const TradeTable::TradeData& trade, std::uint32_t times, const ItemList* list) const {
    const ItemManager* manager = items();
    if (manager == nullptr) {
        return false;
    }
    for (const TradeTable::Pair& material : trade.materials) {
        if (material.itemId == kNoItem) {
            continue;
        }
        const std::uint32_t have =
            list != nullptr ? manager->getItemCount(material.itemId, *list) : manager->getPartyItemCount(material.itemId);
        // Widened to 64 bits so that a large count times a large quantity cannot wrap to a small
        // number and pass.
        if (static_cast<std::uint64_t>(have) < static_cast<std::uint64_t>(material.count) * times) {
            return false;
        }
    }
    return true;
}

void ShopMenuScreen::askTrade(std::int32_t id, const ItemData* result, std::uint32_t quantity) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    TableTextArg args[2] = {TableTextArg::of(itemName(result)), TableTextArg::of(quantity)};
    // Language 1 gets the quantity as the first argument and the name as the second.
    if (app->getLanguage() == 1) {
        std::swap(args[0], args[1]);
    }
    ComposedText text;
    text.appendFormat(tableText(id), args, 2);
    app->showYesNo(text.c_str(), true, 3, false, nullptr, nullptr, -1);
}

// Picks the mission condition from the category of the first material, not of the result. It runs
// once for each completed trade, so a trade of five adds 1 and not 5. A first material with no
// item row falls to category 0 and advances none of these conditions.
void ShopMenuScreen::advanceTradeMissions(const TradeTable::TradeData& trade) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    MissionMgr& tracker = app->getMissionTracker();
    const ItemData* first = findItem(trade.materials[0].itemId);
    switch (first != nullptr ? first->action.category : 0) {
        case kWeapon: tracker.addCondValue(37, 1); break;
        case 190:
        case 191: tracker.addCondValue(39, 1); break;
        case 192: tracker.addCondValue(40, 1); break;
        case 200: tracker.addCondValue(41, 1); break;
        default: break;
    }
    if (isTwelveStepResult(trade.productId)) {
        // The work counts these upgrades; the condition follows it.
        const std::int32_t count = app->getWork(kTradeWork) + 1;
        app->setWork(kTradeWork, count);
        tracker.setCondValue(38, count);
        // A work of 2 becomes 3 here and reaches the trophy; later upgrades call the unlock again.
        if (count > 2) {
            app->unlockTrophy(kTradeAchievement);
        }
    }
}

// Carries out m_quantity trades and cannot refuse, so money and materials must have been checked
// for that quantity first, as kCounter and tradeWithWornItem do. Payment and materials go out
// before the product comes in.
void ShopMenuScreen::completeTrade(const TradeTable::TradeData& trade, bool payVuve) {
    ItemManager* manager = items();
    if (manager == nullptr) {
        return;
    }
    playSe(kSeDone);
    if (payVuve && trade.price > 0) {
        // A price of 500 at quantity 3 takes 1500. The total is worked out in 64 bits and held to
        // the largest 32-bit value, since a plain cast would drop the upper bits and take too
        // little.
        const std::uint64_t total = static_cast<std::uint64_t>(trade.price) * m_quantity;
        manager->subVuve(static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFFu)));
    }
    consumeTradeMaterials(trade.id, m_quantity);
    (void)manager->addPartyItem(trade.productId, m_quantity);
    frameworkLog(2, "ShopMenu: trade %u made %u of item %u\n", trade.id, m_quantity, trade.productId);
    if (const ItemData* result = findItem(trade.productId)) {
        recordOneTime(*result);
    }
    // Missions move last, after the product has been added and a one-time result recorded.
    advanceTradeMissions(trade);
}

// Shared by trading and breaking down. The caller works out the maximum from the stock at this
// moment. The row must stay under the cursor until the question is answered, because both pages
// look the trade up from the cursor again on each update.
void ShopMenuScreen::openQuantityCounter(UIItem_List* list, std::uint32_t maximum) {
    playSe(kSeDecide);
    showCounter(list, 1, static_cast<std::int32_t>(maximum));
    if (m_uiCounter != nullptr) {
        m_uiCounter->minValue = 1;
    }
    if (m_uiVuveWindow != nullptr) {
        m_uiVuveWindow->quantity = 1;
    }
    m_step = kCounter;
}

// True tells the caller that the press was used and the page is back at the list, so it must not
// go on to read decide or drive the counter.
bool ShopMenuScreen::cancelQuantityCounter(UIItem_List* list) {
    if (!isActionTriggered(kCancel, 1)) {
        return false;
    }
    playSe(kSeCancel);
    closeCounter(list);
    m_step = kList;
    return true;
}

// Puts the price window back to a quantity of 1 and fades the tab arrows once the question is
// answered, whether with yes or no.
void ShopMenuScreen::markersBack(UIItem_List* list) {
    if (m_uiVuveWindow != nullptr) {
        m_uiVuveWindow->quantity = 1;
    }
    if (list != nullptr) {
        list->menu.fadeTabArrows(false, kFadeTime);
    }
}

// Swaps the trade window and the target list by opposite fades. m_detailShown is 1 while the
// target list is the one in view, and the updates read it to decide whether scrolling goes to that
// list.
void ShopMenuScreen::toggleTradeDetail() {
    playSe(kSeDecide);
    if (m_detailShown != 0) {
        if (m_uiTradeWindow != nullptr) {
            m_uiTradeWindow->fadeTo(1.0f, kFadeTime, 0);
        }
        if (m_uiTargetList != nullptr) {
            m_uiTargetList->fadeTo(0.0f, kFadeTime, 0);
        }
        m_detailShown = 0;
    } else {
        if (m_uiTradeWindow != nullptr) {
            m_uiTradeWindow->fadeTo(0.0f, kFadeTime, 0);
        }
        if (m_uiTargetList != nullptr) {
            m_uiTargetList->show();
            m_uiTargetList->fadeTo(1.0f, kFadeTime, 0);
        }
        m_detailShown = 1;
    }
}

// Runs when the party's items do not cover one trade, and looks for a character whose worn item
// would fill the gap. Returns 0 when nobody fits, so that the caller says the materials are
// missing; 1 when m_step has moved on to a question; 2 when the refusal sound has already played
// and no text is to follow. The owner code of the result decides between a single owner and a
// group.
std::uint32_t ShopMenuScreen::findWornTradeTarget(const TradeTable::TradeData& trade, const ItemData& result) {
    KX3App* app = getApp();
    ItemManager* manager = items();
    if (app == nullptr || manager == nullptr) {
        return 0;
    }
    const std::uint8_t category = result.action.category;
    // Weapons, 190 and 191 carry an owner to try; other categories get -1. Character 0 is a real
    // owner, so the tests below use >= 0 and not > 0.
    const std::int16_t owner =
        category == kWeapon || category == 190 || category == 191 ? static_cast<std::int16_t>(result.action.ownerId) : -1;
    if (owner < kFirstGroup || owner > kLastGroup) {
        // One owner, or none for the other armour.
        if (owner >= 0 && !isCharacterAvailable(static_cast<std::uint16_t>(owner))) {
            return 0;
        }
        // Static, so the array takes no stack. It is filled again on each call, and only the first
        // count entries belong to that call.
        static KX3App::ItemListEntry held[KX3App::kHeldItemCapacity];
        app->clearPendingList();
        const std::uint32_t count =
            app->getItemList(held, KX3App::kHeldItemCapacity, 1, 1, owner >= 0 ? static_cast<std::uint32_t>(owner) : 0xFFFFu);
        // This list, gathered for the owner, must cover each material for one trade; the first
        // that falls short ends the search.
        for (const TradeTable::Pair& material : trade.materials) {
            if (material.itemId != kNoItem && KX3App::getItemCount(material.itemId, held, count) < material.count) {
                return 0;
            }
        }
        // The materials are covered but there is no owner to ask about, and the 2 keeps the caller
        // from adding its text about missing materials.
        if (owner < 0) {
            playSe(kSeRefused);
            return 2;
        }
        playSe(kSeDecide);
        // m_tradeTarget carries the character through the question and the answer to
        // tradeWithWornItem, which clears it.
        m_tradeTarget = owner;
        m_step = kWornQuestionStep;
        return 1;
    }
    // A group: each available member's weapon is tried with a copy of the
    // inventory.
    const CharDataTable* chars = app->getTables().charData;
    // The group code has a row of its own in the same table as the characters, and its mask tells
    // which of them belong to it.
    const CharDataTable::EquipFlag* group = chars != nullptr ? chars->findEquipFlag(owner) : nullptr;
    if (group == nullptr) {
        return 0;
    }
    const ItemList& inventory = manager->area().partyItems;
    ItemList scratch;
    std::uint16_t kept[ItemManager::kCharacters];
    std::uint32_t keptCount = 0;
    for (std::uint32_t c = 0; c < ItemManager::kCharacters; ++c) {
        const CharDataTable::EquipFlag* mine = chars->findEquipFlag(static_cast<std::int32_t>(c));
        // One shared bit is enough: a group mask of 6 takes a character with mask 2 and passes
        // over one with mask 1.
        if (mine == nullptr || (mine->mask & group->mask) == 0 || !isCharacterAvailable(static_cast<std::uint16_t>(c))) {
            continue;
        }
        // std::copy needs its target to have the room already, so scratch is sized for each member
        // before it is filled. The party's own list is not changed by these trials.
        if (scratch.resize(inventory.count()) != Zizuz::ZE_RESULT_NO_ERROR) {
            return 0;
        }
        std::copy(inventory.begin(), inventory.end(), scratch.begin());
        const std::uint16_t worn = manager->getEquip(c, 0);
        // Only slot 0, the weapon, is tried. If the trade needs one of a weapon and the inventory
        // has none, the worn one lifts the count from 0 to 1 and the member is kept.
        const bool added = worn != kNoItem && manager->addItemOrSet(worn, 1, scratch, false, false, false) != 0;
        if (holdsMaterials(trade, 1, &scratch)) {
            kept[keptCount++] = static_cast<std::uint16_t>(c);
        }
        // Taken off the copy only if it went in, so that a failed add does not cost the copy an
        // item.
        if (added) {
            manager->subItem(worn, 1, scratch, false);
        }
    }
    (void)scratch.reset();
    if (keptCount == 0) {
        return 0;
    }
    playSe(kSeDecide);
    // With one candidate there is nobody to choose between, so the yes/no question comes next.
    if (keptCount == 1) {
        m_tradeTarget = static_cast<std::int16_t>(kept[0]);
        m_step = kWornQuestionStep;
        return 1;
    }
    const NameTable* names = app->getNameTable();
    ListMenuEntry entries[ItemManager::kCharacters];
    for (std::uint32_t n = 0; n < keptCount; ++n) {
        const char* name = names != nullptr ? names->findName(kept[n]) : nullptr;
        entries[n].text = const_cast<char*>(name != nullptr ? name : "");
        // The value is the character id and not the place in the list, since kWhoseChoice stores
        // the answer as m_tradeTarget unchanged.
        entries[n].value = kept[n];
    }
    app->showChoices(tableText(kWhoseQuestion), true, entries, keptCount, false, nullptr, -1, -1);
    m_step = kWhoseChoice;
    return 1;
}

// Takes the worn piece off, trades with it as a material and puts the result on the same character
// in the same slot. If money or materials still fall short, the piece is put back and nothing is
// spent.
void ShopMenuScreen::tradeWithWornItem(const TradeTable::TradeData& trade, bool payVuve) {
    KX3App* app = getApp();
    ItemManager* manager = items();
    const ItemData* first = findItem(trade.materials[0].itemId);
    const std::uint32_t slot = first != nullptr ? wornSlotOf(first->action.category) : 10u;
    const std::int16_t character = m_tradeTarget;
    // Target and step are cleared up front, so each return below leaves the page at the list with
    // no character left over from this trade.
    m_tradeTarget = -1;
    m_step = kList;
    if (app == nullptr || manager == nullptr || character < 0 || slot >= 10) {
        return;
    }
    const std::uint32_t who = static_cast<std::uint32_t>(character);
    // Read before the item comes off; afterwards the slot no longer tells what was worn.
    const std::uint16_t noted = manager->getEquip(who, slot);
    (void)manager->unequipItem(who, slot, false);
    // Counted only now, because holdsMaterials looks at the party's items and the piece has to be
    // off the character to be found among them.
    const bool enough = holdsMaterials(trade, m_quantity, nullptr) &&
                        (!payVuve || trade.price <= 0 ||
                         manager->getVuve() >= static_cast<std::uint64_t>(trade.price) * m_quantity);
    if (!enough) {
        // The item goes back where it was, and nothing is said.
        if (noted != kNoItem && manager->getEquip(who, slot) == kNoItem) {
            (void)manager->setEquip(who, noted, slot, false);
        }
        return;
    }
    completeTrade(trade, payVuve);
    (void)manager->setEquip(who, trade.productId, slot, false);
    // The refresh comes after the equip, so that the status is worked out with the new item on.
    app->refreshCharacterStatus(who);
    frameworkLog(2, "ShopMenu: trade %u put item %u on character %u in slot %u\n", trade.id, trade.productId, who, slot);
}

// Runs one update of a trade page. TabbedTrade has its own list, the other trade states share one,
// and payVuve says whether prices count. Trade and result are read from the cursor again on each
// call; what has to last between steps is kept in m_quantity and m_tradeTarget.
void ShopMenuScreen::updateTrade(bool payVuve) {
    KX3App* app = getApp();
    const bool tabbed = m_state == static_cast<std::int32_t>(ShopState::TabbedTrade);
    UIItem_List* list = tabbed ? m_uiShopItemListTrade : m_uiShopItemList;
    ItemManager* manager = items();
    if (app == nullptr || list == nullptr || manager == nullptr) {
        return;
    }
    const TradeTable::TradeData* trade = tradeOf(cursorEntry(list), false);
    const ItemData* result = trade != nullptr ? findItem(trade->productId) : nullptr;
    const bool targetsMoving = m_uiTargetList != nullptr && m_uiTargetList->isBusy();
    const bool plain = m_state == static_cast<std::int32_t>(ShopState::PlainTrade);
    const bool characterPage = m_state == static_cast<std::int32_t>(ShopState::Trade) && m_shopId != kPlainTradeShop;
    switch (m_step) {
        case kList:
            // The tutorial takes over only with its flag set and its done bit clear. If the script
            // cannot start, the step stays kList and the input of this update is still handled.
            if (characterPage && app->checkFlag(kTutorialFlag) && (app->m_tutorialDone & kShopTutorialBit) == 0 &&
                app->isInfinityActive()) {
                FieldMap* map = field();
                m_scriptThread.init();
                // Marked at once: a script that does not mark it would
                // otherwise start again on every visit.
                app->m_tutorialDone |= kShopTutorialBit;
                if (map != nullptr && startScriptFunction(&map->getScript(FieldMap::kSystem3Script), &m_scriptThread,
                                                          kTutorialFunction, true, true, false, false)) {
                    m_step = kTutorial;
                    break;
                }
            }
            // Cancel and decide both wait until the target list has finished moving.
            if (!targetsMoving && isActionTriggered(kCancel, 1)) {
                playSe(kSeCancel);
                setState(ShopState::Command);
                return;
            }
            if (!targetsMoving && isActionTriggered(kDecide, 1)) {
                if (trade == nullptr || result == nullptr) {
                    break;
                }
                // The result is judged before the cost: bought already, then held enough. Money is
                // tested only once the materials are there; without them the search for a worn
                // item comes next.
                if (isOneTimeBought(*result)) {
                    playSe(kSeRefused);
                    showText(kBoughtAlready);
                } else if (isPossessionBlocked(*result, false)) {
                    refuseHeldEnough(*result);
                } else if (holdsMaterials(*trade, 1, nullptr)) {
                    // The price is tested for being above 0 before the cast, since a negative one
                    // would turn into a huge unsigned amount. A price of 0 or less costs nothing.
                    if (payVuve && trade->price > 0 && manager->getVuve() < static_cast<std::uint32_t>(trade->price)) {
                        // Money short of one trade is refused like a purchase.
                        playSe(kSeRefused);
                        showText(kNoMoney);
                        break;
                    }
                    openQuantityCounter(list, getMaxTradeQuantity(trade->id));
                } else {
                    const std::uint8_t c = result->action.category;
                    // Worn items are considered only where money is asked, and only for results of
                    // category 150 or 190 to 194.
                    const bool wearable = payVuve && (c == kWeapon || (c >= 190 && c <= 194));
                    const std::uint32_t found = wearable ? findWornTradeTarget(*trade, *result) : 0;
                    if (found == 0) {
                        playSe(kSeRefused);
                        showText(kMaterialsMissing);
                    } else {
                        // The worn path has no counter, so a quantity left by an earlier trade
                        // must not carry over into it.
                        m_quantity = 1;
                    }
                }
            } else if (!plain && m_inputLocked == 0 && app->isPadAction(3, 1, false)) {
                toggleTradeDetail();
            } else if (!moveListCursor(list)) {
                const bool back = app->isPadAction(4, 2, false);
                if (tabbed && (back || app->isPadAction(5, 2, false))) {
                    if (list->menu.tabs.getTabCount() > 1) {
                        playSe(kSeTab);
                        // The tab has to move before the list is rebuilt, and the refresh then
                        // works on the new entries.
                        list->menu.tabs.stepTab(back ? -1 : 1);
                        buildItemList(static_cast<std::int32_t>(ShopState::TabbedTrade), false);
                        refreshTradeList(list, true);
                    }
                } else if (m_detailShown != 0) {
                    scrollTargetList();
                }
            }
            break;
        case kCounter:
            if (cancelQuantityCounter(list)) {
                break;
            }
            if (isActionTriggered(kDecide, 1)) {
                // Never less than 1, even if the counter is gone or reads lower.
                m_quantity = m_uiCounter != nullptr ? static_cast<std::uint32_t>(std::max(1, m_uiCounter->value)) : 1;
                // The list step tested the money for one trade; here it is tested for all of them.
                // With a price of 500 and 1200 held, two pass and three are refused.
                const bool paid = !payVuve || trade == nullptr || trade->price <= 0 ||
                                  manager->getVuve() >= static_cast<std::uint64_t>(trade->price) * m_quantity;
                if (trade == nullptr || !holdsMaterials(*trade, m_quantity, nullptr) || !paid) {
                    playSe(kSeRefused);
                    // If money and materials both fall short, the text about money is the one
                    // shown.
                    showText(paid ? kMaterialsMissing : kNoMoney);
                } else {
                    playSe(kSeDecide);
                    hideCounter(list);
                    askTrade(payVuve ? kTradeQuestion : kTradeQuestionNoVuve, result, m_quantity);
                    m_step = kConfirm;
                }
            } else {
                // Tells driveCounter when the result is one-time, or limited in holding with a
                // flagNo of 0.
                const bool single = result != nullptr && ((result->action.flags & kOneTime) != 0 ||
                                                          ((result->action.flags & kLimitedHolding) != 0 &&
                                                           result->action.flagNo == 0));
                (void)driveCounter(single);
            }
            break;
        case kConfirm: {
            const std::int32_t choice = app->getChoiceResult(false);
            // No answer yet: the step stays and asks again on the next update.
            if (choice == -1) {
                break;
            }
            if (choice == 1 && trade != nullptr) {
                completeTrade(*trade, payVuve);
                // The trade has changed the party's stock, so the list is refreshed against it.
                refreshTradeList(list, true);
            }
            markersBack(list);
            m_step = kList;
            break;
        }
        case kWornQuestionStep: {
            // Asks whether this character's item may be used, always for a single trade. Without a
            // name the question could not say whom it means, so the target is dropped and the page
            // returns to the list.
            const NameTable* names = app->getNameTable();
            const char* name = names != nullptr ? names->findName(m_tradeTarget) : nullptr;
            m_quantity = 1;
            if (name == nullptr) {
                m_tradeTarget = -1;
                m_step = kList;
                break;
            }
            ComposedText text;
            const TableTextArg args[] = {TableTextArg::of(name), TableTextArg::of(itemName(result))};
            text.appendFormat(tableText(kWornQuestion), args, 2);
            app->showYesNo(text.c_str(), true, 3, false, nullptr, nullptr, -1);
            m_step = kWornAnswer;
            break;
        }
        case kWhoseChoice: {
            const std::int32_t choice = app->getChoiceResult(true);
            if (choice == -1) {
                break;
            }
            // A result of -1 still waits, while a lower one ends the choice with nobody picked and
            // must clear the target.
            if (choice < 0) {
                m_tradeTarget = -1;
                m_step = kList;
            } else {
                m_tradeTarget = static_cast<std::int16_t>(choice);
                m_step = kWornQuestionStep;
            }
            break;
        }
        case kWornAnswer: {
            const std::int32_t choice = app->getChoiceResult(false);
            if (choice == -1) {
                break;
            }
            // A yes only moves the step on; the trade itself runs in the next update, with the row
            // read from the cursor again.
            if (choice == 1) {
                m_step = kWornTrade;
            } else {
                m_tradeTarget = -1;
                m_step = kList;
            }
            break;
        }
        case kWornTrade:
            if (trade != nullptr) {
                tradeWithWornItem(*trade, payVuve);
                refreshTradeList(list, true);
            } else {
                // tradeWithWornItem clears the target and the step itself; without a row it is not
                // called, so both are reset here.
                m_tradeTarget = -1;
                m_step = kList;
            }
            break;
        case kTutorial:
            // The page takes no input until the script has ended.
            if (!m_scriptThread.isRunning()) {
                m_step = kList;
            }
            break;
        default: m_step = kList; break;
    }
    // The windows are filled only while the shop is open and has a state, either of which may have
    // changed during the step.
    if (!isShopOpen() || m_state < 0) {
        return;
    }
    // From here on the row read at the start of the call is used, so a cursor moved in this update
    // reaches the windows in the next one.
    setTargetListCompareItem(m_uiTargetList, result != nullptr ? result->action.id : kNoItem,
                             UIItem_CharStatus::kSlotFromItem);
    if (m_uiTradeWindow != nullptr) {
        m_uiTradeWindow->tradeId = trade != nullptr ? static_cast<std::int16_t>(trade->id) : UIItem_Trade::kNoTrade;
    }
    if (m_uiVuveWindow != nullptr) {
        m_uiVuveWindow->item = result != nullptr ? result->action.id : kNoItem;
    }
}

// Starts from the number held and lowers it for each yield to the break-downs its free room
// allows. With 10 held and a yield of 3 into room for 20, 20 / 3 gives 6, so the answer is 6.
// Without a manager or a trade for the item it is 0, and the list step then opens no counter.
std::uint32_t ShopMenuScreen::getMaxBreakDownQuantity(std::uint16_t itemId) const {
    const ItemManager* manager = items();
    KX3App* app = getApp();
    const TradeTable* trades = app != nullptr ? app->getTradeTable() : nullptr;
    const TradeTable::TradeData* trade = trades != nullptr ? trades->findByProduct(itemId) : nullptr;
    if (manager == nullptr || trade == nullptr) {
        return 0;
    }
    std::uint32_t limit = manager->getPartyItemCount(itemId);
    for (const TradeTable::Pair& yield : trade->returns) {
        // A count of 0 has to be skipped here because the room is divided by it below.
        if (yield.itemId == kNoItem || yield.count == 0) {
            continue;
        }
        std::uint32_t room = 0;
        if (yield.itemId >= ItemManager::kShardelFirst && yield.itemId <= ItemManager::kShardelLast) {
            const std::uint32_t kind = yield.itemId - ItemManager::kShardelFirst;
            // Holding the amount down to the cap first keeps the unsigned subtraction from
            // wrapping if more than the cap is held.
            room = ItemManager::kShardelCap - std::min(ItemManager::kShardelCap, manager->getShardel(kind));
        } else {
            const ItemData* row = findItem(yield.itemId);
            const std::uint32_t held = manager->getPartyItemCount(yield.itemId);
            // An item without a row, or with its stack full, has room 0 and brings the whole limit
            // down to 0.
            room = row != nullptr && row->stackMax > held ? row->stackMax - held : 0;
        }
        limit = std::min(limit, room / yield.count);
    }
    return limit;
}

// Writes a line for each yield that came in and sets the lines into one message. received must
// have four entries in the order of trade.returns, as breakDown fills it. If nothing came in, no
// message appears.
void ShopMenuScreen::reportBreakDown(const TradeTable::TradeData& trade, const std::uint32_t* received) {
    KX3App* app = getApp();
    ItemManager* manager = items();
    if (app == nullptr || manager == nullptr) {
        return;
    }
    std::uint32_t pairs = 0;
    for (std::uint32_t n = 0; n < 4; ++n) {
        // Counts the yields the row names, whether received or not. A row with a single yield gets
        // no line breaks.
        pairs += trade.returns[n].itemId != kNoItem ? 1 : 0;
    }
    const bool before = app->getLanguage() == 1;
    BoundedText<kReportCapacity> lines;
    bool any = false;
    for (std::uint32_t n = 0; n < 4; ++n) {
        const std::uint16_t id = trade.returns[n].itemId;
        if (id == kNoItem || received[n] == 0) {
            continue;
        }
        any = true;
        const ItemData* row = findItem(id);
        // Language 1 has the break ahead of each line and the others have it after, so two lines
        // come out as break, A, break, B or as A, break, B, break.
        if (pairs > 1 && before) {
            lines.append("\n");
        }
        if (id >= ItemManager::kShardelFirst && id <= 316) {
            // The first Shardel id gives 'W' and the next 'X'. These items pass a letter as the
            // first argument where others pass an icon id.
            const char glyph = static_cast<char>('W' + (id - ItemManager::kShardelFirst));
            const TableTextArg args[] = {TableTextArg::of(glyph), TableTextArg::of(itemName(row)),
                                         TableTextArg::of(received[n])};
            lines.appendFormat(tableText(kShardelYieldLine), args, 3);
        } else {
            const std::uint16_t icon = row != nullptr ? manager->getItemIconId(row->action.category, row) : 0;
            const TableTextArg args[] = {TableTextArg::of(icon), TableTextArg::of(itemName(row)),
                                         TableTextArg::of(received[n])};
            lines.appendFormat(tableText(kYieldLine), args, 3);
        }
        if (pairs > 1 && !before) {
            lines.append("\n");
        }
    }
    if (!any) {
        return;
    }
    BoundedText<kReportCapacity> report;
    const TableTextArg args[] = {TableTextArg::of(lines.c_str())};
    report.appendFormat(tableText(kBreakDownReport), args, 1);
    (void)app->showSystemMessage(report.c_str());
}

// Adds the yields of m_quantity break-downs, then takes the items themselves, then reports. It
// does not check the stock, so the caller must know that m_quantity of the item are held.
void ShopMenuScreen::breakDown(const TradeTable::TradeData& trade, std::uint16_t itemId) {
    ItemManager* manager = items();
    if (manager == nullptr) {
        return;
    }
    playSe(kSeDone);
    // Stays 0 for empty rows, which reportBreakDown then passes over.
    std::uint32_t received[4] = {};
    for (std::uint32_t n = 0; n < 4; ++n) {
        const TradeTable::Pair& yield = trade.returns[n];
        if (yield.itemId == kNoItem || yield.count == 0) {
            continue;
        }
        // What was added is read back, so the report never claims more
        // than the inventory took.
        const bool shardel = yield.itemId >= ItemManager::kShardelFirst && yield.itemId <= ItemManager::kShardelLast;
        // Has a meaning only for a Shardel; for other ids it is worked out but not used.
        const std::uint32_t kind = yield.itemId - ItemManager::kShardelFirst;
        const std::uint32_t before = shardel ? manager->getShardel(kind) : manager->getPartyItemCount(yield.itemId);
        (void)manager->addPartyItem(yield.itemId, yield.count * m_quantity);
        // Two break-downs at a yield of 5 ask for 10; if the count goes from 92 to 99, the report
        // says 7.
        const std::uint32_t after = shardel ? manager->getShardel(kind) : manager->getPartyItemCount(yield.itemId);
        received[n] = after > before ? after - before : 0;
    }
    manager->subPartyItem(itemId, m_quantity);
    frameworkLog(2, "ShopMenu: broke down %u of item %u\n", m_quantity, itemId);
    reportBreakDown(trade, received);
}

// Follows the same path of list, counter and question as updateTrade, but its entries are the
// items to be given up, so rows are found by product. No price is asked and worn items are not
// considered.
void ShopMenuScreen::updateBreakDown() {
    KX3App* app = getApp();
    UIItem_List* list = m_uiShopItemList;
    ItemManager* manager = items();
    if (app == nullptr || list == nullptr || manager == nullptr) {
        return;
    }
    const std::uint16_t item = cursorItem(list);
    const TradeTable::TradeData* trade = tradeOf(cursorEntry(list), true);
    const ItemData* row = findItem(item);
    const bool targetsMoving = m_uiTargetList != nullptr && m_uiTargetList->isBusy();
    switch (m_step) {
        case kList:
            if (!targetsMoving && isActionTriggered(kCancel, 1)) {
                playSe(kSeCancel);
                setState(ShopState::Command);
                return;
            }
            if (!targetsMoving && isActionTriggered(kDecide, 1)) {
                if (trade == nullptr || row == nullptr) {
                    break;
                }
                // This limit already allows for the stock and for the room of each yield, so the
                // counter step asks its question without testing either again.
                const std::uint32_t maximum = getMaxBreakDownQuantity(item);
                if (maximum == 0) {
                    // A yield the party cannot take one more break-down of.
                    for (const TradeTable::Pair& yield : trade->returns) {
                        if (yield.itemId != kNoItem && yield.count != 0) {
                            if (const ItemData* full = findItem(yield.itemId)) {
                                refuseHeldEnough(*full);
                                break;
                            }
                        }
                    }
                    break;
                }
                openQuantityCounter(list, maximum);
            } else if (m_inputLocked == 0 && app->isPadAction(3, 1, false)) {
                toggleTradeDetail();
            } else if (!moveListCursor(list) && m_detailShown != 0) {
                scrollTargetList();
            }
            break;
        case kCounter:
            if (cancelQuantityCounter(list)) {
                break;
            }
            if (isActionTriggered(kDecide, 1)) {
                m_quantity = m_uiCounter != nullptr ? static_cast<std::uint32_t>(std::max(1, m_uiCounter->value)) : 1;
                playSe(kSeDecide);
                hideCounter(list);
                askTrade(kBreakDownQuestion, row, m_quantity);
                m_step = kConfirm;
            } else {
                (void)driveCounter(false);
            }
            break;
        case kConfirm: {
            const std::int32_t choice = app->getChoiceResult(false);
            if (choice == -1) {
                break;
            }
            // The stock is counted once more at the answer, because breakDown subtracts without
            // looking.
            if (choice == 1 && trade != nullptr && manager->getPartyItemCount(item) >= m_quantity) {
                breakDown(*trade, item);
                // With the last one gone its entry must leave the list, and the cursor is placed
                // again on what remains.
                if (manager->getPartyItemCount(item) == 0) {
                    buildItemList(static_cast<std::int32_t>(ShopState::BreakDown), true);
                    pointCursorAt(list, kCursorTime, 0.0f, 0.0f, 2);
                }
            }
            markersBack(list);
            m_step = kList;
            break;
        }
        default: m_step = kList; break;
    }
    if (!isShopOpen() || m_state < 0) {
        return;
    }
    // Read again after the step, since a break-down may have rebuilt the list and the cursor may
    // have moved; the item and trade from the start of the call could be out of date.
    const std::uint16_t shown = cursorItem(list);
    setTargetListCompareItem(m_uiTargetList, shown, UIItem_CharStatus::kSlotFromItem);
    const TradeTable::TradeData* now = tradeOf(cursorEntry(list), true);
    // The window finds the row by the product on this page.
    if (m_uiTradeWindow != nullptr) {
        m_uiTradeWindow->tradeId = now != nullptr ? static_cast<std::int16_t>(shown) : UIItem_Trade::kNoTrade;
    }
    if (m_uiVuveWindow != nullptr) {
        m_uiVuveWindow->item = now != nullptr ? shown : kNoItem;
    }
}
