// A giant-robot battle's partner display: the assist display that shows the
// partner unit's figure. The controller points it at the current partner's
// model when the partners take turns; its refresh, start and change
// animation come with the giant-robot battles.
#pragma once

#include "game/battle/hud/battle_assist_char.h"

class CharWork;

class BattleVardanPartnerChar : public BattleAssistChar {
public:
    ~BattleVardanPartnerChar() override = default;

    // The display shows this model from now on (nothing for null).
    void setShownChar(CharWork* model) {
        if (model != nullptr) {
            shownChar = model;
        }
    }

    CharWork* shownChar = nullptr;
};
