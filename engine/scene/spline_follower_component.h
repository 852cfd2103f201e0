// Spline follower components: move their entity's scene node along a spline
// at a constant speed in world time.
#pragma once

#include "engine/scene/component.h"

namespace Zizuz {
namespace PGameplay {

class PSpline;

class PSplineFollowerComponent : public PComponent {
    ZIZUZ_REFLECTED_CLASS();

    PSplineFollowerComponent() : PComponent(getStaticClassDescriptor()) {}
    ~PSplineFollowerComponent() { m_spline = nullptr; }

    // Once per frame of world time: advances the distance and writes the
    // spline's frame there into the local matrix of the first scene node of
    // the entity's instances component, when it has one.
    void update(float elapsedSeconds);

    PSpline* m_spline = nullptr;
    float m_speed = 1.0f;
    float m_distanceTravelled = 0.0f;
    // Kept for data and scripts; the update does not read it.
    float m_offset = 0.0f;
    bool m_autoUpdate = true;
};

}  // namespace PGameplay
}  // namespace Zizuz
