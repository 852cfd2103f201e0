/*
 * Makes extra fighters on behalf of an owner and keeps them in the holder's slots. create finds or
 * makes a field character, starts its animation, wraps it in a BattleCharWork set up from the
 * owner, and stores it in the slot as its last step. update steps the held fighters, and release
 * gives them back through TempCharHolder::releaseChar. The holder serves one owner at a time, so a
 * call for another owner ends the scene of the previous one.
 */
#include "game/battle/temp_char.h"

#include <cstdio>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/temp_char_holder.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/tables/text_tables.h"

using Zizuz::Math::Vector3;

namespace {

// Behaviour suspended, and the first bit of the second flag word.
constexpr std::uint32_t kTempCharFlags2 = 0x3;

bool empty(const char* text) { return text == nullptr || text[0] == '\0'; }

// A field character of the battle's own making at the origin.
CharWork* makeFieldChar(FieldMap& field, const char* model, std::uint16_t id) {
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    return field.createChara(model, TempChar::kKindName, id, zero, zero, Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0.0f, 1, 1,
                             3, 8, true, 0, false);
}

}  // namespace

namespace TempChar {

void create(TempCharHolder& store, BattleCharWork* owner, std::int16_t slot, std::uint16_t id, const char* model,
            const char* script) {
    if (owner != store.owner) {
        // The release comes before the new owner is stored, because emptying the holder sets its
        // owner to null.
        release(store, -1);
        store.owner = owner;
    }
    // Slots outside the range are moved to the nearest end: -3 becomes 0 and 12 becomes 9.
    const std::uint32_t at = slot < 0 ? 0u : slot > 9 ? 9u : static_cast<std::uint32_t>(slot);
    if (store.slots[at] != nullptr) {
        return;
    }
    // A null owner leaves the field null too, so the return below covers it and the later code may
    // use owner and battle unchecked.
    BattleProc* battle = owner != nullptr ? owner->battle : nullptr;
    FieldMap* field = battle != nullptr ? battle->fieldMap : nullptr;
    if (field == nullptr) {
        frameworkLog(1, "TempChar::create: no battle field for slot %u\n", at);
        return;
    }
    CharWork* chara = nullptr;
    bool made = false;
    const char* aniScript = script != nullptr ? script : "";
    if (id == kNoCharId) {
        // Slot 3 gets id 2923, so characters made from a model name in different slots have
        // different ids.
        chara = makeFieldChar(*field, model, static_cast<std::uint16_t>(kFirstModelCharId + at));
        if (chara == nullptr) {
            frameworkLog(6, "TEMP_CHAR_%d の作成に失敗しました。（%s）\n", static_cast<int>(at), model != nullptr ? model : "");
            return;
        }
        made = true;
    } else {
        // Checked before the field lookup: a character already on the map may belong to a fighter,
        // and its battle link would be overwritten below.
        if (battle->findBattleChar(id) != nullptr) {
            frameworkLog(6, "bt_create_temp() 戦闘内に同じIDのキャラがいます");
            return;
        }
        // A character found on the map is borrowed, not made, so made stays false and its second
        // flag word is left alone.
        chara = field->findChara(id);
        if (chara == nullptr) {
            const KX3App* app = getApp();
            const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
            const NameTableData* row = names != nullptr ? names->find(id) : nullptr;
            if (row == nullptr) {
                frameworkLog(1, "TempChar::create( chrid%d ) 指定のキャラIDがnametableにありません。\n", static_cast<int>(id));
                return;
            }
            chara = makeFieldChar(*field, model, id);
            if (chara == nullptr) {
                frameworkLog(6, "TEMP_CHAR_%d の作成に失敗しました。（%s）\n", static_cast<int>(at),
                             model != nullptr ? model : "");
                return;
            }
            made = true;
            // A script name of two characters or fewer counts as none, and the name table's script
            // takes its place. This applies to a character made here from its row, not to one
            // found on the map.
            if (std::strlen(aniScript) <= 2) {
                aniScript = row->m_animationScript.c_str();
            }
        }
    }
    if (made) {
        chara->setFlags2(kTempCharFlags2);
    }
    if (!empty(aniScript)) {
        (void)chara->loadAniScript(aniScript, false, false);
    }
    (void)chara->playAni("AniBtlInit");
    // AniBtlInit is started and then held at speed 0.
    chara->setAnimationSlotSpeed(0.0f, -1);

    auto* character = new BattleCharWork(battle);
    character->chara = chara;
    // The link goes both ways: the fighter knows its field character and the field character its
    // fighter.
    chara->m_battleWork = character;
    // Records where the field character came from, made here or found on the map, for the time it
    // is let go.
    character->createdByBattle = made ? BattleCharWork::kFieldModel : BattleCharWork::kBankModel;
    character->stateFlags |= owner->statusRow.flags;
    character->baseScale = owner->baseScale;
    if (!character->setupFromRow(owner->statusRow, owner->getStatus().level, owner->baseScale)) {
        // When the setup fails, the fighter still gets a plain copy of the owner's row.
        character->statusRow = owner->statusRow;
    }
    chara->setDisplayName("temp");

    // The aim is copied once, at creation; a later change of the owner's target does not pass
    // through here.
    const BattleMagic* aim = owner->magicWork;
    BattleMagic* copy = character->magicWork;
    copy->targetPoint = aim->targetPoint;
    copy->currentTarget = aim->currentTarget;
    (void)copy->targets.copyFrom(aim->targets);

    store.slots[at] = character;
    store.inUse = 1;
}

void release(TempCharHolder& store, std::int32_t slot) {
    bool occupied = false;
    for (std::uint32_t n = 0; n < TempCharHolder::kSlots; ++n) {
        // Unlike create, the slot is not moved into range: 12 matches nothing, and -1 matches
        // every slot.
        if (store.slots[n] != nullptr && (slot == -1 || slot == static_cast<std::int32_t>(n))) {
            TempCharHolder::releaseChar(store.slots[n]);
            store.slots[n] = nullptr;
        }
        // Looks at the slot after it may have been emptied, so releasing slot 3 while slot 5 is
        // held keeps the owner.
        occupied = occupied || store.slots[n] != nullptr;
    }
    if (!occupied) {
        store.owner = nullptr;
        store.inUse = 0;
    }
}

void update(TempCharHolder& store, float dt) {
    for (BattleCharWork* character : store.slots) {
        if (character != nullptr && character->chara != nullptr &&
            !character->chara->hasFlags(CharWork::kFlagInactive)) {
            character->update(dt);
        }
    }
}

}  // namespace TempChar
