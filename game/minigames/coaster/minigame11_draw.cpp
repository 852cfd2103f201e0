// The coaster ride's result screen (the panel's fade, the tally, the
// stars, the pass or fail hook) and what the game draws: the title menu,
// the ride HUD with its pause overlay, the result with its numbers.
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/three_slice.h"
#include "game/minigames/coaster/minigame11.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace {

constexpr std::uint16_t kSePass = 5131;
constexpr std::uint16_t kSeFail = 5132;
constexpr std::uint32_t kSkipAction = 3;
constexpr std::uint32_t kRepeatMode = 2;
// The plain picture the overlay fills with and the one its label is cut
// from.
constexpr std::uint32_t kPlainImage = 0;
constexpr std::uint32_t kPauseLabelImage = 18;

// Widgets can be null, either because creation failed or because the teardown has already cleared
// them, so the drawing code goes through this check instead of calling render directly.
void renderItem(UIItem* item) {
    if (item != nullptr) {
        item->render();
    }
}

}  // namespace

bool MiniGame11::updateResult(float dt) {
    // These updates run on every call, before any state test, so that fades started on an earlier
    // frame keep advancing while the tally counts.
    for (UIItem* item : {static_cast<UIItem*>(resultPanel), static_cast<UIItem*>(resultLabels[0]),
                         static_cast<UIItem*>(resultLabels[1]), static_cast<UIItem*>(resultLabels[2]),
                         static_cast<UIItem*>(resultLabels[3]), static_cast<UIItem*>(resultLabels[4])}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
    for (std::uint32_t n = 0; n < 3; ++n) {
        for (UIItem_Sprite* star : {darkStars[n], litStars[n]}) {
            if (star != nullptr) {
                (void)star->update(dt);
            }
        }
    }
    // Later tests use this copy. When the tally ends, stateTime is set back to 0 and the function
    // returns, so the new count is first seen on the next call.
    const float t = stateTime;
    // The panel opens once, after two seconds. The target alpha check stops a second opening:
    // panelShown goes back to false when the tally ends, but the panel's target is still 0.5 until
    // resetRide fades it to 0.
    if (!panelShown && t > 2.0f && resultPanel != nullptr && resultPanel->getWorldTargetAlpha(false) != 0.5f) {
        if (app != nullptr) {
            app->fadeIn(0, 0, 0.5f, 1.0f);
        }
        resultPanel->fadeTo(0.5f, 0.5f, 3);
        for (UIItem_Sprite* label : resultLabels) {
            if (label != nullptr) {
                label->fadeTo(1.0f, 0.5f, 3);
            }
        }
        panelShown = true;
    }
    // The tally only runs while the panel is up. When m_score.update reports the end, the stars
    // fade in, and the sound and the script hook both follow the same passed() result.
    if (panelShown) {
        if (m_score.update(Mg11Score::kResultState, t)) {
            // Restarting the time makes the three-second test below count from the end of the
            // tally, not from the start of the result state.
            stateTime = 0.0f;
            fadeStarsIn(0.5f);
            const bool pass = passed();
            playSe(pass ? kSePass : kSeFail);
            panelShown = false;
            startScriptHook(pass ? PassHook : FailHook);
            return true;
        }
    }
    // Time alone is not enough here: t can pass 3 while the tally is still counting. The dark
    // stars are at alpha 0 until then, so the alpha test holds the screen open.
    if (darkStars[0] != nullptr && darkStars[0]->getWorldAlpha(false) == 1.0f && t > 3.0f) {
        return false;
    }
    if (app != nullptr && app->isPadAction(kSkipAction, kRepeatMode, false)) {
        const bool pass = passed();
        playSe(pass ? kSePass : kSeFail);
        panelShown = false;
        return pass;
    }
    return true;
}

void MiniGame11::drawPause() {
    if (app == nullptr) {
        return;
    }
    // The overlay is drawn on every ride frame. With pauseDim and pauseLabel at 0 it is fully
    // transparent, so no separate paused flag is tested.
    const float dim[4] = {0.0f, 0.0f, 0.0f, pauseDim.current};
    (void)fillRect(app->getSystemTexture(kPlainImage), 0.0f, 0.0f, 1920.0f, 1080.0f, dim);
    const float label[4] = {1.0f, 1.0f, 1.0f, pauseLabel.current};
    // The label's texels (624, 656) to (880, 720) of its picture.
    const KX3App::SystemImage& image = app->getSystemImage(kPauseLabelImage);
    // Texel positions are divided by the picture's size to give texture coordinates; a size of 0
    // falls back to 1 to avoid dividing by zero. The 256 by 64 label at (832, 508) is centred on
    // (960, 540), the middle of the 1920 by 1080 area.
    const float w = image.width > 0.0f ? image.width : 1.0f;
    const float h = image.height > 0.0f ? image.height : 1.0f;
    (void)drawTexture(app->getSystemTexture(kPauseLabelImage), 832.0f, 508.0f, 0.0f, 0.0f, 256.0f, 64.0f, 624.0f / w,
                      656.0f / h, 880.0f / w, 720.0f / h, 0.0f, label, nullptr, 0);
}

void MiniGame11::drawScore() {
    if (hudTexture == nullptr) {
        return;
    }
    // Any 32-bit int prints in at most 11 characters, so 16 bytes hold every number formatted here
    // with its terminator.
    char text[16];
    if (state == Ride) {
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        (void)std::snprintf(text, sizeof text, "%2d", static_cast<int>(m_score.currentChain));
        drawBitmapTextSimple(1820.0f, 430.0f, text, 0.0f, 0.0f, 24.0f, 32.0f, 24.0f, 2, hudTexture, white, nullptr);
        (void)std::snprintf(text, sizeof text, "%5d", static_cast<int>(m_score.displayedScore));
        drawBitmapTextSimple(1820.0f, 380.0f, text, 0.0f, 0.0f, 24.0f, 32.0f, 24.0f, 2, hudTexture, white, nullptr);
        return;
    }
    // Nothing of the result is drawn until the panel has begun to fade in, which keeps the numbers
    // from showing during the first two seconds.
    if (state != Result || resultPanel == nullptr || resultPanel->getWorldAlpha(false) == 0.0f) {
        return;
    }
    renderItem(resultPanel);
    for (UIItem_Sprite* label : resultLabels) {
        renderItem(label);
    }
    // With two stars lit, 3 - lit is 1, so positions 1 and 2 show the lit sprite and position 0
    // the dark one.
    const std::int32_t lit = Mg11Score::litStars(m_score.tallyTotal);
    for (std::int32_t n = 0; n < 3; ++n) {
        // The stars light from the third to the first.
        currentStars[n] = n >= 3 - lit ? litStars[n] : darkStars[n];
        renderItem(currentStars[n]);
    }
    // The numbers and rules are not widgets and have no fade of their own, so they borrow the
    // first label's alpha and appear together with the labels.
    const float alpha = resultLabels[0] != nullptr ? resultLabels[0]->getWorldAlpha(false) : 1.0f;
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    // Each row's y matches a label placed by createWidgets (380, 580, 630 and 780), so moving a
    // label means moving its number too.
    const struct {
        std::uint16_t value;
        float y;
        float v;
        float cellW;
        float cellH;
        float height;
    } kNumbers[4] = {{m_score.tallyBase, 380.0f, 734.0f, 48.0f, 64.0f, 40.0f},
                     {m_score.tallyChain, 580.0f, 0.0f, 24.0f, 32.0f, 30.0f},
                     {m_score.tallyPerfect, 630.0f, 0.0f, 24.0f, 32.0f, 30.0f},
                     {m_score.tallyTotal, 780.0f, 734.0f, 48.0f, 64.0f, 50.0f}};
    for (const auto& number : kNumbers) {
        (void)std::snprintf(text, sizeof text, "%5d", static_cast<int>(number.value));
        drawBitmapText(1750.0f, number.y, text, 0.0f, number.v, number.cellW, number.cellH, number.cellW, 2,
                       hudTexture, colour, nullptr, 0, number.height, nullptr);
    }
    for (const float y : {250.0f, 760.0f}) {
        drawThreeSlice(hudTexture, 1090.0f, y, 850.0f, 12.0f, 0.0f, 722.0f, 204.0f, 18.0f, 204.0f, colour, nullptr,
                       12.0f, 1.0f, 0);
    }
}

void MiniGame11::draw() {
    switch (state) {
        case Title:
            renderItem(titleMenu);
            renderItem(handCursor);
            renderItem(titleLogo);
            break;
        case Ride:
            // The sprites go first, then the digits over them, and the pause overlay last so that
            // it dims both.
            for (UIItem_Sprite* sprite : hudSprites) {
                renderItem(sprite);
            }
            drawScore();
            drawPause();
            break;
        case Result:
            drawScore();
            break;
        default:
            break;
    }
}
