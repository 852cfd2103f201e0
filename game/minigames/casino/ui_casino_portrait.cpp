/*
 * Sets up the dealer's portrait view in one call, from its picture sprite to its camera framing.
 */
#include "game/minigames/casino/ui_casino_portrait.h"

#include "game/minigames/card/ui_mg08_card.h"

namespace {

constexpr float kPortraitX = 1490.0f;
constexpr float kPortraitY = -237.0f;

}  // namespace

bool setupDealerPortrait(UIItem_3DChar& view, CharWork* dealer) {
    const bool pictured = attachModelView(&view);
    view.acquireRenderTarget();
    view.setChara(dealer, true);
    // Zero time here and in the fade puts the view in place at once, without a slide.
    view.moveTo(kPortraitX, kPortraitY, 0.0f, 0);
    view.fadeTo(1.0f, 0.0f, 0);
    view.angleA = 0.0f;
    view.angleB = 9.0f;
    view.zoom = 2.9f;
    view.heightOffset = 0.5f;
    view.updateChara = 0;
    view.useHeadNode = 1;
    return pictured;
}
