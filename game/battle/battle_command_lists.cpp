// The command lists of the arts, crafts, items, brave orders and the
// giant-robot variants: each is built afresh every frame for the current
// actor, shown in the battle menu with names, cost texts, icons and greyed
// entries, and the highlighted entry's help line and AT delay follow the
// cursor; a choice becomes the actor's prepared action.
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_efficacy_summary.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_menu.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/script/kx3_script.h"
#include "game/tables/battle_table.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/text_tables.h"

namespace {

// Carries a command from a list of ids to the actor's prepared action. buildCommandList fills the
// list, openCommandList turns it into menu rows, and handleCommandList and showCommandHelp map the
// menu's answer back to an entry. The link between them is the list index stored in each row, so
// the list handed to the later calls must have the same order as the one the menu was opened with.
// Highlighting and choosing both write the current actor's action and magic data and then refresh
// the delay preview, so backing out has to drop that action again.
constexpr std::int32_t kCraftList = 1;
constexpr std::int32_t kItemList = 2;
constexpr std::int32_t kArtsList = 5;
constexpr std::int32_t kOrderList = 7;
constexpr std::int32_t kVariantList = 12;
constexpr std::uint32_t kUsableInBattle = 0x10;
constexpr std::uint32_t kRobotItem = 0x400000;
constexpr std::uint16_t kGreyedItem = 40;
constexpr std::uint32_t kItemBlockFlag = 0x1;
constexpr std::uint16_t kFreeOrder = 580;
constexpr std::int32_t kFreeOrderIcon = 65530;
constexpr std::int32_t kBlockedCraftIcon = 25;
constexpr std::int32_t kMenuRow = 10402;
constexpr std::int16_t kMenuRows = 10;
// Entry flags of the states: usable, greyed (dimmed and refused), flagged by
// the item-flag list (greyed, with the refusal's message).
constexpr std::uint32_t kUsableEntry = 0;
constexpr std::uint32_t kGreyedEntry = 0x3;
constexpr std::uint32_t kFlaggedEntry = 0x13;
constexpr std::uint16_t kUseItemAction = 3;
constexpr std::int32_t kBlockedArtsText = 938;
// The arts a character's blocked list can hold back, and the item-flag
// bit that gives an item its flagged state.
constexpr std::uint8_t kBlockableArts = 21;
constexpr std::uint32_t kFlaggedItemBit = 0x1;

// Null for a missing text lets the caller leave the help empty; the OrEmpty form is for titles and
// format strings, which need a real string.
const char* listText(std::int32_t id) { return BattleProc::findText(id, false); }
const char* listTextOrEmpty(std::int32_t id) { return BattleProc::findText(id, true); }

bool isItemKind(std::int32_t kind) { return kind == kItemList; }

// Returns null when the app, the table or the row is missing.
const MagicRow* findMagicRow(std::uint16_t id) {
    const KX3App* app = getApp();
    const MagicTable* table = app != nullptr ? app->getTables().magic : nullptr;
    return table != nullptr ? table->find(id) : nullptr;
}

// The AI script's "CheckAlgoUse" with the craft's id: an enemy-side actor
// may use the craft unless the function answers 0 (no function: it may).
bool checkAlgoUse(const BattleCharWork* actor, std::uint16_t id) {
    ScriptScn* script = actor->scriptObject;
    if (script == nullptr || !script->hasFunction("CheckAlgoUse")) {
        return true;
    }
    script->setVar(0, id);
    // Preset to 1 so that a function which sets no answer counts as permission.
    script->m_intResult = 1;
    BattleProc::runHook(*script, "CheckAlgoUse");
    return script->m_intResult != 0;
}

}  // namespace

const char* BattleProc::findText(std::int32_t id, bool orEmpty) {
    const KX3App* app = getApp();
    const TextTable* table = app != nullptr ? app->getTables().text : nullptr;
    const char* found = table != nullptr ? table->find(id) : nullptr;
    // Reads as found, else an empty string if orEmpty is set, else null.
    return found != nullptr ? found : orEmpty ? "" : nullptr;
}

// The list is emptied before anything is checked, so a missing actor or item manager yields an
// empty list and not the entries of an earlier call.
void BattleProc::buildCommandList(std::int32_t kind, CommandList& out) {
    (void)out.reset();
    BattleCharWork* actor = getCurrentActor();
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (actor == nullptr) {
        return;
    }
    // The count matters for items alone and the grant kind for brave orders alone; the other kinds
    // pass 0 for both.
    auto add = [&](std::int16_t owner, std::uint16_t id, std::int32_t count, std::int32_t grant) {
        CommandEntry entry;
        entry.owner = owner;
        entry.id = id;
        entry.count = count;
        entry.grantKind = grant;
        (void)out.pushBack(entry);
    };
    const std::int16_t self = static_cast<std::int16_t>(actor->getCharId());
    switch (kind) {
    case kArtsList:
        for (const std::uint16_t id : actor->sCraftIds) {
            add(self, id, 0, 0);
        }
        return;
    case kCraftList:
    case kVariantList: {
        Zizuz::PArray<BattleCharWork::CraftPair> pairs;
        // The owner comes from the pair and not from the actor, because canIssue is later asked
        // with that owner.
        for (const BattleCharWork::CraftPair& pair : actor->usableCraftPairs(pairs)) {
            add(static_cast<std::int16_t>(pair.charId), pair.actionId, 0, 0);
        }
        return;
    }
    case kItemList:
        if (items == nullptr) {
            return;
        }
        items->sortItem(resultItems);
        for (const ItemStack& stack : resultItems) {
            const ItemData* row = items->getItemData(stack.itemId, 0, true);
            // Used-up stacks, unknown items and items not usable in battle are left out. The
            // giant-robot flag isn't looked at here but when the menu is filled, so an item list
            // can hold more entries than the menu shows.
            if (stack.count != 0 && row != nullptr && (row->action.flags & kUsableInBattle) != 0) {
                add(self, stack.itemId, static_cast<std::int32_t>(stack.count), 0);
            }
        }
        return;
    case kOrderList: {
        Zizuz::PArray<AvailableOrder> orders;
        for (const AvailableOrder& order : collectBraveOrders(orders)) {
            // Sources 1 to 3 are kept as the grant kind, which picks the colour of the name; any
            // other source becomes 0.
            add(order.charId, static_cast<std::uint16_t>(order.orderId), 0, order.source >= 1 && order.source <= 3
                                                                                  ? order.source
                                                                                  : 0);
        }
        return;
    }
    default:
        return;
    }
}

// Fills the menu first, then places and opens it, and finally shows the help of the highlighted
// entry. Entries that don't fit the battle or have no action row are skipped, yet the rest keep
// their original list index as row data, so a choice still finds the right entry.
void BattleProc::openCommandList(std::int32_t kind, const CommandList& list) {
    BattleCharWork* actor = getCurrentActor();
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (actor == nullptr || battleMenu == nullptr || actor->aiWork == nullptr) {
        return;
    }
    const bool listMode = robotArtsMode != 0 || robotCraftMode != 0;
    const bool vardan = isVardanBattle();
    (void)battleMenu->create(app != nullptr ? &app->windowLists[0] : nullptr);
    battleMenu->style = 1;
    BattleEfficacySummary efficacy;
    efficacy.collect(*this);
    // The second tab: cooked dishes, support arts and S-crafts; one tab
    // (giant-robot battles) or none holds everything on the first.
    const bool twoTabs = !vardan && !listMode && (kind == kCraftList || kind == kItemList || kind == kArtsList);
    bool mark = false;
    // Ends up as the name of the last entry added, which serves as the title of the variant list;
    // it stays empty if nothing was added.
    const char* lastName = "";
    for (std::uint32_t n = 0; n < list.count(); ++n) {
        const CommandEntry& entry = list[n];
        ParamText cost;
        std::uint32_t state = kUsableEntry;
        std::int32_t icon = -1;
        std::int32_t rank = 1;
        std::uint8_t tab = 0;
        // A variant list is treated as arts or crafts according to the active robot mode; arts are
        // tested first, so they win if both modes are set.
        const bool arts = kind == kArtsList || (kind == kVariantList && robotArtsMode != 0);
        const bool crafts = kind == kCraftList || (kind == kVariantList && robotCraftMode != 0);
        if (isItemKind(kind)) {
            const ItemData* row = items != nullptr ? items->getItemData(entry.id, 0, true) : nullptr;
            // A missing item manager gives a null row and is caught here, which is why items is
            // used freely further down. The last test keeps robot items to giant-robot battles and
            // ordinary items to the others.
            if (row == nullptr || (row->action.flags & kUsableInBattle) == 0 ||
                ((row->action.flags & kRobotItem) != 0) != vardan) {
                continue;
            }
            mark = row->action.category >= 211 && row->action.category <= 215;
            tab = twoTabs && mark ? 1 : 0;
            if (!vardan && items->testItemInfoFlags(entry.id, kFlaggedItemBit)) {
                state = kFlaggedEntry;
            }
            // Any pending drop leads in here, but the item is greyed only by the battle flag or by
            // a drop of the item itself: drops 12 and 40 grey item 40, while 12 alone leaves its
            // state as it was, flagged or usable.
            if (!vardan && entry.id == kGreyedItem &&
                ((battleFlags & kItemBlockFlag) != 0 || pendingDrops.count() != 0)) {
                bool pending = (battleFlags & kItemBlockFlag) != 0;
                for (const std::uint32_t drop : pendingDrops) {
                    pending = pending || drop == kGreyedItem;
                }
                state = pending ? kGreyedEntry : state;
            }
            cost.appendf("%2d", entry.count);
            icon = items->getItemIconId(row->action.category, row);
            (void)battleMenu->addBattleMenuItem(row->action.name.c_str(), cost.c_str(), static_cast<std::int64_t>(n),
                                                tab, icon, state | (mark ? BattleMenuEntry::kMarked : 0u), rank);
            lastName = row->action.name.c_str();
            continue;
        }
        // The actor must have an action row for the id; entries without one don't appear at all,
        // not even greyed.
        const BattleActionRow* row = actor->aiWork->findAction(entry.id);
        if (row == nullptr) {
            continue;
        }
        ActionCosts costs;
        // Gives two results: whether the actor can pay, and the costs printed below. The tests
        // that follow mostly take usability away, except for order 580, where canIssue replaces
        // this answer.
        bool usable = actor->aiWork->canPayCost(row, &costs, 0);
        if (row->data.hasEffect(223) && actor->magicWork != nullptr && actor->magicWork->actionMode != 0) {
            usable = false;
        }
        const std::uint8_t category = row->data.category;
        if (arts) {
            // The number is padded to four places, so a cost of 30 reads "EP  30" and the costs
            // line up.
            cost.appendf("%s%4d", "EP", costs.ep);
            const MagicRow* magic = findMagicRow(entry.id);
            icon = ItemManager::getMagicIconId(magic);
            mark = category != 22 && !listMode;
            const std::uint8_t element = row->data.element;
            // The blocked list is consulted for category 21 alone; arts of other categories stay
            // usable even if their id is on it.
            if (category == kBlockableArts && actor->isCraftBlocked(entry.id)) {
                usable = false;
            }
            // Only arts get a rank from their element; every other entry keeps rank 1.
            rank = efficacy.getRank(element);
            tab = twoTabs && category == 22 ? 1 : 0;
        } else if (crafts) {
            const MagicRow* magic = findMagicRow(entry.id);
            icon = ItemManager::getMagicIconId(magic);
            if (category == 23 || category == 30 || category == 32) {
                mark = false;
            } else if (category == 31) {
                mark = true;
            }
            mark = mark && !listMode;
            tab = twoTabs && category == 31 ? 1 : 0;
            if (actor->isEnemy() && !checkAlgoUse(actor, entry.id)) {
                usable = false;
            }
            if (category == 23) {
                cost.appendf("%s%4d", "EP", costs.ep);
                const std::int32_t restriction = actor->actionBlockReason(row->data);
                // Reasons 1 and 2 and the blocked list all grey the craft and swap its icon;
                // showCommandHelp has a separate text for each of the three.
                if (actor->isCraftBlocked(entry.id) || restriction == 1 || restriction == 2) {
                    usable = false;
                    icon = kBlockedCraftIcon;
                }
            } else if (category == 32) {
                if (entry.id != kFreeOrder) {
                    cost.appendf("%s%4d", "BP", costs.bp);
                } else {
                    // Order 580 shows no cost, and canIssue alone decides whether it is usable,
                    // whatever canPayCost said. Without a brave order object nothing stands in its
                    // way.
                    usable = braveOrder == nullptr || braveOrder->canIssue(entry.owner, static_cast<std::int16_t>(entry.id));
                }
            } else if (row->costKind == 2) {
                cost.appendf("%s%4d", "EP", costs.ep);
            } else {
                cost.appendf("%s%4d", "CP", costs.cp);
            }
        } else if (kind == kOrderList) {
            mark = false;
            if (entry.id == kFreeOrder) {
                usable = braveOrder == nullptr || braveOrder->canIssue(entry.owner, static_cast<std::int16_t>(entry.id));
                icon = kFreeOrderIcon;
            } else {
                // Other orders need both enough points and canIssue's consent.
                usable = usable && (braveOrder == nullptr || braveOrder->canIssue(entry.owner, static_cast<std::int16_t>(entry.id)));
                icon = entry.owner;
                cost.appendf("BP%2d ", costs.bp);
            }
        }
        ParamText name;
        if (kind == kOrderList) {
            // Grant kinds 1 and 2 share 232, kind 3 gets 234 and the rest 0. Without an app the
            // width is 0 as well, so an order of kind 3 has its name prefixed with "#0x#234I#0x".
            const std::int32_t colour = entry.grantKind == 1 || entry.grantKind == 2 ? 232
                                        : entry.grantKind == 3                        ? 234
                                                                                      : 0;
            const std::int32_t width = app != nullptr ? -static_cast<std::int32_t>(KX3App::kIconCell * 1.2f) : 0;
            name.appendf("#%dx#%dI#%dx%s", width, colour, 0, row->data.name.c_str());
        } else {
            name.append(row->data.name.c_str());
        }
        // Outside the item list there are just two states; the flagged one with its own message is
        // given to items alone.
        state = usable ? kUsableEntry : kGreyedEntry;
        (void)battleMenu->addBattleMenuItem(name.c_str(), cost.c_str(), static_cast<std::int64_t>(n), tab, icon,
                                            state | (mark ? BattleMenuEntry::kMarked : 0u), rank);
        lastName = row->data.name.c_str();
    }
    // These defaults are what openMenu receives when the layout row can't be found.
    std::int32_t x = -1;
    std::int32_t y = 0;
    std::int32_t width = -1;
    std::int16_t rows = kMenuRows;
    // The robot variants ignore the layout table: a single row at a fixed place, with the
    // remembered cursor cleared so that a position from another list isn't carried over.
    if (listMode) {
        x = 500;
        y = 650;
        rows = 1;
        battleMenu->clearCursorMemory();
    } else if (const BattleUIData* row = battleTable != nullptr ? battleTable->find(kMenuRow) : nullptr) {
        y = row->layout[9];
        width = row->layout[2];
    }
    const char* title = "";
    switch (kind) {
    case kCraftList:
        title = listTextOrEmpty(1001);
        battleMenu->addTabSprite(10409);
        if (!vardan) {
            // The second tab's sprite is added only outside giant-robot battles, in step with
            // twoTabs; the arts list there gets no tab sprite at all.
            battleMenu->addTabSprite(10410);
        }
        break;
    case kItemList:
        title = listTextOrEmpty(1003);
        battleMenu->addTabSprite(10411);
        if (!vardan) {
            battleMenu->addTabSprite(10412);
        }
        break;
    case kArtsList:
        title = listTextOrEmpty(vardan ? 1004 : 1002);
        if (!vardan) {
            battleMenu->addTabSprite(10407);
            battleMenu->addTabSprite(10408);
        }
        break;
    case kOrderList:
        title = listTextOrEmpty(1005);
        break;
    default:
        title = lastName;
        break;
    }
    battleMenu->openMenu(x, y, width, -1, rows, ListMenu::kCancellable, kind, title, false, true);
    // Needed here because handleCommandList refreshes the help only after the cursor has moved;
    // without this call the first entry would open with no help and no prepared action.
    showCommandHelp(kind, list);
}

// Returns the menu's own result, or kNoResult when the menu, the actor or the chosen entry can't
// be used. Negative results mean that nothing was chosen.
std::int32_t BattleProc::handleCommandList(std::int32_t kind, const CommandList& list) {
    BattleCharWork* actor = getCurrentActor();
    if (battleMenu == nullptr || actor == nullptr) {
        return ListMenu::kNoResult;
    }
    const std::int32_t result = battleMenu->getResult();
    if (result == ListMenu::kCancelled) {
        if (isVardanBattle()) {
            countPartnerPreview(false);
        }
        // Highlighting has already given the actor an action, so cancelling must withdraw it as
        // well as step back.
        commandStep = 1;
        dropAction(actor);
        return result;
    }
    if (result == BattleMenu::kRefusedResult) {
        // Cleared so that one refusal is reported once and not again on the next call; the list
        // stays open for another choice.
        battleMenu->result = ListMenu::kNoResult;
        return result;
    }
    if (result < 0) {
        if (battleMenu->cursorMoved != 0) {
            showCommandHelp(kind, list);
        }
        return result;
    }
    // Must be read before closeBattleMenu. The value is the list index and not the row number, and
    // it is checked against the current list before use.
    const std::int64_t chosen = battleMenu->getResultData();
    if (chosen < 0 || static_cast<std::uint64_t>(chosen) >= list.count() || actor->aiWork == nullptr ||
        actor->magicWork == nullptr) {
        return ListMenu::kNoResult;
    }
    const CommandEntry& entry = list[static_cast<std::uint32_t>(chosen)];
    MagicData prepared;
    // Starts out blank, so if no row is found the actor gets an empty record and not leftovers of
    // the previous action.
    prepared.clear();
    const BattleActionRow* current = nullptr;
    if (isItemKind(kind)) {
        KX3App* app = getApp();
        const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
        const ItemData* row = items != nullptr ? items->getItemData(entry.id, 0, true) : nullptr;
        // Every item goes through a general "use" action: 3 normally, and in giant-robot battles
        // 15064 on page 2 of the press commands, otherwise 15063. The record handed to the actor
        // is the item's own, with timeA and timeB taken from that action.
        const std::uint16_t use = isVardanBattle() ? (pressCmd != nullptr && pressCmd->page == 2 ? 15064 : 15063)
                                                   : kUseItemAction;
        current = actor->aiWork->findAction(use);
        if (row != nullptr) {
            prepared = row->action;
        }
        if (current != nullptr) {
            prepared.timeA = current->data.timeA;
            prepared.timeB = current->data.timeB;
        }
    } else {
        current = actor->aiWork->findAction(entry.id);
        if (current != nullptr) {
            prepared = current->data;
        }
    }
    actor->aiWork->setAction(current);
    actor->magicWork->setTableData(prepared, true);
    // Comes after both the action and its data are in place, so that the preview belongs to the
    // chosen entry.
    previewActionDelay();
    closeBattleMenu();
    commandStep = 22;
    commandCursor = 0;
    return result;
}

// Does more than show text: the highlighted entry becomes the actor's action and data, so that the
// delay preview follows the cursor before anything is chosen.
void BattleProc::showCommandHelp(std::int32_t kind, const CommandList& list) {
    BattleCharWork* actor = getCurrentActor();
    KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (battleMenu == nullptr || actor == nullptr || actor->aiWork == nullptr || actor->magicWork == nullptr) {
        return;
    }
    const std::int32_t highlighted = battleMenu->getCursorValue();
    // With nothing valid highlighted, as in an empty tab, the help is blanked and the action
    // dropped, so no preview of an earlier entry stays behind.
    if (highlighted < 0 || static_cast<std::uint32_t>(highlighted) >= list.count()) {
        battleMenu->setHelpText("");
        dropAction(actor);
        return;
    }
    const CommandEntry& entry = list[static_cast<std::uint32_t>(highlighted)];
    ComposedText help;
    MagicData record;
    record.clear();
    if (isItemKind(kind)) {
        const ItemData* row = items != nullptr ? items->getItemData(entry.id, 0, true) : nullptr;
        if (row != nullptr) {
            record = row->action;
            items->getItemHelpStr(entry.id, 0, &help);
        }
        actor->aiWork->setAction(actor->aiWork->findAction(kUseItemAction));
    } else {
        const BattleActionRow* row = actor->aiWork->findAction(entry.id);
        if (row != nullptr) {
            record = row->data;
            const std::uint8_t category = row->data.category;
            // The text serves as a format string with the action's name as its argument, hence the
            // lookup that falls back to an empty string.
            auto withName = [&](std::int32_t id) { help.appendf(listTextOrEmpty(id), row->data.name.c_str()); };
            if (category == 23) {
                // The order decides which text wins: a craft with reason 1 that is also on the
                // blocked list shows 1077 and not 1075.
                const std::int32_t restriction = actor->actionBlockReason(row->data);
                if (restriction == 1) {
                    withName(1077);
                } else if (restriction == 2) {
                    withName(1076);
                } else if (actor->isCraftBlocked(entry.id)) {
                    withName(1075);
                } else if (items != nullptr) {
                    items->getMagicHelpStr(&row->data, 0, &help, false);
                }
            } else if (category == kBlockableArts && actor->isCraftBlocked(entry.id)) {
                // Each blocked art has its own text at 938 plus its id, so id 20 reads text 958.
                // If there is none, the help stays empty.
                if (const char* blocked = listText(kBlockedArtsText + entry.id)) {
                    help.append(blocked);
                }
            } else if (!(row->data.hasEffect(223) && actor->magicWork->actionMode != 0)) {
                if (items != nullptr) {
                    items->getMagicHelpStr(&row->data, 0, &help, false);
                }
            } else {
                // Reached by actions with effect 223 while an action mode is on, the same
                // condition that greys the entry in openCommandList.
                withName(1576);
            }
        }
        actor->aiWork->setAction(row);
    }
    battleMenu->setHelpText(help.c_str());
    // If no row was found the record is still blank, which overwrites the data of the entry
    // highlighted before.
    actor->magicWork->setTableData(record, true);
    previewActionDelay();
}
