// The shop's pages: the one place the state changes, each page's way out
// and in, the pointing cursor, the lit command, the quantity counter and
// the target selection after a purchase.
#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/menu/shop/shop_menu.h"
#include "game/menu/shop/shop_menu_internal.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_exchange_window.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_shop_windows.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_tgt_list.h"
#include "game/ui/ui_wave.h"

using namespace ShopUi;

namespace {

// Pages, titles and their fades share this duration, so the leaving page and the entering one
// finish together after 0.2 seconds.
constexpr float kPageTime = 0.2f;
constexpr float kCounterTime = 0.125f;
constexpr float kSelectTime = 0.15f;
constexpr std::int32_t kEaseInOut = 3;
constexpr std::int32_t kEaseOut = 2;
constexpr std::uint16_t kEmptyListText = 383;

// The helpers in this block accept null, so a widget that was not created just skips its step and
// callers need no test of their own.
void show(UIItem* item) {
    if (item != nullptr) {
        item->show();
    }
}

void hide(UIItem* item) {
    if (item != nullptr) {
        item->hide();
    }
}

// Callers pass time 0 and curve 0 to set a start value at once, then call again with a real time
// to ease away from it.
void fade(UIItem* item, float alpha, float time, std::int32_t curve) {
    if (item != nullptr) {
        item->fadeTo(alpha, time, curve);
    }
}

// The parent is set before the position, so the coordinates given here are the last ones applied.
// Widgets shared between pages go through this on each entry.
void place(UIItem* item, UIItem* parent, float x, float y) {
    if (item != nullptr) {
        item->setParent(parent);
        item->moveTo(x, y, 0.0f, 0);
    }
}

// Puts the money text back at one fixed place and alignment. It runs on opening, on entering and
// leaving the buy page and on leaving the trade pages, so no page inherits a position from
// another.
void moneyTextHome(UIItem_Text* text) {
    if (text != nullptr) {
        text->moveTo(1776.0f, 182.0f, 0.0f, 0);
        text->align = 2;
    }
}

}  // namespace

// The jump to x 480 with alpha 0 must come before the eased moves. An earlier pageOut leaves the
// page at x -480, so without the jump it would come back in from the left instead of the right.
void ShopMenuScreen::pageIn(UIItem* page) {
    if (page == nullptr) {
        return;
    }
    page->show();
    page->moveTo(480.0f, 0.0f, 0.0f, 0);
    page->moveTo(0.0f, 0.0f, kPageTime, kEaseInOut);
    page->fadeTo(0.0f, 0.0f, 0);
    page->fadeTo(1.0f, kPageTime, kEaseInOut);
}

// Mirrors pageIn: the page starts from its resting place, slides left to x -480 and fades to 0. It
// does not call hide itself. Without autoHide the page stays where it ends, merely at alpha 0,
// until the next pageIn resets it.
void ShopMenuScreen::pageOut(UIItem* page, bool autoHide) {
    if (page == nullptr) {
        return;
    }
    // The quartz, trade and exchange pages ask for this flag; the buy and sell pages, when left
    // from their own states, do not.
    if (autoHide) {
        page->addFlags(UIItem::kAutoHide);
    }
    page->moveTo(0.0f, 0.0f, 0.0f, 0);
    page->moveTo(-480.0f, 0.0f, kPageTime, kEaseInOut);
    page->fadeTo(1.0f, 0.0f, 0);
    page->fadeTo(0.0f, kPageTime, kEaseInOut);
}

// The command number is the index into the title sprites, so it is checked against kCommandCount
// first, and a number out of range shows no title. The title enters from the left, x -360 to 120,
// while the page enters from the right.
void ShopMenuScreen::titleIn(std::uint16_t command) {
    UIItem_Sprite* title = command < kCommandCount ? m_uiPageTitle[command] : nullptr;
    if (title == nullptr) {
        return;
    }
    title->show();
    title->moveTo(-360.0f, 160.0f, 0.0f, 0);
    title->moveTo(120.0f, 160.0f, kPageTime, kEaseInOut);
    title->fadeTo(0.0f, 0.0f, 0);
    title->fadeTo(1.0f, kPageTime, kEaseInOut);
}

// This must get the same command number that titleIn got on entry, or the old title stays on
// screen beside the new one. The numbers in leaveState and enterState therefore have to be changed
// in pairs.
void ShopMenuScreen::titleOut(std::uint16_t command) {
    UIItem_Sprite* title = command < kCommandCount ? m_uiPageTitle[command] : nullptr;
    if (title == nullptr) {
        return;
    }
    title->moveTo(120.0f, 160.0f, 0.0f, 0);
    title->moveTo(-360.0f, 160.0f, kPageTime, kEaseInOut);
    title->fadeTo(1.0f, 0.0f, 0);
    title->fadeTo(0.0f, kPageTime, kEaseInOut);
}

// Drops the cursor to alpha 0 at once and lets it reappear over the page time, so it comes up
// together with the new page.
void ShopMenuScreen::refreshCursor() {
    fade(m_uiCursor, 0.0f, 0.0f, 0);
    fade(m_uiCursor, 1.0f, kPageTime, kEaseInOut);
}

// The target's own cursor position is shifted by a fixed offset of 93 left and 30 up, then by dx
// and dy. A row whose cursor position is (600, 300) puts the cursor at (507, 270). A missing
// cursor or target leaves it where it was.
void ShopMenuScreen::pointCursorAt(UIItem* item, float duration, float dx, float dy, std::int32_t curve) {
    if (m_uiCursor == nullptr || item == nullptr) {
        return;
    }
    const UIItem::Vector2 at = item->getCursorPosition();
    m_uiCursor->moveTo(at.getX() - 93.0f + dx, at.getY() - 30.0f + dy, duration, curve);
}

// Removes the added colour from the button remembered so far and from previous, if given, then
// remembers lit. It puts no colour on lit itself; passing null simply leaves no button remembered.
void ShopMenuScreen::lightCommand(UIItem* lit, UIItem* previous) {
    if (m_litCommand != nullptr) {
        m_litCommand->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    }
    m_litCommand = lit;
    if (previous != nullptr) {
        previous->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    }
}

// The counter rests 650 right of and 16 above the selected row and slides in from 50 further
// right. A row at (500, 300) gives a slide from (1200, 284) to (1150, 284). The list must already
// stand on the row being bought, since that row fixes the place.
void ShopMenuScreen::showCounter(UIItem_List* list, std::int32_t start, std::int32_t maximum) {
    if (m_uiCounter == nullptr || list == nullptr) {
        return;
    }
    const UIItem::Vector2 row = list->getCursorPosition();
    const float x = row.getX() + 650.0f;
    const float y = row.getY() - 16.0f;
    m_uiCounter->moveTo(x + 50.0f, y, 0.0f, 0);
    m_uiCounter->moveTo(x, y, kCounterTime, kEaseInOut);
    m_uiCounter->show();
    m_uiCounter->fadeTo(1.0f, kCounterTime, kEaseInOut);
    // The digit is set anew on each opening, so one chosen for the last item does not carry over
    // to this one.
    m_uiCounter->cursorDigit = 1;
    m_uiCounter->setRange(start, maximum);
    list->menu.fadeTabArrows(true, kPageTime);
}

// Slides the counter back the way showCounter brought it in. With a list, the resting place is
// worked out again from the row; without one, the counter leaves from wherever it is now. It ends
// at alpha 0 and is not hidden.
void ShopMenuScreen::hideCounter(UIItem_List* list) {
    if (m_uiCounter == nullptr) {
        return;
    }
    float x = m_uiCounter->getPosition().getX();
    float y = m_uiCounter->getPosition().getY();
    if (list != nullptr) {
        const UIItem::Vector2 row = list->getCursorPosition();
        x = row.getX() + 650.0f;
        y = row.getY() - 16.0f;
    }
    m_uiCounter->moveTo(x, y, 0.0f, 0);
    m_uiCounter->moveTo(x + 50.0f, y, kCounterTime, kEaseInOut);
    m_uiCounter->fadeTo(0.0f, kCounterTime, kEaseInOut);
}

// Chooses how the target selection starts. Step 1 puts the cursor on the target list for the
// player to pick; step 2 skips that, as the character is already known from m_lastCharId.
// endTargetSelect returns the step to 0.
void ShopMenuScreen::beginTargetSelect() {
    if (m_uiTargetList == nullptr) {
        return;
    }
    // A character shop whose character list stands on a character offers
    // that character, starting at the item's slot (an accessory at slot 3).
    const ItemData* row = findItem(cursorItem(m_uiShopItemList));
    const bool characterShop = m_shopGoods != nullptr && (m_shopGoods->values[0] & kCharacterKind) != 0;
    // Cleared on both paths, so a character picked for an earlier purchase is not taken for this
    // one.
    m_targetCharacter = -1;
    if (characterShop && m_lastCharId >= 0 && row != nullptr) {
        m_targetStep = 2;
        // The slot is set only on this path, and the cursor is not moved either: with step 1 no
        // offer exists yet.
        m_offerSlot = ItemManager::getEquipSlotOfCategory(row->action.category);
        return;
    }
    m_targetStep = 1;
    pointCursorAt(m_uiTargetList, kSelectTime, 0.0f, 0.0f, kEaseOut);
}

// Ends the selection and sends the cursor back to the goods list, where the purchase began.
void ShopMenuScreen::endTargetSelect() {
    m_targetStep = 0;
    pointCursorAt(m_uiShopItemList, kCursorTime, 0.0f, 0.0f, kEaseOut);
}

// Each moving part is first placed 480 away from its resting place and then eased there with one
// shared duration: the bar goes from 1274 to 794 and the help text from 633 to 153, both upwards,
// while the line comes down from -480 to 0. The zero-time calls must stay first, or a second
// opening would start from the resting places and show no movement.
void ShopMenuScreen::playOpenAnimation(float fadeTime) {
    show(m_uiRoot);
    if (m_uiHeaderLine != nullptr) {
        m_uiHeaderLine->show();
        m_uiHeaderLine->moveTo(0.0f, -480.0f, 0.0f, 0);
        m_uiHeaderLine->moveTo(0.0f, 0.0f, fadeTime, kEaseOut);
        m_uiHeaderLine->fadeTo(0.0f, 0.0f, 0);
        m_uiHeaderLine->fadeTo(1.0f, fadeTime, kEaseOut);
    }
    if (m_uiHeaderBar != nullptr) {
        m_uiHeaderBar->show();
        m_uiHeaderBar->moveTo(0.0f, 1274.0f, 0.0f, 0);
        m_uiHeaderBar->moveTo(0.0f, 794.0f, fadeTime, kEaseOut);
        m_uiHeaderBar->fadeTo(0.0f, 0.0f, 0);
        m_uiHeaderBar->fadeTo(1.0f, fadeTime, kEaseOut);
    }
    if (m_uiHelpText != nullptr) {
        m_uiHelpText->moveTo(135.0f, 633.0f, 0.0f, 0);
        m_uiHelpText->moveTo(135.0f, 153.0f, fadeTime, kEaseOut);
        m_uiHelpText->fadeTo(0.0f, 0.0f, 0);
        m_uiHelpText->fadeTo(1.0f, fadeTime, kEaseOut);
        m_uiHelpText->setText("", 0.0f);
    }
    if (m_uiMoneyText != nullptr) {
        m_uiMoneyText->fadeTo(0.0f, 0.0f, 0);
        m_uiMoneyText->fadeTo(1.0f, fadeTime, kEaseOut);
        m_uiMoneyText->setText("", 0.0f);
        moneyTextHome(m_uiMoneyText);
    }
    if (m_uiCursor != nullptr) {
        m_uiCursor->show();
        m_uiCursor->fadeTo(1.0f, 0.0f, 0);
    }
    if (m_uiDim != nullptr) {
        m_uiDim->show();
        m_uiDim->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    }
    // Kept at alpha 0 here; the buy, sell, list and inn entries raise it once they have set its
    // mode.
    if (m_uiVuveWindow != nullptr) {
        m_uiVuveWindow->fadeTo(0.0f, 0.0f, 0);
    }
}

// The same goods list serves the buy page and the trade page, so it has to be attached to the page
// on each entry. Otherwise it would stay on the page that used it last.
void ShopMenuScreen::showGoodsListOn(UIItem* page, float x, float y) {
    if (m_uiShopItemList == nullptr) {
        return;
    }
    m_uiShopItemList->show();
    place(m_uiShopItemList, page, x, y);
}

// The list must already be built, because the last step marks its entries. The shared widgets are
// attached before pageIn, so they travel with the page from its first frame.
void ShopMenuScreen::showBuyPage(std::uint16_t command, bool medals) {
    refreshCursor();
    showGoodsListOn(m_uiBuyPage, 404.0f, 252.0f);
    fade(m_uiRecipeWindow, 0.0f, 0.0f, 0);
    if (m_uiVuveWindow != nullptr) {
        place(m_uiVuveWindow, m_uiBuyPage, 98.0f, 660.0f);
        m_uiVuveWindow->fadeTo(1.0f, 0.0f, 0);
    }
    if (m_uiTargetList != nullptr) {
        m_uiTargetList->show();
        place(m_uiTargetList, m_uiBuyPage, 1150.0f, 232.0f);
        m_uiTargetList->fadeTo(1.0f, 0.0f, 0);
    }
    moneyTextHome(m_uiMoneyText);
    pageIn(m_uiBuyPage);
    titleIn(command);
    // Bargain slots count only when paying in Vuve. With medals the entries are measured against
    // the medal purse and the bargains are skipped.
    markUnavailableEntries(m_uiShopItemList, !medals, medals);
}

void ShopMenuScreen::leaveBuyPage(std::uint16_t command) {
    pageOut(m_uiBuyPage, false);
    titleOut(command);
    moneyTextHome(m_uiMoneyText);
}

// Common entry for the quartz and trade pages. It places only the shared goods list, at a default
// spot, so a caller that wants another spot or brings its own list must place it after this call.
void ShopMenuScreen::showListPage(UIItem* page, UIItem_List* list, std::uint16_t command) {
    refreshCursor();
    if (list == m_uiShopItemList) {
        showGoodsListOn(page, 404.0f, 252.0f);
    }
    fade(m_uiRecipeWindow, 0.0f, 0.0f, 0);
    if (m_uiVuveWindow != nullptr) {
        place(m_uiVuveWindow, page, 98.0f, 660.0f);
        m_uiVuveWindow->fadeTo(1.0f, 0.0f, 0);
    }
    pageIn(page);
    titleIn(command);
}

// Undoes what enterState set up for the old state. By now m_state already holds the next state, so
// everything here has to go by old. States without a case have nothing to undo.
void ShopMenuScreen::leaveState(std::int32_t old) {
    switch (static_cast<ShopState>(old)) {
        // The panel is left at x -480 rather than hidden, and the entry to Command relies on this
        // to slide it back from there.
        case ShopState::Command:
            if (m_uiCommandPanel != nullptr) {
                m_uiCommandPanel->moveTo(0.0f, 0.0f, 0.0f, 0);
                m_uiCommandPanel->moveTo(-480.0f, 0.0f, kPageTime, kEaseInOut);
                m_uiCommandPanel->fadeTo(1.0f, 0.0f, 0);
                m_uiCommandPanel->fadeTo(0.0f, kPageTime, kEaseInOut);
            }
            break;
        case ShopState::Buy: leaveBuyPage(0); break;
        case ShopState::MedalShop: leaveBuyPage(14); break;
        case ShopState::Sell:
            pageOut(m_uiSellPage, false);
            titleOut(1);
            break;
        // Both quartz shops borrow the buy page and differ only in the title they take away, 5 or
        // 7.
        case ShopState::QuartzForShardel:
        case ShopState::MasterQuartzShop:
            pageOut(m_uiBuyPage, true);
            titleOut(old == static_cast<std::int32_t>(ShopState::QuartzForShardel) ? 5 : 7);
            break;
        // The three trade states share one page, so only the title number depends on which of them
        // is being left.
        case ShopState::Trade:
        case ShopState::TabbedTrade:
        case ShopState::PlainTrade:
            moneyTextHome(m_uiMoneyText);
            pageOut(m_uiTradePage, true);
            titleOut(old == static_cast<std::int32_t>(ShopState::Trade)         ? 10
                     : old == static_cast<std::int32_t>(ShopState::TabbedTrade) ? 12
                                                                                 : 13);
            break;
        // Break down changes widgets that other pages share. The empty-list text is detached, the
        // cursor is shown again and the disabled flag is cleared; a flag left on the goods list
        // would follow it to the buy page.
        case ShopState::BreakDown:
            moneyTextHome(m_uiMoneyText);
            pageOut(m_uiTradePage, true);
            titleOut(16);
            if (m_uiEmptyText != nullptr) {
                m_uiEmptyText->hide();
                m_uiEmptyText->setParent(nullptr);
            }
            show(m_uiCursor);
            if (m_uiShopItemList != nullptr) {
                m_uiShopItemList->menu.m_flags &= ~kListDisabled;
            }
            break;
        case ShopState::ShardelExchange:
        case ShopState::MedalExchange:
            pageOut(m_uiExchangePage, true);
            titleOut(old == static_cast<std::int32_t>(ShopState::MedalExchange) ? 15 : 2);
            break;
        case ShopState::Inn:
            fade(m_uiCursor, 1.0f, kPageTime, kEaseInOut);
            fade(m_uiVuveWindow, 1.0f, 0.0f, 0);
            fade(m_uiVuveWindow, 0.0f, kPageTime, kEaseInOut);
            break;
        default: break;
    }
}

// Brings the next state up in a fixed order: window mode, list contents, step reset, page and
// title, then the cursor. Cases that want the cursor on a list only name it in cursorList; the
// closing lines do the pointing.
void ShopMenuScreen::enterState(std::int32_t next) {
    const std::int16_t shopRate = static_cast<std::int16_t>(rate());
    UIItem_List* cursorList = nullptr;
    switch (static_cast<ShopState>(next)) {
        case ShopState::Command: {
            if (m_uiCommandPanel != nullptr) {
                // No start position is set on purpose of the earlier exit: leaving Command put the
                // panel at x -480, and it slides back from there.
                m_uiCommandPanel->moveTo(0.0f, 0.0f, kPageTime, kEaseInOut);
                m_uiCommandPanel->fadeTo(0.0f, 0.0f, 0);
                m_uiCommandPanel->fadeTo(1.0f, kPageTime, kEaseInOut);
            }
            // Restored before commandUnderCursor is asked, so the button that was lit when the
            // menu was left is found again.
            m_commandCursor = m_savedCommandCursor;
            const std::uint16_t id = commandUnderCursor();
            UIItem* button = id < kCommandCount ? m_uiCommand[id] : nullptr;
            if (button != nullptr && m_uiCursor != nullptr) {
                // Where the button will stand once the panel is back.
                const UIItem::Vector3 at = button->getPosition();
                // A button at (100, 200) puts the cursor at (27, 210). It jumps there with
                // duration 0 and does not follow the panel.
                m_uiCursor->moveTo(at.getX() - 93.0f + 20.0f, at.getY() + 40.0f - 30.0f, 0.0f, 0);
            }
            lightCommand(button, nullptr);
            break;
        }
        case ShopState::Buy:
        case ShopState::MedalShop: {
            const bool medals = next == static_cast<std::int32_t>(ShopState::MedalShop);
            if (m_uiVuveWindow != nullptr) {
                m_uiVuveWindow->setMode(medals ? 3 : 2, shopRate);
            }
            // A negative value means no character is chosen, which makes beginTargetSelect start
            // at step 1.
            m_lastCharId = -1;
            buildItemList(next, false);
            m_step = 0;
            m_detailShown = 0;
            showBuyPage(medals ? 14 : 0, medals);
            cursorList = m_uiShopItemList;
            break;
        }
        case ShopState::Sell:
            if (m_uiVuveWindow != nullptr) {
                m_uiVuveWindow->setMode(4, shopRate);
            }
            // The tab goes back to the first one before the list is built, so the page does not
            // open on the tab used last time.
            if (m_uiSellList != nullptr) {
                m_uiSellList->menu.selectTab(0);
            }
            buildItemList(next, false);
            m_step = 0;
            refreshCursor();
            if (m_uiVuveWindow != nullptr) {
                place(m_uiVuveWindow, m_uiSellPage, 298.0f, 660.0f);
                m_uiVuveWindow->fadeTo(1.0f, 0.0f, 0);
            }
            pageIn(m_uiSellPage);
            titleIn(1);
            cursorList = m_uiSellList;
            break;
        case ShopState::QuartzForShardel:
        case ShopState::MasterQuartzShop: {
            const bool master = next == static_cast<std::int32_t>(ShopState::MasterQuartzShop);
            if (m_uiVuveWindow != nullptr) {
                m_uiVuveWindow->setMode(0, shopRate);
            }
            buildItemList(next, false);
            m_step = 0;
            showListPage(m_uiBuyPage, m_uiShopItemList, master ? 7 : 5);
            // showListPage has just put the list at (404, 252); this page wants it elsewhere, so
            // the line has to follow that call.
            place(m_uiShopItemList, m_uiBuyPage, 615.0f, 236.0f);
            // The two shops grey by different rules: master quartz by Vuve and by copies held or
            // set, the other by shardel costs.
            if (master) {
                refreshMasterQuartzList(m_uiShopItemList);
            } else {
                refreshQuartzList(m_uiShopItemList);
            }
            cursorList = m_uiShopItemList;
            break;
        }
        case ShopState::Trade:
        case ShopState::PlainTrade:
        case ShopState::TabbedTrade:
        case ShopState::BreakDown: {
            if (m_uiVuveWindow != nullptr) {
                // Only Trade and PlainTrade hand the shop's rate to the window; the tabbed trade
                // and break down pass 0.
                m_uiVuveWindow->setMode(6, next == static_cast<std::int32_t>(ShopState::Trade) ||
                                                   next == static_cast<std::int32_t>(ShopState::PlainTrade)
                                               ? shopRate
                                               : std::int16_t{0});
            }
            m_lastCharId = -1;
            const bool tabbed = next == static_cast<std::int32_t>(ShopState::TabbedTrade);
            // The tabbed trade fills its own list through buildTradeTabs, while the other three
            // states fill the shared goods list.
            if (tabbed) {
                buildTradeTabs();
            } else {
                buildItemList(next, false);
            }
            m_step = 0;
            m_detailShown = 0;
            UIItem_List* list = tabbed ? m_uiShopItemListTrade : m_uiShopItemList;
            const std::uint16_t command = next == static_cast<std::int32_t>(ShopState::Trade)         ? 10
                                          : next == static_cast<std::int32_t>(ShopState::PlainTrade)  ? 13
                                          : tabbed                                                    ? 12
                                                                                                      : 16;
            showListPage(m_uiTradePage, list, command);
            if (tabbed && m_uiShopItemListTrade != nullptr) {
                // Both lists can sit on the trade page, so the one not in use is hidden; otherwise
                // the two would overlap.
                hide(m_uiShopItemList);
                m_uiShopItemListTrade->show();
                place(m_uiShopItemListTrade, m_uiTradePage, 404.0f, 300.0f);
            } else {
                hide(m_uiShopItemListTrade);
            }
            fade(m_uiTradeWindow, 1.0f, 0.0f, 0);
            // Break down skips refreshTradeList, which reads entry values as trade ids. An empty
            // or missing list shows a text in its place, attached here and detached again in
            // leaveState.
            if (next == static_cast<std::int32_t>(ShopState::BreakDown)) {
                place(m_uiShopItemList, m_uiTradePage, 404.0f, 300.0f);
                const bool empty = m_uiShopItemList == nullptr || m_uiShopItemList->menu.getCount() == 0;
                if (m_uiEmptyText != nullptr) {
                    m_uiEmptyText->setText(tableText(kEmptyListText), 0.0f);
                    m_uiEmptyText->setParent(m_uiTradePage);
                    m_uiEmptyText->moveTo(766.0f, 574.0f, 0.0f, 0);
                    m_uiEmptyText->align = 1;
                    if (empty) {
                        m_uiEmptyText->show();
                    } else {
                        m_uiEmptyText->hide();
                    }
                }
            } else {
                refreshTradeList(list, true);
            }
            cursorList = list;
            break;
        }
        case ShopState::ShardelExchange:
        case ShopState::MedalExchange: {
            const bool medals = next == static_cast<std::int32_t>(ShopState::MedalExchange);
            if (m_uiVuveWindow != nullptr) {
                m_uiVuveWindow->item = kNoItem;
                m_uiVuveWindow->setMode(medals ? 5 : 1, shopRate);
            }
            buildItemList(next, false);
            prepareExchange(medals);
            pageIn(m_uiExchangePage);
            titleIn(medals ? 15 : 2);
            cursorList = nullptr;
            // The exchange window is not a list, so the cursor is pointed here and cursorList
            // stays null to skip the pointing at the end.
            pointCursorAt(m_uiExchangeWindow, kCursorTime, 0.0f, 0.0f, kEaseOut);
            break;
        }
        // The inn has no page of its own: the window hangs on the root and fades in while the
        // cursor fades out. Its step starts at 4, not 0.
        case ShopState::Inn:
            if (m_uiVuveWindow != nullptr) {
                m_uiVuveWindow->item = kNoItem;
                m_uiVuveWindow->setMode(1, 0);
                place(m_uiVuveWindow, m_uiRoot, 298.0f, 660.0f);
                m_uiVuveWindow->fadeTo(0.0f, 0.0f, 0);
                m_uiVuveWindow->fadeTo(1.0f, kPageTime, kEaseInOut);
            }
            fade(m_uiCursor, 0.0f, kPageTime, kEaseInOut);
            m_step = 4;
            break;
        // These states only reset the selection they share, with -1 for no character. No page or
        // title moves here, and only the lumicore shop builds a list.
        case ShopState::Equip:
        case ShopState::Quartz:
        case ShopState::SlotUpgrade:
        case ShopState::LumicoreShop:
            m_step = 0;
            m_lastCharId = -1;
            m_lumicoreCharacter = -1;
            m_slotCursor = 0;
            if (next == static_cast<std::int32_t>(ShopState::LumicoreShop)) {
                buildItemList(next, false);
            }
            break;
        default: break;
    }
    // Done last, when the list is filled and placed, because the cursor's target is read from the
    // list at this moment.
    if (cursorList != nullptr) {
        pointCursorAt(cursorList, kCursorTime, 0.0f, 0.0f, kEaseOut);
    }
}

// m_state changes before either half runs, so any method called on the way that reads it sees the
// new state. There is no test for an unchanged state: setting the current one again plays its exit
// and entry and rebuilds its list.
void ShopMenuScreen::setState(std::int32_t next) {
    const std::int32_t old = m_state;
    m_state = next;
    m_open = next != static_cast<std::int32_t>(ShopState::Closed);
    leaveState(old);
    enterState(next);
}
