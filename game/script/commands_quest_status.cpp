// Scene commands on the saved game data the story advances: quests and the
// quest screens, characters' levels and pools, the giant-robot equipment,
// the bargain slots, Lumicore overrides, guest members, the cooking notebook
// and the party teams. Operands are always read in full before anything acts.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "game/camp/team_lists.h"
#include "game/modes/infinity/infinity.h"
#include "game/missions/item_manager.h"
#include "game/script/chara_refs.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/inventory_characters.h"
#include "game/script/script_world.h"
#include "game/tables/item_table.h"
#include "game/tables/quest_tables.h"
#include "game/tables/shop_tables.h"
#include "game/tables/status_table.h"
#include "game/title/quest_mgr.h"

namespace ScriptCommands {

namespace {

// Commands turn their operands into calls on the quest manager, the item manager, the team lists
// or the character status, and put answers in script.m_intResult. A quest number passes through
// forSelectedQuests, which runs the operation on one quest or on many. A character number passes
// through chrStatusCommand, which turns it into ids and calls changeCharaStatus for each, where
// the limits are applied. The quest board and the quest report are opened by one operation and
// waited for by another, which returns 0 while the screen is active. battleRunning and setMenuHold
// lie outside the unnamed namespaces, so other code can call them.
constexpr std::uint32_t kEveryQuest = 9998;
constexpr std::uint32_t kNoQuest = 9997;

// The quests a set_quest number selects: one, none (256 and 9997), or every
// quest of the table among 0-255 in rising order (9998). Others are logged.
template <class Action>
void forSelectedQuests(std::uint32_t quest, Action action) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    QuestMgr& quests = app->getQuestManager();
    // Saved quest numbers run from 0 to 255, and a single number is passed on without checking
    // that the table has it.
    if (quest < QuestMgr::kSavedQuests) {
        action(quests, quest);
    } else if (quest == kEveryQuest) {
        const QuestTable* table = quests.getTable();
        // A missing table ends the loop before its first round, so the every-quest number then
        // does nothing and logs nothing.
        for (std::uint32_t n = 0; table != nullptr && n < QuestMgr::kSavedQuests; ++n) {
            // Numbers that have no table row are skipped, so the action does not write progress
            // for quests that do not exist.
            if (table->find(static_cast<std::uint16_t>(n), 1) != nullptr) {
                action(quests, n);
            }
        }
    } else if (quest != QuestMgr::kSavedQuests && quest != kNoQuest) {
        frameworkLog(1, "Error::set_quest() :QuestNo(%d) is invalid! \n", static_cast<int>(quest));
    }
}

// Operations 1 to 6 and 11 change progress, states or bonus points, while 7 to 10 give rewards.
// Operations 8, 10 and 11 do the same work as 7, 9 and 3, but take the quest number from a typed
// operand.
int setQuestCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    // This word is present for every operation, so it is read even when a typed operand replaces
    // it below.
    std::uint32_t quest = thread.readCode<std::uint16_t>(pos);
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    std::uint32_t value = 0;
    switch (op) {
        case 1:
        case 2:
            value = thread.readCode<std::uint16_t>(pos);
            // One byte after the value is stepped over without being read. Leaving this out would
            // make the next command start one byte early.
            pos += 1;
            break;
        case 3:
        case 4:
            value = thread.readCode<std::uint8_t>(pos);
            pos += 1;
            break;
        case 6: value = thread.readCode<std::uint16_t>(pos); break;
        case 8:
        case 10: quest = static_cast<std::uint32_t>(typedInt(script, thread, pos)); break;
        case 11:
            quest = static_cast<std::uint32_t>(typedInt(script, thread, pos));
            value = thread.readCode<std::uint8_t>(pos);
            pos += 1;
            break;
        default: break;
    }
    // The skipped byte is part of the command: it must lie inside the image.
    if (!thread.codeAvailable(pos, 0)) {
        thread.m_codeFault = true;
    }
    // With 0 and numbers above 11 gone, the default branch in the action below stands for
    // operations 9 and 10 only.
    if (thread.m_codeFault || op == 0 || op > 11) {
        return next(thread, pos);
    }
    ScriptFieldMap* field = getFieldMap();
    forSelectedQuests(quest, [&](QuestMgr& quests, std::uint32_t n) {
        switch (op) {
            case 1: quests.addStep(n, value); break;
            case 2: quests.removeStep(n, value); break;
            case 3:
            case 11: quests.setState(n, static_cast<std::uint8_t>(value)); break;
            case 4: quests.clearState(n, static_cast<std::uint8_t>(value)); break;
            case 5: quests.markMissed(n); break;
            case 6: quests.addBonusPoints(n, value); break;
            // When every quest is selected, each round overwrites m_intResult, so the script sees
            // the answer for the highest-numbered quest. The item reward below behaves the same
            // way.
            case 7:
            case 8: script.m_intResult = quests.giveVuveReward(n); break;
            default: {
                const std::uint16_t item = quests.giveItemReward(n);
                script.m_intResult = item;
                // The reward is also handed to the field map, when there is one; the script result
                // does not depend on it.
                if (field != nullptr) {
                    field->setLastQuestRewardItem(item);
                }
                break;
            }
        }
    });
    return next(thread, pos);
}

// Operation 0 opens the board with a list, 1 waits until it is closed, and 2 answers whether the
// rank can go up. The list has a fixed length, so all kListSize entries are read even if fewer are
// wanted.
int questBoardCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    std::uint8_t variant = 0;
    std::uint16_t quests[QuestBoard::kListSize] = {};
    if (op == 0) {
        variant = thread.readCode<std::uint8_t>(pos);
        for (std::uint16_t& quest : quests) {
            quest = thread.readCode<std::uint16_t>(pos);
        }
    }
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    QuestMgr& manager = app->getQuestManager();
    if (op == 0) {
        // The menu hold is set even when busy events keep the board from opening. A later
        // operation 1 then passes at once and can take the hold off again.
        app->setStateFlags(app->getStateFlags() | kMenuHoldBit);
        ScriptEventControl* events = getEventControl();
        if (events == nullptr || !events->isBusy()) {
            manager.getBoard().open(manager.getTable(), variant, quests);
        }
    } else if (op == 1) {
        // The hold bit stays set during the wait, as this return comes before the code that clears
        // it.
        if (manager.getBoard().isActive()) {
            return 0;
        }
        // Outside event mode this command leaves the hold in place, so something else has to clear
        // it.
        if (script.m_eventMode != 0) {
            app->setStateFlags(app->getStateFlags() & ~kMenuHoldBit);
        }
    } else if (op == 2) {
        script.m_intResult = manager.canRankUp(true) ? 1 : 0;
    }
    return next(thread, pos);
}

// Operation 0 opens the report, 1 waits while it is active, 2 asks for an open quest in a chapter,
// and 3 and 4 read the speaker and the grade from the report. Operations other than 0 and 2 have
// no further operands.
int questReportCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    std::uint8_t mode = 0;
    std::uint16_t valueA = 0;
    std::uint16_t chapter = 0;
    std::int32_t valueB = 0;
    if (op == 0) {
        mode = thread.readCode<std::uint8_t>(pos);
        valueA = thread.readCode<std::uint16_t>(pos);
        chapter = thread.readCode<std::uint16_t>(pos);
        valueB = thread.readCode<std::int32_t>(pos);
    } else if (op == 2) {
        chapter = thread.readCode<std::uint16_t>(pos);
    }
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    QuestMgr& manager = app->getQuestManager();
    QuestReport& report = manager.getReport();
    // The chapter is treated as signed, and 0xFFFF becomes -1. The open and the query share this
    // rule, so both receive the same key for the same operand.
    const std::int32_t chapterKey = chapter == 0xFFFF ? -1 : static_cast<std::int16_t>(chapter);
    switch (op) {
        case 0: report.open(mode, valueA, chapterKey, valueB); break;
        case 1:
            if (report.isActive()) {
                return 0;
            }
            break;
        case 2: script.m_intResult = manager.hasOpenQuest(chapterKey) ? 1 : 0; break;
        case 3: script.m_intResult = report.getSpeaker(); break;
        case 4: script.m_intResult = static_cast<std::int32_t>(report.getGrade()); break;
        default: break;
    }
    return next(thread, pos);
}

// Upper limits for the permanent bonuses: this one for maximum HP, the smaller one for the other
// four, which are 16-bit fields.
constexpr std::uint32_t kMaxBonus = 99999;
constexpr std::uint32_t kMaxSmallBonus = 9999;

// There is no test for being down, so this also brings back a character with 0 HP.
void refillHp(KX3App::CharacterStatus& status) { status.hp = status.maxHp; }

// A character who still has HP keeps it; one at 0 or below gets exactly 1.
void reviveIfDown(KX3App::CharacterStatus& status) {
    if (status.hp <= 0) {
        status.hp = 1;
    }
}

// The limit is applied before the value is narrowed. With a maximum of 200, 70000 gives 200,
// whereas narrowing first would give 4464. The maximum itself must fit in 16 bits.
std::uint16_t capped(std::uint32_t value, std::uint32_t maximum) {
    return static_cast<std::uint16_t>(std::min(value, maximum));
}

}  // namespace

// Kinds 0 to 2 change the level, 10 to 12 HP, 20 and 21 EP, 30 to 33 CP, 40 to 47 restore, and 100
// to 104 raise bonuses. The value is unsigned, so lowering a pool has kinds of its own. An id
// outside the inventory characters, or one without a status, changes nothing, and so does an
// unknown kind.
void changeCharaStatus(KX3App& app, std::uint32_t id, std::uint32_t kind, std::uint32_t value) {
    KX3App::CharacterStatus* status = id < kInventoryCharacters ? app.getCharacterStatus(id) : nullptr;
    if (status == nullptr) {
        return;
    }
    // Kinds 10 to 12 act only on a character who is up, so adding HP cannot revive anyone. That is
    // left to the level and restore kinds.
    const bool alive = status->hp > 0;
    switch (kind) {
        case 0:
        case 1:
            // The refill has to follow the level change, so that it uses the maximum HP in force
            // afterwards.
            app.setCharacterLevel(id, static_cast<std::uint16_t>(value), false, kind == 1);
            refillHp(*status);
            break;
        case 2:
            app.addCharacterLevels(id, value, false);
            refillHp(*status);
            break;
        case 10:
            if (alive) {
                // The comparison is made in 64 bits because the value is unsigned and HP is
                // signed. A value of 0 is allowed and takes the character down, unlike kind 12.
                status->hp = static_cast<std::int32_t>(std::min<std::int64_t>(value, status->maxHp));
            }
            break;
        case 11:
            if (alive) {
                // For example, 900 HP plus 300 with a maximum of 1000 gives 1000.
                status->hp = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{status->hp} + value, status->maxHp));
            }
            break;
        case 12:
            if (alive) {
                // Damage done this way leaves at least 1 HP: with 50 HP, a loss of 49 and a loss
                // of 50 both end at 1.
                status->hp = std::int64_t{status->hp} > value ? static_cast<std::int32_t>(status->hp - std::int64_t{value}) : 1;
            }
            break;
        case 20: status->ep = capped(value, status->maxEp); break;
        case 21: status->ep = capped(std::uint32_t{status->ep} + value, status->maxEp); break;
        case 30: status->cp = capped(value, status->maxCp); break;
        case 31: status->cp = capped(std::uint32_t{status->cp} + value, status->maxCp); break;
        // This only raises CP to a floor. With 80 CP a value of 50 changes nothing, and a value of
        // 120 with a maximum of 100 gives 100.
        case 32: status->cp = capped(std::max<std::uint32_t>(status->cp, value), status->maxCp); break;
        // CP is unsigned, so the comparison keeps it from wrapping: 30 minus 50 gives 0.
        case 33: status->cp = static_cast<std::uint16_t>(status->cp > value ? status->cp - value : 0); break;
        // Kinds 40 and 42 to 44 only lift a character who is down to 1 HP, while 41 and 45 to 47
        // fill HP completely. The rest of each group adds full EP, full CP or both.
        case 40: reviveIfDown(*status); break;
        case 41: refillHp(*status); break;
        case 42:
            reviveIfDown(*status);
            status->ep = status->maxEp;
            break;
        case 43:
            reviveIfDown(*status);
            status->cp = status->maxCp;
            break;
        case 44:
            reviveIfDown(*status);
            status->ep = status->maxEp;
            status->cp = status->maxCp;
            break;
        case 45:
            refillHp(*status);
            status->ep = status->maxEp;
            break;
        case 46:
            refillHp(*status);
            status->cp = status->maxCp;
            break;
        case 47:
            refillHp(*status);
            status->ep = status->maxEp;
            status->cp = status->maxCp;
            break;
        case 100:
        case 101:
        case 102:
        case 103:
        case 104: {
            KX3App::StatusBonus* bonus = app.getStatusBonus(id);
            if (bonus == nullptr) {
                return;
            }
            if (kind == 100) {
                // The sum is taken in 64 bits and then limited, so 99990 plus 20 is stored as
                // 99999.
                const std::int64_t raised = std::int64_t{bonus->maxHp} + value;
                bonus->maxHp = static_cast<std::int32_t>(std::min<std::int64_t>(raised, kMaxBonus));
            } else {
                // The order of this array is the meaning of the kinds: 101 is str, 102 def, 103
                // ats and 104 adf. Reordering it would send script bonuses to the wrong field.
                std::int16_t* small[] = {&bonus->str, &bonus->def, &bonus->ats, &bonus->adf};
                std::int16_t& target = *small[kind - 101];
                // The addition is limited before the sum as well as after it. A bonus of 9990 with
                // a huge value becomes 9990 plus 9999, which fits easily, and is then cut to 9999.
                const std::int32_t raised = target + static_cast<std::int32_t>(std::min(value, kMaxSmallBonus));
                target = static_cast<std::int16_t>(std::min<std::int32_t>(raised, kMaxSmallBonus));
            }
            // Bonuses are kept apart from the status, so the status is refreshed once the new
            // bonus is stored.
            app.refreshCharacterStatus(id);
            break;
        }
        default: break;
    }
}

namespace {

// Operation 0 changes a status and 1 queries one; others only step over their operands. A change
// accepts special numbers for groups of characters, while a query concerns a single character.
int chrStatusCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    const std::uint16_t chr = thread.readCode<std::uint16_t>(pos);
    const std::uint16_t kind = thread.readCode<std::uint16_t>(pos);
    // Only a change carries a value. Reading it for a query would run into the next command.
    const std::uint16_t value = op == 0 ? thread.readCode<std::uint16_t>(pos) : 0;
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    if (op == 1) {
        ScriptCharacter* character = script.resolveChara(chr, &thread, 0);
        // A character that is present supplies its own id. Otherwise the number is mapped
        // directly, so a query does not depend on the character being in the field.
        const std::uint32_t id = character != nullptr ? character->getId() : mapCharaId(chr);
        const KX3App::CharacterStatus* status = id < kInventoryCharacters ? app->getCharacterStatus(id) : nullptr;
        std::int32_t result = 0;
        if (status != nullptr) {
            // These kinds match the numbers that set the same values in changeCharaStatus. Kind
            // 110 exists only here and comes from the status table, not from saved data. An
            // unknown kind or a missing status answers 0.
            switch (kind) {
                case 0: result = status->level; break;
                case 10: result = status->hp; break;
                case 20: result = status->ep; break;
                case 30: result = status->cp; break;
                case 110: {
                    const StatusTable* table = app->getTables().status;
                    const StatusData* row = table != nullptr ? table->find(id) : nullptr;
                    result = row != nullptr ? row->counter : 0;
                    break;
                }
                default: break;
            }
        }
        script.m_intResult = result;
        return next(thread, pos);
    }
    if (op != 0) {
        return next(thread, pos);
    }
    auto change = [&](std::uint32_t id) { changeCharaStatus(*app, id, kind, value); };
    if (chr == 0xFFFF) {
        // The mark is up for the whole pass over all characters and must be taken down afterwards,
        // so no early return may be added between the two lines.
        app->m_bulkStatusChange = 1;
        for (std::uint32_t id = 0; id < kInventoryCharacters; ++id) {
            change(id);
        }
        app->m_bulkStatusChange = 0;
    } else if (chr == 0xFFED) {
        // 0xFFED selects the characters in the current party list.
        const CharacterList& party = app->getPartyList();
        for (std::uint32_t n = 0; n < party.m_count; ++n) {
            change(party.m_ids[n]);
        }
    } else if (chr == 0xFFD7) {
        const Infinity* infinity = app->getInfinity();
        const bool infinityMap = infinity != nullptr && infinity->isInInfinityMap();
        // Flag 826 cancels the effect of the other two flags, but it has no influence on the
        // infinity map test.
        const bool flagged = (app->checkFlag(898) || app->checkFlag(897)) && !app->checkFlag(826);
        if (infinityMap || flagged) {
            // The infinity map takes precedence: if both conditions hold, characters are chosen by
            // 0x20000000 and not by 0x1.
            const std::uint32_t bits = infinityMap ? 0x20000000u : 0x1u;
            for (std::uint32_t id = 0; id < kInventoryCharacters; ++id) {
                if ((app->getMenuChrFlags(id) & bits) != 0) {
                    change(id);
                }
            }
        } else {
            // In ordinary play, 0xFFD7 means the members of the team whose number is in work value
            // 39.
            const CharacterList& team = app->getTeamList(static_cast<std::uint32_t>(app->getWork(39)));
            for (std::uint32_t n = 0; n < team.m_count; ++n) {
                change(team.m_ids[n]);
            }
        }
    } else if (battleRunning(*app)) {
        // The battle's own characters come with the battle controller; until
        // then no id names one and the command changes nothing.
    } else if (chr < kInventoryCharacters) {
        // A plain number is used as the id without mapping. It is reached only when no battle is
        // running, whereas the group numbers above also act during one.
        change(chr);
    }
    return next(thread, pos);
}

// Slot and item are typed operands and are read for every operation, though only operation 0 uses
// the item and operation 3 uses neither.
int vardanEquipCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    const std::int32_t slot = typedInt(script, thread, pos);
    const std::int32_t item = typedInt(script, thread, pos);
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (thread.m_codeFault || items == nullptr) {
        return next(thread, pos);
    }
    const auto slotNumber = static_cast<std::uint32_t>(slot);
    switch (op) {
        case 0: items->setVardanEquip(slotNumber, static_cast<std::uint16_t>(item)); break;
        case 1: script.m_intResult = items->getVardanEquip(slotNumber); break;
        case 2: items->unequipVardan(slotNumber, false); break;
        case 3:
            // Operation 3 empties every slot and passes true where the single unequip of operation
            // 2 passes false.
            for (std::uint32_t n = 0; n < ItemArea::kVardanSlots; ++n) {
                items->unequipVardan(n, true);
            }
            break;
        default: break;
    }
    return next(thread, pos);
}

// Slots 0 to 5 belong to shops and 6 to 19 to the infinity stock, and -1 empties the shop slots.
// Each range has its own conditions and its own way to pick an item.
int bargainItemCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::int16_t slot = thread.readCode<std::int16_t>(pos);
    const std::uint16_t shop = thread.readCode<std::uint16_t>(pos);
    std::uint16_t item = thread.readCode<std::uint16_t>(pos);
    const std::uint16_t flag = thread.readCode<std::uint16_t>(pos);
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    if (slot == -1) {
        // Only the six shop slots are emptied; slots 6 to 19 keep their contents.
        for (std::uint32_t n = 0; n < 6; ++n) {
            app->fillBargainSlot(n, KX3App::kNoItem, 0, 0);
        }
        return next(thread, pos);
    }
    const ShopTable* shops = app->getTables().shop;
    std::uint32_t stock = 0;
    // A shop slot needs a shop number that the shop table knows. The infinity slots ignore the
    // shop number and need at least one item record instead.
    const bool shopSlot = slot >= 0 && slot < 6 && shops != nullptr && shops->findShop(shop) != nullptr;
    const bool infinitySlot =
        slot >= 6 && slot < 20 && shops != nullptr && app->getItemRecords(&stock) != nullptr && stock != 0;
    if (!shopSlot && !infinitySlot) {
        // Slots below -1 take this way too.
        frameworkLog(1, "set_horidasi_item ショップＩＤか登録番号が怪しい(%d %d)\n", shop, slot);
        return next(thread, pos);
    }
    // An item of kNoItem asks for a random pick from the source that fits the slot; a given item
    // is used without a check against the shop.
    if (item == KX3App::kNoItem) {
        item = shopSlot ? shops->pickBargainItem(shop, app, nullptr)
                        : shops->pickInfinityBargainItem(app, app->getTables().item, nullptr);
        // A failed pick is only logged. The slot is still filled below, with kNoItem, so an item
        // from an earlier call does not stay in it.
        if (item == KX3App::kNoItem) {
            frameworkLog(1, "set_horidasi_item ランダムで選べるアイテムがありませんでした(shopID=%d)\n", shop);
        }
    }
    // The last argument records which kind of slot this is, 0 for a shop and 1 for infinity.
    app->fillBargainSlot(static_cast<std::uint32_t>(slot), item, flag, shopSlot ? 0 : 1);
    app->resetFlag(flag);
    return next(thread, pos);
}

// The override is set only when the character is in the inventory range and the item exists in the
// item table; anything else is passed over silently.
int lumicoreItemCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t character = thread.readCode<std::uint16_t>(pos);
    const std::uint16_t item = thread.readCode<std::uint16_t>(pos);
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const ItemTable* table = app != nullptr ? app->getTables().item : nullptr;
    if (!thread.m_codeFault && items != nullptr && table != nullptr && character < kInventoryCharacters &&
        table->find(item) != nullptr) {
        items->setLumicoreOverride(character, item);
    }
    return next(thread, pos);
}

// The character is read for every operation, although clearing with operation 2 does not use it.
// Operation 3 adds one guest, and other numbers do nothing.
int guestMemberCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    const std::uint16_t character = thread.readCode<std::uint16_t>(pos);
    if (KX3App* app = getApp(); app != nullptr && !thread.m_codeFault) {
        if (op == 2) {
            app->clearGuestMembers();
        } else if (op == 3) {
            app->addGuestMember(character);
        }
    }
    return next(thread, pos);
}

// Operation 0 sets bits, 1 clears an entry, and every other number is a query. All three operands
// are present each time, even where the bits are not used.
int cookNoteCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    const std::uint16_t entry = thread.readCode<std::uint16_t>(pos);
    const std::uint32_t bits = thread.readCode<std::uint32_t>(pos);
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    if (op == 0) {
        // 0xFFFF lies outside the recipe range but is let through on purpose as a special entry;
        // other numbers past the last recipe are ignored.
        if (entry == 0xFFFF || entry < KX3App::kRecipeCount) {
            app->setCookNote(entry, bits);
        }
    } else if (op == 1) {
        app->clearCookNote(entry);
    } else {
        const std::uint32_t state = app->getCookNoteState(entry);
        script.m_intResult = static_cast<std::int32_t>(state);
        frameworkLog(0, "料理手帳[id=%d][%d]\n", entry, static_cast<int>(state));
    }
    return next(thread, pos);
}

int teamRosterCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    // The number of operands depends on the operation: clearing has one team, copying has the
    // target and then the source, and others have none. The target must be read first, as both
    // reads move the same position.
    const std::uint8_t team = op <= 1 ? thread.readCode<std::uint8_t>(pos) : 0;
    const std::uint8_t source = op == 1 ? thread.readCode<std::uint8_t>(pos) : 0;
    if (KX3App* app = getApp(); app != nullptr && !thread.m_codeFault) {
        if (op == 0) {
            TeamLists::clearTeam(*app, team);
        } else if (op == 1) {
            TeamLists::copyTeam(*app, team, source);
        }
    }
    return next(thread, pos);
}

}  // namespace

// A battle object that exists but is not active does not count as a running battle.
bool battleRunning(const KX3App& app) {
    const BattleProcBase* battle = app.getBattleProc();
    return battle != nullptr && battle->isActive();
}

// Only the hold bit changes; the other state flags are written back as read. Setting or clearing
// it twice has no further effect, so holds are not counted and one release ends them all.
void setMenuHold(KX3App& app, bool on) {
    app.setStateFlags(on ? app.getStateFlags() | kMenuHoldBit : app.getStateFlags() & ~kMenuHoldBit);
}

// The highest index is 229, so the scene table must have at least 230 entries.
void registerQuestStatusCommands(ScriptCommand* scene) {
    scene[72] = chrStatusCommand;
    scene[114] = setQuestCommand;
    scene[124] = questBoardCommand;
    scene[131] = bargainItemCommand;
    scene[151] = cookNoteCommand;
    scene[156] = questReportCommand;
    scene[163] = lumicoreItemCommand;
    scene[183] = guestMemberCommand;
    scene[184] = vardanEquipCommand;
    scene[229] = teamRosterCommand;
}

}  // namespace ScriptCommands
