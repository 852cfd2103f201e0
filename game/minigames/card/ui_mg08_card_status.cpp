/*
 * Keeps three digit widgets, for cost, attack and hp, in step with the card shown under them.
 * setup creates them once at places chosen by the layout. After that each update derives colours,
 * alphas and texts again from the card record, the live values and the marks, so a change to those
 * fields needs no call of its own. render paints the face first and the digits over it.
 */
#include "game/minigames/card/ui_mg08_card_status.h"

#include <initializer_list>

#include "game/minigames/card/mg08_card_data.h"
#include "game/ui/ui_num.h"

namespace {

// The digit strip of the card atlas.
constexpr float kDigitU = 2656.0f;
constexpr float kDigitV = 2762.0f;
constexpr float kDigitWidth = 28.0f;
constexpr float kDigitHeight = 36.0f;
constexpr float kDigitAdvance = 20.0f;
constexpr std::int16_t kRightAligned = 2;

struct NumberPlaces {
    float cost[2];
    float attack[2];
    float hp[2];
    float scale;
};

// Builds a float from its exact bit pattern, for scales that must not pass through a rounded
// decimal. The memcpy avoids the undefined behaviour of reading an integer through a float
// pointer.
float fromBits(std::uint32_t bits) {
    float value;
    static_assert(sizeof value == sizeof bits);
    __builtin_memcpy(&value, &bits, sizeof value);
    return value;
}

// Offsets and scale by layout number; a number outside 0 to 6 puts all three digits at the origin
// with scale 1.
NumberPlaces placesOf(std::int16_t layout) {
    switch (layout) {
        case 0: return {{84.0f, -117.2f}, {-67.0f, 106.0f}, {84.0f, 106.0f}, 0.9885f};
        case 1: return {{32.0f, -45.8f}, {-22.5f, 37.0f}, {32.5f, 37.0f}, fromBits(0x3EEDC5D5u)};
        case 2: return {{127.3f, -185.4f}, {-110.0f, 14.0f}, {127.0f, 14.0f}, 1.1f};
        case 3: return {{45.2f, -57.0f}, {-33.0f, 20.0f}, {44.5f, 20.0f}, 0.7095f};
        case 4:
        case 6: return {{50.5f, -72.0f}, {-40.0f, 23.0f}, {54.5f, 23.0f}, 0.83f};
        case 5: return {{90.0f, -126.5f}, {-68.0f, 109.0f}, {94.0f, 109.0f}, fromBits(0x3F80FDF4u)};
        default: return {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, 1.0f};
    }
}


void colour(UIItem_Num* number, float r, float g, float b) {
    if (number != nullptr) {
        number->colorTo(r, g, b, 1.0f, 0.0f, 0);
    }
}

void fade(UIItem_Num* number, float alpha) {
    if (number != nullptr) {
        number->fadeTo(alpha, 0.0f, 0);
    }
}

// "%3d" of the value; two-digit values move right by 10 world units.
void showValue(UIItem_Num* number, std::int32_t value) {
    if (number == nullptr) {
        return;
    }
    number->setText("%3d", value);
    // The shift is multiplied by the world scale so that it follows the size of the card: 7 stays
    // in place, while 42 at a world scale of 0.5 moves by 5.
    const float shift = value < 10 ? 0.0f : 10.0f * number->getWorldScale().getX();
    number->offsetTo(shift, 0.0f, 0.0f, 0);
}

}  // namespace

UIItem_Mg08_CardStatus::UIItem_Mg08_CardStatus() = default;

// The numbers belong to this widget. Their deletion has to stay in this file, since the header
// only forward-declares UIItem_Num and delete needs the complete type.
UIItem_Mg08_CardStatus::~UIItem_Mg08_CardStatus() {
    delete attackNumber;
    attackNumber = nullptr;
    delete hpNumber;
    hpNumber = nullptr;
    delete costNumber;
    costNumber = nullptr;
}

// A second call would overwrite the three pointers without deleting the numbers they hold, hence
// once per widget.
void UIItem_Mg08_CardStatus::setup(Mg08CardLayout kind, Texture* cardAtlas, Texture* gameAtlas) {
    cardTexture = cardAtlas;
    gameTexture = gameAtlas;
    layout = static_cast<std::int16_t>(kind);
    const NumberPlaces places = placesOf(layout);
    costNumber = UIItem_Num::create(this, kDigitU, kDigitV, kDigitWidth, kDigitHeight, kDigitAdvance, kRightAligned,
                                    places.cost[0], places.cost[1], cardTexture, 1.0f);
    attackNumber = UIItem_Num::create(this, kDigitU, kDigitV, kDigitWidth, kDigitHeight, kDigitAdvance, kRightAligned,
                                      places.attack[0], places.attack[1], cardTexture, 0.0f);
    hpNumber = UIItem_Num::create(this, kDigitU, kDigitV, kDigitWidth, kDigitHeight, kDigitAdvance, kRightAligned,
                                  places.hp[0], places.hp[1], cardTexture, 0.0f);
    for (UIItem_Num* number : {costNumber, attackNumber, hpNumber}) {
        if (number != nullptr) {
            number->scaleTo(places.scale, places.scale, 0.0f, 0);
        }
    }
}

void UIItem_Mg08_CardStatus::refreshNumbers() {
    // A hidden widget keeps its old texts and colours; they catch up on the first update after it
    // is shown again.
    if (isUIItemHidden(this)) {
        return;
    }
    const bool shows = card != nullptr && getWorldAlpha(true) != 0.0f && layout != static_cast<std::int16_t>(Mg08CardLayout::Back) &&
                       card->id != Mg08Cards::kBlank;
    if (!shows) {
        fade(costNumber, 0.0f);
        fade(attackNumber, 0.0f);
        fade(hpNumber, 0.0f);
        return;
    }
    if (lit != 0) {
        // Taking red and blue to 0 turns white into green, the mark of a raised value. An unlit
        // card gets plain grey instead, so its raised and changed marks do not show.
        const float hpGreen = hpRaised != 0 ? 0.0f : 1.0f;
        const float attackGreen = attackRaised != 0 ? 0.0f : 1.0f;
        colour(hpNumber, hpGreen, 1.0f, hpGreen);
        colour(attackNumber, attackGreen, 1.0f, attackGreen);
        if (costChanged != 0) {
            colour(costNumber, 0.45f, 0.86f, 0.99f);
        } else {
            colour(costNumber, 1.0f, 1.0f, 1.0f);
        }
    } else {
        for (UIItem_Num* number : {costNumber, attackNumber, hpNumber}) {
            colour(number, 0.6f, 0.6f, 0.6f);
        }
    }
    // Spells have no attack or hp to show. The fades come after the tints, whose colour calls also
    // pass a 1 as fourth component, so the alpha given here is the last one set.
    const float fighter = card->isSpell() ? 0.0f : 1.0f;
    fade(costNumber, 1.0f);
    fade(attackNumber, fighter);
    fade(hpNumber, fighter);
    if (costNumber != nullptr) {
        // The live cost depends on costChanged alone, not on liveValues as hp and attack do.
        // Without a change a leader shows its starting mana in this place and other cards their
        // record's cost.
        const std::int32_t cost = costChanged != 0 ? liveCost : card->isLeader() ? card->startMana : card->cost;
        costNumber->setText("%3d", cost);
    }
    showValue(hpNumber, liveValues != 0 ? liveHp : card->hp);
    showValue(attackNumber, liveValues != 0 ? liveAttack : card->attack);
}

bool UIItem_Mg08_CardStatus::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    // Refreshing before the numbers' own updates lets them work with this frame's values.
    refreshNumbers();
    for (UIItem_Num* number : {costNumber, attackNumber, hpNumber}) {
        if (number != nullptr) {
            (void)number->update(dt);
        }
    }
    return true;
}

void UIItem_Mg08_CardStatus::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    drawFace();
    for (UIItem_Num* number : {costNumber, attackNumber, hpNumber}) {
        if (number != nullptr) {
            number->render();
        }
    }
}
