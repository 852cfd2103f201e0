// Windows in the headset view: the plane in front of the field camera that a
// window's virtual screen is laid on, and the camera placement routine the
// field installs (the scripts' routine that places a sprite in front of the
// camera), which the windows call without knowing the field.
#pragma once

#include "engine/core/vector_math.h"

class Window;

// Places the window `depth` in front of the camera, offset (x, y) in the
// camera's plane, one pixel `scale` / 540 units, centred on `width` pixels;
// with fieldCamera the field camera even while another camera draws.
using WindowViewPlacer = void (*)(Window& window, float depth, float x, float y, float scale, float width,
                                  bool fieldCamera);
void setWindowViewPlacer(WindowViewPlacer placer);
// False (nothing moved) when no field installed its routine.
bool placeWindowInView(Window& window, float depth, float x, float y, float scale, float width, bool fieldCamera);

// The 1920 x 1080 virtual screen laid `depth` units in front of a camera
// (its world matrix), one pixel 0.44 / 1080 units, x to the camera's right
// and y downwards, the screen's left edge 960 pixels left of the view's
// centre and its top 0.485 x 1080 pixels above it: a row-vector sprite
// camera matrix. Windows lie 0.35 units away; the event band too, unless it
// blacks the view.
constexpr float kHeadsetPlaneDepth = 0.35f;
void headsetScreenPlane(const Zizuz::Math::Matrix4& cameraWorld, float out[16], float depth = kHeadsetPlaneDepth);
