// The card match's draw: the widgets in their fixed order around the
// immediate layers, the cards of both boards, hands, deck views and the
// opening, the damage numbers over the cells and the damage preview. The
// panels (portrait, gauges, hit points, legend, counters, prompts) are in
// minigame08_draw_panels.cpp. Drawing changes no state of the match.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/timer.h"
#include "game/app/kx3_app.h"
#include "game/minigames/card/mg08_draw.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_wave.h"

namespace {

// Marks a preview entry with nothing to show. It shares the range of the real values, so a change
// of exactly 99 would not be drawn.
constexpr std::int16_t kNoPreview = 99;
constexpr std::int32_t kQuickIcon = 126;
// The small number strip of the card atlas and its sign cells.
constexpr float kSmallDigitsU = 2656.0f;
constexpr float kSmallDigitsV = 2762.0f;
// The rectangles are left, top, right, bottom. This one is 28 by 36, the size drawPreview draws it
// at; the plate and the two marks below match their drawn sizes too, so a changed cell needs its
// draw call changed as well.
constexpr Mg08Draw::Rect kPlusCell{2964.0f, 2762.0f, 2992.0f, 2798.0f};
constexpr Mg08Draw::Rect kMinusCell{2936.0f, 2762.0f, 2964.0f, 2798.0f};
constexpr Mg08Draw::Rect kPreviewPlate{1618.0f, 1448.0f, 1848.0f, 1494.0f};
constexpr Mg08Draw::Rect kStrongMark{384.0f, 1536.0f, 406.0f, 1566.0f};
constexpr Mg08Draw::Rect kWeakMark{406.0f, 1536.0f, 428.0f, 1566.0f};
constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

void renderItem(UIItem* item) {
    if (item != nullptr) {
        item->render();
    }
}

// Unlike renderItem, this also skips an item whose world alpha is exactly 0.
void renderShown(UIItem* item) {
    if (item != nullptr && item->getWorldAlpha(true) != 0.0f) {
        item->render();
    }
}

// "%d" of a value from the small number strip, white, right-aligned.
struct SmallNumber {
    // The length counts a minus sign too, so -5 has length 2. The longest 32-bit value takes 11
    // characters and the terminator, which fits the 16 bytes.
    explicit SmallNumber(std::int32_t value) {
        length = std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    }
    void draw(float x, float y, Zizuz::PRendering::PTexture2D* texture) const {
        drawBitmapTextSimple(x, y, text, kSmallDigitsU, kSmallDigitsV, 28.0f, 36.0f, 20.0f, 2, texture, kWhite,
                             nullptr);
    }
    char text[16] = {};
    int length = 0;
};

}  // namespace

// Both arrays are filled on every path, with zeros when there is no board layer, so a caller may
// use them whatever the result. The result tells whether the board has any alpha left.
bool MiniGame08::boardColours(float* colour, float* add) const {
    if (boardLayer == nullptr) {
        colour[0] = colour[1] = colour[2] = colour[3] = 0.0f;
        add[0] = add[1] = add[2] = add[3] = 0.0f;
        return false;
    }
    const UIItem::Vector4 c = boardLayer->getWorldColor(true);
    const UIItem::Vector4 a = boardLayer->getWorldAddColor();
    colour[0] = c.getX();
    colour[1] = c.getY();
    colour[2] = c.getZ();
    colour[3] = c.getW();
    add[0] = a.getX();
    add[1] = a.getY();
    add[2] = a.getZ();
    add[3] = a.getW();
    return colour[3] != 0.0f;
}

// Relies on the numeric order of the phases: everything up to CoinToss counts, and Opening only
// through step 8. From step 9 on the portrait goes over the cards.
bool MiniGame08::portraitBeforeCards() const { return phase <= CoinToss || (phase == Opening && step <= 8); }

// The order of the calls is the layering, since what is drawn later covers what came before.
// Moving a call changes what hides what.
void MiniGame08::draw() {
    if (rootItem == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < kSprites; ++n) {
        // These two panels are held back to go over the portrait. When the portrait is drawn after
        // the cards, this method does not draw them at all.
        if (n != kOpeningPanel && n != kSecondPanel) {
            renderItem(sprites[n]);
        }
    }
    drawLeaderHp();
    // Asked once and kept, so both tests agree and the portrait is drawn exactly once per frame,
    // either here or after the cards.
    const bool portraitFirst = portraitBeforeCards();
    if (portraitFirst) {
        drawOpponentPortrait();
        renderItem(sprites[kOpeningPanel]);
        renderItem(sprites[kSecondPanel]);
    }
    drawPanels();
    if (quickMode != 0) {
        if (KX3App* app = getApp(); app != nullptr) {
            // Counts half seconds, so the two icons trade brightness twice a second. At 1.3 s the
            // count is 2: icon 0 is at full brightness and icon 1 at half; at 1.5 s it is 3 and
            // they change over.
            const auto halves = static_cast<std::int64_t>(2.0 * Zizuz::PTimer::GetTime());
            for (std::int32_t i = 0; i < 2; ++i) {
                const float e = (i + halves) % 2 != 0 ? 0.5f : 1.0f;
                float colour[4] = {e, e, e, 1.0f};
                (void)app->drawIcon(kQuickIcon, 48.0f + 16.0f * static_cast<float>(i), 1038.0f, 48.0f, 48.0f, colour,
                                    1.0f, nullptr);
            }
        }
    }
    // The link is read after the item has rendered, so rendering must not unlink or free the item.
    for (UIItem* item = extraItems; item != nullptr; item = item->m_next) {
        item->render();
    }
    drawManaGauges();
    float colour[4];
    float add[4];
    // The arrays hold values only once boardColours has run, which happens only with the preview
    // on; nothing outside this block may read them.
    if (manaPreviewOn != 0 && boardColours(colour, add)) {
        // The cost highlight over the player's gauge.
        for (std::int32_t i = 0; i < manaPreview; ++i) {
            // Each step goes back 20 degrees on a circle of radius 133 around (231, 881.5), and
            // the last factor turns degrees into radians. For i = 0 the angle is 275 degrees,
            // which gives about (363.5, 893.1); i = 1 is at 255 degrees.
            const float theta = static_cast<float>((10 - i) * 20 + 75) * 0.017453292f;
            Mg08Draw::at(gameTexture, {416.0f, 1717.0f, 480.0f, 1781.0f}, 231.0f - 133.0f * std::sin(theta),
                         881.5f + 133.0f * std::cos(theta), 64.0f, 64.0f, colour, add);
        }
    }
    drawCards();
    for (UIItem_Sprite* mark : exchangeMarks) {
        renderItem(mark);
    }
    renderShown(exchangePanel);
    renderShown(exchangeConfirm);
    // During action 10 the frame belongs below the hand cards, so drawCards draws it instead.
    if (selectFrame != nullptr && action != 10) {
        selectFrame->render();
        renderItem(selectGlow);
    }
    renderItem(cardInfo);
    renderItem(menuWindow);
    if (!portraitFirst) {
        drawOpponentPortrait();
    }
    drawDamageNumbers();
    renderItem(promptIcon);
    drawPromptText();
    renderItem(playerTurnTitle);
    renderItem(enemyTurnTitle);
    renderItem(resultSprite);
}

// Draws nothing at all when the board layer is missing or fully transparent. That includes the
// preview numbers and, during action 10, the selection frame.
void MiniGame08::drawCards() {
    float colour[4];
    float add[4];
    if (!boardColours(colour, add)) {
        return;
    }
    // The deck views from the last card to the second: the first is the
    // pile's top, drawn by the pile sprite.
    for (const CardList* view : {&playerDeckView, &enemyDeckView}) {
        // Counting down to 2 and using n - 1 leaves out entry 0 and keeps the unsigned counter
        // from wrapping on an empty list.
        for (std::uint32_t n = view->count(); n > 1; --n) {
            renderItem((*view)[n - 1]);
        }
    }
    // Moving cells go over the others, after the hands.
    UIItem_Mg08_Card* moving[2][kCells] = {};
    std::uint32_t movingCount[2] = {};
    for (std::int32_t s = 0; s < 2; ++s) {
        for (UIItem_Mg08_Card* card : cellsOf(s)) {
            if (card == nullptr || card->cardId == Mg08Cards::kBlank) {
                continue;
            }
            // The bound protects the fixed array: a moving card beyond kCells would be drawn at
            // once with the resting ones.
            if (card->moving != 0 && movingCount[s] < kCells) {
                moving[s][movingCount[s]++] = card;
            } else {
                card->render();
            }
        }
    }
    // Placed after the resting cells and before both hands, so the frame covers the board but not
    // the hand cards.
    if (selectFrame != nullptr && action == 10) {
        selectFrame->render();
        renderItem(selectGlow);
    }
    // The chosen hand card is lifted over its neighbours.
    UIItem_Mg08_Card* chosen = nullptr;
    // One pointer is kept for the chosen card, so this relies on at most one being chosen; of two,
    // only the later would be drawn.
    for (UIItem_Mg08_Card* card : playerCards) {
        if (card == nullptr || card->location != Mg08Location::InHand) {
            continue;
        }
        if (card->chosen != 0) {
            chosen = card;
        } else {
            card->render();
        }
    }
    renderItem(chosen);
    for (UIItem_Mg08_Card* card : enemyCards) {
        if (card != nullptr && card->location == Mg08Location::InHand) {
            card->render();
        }
    }
    // Comes after both hands, so a card on its way across the board is not hidden by them.
    for (std::int32_t s = 0; s < 2; ++s) {
        for (std::uint32_t n = 0; n < movingCount[s]; ++n) {
            moving[s][n]->render();
        }
    }
    renderItem(previewCard);
    for (UIItem_Mg08_Card* card : openingHand) {
        if (card != nullptr && card->cardId != Mg08Cards::kBlank) {
            card->render();
        }
    }
    drawPreview();
}

// All the number widgets are drawn first and the digits in a second pass, so no widget of a
// neighbouring cell can cover a cell's digits.
void MiniGame08::drawDamageNumbers() {
    for (std::uint32_t n = 0; n < kCells; ++n) {
        renderItem(playerHitNumbers[n]);
        renderItem(enemyHitNumbers[n]);
        renderItem(playerSkillNumbers[n]);
        renderItem(enemySkillNumbers[n]);
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        UIItem_Num* const* hits = s == 0 ? playerHitNumbers : enemyHitNumbers;
        UIItem_Num* const* skills = s == 0 ? playerSkillNumbers : enemySkillNumbers;
        const std::int16_t* damage = s == 0 ? playerDamage : enemyDamage;
        for (std::uint32_t n = 0; n < kCells; ++n) {
            const bool hitShown = hits[n] != nullptr && hits[n]->getWorldAlpha(true) != 0.0f;
            const bool skillShown = skills[n] != nullptr && skills[n]->getWorldAlpha(true) != 0.0f;
            // Either widget being visible is enough to show the damage, but the position always
            // comes from the hit number, so a cell without one is skipped.
            if ((!hitShown && !skillShown) || hits[n] == nullptr) {
                continue;
            }
            const UIItem::Vector2 at = hits[n]->getWorldPosition(true, true);
            const SmallNumber number(damage[n]);
            // The text is right-aligned, so a longer one starts from a point further right: 7 is
            // drawn at 10 past the widget's x, 12 and 120 at 20 past it.
            number.draw(at.getX() + (number.length >= 2 ? 20.0f : 10.0f), at.getY() - 20.0f, cardTexture);
        }
    }
}

void MiniGame08::drawPreview() {
    if (previewShown == 0) {
        return;
    }
    // The result of boardColours is not needed, as drawCards has already left when the board is
    // invisible. Only the add colour is used; the base colour is plain white, so the preview does
    // not fade with the board.
    float colour[4];
    float add[4];
    (void)boardColours(colour, add);
    // An attack change: plate, number, sign.
    const auto attackAt = [&](std::int16_t value, const float* anchor) {
        if (value == kNoPreview) {
            return;
        }
        const float x = anchor[0];
        const float y = anchor[1];
        Mg08Draw::at(gameTexture, kPreviewPlate, x - 28.0f, y, 230.0f, 46.0f, kWhite, add);
        SmallNumber(value).draw(x + 28.0f, y, cardTexture);
        // An attack change of 0 gets the plus sign, unlike an hp change, where the caller decides.
        Mg08Draw::at(cardTexture, value >= 0 ? kPlusCell : kMinusCell, x - 20.0f, y, 28.0f, 36.0f, kWhite, add);
    };
    // An hp change: plate, number, sign and the element mark after it.
    const auto hpAt = [&](std::int16_t value, const float* anchor, std::int16_t mark, bool plusAtZero) {
        if (value == kNoPreview) {
            return;
        }
        const float x = anchor[0];
        const float y = anchor[1];
        // True for values from -9 to 9, since the integer division then gives 0. Two digits push
        // the number and the mark 20 to the right, which keeps the digits clear of the sign.
        const bool oneDigit = std::abs(value) / 10 < 1;
        Mg08Draw::at(gameTexture, kPreviewPlate, x - 28.0f, y, 230.0f, 46.0f, kWhite, add);
        SmallNumber(value).draw(x + (oneDigit ? 28.0f : 48.0f), y, cardTexture);
        // Zero takes the minus sign unless plusAtZero is set. The player's hp passes
        // previewOnPlayerBoard for it, the enemy's always false.
        Mg08Draw::at(cardTexture, value > 0 || plusAtZero ? kPlusCell : kMinusCell, x - 20.0f, y, 28.0f, 36.0f, kWhite,
                     add);
        // Mark 2 draws the strong cell and 1 the weak one; any other value draws none.
        if (mark == 2 || mark == 1) {
            Mg08Draw::at(gameTexture, mark == 2 ? kStrongMark : kWeakMark, x + (oneDigit ? 38.0f : 58.0f), y, 22.0f,
                         30.0f, kWhite, add);
        }
    };
    // The anchors form four runs of kCells: player attack, player hp, enemy attack, enemy hp. The
    // enemy hp of cell 1 is therefore at 3 * kCells + 1, and the table must keep this order.
    for (std::uint32_t n = 0; n < kCells; ++n) {
        attackAt(previewPlayerAttack[n], numberAnchors[n]);
        hpAt(previewPlayerHp[n], numberAnchors[kCells + n], previewPlayerMark[n], previewOnPlayerBoard != 0);
        attackAt(previewEnemyAttack[n], numberAnchors[2 * kCells + n]);
        hpAt(previewEnemyHp[n], numberAnchors[3 * kCells + n], previewEnemyMark[n], false);
    }
}
