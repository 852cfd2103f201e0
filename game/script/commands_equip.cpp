// The scene command that dresses characters: equipment slots, Lumicore
// slots and their states, and the master-quartz records.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/script/command_support.h"
#include "game/script/inventory_characters.h"
#include "game/script/script_world.h"
#include "game/tables/master_quartz_table.h"
#include "game/tables/status_table.h"

namespace ScriptCommands {

namespace {

constexpr std::uint32_t kAllEquipSlots = 255;
constexpr std::uint32_t kKeepSpecialSlots = 254;
constexpr std::uint32_t kNoSlot = 0xFFFF;
constexpr std::uint16_t kMasterFirst = 3570;
constexpr std::uint16_t kMasterLast = 3689;
constexpr std::uint16_t kEveryMaster = 9999;
constexpr std::uint32_t kPreferenceCount = 56;

// The best master quartz to put on, in order of preference.
constexpr std::uint16_t kPreferenceA[kPreferenceCount] = {
    3600, 3640, 3601, 3570, 3610, 3611, 3612, 3571, 3572, 3575, 3615, 3576, 3616, 3579, 3619, 3583, 3623, 3581, 3586,
    3590, 3592, 3591, 3631, 3596, 3597, 3637, 3594, 3599, 3589, 3588, 3587, 3627, 3573, 3613, 3574, 3614, 3577, 3617,
    3580, 3620, 3582, 3622, 3584, 3624, 3585, 3625, 3593, 3595, 3635, 3598, 3602, 3603, 3604, 3605, 3606, 3607};
constexpr std::uint16_t kPreferenceB[kPreferenceCount] = {
    3602, 3598, 3595, 3635, 3593, 3625, 3585, 3624, 3584, 3582, 3622, 3580, 3620, 3577, 3617, 3583, 3623, 3581, 3586,
    3574, 3614, 3573, 3613, 3590, 3592, 3596, 3597, 3637, 3594, 3599, 3589, 3588, 3587, 3627, 3619, 3579, 3591, 3631,
    3616, 3575, 3576, 3615, 3572, 3571, 3612, 3611, 3570, 3610, 3601, 3640, 3600, 3603, 3604, 3605, 3606, 3607};

struct EquipOperands {
    std::uint16_t chr = 0;
    std::uint16_t item = 0;
    std::uint16_t second = 0;
    std::uint32_t slot = 0;
    std::uint32_t value = 0;  // state, level or experience
    std::uint32_t force = 0;
    bool flag = false;
    bool mapped = false;
};

// A Lumicore slot number through the character's slot map: the master slots,
// then the slots of its lines in order; numbers of 9 or more stay as they are.
std::uint32_t mapSlot(const ItemManager& items, std::uint32_t character, std::uint32_t slot) {
    if (slot >= ItemArea::kQuartzSlots) {
        return slot;
    }
    std::int16_t map[ItemArea::kQuartzSlots];
    for (std::int16_t& entry : map) {
        entry = -1;
    }
    items.getQuartzSlotLayout(character, map, nullptr, nullptr);
    return map[slot] >= 0 ? static_cast<std::uint32_t>(map[slot]) : kNoSlot;
}

std::uint32_t lumicoreSlot(const ItemManager& items, const EquipOperands& op, std::uint32_t character) {
    return op.mapped ? mapSlot(items, character, op.slot) : op.slot;
}

template <typename Each>
bool anyCharacter(std::uint16_t chr, Each each) {
    if (chr != kEveryCharacter) {
        return each(chr);
    }
    for (std::uint32_t c = 0; c < kInventoryCharacters; ++c) {
        if (each(c)) {
            return true;
        }
    }
    return false;
}

// The slots a row acts on: one, or every one for 255.
template <typename Each>
void forSlots(std::uint32_t slot, std::uint32_t count, Each each) {
    if (slot == kAllEquipSlots) {
        for (std::uint32_t s = 0; s < count; ++s) {
            each(s);
        }
    } else {
        each(slot);
    }
}

void refreshDress(KX3App& app, std::uint32_t character, bool attached) {
    app.refreshCharacterStatus(character);
    ScriptFieldMap* field = attached ? getFieldMap() : nullptr;
    if (field == nullptr || character >= kInventoryCharacters) {
        return;
    }
    if (ScriptCharacter* shown = field->findChara(static_cast<std::uint16_t>(character), 1)) {
        field->updateAttachedEquip(shown);
    }
}

void emptyLumicoreSlots(ItemManager& items, std::uint32_t character, const EquipOperands& op) {
    if (op.slot == kAllEquipSlots || op.slot == kKeepSpecialSlots) {
        for (std::uint32_t s = 0; s < ItemArea::kQuartzSlots; ++s) {
            (void)items.unequipQuartz(character, s, true, op.slot == kKeepSpecialSlots);
        }
        return;
    }
    (void)items.unequipQuartz(character, lumicoreSlot(items, op, character), true, false);
}

void raiseSlotStates(KX3App& app, ItemManager& items, std::uint32_t character, const EquipOperands& op) {
    const StatusTable* status = app.getTables().status;
    if (character >= kInventoryCharacters || status == nullptr || status->find(static_cast<std::int32_t>(character)) == nullptr) {
        return;
    }
    const std::uint32_t state = op.value == 0 ? 1 : op.value;
    auto raise = [&](std::uint32_t slot) {
        if (slot < ItemArea::kQuartzSlots && (op.force != 0 || items.getQuartzSlotLevel(character, slot) < state)) {
            items.setQuartzSlotLevel(character, slot, static_cast<std::uint16_t>(state > 4 ? 4 : state));
        }
    };
    if (op.slot == kAllEquipSlots) {
        forSlots(kAllEquipSlots, ItemArea::kQuartzSlots, raise);
    } else {
        raise(lumicoreSlot(items, op, character));
    }
    app.refreshCharacterStatus(character);
}

// The master-quartz ids a row names: the one given, or every one for 9999.
template <typename Each>
void forMasterQuartz(std::uint16_t id, Each each) {
    for (std::uint16_t m = kMasterFirst; m <= kMasterLast; ++m) {
        if (id == kEveryMaster || id == m) {
            each(m);
        }
    }
}

// The master quartz in the first Lumicore slot is of the kind of its table row.
bool hasMasterQuartz(const KX3App& app, const ItemManager& items, std::uint32_t character, std::uint16_t kind) {
    const MasterQuartzTable* table = app.getTables().masterQuartz;
    const std::uint16_t worn = items.getQuartz(character, 0);
    const MasterQuartzRecord* row = table != nullptr && worn != KX3App::kNoItem ? table->find(worn) : nullptr;
    return row != nullptr && row->id == kind;
}

void equipBestMasterQuartz(KX3App& app, ItemManager& items, std::uint32_t character, std::uint16_t first,
                           std::uint16_t list) {
    std::uint16_t chosen = KX3App::kNoItem;
    if (items.getPartyItemCount(first) > 0) {
        chosen = first;
    } else {
        const std::uint16_t* preference = list == 1 ? kPreferenceB : kPreferenceA;
        for (std::uint32_t n = 0; n < kPreferenceCount && chosen == KX3App::kNoItem; ++n) {
            if (items.getPartyItemCount(preference[n]) > 0) {
                chosen = preference[n];
            }
        }
    }
    if (chosen != KX3App::kNoItem) {
        (void)items.setQuartz(character, chosen, 0, false);
        app.refreshCharacterStatus(character);
    }
}

void readEquipOperands(KX3Script& script, ScriptThread& thread, std::uint32_t& pos, std::uint8_t sub, EquipOperands& op) {
    auto chr = [&] { op.chr = thread.readCode<std::uint16_t>(pos); };
    auto u8 = [&] { return thread.readCode<std::uint8_t>(pos); };
    auto u16 = [&] { return thread.readCode<std::uint16_t>(pos); };
    switch (sub) {
    case 0: chr(); op.item = u16(); op.slot = u8(); op.flag = u8() != 0; break;
    case 1: case 7: case 11: chr(); op.slot = u8(); break;
    case 2: chr(); op.item = u16(); break;
    case 3: chr(); op.item = u16(); op.slot = u8(); op.flag = u8() != 0; op.mapped = u8() != 0; break;
    case 4: case 9: case 12: chr(); op.slot = u8(); op.mapped = u8() != 0; break;
    case 5: chr(); op.item = u16(); op.slot = u8(); op.mapped = u8() != 0; break;
    case 6: chr(); op.slot = u8(); op.value = u8(); op.force = u8(); op.mapped = u8() != 0; break;
    case 8: op.item = u16(); op.value = u16(); op.force = u16(); break;
    case 10: op.item = u16(); op.value = thread.readCode<std::uint32_t>(pos); op.force = thread.readCode<std::uint32_t>(pos); break;
    case 13: (void)u16(); break;
    case 14: case 15: chr(); op.item = u16(); op.second = u16(); break;
    default: break;
    }
    op.chr = resolveInventoryCharacter(script, thread, op.chr);
}

int equipCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    EquipOperands op;
    readEquipOperands(script, thread, pos, sub, op);
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (thread.m_codeFault || items == nullptr) {
        return next(thread, pos);
    }
    std::int32_t& result = script.m_intResult;
    switch (sub) {
    case 0:
        if (op.chr != kEveryCharacter) {
            (void)items->setEquip(op.chr, op.item, op.slot, op.flag);
            refreshDress(*app, op.chr, true);
        }
        break;
    case 1: {
        const bool bulk = op.chr == kEveryCharacter;
        if (bulk) {
            app->m_bulkStatusChange = 1;
        }
        forInventoryCharacters(op.chr, [&](std::uint32_t c) {
            forSlots(op.slot, ItemArea::kEquipSlots, [&](std::uint32_t s) { (void)items->unequipItem(c, s, true); });
            refreshDress(*app, c, true);
        });
        if (bulk) {
            app->m_bulkStatusChange = 0;
        }
        break;
    }
    case 2:
        result = anyCharacter(op.chr, [&](std::uint32_t c) { return items->hasEquipped(c, op.item); }) ? 1 : 0;
        break;
    case 3:
        if (op.chr != kEveryCharacter) {
            (void)items->setQuartz(op.chr, op.item, lumicoreSlot(*items, op, op.chr), op.flag);
            app->refreshCharacterStatus(op.chr);
        }
        break;
    case 4:
        forInventoryCharacters(op.chr, [&](std::uint32_t c) {
            emptyLumicoreSlots(*items, c, op);
            app->refreshCharacterStatus(c);
        });
        break;
    case 5:
        result = anyCharacter(op.chr, [&](std::uint32_t c) {
            const std::uint32_t slot = op.slot == kAllEquipSlots ? kAllEquipSlots : lumicoreSlot(*items, op, c);
            return items->findQuartzSlot(c, op.item, slot, nullptr);
        }) ? 1 : 0;
        break;
    case 6: forInventoryCharacters(op.chr, [&](std::uint32_t c) { raiseSlotStates(*app, *items, c, op); }); break;
    case 7: result = op.chr < kInventoryCharacters ? items->getEquip(op.chr, op.slot) : KX3App::kNoItem; break;
    case 8:
        // Every master quartz at once: the holders and the mission are
        // refreshed once for the command.
        items->beginMasterQuartzBatch();
        forMasterQuartz(op.item, [&](std::uint16_t m) {
            if (op.force != 0 || items->getMasterQuartzLevel(m) < op.value) {
                items->setMasterQuartzLevel(m, op.value, true);
            }
        });
        items->endMasterQuartzBatch();
        break;
    case 9: {
        const std::uint32_t slot = op.chr < kInventoryCharacters ? lumicoreSlot(*items, op, op.chr) : kNoSlot;
        result = slot < ItemArea::kQuartzSlots ? items->getQuartz(op.chr, slot) : KX3App::kNoItem;
        break;
    }
    case 10:
        items->beginMasterQuartzBatch();
        forMasterQuartz(op.item, [&](std::uint16_t m) {
            if (op.force != 0 || items->getMasterQuartzExp(m) < op.value) {
                items->setMasterQuartzExp(m, op.value, true);
            }
        });
        items->endMasterQuartzBatch();
        break;
    case 11:
        forInventoryCharacters(op.chr, [&](std::uint32_t c) {
            forSlots(op.slot, ItemArea::kEquipSlots, [&](std::uint32_t s) { (void)items->clearEquipSlot(c, s); });
        });
        break;
    case 12:
        forInventoryCharacters(op.chr, [&](std::uint32_t c) {
            const std::uint32_t slot = op.slot == kAllEquipSlots ? kAllEquipSlots : lumicoreSlot(*items, op, c);
            forSlots(slot, ItemArea::kQuartzSlots, [&](std::uint32_t s) { (void)items->clearQuartzSlot(c, s); });
        });
        break;
    case 13:
        frameworkLog(6, "equip_best_master_quartz()はQuenvale no Torvik用に調整されていません\n");
        break;
    case 14:
        if (op.chr < kInventoryCharacters) {
            const bool worn = hasMasterQuartz(*app, *items, op.chr, op.item);
            (void)items->setQuartz(op.chr, worn ? op.second : op.item, 1, false);
        }
        break;
    case 15:
        if (op.chr < kInventoryCharacters) {
            equipBestMasterQuartz(*app, *items, op.chr, op.item, op.second);
        }
        break;
    default: break;
    }
    return next(thread, pos);
}

}  // namespace

void registerEquipCommands(ScriptCommand* scene) { scene[112] = equipCommand; }

}  // namespace ScriptCommands
