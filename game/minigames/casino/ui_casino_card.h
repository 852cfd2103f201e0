// The playing-card widget both casino tables deal: one card of the atlas
// "I_MG09_01" on a 186 x 292 quad about its centre, turned over by a
// two-half squash, its cell chosen every frame from the side it shows.
#pragma once

#include <cstdint>

#include "game/ui/ui_sprite.h"

namespace Zizuz::PRendering {
class PTexture2D;
}

// The table that deals the cards: it holds their atlas.
class CasinoCardOwner {
public:
    virtual Zizuz::PRendering::PTexture2D* cardAtlas() const = 0;

protected:
    ~CasinoCardOwner() = default;
};

class UIItem_Mg09Card : public UIItem_Sprite {
public:
    static constexpr std::int32_t kTurnSound = 12315;
    // Half the card's on-screen size.
    static constexpr float kHalfWidth = 93.0f;
    static constexpr float kHalfHeight = 146.0f;

    // A face-down card 0 showing the owner's atlas (the application's
    // default texture without an owner or atlas), not parented.
    explicit UIItem_Mg09Card(CasinoCardOwner* owner);
    ~UIItem_Mg09Card() override;

    // Shows the side (1 the back). The side shown now does nothing; 0
    // seconds turns at once and silently; otherwise the card squashes to
    // nothing over half the time, swaps its side and grows back. Asked
    // again while turning, it starts over towards the new side.
    void turnOver(std::uint8_t side, float seconds);
    // Moves the turn on a half, eases the card and points the sprite at
    // the back cell or at the cell of cardId; false without a sprite.
    bool update(float dt) override;

    bool turning() const { return turnPhase != 0; }

    CasinoCardOwner* owner = nullptr;
    std::uint8_t targetFaceDown = 1;
    std::uint8_t faceDown = 1;
    // Blackjack draws the card on top; poker marks it held.
    std::uint8_t held = 0;
    std::int16_t cardId = 0;
    // 0 idle, 1 squashing, 2 growing back.
    std::int16_t turnPhase = 0;
    float halfTurnTime = 0.0f;

private:
    // 0 for none: a real card is never logged.
    std::int16_t loggedBadId = 0;
};

// The poker table's card: the same widget under its own type.
class UIItem_Mg10Card : public UIItem_Mg09Card {
public:
    using UIItem_Mg09Card::UIItem_Mg09Card;
};
