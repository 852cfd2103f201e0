// A character drawn alone into an off-screen colour target for a widget:
// where the widget shows it (eased screen x and y), its eased colour, the
// camera's turn and offsets, and the target with its size. The field map's
// portrait render draws into the target; this record only keeps what that
// draw and the widget showing it need.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"

class CharWork;

namespace Zizuz::PRendering {
class PRenderTarget;
}

class CharRenderView {
public:
    using Vector4 = Zizuz::Math::Vector4;
    using RenderTarget = Zizuz::PRendering::PRenderTarget;

    CharRenderView();

    // The character into the target (both borrowed) at the size, the
    // camera turned by the angle (degrees) and raised and moved by the two
    // offsets; false, with the view left released, without either.
    bool setUp(CharWork* character, RenderTarget* target, std::int16_t width, std::int16_t height, float angleOffset,
               float offsetX, float offsetY);
    // The eased values one step on.
    void update(float dt);
    // Character and target let go; the values back to their start.
    void release();
    bool isSetUp() const { return (flags & kSetUp) != 0; }
    // The camera's offset along x, y and z (the cut-in lowers its look).
    void setCameraOffset(float x, float y, float z) {
        cameraOffset[0] = x;
        cameraOffset[1] = y;
        cameraOffset[2] = z;
    }

    static constexpr std::uint32_t kSetUp = 0x1;

    LerpedValue<std::int16_t> screenX;
    LerpedValue<std::int16_t> screenY;
    LerpedValue<Vector4> colour;
    Vector4 secondColour = Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    float cameraOffset[3] = {};
    std::int16_t size[2] = {};
    float angleOffset = 0.0f;
    CharWork* character = nullptr;
    RenderTarget* colourTarget = nullptr;
    RenderTarget* depthTarget = nullptr;
    std::uint32_t flags = 0;
};
