// The party chatter's window: its frame cut from the system window sheet,
// the speaker's face above its left end, a text band that grows in with the
// window's opening and the line's text scaled to fit.
#include <algorithm>

#include "engine/d3d11/texture_d3d11.h"
#include "game/app/active_voice_manager.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/windows/window_images.h"

namespace {

constexpr float kAgeLimit = 10000.0f;
constexpr float kNarrowText = 200.0f;
constexpr float kNarrowFrame = 432.0f;
// Where the pieces lie on the window sheet, in texels (top-down), in a room
// of their own below the style-1 bubbles and right of the buttons: the
// frame's two bands, each a 64 px left cap, a 32 px middle that stretches
// and a 352 px right cap; the text band of a 176 px cap, a 32 px stretch and
// a 128 px cap; the voice mark.
constexpr float kFrameU = 776.0f;
constexpr float kFrameLowerV = 712.0f;
constexpr float kFrameUpperV = 864.0f;
constexpr float kFrameLeftCap = 64.0f;
constexpr float kFrameMiddle = 32.0f;
constexpr float kFrameRightCap = 352.0f;
constexpr float kBandU = 1240.0f;
constexpr float kBandV = 712.0f;
constexpr float kBandLeftCap = 176.0f;
constexpr float kBandMiddle = 32.0f;
constexpr float kBandRightCap = 128.0f;
constexpr float kMarkU = 1240.0f;
constexpr float kMarkV = 836.0f;
constexpr float kMarkSize = 64.0f;
constexpr std::uint16_t kVoiceMarkKind = 16;
// The text begins right of the face; without one it moves left.
constexpr float kTextLeft = 180.0f;
constexpr float kNoFaceShift = 82.0f;
constexpr float kTextColour[3] = {0.3125f, 0.33203125f, 0.46484375f};
constexpr float kMinigameTextColour[3] = {0.46484375f, 0.2578125f, 0.3671875f};
constexpr float kNoShadow[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// A piece of the sheet at (u, v) of size (w, h) onto the screen rectangle.
void piece(const WindowImages::Image& sheet, float x0, float y0, float x1, float y1, float u, float v, float w,
           float h, const float colour[4]) {
    if (x1 <= x0) {
        return;
    }
    (void)drawTextureRect(sheet.texture, x0, y0, x1, y1, u / sheet.width, v / sheet.height, (u + w) / sheet.width,
                          (v + h) / sheet.height, 0.0f, colour, nullptr, nullptr, 0);
}

// Three pieces across from the band at (u, v): a fixed left cap, the middle
// stretched, a fixed right cap (shrunk together when the width is narrower
// than both caps).
void threePieces(const WindowImages::Image& sheet, float x, float y, float width, float height, float u, float v,
                 float leftCap, float middle, float rightCap, const float colour[4]) {
    const float caps = leftCap + rightCap;
    const float shrink = width < caps ? width / caps : 1.0f;
    const float left = leftCap * shrink;
    const float right = rightCap * shrink;
    piece(sheet, x, y, x + left, y + height, u, v, leftCap, height, colour);
    piece(sheet, x + left, y, x + width - right, y + height, u + leftCap, v, middle, height, colour);
    piece(sheet, x + width - right, y, x + width, y + height, u + leftCap + middle, v, rightCap, height, colour);
}

}  // namespace

bool ActiveVoiceWindow::isStopped() const {
    const FieldScene* field = app != nullptr ? app->getFieldMap() : nullptr;
    return field != nullptr && stopsChatter(field->getChatterMode());
}

void ActiveVoiceWindow::update(float dt) {
    age = std::min(age + dt, kAgeLimit);
    TextWindow::update(dt);
}

float ActiveVoiceWindow::frameWidth(float textWidth) {
    return textWidth <= kNarrowText ? kNarrowFrame : kNarrowFrame + (textWidth - kNarrowText);
}

float ActiveVoiceWindow::measuredWidth() const {
    float width = 0.0f;
    float height = 0.0f;
    if (app != nullptr) {
        app->measureText(getShownText(), kTextSize, 0, &width, &height);
    }
    return std::min(width, kWidestText);
}

void ActiveVoiceWindow::drawBack() {
    if (isStopped() || app == nullptr) {
        return;
    }
    const FieldScene* field = app->getFieldMap();
    const bool minigame = field != nullptr && app->getMinigameMgr().isShooterLayout();
    const float p = alpha.current;
    const float colour[4] = {1.0f, 1.0f, 1.0f, p};
    const float x = m_position[0];
    const float y = m_position[1];
    const float width = frameWidth(measuredWidth());
    const WindowImages::Image sheet = WindowImages::get(WindowImages::kWindow3, 2048.0f, 1024.0f);
    WindowImages::Image bandSheet = minigame ? WindowImages::get(WindowImages::kWindow1, 2048.0f, 1024.0f) : sheet;
    // The stage shooter lends its own sheet while it runs.
    if (Zizuz::PRendering::PTexture2D* shooter = minigame ? app->getMinigameMgr().getGame16UiTexture() : nullptr) {
        bandSheet.texture = shooter;
        bandSheet.width = shooter->m_width != 0 ? static_cast<float>(shooter->m_width) : bandSheet.width;
        bandSheet.height = shooter->m_height != 0 ? static_cast<float>(shooter->m_height) : bandSheet.height;
    }

    if (!minigame) {
        threePieces(sheet, x, y, width, kFrameHeight, kFrameU, kFrameLowerV, kFrameLeftCap, kFrameMiddle,
                    kFrameRightCap, colour);
    }
    if (face != nullptr) {
        const float faceWidth = static_cast<float>(face->m_width);
        const float faceHeight = static_cast<float>(face->m_height);
        (void)drawTextureRect(face, x - kFaceLeft, y - kFaceUp, x - kFaceLeft + faceWidth, y - kFaceUp + faceHeight,
                              0.0f, 0.0f, 1.0f, 1.0f, 0.0f, colour, nullptr, nullptr, 0);
    }
    const float grow = 0.1f * p * p + 0.9f;
    const float bandY = y + (kFrameHeight - kBandHeight) * 0.5f;
    threePieces(bandSheet, x, bandY, width * grow, kBandHeight, kBandU, kBandV, kBandLeftCap, kBandMiddle,
                kBandRightCap, colour);
    if (lineKind == kVoiceMarkKind) {
        const float markX = x + width * grow;
        const float markY = y + (kFrameHeight - kMarkSize) * 0.5f;
        piece(bandSheet, markX, markY, markX + kMarkSize, markY + kMarkSize, kMarkU, kMarkV, kMarkSize, kMarkSize,
              colour);
    }
    if (!minigame) {
        threePieces(sheet, x, y, width, kFrameHeight, kFrameU, kFrameUpperV, kFrameLeftCap, kFrameMiddle,
                    kFrameRightCap, colour);
    }
}

void ActiveVoiceWindow::drawText() {
    if (isStopped() || app == nullptr) {
        return;
    }
    const FieldScene* field = app->getFieldMap();
    const bool minigame = field != nullptr && app->getMinigameMgr().isShooterLayout();
    const float p = alpha.current;
    float width = 0.0f;
    float height = 0.0f;
    app->measureText(getShownText(), kTextSize, 0, &width, &height);
    const float fit = width > kWidestText ? kWidestText / width : 1.0f;
    const float scale = fit * (0.05f * p * p + 0.95f);
    const float* shade = minigame ? kMinigameTextColour : kTextColour;
    const float colour[4] = {shade[0], shade[1], shade[2], p};
    const float x = m_position[0] + kTextLeft - (face == nullptr ? kNoFaceShift : 0.0f);
    const float y = m_position[1] + (kFrameHeight - height * scale) * 0.5f;
    app->drawTextInWindow(x, y, getShownText(), colour, kNoShadow, p, kTextSize * scale, 1.0f, 0.0f, 1.0f, 0.0f, 0,
                          false, false, &progress, &pageStart, &pageEnd, nullptr, this, &speed, nullptr, nullptr,
                          nullptr, encoding, shownTextSize());
}
