/*
 * Keeps one shared record of the sprite drawing's settings, which the setters overwrite and the
 * getter hands out read-only; a release clears the default texture but leaves the renderer and the
 * screen size standing.
 */
#include "game/draw/sprite_drawing.h"

namespace {
SpriteDrawingState s_state;
}

void initSpriteDrawing(Zizuz::PRendering::PTexture2D* defaultTexture) {
    s_state.defaultTexture = defaultTexture;
    s_state.initialized = true;
}

void releaseSpriteDrawing() {
    s_state.defaultTexture = nullptr;
    s_state.initialized = false;
}

void setVirtualScreenSize(std::uint32_t width, std::uint32_t height) {
    s_state.virtualWidth = width;
    s_state.virtualHeight = height;
}

void setSpriteRenderer(Zizuz::PRendering::PRenderer* renderer) { s_state.renderer = renderer; }

const SpriteDrawingState& getSpriteDrawingState() { return s_state; }
