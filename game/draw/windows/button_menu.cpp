/*
 * Shows a list menu's rows as buttons of a fixed size, with a glow on the current one and an arrow
 * beside it. Input, selection and scrolling stay in ListMenu; update() runs that step and then
 * compares the cursor row to see whether the arrow must slide. The maker has to be installed
 * before createCursor() for there to be an arrow, and the code here works without one. Row spacing
 * comes from rowPitch when it is set, otherwise from the standard pitch.
 */
#include "game/draw/windows/button_menu.h"

#include <algorithm>
#include <cmath>

#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/util/multil_utils.h"
#include "game/draw/draw_math.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/windows/window_images.h"

namespace {

ButtonMenuArrowMaker s_arrowMaker = nullptr;

}  // namespace

void setButtonMenuArrowMaker(ButtonMenuArrowMaker maker) { s_arrowMaker = maker; }

// May be called again: an arrow that exists is kept, and just the glow's phase starts over.
void ButtonMenu::createCursor() {
    if (cursorSprite == nullptr && s_arrowMaker != nullptr) {
        cursorSprite = s_arrowMaker();
    }
    pulseTime = 0.0f;
}

ButtonMenu::~ButtonMenu() { delete cursorSprite; }

// Clears the pointer after the delete, because the menu lives on and its destructor deletes the
// same member.
void ButtonMenu::releaseSprite() {
    delete cursorSprite;
    cursorSprite = nullptr;
    CustomSprite::releaseSprite();
}

bool ButtonMenu::create(DrawList* list) {
    (void)Window::create(list);
    style = 100;
    count = 0;
    visibleRows = 0;
    scrollTop = 0;
    cursorRow = 0;
    result = kNoResult;
    decideCallback = cancelCallback = cursorCallback = nullptr;
    freeEntries();
    setOrigin(24.0f, 24.0f, 24.0f, 24.0f);
    textColor = 0xffffffffu;
    shadowColor = 0xff000000u;
    hideButtons = 0;
    rowPitch = 0;
    return true;
}

void ButtonMenu::addItem(const char* text, std::int64_t value, std::uint32_t flags, std::int64_t extra) {
    // The base addItem reports failure only through its log, so an unchanged count is the sign
    // that no entry was added and that there is none to scale.
    const std::int32_t before = getCount();
    ListMenu::addItem(text, value, flags, extra);
    if (getCount() == before) {
        return;
    }
    // Long choices are narrowed to fit on a button.
    const std::int32_t columns = MultilUtils::StrlenUTF8(text);
    // A length of 39 keeps full width, 42 gets 0.9 and 44 or more gets 0.8.
    getEntries()[before].scale = columns >= 44 ? 0.8f : (columns >= 40 ? 0.9f : 1.0f);
}

// The base call comes first because it settles visibleRows and writes a position and a row height
// measured from the text. Those are then replaced with values for buttons. With x = -1 the left
// edge is 960 - 384 = 576. With four rows, y = -1 gives 540 - 180 = 360, and y = -2 gives 1080 -
// 450 = 630, which leaves one pitch free below the last row.
void ButtonMenu::openAt(std::int32_t x, std::int32_t y, bool cancellable) {
    textScale = 1.0f;
    ListMenu::openAt(x, y, cancellable);
    rowHeight = static_cast<std::int32_t>(kPitch);
    if (x == -1) {
        m_position[0] = 960.0f - kButtonWidth / 2.0f;
    }
    if (y == -1) {
        m_position[1] = 540.0f - static_cast<float>(visibleRows) * 45.0f;
    } else if (y == -2) {
        m_position[1] = 1080.0f - static_cast<float>(visibleRows + 1) * kPitch;
    }
    // Last, since the target depends on the row height and position set above; no slide, so the
    // arrow does not travel in from an earlier place.
    moveCursor(0.0f);
}

// Aims the arrow at the current button. cursorRow counts from the top visible row, so scrolling
// alone does not change the target. With margins of 24, a window at (576, 360), pitch 90 and row
// 2, it goes to x = 24 - 72 + 576 = 528 and y = 24 + 180 - 10 + 360 = 554. Under a placement the
// window position is left out, as it is in drawText().
void ButtonMenu::moveCursor(float duration) {
    const float pitch = rowPitch > 0 ? static_cast<float>(rowPitch) : static_cast<float>(rowHeight);
    const bool placed = placement != nullptr;
    const float x = marginLeft - 72.0f + (placed ? 0.0f : m_position[0]);
    const float y = marginTop + static_cast<float>(cursorRow) * pitch - 10.0f + (placed ? 0.0f : m_position[1]);
    if (cursorSprite != nullptr) {
        cursorSprite->moveTo(x, y, duration, 2);
    }
}

void ButtonMenu::setMatrixValues(const float values[16]) {
    Window::setMatrixValues(values);
    // Whether there is a placement decides if the window position is part of the target, so it is
    // worked out again at once.
    moveCursor(0.0f);
}

void ButtonMenu::update(float dt) {
    if ((m_flags & kFrozen) != 0) {
        return;
    }
    pulseTime += dt;
    if (pulseTime >= 2.0f) {
        pulseTime -= 2.0f;
    }
    // Folds the two-second clock into a ramp up and back down: 0.5 s and 1.5 s both give 0.5, so
    // the glow has no jump where the clock wraps.
    const float p = pulseTime < 1.0f ? pulseTime : 2.0f - pulseTime;
    highlight = DrawMath::lerpCosine(p, 0.4f, 0.6f);
    // Remembered before the list step, which is where input moves the cursor.
    const std::int16_t row = cursorRow;
    ListMenu::update(dt);
    if (cursorRow != row) {
        moveCursor(kCursorSlide);
    }
    if (cursorSprite != nullptr) {
        cursorSprite->update(dt);
    }
}

void ButtonMenu::render() {
    if ((m_flags & kVisible) == 0) {
        return;
    }
    KX3App* app = getApp();
    const FieldScene* field = app != nullptr ? app->getFieldMap() : nullptr;
    // Decided once, so the closing block below runs exactly when the opening one did. If technique
    // 62 is already set, both are skipped and the outer setting stays in force.
    const bool overlay =
        field != nullptr && field->isVrMode() && (m_flags & kVrOverlay) != 0 && getSpriteTechniqueOverride() != 62;
    if (overlay) {
        setSpriteTechniqueOverride(62);
        getSpritePendingParameters().softDepthParam[0] = 0.02f;
    }
    {
        // The inner block ends this guard's life before the technique is changed again.
        SpriteCameraGuard camera;
        setSpriteCamera(placement);
        drawScrollBar();
        drawText();
        if ((m_flags & kNoArrow) == 0 && cursorSprite != nullptr) {
            cursorSprite->render();
        }
    }
    if (overlay) {
        setSpriteTechniqueOverride(63);
        getSpritePendingParameters().softDepthParam[0] = 10.0f;
    }
}

void ButtonMenu::drawText() {
    const float pitch = rowPitch > 0 ? static_cast<float>(rowPitch) : kPitch;
    // moveCursor() falls back on rowHeight when rowPitch is 0, so it is kept equal to the pitch
    // drawn with.
    rowHeight = static_cast<std::int32_t>(pitch);
    const bool placed = placement != nullptr;
    const float ox = placed ? 0.0f : m_position[0];
    const float oy = placed ? 0.0f : m_position[1];
    const float offset = DrawMath::lerpCosine(scrollProgress, pitch * prevScrollTop, pitch * scrollTop);
    KX3App* app = getApp();
    if (app != nullptr) {
        app->getFontMgr().setFixedPitch(79, -1);
    }
    const float half = pitch / 2.0f;
    const std::int32_t current = getCursorIndex();
    for (std::int32_t n = 0; n < getCount(); ++n) {
        const ListMenuEntry& entry = getEntries()[n];
        const float rowY = static_cast<float>(n) * pitch - offset;
        // One row beyond each end is still let through, since rows slide across the edges during a
        // scroll.
        if (rowY < -pitch || rowY >= pitch * static_cast<float>(visibleRows + 1)) {
            continue;
        }
        // Rows fade out over half a pitch outside the visible range. At pitch 90, a row at -30
        // gets (45 - 30) / 45 = 1/3 and one at -45 or further gets 0; below the last visible row
        // it works the same way.
        float t = 1.0f;
        if (rowY < 0.0f) {
            t = (half + rowY) / half;
        } else if (rowY >= pitch * static_cast<float>(visibleRows - 1)) {
            t = (half - (rowY - pitch * static_cast<float>(visibleRows - 1))) / half;
        }
        const float rowAlpha = std::max(0.0f, t) * m_colour[3];
        const std::uint32_t colour = (entry.flags & ListMenuEntry::kDimmed) != 0 ? kDimmedColour : textColor;
        drawButton(ox, oy + rowY, entry, rowAlpha, n == current ? highlight : 0.0f, colour, entry.scale);
    }
}

void ButtonMenu::drawButton(float x, float y, const ListMenuEntry& entry, float alpha, float glow,
                            std::uint32_t colour, float scale) {
    // Hides the text along with the button image.
    if (hideButtons != 0) {
        return;
    }
    const WindowImages::Image image = WindowImages::get(WindowImages::kWindow3, 2048.0f, 1024.0f);
    // Any glow selects the second button picture, 96 texels below the first, so the current button
    // differs in image as well as in brightness.
    const float v0 = glow > 0.0f ? 800.0f : 704.0f;
    // The colour's own top byte is ignored; opacity comes from `alpha`. kDimmedColour has 0x77 in
    // each channel, which is 119 / 255, about 0.47.
    const float tint[4] = {static_cast<float>((colour >> 16) & 0xff) / 255.0f,
                           static_cast<float>((colour >> 8) & 0xff) / 255.0f, static_cast<float>(colour & 0xff) / 255.0f,
                           alpha};
    const float added[4] = {glow, glow, glow, glow};
    (void)drawTextureRect(image.texture, x, y, x + kButtonWidth, y + kButtonHeight, 0.0f, v0 / image.height,
                          kButtonWidth / image.width, (v0 + 96.0f) / image.height, 0.0f, tint, added, nullptr, 0);
    KX3App* app = getApp();
    if (app == nullptr || entry.text == nullptr) {
        return;
    }
    float width = 0.0f;
    float height = 0.0f;
    app->measureText(entry.text, textSize, 0, &width, &height);
    // Centres on the button's middle, 384 across and 48 down. The measured width is unscaled, so
    // it is multiplied by the scale first: 500 wide at 0.8 starts at x + 384 - 200 = x + 184.
    app->drawText(x + 384.0f - width * 0.5f * scale, y + 48.0f - height * 0.5f, entry.text, colour, 0.0f, alpha,
                  textSize, scale, 0, 0.0f, 0, false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr, 1.0f, 3);
}
