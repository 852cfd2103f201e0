// A giant-robot battle's partner portrait: the assist portrait as it is,
// one for each of the two partners.
#pragma once

#include "game/battle/hud/battle_assist_char.h"

class CharWork;

class BattleVardanPartnerChar : public BattleAssistChar {
public:
    using BattleAssistChar::BattleAssistChar;
    ~BattleVardanPartnerChar() override = default;

    // The partner's model shown from now on (nothing for null).
    void setShownChar(CharWork* model) { setRenderChar(model); }
};
