// The perspective camera: a vertical field of view and the aspect ratio.
#pragma once

#include "engine/rendering/camera.h"

namespace Zizuz {

class PCameraPerspective : public PCameraProjection {
    ZIZUZ_REFLECTED_CLASS();

    // Aspect 1 and a quarter of pi as the field of view.
    PCameraPerspective();
    // With the jitter in the x and y rows of the third column.
    void updateProjection() override;

    // Vertical field of view in radians.
    float m_FOV = 0.7853982f;
};

}  // namespace Zizuz
