// The card game's card objects: the rules' card (a board cell, a hand or
// deck card, an opening-hand slot), the holders that show one card face in
// a panel or a deck-menu slot, and the opponent's 3D model view. Each holder
// owns exactly one face and hands it its update and drawing.
#pragma once

#include <cstdint>

#include "game/minigames/card/mg08_card_data.h"
#include "game/minigames/card/ui_mg08_card_status.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_sprite.h"

enum class Mg08Location : std::int16_t { InDeck = 0, InHand = 1, OnBoard = 2, Discarded = 3, Used = 4, Cast = 5 };

enum class Mg08ActState : std::uint16_t {
    None = 0,
    Frozen = 1,
    Entered = 2,
    Waiting = 4,
    Ready = 5,
    Moved = 6,
    MovedSpent = 7,
    Done = 8,
};

// What effects added to a card's hp and attack, so that its hp ceiling can
// be found and its face can mark raised values.
struct Mg08CardBonuses {
    std::int16_t elementAuraAttack = 0;
    std::int16_t rowAuraHp = 0;
    std::int16_t growthHp = 0;
    std::int16_t growthAttack = 0;
    std::int16_t skillHpRaise = 0;
    std::int16_t waveHp = 0;
    std::int16_t waveAttack = 0;
    std::uint8_t frontRowBonus = 0;
    std::uint8_t sharpenMark = 0;
    std::int16_t barrierHp = 0;
    std::uint8_t teamBoostMark = 0;
    std::uint8_t triggerBoostMark = 0;
    std::int16_t leaderAuraHp = 0;
    std::int16_t leaderAuraAttack = 0;
    std::int16_t spellHpRaise = 0;
    std::int16_t spellAttackRaise = 0;
    std::int16_t neighbourHp = 0;
    std::int16_t neighbourAttack = 0;
    std::int16_t empowerHp = 0;
    std::int16_t empowerAttack = 0;

    // The sum of the nine hp counters.
    std::int32_t hpSum() const {
        return rowAuraHp + growthHp + skillHpRaise + waveHp + barrierHp + leaderAuraHp + spellHpRaise + neighbourHp +
               empowerHp;
    }
    bool anyHp() const {
        return rowAuraHp != 0 || growthHp != 0 || skillHpRaise != 0 || waveHp != 0 || barrierHp != 0 ||
               leaderAuraHp != 0 || spellHpRaise != 0 || neighbourHp != 0 || empowerHp != 0;
    }
    bool anyAttack() const {
        return frontRowBonus != 0 || growthAttack != 0 || sharpenMark != 0 || teamBoostMark != 0 ||
               triggerBoostMark != 0 || leaderAuraAttack != 0 || spellAttackRaise != 0 || neighbourAttack != 0 ||
               empowerAttack != 0 || waveAttack != 0 || elementAuraAttack != 0;
    }
};

class UIItem_Mg08_Card : public UIItem_Sprite {
public:
    using Texture = UIItem_Mg08_CardStatus::Texture;

    UIItem_Mg08_Card() = default;
    ~UIItem_Mg08_Card() override;

    // Parents this card to parent and gives it its face, showing cardId's
    // record in the layout.
    void createStatus(Mg08CardLayout layout, UIItem* parent, std::int32_t cardId, Texture* cardAtlas,
                      Texture* gameAtlas, const Mg08CardData* record);
    // Copies the guard, highlight and skill marks to the face and updates
    // it; always true (the card's own values are not eased).
    bool update(float dt) override;
    void render() override;

    // The face uses the live numbers.
    bool showsLiveValues() const { return status != nullptr && status->liveValues != 0; }
    bool isUnitOrLeader() const;

    // Display copies (clamped to 0..99) with their raised tints; a card whose
    // hp reached 0 is discarded, with or without a face.
    void refreshAttack();
    void refreshHp();
    void refreshCost();
    // Another card in the same object (a hand card turned into another).
    void setCardData(const Mg08CardData* record);
    // Puts the card of the record on this cell: its row's attack and hp,
    // every effect's mark cleared, its skill ready; the token stops before
    // the face is refreshed.
    void setCellCard(const Mg08CardData* record);
    bool isBlank() const { return cardId == Mg08Cards::kBlank; }
    bool isToken() const { return cardId == Mg08Cards::kToken; }
    // Neither the blank nor the token.
    bool isCard() const { return !isBlank() && !isToken(); }
    std::int16_t passiveKind() const;
    std::int16_t element() const;
    // The row's hp and its nine hp counters.
    std::int32_t hpCeiling() const;
    // Empties the object onto the record (in practice the blank card).
    void resetToCard(const Mg08CardData* record);

    UIItem_Mg08_CardStatus* status = nullptr;
    const Mg08CardData* data = nullptr;
    std::uint16_t cardId = 0;
    Mg08Location location = Mg08Location::InDeck;
    Mg08ActState actState = Mg08ActState::None;
    std::int16_t swapMark = 0;
    std::int16_t attack = 0;
    std::int16_t hitValue = 0;
    std::int16_t hp = 0;
    std::int16_t cost = 0;
    std::uint8_t costHalved = 0;
    std::int16_t frozenTurns = 0;
    std::int16_t actsTwice = 0;
    std::int16_t enteredWait = 0;
    Mg08CardBonuses bonuses;
    std::uint8_t barrier = 0;
    std::uint8_t guarded = 0;
    std::uint8_t skillReady = 1;
    std::uint8_t triggerDone = 0;
    std::uint8_t secondActionUsed = 0;
    std::uint8_t chosen = 0;
    std::uint8_t moving = 0;
    std::int16_t shown = 0;
    std::uint8_t lit = 1;
    std::uint8_t aiSkip = 0;
    // The hand layout's marks: raised to the 134 grid, or spread on it.
    std::uint8_t raiseMark = 0;
    std::uint8_t spreadMark = 0;
};

// One card face in a panel: the card-information and leader panels of a
// match, the detail and leader panels and the deck slots of the deck menu.
class UIItem_Mg08_DeckInfo : public UIItem {
public:
    using Texture = UIItem_Mg08_CardStatus::Texture;

    UIItem_Mg08_DeckInfo() = default;
    ~UIItem_Mg08_DeckInfo() override;

    void createStatus(UIItem* parent, std::int32_t cardId, Texture* cardAtlas, Texture* gameAtlas,
                      const Mg08CardData* record) {
        createStatusWithLayout(parent, cardId, cardAtlas, gameAtlas, record, Mg08CardLayout::Small);
    }
    void createStatusWithLayout(UIItem* parent, std::int32_t cardId, Texture* cardAtlas, Texture* gameAtlas,
                                const Mg08CardData* record, Mg08CardLayout layout);
    void setLiveValues(bool on) {
        if (status != nullptr) {
            status->liveValues = on ? 1 : 0;
        }
    }
    bool update(float dt) override;
    void render() override;

    UIItem_Mg08_CardStatus* status = nullptr;
};

// The deck menu's deck slot: the same holder.
class UIItem_Mg08_Deck : public UIItem_Mg08_DeckInfo {};

// The deck menu's collection list item, with the menu's two counters.
class UIItem_Mg08_Hand : public UIItem_Mg08_DeckInfo {
public:
    std::int16_t menuIndex = 0;
    std::int32_t menuValue = 0;
};

// The opponent's 3D model view.
class UIItem_Mg08_3DChar : public UIItem_3DChar {};

// Gives a model view its picture: a 512 x 600 sprite at its top-left showing
// the centre of a 1920 x 1080 picture upside down. The card match and both
// casino tables use it.
bool attachModelView(UIItem_3DChar* view);
