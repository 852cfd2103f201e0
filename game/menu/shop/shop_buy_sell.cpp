// The pages that spend money or medals on goods and that sell the party's
// items: the list step, the quantity counter and the confirmation.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/menu/shop/shop_menu.h"
#include "game/menu/shop/shop_menu_internal.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_shop_windows.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_tgt_list.h"

using namespace ShopUi;

namespace {

// Text ids for the yes/no questions and the refusals; tableText() turns them into strings.
constexpr std::int32_t kBuyQuestion = 358;
constexpr std::int32_t kSellQuestion = 361;
constexpr std::int32_t kNotSold = 362;
constexpr std::int32_t kNoMedals = 368;
constexpr std::int32_t kHeldEnough = 373;
// The shop record kind whose purchase also sets the record's hideFlag1.
constexpr std::uint8_t kOneUnitOnBuy = 4;
constexpr float kMarkerTime = 0.2f;
// Values of m_step for the buy, bargain and sell pages. The master quartz page uses plain numbers
// with a different meaning for 2 and 3, so these names do not fit there.
constexpr std::uint32_t kStepList = 0;
constexpr std::uint32_t kStepCounter = 1;
constexpr std::uint32_t kStepConfirm = 2;
constexpr std::uint32_t kStepDetail = 3;
constexpr std::uint32_t kStepCloseDetail = 4;

}  // namespace

// Gives an empty string for a missing row or name, so the result can go straight into a format
// argument.
const char* ShopMenuScreen::itemName(const ItemData* row) {
    return row != nullptr && row->action.name.text() != nullptr ? row->action.name.text() : "";
}

// Falls back to an empty string and never returns null. Pages may ask for the same text every
// frame, so a missing id is logged only when it differs from the last missing one. Two missing ids
// asked for in turn are therefore logged each time.
const char* ShopMenuScreen::tableText(std::int32_t id) {
    KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* text = texts != nullptr ? texts->find(id) : nullptr;
    if (text == nullptr && id != m_missingText) {
        frameworkLog(1, "ShopMenu: the text %d is missing\n", id);
        m_missingText = id;
    }
    return text != nullptr ? text : "";
}

// Puts name, quantity and total into the table's format. Language 1 gets the first and last
// argument exchanged: for 3 units costing 300 the order is name, 3, 300, and in language 1 it is
// 300, 3, name.
void ShopMenuScreen::formatChoice(BoundedTextBase& out, const char* format, const char* name, std::uint32_t quantity,
                                  std::uint32_t total, std::int32_t language) {
    TableTextArg args[3] = {TableTextArg::of(name), TableTextArg::of(quantity), TableTextArg::of(total)};
    if (language == 1) {
        std::swap(args[0], args[2]);
    }
    // Appending comes next, so text already in the buffer has to be cleared first.
    out.clear();
    out.appendFormat(format, args, 3);
}

void ShopMenuScreen::showText(std::int32_t id) {
    if (KX3App* app = getApp()) {
        (void)app->showSystemMessage(tableText(id));
    }
}

// Only opens the yes/no question. The calling page must move to its confirmation step itself and
// poll getChoiceResult() there for the answer.
void ShopMenuScreen::confirm(std::int32_t id, const ItemData& row, std::uint32_t quantity, std::uint32_t total) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    ComposedText text;
    formatChoice(text, tableText(id), itemName(&row), quantity, total, app->getLanguage());
    app->showYesNo(text.c_str(), true, 3, false, nullptr, nullptr, -1);
}

// The result tells whether a direction was pressed, not whether the cursor moved: at an end of the
// list it can be true with no change and no sound. An empty list gives false, which lets the
// caller go on to its other input, such as changing tabs in the sell page.
bool ShopMenuScreen::moveListCursor(UIItem_List* list) {
    KX3App* app = getApp();
    if (list == nullptr || app == nullptr || list->menu.getCount() == 0) {
        return false;
    }
    UI_ListMenu& menu = list->menu;
    // Kept to compare after the move, so that the sound plays only for a real change of entry.
    const std::int32_t before = menu.getCursorIndex();
    if (app->isPadAction(12, 2, true)) {
        menu.cursorUp();
    } else if (app->isPadAction(14, 2, true)) {
        menu.cursorDown();
    } else if (app->isPadAction(15, 2, true)) {
        menu.pageUp();
    } else if (app->isPadAction(13, 2, true)) {
        menu.pageDown();
    } else {
        return false;
    }
    if (menu.getCursorIndex() != before) {
        playSe(kSeCursor);
    }
    pointCursorAt(list, 0.075f, 0.0f, 0.0f, 2);
    return true;
}

// Lets the four directions work the quantity counter. A restricted counter keeps its value, yet
// the press is still reported as a move and makes the cursor sound.
bool ShopMenuScreen::driveCounter(bool restricted) {
    KX3App* app = getApp();
    if (m_uiCounter == nullptr || app == nullptr) {
        return false;
    }
    bool moved = true;
    if (app->isPadAction(12, 2, true)) {
        if (!restricted) {
            m_uiCounter->increase();
        }
    } else if (app->isPadAction(14, 2, true)) {
        if (!restricted) {
            m_uiCounter->decrease();
        }
    } else if (app->isPadAction(15, 2, true)) {
        if (!restricted) {
            m_uiCounter->cursorLeft();
        }
    } else if (app->isPadAction(13, 2, true)) {
        if (!restricted) {
            m_uiCounter->cursorRight();
        }
    } else {
        moved = false;
    }
    if (moved) {
        playSe(kSeCursor);
    }
    // Copied on every call, even without a press, so the money window follows the counter's value.
    if (m_uiVuveWindow != nullptr) {
        m_uiVuveWindow->quantity = static_cast<std::int16_t>(m_uiCounter->value);
    }
    return moved;
}

// Used when the player cancels the counter. Value and digit go back to 1 so the next item does not
// start with the old quantity. The decide path hides the counter without this reset.
void ShopMenuScreen::closeCounter(UIItem_List* list) {
    hideCounter(list);
    if (m_uiCounter != nullptr) {
        m_uiCounter->cursorDigit = 1;
        m_uiCounter->value = 1;
    }
    if (m_uiVuveWindow != nullptr) {
        m_uiVuveWindow->quantity = 1;
    }
    if (list != nullptr) {
        list->menu.fadeTabArrows(false, kMarkerTime);
    }
}

// Composes the text with the item's name, unlike the other refusals, which show a fixed text
// through showText().
void ShopMenuScreen::refuseHeldEnough(const ItemData& row) {
    ComposedText text;
    const TableTextArg args[] = {TableTextArg::of(itemName(&row))};
    text.appendFormat(tableText(kHeldEnough), args, 1);
    if (KX3App* app = getApp()) {
        (void)app->showSystemMessage(text.c_str());
    }
    playSe(kSeRefused);
}

// True only for an item marked kOneTime that has a flag number and whose flag is already set. A
// flag number of 0 means there is nothing to look up, so such an item never counts as bought here.
bool ShopMenuScreen::isOneTimeBought(const ItemData& row) const {
    KX3App* app = getApp();
    return (row.action.flags & kOneTime) != 0 && row.action.flagNo != 0 && app != nullptr &&
           app->checkFlag(row.action.flagNo);
}

// Counterpart of isOneTimeBought(): it tests the same two conditions and sets the flag that the
// other one reads. If one changes, the other must follow.
void ShopMenuScreen::recordOneTime(const ItemData& row) {
    KX3App* app = getApp();
    if ((row.action.flags & kOneTime) != 0 && row.action.flagNo != 0 && app != nullptr) {
        app->setFlag(row.action.flagNo);
    }
}

// First half of a purchase, run on decide in the list. Nothing is paid here: the item is either
// refused, sent straight to the question, or given a quantity counter. The refusals are tested in
// order, so an item that is already bought says so even when the money is short too.
void ShopMenuScreen::startPurchase(const ItemData& row, bool medals) {
    KX3App* app = getApp();
    const ShopTable* shops = app != nullptr ? app->getTables().shop : nullptr;
    const std::uint16_t id = row.action.id;
    const std::uint32_t unit = medals ? medalUnitPrice(row) : vuveUnitPrice(row);
    if (isOneTimeBought(row)) {
        playSe(kSeRefused);
        showText(kBoughtAlready);
        return;
    }
    if (isPossessionBlocked(row, false)) {
        refuseHeldEnough(row);
        return;
    }
    // Tests the price of a single unit only. The price of the chosen quantity is tested again when
    // the counter is confirmed.
    if (money(medals) < unit) {
        showText(medals ? kNoMedals : kNoMoney);
        playSe(kSeRefused);
        return;
    }
    playSe(kSeDecide);
    const ShopItemData* record = shops != nullptr && m_shopTitle != nullptr ? shops->findShopItem(m_shopTitle->id, id) : nullptr;
    // A shop record with a kind other than 0 is sold one at a time, so the counter is skipped and
    // the question follows at once.
    if (record != nullptr && record->kind != 0) {
        m_quantity = 1;
        confirm(kBuyQuestion, row, 1, unit);
        m_step = kStepConfirm;
        return;
    }
    std::uint32_t maximum = getMaxBuyQuantity(id);
    // Medal purchases replace the general maximum with one from the room left in the stack and the
    // medals in hand. With a rate of 100 and a price of 1000 the divisor is 100 * 1000 / 500 =
    // 200, so 3000 medals allow 15 units. If 90 of a stack of 99 are held, the room lowers that to
    // 9.
    if (medals) {
        const ItemManager* manager = items();
        const std::uint32_t held = manager != nullptr ? manager->getPartyItemCount(id) : 0;
        // The product is formed in 64 bits so a high price cannot overflow it.
        const std::uint64_t fifth = static_cast<std::uint64_t>(rate()) * row.price / 500u;
        maximum = std::min<std::uint32_t>(row.stackMax, row.stackMax - held);
        // The division rounds down, so a low price can give 0: a rate of 100 and a price of 4 make
        // 400 / 500. The test keeps it from being used as a divisor.
        if (fifth != 0) {
            maximum = std::min<std::uint32_t>(maximum, static_cast<std::uint32_t>(money(true) / fifth));
        }
        if (id == kNoItem || money(true) == 0 || vuveUnitPrice(row) < 5) {
            maximum = 1;
        }
        // The counter starts at 1, so its maximum must not fall below that.
        maximum = std::max<std::uint32_t>(maximum, 1);
    }
    showCounter(m_uiShopItemList, 1, static_cast<std::int32_t>(maximum));
    if (m_uiCounter != nullptr) {
        m_uiCounter->minValue = 1;
    }
    m_step = kStepCounter;
}

// Second half of a purchase, run after a yes. It relies on m_quantity having been set before the
// question was opened and works out the price anew from the row, then pays, adds the items, sets
// the flags and refreshes the list.
void ShopMenuScreen::finishPurchase(const ItemData& row, bool medals) {
    KX3App* app = getApp();
    ItemManager* manager = items();
    const ShopTable* shops = app != nullptr ? app->getTables().shop : nullptr;
    if (manager == nullptr || app == nullptr) {
        return;
    }
    playSe(kSeDone);
    const std::uint32_t unit = medals ? medalUnitPrice(row) : vuveUnitPrice(row);
    // Price times quantity is formed in 64 bits and capped at the largest 32-bit value before it
    // is subtracted, so a large total cannot wrap round to a small charge.
    const std::uint64_t total = static_cast<std::uint64_t>(unit) * m_quantity;
    if (medals) {
        manager->subMedals(static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFFu)));
    } else {
        manager->subVuve(static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFFu)));
    }
    const std::uint16_t id = row.action.id;
    (void)manager->addPartyItem(id, m_quantity);
    frameworkLog(2, "ShopMenu: bought %u of item %u for %llu\n", m_quantity, id, static_cast<unsigned long long>(total));
    const ShopItemData* record = shops != nullptr && m_shopTitle != nullptr ? shops->findShopItem(m_shopTitle->id, id) : nullptr;
    // Setting the flag has to come before the entries are marked again below, as does the one-time
    // flag.
    if (record != nullptr && record->kind == kOneUnitOnBuy && record->hideFlag1 != 0) {
        app->setFlag(record->hideFlag1);
    }
    recordOneTime(row);
    // Runs after the money, the item count and the flags have changed, so the marks reflect the
    // state after the purchase.
    markUnavailableEntries(m_uiShopItemList, !medals, medals);
    const std::uint32_t slot = ItemManager::getEquipSlotOfCategory(row.action.category);
    // Slots 0 to 9 except 5 and 6 lead on to choosing a target after the purchase; other
    // categories end here. The recipe window is faded out at once first, because it and the target
    // list are shown in turn.
    if (slot < 10 && slot != 5 && slot != 6) {
        if (m_detailShown != 0 && m_uiRecipeWindow != nullptr) {
            m_uiRecipeWindow->fadeTo(0.0f, 0.0f, 0);
            m_detailShown = 0;
        }
        beginTargetSelect();
    }
}

// Shared by the money and medal pages. m_step leads from the list to the counter, then to the
// question and back to the list; items sold singly skip the counter. The item under the cursor is
// looked up again on every call, and a null row is tolerated in each step.
void ShopMenuScreen::runBuyStep(bool medals) {
    KX3App* app = getApp();
    UIItem_List* list = m_uiShopItemList;
    if (app == nullptr || list == nullptr) {
        return;
    }
    const std::uint16_t item = cursorItem(list);
    const ItemData* row = findItem(item);
    // While the target list is busy, cancel and decide are ignored; moving the cursor still works.
    const bool targetsMoving = m_uiTargetList != nullptr && m_uiTargetList->isBusy();
    switch (m_step) {
        case kStepList:
            if (!targetsMoving && isActionTriggered(kCancel, 1)) {
                playSe(kSeCancel);
                setState(ShopState::Command);
                return;
            }
            if (!targetsMoving && isActionTriggered(kDecide, 1)) {
                if (row != nullptr) {
                    startPurchase(*row, medals);
                }
            } else if (m_isIngredient != 0 && m_inputLocked == 0 && app->isPadAction(3, 1, false)) {
                playSe(kSeDecide);
                const bool shown = m_detailShown != 0;
                if (m_uiRecipeWindow != nullptr) {
                    m_uiRecipeWindow->fadeTo(shown ? 0.0f : 1.0f, 0.2f, 0);
                }
                if (m_uiTargetList != nullptr) {
                    m_uiTargetList->fadeTo(shown ? 1.0f : 0.0f, 0.2f, 0);
                }
                m_detailShown = shown ? 0 : 1;
            } else if (moveListCursor(list)) {
                updateDetailWindow(list, m_uiTargetList);
            } else if (m_isIngredient == 0 || m_detailShown == 0) {
                scrollTargetList();
            }
            break;
        case kStepCounter:
            if (isActionTriggered(kCancel, 1)) {
                playSe(kSeCancel);
                closeCounter(list);
                m_step = kStepList;
            } else if (isActionTriggered(kDecide, 1)) {
                // Read before hideCounter(), and kept in m_quantity because finishPurchase() needs
                // it some frames later, after the answer.
                m_quantity = m_uiCounter != nullptr ? static_cast<std::uint32_t>(m_uiCounter->value) : 1;
                const std::uint32_t unit = row != nullptr ? (medals ? medalUnitPrice(*row) : vuveUnitPrice(*row)) : 0;
                const std::uint64_t total = static_cast<std::uint64_t>(unit) * m_quantity;
                // A refusal here leaves the step unchanged, so the counter stays open and the
                // player can lower the quantity.
                if (row == nullptr || money(medals) < total) {
                    playSe(kSeRefused);
                    showText(medals ? kNoMedals : kNoMoney);
                } else {
                    playSe(kSeDecide);
                    hideCounter(list);
                    confirm(kBuyQuestion, *row, m_quantity, static_cast<std::uint32_t>(total));
                    m_step = kStepConfirm;
                }
            } else {
                // One-time items, and limited ones without a flag number, keep the counter at its
                // current quantity: the directions are still read but change nothing.
                const bool single = row != nullptr && ((row->action.flags & kOneTime) != 0 ||
                                                       ((row->action.flags & kLimitedHolding) != 0 && row->action.flagNo == 0));
                (void)driveCounter(single);
            }
            break;
        case kStepConfirm: {
            const std::int32_t choice = app->getChoiceResult(false);
            // -1 means no answer yet, so the step stays and is polled again next frame. 1 buys;
            // any other answer goes back to the list without buying.
            if (choice == -1) {
                break;
            }
            if (choice == 1 && row != nullptr) {
                finishPurchase(*row, medals);
            }
            m_step = kStepList;
            if (m_uiVuveWindow != nullptr) {
                m_uiVuveWindow->quantity = 1;
            }
            list->menu.fadeTabArrows(false, kMarkerTime);
            break;
        }
        default: break;
    }
    // Read again after the switch because the cursor may have moved in it. Leaving for the command
    // state returns earlier and skips this.
    if (m_uiVuveWindow != nullptr) {
        m_uiVuveWindow->item = cursorItem(list);
    }
    if (m_uiRecipeWindow != nullptr) {
        m_uiRecipeWindow->item = cursorItem(list);
    }
}

void ShopMenuScreen::updateBuy() { runBuyStep(false); }

// Without the character list every entry stands for the whole party: the
// page is the standard buy with the equip offer after a purchase.
void ShopMenuScreen::updateCharacterBuy() { runBuyStep(false); }

// The flag selects medals for the price, the funds test and the texts; the steps are the same as
// for money.
void ShopMenuScreen::updateMedalShop() { runBuyStep(true); }

// Buys from the app's bargain slots, one unit at a time and without a counter. Most items go from
// the list straight to the question, while category 201 passes through a detail step that makes
// its own tests on a second decide.
void ShopMenuScreen::updateBargainBuy() {
    KX3App* app = getApp();
    UIItem_List* list = m_uiShopItemList;
    if (app == nullptr || list == nullptr) {
        return;
    }
    const std::uint16_t item = cursorItem(list);
    const ItemData* row = findItem(item);
    // Looks for the slots that hold this item and tests the flag of the last match. An item in no
    // slot, or whose slot has flag 0, counts as not sold.
    const auto bargainSold = [&](std::uint16_t id) {
        std::uint16_t flag = 0;
        for (std::uint32_t slot = 0; slot < KX3App::kBargainSlotCount; ++slot) {
            if (app->getBargainSlot(slot) == id) {
                flag = app->getBargainSlotFlag(slot);
            }
        }
        return flag != 0 && app->checkFlag(flag);
    };
    switch (m_step) {
        case kStepList:
            if (isActionTriggered(kCancel, 1)) {
                playSe(kSeCancel);
                setState(ShopState::Command);
                return;
            }
            if (isActionTriggered(kDecide, 1)) {
                if (row == nullptr) {
                    playSe(kSeRefused);
                } else if (row->action.category == 201) {
                    playSe(kSeDecide);
                    m_step = kStepDetail;
                } else if (bargainSold(item)) {
                    playSe(kSeRefused);
                    showText(kBoughtAlready);
                } else if (items() != nullptr && items()->getPartyItemCount(item) >= row->stackMax) {
                    refuseHeldEnough(*row);
                } else if (money(false) < vuveUnitPrice(*row)) {
                    playSe(kSeRefused);
                    showText(kNoMoney);
                } else {
                    playSe(kSeDecide);
                    m_quantity = 1;
                    confirm(kBuyQuestion, *row, 1, vuveUnitPrice(*row));
                    m_step = kStepConfirm;
                }
            } else {
                (void)moveListCursor(list);
            }
            break;
        case kStepConfirm: {
            const std::int32_t choice = app->getChoiceResult(false);
            if (choice == -1) {
                break;
            }
            if (choice == 1 && row != nullptr) {
                finishPurchase(*row, false);
                // Every slot holding the item gets its flag set, so bargainSold() finds it
                // whichever slot matches last.
                for (std::uint32_t slot = 0; slot < KX3App::kBargainSlotCount; ++slot) {
                    const std::uint16_t flag = app->getBargainSlotFlag(slot);
                    if (app->getBargainSlot(slot) == item && flag != 0) {
                        app->setFlag(flag);
                    }
                }
                // finishPurchase() has marked the entries already, but before the slot flags were
                // set; a second pass is needed for the bargain just bought.
                markUnavailableEntries(list, true, false);
            }
            m_step = kStepList;
            break;
        }
        case kStepDetail:
            if (isActionTriggered(kCancel, 1)) {
                playSe(kSeCancel);
                m_step = kStepList;
            } else if (isActionTriggered(kDecide, 1) && row != nullptr) {
                // Set before the tests, since this path also ends in finishPurchase(), which
                // multiplies by it.
                m_quantity = 1;
                if (isOneTimeBought(*row)) {
                    playSe(kSeRefused);
                    showText(kBoughtAlready);
                } else if (isPossessionBlocked(*row, true)) {
                    refuseHeldEnough(*row);
                } else if (money(false) < vuveUnitPrice(*row)) {
                    playSe(kSeRefused);
                    showText(kNoMoney);
                    // A lack of money leaves the detail step by way of kStepCloseDetail, which
                    // returns to the list on the next update. The other two refusals stay in the
                    // detail step.
                    m_step = kStepCloseDetail;
                } else {
                    playSe(kSeDecide);
                    confirm(kBuyQuestion, *row, 1, vuveUnitPrice(*row));
                    m_step = kStepConfirm;
                }
            }
            break;
        case kStepCloseDetail: m_step = kStepList; break;
        default: break;
    }
    if (m_uiVuveWindow != nullptr) {
        m_uiVuveWindow->item = cursorItem(list);
    }
}

// Here m_step is 0 for the list, 1 for the chosen item, 2 for the way back after a refusal and 3
// for the question. The first decide only selects the item; the second one tests and asks.
void ShopMenuScreen::updateMasterQuartzShop() {
    KX3App* app = getApp();
    UIItem_List* list = m_uiShopItemList;
    if (app == nullptr || list == nullptr) {
        return;
    }
    const ItemData* row = findItem(cursorItem(list));
    switch (m_step) {
        case 0:
            if (isActionTriggered(kCancel, 1)) {
                playSe(kSeCancel);
                setState(ShopState::Command);
                return;
            }
            if (isActionTriggered(kDecide, 1)) {
                if (row != nullptr) {
                    playSe(kSeDecide);
                    m_step = 1;
                }
            } else {
                (void)moveListCursor(list);
            }
            break;
        case 1:
            if (isActionTriggered(kCancel, 1)) {
                playSe(kSeCancel);
                m_step = 0;
            } else if (isActionTriggered(kDecide, 1) && row != nullptr) {
                m_quantity = 1;
                // Only the limited ones are tested here: worn, or held past
                // their allowance.
                if ((row->action.flags & kLimitedHolding) != 0 && isPossessionBlocked(*row, false)) {
                    playSe(kSeRefused);
                    showText(kBoughtAlready);
                    // Step 2 does nothing but return to the list, one update later.
                    m_step = 2;
                } else if (money(false) < vuveUnitPrice(*row)) {
                    playSe(kSeRefused);
                    showText(kNoMoney);
                    m_step = 2;
                } else {
                    playSe(kSeDecide);
                    confirm(kBuyQuestion, *row, 1, vuveUnitPrice(*row));
                    m_step = 3;
                }
            }
            break;
        case 2: m_step = 0; break;
        case 3: {
            const std::int32_t choice = app->getChoiceResult(false);
            if (choice == -1) {
                break;
            }
            // Pays and adds the item directly rather than through finishPurchase(), so no target
            // selection follows. The list is refreshed last, once the new count and the one-time
            // flag are in place.
            if (choice == 1 && row != nullptr && items() != nullptr) {
                playSe(kSeDone);
                items()->subVuve(vuveUnitPrice(*row) * m_quantity);
                (void)items()->addPartyItem(row->action.id, m_quantity);
                recordOneTime(*row);
                refreshMasterQuartzList(list);
            }
            m_step = 0;
            break;
        }
        default: break;
    }
    if (m_uiVuveWindow != nullptr) {
        m_uiVuveWindow->item = cursorItem(list);
    }
}

// Sells from the party's items. The steps match the buy page, but the counter's limit comes from
// the number held and the room left for money, and every sale goes through the counter, even of a
// single unit.
void ShopMenuScreen::updateSell() {
    KX3App* app = getApp();
    UIItem_List* list = m_uiSellList;
    ItemManager* manager = items();
    if (app == nullptr || list == nullptr || manager == nullptr) {
        return;
    }
    const ListMenuEntry* entry = cursorEntry(list);
    // The row is looked up only when there is an entry, so a non-null row also means that entry
    // can be read below.
    const ItemData* row = entry != nullptr ? findItem(cursorItem(list)) : nullptr;
    switch (m_step) {
        case kStepList:
            if (isActionTriggered(kCancel, 1)) {
                playSe(kSeCancel);
                setState(ShopState::Command);
                return;
            }
            if (isActionTriggered(kDecide, 1)) {
                if (row == nullptr) {
                    playSe(kSeRefused);
                } else if ((entry->flags & 0x2) != 0 || (row->action.flags & kSellable) == 0) {
                    playSe(kSeRefused);
                    showText(kNotSold);
                } else {
                    playSe(kSeDecide);
                    // What a sale may bring stops at the money's cap: the
                    // counter goes no higher than the room below it.
                    std::uint32_t maximum = manager->getPartyItemCount(row->action.id);
                    const std::uint32_t unit = saleUnitValue(*row);
                    // The inner minimum keeps the subtraction from wrapping if the money were
                    // above the cap; the room is then 0.
                    const std::uint32_t roomLeft = kMoneyCap - std::min(kMoneyCap, manager->getVuve());
                    // An item worth nothing skips the division and is limited only by the number
                    // held.
                    if (unit != 0) {
                        // With 250 of room and a unit value of 100 the counter stops at 2. With a
                        // unit value of 300 the division gives 0, which is raised to 1, so one
                        // unit can still be offered.
                        maximum = std::min(maximum, std::max<std::uint32_t>(1, roomLeft / unit));
                    }
                    showCounter(list, 1, static_cast<std::int32_t>(std::max<std::uint32_t>(1, maximum)));
                    if (m_uiCounter != nullptr) {
                        m_uiCounter->minValue = 1;
                    }
                    m_step = kStepCounter;
                }
            } else if (!moveListCursor(list)) {
                const bool back = app->isPadAction(4, 2, false);
                if (back || app->isPadAction(5, 2, false)) {
                    playSe(kSeTab);
                    list->menu.tabs.stepTab(back ? -1 : 1);
                    // The new tab holds other items, so the list is built again right after the
                    // step.
                    buildItemList(static_cast<std::int32_t>(ShopState::Sell), false);
                }
            }
            break;
        case kStepCounter:
            if (isActionTriggered(kCancel, 1)) {
                playSe(kSeCancel);
                closeCounter(list);
                m_step = kStepList;
            } else if (isActionTriggered(kDecide, 1) && row != nullptr) {
                playSe(kSeDecide);
                // Taken over before the counter is hidden; the sale after the answer uses
                // m_quantity, not the counter.
                m_quantity = m_uiCounter != nullptr ? static_cast<std::uint32_t>(m_uiCounter->value) : 1;
                hideCounter(list);
                confirm(kSellQuestion, *row, m_quantity, saleUnitValue(*row) * m_quantity);
                m_step = kStepConfirm;
            } else {
                (void)driveCounter(false);
            }
            break;
        case kStepConfirm: {
            const std::int32_t choice = app->getChoiceResult(false);
            if (choice == -1) {
                break;
            }
            // The row stays the one the question was about until the list is rebuilt, so paying,
            // removing and logging all come before buildItemList().
            if (choice == 1 && row != nullptr) {
                playSe(kSeDone);
                manager->addVuve(saleUnitValue(*row) * m_quantity);
                manager->subPartyItem(row->action.id, m_quantity);
                frameworkLog(2, "ShopMenu: sold %u of item %u for %u\n", m_quantity, row->action.id,
                             saleUnitValue(*row) * m_quantity);
                buildItemList(static_cast<std::int32_t>(ShopState::Sell), true);
                // The rebuilt list may have lost the sold entry, so the cursor is pointed at its
                // current place again.
                pointCursorAt(list, 0.075f, 0.0f, 0.0f, 2);
            }
            list->menu.fadeTabArrows(false, kMarkerTime);
            if (m_uiVuveWindow != nullptr) {
                m_uiVuveWindow->quantity = 1;
            }
            m_step = kStepList;
            break;
        }
        default: break;
    }
    // Asks the list afresh instead of using the row from above, which may no longer be under the
    // cursor after a sale or a change of tab.
    if (m_uiVuveWindow != nullptr) {
        m_uiVuveWindow->item = cursorItem(list);
    }
}

// For pages that are only browsed: cancel goes back to the commands, the directions move the
// cursor, and decide is not read. The tabbed trade state has a list of its own; every other state
// uses the common shop list.
void ShopMenuScreen::updateListPage() {
    UIItem_List* list =
        m_state == static_cast<std::int32_t>(ShopState::TabbedTrade) ? m_uiShopItemListTrade : m_uiShopItemList;
    if (isActionTriggered(kCancel, 1)) {
        playSe(kSeCancel);
        setState(ShopState::Command);
        return;
    }
    (void)moveListCursor(list);
}
