// Fuzz target of a fighter's AI tables: the input is a compiled AI script.
// Its "PartTable" and "ReactionTable" are read for an enemy owner (the parts
// find no status rows and are not made), then its five AI tables for an
// enemy, a party member and an enemy in its alternate form, and every row
// is looked up, costed and timed, saved, restored and finished. The reaction memory
// restores the owner's rows from a block made of the input's first bytes (a
// saved block's names need no terminator) under names cut from the input.
// Nothing may be read past the image, a row's text fields or a stored name.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/vardan_info_manager.h"
#include "game/field/char_work.h"
#include "game/script/kx3_script.h"
#include "tools/tbl/tbl_writer.h"

namespace {

std::string inputPath() {
    static const std::string path = FuzzSupport::scratchPath("battle_ai_tables_fuzz", ".dat").string();
    return path;
}

// The reaction memory over a block of the input's bytes, asked with names
// of up to 20 input bytes, and restoring the owner's reaction rows.
void exerciseMemory(BattleCharWork& owner, const std::uint8_t* data, std::size_t size) {
    std::uint8_t block[VardanInfoManager::kStorageBytes] = {};
    std::memcpy(block, data, size < sizeof block ? size : sizeof block);
    VardanInfoManager memory(block);
    for (std::size_t at = 0; at + 1 < size && at < 4096; at += 21) {
        char name[21] = {};
        std::memcpy(name, data + at, size - at < 20 ? size - at : 20);
        const std::uint16_t id = static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
        (void)memory.find(name);
        (void)memory.query(name, id, data[at] & 7);
        (void)memory.add(name, id, data[at + 1]);
        (void)owner.statusRow.name.assign(name);
        memory.apply(&owner);
    }
}

void readAs(BattleProc& battle, CharWork& model, const ScriptScn& script, std::uint32_t stateFlags,
            const std::uint8_t* data, std::size_t size) {
    BattleCharWork owner(&battle);
    owner.chara = &model;
    owner.stateFlags = stateFlags;
    owner.status.spd = 7;
    owner.status.cp = 100;
    BattleProc::AddPart(&battle, &owner, &script);
    exerciseMemory(owner, data, size);
    owner.aiWork->loadTables(&script, true);
    for (const BattleActionRow* row : owner.aiWork->actionRows) {
        (void)owner.aiWork->findAction(row->data.id);
        (void)owner.aiWork->findEnhanceRow(row->data.id);
        ActionCosts costs;
        (void)owner.aiWork->canPayCost(row, &costs, 0);
        std::int32_t charge = 0;
        std::int32_t wait = 0;
        computeActionAt(&owner, row, &charge, &wait);
        owner.aiWork->setAction(row);
    }
    owner.aiWork->addAtToCounters(13);
    owner.aiWork->saveAction();
    owner.aiWork->setAction(owner.aiWork->findBasicAttackRow());
    owner.aiWork->restoreAction();
    for (const SummonEntry* entry : owner.aiWork->summonRows) {
        (void)owner.aiWork->findSummonEntry(entry->mask);
    }
    owner.aiWork->resetUses();
    owner.aiWork->resetSummonCounts();
    owner.aiWork->resetCurrentAction();
    for (std::uint32_t n = 0; n < owner.reactionCount; ++n) {
        (void)owner.reactions[n].id();
    }
    owner.chara = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), true);
    static BattleProc battle(nullptr);
    static CharWork model(7);
    (void)started;
    if (size > 1u << 20 || !TblTool::writeFileBytes(inputPath(), TblTool::Bytes(data, data + size))) {
        return 0;
    }
    ScriptScn script;
    if (Script::Load(&script, inputPath().c_str(), 4, true) == nullptr) {
        return 0;
    }
    readAs(battle, model, script, BattleCharWork::kEnemySide, data, size);
    readAs(battle, model, script, 0, data, size);
    readAs(battle, model, script, BattleCharWork::kEnemySide | BattleCharWork::kAlternateForm, data, size);
    script.unload();
    return 0;
}
