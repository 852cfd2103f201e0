/*
 * Draws one playing card and animates its turning over. turnOver records the wanted side and
 * starts the squash, and update, called every frame, carries the turn through its phases and then
 * picks the atlas cell from faceDown and cardId. A turn therefore finishes only while update keeps
 * running.
 */
#include "game/minigames/casino/ui_casino_card.h"

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/custom_sprite.h"
#include "game/minigames/casino/playing_cards.h"
#include "game/ui/ui_draw.h"

namespace {

constexpr std::int32_t kEaseIn = 1;
constexpr std::int32_t kEaseOut = 2;

}  // namespace

UIItem_Mg09Card::UIItem_Mg09Card(CasinoCardOwner* cardOwner) : owner(cardOwner) {
    Zizuz::PRendering::PTexture2D* atlas = owner != nullptr ? owner->cardAtlas() : nullptr;
    (void)init(nullptr, -kHalfWidth, -kHalfHeight, kHalfWidth, kHalfHeight, 0.0f, 0.0f, PlayingCards::kCellWidth,
               PlayingCards::kCellHeight, atlas);
}

UIItem_Mg09Card::~UIItem_Mg09Card() = default;

void UIItem_Mg09Card::turnOver(std::uint8_t side, float seconds) {
    const std::uint8_t wanted = side != 0 ? 1 : 0;
    // While the card is still squashing, faceDown names the old side, so asking for that side
    // returns here and the turn under way goes on.
    if (wanted == faceDown) {
        return;
    }
    if (seconds == 0.0f) {
        faceDown = wanted;
        return;
    }
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->playSe(static_cast<std::uint16_t>(kTurnSound), 1.0f);
    }
    turnPhase = 1;
    halfTurnTime = seconds / 2.0f;
    targetFaceDown = wanted;
    scaleTo(0.0f, 1.0f, halfTurnTime, kEaseIn);
}

bool UIItem_Mg09Card::update(float dt) {
    const bool scaled = !getScaleValue().isRunning();
    // The side changes only once the squash has ended and the card has no width, so the swap
    // itself is not seen.
    if (turnPhase == 1 && scaled) {
        faceDown = targetFaceDown;
        scaleTo(1.0f, 1.0f, halfTurnTime, kEaseOut);
        turnPhase = 2;
    } else if (turnPhase == 2 && scaled) {
        turnPhase = 0;
    }
    (void)UIItem_Sprite::update(dt);
    if (sprite == nullptr) {
        return false;
    }
    const float w = UIDraw::textureWidth(sprite->m_texture);
    const float h = UIDraw::textureHeight(sprite->m_texture);
    // Without a usable texture size the division below is skipped; the sprite exists, so the
    // result is still true.
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return true;
    }
    // An id off the deck shows the back (logged once per id).
    const bool known = cardId >= 0 && cardId < PlayingCards::kDeckSize;
    // A face-down card shows its back whatever its id, so a bad id is reported only when the face
    // is asked for.
    if (!known && faceDown == 0 && cardId != loggedBadId) {
        frameworkLog(1, "MiniGame09: card %d is not a playing card; its back is shown\n", cardId);
        loggedBadId = cardId;
    }
    const bool back = faceDown != 0 || !known;
    const float x = back ? PlayingCards::kBackX : PlayingCards::faceX(cardId);
    const float y = back ? PlayingCards::kBackY : PlayingCards::faceY(cardId);
    // Texels become fractions of the texture. Id 27 is suit 2, rank index 1, so its cell starts at
    // x 268, y 836.
    sprite->setUV(1.0f, 1.0f, x / w, y / h);
    return true;
}
