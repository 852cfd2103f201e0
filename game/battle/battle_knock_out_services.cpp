// The controller's services for fighters that fall or leave: the member of a
// character id, the entering list, what a summoner called, and forgetting a
// fighter that leaves the field.
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"

// Looks up fighters by identity and keeps the controller's lists consistent as fighters come and
// go. A lookup by id compares the id a member is shown under, so an alias hides the character's
// own id. Results are plain pointers into the battle's lists; collectSummonable fills a list owned
// by the caller, and forgetLeavingChar drops such pointers before a fighter goes.
BattleCharWork* BattleProc::findMemberByCharId(std::uint16_t id) const {
    if (id == 0xFFFF) {
        return nullptr;
    }
    for (BattleCharWork* c : partyChars) {
        if (c == nullptr) {
            continue;
        }
        if (isVardanBattle()) {
            if ((c->stateFlags & BattleCharWork::kVardanUnit) != 0 && c->charNumber(true) == id) {
                return c;
            }
            continue;
        }
        // A member with neither alias nor character yields 0xFFFF, which cannot match because that
        // id was refused above.
        const std::uint16_t shown = c->aliasCharId != BattleCharWork::kNoCharacter
                                        ? c->aliasCharId
                                        : (c->chara != nullptr ? c->chara->getId() : 0xFFFF);
        if (shown == id) {
            return c;
        }
    }
    return nullptr;
}

void BattleProc::registerEntering(BattleCharWork* character) {
    if (character != nullptr && !enteringChars.contains(character)) {
        (void)enteringChars.append(character);
    }
}

void BattleProc::collectSummonable(const BattleCharWork* summoner, std::uint32_t mask, BattleCharList& out) const {
    out.clear();
    if (summoner == nullptr || summoner->aiWork == nullptr || mask == 0) {
        return;
    }
    for (const SummonEntry* entry : summoner->aiWork->summonRows) {
        // A row is chosen if it shares one bit with the mask, but a fighter must carry the row's
        // exact mask. Mask 0x2 selects a row of 0x3, yet a fighter with 0x2 is not taken for that
        // row.
        if (entry == nullptr || (entry->mask & mask) == 0) {
            continue;
        }
        for (BattleCharWork* c : chars) {
            if (c != nullptr && c->aiWork != nullptr && c->aiWork->summonMask == entry->mask &&
                c->aiWork->summoner == summoner && !out.contains(c)) {
                (void)out.append(c);
            }
        }
    }
}

void BattleProc::forgetLeavingChar(BattleCharWork* character) {
    if (character == nullptr) {
        return;
    }
    (void)targetCandidates.remove(character);
    (void)markedChars.remove(character);
    clearMarkers(character);
    // Other fighters may still be aiming at the one that leaves; their targets are cleared so that
    // later steps see none instead of a fighter who is gone.
    for (BattleCharWork* c : chars) {
        if (c != nullptr && c->magicWork != nullptr && c->magicWork->currentTarget == character) {
            c->magicWork->currentTarget = nullptr;
        }
    }
}
