/*
 * Keeps a card's game state apart from its picture: the card item holds the numbers and flags, and
 * a face item it owns draws them. Values reach the face by two routes, flags copied on each update
 * and attack, HP and cost pushed by the refresh methods, so code that changes a number must
 * refresh it afterwards. Refreshing HP also changes the game state, since a card at 0 is moved to
 * the discarded ones. The deck entry is a simpler holder of the same kind of face, and the last
 * function builds the textured quad for a 3D character view.
 */
#include "game/minigames/card/ui_mg08_card.h"

#include "game/draw/custom_sprite.h"
#include "game/minigames/card/mg08_card_data.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"

namespace {

constexpr std::int32_t kSpriteFormat = 4101;

// A new face of the layout showing the card, parented to owner.
UIItem_Mg08_CardStatus* makeFace(UIItem* owner, Mg08CardLayout layout, std::int32_t cardId,
                                 UIItem_Mg08_CardStatus::Texture* cardAtlas,
                                 UIItem_Mg08_CardStatus::Texture* gameAtlas, const Mg08CardData* record) {
    // The caller owns the returned face: both holders keep it in status and delete it themselves,
    // although it is also parented to them.
    auto* face = new UIItem_Mg08_CardStatus();
    if (face == nullptr) {
        return nullptr;
    }
    face->showCard(cardId, record);
    face->setup(layout, cardAtlas, gameAtlas);
    face->setParent(owner);
    return face;
}

// Keeps a value to two digits: -3 becomes 0 and 104 becomes 99.
std::int16_t clampShown(std::int16_t value) { return value < 0 ? 0 : value > 99 ? 99 : value; }

}  // namespace

UIItem_Mg08_Card::~UIItem_Mg08_Card() {
    delete status;
    status = nullptr;
}

void UIItem_Mg08_Card::createStatus(Mg08CardLayout layout, UIItem* parentItem, std::int32_t id, Texture* cardAtlas,
                                    Texture* gameAtlas, const Mg08CardData* record) {
    setParent(parentItem);
    // A second call replaces the face, so pointers to the old one become invalid. The new face
    // gets the printed card only; the live numbers need the refresh methods.
    delete status;
    status = makeFace(this, layout, id, cardAtlas, gameAtlas, record);
}

// Runs for hidden cards too, unlike the deck entry's update, so the face has current flags when
// the card is shown again.
bool UIItem_Mg08_Card::update(float dt) {
    if (status != nullptr) {
        status->guarded = guarded;
        status->highlight = shown;
        status->skillReady = skillReady;
        (void)status->update(dt);
    }
    return true;
}

void UIItem_Mg08_Card::render() {
    if (isUIItemHidden(this) || status == nullptr) {
        return;
    }
    status->render();
}

bool UIItem_Mg08_Card::isUnitOrLeader() const { return data != nullptr && !data->isSpell(); }

// The limit is written back to the card, so an attack of 103 really becomes 99 and does not just
// look so. Without a face the method returns before that.
void UIItem_Mg08_Card::refreshAttack() {
    if (status == nullptr) {
        return;
    }
    const bool live = showsLiveValues();
    if (live) {
        attack = clampShown(attack);
        status->liveAttack = attack;
    }
    status->attackRaised = live && bonuses.anyAttack() && isUnitOrLeader() ? 1 : 0;
}

void UIItem_Mg08_Card::refreshHp() {
    const bool live = showsLiveValues();
    if (live) {
        hp = clampShown(hp);
        status->liveHp = hp;
    }
    // The clamp must come first: a live HP of -2 becomes 0 and is caught here. This runs even
    // without a face, so a card can be discarded without being drawn.
    if (hp == 0) {
        location = Mg08Location::Discarded;
    }
    if (status != nullptr) {
        status->hpRaised = live && bonuses.anyHp() && isUnitOrLeader() ? 1 : 0;
    }
}

void UIItem_Mg08_Card::refreshCost() {
    if (status != nullptr) {
        status->liveCost = cost;
        status->costChanged = costHalved;
    }
}

// Changes only the record, the id and the printed face; HP, attack, counters and location stay. A
// null record makes the card blank.
void UIItem_Mg08_Card::setCardData(const Mg08CardData* record) {
    cardId = record != nullptr ? static_cast<std::uint16_t>(record->id) : Mg08Cards::kBlank;
    data = record;
    if (status != nullptr) {
        status->showCard(cardId, record);
    }
}

// Puts a fresh card in the cell: numbers from the record, counters and bonuses cleared, skill
// ready. A null record leaves the card as it was. Cost and actState are not touched.
void UIItem_Mg08_Card::setCellCard(const Mg08CardData* record) {
    if (record == nullptr) {
        return;
    }
    attack = record->attack;
    hp = record->hp;
    hitValue = hp;
    setCardData(record);
    frozenTurns = actsTwice = enteredWait = 0;
    bonuses = Mg08CardBonuses();
    barrier = guarded = triggerDone = secondActionUsed = chosen = moving = 0;
    shown = 0;
    skillReady = 1;
    lit = 1;
    // Tokens skip the refreshes, and with them the rule that discards a card at 0 HP.
    if (isToken()) {
        return;
    }
    refreshHp();
    refreshAttack();
    if (status != nullptr) {
        status->highlight = shown;
        status->lit = lit;
        status->guarded = guarded;
        if (status->liveValues != 0) {
            status->barrier = barrier;
            status->frozenTurns = frozenTurns;
        }
    }
}

std::int16_t UIItem_Mg08_Card::passiveKind() const {
    return data != nullptr ? static_cast<std::int16_t>(data->passiveKind) : 0;
}

std::int16_t UIItem_Mg08_Card::element() const { return data != nullptr ? data->element : 0; }

// Printed HP plus the HP bonuses: 5 with bonuses of 2 gives 7. Without a record only the bonuses
// count.
std::int32_t UIItem_Mg08_Card::hpCeiling() const { return (data != nullptr ? data->hp : 0) + bonuses.hpSum(); }

// Unlike setCellCard this leaves the numbers at 0 instead of taking them from the record. With HP
// at 0, refreshHp sets the location to Discarded, so a caller that wants the card elsewhere must
// set the location after this call.
void UIItem_Mg08_Card::resetToCard(const Mg08CardData* record) {
    attack = hitValue = hp = cost = 0;
    costHalved = 0;
    actState = Mg08ActState::None;
    setCardData(record);
    refreshHp();
    refreshAttack();
    refreshCost();
    frozenTurns = actsTwice = enteredWait = 0;
    bonuses = Mg08CardBonuses();
    barrier = guarded = triggerDone = secondActionUsed = chosen = moving = 0;
    skillReady = 1;
    lit = 1;
    shown = 0;
    if (status != nullptr) {
        status->barrier = 0;
        status->guarded = guarded;
        status->highlight = shown;
        status->lit = lit;
        status->frozenTurns = frozenTurns;
    }
}

UIItem_Mg08_DeckInfo::~UIItem_Mg08_DeckInfo() {
    delete status;
    status = nullptr;
}

void UIItem_Mg08_DeckInfo::createStatusWithLayout(UIItem* parentItem, std::int32_t id, Texture* cardAtlas,
                                                  Texture* gameAtlas, const Mg08CardData* record,
                                                  Mg08CardLayout layout) {
    setParent(parentItem);
    delete status;
    status = makeFace(this, layout, id, cardAtlas, gameAtlas, record);
}

bool UIItem_Mg08_DeckInfo::update(float dt) {
    // A hidden entry does not advance its face, and the false result tells the caller so.
    if (isUIItemHidden(this)) {
        return false;
    }
    if (status != nullptr) {
        (void)status->update(dt);
    }
    return true;
}

void UIItem_Mg08_DeckInfo::render() {
    if (isUIItemHidden(this) || status == nullptr) {
        return;
    }
    status->render();
}

// Replaces the view's image with a new quad of 512 x 600. The old image is deleted first, so
// pointers to it must not be kept. On failure it returns false and leaves no half-built image
// behind.
bool attachModelView(UIItem_3DChar* view) {
    if (view == nullptr) {
        return false;
    }
    delete view->imageSprite;
    view->imageSprite = new UIItem_Sprite;
    if (view->imageSprite == nullptr) {
        return false;
    }
    view->imageSprite->setParent(view);
    view->imageSprite->sprite = new CustomSprite(kSpriteFormat);
    if (view->imageSprite->sprite == nullptr) {
        delete view->imageSprite;
        view->imageSprite = nullptr;
        return false;
    }
    // The central 512 x 600 texels of the 1920 x 1080 picture; the target
    // holds its rows top first, so the top row samples v 2/9.
    const float u0 = 11.0f / 30.0f;
    // The margins are (1920 - 512) / 2 = 704 and (1080 - 600) / 2 = 240, so u runs from 704/1920
    // to 1216/1920 and v from 240/1080 to 840/1080.
    const float u1 = 19.0f / 30.0f;
    const float vTop = 2.0f / 9.0f;
    const float vBottom = 7.0f / 9.0f;
    // Two triangles that share the diagonal from the top left to the bottom right corner.
    const float corners[6][4] = {{0.0f, 0.0f, u0, vTop},    {0.0f, 600.0f, u0, vBottom}, {512.0f, 600.0f, u1, vBottom},
                                 {0.0f, 0.0f, u0, vTop},    {512.0f, 600.0f, u1, vBottom}, {512.0f, 0.0f, u1, vTop}};
    float vertices[6 * 9];
    for (std::int32_t n = 0; n < 6; ++n) {
        // Nine floats per vertex: position, texture coordinates, then four ones. The stride of 9
        // in the copy below must match this layout.
        const float vertex[9] = {corners[n][0], corners[n][1], 0.0f, corners[n][2], corners[n][3], 1.0f, 1.0f, 1.0f, 1.0f};
        for (std::int32_t k = 0; k < 9; ++k) {
            vertices[n * 9 + k] = vertex[k];
        }
    }
    // "I_WHITE", or the fallback image when it is absent.
    view->imageSprite->sprite->m_texture = UIServices::systemTexture(0);
    (void)UIDraw::mesh(view->imageSprite->sprite, vertices, 6, nullptr, 0, 2);
    return true;
}
