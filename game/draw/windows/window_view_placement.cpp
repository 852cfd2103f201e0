/*
 * Forwards window placement to one installed routine, and builds the matrix that lays a pixel
 * screen in front of a camera. Until setWindowViewPlacer receives a routine, or after it receives
 * null, placeWindowInView reports false.
 */
#include "game/draw/windows/window_view_placement.h"

namespace {

WindowViewPlacer s_placer = nullptr;

constexpr float kPixel = 0.44f / 1080.0f;
constexpr float kLeftEdge = 960.0f;
constexpr float kTopEdge = 0.485f * 1080.0f;

}  // namespace

void setWindowViewPlacer(WindowViewPlacer placer) { s_placer = placer; }

bool placeWindowInView(Window& window, float depth, float x, float y, float scale, float width, bool fieldCamera) {
    if (s_placer == nullptr) {
        return false;
    }
    s_placer(window, depth, x, y, scale, width, fieldCamera);
    return true;
}

void headsetScreenPlane(const Zizuz::Math::Matrix4& cameraWorld, float out[16], float depth) {
    using Zizuz::Math::Vector3;
    const Vector3 right = cameraWorld.getCol(0).getXYZ();
    const Vector3 up = cameraWorld.getCol(1).getXYZ();
    // The camera looks down its negative third axis.
    const Vector3 forward = -cameraWorld.getCol(2).getXYZ();
    // The origin is where pixel (0, 0) lands: 960 pixels, about 0.391 units, left of the view's
    // axis and 523.8 pixels, about 0.213 units, above it.
    const Vector3 origin =
        cameraWorld.getTranslation() + forward * depth - right * (kLeftEdge * kPixel) + up * (kTopEdge * kPixel);
    // The y row is negated because pixel y grows downwards while the camera's up axis points up.
    const Vector3 rows[4] = {right * kPixel, -up * kPixel, forward * kPixel, origin};
    for (int row = 0; row < 4; ++row) {
        out[row * 4 + 0] = rows[row].getX();
        out[row * 4 + 1] = rows[row].getY();
        out[row * 4 + 2] = rows[row].getZ();
        out[row * 4 + 3] = row == 3 ? 1.0f : 0.0f;
    }
}
