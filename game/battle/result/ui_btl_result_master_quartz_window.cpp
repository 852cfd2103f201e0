/*
 * Shows texts held as heap copies in a window whose layout follows the mode. addLine fills the
 * list and freeLines empties it; reset and the destructor both go through freeLines so that the
 * copies are not leaked. update keeps the arrow's bounce running, and drawText places everything
 * from the window's position, margins and current alpha. reset leaves the mode as it was, so the
 * caller sets it along with the lines.
 */
#include "game/battle/result/ui_btl_result_master_quartz_window.h"

#include <cstring>
#include <new>

#include "game/app/kx3_app.h"
#include "game/draw/windows/wait_marker.h"
#include "game/draw/windows/window_images.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_panel_draw.h"

using Zizuz::PRendering::PTexture2D;

namespace {

constexpr float kBounceFrom = -12.0f;
constexpr float kBounceTo = 12.0f;
constexpr float kBounceTime = 0.5f;
constexpr float kNoAdd[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// The window's colour as an ARGB word.
std::uint32_t colourWord(const float colour[4]) {
    // Clamping first keeps an out-of-range channel from spilling into its neighbour's bits. Adding
    // 0.5 rounds: a channel of 0.5 gives 127.5 + 0.5 = 128.
    const auto byte = [](float v) {
        const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<std::uint32_t>(c * 255.0f + 0.5f);
    };
    return (byte(colour[3]) << 24) | (byte(colour[0]) << 16) | (byte(colour[1]) << 8) | byte(colour[2]);
}

}  // namespace

UIBtlResult_MasterQuartz_Window::~UIBtlResult_MasterQuartz_Window() { freeLines(); }

void UIBtlResult_MasterQuartz_Window::freeLines() {
    // The texts are separate heap blocks, so they must go before the array drops its pointers.
    if (lines.isOwned()) {
        for (char* text : lines) {
            delete[] text;
        }
    }
    (void)lines.reset();
}

bool UIBtlResult_MasterQuartz_Window::addLine(const char* text) {
    // A null text becomes an empty line: length 0, one byte for the terminator and no memcpy.
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    char* copy = new (std::nothrow) char[length + 1];
    if (copy == nullptr) {
        return false;
    }
    if (length != 0) {
        std::memcpy(copy, text, length);
    }
    copy[length] = '\0';
    if (lines.pushBack(copy) != Zizuz::ZE_RESULT_NO_ERROR) {
        // The list did not take the copy, so nothing else would free it.
        delete[] copy;
        return false;
    }
    return true;
}

void UIBtlResult_MasterQuartz_Window::reset() {
    Window::reset();
    marginLeft = kMarginX;
    marginTop = kMarginY;
    marginRight = kMarginX;
    marginBottom = kMarginY;
    freeLines();
}

void UIBtlResult_MasterQuartz_Window::update(float dt) {
    Window::update(dt);
    if (bounce.elapsed == bounce.duration) {
        // The offset jumps back to -12 before the new run is set, so that each run rises from
        // there instead of from the +12 just reached.
        bounce.current = kBounceFrom;
        bounce.set(kBounceTo, kBounceTime, 0);
    } else {
        (void)bounce.update(dt);
    }
}

void UIBtlResult_MasterQuartz_Window::drawText() {
    KX3App* app = getApp();
    const float x = m_position[0];
    const float y = m_position[1];
    const float a = alpha.current;
    float colour[4] = {m_colour[0], m_colour[1], m_colour[2], a};
    PTexture2D* sheet = WindowImages::get(WindowImages::kWindow1, 1024.0f, 1024.0f).texture;
    // With the margins of reset the band lies 20.8 below the window's top, the label 17.6 and the
    // first text 65.6.
    const float bandY = y + 0.65f * marginTop;
    drawTexelQuad(sheet, x, bandY, m_width, 32.0f, 560.0f, 672.0f, 272.0f, 32.0f, colour, kNoAdd);
    const float labelY = bandY - 3.2f;
    drawTexelQuad(sheet, x + marginLeft, labelY, 96.0f, 32.0f, 656.0f, mode == kArts ? 736.0f : 704.0f, 96.0f, 32.0f,
                  colour, kNoAdd);
    const float ty = labelY + 48.0f;
    const std::uint32_t word = colourWord(colour);
    if (mode == kArts) {
        for (std::uint32_t n = 0; n < lines.count(); ++n) {
            UIDraw::text(x + marginLeft, ty + 32.0f * static_cast<float>(n), lines[n], word, a, kTextSize, 1.0f,
                         0xA0201000u);
        }
    } else if ((mode == kNewEffect || mode == kChangedEffect) && lines.count() >= 2) {
        std::int32_t w = 0;
        std::int32_t h = 0;
        if (app != nullptr) {
            (void)app->getTextSize(lines[0], kTextSize, 0, &w, &h);
        }
        // A new effect's first line is centred, a changed effect's old text starts at the margin.
        // A text 100 wide in a window 400 wide begins 150 in.
        const float firstX = mode == kNewEffect ? x + (m_width - static_cast<float>(w)) / 2.0f : x + marginLeft;
        UIDraw::text(firstX, ty, lines[0], word, a, kTextSize, 1.0f, 0xA0201000u);
        if (app != nullptr) {
            (void)app->drawIcon(kArrowIcon, x + m_width / 2.0f - 24.0f, ty + static_cast<float>(h) + bounce.current,
                                48.0f, 48.0f, colour, 1.0f);
        }
        UIDraw::text(x + marginLeft, ty + static_cast<float>(h) + 48.0f, lines[1], word, a, kTextSize, 1.0f,
                     0xA0201000u);
    }
    if (isReady()) {
        drawWaitMarker(x + m_width - 24.0f, y + m_height - 28.8f, colour, false);
    }
}
