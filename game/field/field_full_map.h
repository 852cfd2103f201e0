// Whether the full map covers the field's frame: the minimap's view is the
// full map, or the render state's flag asks the same of a frame without
// that view. The flat frame's layers and each eye of the VR frame hide
// their entries, popups and UI scripts by this one rule.
#pragma once

#include "game/field/field_render_state.h"
#include "game/missions/minimap_work.h"

inline bool isFullMapCovering(const FieldRenderState& render, const MinimapWork* minimap) {
    return render.minimapFullScreen != 0 || (minimap != nullptr && minimap->viewMode == MinimapWork::kFullMapView);
}
