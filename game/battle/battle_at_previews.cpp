// Where an action's delay would put its targets: the second icons preview
// the places (their extra delays) and a committed preview becomes the
// character's real place.
#include "game/battle/at_bonus_strip.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"

std::int32_t BattleAtManager::getAtBonus(const BattleCharWork* character) const {
    return bonuses != nullptr && character != nullptr ? bonuses->kindOf(character) : 0;
}

void BattleAtManager::placePreview(BattleCharWork* character, std::int32_t place, bool animate, bool previewOnly) {
    if (findIcon(character, true) == nullptr) {
        return;
    }
    setExtraDelay(character, place, true, animate && previewOnly);
    if (!previewOnly) {
        commitPreviews();
    }
}

void BattleAtManager::commitPreviews() {
    if (icons == nullptr) {
        return;
    }
    bool moved = false;
    for (UIBtlAtIcon* preview : icons->strip) {
        if (preview == nullptr || !preview->isSecond() || preview->extraDelay < 0 || preview->actor == nullptr) {
            continue;
        }
        UIBtlAtIcon* real = findIcon(preview->actor, false);
        const std::int32_t place = preview->orderKey();
        preview->setExtraDelay(-1);
        if (real != nullptr && !real->isLocked()) {
            real->setDelay(place);
        }
        moved = true;
    }
    if (moved && buildOrder(m_scratch, true)) {
        layOut(m_scratch, kMoveOn);
    }
}
