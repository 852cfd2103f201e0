// The card match's immediate panels: the opponent's portrait frame with its
// name, both mana gauges, the leaders' hit points, the legend of the
// buttons, the intro names, the turn-pair counter, the deck counters and
// the prompt texts beside the prompt icon.
#include <cmath>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_draw.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_sprite.h"

namespace {

// Pi / 180, since std::sin and std::cos take radians.
constexpr float kRadians = 0.017453292f;
constexpr float kGrey[4] = {0.6f, 0.6f, 0.6f, 1.0f};
constexpr float kBlackShadow[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr Mg08Draw::Rect kNamePlate{1618.0f, 1395.0f, 1848.0f, 1441.0f};
constexpr std::uint32_t kWhiteWord = 0xFFFFFFFFu;
constexpr std::uint32_t kShadowWord = 0xFF000000u;
// The prompt texts' first text id: kind k shows text 120 + k.
constexpr std::int32_t kPromptTexts = 120;

// A 56 x 56 gauge slot on the ring about (cx, cy) at the angle in degrees.
void gaugeSlot(Zizuz::PRendering::PTexture2D* texture, const Mg08Draw::Rect& r, float cx, float cy, float degrees,
               const float* colour, const float* add) {
    // Angle 0 puts the slot at cy + 133, 90 at cx - 133, 180 at cy - 133 and 270 at cx + 133. On
    // the player's ring about (235, 885), 95 degrees gives roughly (102.5, 873.4).
    const float a = degrees * kRadians;
    Mg08Draw::at(texture, r, cx - 133.0f * std::sin(a), cy + 133.0f * std::cos(a), 56.0f, 56.0f, colour, add);
}

void copyColour(float* out, const float* in) {
    for (int n = 0; n < 4; ++n) {
        out[n] = in[n];
    }
}

}  // namespace

// A missing app, a missing name table and an unknown id all lead to the fallback literal, so the
// result is never null and callers can measure and draw it without a test.
const char* MiniGame08::opponentName() const {
    KX3App* app = getApp();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    const char* name = names != nullptr ? names->findName(static_cast<std::uint16_t>(opponentId)) : nullptr;
    return name != nullptr ? name : "";
}

void MiniGame08::drawOpponentPortrait() {
    // During the intro the portrait waits for step 4; at steps 2 and 3 drawPanels shows the
    // opponent's name beside the player's instead. In later phases step has no say here.
    if ((phase == Intro && step < 4) || rootItem == nullptr) {
        return;
    }
    const float alpha = rootItem->getWorldAlpha(true);
    if (alpha == 0.0f) {
        return;
    }
    const UIItem::Vector4 c = rootItem->getWorldColor(true);
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    // Drawn back to front: this piece, then opponentView, then the strip for the name, then the
    // name itself. Rendering the view any later could let it cover the strip or the name.
    Mg08Draw::at(gameTexture, {0.0f, 1090.0f, 418.0f, 1508.0f}, -18.0f, -34.0f, 418.0f, 418.0f, colour, nullptr);
    if (opponentView != nullptr) {
        opponentView->render();
    }
    Mg08Draw::at(gameTexture, {1.0f, 1512.0f, 373.0f, 1560.0f}, -30.0f, 324.0f, 372.0f, 48.0f, colour, nullptr);
    const char* name = opponentName();
    const float w = Mg08Draw::plainTextWidth(name, 28.0f);
    // The start moves left by half the measured width: a width of 100 starts at 122, and one of 51
    // at 146, because the cast drops the fraction.
    Mg08Draw::plainText(static_cast<std::int32_t>(172.0f - w / 2.0f), 332, name, kWhiteWord, alpha, 30.0f, kShadowWord);
}

void MiniGame08::drawManaGauges() {
    float colour[4];
    float add[4];
    // The gauges appear from step 10 of Opening on. boardColours stands last, so it runs only when
    // the phase allows it, and a false result leaves before colour and add are read.
    if (!(phase > Opening || (phase == Opening && step >= 10)) || !boardColours(colour, add)) {
        return;
    }
    constexpr Mg08Draw::Rect kPlayerSlot{430.0f, 1600.0f, 486.0f, 1656.0f};
    constexpr Mg08Draw::Rect kEnemySlot{430.0f, 1656.0f, 486.0f, 1712.0f};
    constexpr Mg08Draw::Rect kFull{430.0f, 1488.0f, 486.0f, 1544.0f};
    constexpr Mg08Draw::Rect kSpent{430.0f, 1544.0f, 486.0f, 1600.0f};
    // The empty slots go down first and the loops below draw over them. The player's slots lie at
    // 95 to 275 degrees and the enemy's at 85 to 265, in steps of 20.
    for (std::int32_t i = 0; i < 10; ++i) {
        gaugeSlot(gameTexture, kPlayerSlot, 235.0f, 885.0f, static_cast<float>((i + 1) * 20 + 75), colour, add);
        gaugeSlot(gameTexture, kEnemySlot, 1620.0f, 178.0f, static_cast<float>((i + 1) * 20 + 65), colour, add);
    }
    // The player's gauge fills from its last slot backwards.
    const Mg08Side& player = sides[0];
    // maxMana sets how many marks are drawn and mana how many of them are full: 3 of 5 gives three
    // full and two spent. The cap of 10 keeps a larger maxMana on the ring's ten slots.
    for (std::int32_t i = 0; i < player.maxMana && i < 10; ++i) {
        // 10 - i runs through the same angles as the empty slots in reverse, from 275 degrees down
        // to 95. The 75 must match the one in the first loop, or the marks would miss their slots.
        gaugeSlot(gameTexture, i < player.mana ? kFull : kSpent, 235.0f, 885.0f, static_cast<float>((10 - i) * 20 + 75),
                  colour, add);
    }
    const Mg08Side& enemy = sides[1];
    for (std::int32_t i = 0; i < enemy.maxMana && i < 10; ++i) {
        gaugeSlot(gameTexture, i < enemy.mana ? kFull : kSpent, 1620.0f, 178.0f, static_cast<float>((i + 1) * 20 + 65),
                  colour, add);
    }
}

void MiniGame08::drawLeaderHp() {
    if (!(phase >= CoinToss || (phase == Intro && step >= 5)) || boardLayer == nullptr) {
        return;
    }
    float colour[4];
    float add[4];
    (void)boardColours(colour, add);
    const UIItem::Vector2 b = boardLayer->getWorldPosition(true, true);
    const float places[2][2] = {{b.getX() + 420.0f, b.getY() + 950.0f}, {b.getX() + 1535.0f, b.getY() + 244.0f}};
    for (std::int32_t s = 0; s < 2; ++s) {
        const std::int16_t hp = sides[s].leaderHp;
        char text[16];
        (void)std::snprintf(text, sizeof text, "%2d", static_cast<int>(hp));
        // "%2d" pads a single digit with a space, so 7 and 12 both hand over two characters. From
        // 10 on the start moves right by 23, half of the 46 passed along with the digit size, and
        // the digits come from another part of cardTexture.
        const bool wide = hp >= 10;
        drawBitmapTextSimple(places[s][0] + (wide ? 23.0f : 0.0f), places[s][1], text, wide ? 2656.0f : 3317.0f, 2808.0f,
                             62.0f, 72.0f, 46.0f, 2, cardTexture, colour, add);
    }
}

void MiniGame08::drawPanels() {
    float colour[4];
    float add[4];
    const bool boardShown = boardColours(colour, add);
    KX3App* app = getApp();
    const auto text = [&](std::int32_t id) { return dataTable != nullptr ? dataTable->findText(id) : nullptr; };

    // The legend of the buttons.
    if ((phase > Opening || (phase == Opening && step > 9)) && boardLayer != nullptr) {
        const UIItem::Vector2 b = boardLayer->getWorldPosition(true, true);
        struct Row {
            std::int32_t action;
            std::int32_t text;
            bool greyIcon;
            bool greyText;
            bool fullAlpha;
        };
        // Side 0 is the player, so this is true while the opponent is on turn; the first row then
        // goes grey, icon and text.
        const bool waiting = side != 0;
        // Columns: button action, text id, grey icon, grey text, full alpha. The third row's icon
        // is grey in all states, while its text keeps the board's colour.
        const Row rows[4] = {{3, 21, waiting, waiting, waiting},
                             {4, quickMode != 0 ? 32 : 29, false, false, quickMode != 0},
                             {0, 30, true, false, true},
                             {9, 20, false, false, false}};
        for (std::int32_t j = 0; j < 4; ++j) {
            const float dy = 50.0f * static_cast<float>(j);
            Mg08Draw::at(gameTexture, kNamePlate, b.getX() + 95.0f, b.getY() + 540.0f + dy, 230.0f, 46.0f, colour,
                         nullptr);
            const Row& row = rows[j];
            if (app != nullptr) {
                float iconColour[4];
                copyColour(iconColour, row.greyIcon ? kGrey : colour);
                (void)app->drawIcon(app->getButtonIcon(row.action, 0), 70.0f, 540.0f + dy, 48.0f, 48.0f, iconColour,
                                    1.0f, nullptr);
            }
            Mg08Draw::textInWindow(b.getX() + 140.0f, b.getY() + 550.0f + dy, text(row.text),
                                   row.greyText ? kGrey : colour, kBlackShadow, row.fullAlpha ? 1.0f : colour[3],
                                   24.0f);
        }
    }

    // The two names of the intro.
    if (phase == Intro && (step == 2 || step == 3)) {
        // Both plates are drawn before the names, so that the names land on top of them.
        Mg08Draw::at(gameTexture, kNamePlate, 418.0f, 698.0f, 230.0f, 46.0f, colour, nullptr);
        Mg08Draw::at(gameTexture, kNamePlate, 1208.0f, 698.0f, 230.0f, 46.0f, colour, nullptr);
        Mg08Draw::textInWindow(420.0f, 700.0f, playerName, colour, kBlackShadow, colour[3], 40.0f);
        Mg08Draw::textInWindow(1210.0f, 700.0f, opponentName(), colour, kBlackShadow, colour[3], 40.0f);
    }

    // The turn pair: the player's and the opponent's turn count as one.
    if (phase > Opening) {
        // Counts 1 and 2 give 1, 3 and 4 give 2, and 19 is the first to reach 10. A count of 0
        // would give 0, which the next line raises to 1.
        const std::int32_t rounded = (turnCount + 1) / 2;
        const std::int32_t pair = rounded > 1 ? rounded : 1;
        char shown[16];
        (void)std::snprintf(shown, sizeof shown, "%2d", static_cast<int>(pair));
        drawBitmapTextSimple(pair >= 10 ? 471.0f : 454.0f, 485.0f, shown, 3380.0f, 2742.0f, 46.0f, 64.0f, 34.0f, 2,
                             cardTexture, colour, add);
    }

    // The deck counters: the plates slide with the cards left.
    if (phase >= Play && boardShown) {
        // A card left is worth 5 units, to the left for the player and to the right for the
        // opponent. With 20 cards the player's plate stands at 1360 and its number at 1425; with
        // none, at 1460 and 1525.
        const float plates[2][2] = {{1460.0f - 5.0f * static_cast<float>(sides[0].deckLeft), 880.0f},
                                    {340.0f + 5.0f * static_cast<float>(sides[1].deckLeft), 165.0f}};
        // The numbers need the same 5 per card as the plates, or they would drift away from them.
        // They keep 65 from the left edge of the player's plate and 55 from the opponent's.
        const float numbers[2] = {1525.0f - 5.0f * static_cast<float>(sides[0].deckLeft),
                                  395.0f + 5.0f * static_cast<float>(sides[1].deckLeft)};
        for (std::int32_t s = 0; s < 2; ++s) {
            Mg08Draw::at(cardTexture, {3664.0f, 2704.0f, 3798.0f, 2740.0f}, plates[s][0], plates[s][1], 134.0f, 36.0f,
                         colour, add);
            Mg08Draw::at(cardTexture, {3402.0f, 2704.0f, 3536.0f, 2740.0f}, plates[s][0], plates[s][1], 134.0f, 36.0f,
                         colour, nullptr);
        }
        // The numbers have a loop of their own, so both plates are down before either number is
        // drawn.
        for (std::int32_t s = 0; s < 2; ++s) {
            char shown[16];
            (void)std::snprintf(shown, sizeof shown, "%d", static_cast<int>(sides[s].deckLeft));
            UIDraw::text(numbers[s], plates[s][1], shown, kWhiteWord, 1.0f, 32.0f, 1.0f, kShadowWord);
        }
    }
}

void MiniGame08::drawPromptText() {
    if (promptIcon == nullptr) {
        return;
    }
    const float alpha = promptIcon->getWorldAlpha(true);
    if (alpha == 0.0f) {
        return;
    }
    const UIItem::Vector2 p = promptIcon->getWorldPosition(true, true);
    const auto x = static_cast<std::int32_t>(p.getX() + 180.0f);
    const auto line1 = static_cast<std::int32_t>(p.getY() + 25.0f);
    const auto line2 = static_cast<std::int32_t>(p.getY() + 50.0f);
    const std::int32_t ownSide = side != 0 ? 1 : 0;
    const UIItem_Mg08_Card* actor = cellCard(ownSide, actorCell);
    // Null when the actor's cell has no card or the card has no data. The cases below then leave
    // out the lines taken from the card, and those from the text table remain.
    const Mg08CardData* actorData = actor != nullptr ? actor->data : nullptr;
    const auto text = [&](std::int32_t id) { return dataTable != nullptr ? dataTable->findText(id) : nullptr; };
    const auto line = [&](std::int32_t y, const char* shown, std::uint32_t colour) {
        Mg08Draw::textAt(x, y, shown, colour, alpha, 24.0f, kShadowWord);
    };
    const std::int16_t kind = promptKind;
    // A kind without a case, such as 11, 19 or 21, draws nothing, so a new prompt kind has to join
    // one of these groups to be seen.
    switch (kind) {
        case 0:
            if (actorData != nullptr) {
                line(line1, actorData->name.text(), kWhiteWord);
            }
            line(line2, text(kPromptTexts), 0xFF0000u);
            break;
        case 1:
            if (actorData != nullptr) {
                line(line1, actorData->name.text(), kWhiteWord);
                line(line2, actorData->skillName.text(), 0xFFE600u);
                line(static_cast<std::int32_t>(p.getY() + 75.0f), actorData->skillText.text(), kWhiteWord);
            }
            break;
        case 2: case 4: case 17:
            line(line2, text(kPromptTexts + kind), 0x00FF00u);
            break;
        case 3: case 6: case 7: case 8: case 9: case 10: case 12: case 13: case 14: case 15: case 20: case 31:
        case 32: case 33:
            line(line1, text(kPromptTexts + kind), kWhiteWord);
            break;
        case 5: case 16: case 22: case 23: case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 34:
            line(line2, text(kPromptTexts + kind), kWhiteWord);
            break;
        case 18:
            if (actorData != nullptr) {
                line(line1, actorData->name.text(), kWhiteWord);
            }
            line(line2, text(138), 0x00FF00u);
            break;
        case 40:
            if (actorData != nullptr) {
                line(line1, actorData->skillName.text(), kWhiteWord);
                line(line2, actorData->skillText.text(), kWhiteWord);
            }
            break;
        case 41:
        case 42: {
            // Kinds 41 and 42 leave the 120 + k rule and share text 139. It starts 330 right of
            // the icon instead of 180, because the card's name takes x on the same line.
            Mg08Draw::textAt(static_cast<std::int32_t>(p.getX() + 330.0f), line1, text(139), 0xDC00FFu, alpha, 24.0f,
                             kShadowWord);
            // Kind 41 describes the card under the cursor, kind 42 the selected one. The index is
            // checked against both ends of the hand; outside it card stays null and text 139
            // stands alone.
            const std::int32_t index = kind == 41 ? handCursor : selectedHandIndex;
            const CardList& hand = cardsOf(ownSide);
            const UIItem_Mg08_Card* card =
                index >= 0 && static_cast<std::uint32_t>(index) < hand.count() ? hand[static_cast<std::uint32_t>(index)]
                                                                               : nullptr;
            if (card != nullptr && card->data != nullptr) {
                line(line1, card->data->name.text(), kWhiteWord);
                line(line2, card->data->spellText.text(), kWhiteWord);
            }
            break;
        }
        default:
            break;
    }
}
