// The one widget that draws a card of the card game, wherever it shows: on
// a board cell, in a hand or deck pile, in an information panel or in the
// deck menu. It composes the face from the two atlases in one of seven
// layouts and owns the cost, attack and hp numbers drawn over it.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

struct Mg08CardData;
class UIItem_Num;

namespace Zizuz::PRendering {
class PTexture2D;
}

enum class Mg08CardLayout : std::int16_t {
    CollectionItem = 0,
    Small = 1,
    Large = 2,
    Cell = 3,
    Back = 4,
    MenuLeader = 5,
    Hand = 6,
};

class UIItem_Mg08_CardStatus : public UIItem {
public:
    using Texture = Zizuz::PRendering::PTexture2D;

    UIItem_Mg08_CardStatus();
    ~UIItem_Mg08_CardStatus() override;

    // Stores the atlases and the layout and makes the three numbers (cost,
    // attack, hp) at the layout's places and scale. Once, after creation.
    void setup(Mg08CardLayout layout, Texture* cardAtlas, Texture* gameAtlas);
    // The numbers' colours, alphas and texts from the card and the live values.
    void refreshNumbers();
    bool update(float dt) override;
    void render() override;

    Mg08CardLayout getLayout() const { return static_cast<Mg08CardLayout>(layout); }
    // The card of this id with its record (null: nothing drawn).
    void showCard(std::int32_t id, const Mg08CardData* record) {
        cardId = static_cast<std::int16_t>(id & 0xFF);
        card = record;
    }

    Texture* cardTexture = nullptr;
    Texture* gameTexture = nullptr;
    UIItem_Num* attackNumber = nullptr;
    UIItem_Num* hpNumber = nullptr;
    UIItem_Num* costNumber = nullptr;
    const Mg08CardData* card = nullptr;
    std::int16_t cardId = 0;
    std::int16_t layout = 0;
    std::uint32_t ownedCount = 0;
    // The numbers come from the live values and the board overlays draw.
    std::uint8_t liveValues = 0;
    std::int16_t liveAttack = 0;
    std::int16_t liveHp = 0;
    std::int16_t liveCost = 0;
    std::uint8_t costChanged = 0;
    std::int16_t highlight = 0;
    std::uint8_t lit = 1;
    std::int16_t frozenTurns = 0;
    std::uint8_t barrier = 0;
    std::uint8_t guarded = 0;
    std::uint8_t skillReady = 1;
    std::uint8_t hpRaised = 0;
    std::uint8_t attackRaised = 0;
    std::uint8_t showDetails = 0;
    // 0: the opponent's side (its guard overlay turned by half a turn).
    std::uint8_t faceUp = 1;

private:
    // The face, layer by layer (the numbers draw after it).
    void drawFace();
};
