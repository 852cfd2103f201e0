// The shop's frame: the right stick's hold counters, the lit command's
// pulse, the message window that takes the frame, the page handlers, the
// command column and the help line.
#include <cmath>
#include <cstdio>
#include <cstring>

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
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_tgt_list.h"
#include "game/ui/ui_wave.h"

using namespace ShopUi;

namespace {

// Runs the shop for one frame. update() refreshes the stick counters and then, for an open shop,
// the pulse, the timer and the script thread; an open message window ends the frame there.
// Otherwise the target selection or the current state's handler runs, and the widgets are updated
// last, so they pick up what it changed. A handler can close the shop, which is why isShopOpen()
// is asked again afterwards. The counters in m_stickHold feed scrollTargetList(), while
// updateHelpText() derives the help line from the state and the cursor.
constexpr float kStickThreshold = 0.55f;

// The help text of each command on the command column.
constexpr std::int32_t kCommandHelp[ShopMenuScreen::kCommandCount] = {384, 385, 386, 387, 397, 388, 389, 390, 391,
                                                                      392, 393, 394, 395, 398, 399, 400, 401};

// Turns a hold counter into key repeat: it fires on the first update of a hold and then on every
// second one from the 15th, so on 1, 15, 17, 19. It counts updates, not seconds.
bool fires(std::uint32_t held) { return held == 1 || (held > 14 && (held & 1) != 0); }

}  // namespace

void ShopMenuScreen::update(float dt) {
    ++m_updates;
    KX3App* app = getApp();
    if (app != nullptr) {
        Zizuz::Math::Vector3 stick;
        (void)app->getStickVector(stick, 1, false, 0, nullptr);
        // Slot 0 stands for positive Y, 1 for positive X, 2 for negative Y and 3 for negative X. Y
        // is tested first, so a diagonal such as (0.7, 0.7) counts for slot 0 alone. With -1 no
        // slot matches and the loop clears all four.
        std::int32_t held = -1;
        if (stick.getY() > kStickThreshold) {
            held = 0;
        } else if (stick.getY() < -kStickThreshold) {
            held = 2;
        } else if (stick.getX() < -kStickThreshold) {
            held = 3;
        } else if (stick.getX() > kStickThreshold) {
            held = 1;
        }
        // Runs even while the shop is closed, so a direction held since before the opening has a
        // count above 1 and is not taken for a new press.
        for (std::int32_t n = 0; n < 4; ++n) {
            m_stickHold[n] = n == held ? m_stickHold[n] + 1 : 0;
        }
    }
    if (!isShopOpen() || app == nullptr) {
        return;
    }
    m_blinkTime += dt;
    if (m_blinkTime >= 2.0f) {
        m_blinkTime -= 2.0f;
    }
    // Folds the 2 second cycle into a ramp from 0 to 1 and back, which the cosine smooths into a
    // level between 0.4 and 0.8: 0.5 s gives 0.6, 1 s gives 0.8, 1.5 s gives 0.6 again.
    const float t = m_blinkTime < 1.0f ? m_blinkTime : 2.0f - m_blinkTime;
    m_blinkLevel = 0.4f + 0.4f * (1.0f - std::cos(3.14159265f * t)) * 0.5f;
    if (m_litCommand != nullptr) {
        m_litCommand->addColorTo(m_blinkLevel, m_blinkLevel, m_blinkLevel, m_blinkLevel, 0.0f, 0);
    }
    (void)updateTimer(dt);
    if (m_scriptThread.isRunning()) {
        m_scriptThread.update(dt);
    }
    // Sampled before the handlers, so an animation that a handler starts now counts from the next
    // update.
    m_inputLocked = isAnimating() ? 1 : 0;
    // The message window owns the frame: even the press that closes it returns here, so that press
    // cannot also act on the page below. The widgets are not updated meanwhile.
    if (app->isSystemMessageOpen(false)) {
        if (isActionTriggered(kDecide, 1) || isActionTriggered(kCancel, 1)) {
            app->closeSystemMessage();
        }
        return;
    }
    if (m_targetStep != 0) {
        updateTargetSelect();
    } else {
        switch (state()) {
            case ShopState::Command: updateCommandList(); break;
            case ShopState::Buy:
                // Bargain is tested first, so goods with both bits go to updateBargainBuy();
                // missing goods end in the plain updateBuy().
                if (m_shopGoods != nullptr && (m_shopGoods->values[0] & kBargainKind) != 0) {
                    updateBargainBuy();
                } else if (m_shopGoods != nullptr && (m_shopGoods->values[0] & kCharacterKind) != 0) {
                    updateCharacterBuy();
                } else {
                    updateBuy();
                }
                break;
            case ShopState::Sell: updateSell(); break;
            case ShopState::MasterQuartzShop: updateMasterQuartzShop(); break;
            case ShopState::MedalShop: updateMedalShop(); break;
            case ShopState::Inn: updateInn(); break;
            case ShopState::Trade:
            case ShopState::PlainTrade: updateTrade(true); break;
            case ShopState::TabbedTrade: updateTrade(false); break;
            case ShopState::BreakDown: updateBreakDown(); break;
            case ShopState::ShardelExchange: updateShardelExchange(); break;
            case ShopState::MedalExchange: updateMedalExchange(); break;
            case ShopState::QuartzForShardel: updateQuartzForShardel(); break;
            case ShopState::SlotUpgrade: updateSlotUpgrade(dt); break;
            case ShopState::Closed: break;
            default:
                // States 13 and 15 run no handler here, while other states without a case of their
                // own, such as LumicoreShop, are treated as list pages.
                if (m_state != 13 && m_state != 15) {
                    updateListPage();
                }
                break;
        }
        if (isShopOpen()) {
            updateHelpText();
        }
    }
    if (isShopOpen()) {
        m_firstUpdateDone = 1;
        updateUIItems(dt);
        updateBackItems(dt);
    }
}

// Command 2 is blocked when the goods have the exchange bit and flag 867 is set; 5, 6 and 8 depend
// on their flag alone. updateCommandList() names the same four ids to dim their buttons, so a new
// case here has to be added there, or a refused command would look available.
bool ShopMenuScreen::commandBlocked(std::uint16_t command) const {
    KX3App* app = getApp();
    if (app == nullptr) {
        return false;
    }
    switch (command) {
        case 2: return m_shopGoods != nullptr && (m_shopGoods->values[0] & kExchangeKind) != 0 && app->checkFlag(867);
        case 5: return app->checkFlag(869);
        case 6: return app->checkFlag(865);
        case 8: return app->checkFlag(866);
        default: return false;
    }
}

void ShopMenuScreen::updateCommandList() {
    KX3App* app = getApp();
    // colorTo() takes an alpha too; passing the root's keeps the buttons in step with its fade.
    const float alpha = m_uiRoot != nullptr ? m_uiRoot->getWorldAlpha(true) : 1.0f;
    for (const std::uint16_t command : {std::uint16_t{2}, std::uint16_t{5}, std::uint16_t{6}, std::uint16_t{8}}) {
        if (UIItem_Sprite* button = m_uiCommand[command]) {
            const float c = commandBlocked(command) ? 0.5f : 1.0f;
            button->colorTo(c, c, c, alpha, 0.0f, 0);
        }
    }
    if (isActionTriggered(kCancel, 1)) {
        playSe(kSeCancel);
        (void)close();
        return;
    }
    if (isActionTriggered(kDecide, 1)) {
        // Saved before the checks, so the row of a refused command is remembered as well.
        m_savedCommandCursor = m_commandCursor;
        const std::uint16_t command = commandUnderCursor();
        if (command >= kCommandCount || commandBlocked(command)) {
            playSe(kSeRefused);
            return;
        }
        playSe(kSeDecide);
        if (command == kCloseCommand) {
            (void)close();
            return;
        }
        // Indexed by command id, not by row in the list: command 5 leads to state 6, command 9 to
        // state 5.
        static constexpr std::int32_t kStates[kCommandCount] = {1, 2, 3, 4, -1, 6, 8, 7, 9, 5, 10, 11, 12, 14, 16, 17, 18};
        setState(kStates[command]);
        return;
    }
    const std::uint32_t count = m_commandList.count();
    // An empty list has to stop here, since count - 1 below would wrap round to a huge unsigned
    // value.
    if (app == nullptr || count == 0) {
        return;
    }
    const std::uint32_t before = m_commandCursor;
    bool moved = false;
    // Actions 12 and 14 step back and forward with wrapping: among 5 commands, row 0 goes to 4 and
    // row 4 to 0. Actions 15 and 13 jump to the first and last row.
    if (app->isPadAction(12, 2, true)) {
        m_commandCursor = m_commandCursor == 0 ? count - 1 : m_commandCursor - 1;
        moved = true;
    } else if (app->isPadAction(14, 2, true)) {
        m_commandCursor = m_commandCursor + 1 >= count ? 0 : m_commandCursor + 1;
        moved = true;
    } else if (app->isPadAction(15, 2, true)) {
        m_commandCursor = 0;
        moved = true;
    } else if (app->isPadAction(13, 2, true)) {
        m_commandCursor = count - 1;
        moved = true;
    }
    if (!moved) {
        return;
    }
    playSe(kSeCursor);
    const std::uint16_t id = commandUnderCursor();
    UIItem* button = id < kCommandCount ? m_uiCommand[id] : nullptr;
    pointCursorAt(button, kCursorTime, 20.0f, 0.0f, 2);
    // After a jump to the row already chosen, or with a single command, old and new button are the
    // same sprite, so the lighting is left alone.
    if (m_commandCursor != before) {
        const std::uint16_t old = before < count ? m_commandList[before] : kCommandCount;
        lightCommand(button, old < kCommandCount ? m_uiCommand[old] : nullptr);
    }
}

void ShopMenuScreen::scrollTargetList() {
    UIItem_TgtList* list = m_uiTargetList;
    if (list == nullptr || list->isBusy()) {
        return;
    }
    const std::int32_t n = static_cast<std::int32_t>(list->count());
    const std::int32_t p = list->m_visible;
    // The highest row that can stand at the top: 10 entries with 4 visible give 6, and a list that
    // fits gives 0.
    const std::int32_t last = n < p ? 0 : n - p;
    const std::int32_t r = list->m_top;
    std::int32_t next = r;
    // A fresh press at an end wraps to the other end, whereas a repeat stops there, so holding the
    // stick does not circle the list. Sideways steps of 4 do not wrap; the clamp below turns 5 + 4
    // = 9 into 6 when last is 6.
    if (fires(m_stickHold[0])) {
        next = r == 0 ? (m_stickHold[0] == 1 ? last : 0) : r - 1;
    } else if (fires(m_stickHold[2])) {
        next = r >= last ? (m_stickHold[2] == 1 ? 0 : last) : r + 1;
    } else if (fires(m_stickHold[3])) {
        next = r - 4;
    } else if (fires(m_stickHold[1])) {
        next = r + 4;
    } else {
        return;
    }
    next = next < 0 ? 0 : next > last ? last : next;
    playSe(kSeCursor);
    if (next != r) {
        list->scrollTo(next, 0);
    }
}

void ShopMenuScreen::updateHelpText() {
    KX3App* app = getApp();
    if (m_uiHelpText == nullptr || app == nullptr) {
        return;
    }
    // Stays empty unless a case below fills it, which blanks the line on pages without help.
    ComposedText help;
    if (m_uiGuideText != nullptr) {
        m_uiGuideText->setText("", 0.0f);
    }
    switch (state()) {
        case ShopState::Command: {
            const std::uint16_t command = commandUnderCursor();
            if (command < kCommandCount) {
                const TableTextArg args[] = {TableTextArg::of(m_shopTitle != nullptr ? m_shopTitle->values[0] : 0)};
                // The shop title counts as an argument for command 11 alone; the others are
                // formatted with none.
                help.appendFormat(tableText(kCommandHelp[command]), args, command == 11 ? 1u : 0u);
            }
            break;
        }
        case ShopState::Buy:
        case ShopState::MedalShop:
            if (m_uiGuideText != nullptr) {
                const std::int32_t guide = m_isIngredient != 0 ? (m_detailShown != 0 ? 423 : 422)
                                           : cursorEntry(m_uiShopItemList) != nullptr ? 421
                                                                                      : 0;
                if (guide != 0) {
                    char expanded[512] = {};
                    const char* text = tableText(guide);
                    // Text 423 skips the tag expansion. It and any text whose expansion fails are
                    // copied as they are, cut to 511 bytes if longer.
                    if (guide == 423 || !app->expandButtonTags(expanded, sizeof expanded, text, false)) {
                        std::snprintf(expanded, sizeof expanded, "%s", text);
                    }
                    m_uiGuideText->setText(expanded, 0.0f);
                    m_uiGuideText->moveTo(guide == 423 ? 1514.0f : guide == 422 ? 1234.0f : 1490.0f, 173.0f, 0.0f, 0);
                } else {
                    m_uiGuideText->moveTo(1920.0f, 173.0f, 0.0f, 0);
                }
            }
            [[fallthrough]];
        case ShopState::Sell:
        case ShopState::QuartzForShardel:
        case ShopState::MasterQuartzShop:
        case ShopState::LumicoreShop: {
            UIItem_List* list = m_state == static_cast<std::int32_t>(ShopState::Sell) ? m_uiSellList : m_uiShopItemList;
            const std::uint16_t item = cursorItem(list);
            // Buy and MedalShop arrive here through the fallthrough but are shut out by the state
            // tests, so their help line stays empty.
            if (item != kNoItem && items() != nullptr &&
                m_state != static_cast<std::int32_t>(ShopState::Buy) &&
                m_state != static_cast<std::int32_t>(ShopState::MedalShop)) {
                items()->getItemHelpStr(item, 0, &help);
            }
            break;
        }
        case ShopState::Trade:
        case ShopState::TabbedTrade:
        case ShopState::PlainTrade:
        case ShopState::BreakDown: {
            UIItem_List* list =
                m_state == static_cast<std::int32_t>(ShopState::TabbedTrade) ? m_uiShopItemListTrade : m_uiShopItemList;
            const ListMenuEntry* entry = cursorEntry(list);
            const TradeTable* trades = app->getTradeTable();
            std::uint16_t product = kNoItem;
            // When breaking down, the entry's value is the item itself; on the trade pages it is a
            // key into the trade table, and an unknown key leaves the help empty.
            if (entry != nullptr && m_state == static_cast<std::int32_t>(ShopState::BreakDown)) {
                product = static_cast<std::uint16_t>(entry->value);
            } else if (entry != nullptr && trades != nullptr) {
                const TradeTable::TradeData* trade = trades->find(static_cast<std::uint16_t>(entry->value));
                product = trade != nullptr ? trade->productId : kNoItem;
            }
            if (product != kNoItem && items() != nullptr) {
                items()->getItemHelpStr(product, 0, &help);
            }
            break;
        }
        case ShopState::ShardelExchange:
            help.append(tableText(457));
            break;
        case ShopState::MedalExchange: help.append(tableText(458)); break;
        default: break;
    }
    // Compared first so that the text is set again just when it changes; a null text counts as
    // empty.
    if (std::strcmp(m_uiHelpText->getText() != nullptr ? m_uiHelpText->getText() : "", help.c_str()) != 0) {
        m_uiHelpText->setText(help.c_str(), 0.0f);
    }
}
