// The scene commands that teach and take away arts, crafts, S-crafts and
// brave orders, and give a running battle's actors their extra actions.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "game/missions/item_manager.h"
#include "game/missions/magic_row_fields.h"
#include "game/script/command_support.h"
#include "game/script/inventory_characters.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

// Decodes two scene opcodes, 102 for crafts and 103 for arts, and turns each sub-command into
// calls on the ItemManager or the running battle. Both handlers read every operand first and only
// then check for a code fault or an absent manager, so the position given to next lies past the
// whole command. craftCommand sends sub-commands 12 to 18 to battleCraft, which needs a battle,
// and the others to fieldCraft. Answers travel through an int reference into the script's
// m_intResult.
constexpr std::uint8_t kSCraftKind = 31;

int artsCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto chr = resolveInventoryCharacter(script, thread, thread.readCode<std::uint16_t>(pos));
    // Only sub-commands 0 and 1 carry an art id. Reading one for 2 or 3 would swallow the first
    // two bytes of the next command.
    const std::uint16_t magic = sub <= 1 ? thread.readCode<std::uint16_t>(pos) : 0;
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (thread.m_codeFault || items == nullptr) {
        return next(thread, pos);
    }
    switch (sub) {
    case 0: items->addArt(chr, magic); break;
    case 1: items->removeArt(chr, magic); break;
    case 2:
        frameworkLog(0, "full_arts(chrid:%d)\n", static_cast<int>(chr));
        items->addAllArts(chr);
        break;
    case 3: forInventoryCharacters(chr, [&](std::uint32_t c) { items->clearArts(c); }); break;
    default: break;
    }
    return next(thread, pos);
}

struct CraftOperands {
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    std::uint32_t flag = 0;
};

// Sets the length of each craft command: 2 and 11 take four bytes, 8 takes two plus one, 13 and 18
// take two plus two. A sub-command without a case, such as 3 or 12, has no operands, so a new one
// that has some needs a case here or the thread goes on in the middle of its data.
void readCraftOperands(ScriptThread& thread, std::uint32_t& pos, std::uint8_t sub, CraftOperands& op) {
    switch (sub) {
    case 0: case 1: case 4: case 6: case 9: case 10: case 15: case 16: case 17:
        op.a = thread.readCode<std::uint16_t>(pos);
        break;
    case 2: case 11: op.flag = thread.readCode<std::uint32_t>(pos); break;
    case 8:
        op.a = thread.readCode<std::uint16_t>(pos);
        op.flag = thread.readCode<std::uint8_t>(pos);
        break;
    case 13: case 18:
        op.a = thread.readCode<std::uint16_t>(pos);
        op.b = thread.readCode<std::uint16_t>(pos);
        break;
    default: break;
    }
}

// The sub-commands that act on a running battle's lists and actors.
void battleCraft(BattleProcBase& battle, std::uint8_t sub, std::uint16_t chr, const CraftOperands& op,
                 std::int32_t& result) {
    switch (sub) {
    case 12: battle.clearExtraActions(); break;
    case 13: (void)battle.addExtraAction(0, chr, op.a, op.b); break;
    // Asks about the magic of the battle's current action for every character; the character
    // operand was read but plays no part.
    case 14: result = battle.hasExtraAction(kEveryCharacter, battle.getCurrentActionMagic()) ? 1 : 0; break;
    case 15: battle.addBattleCharExtraCraft(chr, op.a); break;
    case 16: battle.addBattleCharSealedCraft(chr, op.a); break;
    case 17: battle.removeBattleCharSealedCraft(chr, op.a); break;
    case 18: (void)battle.addExtraAction(1, chr, op.a, op.b); break;
    default: break;
    }
}

// The S-crafts stand in the craft list beside the crafts: only they go.
void clearSCrafts(const KX3App& app, ItemManager& items, std::uint16_t chr) {
    const MagicTable* table = app.getTables().magic;
    if (chr >= kInventoryCharacters || table == nullptr) {
        return;
    }
    // The ids are gathered first and removed in a second loop, so the craft list is not being
    // walked while removeCraft changes it.
    Zizuz::PArray<std::uint16_t> sCrafts;
    for (std::uint16_t id : items.getCraftList(chr)) {
        const MagicRow* row = table->find(id);
        if (row != nullptr && MagicFields::kind(*row) == kSCraftKind) {
            (void)sCrafts.pushBack(id);
        }
    }
    for (std::uint16_t id : sCrafts) {
        items.removeCraft(chr, id);
    }
    items.clearSCraft(chr);
}

void fieldCraft(KX3App& app, ItemManager& items, std::uint8_t sub, std::uint16_t chr, const CraftOperands& op,
                std::int32_t& result) {
    switch (sub) {
    case 0:
        // Craft id 0 means the crafts that go with the character's present level. The status is
        // looked up only for ids below kInventoryCharacters; for others, or without a status,
        // nothing is added.
        if (op.a != 0) {
            items.learnCraft(chr, op.a, false);
        } else if (const KX3App::CharacterStatus* status = chr < kInventoryCharacters ? app.getCharacterStatus(chr) : nullptr) {
            items.addCraft(chr, status->level);
        }
        break;
    case 1: items.removeCraft(chr, op.a); break;
    case 2:
        if (chr == kEveryCharacter) {
            frameworkLog(0, "full_craft(chrid:%d)\n", 65535);
        }
        forInventoryCharacters(chr, [&](std::uint32_t c) { items.learnAllCrafts(c, op.flag != 0); });
        break;
    case 3: clearSCrafts(app, items, chr); break;
    case 4: items.selectSCraft(chr, op.a); break;
    case 5: items.clearSCraft(chr); break;
    case 6: result = items.hasCraft(chr, op.a) ? 1 : 0; break;
    case 7: items.removeBraveOrdersOf(chr); break;
    case 8: result = items.addBraveOrder(chr, op.a, op.flag != 0) != nullptr ? 1 : 0; break;
    case 9: items.removeBraveOrder(chr, op.a); break;
    case 10: result = items.findBraveOrder(chr, op.a) != nullptr ? 1 : 0; break;
    case 11: items.addAllBraveOrders(chr, op.flag != 0); break;
    default: break;
    }
}

int craftCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto chr = resolveInventoryCharacter(script, thread, thread.readCode<std::uint16_t>(pos));
    CraftOperands op;
    readCraftOperands(thread, pos, sub, op);
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (thread.m_codeFault || items == nullptr) {
        return next(thread, pos);
    }
    BattleProcBase* battle = battleRunning(*app) ? app->getBattleProc() : nullptr;
    // Cleared before the battle check, so that outside a battle the script reads 0 and not the
    // answer of an earlier command.
    if (sub == 14) {
        script.m_intResult = 0;
    }
    if (sub >= 12 && sub <= 18) {
        if (battle != nullptr) {
            battleCraft(*battle, sub, chr, op, script.m_intResult);
        }
    } else {
        fieldCraft(*app, *items, sub, chr, op, script.m_intResult);
    }
    // The actor in battle fights with what the character has learned now.
    if (battle != nullptr && chr < kInventoryCharacters) {
        const MagicIdList& crafts = items->getCraftList(chr);
        // An empty list goes over as null with count 0, because &crafts[0] would index an element
        // that does not exist.
        battle->setBattleCharCrafts(chr, crafts.count() != 0 ? &crafts[0] : nullptr, crafts.count(),
                                    items->getSCraft(chr));
    }
    return next(thread, pos);
}

}  // namespace

// Writes straight to indices 102 and 103, so the array must be the scene table; the 29 base
// entries would not reach that far.
void registerArtsCraftCommands(ScriptCommand* scene) {
    scene[102] = craftCommand;
    scene[103] = artsCommand;
}

}  // namespace ScriptCommands
