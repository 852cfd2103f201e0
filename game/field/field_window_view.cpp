#include "game/field/field_window_view.h"

#include "game/draw/windows/window.h"
#include "game/draw/windows/window_view_placement.h"
#include "game/field/field_sprite_placement.h"

namespace {

void placeInFieldView(Window& window, float depth, float x, float y, float scale, float width, bool fieldCamera) {
    // Without the field camera asked for, the eye that draws now places it.
    placeSpriteInView(&window, depth, x, y, scale, width, !fieldCamera);
    window.takeSpritePlacement();
}

}  // namespace

void installFieldWindowViewPlacer() { setWindowViewPlacer(&placeInFieldView); }
