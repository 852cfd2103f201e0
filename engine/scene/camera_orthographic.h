// The orthographic camera: a view volume of half-height m_height and half-width
// m_height x m_aspect.
#pragma once

#include "engine/core/vector_math.h"
#include "engine/rendering/camera.h"

namespace Zizuz {

class PCameraOrthographic : public PCameraProjection {
    ZIZUZ_REFLECTED_CLASS();

    // Aspect 1 and half-height 1: the volume from -1 to 1 in x and y.
    PCameraOrthographic();
    void updateProjection() override;
    // Takes the half-height from the first component (null: nothing) and
    // rebuilds the projection; the aspect ratio stays the camera's own, since
    // it follows the viewport rather than the animation.
    void setOrthoAttributesFromAnimation(const Math::Vector4* attributes);

    float m_height = 1.0f;
};

}  // namespace Zizuz
