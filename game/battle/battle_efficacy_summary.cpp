/*
 * Reduces the enemies' element efficacies to one highest value per element and turns it into a
 * menu rank. getRank reads only what the last collect stored, so a change among the enemies shows
 * after the next collect.
 */
#include "game/battle/battle_efficacy_summary.h"

#include <algorithm>

#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_efficacy.h"

void BattleEfficacySummary::collect(const BattleProc& battle) {
    std::fill(std::begin(values), std::end(values), 0);
    values[0] = 100;
    bool any = false;
    for (const BattleCharWork* c : battle.chars) {
        if (c == nullptr || !c->isEnemy() || c->isIncapacitated(false) ||
            battle.findCharInLists(c, false, false, false)) {
            continue;
        }
        any = true;
        // Element weakness raises every efficacy by 50, at most 200.
        const bool weak = c->magicWork != nullptr && (c->magicWork->getCond2Flags() & COND2_ELEMENT_WEAK) != 0;
        // The character data has no byte for element 0, so element 1 reads byte 0.
        for (std::uint32_t e = 1; e < kElements; ++e) {
            std::int32_t rate = c->getCharData().bytesB[e - 1];
            if (weak) {
                rate = std::min(rate + 50, 200);
            }
            values[e] = std::max(values[e], rate);
        }
    }
    // With no enemy counted the maxima would stay 0, so each element takes the neutral 100.
    if (!any) {
        std::fill(std::begin(values), std::end(values), 100);
    }
}

std::int32_t BattleEfficacySummary::getRank(std::uint32_t element) const {
    return element < kElements ? BattleEfficacy::rankOf(values[element]) : 1;
}
