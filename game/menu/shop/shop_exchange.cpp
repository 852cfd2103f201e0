// The pages that trade in the game's currencies: Shardel of every kind, or
// of the last kind alone, for Vuve; Vuve for casino medals; and a quartz
// made by paying Shardel.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/menu/shop/shop_menu.h"
#include "game/menu/shop/shop_menu_internal.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_exchange_window.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_shop_windows.h"

using namespace ShopUi;

namespace {

constexpr std::int32_t kExchangeQuestion = 444;
constexpr std::int32_t kNothingToExchange = 443;
constexpr std::int32_t kMedalQuestion = 449;
constexpr std::int32_t kNoMedalExchange = 448;
constexpr std::int32_t kQuartzQuestion = 380;
constexpr std::int32_t kQuartzMade = 381;
constexpr std::uint16_t kSeQuartzMade = 35020;
constexpr std::uint16_t kQuartzMadeFlag = 864;
// A quartz is paid for with kinds 0 to 6, so the last kind, index 7, is not part of its price.
constexpr std::uint32_t kQuartzCostKinds = 7;
constexpr std::uint32_t kLastShardelKind = 7;

// The whole Vuve of an amount in tenths.
std::int64_t wholeVuve(std::int64_t tenths) { return tenths / 10; }

}  // namespace

// Loads the shop's rates, sets up both windows and shows one of them: the window with a row per
// kind if the shop's flag asks for it and no medals are wanted, otherwise the single-amount
// window. Without a conversion record the rates become 0, and boundShardelSale then leaves the
// counters' maximum as it finds it.
void ShopMenuScreen::prepareExchange(bool medals) {
    for (std::uint32_t kind = 0; kind < 8; ++kind) {
        // Rates are stored one place up: kind 0 lies at index 1 and kind 7 at index 8. Readers of
        // m_exchangeRates must add the same 1.
        m_exchangeRates[kind + 1] = m_shopConv != nullptr ? static_cast<float>(m_shopConv->rates[kind]) : 0.0f;
    }
    const bool allKinds = !medals && m_shopGoods != nullptr && (m_shopGoods->values[0] & kExchangeKind) != 0;
    if (UIItem_ExchangeWindow* window = m_uiExchangeWindow) {
        window->reset();
        window->m_shopRecord = m_shopConv != nullptr ? const_cast<ShopConvData*>(m_shopConv) : nullptr;
        window->m_rates = m_exchangeRates;
        if (allKinds) {
            window->show();
        } else {
            window->hide();
        }
    }
    if (UIItem_ExchangeWindow2* window = m_uiExchangeWindow2) {
        // The direction has to be set before boundShardelSale runs, because that method bounds
        // this window only when it sells Shardel.
        window->direction = medals ? UIItem_ExchangeWindow2::kVuveToMedals : UIItem_ExchangeWindow2::kShardsToVuve;
        window->m_shopRecord = m_shopConv != nullptr ? const_cast<ShopConvData*>(m_shopConv) : nullptr;
        // This is the address of an element in the screen's own array, so a later change of that
        // rate is seen through the window as well.
        window->rateRecord = &m_exchangeRates[kLastShardelKind + 1];
        // The full maximum must be set first: boundShardelSale can only lower it, and called the
        // other way round its limit would be at risk of being overwritten.
        window->setMaximum();
        boundShardelSale();
        if (allKinds) {
            window->hide();
        } else {
            window->show();
        }
    }
    // Step 0 drives the window of all kinds and step 1 the single-amount window. Step 2, entered
    // from either, waits for the answer to the question.
    m_step = allKinds ? 0 : 1;
}

// Lowers the counters of both windows so that a sale cannot carry Vuve past the cap. It works from
// the current balance and amounts, so it is called again when a row is opened and after a sale in
// the single-amount window. A balance at or above the cap leaves a room of 0, not a negative one.
void ShopMenuScreen::boundShardelSale() {
    const ItemManager* manager = items();
    if (manager == nullptr) {
        return;
    }
    // What a sale of Shardel brings stops at the money's cap: an amount may
    // go no higher than the room below it buys.
    const std::int64_t roomTenths =
        (static_cast<std::int64_t>(kMoneyCap) - std::min<std::int64_t>(kMoneyCap, manager->getVuve())) * 10;
    // Cuts a counter's maximum to the largest amount whose worth fits into the room left once the
    // other rows are taken off. With 500 tenths left and a rate of 1.5, the estimate is 500 / 15 =
    // 33.3, cut to 33, which the two loops then check with vuveTenths.
    const auto bound = [roomTenths](UIItemParts_CounterCursor& counter, float rate, std::int64_t othersTenths) {
        // If the other rows already use up the room, the rest counts as 0 rather than going
        // negative.
        const std::int64_t left = std::max<std::int64_t>(0, roomTenths - othersTenths);
        // A rate of 0 earns nothing and would be divided by below, so it leaves here. So does a
        // counter whose full maximum fits already, which means the maximum is never raised.
        if (!(rate > 0.0f) || vuveTenths(counter.counterMaximum, rate) <= left) {
            return;
        }
        // The estimate from the rate, then set right against the rounding.
        std::int64_t most = std::min<std::int64_t>(counter.counterMaximum,
                                                   static_cast<std::int64_t>(static_cast<double>(left) / (rate * 10.0)));
        // The conversion itself decides, not the estimate: first down until the worth fits, then
        // up while one more still fits. The limits of 0 and the old maximum end both loops.
        while (most > 0 && vuveTenths(static_cast<std::int32_t>(most), rate) > left) {
            --most;
        }
        while (most < counter.counterMaximum && vuveTenths(static_cast<std::int32_t>(most + 1), rate) <= left) {
            ++most;
        }
        counter.setCounterMaximum(static_cast<std::int32_t>(most));
    };
    // A purchase of medals spends Vuve, so the cap does not concern it and its counter is left
    // alone.
    if (UIItem_ExchangeWindow2* window = m_uiExchangeWindow2;
        window != nullptr && window->direction == UIItem_ExchangeWindow2::kShardsToVuve) {
        bound(*window, window->rate(), 0);
    }
    // The row index is checked before it is used on the window's and the rates' arrays; outside
    // state 1 no row's counter is bounded.
    if (UIItem_ExchangeWindow* window = m_uiExchangeWindow;
        window != nullptr && window->state == 1 && window->row >= 0 && window->row < UIItem_ExchangeWindow::kKinds) {
        // The rows share one room, so what the other rows bring comes off first. With room for 500
        // tenths and 300 from other rows, this row may bring 200.
        const std::int64_t others = window->totalTenths - window->vuveTenthsOf[window->row];
        // The value is read before setCounterMaximum and written back afterwards, cut to the new
        // maximum: under a maximum of 33, an amount of 40 becomes 33 and one of 20 stays.
        const std::int32_t before = window->counterValue;
        bound(*window, m_exchangeRates[window->row + 1], others);
        window->counterValue = std::min(before, window->counterMaximum);
    }
}

// Only opens the question and does not wait. Callers set m_step to 2 right after it, and the
// answer is polled there with getChoiceResult. The sale of all kinds has no single amount to name
// and passes 0 as the count.
void ShopMenuScreen::askExchange(std::int32_t id, std::int64_t vuve, std::int64_t count) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    ComposedText text;
    const TableTextArg args[] = {TableTextArg::of(vuve), TableTextArg::of(count)};
    text.appendFormat(tableText(id), args, 2);
    app->showYesNo(text.c_str(), true, 3, false, nullptr, nullptr, -1);
}

// Passes one direction press on to the chosen window and tells whether there was one. The buttons
// are tested in the order up, down, left, right and the first match wins, so two held together
// give a single move.
bool ShopMenuScreen::driveExchangeWindow(bool first) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return false;
    }
    UIItem_ExchangeWindow* one = m_uiExchangeWindow;
    UIItem_ExchangeWindow2* two = m_uiExchangeWindow2;
    // Only the window to be driven must exist for the call to go on.
    if ((first && one == nullptr) || (!first && two == nullptr)) {
        return false;
    }
    bool moved = true;
    if (app->isPadAction(12, 2, true)) {
        first ? one->cursorUp() : two->cursorUp();
    } else if (app->isPadAction(14, 2, true)) {
        first ? one->cursorDown() : two->cursorDown();
    } else if (app->isPadAction(15, 2, true)) {
        first ? one->cursorLeft() : two->cursorLeft();
    } else if (app->isPadAction(13, 2, true)) {
        first ? one->cursorRight() : two->cursorRight();
    } else {
        moved = false;
    }
    if (moved) {
        playSe(kSeCursor);
        pointCursorAt(one, kCursorTime, 0.0f, 0.0f, 2);
    }
    return moved;
}

// Step 1 as both the Shardel and the medal page use it, each giving its own question and its own
// message for an amount of 0. True means that cancel has changed the state to Command, and the
// caller should stop there. The second window must exist; both callers check that before calling.
bool ShopMenuScreen::runSecondWindowStep(std::int32_t question, std::int32_t nothing) {
    UIItem_ExchangeWindow2* two = m_uiExchangeWindow2;
    if (isActionTriggered(kCancel, 1)) {
        playSe(kSeCancel);
        setState(ShopState::Command);
        return true;
    }
    if (isActionTriggered(kDecide, 1)) {
        playSe(kSeDecide);
        if (two->amount != 0) {
            // The question names whole Vuve, so a result of 495 tenths is shown as 49. The amount
            // itself is passed unchanged.
            askExchange(question, wholeVuve(two->resultTenths), two->amount);
            m_step = 2;
        } else {
            showText(nothing);
        }
    } else {
        (void)driveExchangeWindow(false);
    }
    return false;
}

// Both windows have to exist here even though one of them is hidden. The kind of shop is read from
// the same flag as in prepareExchange, so that the step returned to after a question belongs to
// the window on show.
void ShopMenuScreen::updateShardelExchange() {
    KX3App* app = getApp();
    UIItem_ExchangeWindow* one = m_uiExchangeWindow;
    UIItem_ExchangeWindow2* two = m_uiExchangeWindow2;
    if (app == nullptr || one == nullptr || two == nullptr) {
        return;
    }
    const bool allKinds = m_shopGoods != nullptr && (m_shopGoods->values[0] & kExchangeKind) != 0;
    switch (m_step) {
        case 0:
            if (isActionTriggered(kCancel, 1)) {
                playSe(kSeCancel);
                // The window has first say on cancel: the page is left only when it returns
                // something other than 0, otherwise the player stays in the window.
                if (one->cancel() != 0) {
                    setState(ShopState::Command);
                }
                return;
            }
            if (isActionTriggered(kDecide, 1)) {
                playSe(kSeDecide);
                // A result other than 0 means the sale is to be settled now. On 0 the press was
                // used inside the window, whose state or row may have changed, so the counter is
                // bounded again.
                if (one->decide() != 0) {
                    // The tenths are summed over the rows before being cut to whole Vuve. Rows
                    // worth 5 and 7 tenths give 12 and so 1 Vuve, where cutting each row would
                    // give 0. A total of 9 tenths gives 0 and brings the message instead of the
                    // question.
                    const std::int64_t total = wholeVuve(one->getTotalTenths());
                    if (total != 0) {
                        askExchange(kExchangeQuestion, total, 0);
                        m_step = 2;
                    } else {
                        showText(kNothingToExchange);
                    }
                } else {
                    boundShardelSale();
                }
            } else {
                (void)driveExchangeWindow(true);
            }
            break;
        case 1:
            if (runSecondWindowStep(kExchangeQuestion, kNothingToExchange)) {
                return;
            }
            break;
        case 2: {
            const std::int32_t choice = app->getChoiceResult(false);
            // While the question is still open the answer is -1 and the step stays. 1 carries out
            // the exchange; other answers just lead back to the window.
            if (choice == -1) {
                break;
            }
            if (choice == 1) {
                playSe(kSeDone);
                if (allKinds) {
                    one->commit();
                } else {
                    two->commit();
                    // The sale has changed the balance and with it the room below the cap, so the
                    // old maximum no longer holds.
                    boundShardelSale();
                }
                frameworkLog(2, "ShopMenu: Shardel exchanged, Vuve now %u\n", items() != nullptr ? items()->getVuve() : 0);
            }
            m_step = allKinds ? 0 : 1;
            break;
        }
        default: m_step = allKinds ? 0 : 1; break;
    }
}

// The medal page has just the single-amount window, so its steps are 1 for the amount and 2 for
// the answer; another value falls back to 1. Nothing is bounded after the commit, as the Vuve cap
// limits income and not spending.
void ShopMenuScreen::updateMedalExchange() {
    KX3App* app = getApp();
    UIItem_ExchangeWindow2* two = m_uiExchangeWindow2;
    if (app == nullptr || two == nullptr) {
        return;
    }
    switch (m_step) {
        case 1:
            if (runSecondWindowStep(kMedalQuestion, kNoMedalExchange)) {
                return;
            }
            break;
        case 2: {
            const std::int32_t choice = app->getChoiceResult(false);
            if (choice == -1) {
                break;
            }
            if (choice == 1) {
                playSe(kSeDone);
                two->commit();
            }
            m_step = 1;
            break;
        }
        default: m_step = 1; break;
    }
}

// Step 0 picks a quartz and checks that it can be made; step 1 waits for the answer, then takes
// the Shardel and hands over the item. Item, row and cost are looked up from the cursor on each
// call. They still fit the question in step 1 because this method moves the cursor in step 0
// alone.
void ShopMenuScreen::updateQuartzForShardel() {
    KX3App* app = getApp();
    UIItem_List* list = m_uiShopItemList;
    ItemManager* manager = items();
    const QuartzCostTable* costs = app != nullptr ? app->getTables().quartzCost : nullptr;
    if (app == nullptr || list == nullptr || manager == nullptr) {
        return;
    }
    const std::uint16_t item = cursorItem(list);
    const ItemData* row = findItem(item);
    const QuartzCostTable::QuartzCostData* cost = costs != nullptr && item != kNoItem ? costs->find(item) : nullptr;
    // A record for a different item is dropped, so from here on a non-null cost is the price of
    // exactly this item.
    if (cost != nullptr && cost->itemId != item) {
        cost = nullptr;
    }
    switch (m_step) {
        case 0:
            if (isActionTriggered(kCancel, 1)) {
                playSe(kSeCancel);
                setState(ShopState::Command);
                return;
            }
            if (isActionTriggered(kDecide, 1)) {
                if (row == nullptr || cost == nullptr) {
                    break;
                }
                // A full stack is reported before the price is looked at, so a player who lacks
                // both room and Shardel hears about the room.
                if (manager->getPartyItemCount(item) >= row->stackMax) {
                    refuseHeldEnough(*row);
                    break;
                }
                bool enough = true;
                for (std::uint32_t kind = 0; kind < kQuartzCostKinds; ++kind) {
                    // One kind that falls short is enough to refuse. A price of 0 passes without
                    // the holding being asked for: a cost of 100 of kind 0 and 0 of the rest needs
                    // only 100 of kind 0.
                    enough = enough && (cost->values[kind] == 0 || manager->getShardel(kind) >= cost->values[kind]);
                }
                if (!enough) {
                    playSe(kSeRefused);
                    showText(kShardelShort);
                    break;
                }
                playSe(kSeDecide);
                // Step 1 adds m_quantity pieces while the price is taken once, so the quantity has
                // to be 1 here.
                m_quantity = 1;
                ComposedText text;
                const TableTextArg args[] = {TableTextArg::of(itemName(row))};
                text.appendFormat(tableText(kQuartzQuestion), args, 1);
                app->showYesNo(text.c_str(), true, 3, false, nullptr, nullptr, -1);
                m_step = 1;
            } else {
                (void)moveListCursor(list);
            }
            break;
        case 1: {
            const std::int32_t choice = app->getChoiceResult(false);
            if (choice == -1) {
                break;
            }
            // Row and cost were looked up anew in this call, so they are tested again before being
            // used. A yes without them makes nothing.
            if (choice == 1 && row != nullptr && cost != nullptr) {
                playSe(kSeQuartzMade);
                // The holdings were compared with this price in step 0 before the question was
                // put, so the amounts are taken off directly.
                for (std::uint32_t kind = 0; kind < kQuartzCostKinds; ++kind) {
                    manager->subShardel(kind, cost->values[kind]);
                }
                (void)manager->addPartyItem(item, m_quantity);
                ComposedText text;
                const TableTextArg args[] = {TableTextArg::of(itemName(row))};
                text.appendFormat(tableText(kQuartzMade), args, 1);
                (void)app->showSystemMessage(text.c_str());
                app->setFlag(kQuartzMadeFlag);
                // Called once payment and item are booked, so the list can reflect the new
                // holdings.
                refreshQuartzList(list);
                frameworkLog(2, "ShopMenu: quartz %u made for Shardel\n", item);
            }
            m_step = 0;
            if (m_uiVuveWindow != nullptr) {
                // Put back to 1 whether the quartz was made or declined.
                m_uiVuveWindow->quantity = 1;
            }
            break;
        }
        default: m_step = 0; break;
    }
    if (m_uiVuveWindow != nullptr) {
        // Set on each pass, so the window follows the cursor; an entry without a price shows as no
        // item.
        m_uiVuveWindow->item = cost != nullptr ? item : kNoItem;
    }
}
