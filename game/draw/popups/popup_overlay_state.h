// The 2D drawing's state while the field draws its overlay balloons (draw
// layer 3) over the composed scene: the soft technique against the scene's
// depth with a near-hard edge, then back to no override and the default
// softness when the guard goes.
#pragma once

#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"

class PopupOverlayState {
public:
    PopupOverlayState() {
        setSpriteTechniqueOverride(GenericTechnique::kSoft);
        getSpritePendingParameters().softDepthParam[0] = 0.02f;
    }
    ~PopupOverlayState() {
        setSpriteTechniqueOverride(GenericTechnique::kNone);
        getSpritePendingParameters().softDepthParam[0] = 10.0f;
    }
    PopupOverlayState(const PopupOverlayState&) = delete;
    PopupOverlayState& operator=(const PopupOverlayState&) = delete;
};
