/*
 * Runs one popup glyph as a small state machine over a textured mesh. start() rewrites the six
 * vertices for the wanted character and arms the delay; from there update() steps through hop,
 * hold and shown. Nothing in update() leaves kShown: the glyph stays until state is set to kFade
 * or fadeOut() is called, and then it sinks, fades and goes idle. Its place has two independent
 * parts: the base point and hop go through moveTo(), while placeAt() shifts the screen offset.
 */
#include "game/battle/hud/ui_btl_popup_text.h"

#include <cmath>

#include "game/ui/ui_draw.h"

namespace {

constexpr float kPopupHopTime = 0.25f;
constexpr float kPopupHoldTime = 0.5f;
constexpr float kPopupFadeTime = 0.25f;
constexpr float kPopupDegrees = 3.14159265f / 180.0f;
constexpr std::uint32_t kPopupGlyphFlags = UIItem::kUpdateWhileHidden | 0x40u;

// The six corners of the cell's two triangles: 9 floats a vertex.
void popupGlyphVertices(const float cell[4], const float uv[4], const float top[4], const float bottom[4], float out[54]) {
    const float corners[6][4] = {{cell[0], cell[1], uv[0], uv[1]}, {cell[2], cell[1], uv[2], uv[1]},
                                 {cell[0], cell[3], uv[0], uv[3]}, {cell[2], cell[1], uv[2], uv[1]},
                                 {cell[2], cell[3], uv[2], uv[3]}, {cell[0], cell[3], uv[0], uv[3]}};
    for (std::uint32_t n = 0; n < 6; ++n) {
        float* v = out + 9 * n;
        // Exact float comparison is enough here, because the corner's y was copied from the same
        // cell value. Upper corners take the top colour, so the tone blends down the glyph.
        const float* c = corners[n][1] == cell[1] ? top : bottom;
        v[0] = corners[n][0];
        v[1] = corners[n][1];
        v[2] = 0.0f;
        v[3] = corners[n][2];
        v[4] = corners[n][3];
        v[5] = c[0];
        v[6] = c[1];
        v[7] = c[2];
        v[8] = c[3];
    }
}

}  // namespace

UIBtlPopupText::UIBtlPopupText(const float cell[4], const float texels[4], Zizuz::PRendering::PTexture2D* texture) {
    for (std::uint32_t n = 0; n < 4; ++n) {
        m_cell[n] = cell[n];
    }
    m_glyphHeight = cell[3] - cell[1];
    const float w = UIDraw::textureWidth(texture);
    const float h = UIDraw::textureHeight(texture);
    // Texels become fractions of the texture size, so start() can step through the grid without
    // needing the texture again.
    m_window[0] = texels[0] / w;
    m_window[1] = texels[1] / h;
    m_window[2] = texels[2] / w;
    m_window[3] = texels[3] / h;
    setCursorRect(cell[0], cell[1], cell[2], cell[3]);
    if (makeSprite()) {
        sprite->m_texture = texture != nullptr ? texture : nullptr;
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float vertices[54];
        popupGlyphVertices(m_cell, m_window, white, white, vertices);
        (void)UIDraw::mesh(sprite, vertices, 6, nullptr, 0, 2);
    }
    reset();
}

UIBtlPopupText::~UIBtlPopupText() = default;

// Cells run A-Z, 0-9, then the dash, twelve to a row: 'M' is index 12 and gives column 0, row 1;
// '7' is 33 and gives column 9, row 2. Lower-case letters are not mapped and return false.
bool UIBtlPopupText::cellOf(char c, std::uint32_t& column, std::uint32_t& row) {
    std::uint32_t index = 0;
    if (c >= 'A' && c <= 'Z') {
        index = static_cast<std::uint32_t>(c - 'A');
    } else if (c >= '0' && c <= '9') {
        index = 26u + static_cast<std::uint32_t>(c - '0');
    } else if (c == '-') {
        index = 36;
    } else {
        column = row = 0;
        return false;
    }
    column = index % kColumns;
    row = index / kColumns;
    return true;
}

void UIBtlPopupText::reset() {
    fadeTo(0.0f, 0.0f, 0);
    setParent(nullptr);
    moveTo(0.0f, 0.0f, 0.0f, 0);
    baseX = baseY = 0.0f;
    hopAngle.set(0.0f, 0.0f, 0);
    timer = 0.0f;
    state = kIdle;
}

void UIBtlPopupText::start(char c, const float colour[4], const float addColour[4], float scale, float x, float y,
                           float delay) {
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    const bool visible = cellOf(c, column, row);
    const float du = m_window[2] - m_window[0];
    const float dv = m_window[3] - m_window[1];
    // The first cell's window is shifted by whole cells, which requires the font's cells to adjoin
    // without gaps.
    const float uv[4] = {m_window[0] + du * static_cast<float>(column), m_window[1] + dv * static_cast<float>(row),
                         m_window[2] + du * static_cast<float>(column), m_window[3] + dv * static_cast<float>(row)};
    // An unmapped character, such as a space, gets alpha 0 but still runs through every state, so
    // its timing matches that of a visible glyph.
    const float a = visible ? colour[3] : 0.0f;
    const float top[4] = {colour[0] + 0.8f, colour[1] + 0.8f, colour[2] + 0.8f, a};
    const float bottom[4] = {colour[0], colour[1], colour[2], a};
    if (sprite != nullptr) {
        float vertices[54];
        popupGlyphVertices(m_cell, uv, top, bottom, vertices);
        (void)UIDraw::mesh(sprite, vertices, 6, nullptr, 0, 2);
    }
    addColorTo(addColour[0], addColour[1], addColour[2], addColour[3], 0.0f, 0);
    scaleTo(scale, scale, 0.0f, 0);
    fadeTo(0.0f, 0.0f, 0);
    baseX = x;
    baseY = y;
    moveTo(x, y, 0.0f, 0);
    setFlags(kPopupGlyphFlags);
    // The hop and the final drop are measured in the scaled height, so a larger glyph also jumps
    // further.
    m_glyphHeight = (m_cell[3] - m_cell[1]) * scale;
    timer = delay;
    state = kDelay;
    (void)update(0.0f);
}

void UIBtlPopupText::placeAt(float x, float y) {
    const float* at = getScreenOffset();
    // Only a real change marks the glyph as moved; otherwise a settled glyph would update its
    // sprite on each call.
    if (at[0] != x || at[1] != y) {
        setScreenOffset(x, y);
        m_moved = true;
    }
}

void UIBtlPopupText::fadeOut() {
    moveTo(baseX, baseY + m_glyphHeight / 2.0f, kPopupFadeTime, 0);
    fadeTo(0.0f, kPopupFadeTime, 0);
    state = kFading;
}

bool UIBtlPopupText::update(float dt) {
    switch (state) {
        case kDelay:
            timer -= dt;
            if (timer <= 0.0f) {
                // The first set jumps to 90 degrees, the second runs to 270. The cosine goes 0,
                // -1, 0 on the way: with base y 100 and height 40 the glyph passes y 60 at 180
                // degrees and lands on 100 again.
                hopAngle.set(90.0f, 0.0f, 0);
                hopAngle.set(270.0f, kPopupHopTime, 0);
                fadeTo(1.0f, kPopupHopTime, 0);
                state = kHop;
            }
            break;
        case kHop:
            (void)hopAngle.update(dt);
            moveTo(baseX, baseY + std::cos(hopAngle.current * kPopupDegrees) * m_glyphHeight, 0.0f, 0);
            // The fade-in must be over as well, since a settled glyph skips the sprite update that
            // advances it.
            if (!hopAngle.isRunning() && !isAnimating(this)) {
                timer = kPopupHoldTime;
                state = kHold;
            }
            break;
        case kHold:
            timer -= dt;
            if (timer <= 0.0f && !isAnimating(this)) {
                state = kShown;
            }
            break;
        case kFade:
            fadeOut();
            break;
        case kFading:
            if (!isAnimating(this)) {
                state = kIdle;
            }
            break;
        default:
            break;
    }
    // m_moved is still true on entering kHold, so one last sprite update takes in the landing
    // position before the skipping begins.
    if ((state == kHold || state == kShown) && !m_moved) {
        return true;
    }
    m_moved = state != kHold && state != kShown;
    return UIItem_Sprite::update(dt);
}

void UIBtlPopupText::render() {
    if (state != kIdle) {
        UIItem_Sprite::render();
    }
}
