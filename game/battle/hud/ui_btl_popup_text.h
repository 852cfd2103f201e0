// One glyph of a battle popup: a two-triangle sprite of the popup font's
// cell, coloured in two tones, that waits its delay, hops up by its height
// and back while fading in, holds, and fades down and out when its group
// finishes.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/ui/ui_sprite.h"

class UIBtlPopupText : public UIItem_Sprite {
public:
    enum State : std::int32_t { kIdle = -1, kDelay = 0, kHop, kHold, kShown, kFade, kFading };
    static constexpr std::uint32_t kColumns = 12;

    // The cell rectangle (x0, y0, x1, y1) and the first cell's texel
    // rectangle on the texture.
    UIBtlPopupText(const float cell[4], const float texels[4], Zizuz::PRendering::PTexture2D* texture);
    ~UIBtlPopupText() override;
    UIBtlPopupText(const UIBtlPopupText&) = delete;
    UIBtlPopupText& operator=(const UIBtlPopupText&) = delete;
    const char* getName() const override { return "UIBtlPopupText"; }

    // The font's cell of a character: (column, row) in the grid, false for
    // a character the font lacks.
    static bool cellOf(char c, std::uint32_t& column, std::uint32_t& row);

    void reset();
    void start(char c, const float colour[4], const float addColour[4], float scale, float baseX, float baseY,
               float delay);
    bool update(float dt) override;
    void render() override;
    // Down by half its height and out in 0.25 s.
    void fadeOut();
    // The screen point it is drawn about (the projected world point).
    void placeAt(float x, float y);

    float baseX = 0.0f;
    float baseY = 0.0f;
    float timer = 0.0f;
    std::int32_t state = kIdle;
    LerpedValue<float> hopAngle;

private:
    float m_cell[4] = {};
    float m_window[4] = {};
    float m_glyphHeight = 0.0f;
    // A settled glyph (holding or shown) updates its sprite only after it
    // was placed elsewhere.
    bool m_moved = true;
};
